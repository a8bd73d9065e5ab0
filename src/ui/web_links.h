// Web pages that labels and the menu open in the browser.
#pragma once

namespace ssz {

// The browser, started with the address appended.
inline constexpr char16_t kBrowserCommand[] =
    u"C:\\Program Files\\Internet Explorer\\iexplore.exe ";

// The maker's site. The maker has not given its address yet: a reserved documentation
// domain stands in, so a click opens nothing that belongs to somebody else.
inline constexpr char16_t kMakerForum[] = u"http://www.example.com/bbs";

}  // namespace ssz
