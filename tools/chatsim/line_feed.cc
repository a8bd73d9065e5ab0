/*
 * Splits appended UTF-8 bytes into complete lines, keeping the unfinished tail in pending_ for the
 * next Take. Also escapes text so that it fits on one log line.
 */
#include "chatsim/line_feed.h"

namespace ssz {

std::vector<Text> LineFeed::Take(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<Text> lines;
  size_t start = 0;
  for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string_view line(pending_.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The BOM is stripped from any line, not only the first one.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // a BOM, from Notepad
    // A line holding only spaces or tabs is dropped.
    if (line.find_first_not_of(" \t") != std::string_view::npos) {
      lines.push_back(FromUtf8(line));
    }
  }
  // Only the part up to the last LF is dropped: taking "ab\ncd" returns "ab" and keeps "cd" for
  // the next call.
  pending_.erase(0, start);
  return lines;
}

Text EscapeLine(TextView text) {
  Text out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'\\':
        out += u"\\\\";
        break;
      case u'\r':
        out += u"\\r";
        break;
      case u'\n':
        out += u"\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace ssz
