/*
 * Gives the Browser seam's default input search, one engine call per element, and a line-end
 * normaliser for engines' rendered text.
 */
#include "pricetool/browser.h"

#include "base/lower_case.h"

namespace ssz {

bool Browser::FillFirstInput(TextView marker, const std::optional<Text>& value) {
  // A failed count reads as zero, so the result is false.
  const size_t count = ElementCount().value_or(0);
  for (size_t i = 0; i < count; ++i) {
    if (LowerCase(ElementTagName(i).value_or(Text())) != u"input") continue;
    if (!Contains(LowerCase(ElementOuterHtml(i).value_or(Text())), marker)) continue;
    if (value) SetElementValue(i, *value);
    return true;
  }
  return false;
}

Text WithCrLfLineEnds(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      out += u"\r\n";
      // CR LF is one line end, not two: both "a\r\nb" and "a\nb" give "a\r\nb".
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace ssz
