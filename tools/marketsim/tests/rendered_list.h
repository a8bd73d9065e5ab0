// The sold-items list as Chromium renders it: the page's document.body.innerText, with its
// line feeds turned into CR LF as the assistant's browser engine hands the outer text over.
#pragma once

#include <optional>
#include <string>

namespace marketsim::testing {

// Chromium's program: $SSZ_CHROMIUM, else /usr/bin/chromium; nothing when neither runs.
std::optional<std::string> FindChromium();

// Loads `origin` + "/control/rendered-text?path=" + the list address in headless `chromium`
// and returns the list's rendered text with CR LF line ends; `error` says what went wrong
// when it returns nothing. The simulator must count the browser as logged in.
std::optional<std::string> RenderListInChromium(const std::string& chromium,
                                                const std::string& origin, std::string& error);

// The UTF-8 file's content, or nothing.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace marketsim::testing
