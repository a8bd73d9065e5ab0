// A conversation's history document kept from one read to the next: the document, its
// documentElement and the number of its outerText property, so that reading the page again
// costs the chat client one call instead of a new document and four.
#pragma once

#include <oaidl.h>

#include <cstdint>
#include <optional>

#include "base/text.h"
#include "base/win32/scoped.h"

namespace ssz {

class HistoryDocument {
 public:
  // Takes `document` (from ObjectFromLresult) and finds its documentElement and outerText;
  // none when that fails (`failure` tells how, with the call that failed).
  static std::optional<HistoryDocument> Open(ComPtr<IDispatch> document, HRESULT* failure,
                                             const char** failedCall);

  // documentElement.outerText as the page shows it now.
  HRESULT ReadText(Text& text) const;
  // Whether `document` is this document (COM identity: the same object, whichever proxy or
  // interface it comes through). A browser that loaded a new page hands out another one.
  bool Is(IDispatch* document) const;
  // When the browser was last asked whether it still shows this document (a tick count).
  uint32_t checkedAt = 0;
  // Lets go of the document without telling its process (which does not answer): what is
  // held is left to the end of this process.
  void Abandon() {
    document_.release();
    element_.release();
  }

 private:
  HistoryDocument() = default;

  ComPtr<IDispatch> document_;
  ComPtr<IDispatch> element_;
  DISPID outerText_ = DISPID_UNKNOWN;
};

}  // namespace ssz
