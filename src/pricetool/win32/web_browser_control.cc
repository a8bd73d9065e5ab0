/*
 * Hosts the platform WebBrowser control through OLE. CreateIn makes the IOleObject, gives it a
 * ControlSite, activates it in place in the area window, and only then takes IWebBrowser2. Until
 * that last step succeeds, every navigation and page query returns false or none. Pages are
 * reached by late binding: a member name is looked up as a DISPID, then invoked as a method or a
 * property put on the document, its body, its `all` collection or its `forms`. ControlArea
 * connects the area window: attaching creates the control, and WM_SIZE resizes it.
 */
#include "pricetool/win32/web_browser_control.h"

#include <utility>

#include "base/win32/dispatch.h"
#include "base/win32/wide_string.h"
#include "pricetool/win32/control_site.h"

namespace ssz {
namespace {

// Gives DISPID_UNKNOWN both for a null object and for a name the object does not know. Callers
// take that as "no such member" and stop.
DISPID NameId(IDispatch* object, const wchar_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  if (!object || FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return DISPID_UNKNOWN;
  }
  return id;
}

// Calls method `name` of `object` with one argument (or none when `argument` is empty).
Variant CallMethod(IDispatch* object, const wchar_t* name, VARIANT* argument) {
  Variant result;
  const DISPID id = NameId(object, name);
  if (id == DISPID_UNKNOWN) return result;
  // Sets no named arguments, and an argument count of 1 or 0 depending on whether `argument` is
  // null.
  DISPPARAMS params = {argument, nullptr, argument ? 1u : 0u, 0};
  if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                            result.get(), nullptr, nullptr))) {
    // A failed Invoke gives an empty Variant, never a partly filled one.
    return Variant();
  }
  return result;
}

// A property put must name its single argument DISPID_PROPERTYPUT, or Invoke refuses it. `value`
// owns the BSTR and outlives the Invoke call.
bool PutText(IDispatch* object, const wchar_t* name, TextView text) {
  const DISPID id = NameId(object, name);
  if (id == DISPID_UNKNOWN) return false;
  Bstr value(WideString(text).c_str());
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = value.get();
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {&argument, &named, 1, 1};
  return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                  nullptr, nullptr, nullptr));
}

ComPtr<IDispatch> AsObject(Variant value) {
  // Any result other than an object, such as VT_EMPTY from a failed call, gives an empty pointer.
  if ((*value).vt != VT_DISPATCH) return {};
  return ComPtr<IDispatch>::Share((*value).pdispVal);
}

// Hands WebBrowser1's area to the control: creates it there and keeps it sized.
class ControlArea : public BrowserArea {
 public:
  explicit ControlArea(WebBrowserControl& control) : control_(control) {}
  void Attach(HWND area) override { control_.CreateIn(area); }
  // `handled` stays false, so the area's own handling still runs. For WM_SIZE, the low and high
  // words of lParam are the new client width and height.
  LRESULT OnMessage(HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) override {
    handled = false;
    if (message == WM_SIZE) control_.Resize(LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  void OnVisible(bool) override {}

 private:
  WebBrowserControl& control_;
};

}  // namespace

WebBrowserControl::WebBrowserControl() = default;

// Closes without saving, then clears the client site so the control no longer refers to site_.
// Members are then destroyed as browser_, object_, then site_.
WebBrowserControl::~WebBrowserControl() {
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
}

std::unique_ptr<BrowserArea> WebBrowserControl::Area() {
  return std::make_unique<ControlArea>(*this);
}

IOleClientSite* WebBrowserControl::Site() const {
  return site_ ? static_cast<IOleClientSite*>(site_.get()) : nullptr;
}

bool WebBrowserControl::CreateIn(HWND area) {
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              object_.put_void()))) {
    return false;
  }
  site_ = ComPtr<ControlSite>(ControlSite::Create(area));
  // The site must be set before DoVerb, which is given the same site and the area window to
  // activate in.
  if (FAILED(object_->SetClientSite(Site()))) return false;
  RECT rect;
  // The control first fills the area's whole client rectangle; later sizes come through Resize on
  // WM_SIZE.
  GetClientRect(area, &rect);
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, Site(), 0, area, &rect))) {
    return false;
  }
  // Assigned last, so a creation that failed part way leaves browser_ empty and the public calls
  // inert.
  browser_ = object_.Query<IWebBrowser2>(IID_IWebBrowser2);
  return static_cast<bool>(browser_);
}

void WebBrowserControl::Resize(int width, int height) {
  auto inPlace = object_.Query<IOleInPlaceObject>(IID_IOleInPlaceObject);
  if (!inPlace) return;
  // The position and the clip rectangle are the same, so the control covers the area from its
  // top-left corner.
  RECT rect = {0, 0, width, height};
  inPlace->SetObjectRects(&rect, &rect);
}

bool WebBrowserControl::Navigate(TextView url) {
  if (!browser_) return false;
  Bstr address(WideString(url).c_str());
  return SUCCEEDED(browser_->Navigate(address.get(), nullptr, nullptr, nullptr, nullptr));
}

bool WebBrowserControl::Refresh() { return browser_ && SUCCEEDED(browser_->Refresh()); }

std::optional<Text> WebBrowserControl::LocationUrl() {
  if (!browser_) return std::nullopt;
  BSTR url = nullptr;
  if (FAILED(browser_->get_LocationURL(&url)) || !url) return std::nullopt;
  // SysStringLen gives the length from the BSTR's prefix, so the copy keeps every code unit. The
  // caller owns the returned BSTR, which is freed once it has been copied.
  Text text(reinterpret_cast<const char16_t*>(url), SysStringLen(url));
  SysFreeString(url);
  return text;
}

ComPtr<IDispatch> WebBrowserControl::Document() const {
  ComPtr<IDispatch> document;
  // A failed get_Document leaves `document` empty.
  if (browser_) browser_->get_Document(document.put());
  return document;
}

ComPtr<IDispatch> WebBrowserControl::Body() const {
  return GetObjectProperty(Document().get(), L"body");
}

ComPtr<IDispatch> WebBrowserControl::Element(size_t index) const {
  ComPtr<IDispatch> all = GetObjectProperty(Document().get(), L"all");
  if (!all) return {};
  VARIANT position;
  VariantInit(&position);
  position.vt = VT_I4;
  position.lVal = static_cast<LONG>(index);
  // Calls document.all.item with a numeric VT_I4 argument, so `index` selects by position rather
  // than by name or id.
  return AsObject(CallMethod(all.get(), L"item", &position));
}

std::optional<Text> WebBrowserControl::BodyInnerHtml() {
  return GetTextProperty(Body().get(), L"innerHTML");
}

std::optional<Text> WebBrowserControl::BodyOuterHtml() {
  return GetTextProperty(Body().get(), L"outerHTML");
}

std::optional<Text> WebBrowserControl::BodyOuterText() {
  return GetTextProperty(Body().get(), L"outerText");
}

std::optional<size_t> WebBrowserControl::ElementCount() {
  // The length comes back as a Variant and is converted in place to a 32-bit integer. A failed
  // conversion or a negative count gives none.
  Variant length =
      GetDispatchProperty(GetObjectProperty(Document().get(), L"all").get(), L"length");
  if (FAILED(VariantChangeType(length.get(), length.get(), 0, VT_I4)) || (*length).lVal < 0) {
    return std::nullopt;
  }
  return static_cast<size_t>((*length).lVal);
}

std::optional<Text> WebBrowserControl::ElementTagName(size_t index) {
  return GetTextProperty(Element(index).get(), L"tagName");
}

std::optional<Text> WebBrowserControl::ElementOuterHtml(size_t index) {
  return GetTextProperty(Element(index).get(), L"outerHTML");
}

bool WebBrowserControl::SetElementValue(size_t index, TextView value) {
  ComPtr<IDispatch> element = Element(index);
  return element && PutText(element.get(), L"value", value);
}

bool WebBrowserControl::SubmitForm(TextView name) {
  ComPtr<IDispatch> forms = GetObjectProperty(Document().get(), L"forms");
  if (!forms) return false;
  Bstr formName(WideString(name).c_str());
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_BSTR;
  key.bstrVal = formName.get();
  // A string argument to forms.item looks the form up by its name.
  ComPtr<IDispatch> form = AsObject(CallMethod(forms.get(), L"item", &key));
  if (!form) return false;
  // The result of submit is not checked: success means only that a form with that name was found.
  CallMethod(form.get(), L"submit", nullptr);
  return true;
}

}  // namespace ssz
