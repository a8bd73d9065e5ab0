/*
 * Reads properties of COM automation objects by name through IDispatch: the name is resolved to a
 * DISPID, then a property-get Invoke is made. Typed helpers give object and text values. The
 * registered type library of an interface is found through HKEY_CLASSES_ROOT and loaded.
 * DisableBstrCache turns off the automation string cache, but only when oleaut32.dll is already
 * loaded.
 */
#include "base/win32/dispatch.h"

#include <cwchar>
#include <string>

namespace ssz {

Variant GetDispatchProperty(IDispatch* object, const wchar_t* name) {
  Variant result;
  if (!object) return result;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  // A name the object does not know returns the default Variant.
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return result;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  if (FAILED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                            result.get(), nullptr, nullptr))) {
    // A failed Invoke gives a default Variant, not whatever `result` may hold.
    return Variant();
  }
  return result;
}

ComPtr<IDispatch> GetObjectProperty(IDispatch* object, const wchar_t* name) {
  Variant value = GetDispatchProperty(object, name);
  if ((*value).vt != VT_DISPATCH) return {};
  // Any value that is not an object, a missing property included, gives an empty pointer.
  return ComPtr<IDispatch>::Share((*value).pdispVal);
}

std::optional<Text> GetTextProperty(IDispatch* object, const wchar_t* name) {
  Variant value = GetDispatchProperty(object, name);
  // Other types are converted in place to a BSTR, so a number 12 becomes "12". A type that cannot
  // be converted gives nullopt.
  if ((*value).vt == VT_EMPTY) return std::nullopt;
  if (FAILED(VariantChangeType(value.get(), value.get(), 0, VT_BSTR))) return std::nullopt;
  const BSTR text = (*value).bstrVal;
  // In automation a null BSTR stands for the empty string.
  if (!text) return Text();
  return Text(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

namespace {

// A REG_SZ value of HKEY_CLASSES_ROOT\`key`; empty when missing.
std::wstring ClassesRootText(const std::wstring& key, const wchar_t* value) {
  wchar_t text[128];
  // RegGetValueW takes the buffer's size in bytes, and a longer value fails, giving an empty text.
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  return text;
}

}  // namespace

ComPtr<ITypeLib> LoadInterfaceTypeLib(REFIID iid) {
  wchar_t iidText[40];
  // 40 characters hold the braced GUID form and its terminator.
  if (!StringFromGUID2(iid, iidText, 40)) return {};
  const std::wstring key = std::wstring(L"Interface\\") + iidText + L"\\TypeLib";
  std::wstring libText = ClassesRootText(key, nullptr);
  GUID lib;
  // The default value of the TypeLib key names the library's GUID.
  if (libText.empty() || FAILED(CLSIDFromString(libText.data(), &lib))) return {};
  unsigned major = 0, minor = 0;
  // The version is "major.minor" in hexadecimal.
  if (std::swscanf(ClassesRootText(key, L"Version").c_str(), L"%x.%x", &major, &minor) < 1) {
    return {};
  }
  ComPtr<ITypeLib> loaded;
  if (FAILED(LoadRegTypeLib(lib, static_cast<WORD>(major), static_cast<WORD>(minor), LOCALE_NEUTRAL,
                            loaded.put()))) {
    return {};
  }
  return loaded;
}

void DisableBstrCache() {
  HMODULE automation = GetModuleHandleW(L"oleaut32.dll");
  if (!automation) return;
  // Exported by name but declared in no header.
  using Switch = void(WINAPI*)();
  // The function is looked up at run time, and nothing happens when it is not exported.
  if (auto noCache = reinterpret_cast<Switch>(
          reinterpret_cast<void*>(GetProcAddress(automation, "SetOaNoCache")))) {
    noCache();
  }
}

}  // namespace ssz
