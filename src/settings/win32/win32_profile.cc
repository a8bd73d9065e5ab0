#include "settings/win32/win32_profile.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "base/win32/scoped.h"
#include "base/win32/wide_string.h"

namespace ssz {

namespace {

// How long a call waits for the other program before it goes on without the lock (a
// program that hangs holding it must not stop the other one for good).
constexpr DWORD kLockWaitMs = 5000;

// Owns the mutex while it lives. An abandoned mutex (its owner died) is owned all the same.
class HeldMutex {
 public:
  explicit HeldMutex(UniqueHandle mutex) : mutex_(std::move(mutex)) {
    const DWORD waited = WaitForSingleObject(mutex_.get(), kLockWaitMs);
    owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  HeldMutex(const HeldMutex&) = delete;
  HeldMutex& operator=(const HeldMutex&) = delete;
  ~HeldMutex() {
    if (owned_) ReleaseMutex(mutex_.get());
  }

 private:
  UniqueHandle mutex_;
  bool owned_ = false;
};

}  // namespace

Text ProfileMutexName(TextView path) {
  const Text zpath(path);
  std::vector<wchar_t> full(32768);
  const DWORD n = GetFullPathNameW(reinterpret_cast<const wchar_t*>(zpath.c_str()),
                                   static_cast<DWORD>(full.size()), full.data(), nullptr);
  std::wstring name = n > 0 && n < full.size() ? std::wstring(full.data(), n) : WideString(zpath);
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  // Mutex names take no backslash: the path enters as a hash (FNV-1a over its characters).
  unsigned long long hash = 14695981039346656037ull;
  for (wchar_t c : name) {
    hash ^= static_cast<unsigned long long>(c);
    hash *= 1099511628211ull;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Local\\suishen_zhanggui_ini_%016llx", hash);
  return Text(text, text + std::char_traits<char>::length(text));
}

std::shared_ptr<void> Win32Profile::HoldFile(TextView path) {
  const Text name = ProfileMutexName(path);
  UniqueHandle mutex(CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(name.c_str())));
  if (!mutex) return nullptr;  // no lock to be had: the call goes on, as before
  return std::make_shared<HeldMutex>(std::move(mutex));
}

std::optional<uint64_t> Win32Profile::NormalFileLength(TextView path) {
  const Text zpath(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(zpath.c_str()), GetFileExInfoStandard,
                            &data)) {
    return std::nullopt;
  }
  // Looked for with normal attributes: folders, hidden and system files count as missing.
  constexpr DWORD kNotNormal =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (data.dwFileAttributes & kNotNormal) return std::nullopt;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

uint32_t Win32Profile::GetString(const std::string& section, const std::string& key, char* buffer,
                                 uint32_t size, TextView path) {
  const auto held = HoldFile(path);
  return GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, size,
                                  ToAnsi(path).c_str());
}

bool Win32Profile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value, TextView path) {
  const auto held = HoldFile(path);
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    ToAnsi(path).c_str()) != FALSE;
}

}  // namespace ssz
