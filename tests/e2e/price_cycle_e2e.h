// What the end-to-end tests of the order cycle with the DevTools engine share: the
// marketplace simulator (a Linux program) in a process of its own, a view that records what
// the window would show, an engine that notes what the cycle asked of it, and the cycle
// stepped as the window steps it, on the machine's own clock (PriceCycleTest puts them
// together). A test waits for what it can
// see (the mailbox, the simulator's records) within a budget of real time, never for the
// cycle's pauses or a fixed time.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/memory_seams.h"
#include "../win32/win32_test_support.h"
#include "base/win32/scoped.h"
#include "base/win32/wide_string.h"
#include "base/win32/win32_clock.h"
#include "pricetool/browser.h"
#include "pricetool/cycle_view.h"
#include "pricetool/order_cycle.h"
#include "pricetool/win32/devtools_browser.h"
#include "pricetool/win32/loopback_http.h"

namespace ssz::e2e {

inline bool LinuxFileExists(const std::string& path) {
  std::wstring windows = L"Z:" + WideString(FromUtf8(path));
  for (wchar_t& c : windows)
    if (c == L'/') c = L'\\';
  return GetFileAttributesW(windows.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// marketsim with `orders` (its text format) and `options` (e.g. "--logged-in"); it quits at
// the end.
class Marketplace {
 public:
  Marketplace(const std::wstring& folder, const std::string& orders, const std::string& options)
      : orders_(folder + L"\\market.orders"), portFile_(folder + L"\\market.port") {
    using win32test::UnixPath;
    std::ofstream(orders_.c_str(), std::ios::binary) << orders;
    std::wstring command =
        WideString(FromUtf8("\"" SSZ_MARKETSIM "\" " + options + " --port-file \"" +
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
  Marketplace(const Marketplace&) = delete;
  Marketplace& operator=(const Marketplace&) = delete;

  unsigned short port() const { return port_; }
  Text Site() const { return u"http://127.0.0.1:" + FromUtf8(std::to_string(port_)); }
  std::string Http(const wchar_t* verb, const std::wstring& path) const {
    return HttpRequest(L"127.0.0.1", port_, verb, path).value_or("(no answer)");
  }
  std::string Submissions() const { return Http(L"GET", L"/control/submissions"); }
  // How many of the pages requested so far start with `request` ("GET /member/login").
  size_t Requests(const std::string& request) const {
    const std::string all = Http(L"GET", L"/control/requests");
    size_t count = 0;
    for (size_t at = 0; at < all.size();) {
      if (all.compare(at, request.size(), request) == 0) ++count;
      const size_t end = all.find('\n', at);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return count;
  }

 private:
  const std::wstring orders_, portFile_;
  UniqueHandle process_;
  unsigned short port_ = 0;
};

// What the window would show: every state the cycle shows, in order.
class StateView : public CycleView {
 public:
  void ShowAddress(TextView) override {}
  void ShowState(TextView state) override { states.emplace_back(state); }
  bool Showed(TextView state) const {
    for (const Text& shown : states)
      if (shown == state) return true;
    return false;
  }
  std::vector<Text> states;
};

// The engine as the cycle uses it, with the cycle's navigations and refreshes noted in order
// ("navigate", "refresh") and its looks counted: what a test waits for where the mailbox
// shows nothing.
class NotingBrowser : public Browser {
 public:
  explicit NotingBrowser(Browser& engine) : engine_(engine) {}
  bool Navigate(TextView url) override {
    asked.push_back("navigate");
    return engine_.Navigate(url);
  }
  bool Refresh() override {
    asked.push_back("refresh");
    return engine_.Refresh();
  }
  std::optional<Text> LocationUrl() override { return engine_.LocationUrl(); }
  std::optional<Text> BodyInnerHtml() override {
    ++looks;
    return engine_.BodyInnerHtml();
  }
  std::optional<Text> BodyOuterHtml() override { return engine_.BodyOuterHtml(); }
  std::optional<Text> BodyOuterText() override { return engine_.BodyOuterText(); }
  bool LoadFailed() override { return engine_.LoadFailed(); }
  std::optional<size_t> ElementCount() override { return engine_.ElementCount(); }
  std::optional<Text> ElementTagName(size_t i) override { return engine_.ElementTagName(i); }
  std::optional<Text> ElementOuterHtml(size_t i) override { return engine_.ElementOuterHtml(i); }
  bool SetElementValue(size_t i, TextView value) override {
    return engine_.SetElementValue(i, value);
  }
  bool FillFirstInput(TextView marker, const std::optional<Text>& value) override {
    return engine_.FillFirstInput(marker, value);
  }
  bool SubmitForm(TextView name) override { return engine_.SubmitForm(name); }
  void KeepLogin() override { engine_.KeepLogin(); }

  std::vector<std::string> asked;
  int looks = 0;  // the cycle's looks at the page (its markup read)

 private:
  Browser& engine_;
};

// Steps `cycle` as the window does: each step after the pause the step before asked for, and
// at once when the test has just written the mailbox (the window is woken by the write). True
// once `done` holds; false when it still does not after `seconds` of the machine's real time.
inline bool RunCycleUntil(OrderCycle& cycle, int seconds, const std::function<bool()>& done) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    const uint32_t pause = cycle.Step();
    Sleep(static_cast<DWORD>(std::min<ULONGLONG>(pause, deadline - now)));
  }
  return true;
}

// The cycle with the DevTools engine in Debian's Chromium (a profile of its own in a folder of
// the test's) against the marketplace simulator with one waiting order, 1001, of 89.00.
class PriceCycleTest : public ::testing::Test {
 protected:
  // `name`: the test's folder; `options`: the simulator's login (e.g. "--logged-in").
  void StartCycle(const wchar_t* name, const std::string& options) {
    if (!LinuxFileExists("/usr/bin/chromium")) GTEST_SKIP() << "Chromium is not installed";
    if (!LinuxFileExists(SSZ_MARKETSIM)) GTEST_SKIP() << "no marketplace simulator";
    folder_ = win32test::TempPath(name);
    profile_ = folder_ + L"\\profile";
    CreateDirectoryW(folder_.c_str(), nullptr);
    market_ = std::make_unique<Marketplace>(
        folder_, "3201800012345\twaiting\t89.00\ttea_lover88\tLongjing tea\n", options);
    ASSERT_NE(market_->port(), 0) << "the marketplace simulator did not start";
    DevToolsEndpoint endpoint;
    endpoint.program = L"/usr/bin/chromium";
    endpoint.profileFolder = profile_;
    endpoint.extraArgs = L"--no-sandbox";
    engine_ = std::make_unique<DevToolsBrowser>(endpoint, 800, 600);
    ASSERT_TRUE(engine_->Start()) << "Chromium did not start";
    browser_ = std::make_unique<NotingBrowser>(*engine_);
    cycle_ = std::make_unique<OrderCycle>(*browser_, settings_, view_, market_->Site(), clock_);
  }
  void TearDown() override {
    cycle_.reset();
    browser_.reset();
    engine_.reset();
    market_.reset();
    // The browser's profile stays, as the DevTools engine's own tests leave theirs: its
    // singleton links point outside the folder.
  }

  bool RunUntil(int seconds, const std::function<bool()>& done) {
    return RunCycleUntil(*cycle_, seconds, done);
  }
  Text& Key(const char16_t* key) { return settings_.values[key]; }
  bool MessageHas(const char16_t* part) { return Contains(Key(u"tbmsg"), part); }
  // relayhost forwards what waits and clears the keys.
  void RelayTakesTheMailbox() {
    for (const char16_t* key : {u"tborder", u"tbmsg", u"tbchage"}) Key(key).clear();
  }

  std::wstring folder_, profile_;
  std::unique_ptr<Marketplace> market_;
  std::unique_ptr<DevToolsBrowser> engine_;
  std::unique_ptr<NotingBrowser> browser_;
  testing::MemorySettings settings_;
  StateView view_;
  Win32Clock clock_;
  std::unique_ptr<OrderCycle> cycle_;
};

}  // namespace ssz::e2e
