/*
 * Opens, reads or appends, and closes a control file on each call; the File wrapper closes every
 * handle it holds. NewLines tails the commands file by a byte offset and passes the new bytes to a
 * LineFeed, which returns the complete lines. Append adds one UTF-8 line with a single write.
 */
#include "chatsim/win32/control_files.h"

#include <windows.h>

namespace ssz {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class File {
 public:
  // An INVALID_HANDLE_VALUE handle, which CreateFileW returns on failure, is never closed and
  // tests false.
  explicit File(HANDLE h) : h_(h) {}
  ~File() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

}  // namespace

std::vector<Text> CommandFile::NewLines() {
  const File file(CreateFileW(path_.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  // On any failure the call returns nothing and leaves the offset as it was, so the next call
  // tries again from the same point.
  if (!file) return {};
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.get(), &size)) return {};
  const auto length = static_cast<uint64_t>(size.QuadPart);
  // A file that shrank is read from its start, and the LineFeed is reset so no partial line left
  // from before is joined to new text.
  if (length < offset_) offset_ = 0, feed_ = LineFeed();
  if (length == offset_) return {};
  LARGE_INTEGER at = {};
  at.QuadPart = static_cast<LONGLONG>(offset_);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return {};
  // All the bytes past the offset are read: at offset 100 in a 130-byte file, that is 30 bytes.
  std::string bytes(static_cast<size_t>(length - offset_), '\0');
  DWORD got = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
    return {};
  }
  bytes.resize(got);
  // The offset moves on only by the bytes actually read, so the rest is read on a later call.
  offset_ += got;
  return feed_.Take(bytes);
}

bool LogFile::Append(TextView line) {
  if (path_.empty()) return false;
  // Append access makes each write land at the end, and OPEN_ALWAYS creates the file if it is
  // missing.
  const File file(CreateFileW(path_.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  // One write per line, so a reader never sees half of it once it sees its end.
  const std::string bytes = ToUtf8(line) + "\n";
  DWORD written = 0;
  return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

}  // namespace ssz
