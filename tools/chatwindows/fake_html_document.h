// A stand-in for the history browser's HTML document: late-bound `documentElement`, whose
// `outerText` is a given text. It answers for IHTMLDocument, so it can be handed out for
// "WM_HTML_GETOBJECT" and marshalled to another process like the browser's own document.
#pragma once

#include <oaidl.h>

#include "base/text.h"
#include "base/win32/scoped.h"

namespace ssz {

ComPtr<IDispatch> MakeFakeHtmlDocument(Text outerText);

}  // namespace ssz
