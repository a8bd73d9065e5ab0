#include "settings/file_text_files.h"

#include <fstream>
#include <iterator>

#include "base/file_path.h"

namespace ssz {

namespace {
std::filesystem::path Resolve(const Text& folder, TextView name) {
  return folder.empty() ? ToPath(name) : ToPath(folder) / ToPath(name);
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
  if (!out) return false;
  const std::string bytes = ToAnsi(line) + "\r\n";
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

bool FileTextFiles::WriteAll(TextView name, TextView text) {
  std::ofstream out(Resolve(folder_, name), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string bytes = ToAnsi(text);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace ssz
