/*
 * Opens a change notification for last-write changes in one folder and rearms it after each
 * signal. FolderWriteNotifier's thread waits on that notification together with a stop event.
 * After each signal it rearms and then calls the callback, until the destructor sets the stop
 * event and joins the thread.
 */
#include "base/win32/folder_watch.h"

#include <utility>

#include "base/win32/system_error.h"

namespace ssz {

FolderWatch::FolderWatch(const std::wstring& folder) {
  // Last-write changes of the folder's files: the profile functions rewrite setup.ini in
  // place (Wine reports them through inotify).
  HANDLE h = FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE);
  if (h == INVALID_HANDLE_VALUE) {
    LogLastError("base:folder-watch", "FindFirstChangeNotification");
    return;
  }
  handle_ = h;
}

FolderWatch::~FolderWatch() {
  if (handle_) FindCloseChangeNotification(handle_);
}

void FolderWatch::Rearm() {
  // A failed rearm drops the handle, which ends Run's loop.
  if (!handle_ || FindNextChangeNotification(handle_)) return;
  LogLastError("base:folder-watch", "FindNextChangeNotification");
  FindCloseChangeNotification(handle_);
  handle_ = nullptr;
}

FolderWriteNotifier::FolderWriteNotifier(const std::wstring& folder, std::function<void()> written)
    : watch_(folder), written_(std::move(written)) {
  if (!watch_.handle()) return;
  // Manual-reset, so the stop stays signalled for any later wait.
  stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop_) {
    LogLastError("base:folder-watch", "CreateEvent");
    return;
  }
  thread_.reset(CreateThread(nullptr, 0, &Main, this, 0, nullptr));
  if (!thread_) LogLastError("base:folder-watch", "CreateThread");
}

FolderWriteNotifier::~FolderWriteNotifier() {
  if (!thread_) return;
  SetEvent(stop_.get());
  // Joined before the members go, because the thread reads watch_ and written_.
  WaitForSingleObject(thread_.get(), INFINITE);
}

DWORD WINAPI FolderWriteNotifier::Main(void* self) {
  static_cast<FolderWriteNotifier*>(self)->Run();
  return 0;
}

void FolderWriteNotifier::Run() {
  while (watch_.handle()) {
    const HANDLE waits[] = {stop_.get(), watch_.handle()};
    // The stop event is listed first, so it wins when both are signalled; a failed wait also ends
    // the thread.
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    // Rearmed before the call, so a write during the callback signals again.
    watch_.Rearm();
    written_();
  }
}

}  // namespace ssz
