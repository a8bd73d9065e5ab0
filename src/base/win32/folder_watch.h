// Notice of writes in one folder (its files, not its subfolders), through the change
// notification the system keeps for it: a program learns that setup.ini was written at
// once instead of at its next look.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/win32/scoped.h"

namespace ssz {

// The folder's change notification for last-write changes.
class FolderWatch {
 public:
  explicit FolderWatch(const std::wstring& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Signalled once a file of the folder was written since the watch began or was last
  // rearmed; nullptr when the folder cannot be watched (the programs then look on their
  // own schedule only).
  HANDLE handle() const { return handle_; }
  // After the handle was signalled: watches for the next write. A watch that cannot go on
  // is dropped (handle() nullptr).
  void Rearm();

 private:
  HANDLE handle_ = nullptr;
};

// Calls `written` on a thread of its own after each write in `folder` (writes close together
// may give one call), until it is destroyed.
class FolderWriteNotifier {
 public:
  FolderWriteNotifier(const std::wstring& folder, std::function<void()> written);
  // The thread is ended and joined: no call comes after.
  ~FolderWriteNotifier();
  FolderWriteNotifier(const FolderWriteNotifier&) = delete;
  FolderWriteNotifier& operator=(const FolderWriteNotifier&) = delete;

 private:
  static DWORD WINAPI Main(void* self);
  void Run();

  FolderWatch watch_;
  std::function<void()> written_;
  UniqueHandle stop_;
  UniqueHandle thread_;
};

}  // namespace ssz
