// The WebBrowser control in its minimal container, as far as Wine can show it: without a
// Gecko engine the control is created and sited and accepts a navigation, but no document
// ever loads, so every document operation must fail cleanly.
#include "pricetool/win32/web_browser_control.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

#include "base/win32/scoped.h"

namespace ssz {
namespace {

class OleScope {
 public:
  OleScope() : hr_(OleInitialize(nullptr)) {}
  ~OleScope() {
    if (SUCCEEDED(hr_)) OleUninitialize();
  }

 private:
  HRESULT hr_;
};

TEST(WebBrowserControl, IsCreatedInPlaceInItsAreaAndAcceptsANavigation) {
  OleScope ole;
  HWND area = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(area);
  {
    WebBrowserControl control;
    EXPECT_FALSE(control.Navigate(u"about:blank")) << "no control before it is created";
    EXPECT_FALSE(control.BodyInnerHtml());
    ASSERT_TRUE(control.CreateIn(area));
    ASSERT_TRUE(control.Control());

    // The control knows our site, and its window sits inside the area.
    auto object = ComPtr<IWebBrowser2>::Share(control.Control()).Query<IOleObject>(IID_IOleObject);
    ASSERT_TRUE(object);
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(site.put()), S_OK);
    EXPECT_EQ(site.get(), control.Site());
    HWND inner = GetWindow(area, GW_CHILD);
    EXPECT_TRUE(inner) << "the control made no window in the area";

    EXPECT_TRUE(control.Navigate(u"about:blank"));
    // No document under Wine: reads and writes report failure instead of crashing.
    EXPECT_FALSE(control.SubmitForm(u"modifyPriceForm"));
    EXPECT_FALSE(control.SetElementValue(0, u"-10"));
    EXPECT_FALSE(control.ElementTagName(0));
  }
  DestroyWindow(area);
}

}  // namespace
}  // namespace ssz
