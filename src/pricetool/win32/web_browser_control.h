// The control engine of the Browser seam: the platform's WebBrowser control, hosted in
// WebBrowser1's area by a minimal in-place OLE container. Kept for PCs without a
// Chromium-family browser (setting browser=ie, or none installed).
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <exdisp.h>
#include <oleidl.h>

#include <memory>

#include "base/win32/scoped.h"
#include "pricetool/browser.h"
#include "pricetool/win32/browser_area.h"

namespace ssz {

class ControlSite;

class WebBrowserControl : public Browser {
 public:
  WebBrowserControl();
  ~WebBrowserControl() override;

  // WebBrowser1's area, which creates the control in place once it exists.
  std::unique_ptr<BrowserArea> Area();
  // The control and its site, once created (for tests).
  IWebBrowser2* Control() const { return browser_.get(); }
  IOleClientSite* Site() const;

  bool Navigate(TextView url) override;
  bool Refresh() override;
  std::optional<Text> LocationUrl() override;
  std::optional<Text> BodyInnerHtml() override;
  std::optional<Text> BodyOuterHtml() override;
  std::optional<Text> BodyOuterText() override;
  // The control shows its failures as its own page ("无法显示"), which the cycle reads.
  bool LoadFailed() override { return false; }
  std::optional<size_t> ElementCount() override;
  std::optional<Text> ElementTagName(size_t index) override;
  std::optional<Text> ElementOuterHtml(size_t index) override;
  bool SetElementValue(size_t index, TextView value) override;
  bool SubmitForm(TextView name) override;

  // Creates the control in place in `area`; false when the platform has no WebBrowser.
  bool CreateIn(HWND area);
  void Resize(int width, int height);

 private:
  ComPtr<IDispatch> Document() const;
  ComPtr<IDispatch> Body() const;
  ComPtr<IDispatch> Element(size_t index) const;

  ComPtr<ControlSite> site_;
  ComPtr<IOleObject> object_;
  ComPtr<IWebBrowser2> browser_;
};

}  // namespace ssz
