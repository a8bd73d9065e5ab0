// The order cycle with the DevTools engine, in Debian's Chromium, against the marketplace
// simulator, which takes a price change without confirming it: the form reaches the
// marketplace once, though the cycle goes on through the exception, a show-orders request and
// two waiting phases (a reload of the form's answer would post the form again). The cycle
// runs on the test's thread with its pauses shortened to a third; the test waits for what the
// mailbox shows, never for a fixed time.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../support/memory_seams.h"
#include "../win32/win32_test_support.h"
#include "base/win32/scoped.h"
#include "base/win32/wide_string.h"
#include "base/win32/win32_clock.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_cycle.h"
#include "pricetool/win32/devtools_browser.h"
#include "pricetool/win32/loopback_http.h"

namespace ssz {
namespace {

using testing::MemorySettings;
using win32test::TempPath;
using win32test::UnixPath;

constexpr int kShortened = 3;  // the cycle's pauses are waited a third of their length

// The machine's clock, its millisecond counter running kShortened times as fast: the cycle's
// pauses, timed on it, pass in a third of their length.
class ShortenedClock : public Clock {
 public:
  LocalTime Now() const override { return real_.Now(); }
  uint32_t TickCount() const override { return real_.TickCount() * kShortened; }

 private:
  Win32Clock real_;
};
const Text kUnconfirmed = u"改价异常，将重新发送改价后订单情况。请稍等。。。。";

bool LinuxFileExists(const std::string& path) {
  std::wstring windows = L"Z:" + WideString(FromUtf8(path));
  for (wchar_t& c : windows)
    if (c == L'/') c = L'\\';
  return GetFileAttributesW(windows.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class NoView : public CycleView {
 public:
  void ShowAddress(TextView) override {}
  void ShowState(TextView) override {}
};

// marketsim (a Linux program) in a process of its own, logged in, with one waiting order;
// it quits at the end.
class Marketplace {
 public:
  explicit Marketplace(const std::wstring& folder)
      : orders_(folder + L"\\market.orders"), portFile_(folder + L"\\market.port") {
    std::ofstream(orders_.c_str(), std::ios::binary)
        << "3201800012345\twaiting\t89.00\ttea_lover88\tLongjing tea\n";
    std::wstring command =
        WideString(FromUtf8("\"" SSZ_MARKETSIM "\" --logged-in --port-file \"" +
                            UnixPath(portFile_) + "\" --orders \"" + UnixPath(orders_) + "\""));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
      return;
    }
    process_.reset(info.hProcess);
    CloseHandle(info.hThread);
    for (int i = 0; i < 100 && !port_; ++i) {
      std::ifstream(portFile_.c_str()) >> port_;
      if (!port_) Sleep(100);
    }
  }
  ~Marketplace() {
    if (port_) Http(L"POST", L"/control/quit");
    if (process_) WaitForSingleObject(process_.get(), 10000);
    DeleteFileW(orders_.c_str());
    DeleteFileW(portFile_.c_str());
  }
  unsigned short port() const { return port_; }
  Text Site() const { return u"http://127.0.0.1:" + FromUtf8(std::to_string(port_)); }
  std::string Http(const wchar_t* verb, const std::wstring& path) const {
    return HttpRequest(L"127.0.0.1", port_, verb, path).value_or("(no answer)");
  }

 private:
  const std::wstring orders_, portFile_;
  UniqueHandle process_;
  unsigned short port_ = 0;
};

class PriceFormEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LinuxFileExists("/usr/bin/chromium")) GTEST_SKIP() << "Chromium is not installed";
    if (!LinuxFileExists(SSZ_MARKETSIM)) GTEST_SKIP() << "no marketplace simulator";
    CreateDirectoryW(folder_.c_str(), nullptr);
    market_ = std::make_unique<Marketplace>(folder_);
    ASSERT_NE(market_->port(), 0) << "the marketplace simulator did not start";
    DevToolsEndpoint endpoint;
    endpoint.program = L"/usr/bin/chromium";
    endpoint.profileFolder = folder_ + L"\\profile";
    endpoint.extraArgs = L"--no-sandbox";
    browser_ = std::make_unique<DevToolsBrowser>(endpoint, 800, 600);
    ASSERT_TRUE(browser_->Start()) << "Chromium did not start";
    cycle_ = std::make_unique<OrderCycle>(*browser_, settings_, view_, market_->Site(), clock_);
  }
  void TearDown() override {
    cycle_.reset();
    browser_.reset();
    market_.reset();
    // The browser's profile stays, as the DevTools engine's own tests leave theirs: its
    // singleton links point outside the folder.
  }

  // Runs the cycle until `done` holds, for at most `seconds` of its own time.
  bool RunUntil(int seconds, const std::function<bool()>& done) {
    for (uint32_t spent = 0; spent < static_cast<uint32_t>(seconds) * 1000;) {
      if (done()) return true;
      const uint32_t pause = cycle_->Step();
      spent += pause;
      Sleep(pause / kShortened);
    }
    return done();
  }
  Text& Key(const char16_t* key) { return settings_.values[key]; }
  bool MessageHas(const char16_t* part) { return Contains(Key(u"tbmsg"), part); }
  // relayhost forwards what waits and clears the keys.
  void RelayTakesTheMailbox() {
    for (const char16_t* key : {u"tborder", u"tbmsg", u"tbchage"}) Key(key).clear();
  }
  std::string Submissions() const { return market_->Http(L"GET", L"/control/submissions"); }

  std::wstring folder_ = TempPath(L"ssz_price_form");
  std::unique_ptr<Marketplace> market_;
  std::unique_ptr<DevToolsBrowser> browser_;
  MemorySettings settings_;
  NoView view_;
  ShortenedClock clock_;
  std::unique_ptr<OrderCycle> cycle_;
};

TEST_F(PriceFormEndToEnd, AnUnconfirmedPriceChangeReachesTheMarketplaceOnce) {
  const std::string once = "3201800012345\tadjustFee_3201800012345_1=-10\taccepted\n";
  ASSERT_TRUE(RunUntil(90, [&] { return MessageHas(u"新订单:订单号+总价【1001】【89.00】"); }))
      << "the list was not announced";
  RelayTakesTheMailbox();
  ASSERT_EQ(market_->Http(L"POST", L"/control/fail?kind=unconfirmed&page=submit"), "planned\n");
  Key(u"tbchage") = u"改价 1001 -10";
  ASSERT_TRUE(RunUntil(120, [&] { return Key(u"tbchage") == kUnconfirmed; }))
      << "no exception result; submissions: " << Submissions();
  EXPECT_EQ(Submissions(), once);

  // The waiting phase ends: the list is read again, with the total changed once.
  RelayTakesTheMailbox();
  ASSERT_TRUE(RunUntil(120, [&] { return MessageHas(u"新订单:订单号+总价【1001】"); }));
  EXPECT_TRUE(MessageHas(u"【79.00】")) << ToUtf8(Key(u"tbmsg"));
  EXPECT_EQ(Submissions(), once);

  // A show-orders request, then a second waiting phase that ends in a new pass.
  RelayTakesTheMailbox();
  Key(u"tborder") = u"改价";
  ASSERT_TRUE(RunUntil(60, [&] { return Key(u"tborder") == u"发送"; }));
  EXPECT_EQ(Key(u"tbmsg"), u"订单号+总价【1001】【79.00】客户:tea_lover88 购买商品:longjingtea ");
  RelayTakesTheMailbox();
  RunUntil(75, [] { return false; });  // the next pass and its waiting phase, to its end
  EXPECT_EQ(Submissions(), once);
  EXPECT_NE(market_->Http(L"GET", L"/control/orders").find("\t79.00\t"), std::string::npos);
}

}  // namespace
}  // namespace ssz
