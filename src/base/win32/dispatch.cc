#include "base/win32/dispatch.h"

namespace ssz {

Variant GetDispatchProperty(IDispatch* object, const wchar_t* name) {
  Variant result;
  if (!object) return result;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return result;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                            result.get(), nullptr, nullptr))) {
    return Variant();
  }
  return result;
}

ComPtr<IDispatch> GetObjectProperty(IDispatch* object, const wchar_t* name) {
  Variant value = GetDispatchProperty(object, name);
  if ((*value).vt != VT_DISPATCH) return {};
  return ComPtr<IDispatch>::Share((*value).pdispVal);
}

std::optional<Text> GetTextProperty(IDispatch* object, const wchar_t* name) {
  Variant value = GetDispatchProperty(object, name);
  if ((*value).vt == VT_EMPTY) return std::nullopt;
  if (FAILED(VariantChangeType(value.get(), value.get(), 0, VT_BSTR))) return std::nullopt;
  const BSTR text = (*value).bstrVal;
  if (!text) return Text();
  return Text(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

}  // namespace ssz
