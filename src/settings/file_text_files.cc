/*
 * Implements TextFiles on std::fstream. Each name resolves against folder_, and bytes are read and
 * written in binary mode, converted with FromAnsi and ToAnsi. A failed open or write is reported
 * through Diagnostics() and comes back as false.
 */
#include "settings/file_text_files.h"

#include <fstream>
#include <iterator>

#include "base/diagnostic_log.h"
#include "base/file_path.h"

namespace ssz {

namespace {
std::filesystem::path Resolve(const Text& folder, TextView name) {
  return folder.empty() ? ToPath(name) : ToPath(folder) / ToPath(name);
}

// A file that could not be written: once per file and kind of write, repeats counted.
bool Failed(const char* what, const Text& folder, TextView name) {
  const std::string file = ToUtf8(name);
  Diagnostics().Failure(
      std::string("files:") + what + ":" + file,
      file + " could not be " + what + (folder.empty() ? "" : " in ") + ToUtf8(folder));
  return false;
}
}  // namespace

std::optional<Text> FileTextFiles::ReadAll(TextView name) {
  std::ifstream in(Resolve(folder_, name), std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return FromAnsi(bytes);
}

bool FileTextFiles::AppendLine(TextView name, TextView line) {
  std::ofstream out(Resolve(folder_, name), std::ios::binary | std::ios::app);
  if (!out) return Failed("appended to", folder_, name);
  // Binary mode writes the CR LF unchanged.
  const std::string bytes = ToAnsi(line) + "\r\n";
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // close() flushes, so the stream state tested next also covers the buffered write.
  out.close();
  return out ? true : Failed("appended to", folder_, name);
}

bool FileTextFiles::WriteAll(TextView name, TextView text) {
  std::ofstream out(Resolve(folder_, name), std::ios::binary | std::ios::trunc);
  if (!out) return Failed("written", folder_, name);
  const std::string bytes = ToAnsi(text);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? true : Failed("written", folder_, name);
}

}  // namespace ssz
