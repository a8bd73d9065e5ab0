/*
 * Turns line breaks and backslashes into two-character escapes so a text fits on one line, and
 * turns them back. Decoding what EncodeLineBreaks produced gives the text again with every break
 * as CR LF.
 */
#include "settings/line_breaks.h"

namespace ssz {

Text EncodeLineBreaks(TextView text) {
  Text out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      out += u"\\n";
      // A CR directly followed by LF is one break: "a\r\nb" becomes "a\nb" with a single escape.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\\') {
      out += u"\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

Text DecodeLineBreaks(TextView stored) {
  Text out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    // A backslash followed by anything but "n" or "\" is copied as is.
    if (stored[i] == u'\\' && i + 1 < stored.size() && stored[i + 1] == u'n') {
      out += u"\r\n";
      ++i;
    } else if (stored[i] == u'\\' && i + 1 < stored.size() && stored[i + 1] == u'\\') {
      out += u'\\';
      ++i;
    } else {
      out += stored[i];
    }
  }
  return out;
}

}  // namespace ssz
