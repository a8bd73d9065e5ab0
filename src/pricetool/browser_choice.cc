#include "pricetool/browser_choice.h"

namespace ssz {
namespace {

TextView Trimmed(TextView value) {
  const auto first = value.find_first_not_of(u" \t");
  if (first == TextView::npos) return {};
  const auto last = value.find_last_not_of(u" \t");
  return value.substr(first, last - first + 1);
}

bool IsIe(TextView value) {
  return value.size() == 2 && (value[0] == u'i' || value[0] == u'I') &&
         (value[1] == u'e' || value[1] == u'E');
}

// The port of "host:port", or 0 when the text is not of that form.
uint16_t AttachPort(TextView value) {
  const auto colon = value.rfind(u':');
  // A single letter before the colon is a drive ("c:chrome.exe"), not a host.
  if (colon == TextView::npos || colon < 2) return 0;
  const TextView host = value.substr(0, colon);
  if (host.find_first_of(u"/\\ ") != TextView::npos) return 0;
  const TextView digits = value.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return 0;
  uint32_t port = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return 0;
    port = port * 10 + (c - u'0');
  }
  return port >= 1 && port <= 65535 ? static_cast<uint16_t>(port) : 0;
}

}  // namespace

BrowserChoice ParseBrowserSetting(TextView value) {
  const TextView v = Trimmed(value);
  BrowserChoice choice;
  if (v.empty()) return choice;
  if (IsIe(v)) {
    choice.kind = BrowserChoice::Kind::kControl;
  } else if (const uint16_t port = AttachPort(v)) {
    choice.kind = BrowserChoice::Kind::kAttach;
    choice.host = Text(v.substr(0, v.rfind(u':')));
    choice.port = port;
  } else {
    choice.kind = BrowserChoice::Kind::kProgram;
    choice.program = Text(v);
  }
  return choice;
}

}  // namespace ssz
