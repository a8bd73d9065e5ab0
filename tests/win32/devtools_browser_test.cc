// The DevTools engine against Debian's Chromium (a Linux program started from Wine), on
// local pages: each document operation, the picture of the page and the seller's input.
#include "pricetool/win32/devtools_browser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/diagnostic_log.h"
#include "pricetool/devtools_address.h"
#include "pricetool/win32/browser_launch.h"
#include "pricetool/win32/devtools_socket.h"
#include "pricetool/win32/loopback_http.h"
#include "pricetool/win32/page_picture.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::StopBrowserOf;
using win32test::TempPath;
using win32test::UnixPath;

constexpr wchar_t kChromium[] = L"/usr/bin/chromium";
constexpr int kViewWidth = 640, kViewHeight = 400;

std::wstring Wide(const std::string& utf8) {
  const std::u16string text = FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}

bool ChromiumInstalled() {
  return GetFileAttributesW(L"Z:\\usr\\bin\\chromium") != INVALID_FILE_ATTRIBUTES;
}

// Asks until `done` holds, for up to `seconds` (20 s): pages load in the browser's own time.
bool Eventually(const std::function<bool()>& done, int seconds = 20) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    Sleep(100);
  }
  return false;
}

// The diagnostic log as a test reads it: every line, "note: …" or "<cause>: …", from any thread.
class RecordingLog : public DiagnosticLog {
 public:
  RecordingLog() { InstallDiagnostics(this); }
  ~RecordingLog() override { InstallDiagnostics(nullptr); }
  void Note(std::string_view line) override { Add("note: " + std::string(line)); }
  void Failure(std::string_view cause, std::string_view line) override {
    Add(std::string(cause) + ": " + std::string(line));
  }
  // Whether a line holds `part`.
  bool Has(const std::string& part) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::string All() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  void Add(std::string line) {
    std::lock_guard<std::mutex> hold(mutex_);
    lines_.push_back(std::move(line));
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

class DevToolsBrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!ChromiumInstalled()) return;
    folder_ = new std::wstring(TempPath(L"devtools_pages"));
    CreateDirectoryW(folder_->c_str(), nullptr);
    DevToolsEndpoint endpoint;
    endpoint.program = kChromium;
    endpoint.profileFolder = *folder_ + L"\\profile";
    endpoint.extraArgs = L"--no-sandbox";
    browser_ = new DevToolsBrowser(endpoint, kViewWidth, kViewHeight);
    started_ = browser_->Start();
  }
  static void TearDownTestSuite() {
    delete browser_;
    browser_ = nullptr;
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!ChromiumInstalled()) GTEST_SKIP() << "Chromium is not installed (/usr/bin/chromium)";
    ASSERT_TRUE(started_) << "Chromium did not start or report its port";
  }

  // Writes a page into the test's folder and returns its file:// address.
  static std::u16string Page(const std::wstring& name, const std::string& html) {
    const std::wstring path = *folder_ + L"\\" + name;
    std::ofstream(path.c_str(), std::ios::binary) << html;
    return FromUtf8("file://" + UnixPath(path));
  }
  // Navigates and waits until the body holds `marker`.
  static bool Open(const std::u16string& url, const std::u16string& marker) {
    if (!browser_->Navigate(url)) return false;
    return Eventually([&] {
      auto html = browser_->BodyInnerHtml();
      return html && Contains(*html, marker);
    });
  }

  // The port the suite's browser listens on.
  static unsigned short Port() {
    unsigned short port = 0;
    std::ifstream((*folder_ + L"\\profile\\DevToolsActivePort").c_str()) >> port;
    return port;
  }

  static inline DevToolsBrowser* browser_ = nullptr;
  static inline std::wstring* folder_ = nullptr;
  static inline bool started_ = false;
};

const char kOrderPage[] =
    "<html><head><title>t</title></head><body><p>第一行 one</p><div>第二行<br>第三行</div>"
    "<form name=\"modifyPriceForm\" action=\"result.html\" method=\"get\">"
    "<input name=\"adjustFee_1\" value=\"0\"><input name=\"submit\" value=\"x\"></form>"
    "</body></html>";

TEST_F(DevToolsBrowserTest, ReadsTheDocumentAsTheCycleNeedsIt) {
  const auto url = Page(L"order.html", kOrderPage);
  ASSERT_TRUE(Open(url, u"第三行"));
  EXPECT_EQ(browser_->LocationUrl(), url);
  const auto inner = browser_->BodyInnerHtml();
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->rfind(u"<p>第一行 one</p><div>第二行<br>第三行</div>", 0), 0u);
  const auto outer = browser_->BodyOuterHtml();
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->rfind(u"<body><p>第一行", 0), 0u);
  EXPECT_EQ(outer->substr(outer->size() - 7), u"</body>");
  // The rendered text, its lines ending in CR LF as the cutting rules expect.
  const auto text = browser_->BodyOuterText();
  ASSERT_TRUE(text);
  EXPECT_TRUE(Contains(*text, u"第一行 one\r\n")) << ToUtf8(*text);
  EXPECT_TRUE(Contains(*text, u"第二行\r\n第三行")) << ToUtf8(*text);
  for (size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i] == u'\n') {
      ASSERT_TRUE(i > 0 && (*text)[i - 1] == u'\r') << "a bare LF at " << i;
    }
  }
}

TEST_F(DevToolsBrowserTest, ElementsInDocumentOrderAndTheFormSubmitted) {
  ASSERT_TRUE(Open(Page(L"order.html", kOrderPage), u"第三行"));
  Page(L"result.html", "<html><body>价格修改成功</body></html>");
  const char16_t* tags[] = {u"HTML", u"HEAD", u"TITLE", u"BODY",  u"P",
                            u"DIV",  u"BR",   u"FORM",  u"INPUT", u"INPUT"};
  ASSERT_EQ(browser_->ElementCount(), std::size(tags));
  for (size_t i = 0; i < std::size(tags); ++i) EXPECT_EQ(browser_->ElementTagName(i), tags[i]);
  EXPECT_EQ(browser_->ElementOuterHtml(8), u"<input name=\"adjustFee_1\" value=\"0\">");
  // Past the end: nothing to read or set.
  EXPECT_FALSE(browser_->ElementTagName(10));
  EXPECT_FALSE(browser_->ElementOuterHtml(10));
  EXPECT_FALSE(browser_->SetElementValue(10, u"1"));
  EXPECT_FALSE(browser_->SubmitForm(u"noSuchForm"));

  // The value goes in as given; the form submits although a field named "submit" hides
  // its method.
  ASSERT_TRUE(browser_->SetElementValue(8, u"-10 \"改\""));
  ASSERT_TRUE(browser_->SubmitForm(u"modifyPriceForm"));
  ASSERT_TRUE(Eventually([] {
    auto html = browser_->BodyOuterHtml();
    return html && Contains(*html, u"价格修改成功");
  }));
  const auto location = browser_->LocationUrl();
  ASSERT_TRUE(location);
  EXPECT_TRUE(Contains(*location, u"result.html?adjustFee_1=-10+%22%E6%94%B9%22&submit=x"))
      << ToUtf8(*location);
}

// The price page's field found and filled in one call into the page finds the element that the
// walk of the elements, one call each, finds: the first input whose markup, lower-cased,
// holds the marker; the form's query shows which field got the value.
TEST_F(DevToolsBrowserTest, TheOneCallFillFindsTheFieldTheElementWalkFinds) {
  struct Case {
    const char* name;
    const char* fields;  // inside the form
    std::optional<Text> value;
    bool found;
    const char* query;  // the submitted form's
  };
  const Case cases[] = {
      {"the marker outside an input first",
       "<div title=\"adjustFee_0\">x</div>"
       "<input name=\"other\" value=\"a\"><input name=\"adjustFee_1\" value=\"0\">",
       u"-10", true, "other=a&adjustFee_1=-10"},
      {"the marker in capitals", "<INPUT NAME=\"ADJUSTFEE_7\" VALUE=\"0\">", u"5", true,
       "ADJUSTFEE_7=5"},
      {"two marked fields",
       "<input name=\"adjustFee_1\" value=\"0\">"
       "<input name=\"adjustFee_2\" value=\"0\">",
       u"-1 \"改\"\\", true, "adjustFee_1=-1+%22%E6%94%B9%22%5C&adjustFee_2=0"},
      {"no marked field", "<input name=\"fee\" value=\"0\">", u"3", false, "fee=0"},
      {"no amount", "<input name=\"adjustFee_1\" value=\"0\">", std::nullopt, true,
       "adjustFee_1=0"},
  };
  int page = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html = std::string("<html><head><meta charset=\"utf-8\"></head><body>") +
                             "<p>ready</p><form name=\"f\" " +
                             "action=\"filled.html\" method=\"get\">" + c.fields +
                             "</form></body></html>";
    Page(L"filled.html", "<html><body>填好了</body></html>");
    // The engine's one call, then the walk of the seam's own implementation.
    for (const bool oneCall : {true, false}) {
      const auto url = Page(L"fill" + std::to_wstring(++page) + L".html", html);
      ASSERT_TRUE(Open(url, u"ready"));
      const bool found = oneCall ? browser_->FillFirstInput(u"adjustfee_", c.value)
                                 : browser_->Browser::FillFirstInput(u"adjustfee_", c.value);
      EXPECT_EQ(found, c.found) << (oneCall ? "one call" : "walk");
      ASSERT_TRUE(browser_->SubmitForm(u"f"));
      ASSERT_TRUE(Eventually([] {
        auto html = browser_->BodyInnerHtml();
        return html && Contains(*html, u"填好了");
      }));
      const auto location = browser_->LocationUrl();
      ASSERT_TRUE(location);
      EXPECT_TRUE(Contains(*location, u"filled.html?" + FromUtf8(c.query)))
          << (oneCall ? "one call: " : "walk: ") << ToUtf8(*location);
    }
  }
}

TEST_F(DevToolsBrowserTest, RefreshLoadsThePageAgain) {
  const auto url = Page(L"changing.html", "<html><body>before</body></html>");
  ASSERT_TRUE(Open(url, u"before"));
  Page(L"changing.html", "<html><body>after</body></html>");
  ASSERT_TRUE(browser_->Refresh());
  EXPECT_TRUE(Eventually([] {
    auto html = browser_->BodyInnerHtml();
    return html && *html == u"after";
  }));
}

// Frames posted to a message-only window, as the assistant's window receives them.
class FrameWindow {
 public:
  static constexpr UINT kFrame = WM_APP + 7;
  FrameWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                nullptr)) {}
  ~FrameWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }
  // Waits for the next frame announcement (up to 20 s).
  bool WaitForFrame() {
    return Eventually([&] {
      MSG msg;
      return PeekMessageW(&msg, window_, kFrame, kFrame, PM_REMOVE) != 0;
    });
  }

 private:
  HWND window_;
};

TEST_F(DevToolsBrowserTest, ThePagesPictureArrivesAndDecodes) {
  ComInit com;
  ASSERT_TRUE(Open(Page(L"green.html",
                        "<html><body style=\"margin:0;background:#00c000\">"
                        "<div style=\"width:100px;height:100px;background:#0000ff\">blue</div>"
                        "</body></html>"),
                   u"blue"));
  FrameWindow window;
  browser_->StartScreencast(window.get(), FrameWindow::kFrame);
  ASSERT_TRUE(window.WaitForFrame());
  // Decoded on the connection's reader thread: the window only copies it.
  auto frame = browser_->TakeFrame();
  browser_->StopScreencast();
  ASSERT_TRUE(frame);
  PagePicture& picture = *frame;
  EXPECT_EQ(picture.Width(), kViewWidth);
  EXPECT_EQ(picture.Height(), kViewHeight);
  // JPEG: colours are close, not exact.
  const auto closeTo = [](COLORREF c, int r, int g, int b) {
    return std::abs(int((c >> 16) & 255) - r) < 40 && std::abs(int((c >> 8) & 255) - g) < 40 &&
           std::abs(int(c & 255) - b) < 40;
  };
  EXPECT_TRUE(closeTo(picture.Pixel(400, 300), 0, 0xc0, 0)) << std::hex << picture.Pixel(400, 300);
  EXPECT_TRUE(closeTo(picture.Pixel(50, 80), 0, 0, 0xff)) << std::hex << picture.Pixel(50, 80);
  EXPECT_FALSE(picture.Decode("not a picture"));
  EXPECT_EQ(picture.Width(), kViewWidth);  // the last good picture stays
}

TEST_F(DevToolsBrowserTest, ClicksAndTypedTextReachThePage) {
  ASSERT_TRUE(Open(Page(L"login.html",
                        "<html><body style=\"margin:0\">"
                        "<input id=\"name\" style=\"position:absolute;left:20px;top:20px;"
                        "width:200px;height:30px\" oninput=\"document.getElementById('echo')"
                        ".textContent='['+this.value+']'\">"
                        "<div id=\"echo\" style=\"position:absolute;top:100px\">ready</div>"
                        "</body></html>"),
                   u"ready"));
  browser_->MouseEvent("mousePressed", 60, 35, "left", 1, 0);
  browser_->MouseEvent("mouseReleased", 60, 35, "left", 1, 0);
  for (const char* text : {"s", "e", "l", "x", "店"}) {
    browser_->KeyEvent("char", 0, text, 0);
  }
  // Backspace edits by its key: the last character goes.
  browser_->KeyEvent("rawKeyDown", VK_BACK, "", 0);
  browser_->KeyEvent("keyUp", VK_BACK, "", 0);
  browser_->KeyEvent("char", 0, "主", 0);
  EXPECT_TRUE(Eventually([] {
    auto html = browser_->BodyInnerHtml();
    return html && Contains(*html, u"[selx主]");
  })) << ToUtf8(browser_->BodyInnerHtml().value_or(u"(none)"));
}

TEST_F(DevToolsBrowserTest, ABrowserThatWentAwayIsStartedAgain) {
  ASSERT_TRUE(Open(Page(L"first.html", "<html><body>first</body></html>"), u"first"));
  // Close the whole browser through its own endpoint, as a crash or the seller would.
  const unsigned short port = Port();
  ASSERT_NE(port, 0);
  const auto version = HttpRequest(L"127.0.0.1", port, L"GET", L"/json/version");
  ASSERT_TRUE(version);
  const auto address = ParseDevToolsAddress(
      FromUtf8(DevToolsSocket::Json::parse(*version).value("webSocketDebuggerUrl", "")));
  ASSERT_TRUE(address);
  auto control = DevToolsSocket::Connect(
      L"127.0.0.1", port, std::wstring(address->path.begin(), address->path.end()), nullptr);
  ASSERT_TRUE(control);
  control->Post("Browser.close", DevToolsSocket::Json::object());
  ASSERT_TRUE(Eventually([&] { return control->Closed(); }));

  EXPECT_TRUE(Open(Page(L"second.html", "<html><body>second</body></html>"), u"second"));
}

// The browser ends the connection to its page (here: the page is closed through the browser's
// endpoint) but goes on answering: the engine connects to that same browser again instead of
// starting another, which would not have the seller's login (a session cookie).
TEST_F(DevToolsBrowserTest, ALostConnectionToABrowserThatStillAnswersKeepsThatBrowser) {
  ASSERT_TRUE(Open(Page(L"kept.html", "<html><body>kept</body></html>"), u"kept"));
  RecordingLog log;
  const unsigned short port = Port();
  ASSERT_NE(port, 0);
  const auto targets = HttpRequest(L"127.0.0.1", port, L"GET", L"/json/list");
  ASSERT_TRUE(targets);
  int closed = 0;
  for (const auto& target : DevToolsSocket::Json::parse(*targets)) {
    if (target.value("type", "") != "page") continue;
    closed += HttpRequest(L"127.0.0.1", port, L"GET", Wide("/json/close/" + target.value("id", "")))
                  .has_value();
  }
  ASSERT_GT(closed, 0) << "no page of the browser could be closed";

  ASSERT_TRUE(Eventually(
      [] { return Open(Page(L"again.html", "<html><body>again</body></html>"), u"again"); }));
  EXPECT_TRUE(log.Has("note: pricetool: the browser still answers")) << log.All();
  EXPECT_TRUE(log.Has("note: pricetool: connected to the browser again")) << log.All();
  EXPECT_FALSE(log.Has("starting the browser")) << log.All();
  EXPECT_EQ(Port(), port) << "another browser was started";
}

// What a site's script learns of the browser: its own user agent without "Headless",
// navigator.webdriver false, Chinese first.
TEST_F(DevToolsBrowserTest, ThePageMeetsAnOrdinaryBrowser) {
  ASSERT_TRUE(Open(Page(L"navigator.html",
                        "<html><body><script>document.body.textContent = ["
                        "'agent=' + navigator.userAgent, 'webdriver=' + navigator.webdriver,"
                        "'language=' + navigator.language, 'languages=' + navigator.languages,"
                        "'screen=' + screen.width].join('|');"
                        "</script></body></html>"),
                   u"agent="));
  const std::string seen = ToUtf8(browser_->BodyInnerHtml().value_or(u""));
  EXPECT_EQ(seen.find("Headless"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Chrome/"), std::string::npos) << seen;
  EXPECT_NE(seen.find("webdriver=false"), std::string::npos) << seen;
  EXPECT_NE(seen.find("|language=zh-CN|"), std::string::npos) << seen;
  // As a Chinese user's browser has them: no q-value left in a language's name.
  EXPECT_NE(seen.find("|languages=zh-CN,zh|"), std::string::npos) << seen;
  EXPECT_NE(seen.find("screen=" + std::to_string(GetSystemMetrics(SM_CXSCREEN))), std::string::npos)
      << seen;
}

// A refused connection (nothing listens on port 2) is the browser's own error page: a failed load,
// told in the log with the network's error; a page that loads is not.
TEST_F(DevToolsBrowserTest, ARefusedConnectionReadsAsAFailedLoad) {
  RecordingLog log;
  ASSERT_TRUE(browser_->Navigate(u"http://127.0.0.1:2/trade/itemlist/list_sold_items.htm"));
  EXPECT_TRUE(Eventually([] { return browser_->LoadFailed(); }));
  EXPECT_TRUE(log.Has("pricetool:page-failed: a page did not load")) << log.All();
  EXPECT_TRUE(log.Has("ERR_CONNECTION_REFUSED")) << log.All();
  ASSERT_TRUE(Open(Page(L"fine.html", "<html><body>fine</body></html>"), u"fine"));
  EXPECT_FALSE(browser_->LoadFailed());
}

// Engines come and go while the page's picture streams to a window: each one's connection
// and reader end before what they use is freed, and frames arrive to the last.
TEST_F(DevToolsBrowserTest, EnginesCreatedAndDestroyedWhileTheScreencastStreams) {
  ASSERT_TRUE(Open(Page(L"moving.html",
                        "<html><body><div id=d>0</div><script>var n = 0;"
                        "setInterval(function(){document.getElementById('d').textContent = ++n;"
                        "document.body.style.background = n % 2 ? '#fff' : '#eee';}, 16);"
                        "</script></body></html>"),
                   u"id=\"d\""));
  DevToolsEndpoint attach;
  attach.host = L"127.0.0.1";
  attach.port = Port();
  ASSERT_NE(attach.port, 0);
  FrameWindow window;
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(round);
    DevToolsBrowser engine(attach, kViewWidth, kViewHeight);
    ASSERT_TRUE(engine.Start());
    engine.StartScreencast(window.get(), FrameWindow::kFrame);
    // A third go once a frame has come, a third after taking one, a third at once.
    if (round % 3 != 2) {
      ASSERT_TRUE(window.WaitForFrame());
    }
    if (round % 3 == 1) {
      EXPECT_TRUE(engine.TakeFrame());
    }
  }
  // The suite's own engine still works.
  EXPECT_TRUE(Open(Page(L"after.html", "<html><body>after</body></html>"), u"after"));
}

// A call that waits for a busy page ends at once when the program interrupts the engine, and
// the engine starts nothing afterwards.
TEST_F(DevToolsBrowserTest, AnInterruptEndsACallInProgressAndStartsNothing) {
  DevToolsEndpoint own;
  own.program = kChromium;
  own.profileFolder = *folder_ + L"\\interrupted";
  own.extraArgs = L"--no-sandbox";
  DevToolsBrowser engine(own, kViewWidth, kViewHeight);
  ASSERT_TRUE(engine.Start());
  // Three seconds after it shows, the page's script holds the page for a minute: a call then
  // waits for it (up to its 10 s). The caller reads the page until a read fails: at 6 s it is
  // waiting, and the interrupt ends that wait well before the call's own 10 s.
  ASSERT_TRUE(engine.Navigate(Page(L"busy.html",
                                   "<html><body>ready<script>setTimeout(function() {"
                                   "var t = Date.now(); while (Date.now() - t < 60000) {}"
                                   "}, 3000);</script></body></html>")));
  ASSERT_TRUE(Eventually([&] { return Contains(engine.BodyInnerHtml().value_or(u""), u"ready"); }));
  std::atomic<bool> answered = false;
  std::thread caller([&] {
    while (engine.BodyInnerHtml()) {
    }
    answered = true;
  });
  EXPECT_FALSE(Eventually([&] { return answered.load(); }, 6));
  engine.Interrupt();
  EXPECT_TRUE(Eventually([&] { return answered.load(); }, 5));
  caller.join();
  EXPECT_FALSE(engine.Navigate(u"about:blank"));
}

// A browser that an earlier run left running on the profile (the assistant was ended without
// closing it) answers on its port: it is taken over, not fought with a second one.
TEST_F(DevToolsBrowserTest, ABrowserLeftRunningOnTheProfileIsTakenOver) {
  RecordingLog log;
  const std::wstring profile = *folder_ + L"\\left";
  auto left = LaunchHeadless(kChromium, profile, L"--no-sandbox", kViewWidth, kViewHeight, nullptr);
  ASSERT_TRUE(left) << log.All();
  DevToolsEndpoint own;
  own.program = kChromium;
  own.profileFolder = profile;
  own.extraArgs = L"--no-sandbox";
  DevToolsBrowser engine(own, kViewWidth, kViewHeight);
  ASSERT_TRUE(engine.Start()) << log.All();
  EXPECT_TRUE(log.Has("pricetool: took over the browser left running on port " +
                      std::to_string(left->port)))
      << log.All();
  ASSERT_TRUE(engine.Navigate(Page(L"taken.html", "<html><body>taken over</body></html>")));
  EXPECT_TRUE(
      Eventually([&] { return Contains(engine.BodyInnerHtml().value_or(u""), u"taken over"); }));
}

// A browser left on the profile that answers nothing (stopped) is ended before a new one
// starts on the profile; a browser of this engine that stops answering is ended after three
// calls in a row without an answer, and a new one serves the next calls.
TEST_F(DevToolsBrowserTest, BrowsersThatAnswerNothingAreEndedAndANewOneServes) {
  RecordingLog log;
  const std::wstring profile = *folder_ + L"\\stopped";
  ASSERT_TRUE(
      LaunchHeadless(kChromium, profile, L"--no-sandbox", kViewWidth, kViewHeight, nullptr));
  ASSERT_TRUE(StopBrowserOf(profile));
  DevToolsEndpoint own;
  own.program = kChromium;
  own.profileFolder = profile;
  own.extraArgs = L"--no-sandbox";
  own.callTimeoutMs = 2000;
  DevToolsBrowser engine(own, kViewWidth, kViewHeight);
  ASSERT_TRUE(engine.Start()) << log.All();
  EXPECT_TRUE(log.Has("pricetool: the browser that held the profile (process ")) << log.All();
  EXPECT_FALSE(log.Has("took over")) << log.All();
  const auto first = Page(L"served.html", "<html><body>served</body></html>");
  ASSERT_TRUE(engine.Navigate(first));
  ASSERT_TRUE(
      Eventually([&] { return Contains(engine.BodyInnerHtml().value_or(u""), u"served"); }));

  // This engine's own browser stops: three reads go unanswered, then it is replaced.
  ASSERT_TRUE(StopBrowserOf(profile));
  for (int call = 0; call < 3; ++call) EXPECT_FALSE(engine.BodyInnerHtml()) << call;
  EXPECT_TRUE(log.Has("pricetool:devtools-hung: the browser answered none of 3 calls in a row"))
      << log.All();
  const auto second = Page(L"served_again.html", "<html><body>served again</body></html>");
  EXPECT_TRUE(Eventually(
      [&] {
        return engine.Navigate(second) &&
               Eventually([&] { return Contains(engine.BodyInnerHtml().value_or(u""), u"again"); },
                          3);
      },
      60))
      << log.All();
}

// A browser that cannot be started, or that ends before it listens, is told in the log with
// the system's error or its exit code; the end is noticed at once, not after the 30 s wait.
TEST_F(DevToolsBrowserTest, ABrowserThatCannotStartOrEndsAtOnceIsLogged) {
  RecordingLog log;
  DevToolsEndpoint missing;
  missing.program = L"C:\\no such folder\\chrome.exe";
  missing.profileFolder = *folder_ + L"\\missing";
  // A proxy's password in browserargs never reaches the log: the start line names it by its
  // length (45 characters).
  missing.extraArgs = L"--proxy-server=http://seller:hunter2@proxy:80";
  DevToolsBrowser absent(missing, kViewWidth, kViewHeight);
  EXPECT_FALSE(absent.Start());
  EXPECT_TRUE(
      log.Has("pricetool: starting the browser: \"C:\\no such folder\\chrome.exe\" "
              "--headless=new"))
      << log.All();
  EXPECT_TRUE(log.Has(" browserargs (45 characters) about:blank")) << log.All();
  EXPECT_FALSE(log.Has("hunter2")) << log.All();
  EXPECT_TRUE(log.Has("pricetool:browser-start: CreateProcessW")) << log.All();

  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  DevToolsEndpoint ending;
  ending.program = std::wstring(system) + L"\\hostname.exe";  // prints its name and ends
  ending.profileFolder = *folder_ + L"\\ending";
  if (GetFileAttributesW(ending.program.c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "no hostname.exe to play a browser that ends at once";
  DevToolsBrowser ends(ending, kViewWidth, kViewHeight);
  EXPECT_FALSE(ends.Start());
  EXPECT_TRUE(log.Has("pricetool:browser-exited: the browser ended before it listened, exit code"))
      << log.All();
  EXPECT_FALSE(log.Has("pricetool:browser-silent")) << log.All();
}

}  // namespace
}  // namespace ssz
