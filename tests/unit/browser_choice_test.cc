#include "pricetool/browser_choice.h"

#include <gtest/gtest.h>

#include "pricetool/devtools_address.h"

namespace ssz {
namespace {

using Kind = BrowserChoice::Kind;

// One expected parse. Fields that the kind does not use are expected to be empty, or zero for the
// port.
struct ChoiceCase {
  const char16_t* setting;
  Kind kind;
  const char16_t* program;
  const char16_t* host;
  uint16_t port;
};

TEST(BrowserChoice, SettingNamesTheEngineAndWhereToFindIt) {
  const ChoiceCase cases[] = {
      {u"", Kind::kFindInstalled, u"", u"", 0},
      {u"   ", Kind::kFindInstalled, u"", u"", 0},
      {u"ie", Kind::kControl, u"", u"", 0},
      {u" IE ", Kind::kControl, u"", u"", 0},
      {u"iexplore", Kind::kProgram, u"iexplore", u"", 0},
      {u"127.0.0.1:9222", Kind::kAttach, u"", u"127.0.0.1", 9222},
      {u"localhost:65535", Kind::kAttach, u"", u"localhost", 65535},
      // Not a port: too large, zero, letters, nothing after the colon.
      {u"localhost:65536", Kind::kProgram, u"localhost:65536", u"", 0},
      {u"localhost:0", Kind::kProgram, u"localhost:0", u"", 0},
      {u"localhost:92a2", Kind::kProgram, u"localhost:92a2", u"", 0},
      {u"localhost:", Kind::kProgram, u"localhost:", u"", 0},
      // Paths, also those whose only colon follows a drive letter or which hold digits.
      {u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", Kind::kProgram,
       u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"", 0},
      {u"c:9222", Kind::kProgram, u"c:9222", u"", 0},
      {u"/usr/bin/chromium", Kind::kProgram, u"/usr/bin/chromium", u"", 0},
      {u"D:\\tools:1\\x:80", Kind::kProgram, u"D:\\tools:1\\x:80", u"", 0},
      {u"\t/usr/bin/chromium ", Kind::kProgram, u"/usr/bin/chromium", u"", 0},
  };
  // Each field is checked on its own, so a failure shows whether the kind, program, host or port
  // came out wrong.
  for (const auto& c : cases) {
    // Names the setting in any failure, since every case runs in this one loop.
    SCOPED_TRACE(ToUtf8(c.setting));
    const BrowserChoice choice = ParseBrowserSetting(c.setting);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.program, Text(c.program));
    EXPECT_EQ(choice.host, Text(c.host));
    EXPECT_EQ(choice.port, c.port);
  }
}

TEST(DevToolsAddress, HostPortAndWebSocketAddressesReadAlike) {
  struct Case {
    const char16_t* text;
    std::optional<DevToolsAddress> address;
  } cases[] = {
      {u"127.0.0.1:9222", DevToolsAddress{u"127.0.0.1", 9222, u""}},
      {u"localhost:1", DevToolsAddress{u"localhost", 1, u""}},
      {u"ws://127.0.0.1:40123/devtools/page/AB12",
       DevToolsAddress{u"127.0.0.1", 40123, u"/devtools/page/AB12"}},
      {u"ws://localhost:9222/devtools/browser/x:y",
       DevToolsAddress{u"localhost", 9222, u"/devtools/browser/x:y"}},
      {u"ws://[::1]:9222/p", DevToolsAddress{u"[::1]", 9222, u"/p"}},
      {u"ws://localhost:9222", DevToolsAddress{u"localhost", 9222, u""}},
      {u"ws://localhost/devtools", std::nullopt},  // no port
      {u"ws://localhost:0/p", std::nullopt},
      {u"ws://localhost:65536/p", std::nullopt},
      {u"ws://local host:80/p", std::nullopt},
      {u"http://localhost:80/p", std::nullopt},  // not a WebSocket: its host holds slashes
      {u"c:9222", std::nullopt},
      {u"C:\\chrome.exe", std::nullopt},
      {u"/usr/bin/chromium", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    // nullopt in the table means the text must be rejected outright.
    EXPECT_EQ(ParseDevToolsAddress(c.text), c.address);
  }
}

}  // namespace
}  // namespace ssz
