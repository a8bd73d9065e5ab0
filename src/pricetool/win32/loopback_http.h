// Plain HTTP requests to a browser's DevTools endpoint (its list of pages, a new page).
#pragma once

#include <optional>
#include <string>

namespace ssz {

// The body of `verb` `path` at http://`host`:`port`, when the answer is 200; none otherwise.
// Bounded by a few seconds (connecting and the answer each `answerMs` at most): the endpoint
// is local.
std::optional<std::string> HttpRequest(const std::wstring& host, unsigned short port,
                                       const wchar_t* verb, const std::wstring& path,
                                       int answerMs = 5000);

}  // namespace ssz
