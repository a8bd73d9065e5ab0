// A stand-in for the history browser's HTML document: late-bound `documentElement`, whose
// `outerText` is the page's text as it is at the moment of the read (a live document, as the
// browser's own: whoever keeps it sees every later message). It answers for IHTMLDocument,
// so it can be handed out for "WM_HTML_GETOBJECT" and marshalled to another process like the
// browser's own document.
#pragma once

#include <oaidl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/text.h"
#include "base/win32/scoped.h"

namespace ssz {

// The page's text now; none once the page is gone (its browser window destroyed): a read of
// a document kept past that fails, as a read of a dead browser's document does.
using PageText = std::function<std::optional<Text>()>;

// What the documents of one chat client were asked, for tests and benchmarks that count the
// calls a reader makes.
struct DocumentCalls {
  std::atomic<uint64_t> handedOut{0};      // documents handed out for "WM_HTML_GETOBJECT"
  std::atomic<uint64_t> nameLookups{0};    // GetIDsOfNames on a document or an element
  std::atomic<uint64_t> propertyReads{0};  // Invoke on a document or an element
  std::atomic<uint64_t> textReads{0};      // of them, reads of outerText
};

// `calls` (may be null) counts what the document and its elements are asked (its handing
// out is counted by whoever hands it out).
ComPtr<IDispatch> MakeFakeHtmlDocument(PageText text, std::shared_ptr<DocumentCalls> calls = {});

}  // namespace ssz
