// Web pages that labels and the menu open in the browser.
#pragma once

#include "base/text.h"

namespace ssz {

// The browser, started with the address appended.
inline constexpr char16_t kBrowserCommand[] =
    u"C:\\Program Files\\Internet Explorer\\iexplore.exe ";

// The pages a click can open.
enum class WebLink {
  kVideo1,       // jiaocheng(1) "二 安装与设置"
  kVideo2,       // jiaocheng(2) "三 手机操作演示"
  kVideo3,       // jiaocheng(3) "四 手机改价演示"
  kFetionAbout,  // Label15 "点击我了解飞信"
  kHosting,      // Label33 "点我了解托管"
  kMakerHome,    // jiaocheng(14) "认证代理商列表", jiaocheng(16) the site's address
  kForum,        // menu entry 5 "论坛求助"
};

// The address of a page. The maker's home and hosting pages end with the query key "id"
// and no value: no seller or agent is named by a click.
Text WebAddress(WebLink link);

// The command line that opens a page: the browser followed by the address.
Text BrowserCommandLine(WebLink link);

}  // namespace ssz
