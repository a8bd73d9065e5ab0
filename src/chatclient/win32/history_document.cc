#include "chatclient/win32/history_document.h"

namespace ssz {

namespace {

HRESULT IdOf(IDispatch* object, const wchar_t* name, DISPID& id) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  return object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
}

HRESULT Get(IDispatch* object, DISPID id, Variant& value) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.get(),
                        nullptr, nullptr);
}

}  // namespace

std::optional<HistoryDocument> HistoryDocument::Open(ComPtr<IDispatch> document, HRESULT* failure,
                                                     const char** failedCall) {
  auto fail = [&](HRESULT hr, const char* call) -> std::optional<HistoryDocument> {
    *failure = hr;
    *failedCall = call;
    return std::nullopt;
  };
  if (!document) return fail(E_POINTER, "ObjectFromLresult");
  HistoryDocument kept;
  DISPID rootId = DISPID_UNKNOWN;
  if (const HRESULT hr = IdOf(document.get(), L"documentElement", rootId); FAILED(hr))
    return fail(hr, "GetIDsOfNames(documentElement)");
  Variant root;
  if (const HRESULT hr = Get(document.get(), rootId, root); FAILED(hr))
    return fail(hr, "documentElement");
  if ((*root).vt != VT_DISPATCH || !(*root).pdispVal)
    return fail(DISP_E_TYPEMISMATCH, "documentElement");
  kept.element_ = ComPtr<IDispatch>::Share((*root).pdispVal);
  if (const HRESULT hr = IdOf(kept.element_.get(), L"outerText", kept.outerText_); FAILED(hr))
    return fail(hr, "GetIDsOfNames(outerText)");
  kept.document_ = std::move(document);
  return kept;
}

bool HistoryDocument::Is(IDispatch* document) const {
  // IUnknown answers the same for every interface of one object; a proxy's answers without
  // a call into the other process.
  ComPtr<IUnknown> mine, theirs;
  if (FAILED(document_->QueryInterface(IID_IUnknown, mine.put_void())) || !mine) return false;
  if (!document || FAILED(document->QueryInterface(IID_IUnknown, theirs.put_void())) || !theirs)
    return false;
  return mine.get() == theirs.get();
}

HRESULT HistoryDocument::ReadText(Text& text) const {
  Variant value;
  if (const HRESULT hr = Get(element_.get(), outerText_, value); FAILED(hr)) return hr;
  if (const HRESULT hr = VariantChangeType(value.get(), value.get(), 0, VT_BSTR); FAILED(hr))
    return hr;
  const BSTR shown = (*value).bstrVal;
  text.assign(reinterpret_cast<const char16_t*>(shown ? shown : L""),
              shown ? SysStringLen(shown) : 0);
  return S_OK;
}

}  // namespace ssz
