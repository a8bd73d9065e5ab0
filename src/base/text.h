// The system's text type and conversions between its encodings.
#pragma once

#include <string>
#include <string_view>

namespace ssz {

// Unicode text as UTF-16 code units: lengths and positions count code units.
using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 <-> UTF-16, for file paths on POSIX and for readable test fixtures.
// Malformed input becomes U+FFFD; it never throws.
std::string ToUtf8(TextView text);
Text FromUtf8(std::string_view utf8);

// The ANSI code page (936, GBK, on the target systems). A character the code page
// lacks becomes "?"; the rest of the text is kept.
std::string ToAnsi(TextView text);
Text FromAnsi(std::string_view ansi);

// Every occurrence of `from` in `text` replaced by `to`.
Text ReplaceAll(TextView text, TextView from, TextView to);

inline bool Contains(TextView text, TextView part) { return text.find(part) != TextView::npos; }

// A number in decimal digits, "1001".
inline Text NumberText(long long n) {
  const std::string digits = std::to_string(n);
  return Text(digits.begin(), digits.end());
}

}  // namespace ssz
