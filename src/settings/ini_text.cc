/*
 * Reads or edits one value of a profile file held as bytes. Both entry points run Parse, which
 * puts the lines before the first header in a nameless leading section. FindSection and FindEntry
 * then match names with ASCII letters folded after ANSI decoding. IniWriteValue rebuilds the text
 * with Serialize, so lines without "=" survive as name-only entries while blank lines are lost.
 */
#include "settings/ini_text.h"

#include <vector>

#include "base/text.h"

namespace ssz {

namespace {

bool IsBlank(char c) {
  // 0x1A (Ctrl-Z) is trimmed like whitespace.
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names are compared as Unicode text with ASCII letters folded: a GBK trail byte can look
// like an ASCII letter, so the bytes themselves must not be folded.
Text Folded(std::string_view ansi) {
  Text text = FromAnsi(ansi);
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

struct Entry {
  std::string name;
  std::optional<std::string> value;  // nullopt: a line without "="
};

struct Section {
  std::optional<std::string> name;  // nullopt: the lines before the first header
  std::vector<Entry> entries;
};

// The file as the platform holds it: blank lines dropped, every line trimmed.
std::vector<Section> Parse(std::string_view file) {
  std::vector<Section> sections(1);
  size_t at = 0;
  while (at < file.size()) {
    size_t end = at;
    while (end < file.size() && file[end] != '\r' && file[end] != '\n') ++end;
    const std::string_view line = Trim(file.substr(at, end - at));
    at = end;
    while (at < file.size() && (file[at] == '\r' || file[at] == '\n')) ++at;
    if (line.empty()) continue;
    // A "[" line without "]" is no header and falls through to be read as an entry; text after "]"
    // is dropped: "[opt] x" names section "opt".
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close != std::string_view::npos) {
        sections.push_back({std::string(line.substr(1, close - 1)), {}});
        continue;
      }
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      // Kept without a value, so it is written back unchanged by Serialize.
      sections.back().entries.push_back({std::string(line), std::nullopt});
    } else {
      sections.back().entries.push_back(
          {std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
    }
  }
  return sections;
}

std::string Serialize(const std::vector<Section>& sections) {
  std::string out;
  for (const Section& section : sections) {
    // The nameless leading section writes no header line.
    if (section.name) out.append("[").append(*section.name).append("]\r\n");
    for (const Entry& entry : section.entries) {
      out.append(entry.name);
      if (entry.value) out.append("=").append(*entry.value);
      out.append("\r\n");
    }
  }
  return out;
}

// The first section of that name; only it is searched for keys.
Section* FindSection(std::vector<Section>& sections, std::string_view name) {
  // Sections without a name are skipped, so keys before any header are never found.
  const Text wanted = Folded(name);
  for (Section& section : sections)
    if (section.name && Folded(*section.name) == wanted) return &section;
  return nullptr;
}

Entry* FindEntry(Section& section, std::string_view key) {
  const Text wanted = Folded(key);
  for (Entry& entry : section.entries)
    if (Folded(entry.name) == wanted) return &entry;
  return nullptr;
}

}  // namespace

std::optional<std::string> IniFindValue(std::string_view file, std::string_view section,
                                        std::string_view key) {
  std::vector<Section> sections = Parse(file);
  Section* found = FindSection(sections, section);
  const Entry* entry = found ? FindEntry(*found, key) : nullptr;
  if (!entry) return std::nullopt;
  std::string_view value = entry->value ? std::string_view(*entry->value) : std::string_view();
  // Only a matching pair is removed: "\"x\"" gives x, while "'x\"" and a lone quote stay as they
  // are.
  if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string IniWriteValue(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view value) {
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  std::vector<Section> sections = Parse(file);
  Section* found = FindSection(sections, section);
  if (!found) {
    // The header is written with the name as given, at the end of the file.
    sections.push_back({std::string(section), {}});
    found = &sections.back();
  }
  if (Entry* entry = FindEntry(*found, key)) {
    // Rewritten in place; the entry keeps its name as the file spelled it.
    entry->value = std::string(value);
  } else {
    found->entries.push_back({std::string(key), std::string(value)});
  }
  return Serialize(sections);
}

}  // namespace ssz
