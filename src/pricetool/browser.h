// The Browser seam: the document operations the order cycle and the price change use.
// Engines (the DevTools engine, the WebBrowser control, the tests' fake) implement it; every
// operation can fail, and a failure is an empty optional or false, never an exception.
#pragma once

#include <cstddef>
#include <optional>

#include "base/text.h"

namespace ssz {

class Browser {
 public:
  virtual ~Browser() = default;

  // Starts loading `url`; returns before the page has loaded.
  virtual bool Navigate(TextView url) = 0;
  virtual bool Refresh() = 0;

  // The current document's address.
  virtual std::optional<Text> LocationUrl() = 0;
  // The document body's inner HTML, outer HTML and outer (rendered) text. The outer text's
  // lines end in CR LF whatever the engine.
  virtual std::optional<Text> BodyInnerHtml() = 0;
  virtual std::optional<Text> BodyOuterHtml() = 0;
  virtual std::optional<Text> BodyOuterText() = 0;

  // The current document failed to load: a network error (connection refused or reset, a
  // name not found, a time-out), the engine's own error page, or an answer 500-599. An engine
  // that shows its failures as a page with "无法显示" (the WebBrowser control) says false.
  virtual bool LoadFailed() = 0;

  // All elements of the document in document order.
  virtual std::optional<size_t> ElementCount() = 0;
  virtual std::optional<Text> ElementTagName(size_t index) = 0;
  virtual std::optional<Text> ElementOuterHtml(size_t index) = 0;
  virtual bool SetElementValue(size_t index, TextView value) = 0;
  // The first input element whose outer HTML, lower-cased, holds `marker` (lower case) gets
  // `value` when one is given; false when the document has no such element. This one walks
  // the elements above, a call each; an engine whose calls cross to another process finds
  // and fills the element in one call.
  virtual bool FillFirstInput(TextView marker, const std::optional<Text>& value);

  // Submits the document's form named `name`.
  virtual bool SubmitForm(TextView name) = 0;

  // The page shows the marketplace with the seller logged in: an engine that may have to
  // start a new browser in place of one that stopped answering keeps what gives the new one
  // that login (the DevTools engine: the browser's cookies, in memory). The WebBrowser
  // control shares the system's cookies and keeps nothing.
  virtual void KeepLogin() {}
};

// `text` with every line end (LF, CR or CR LF) written as CR LF: engines whose rendered text
// separates lines with LF alone give the outer text through this.
Text WithCrLfLineEnds(TextView text);

}  // namespace ssz
