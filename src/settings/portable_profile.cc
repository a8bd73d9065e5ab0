/*
 * Implements the profile calls of PortableProfile with ini_text on whole files read in binary.
 * GetString reads the file anew on each call and copies the found value, truncated, into the
 * caller's buffer. WriteString reads, edits and rewrites the whole file. NormalFileLength gives
 * the size of a regular file.
 */
#include "settings/portable_profile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/file_path.h"
#include "settings/ini_text.h"

namespace ssz {

namespace {
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::error_code error;
  // A folder or a missing path reads as no file.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

std::optional<uint64_t> PortableProfile::NormalFileLength(TextView path) {
  const std::filesystem::path file = ToPath(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto name = file.filename().u8string();
  // A name starting with "." gets no length, as if the file were missing.
  if (!name.empty() && name.front() == u8'.') return std::nullopt;
  const uint64_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  return size;
}

uint32_t PortableProfile::GetString(const std::string& section, const std::string& key,
                                    char* buffer, uint32_t size, TextView path) {
  // With size zero not even the terminating NUL fits.
  if (size == 0) return 0;
  const std::optional<std::string> file = ReadBytes(ToPath(path));
  // A missing file, section or key all read as an empty value.
  const std::string value =
      file ? IniFindValue(*file, section, key).value_or(std::string()) : std::string();
  // At most size - 1 bytes leave room for the NUL: a 10-byte value into an 8-byte buffer copies 7
  // and returns 7.
  const uint32_t copied = static_cast<uint32_t>(std::min<size_t>(value.size(), size - 1));
  std::memcpy(buffer, value.data(), copied);
  buffer[copied] = '\0';
  return copied;
}

bool PortableProfile::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value, TextView path) {
  const std::filesystem::path file = ToPath(path);
  std::error_code error;
  const std::optional<std::string> old = ReadBytes(file);
  // A file that exists but cannot be read must not be replaced by the one key.
  if (!old && std::filesystem::exists(file, error)) return false;
  // A missing file starts from empty text, so the new file holds only the section and key.
  const std::string updated = IniWriteValue(old.value_or(std::string()), section, key, value);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(updated.data(), static_cast<std::streamsize>(updated.size()));
  out.close();
  // close() flushes, so the state reflects whether opening, writing and flushing all succeeded.
  return static_cast<bool>(out);
}

}  // namespace ssz
