// Move-only owners of Win32 resources other than windows (which belong to whoever created
// them): kernel handles, COM pointers, COM initialisation, BSTRs and VARIANTs. Handles that
// are freed by one call are owned by UniqueResource; a COM pointer adds sharing and queries.
#pragma once

#include <oleauto.h>
#include <unknwn.h>
#include <windows.h>

#include <utility>

#include "base/win32/unique_resource.h"

namespace ssz {

// A kernel handle closed with CloseHandle; both NULL and INVALID_HANDLE_VALUE mean none.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static constexpr Handle kNone = nullptr;
  static bool Held(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Free(Handle h) { CloseHandle(h); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

// An owned COM interface pointer: released once, when the owner goes.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds (no AddRef).
  explicit ComPtr(T* p) : p_(p) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& o) noexcept {
    if (this != &o) reset(std::exchange(o.p_, nullptr));
    return *this;
  }
  ~ComPtr() { reset(); }

  // A second owner of the same object (AddRef).
  static ComPtr Share(T* p) {
    if (p) p->AddRef();
    return ComPtr(p);
  }
  // The object's interface U, or none when the object does not have it.
  template <class U>
  ComPtr<U> Query(REFIID iid) const {
    U* out = nullptr;
    if (!p_ || FAILED(p_->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return {};
    return ComPtr<U>(out);
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Releases what is held and gives the slot to a function that fills it.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  void reset(T* p = nullptr) {
    if (p_) p_->Release();
    p_ = p;
  }
  // Hands the reference to the caller.
  T* release() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// COM for this thread as a single-threaded apartment; undone only when it was done here
// (S_OK and S_FALSE both count one use that must be matched, a refusal counts none).
class ComInit {
 public:
  ComInit() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComInit() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComInit(const ComInit&) = delete;
  ComInit& operator=(const ComInit&) = delete;
  bool succeeded() const { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_;
};

// A BSTR freed with SysFreeString.
struct BstrTraits {
  using Handle = BSTR;
  static constexpr Handle kNone = nullptr;
  static bool Held(Handle s) { return s != nullptr; }
  static void Free(Handle s) { SysFreeString(s); }
};
class Bstr : public UniqueResource<BstrTraits> {
 public:
  Bstr() = default;
  // A new BSTR holding a copy of `text`.
  explicit Bstr(const wchar_t* text) : UniqueResource(SysAllocString(text)) {}
};

// A VARIANT cleared (releasing what it holds) when it goes.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(Variant&& o) noexcept : v_(o.v_) { VariantInit(&o.v_); }
  Variant& operator=(Variant&& o) noexcept {
    if (this != &o) {
      VariantClear(&v_);
      v_ = o.v_;
      VariantInit(&o.v_);
    }
    return *this;
  }
  ~Variant() { VariantClear(&v_); }
  VARIANT* get() { return &v_; }
  const VARIANT& operator*() const { return v_; }

 private:
  VARIANT v_;
};

}  // namespace ssz
