/*
 * Builds a late-bound HTML document object: a document whose one property, documentElement, yields
 * a new element on each read, and that element's one property, outerText, calls the PageText
 * function at the moment of the read. Both classes share a template that does COM reference
 * counting and IDispatch name lookup and invocation for a single read-only property, so each
 * derived class supplies only the property's name and how it is read. Every lookup and invoke is
 * counted in the shared DocumentCalls when one is given. Each element copies the document's
 * PageText and counters, so it still works after the document is released.
 */
#include "chatwindows/fake_html_document.h"

#include <mshtml.h>

#include <atomic>
#include <utility>

namespace ssz {

namespace {

// The reference counting and the IDispatch plumbing of a late-bound object with read-only
// properties, for a derived class that names them and reads them.
template <class Interface>
class LateBound : public Interface {
 public:
  explicit LateBound(std::shared_ptr<DocumentCalls> calls) : calls_(std::move(calls)) {}

  // Only IUnknown, IDispatch and the template's interface are handed out; for the element that
  // interface is IDispatch itself. Each success adds a reference the caller must release, and *out
  // is cleared first so a failure leaves no stale pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(Interface)) {
      *out = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // The count starts at 1 (refs_ below), so the creator holds the first reference. The object
  // deletes itself on the last Release, which is why the destructor is protected.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    // This is counted before the arguments are checked, so even rejected lookups show in
    // nameLookups.
    if (calls_) ++calls_->nameLookups;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // Every id starts as DISPID_UNKNOWN, and only the first name can match. Extra names leave the
    // call failing, though the property's id is still filled in.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    // Names are matched without regard to case, as script engines do.
    if (lstrcmpiW(names[0], PropertyName()) != 0) return DISP_E_UNKNOWNNAME;
    ids[0] = kPropertyId;
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    // This is counted for every Invoke, including ones refused below. Only a property get of
    // kPropertyId is served, and VariantInit runs before the read so a failing read leaves the
    // result VT_EMPTY.
    if (calls_) ++calls_->propertyReads;
    if (id != kPropertyId) return DISP_E_MEMBERNOTFOUND;
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    VariantInit(result);
    return ReadProperty(result);
  }

 protected:
  static constexpr DISPID kPropertyId = 1;
  virtual ~LateBound() = default;
  virtual const wchar_t* PropertyName() const = 0;
  virtual HRESULT ReadProperty(VARIANT* result) = 0;

  std::shared_ptr<DocumentCalls> calls_;

 private:
  std::atomic<ULONG> refs_{1};
};

// documentElement: the element whose outerText is the page's text.
class FakeElement : public LateBound<IDispatch> {
 public:
  FakeElement(PageText text, std::shared_ptr<DocumentCalls> calls)
      : LateBound(std::move(calls)), text_(std::move(text)) {}

 private:
  const wchar_t* PropertyName() const override { return L"outerText"; }
  // The page is read now, not when the element was made, so a kept element sees later messages.
  // Once PageText returns none the read fails with E_FAIL. The 16-bit text is copied into a BSTR
  // of exactly its length, embedded nulls included.
  HRESULT ReadProperty(VARIANT* result) override {
    if (calls_) ++calls_->textReads;
    const std::optional<Text> text = text_();
    if (!text) return E_FAIL;  // the page is gone
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text->data()),
                                        static_cast<UINT>(text->size()));
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
  }
  PageText text_;
};

class FakeDocument : public LateBound<IHTMLDocument> {
 public:
  FakeDocument(PageText text, std::shared_ptr<DocumentCalls> calls)
      : LateBound(std::move(calls)), text_(std::move(text)) {}
  // This refuses with a null script, so the document can only be read through the late-bound
  // documentElement.
  HRESULT STDMETHODCALLTYPE get_Script(IDispatch** script) override {
    if (script) *script = nullptr;
    return E_NOTIMPL;
  }

 private:
  const wchar_t* PropertyName() const override { return L"documentElement"; }
  // Each read makes a new element, whose first reference goes to the caller inside the VARIANT.
  // The element shares this document's PageText and counters.
  HRESULT ReadProperty(VARIANT* result) override {
    result->vt = VT_DISPATCH;
    result->pdispVal = new FakeElement(text_, calls_);
    return S_OK;
  }
  PageText text_;
};

}  // namespace

ComPtr<IDispatch> MakeFakeHtmlDocument(PageText text, std::shared_ptr<DocumentCalls> calls) {
  return ComPtr<IDispatch>(new FakeDocument(std::move(text), std::move(calls)));
}

}  // namespace ssz
