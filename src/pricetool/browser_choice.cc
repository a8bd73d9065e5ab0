/*
 * Reads setting browser into a BrowserChoice: blanks are trimmed, empty keeps the find-installed
 * default, "ie" picks the control, a bare host:port attaches, and anything else is a program path.
 */
#include "pricetool/browser_choice.h"

#include <utility>

#include "pricetool/devtools_address.h"

namespace ssz {
namespace {

TextView Trimmed(TextView value) {
  const auto first = value.find_first_not_of(u" \t");
  // An all-blank value gives an empty view, the default choice.
  if (first == TextView::npos) return {};
  const auto last = value.find_last_not_of(u" \t");
  return value.substr(first, last - first + 1);
}

bool IsIe(TextView value) {
  return value.size() == 2 && (value[0] == u'i' || value[0] == u'I') &&
         (value[1] == u'e' || value[1] == u'E');
}

}  // namespace

BrowserChoice ParseBrowserSetting(TextView value) {
  const TextView v = Trimmed(value);
  BrowserChoice choice;
  if (v.empty()) return choice;
  if (IsIe(v)) {
    choice.kind = BrowserChoice::Kind::kControl;
  } else if (auto address = ParseDevToolsAddress(v); address && address->path.empty()) {
    choice.kind = BrowserChoice::Kind::kAttach;
    choice.host = std::move(address->host);
    choice.port = address->port;
  } else {
    choice.kind = BrowserChoice::Kind::kProgram;
    choice.program = Text(v);
  }
  return choice;
}

}  // namespace ssz
