/*
 * Converts between UTF-16 Text and UTF-8 by hand. Surrogate pairs are joined on the way out, and
 * code points above U+FFFF are split on the way in. ReplaceAll does the text substitution. Bad
 * input in either direction gives U+FFFD for each offending unit or byte, instead of failing.
 */
#include "base/text.h"

namespace ssz {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string ToUtf8(TextView text) {
  std::string out;
  // Three bytes per unit covers the worst case: one unit takes at most three bytes, and a pair of
  // two units takes four.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

Text FromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t cp = lead;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07;
    } else if (lead >= 0x80) {
      extra = -1;
    }
    // A sequence cut off by the end of the input fails here, so the loop never reads past the
    // input.
    bool ok = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += kReplacement;
      // Only the lead byte is skipped, so each following byte is tried again as a lead.
      ++i;
      continue;
    }
    i += extra + 1;
    // Example: 0x1F600 minus 0x10000 is 0xF600, which gives the pair D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

Text ReplaceAll(TextView text, TextView from, TextView to) {
  Text out;
  // An empty `from` would match at every position, so the text comes back unchanged.
  if (from.empty()) return Text(text);
  size_t start = 0;
  for (size_t at = text.find(from); at != TextView::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start));
    out.append(to);
    // The search resumes after each match, so matches never overlap and `to` is never searched.
    // "aaa" with `from` "aa" gets one replacement.
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace ssz
