/*
 * LogFileSink appends to logs\<name>.log and, on Rotate, renames that file over <name>.1.log and
 * starts a new one. ProgramLog builds a QueuedLog on that sink with its own clock and writes the
 * start line. It installs the log as the diagnostics target for its life, then flushes and writes
 * the end line before uninstalling it.
 */
#include "base/win32/log_file.h"

#include "base/program_version.h"
#include "base/text.h"
#include "base/win32/win32_clock.h"
#include "base/win32/windows_version.h"

namespace ssz {

namespace {

// Wide strings are 16-bit on Windows, so their units are read as char16_t for the UTF-8
// conversion.
std::string Utf8(const std::wstring& wide) {
  return ToUtf8(TextView(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

UniqueHandle OpenForAppending(const std::wstring& path) {
  // Others may read the log while it is written, and rename it (a second copy rotating).
  return UniqueHandle(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

std::wstring LogFolder(const std::wstring& programFolder) { return programFolder + L"\\logs"; }

LogFileSink::LogFileSink(std::wstring folder, const std::wstring& name)
    : folder_(std::move(folder)),
      current_(folder_ + L"\\" + name + L".log"),
      old_(folder_ + L"\\" + name + L".1.log") {}

std::optional<uint64_t> LogFileSink::Open() {
  // The folder may be there already; if it cannot be made, opening the file fails.
  CreateDirectoryW(folder_.c_str(), nullptr);
  file_ = OpenForAppending(current_);
  LARGE_INTEGER size{};
  // The current length goes back to the caller (for example 5000 for an existing 5000-byte log);
  // none when the file cannot be opened or measured.
  if (!file_ || !GetFileSizeEx(file_.get(), &size)) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

bool LogFileSink::Append(std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                   nullptr) &&
         written == bytes.size();
}

bool LogFileSink::Rotate() {
  // Closed first, so this sink holds no handle on the file while it is renamed.
  file_.reset();
  // Replacing the existing file means an older .1.log is overwritten, so at most two files remain.
  if (!MoveFileExW(current_.c_str(), old_.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  file_ = OpenForAppending(current_);
  return static_cast<bool>(file_);
}

ProgramLog::ProgramLog(const std::wstring& programFolder, const std::wstring& name)
    : name_(Utf8(name)),
      clock_(std::make_unique<Win32Clock>()),
      log_(std::make_unique<QueuedLog>(
          *clock_, std::make_unique<LogFileSink>(LogFolder(programFolder), name))) {
  const std::wstring ini = programFolder + L"\\setup.ini";
  const bool iniThere = GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
  log_->Note(name_ + " " + std::string(ProgramVersion()) + " starts: " + WindowsVersionText() +
             "; folder " + Utf8(programFolder) +
             (iniThere ? "; setup.ini present" : "; no setup.ini yet"));
  // Installed only once log_ is fully built and has its start line.
  InstallDiagnostics(log_.get());
}

ProgramLog::~ProgramLog() {
  log_->Flush();  // the counted repeats first: the end line is the last
  log_->Note(name_ + " ends");
  // Uninstalled after the end line, which is written while the log is still the target.
  InstallDiagnostics(nullptr);
}

}  // namespace ssz
