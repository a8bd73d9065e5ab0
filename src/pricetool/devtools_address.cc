#include "pricetool/devtools_address.h"

namespace ssz {
namespace {

constexpr TextView kWebSocketScheme = u"ws://";
constexpr uint32_t kLargestPort = 65535;
constexpr size_t kLongestPort = 5;  // digits

}  // namespace

std::optional<DevToolsAddress> ParseDevToolsAddress(TextView text) {
  DevToolsAddress address;
  if (text.starts_with(kWebSocketScheme)) {
    text.remove_prefix(kWebSocketScheme.size());
    if (const size_t slash = text.find(u'/'); slash != TextView::npos) {
      address.path = Text(text.substr(slash));
      text = text.substr(0, slash);
    }
  }
  // The last colon splits, so "a:b:9222" gives host "a:b" and port 9222.
  const size_t colon = text.rfind(u':');
  // A single letter before the colon is a drive ("c:chrome.exe"), not a host.
  if (colon == TextView::npos || colon < 2) return std::nullopt;
  const TextView host = text.substr(0, colon);
  if (host.find_first_of(u"/\\ ") != TextView::npos) return std::nullopt;
  const TextView digits = text.substr(colon + 1);
  // At most five digits keep the sum from overflowing; "65536" still passes here and fails the
  // range check.
  if (digits.empty() || digits.size() > kLongestPort) return std::nullopt;
  uint32_t port = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    port = port * 10 + (c - u'0');
  }
  if (port < 1 || port > kLargestPort) return std::nullopt;
  address.host = Text(host);
  address.port = static_cast<uint16_t>(port);
  return address;
}

}  // namespace ssz
