#include "base/win32/forwarding_claim.h"

#include <algorithm>
#include <cstdint>

#include "base/win32/system_error.h"

namespace ssz {
namespace {

// The session's namespace: another user's session has a chat client of its own.
constexpr wchar_t kName[] = L"Local\\SuiShenZhangGui.relayhost.forwarding";

// What the claim holds. `ready` is set last, once the rest is written.
struct ClaimRecord {
  volatile LONG ready;
  DWORD process;
  uint64_t window;
  wchar_t folder[2048];
};

struct ViewTraits {
  using Handle = void*;
  static constexpr Handle kNone = nullptr;
  static bool Held(Handle h) { return h != nullptr; }
  static void Free(Handle h) { UnmapViewOfFile(h); }
};
using UniqueView = UniqueResource<ViewTraits>;

}  // namespace

ForwardingClaim::ForwardingClaim(std::wstring_view folder, HWND window) {
  mapping_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    sizeof(ClaimRecord), kName));
  const DWORD error = GetLastError();
  if (!mapping_) {
    // Another user's claim of that name in this session: a relay forwards.
    if (error == ERROR_ACCESS_DENIED) {
      held_ = false;
    } else {
      LogLastError("claim:mapping", "CreateFileMappingW");
    }
    return;
  }
  UniqueView view(MapViewOfFile(mapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ClaimRecord)));
  if (!view) LogLastError("claim:view", "MapViewOfFile");
  auto* record = static_cast<ClaimRecord*>(view.get());
  if (error != ERROR_ALREADY_EXISTS) {
    if (record) {
      const size_t n = std::min(folder.size(), std::size(record->folder) - 1);
      std::copy_n(folder.data(), n, record->folder);
      record->folder[n] = L'\0';
      record->window = reinterpret_cast<uintptr_t>(window);
      record->process = GetCurrentProcessId();
      InterlockedExchange(&record->ready, 1);
    }
    return;  // the mapping stays open: the claim lasts as long as this object
  }
  held_ = false;
  mapping_.reset();
  if (!record) return;
  // The holder writes its record right after making the mapping: wait a moment for it.
  for (int i = 0; i < 50 && InterlockedCompareExchange(&record->ready, 0, 0) == 0; ++i) Sleep(20);
  if (InterlockedCompareExchange(&record->ready, 0, 0) == 0) return;
  const wchar_t* folderStart = record->folder;
  otherFolder_.assign(folderStart,
                      std::find(folderStart, folderStart + std::size(record->folder), L'\0'));
  otherWindow_ = reinterpret_cast<HWND>(static_cast<uintptr_t>(record->window));
}

}  // namespace ssz
