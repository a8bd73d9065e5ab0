// The DevTools engine against Debian's Chromium (a Linux program started from Wine), on
// local pages: each document operation, the picture of the page and the seller's input.
#include "pricetool/win32/devtools_browser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "pricetool/win32/devtools_socket.h"
#include "pricetool/win32/loopback_http.h"
#include "pricetool/win32/page_picture.h"
#include "win32_test_support.h"

namespace ssz {
namespace {

using win32test::TempPath;

constexpr wchar_t kChromium[] = L"/usr/bin/chromium";
constexpr int kViewWidth = 640, kViewHeight = 400;

std::string UnixPath(const std::wstring& path) {
  using ToUnix = char* (*)(const wchar_t*);
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  char* unix = toUnix(path.c_str());
  std::string result = unix ? unix : "";
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

bool ChromiumInstalled() {
  return GetFileAttributesW(L"Z:\\usr\\bin\\chromium") != INVALID_FILE_ATTRIBUTES;
}

// Asks until `done` holds, for up to 20 s: pages load in the browser's own time.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) return true;
    Sleep(100);
  }
  return false;
}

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
  auto frame = browser_->TakeFrame();
  browser_->StopScreencast();
  ASSERT_TRUE(frame);
  PagePicture picture;
  ASSERT_TRUE(picture.Decode(frame->base64));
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
  unsigned short port = 0;
  std::ifstream((*folder_ + L"\\profile\\DevToolsActivePort").c_str()) >> port;
  ASSERT_NE(port, 0);
  const auto version = HttpRequest(L"127.0.0.1", port, L"GET", L"/json/version");
  ASSERT_TRUE(version);
  const std::string url = DevToolsSocket::Json::parse(*version).value("webSocketDebuggerUrl", "");
  const std::string path = url.substr(url.find('/', url.find("//") + 2));
  auto control =
      DevToolsSocket::Connect(L"127.0.0.1", port, std::wstring(path.begin(), path.end()), nullptr);
  ASSERT_TRUE(control);
  control->Post("Browser.close", DevToolsSocket::Json::object());
  ASSERT_TRUE(Eventually([&] { return control->Closed(); }));

  EXPECT_TRUE(Open(Page(L"second.html", "<html><body>second</body></html>"), u"second"));
}

}  // namespace
}  // namespace ssz
