// The addresses of a browser's remote debugging: "host:port" (setting `browser`, a browser
// already started) and "ws://host:port/path" (the WebSocket address the browser gives for a
// page or for itself). One reading for both.
#pragma once

#include <cstdint>
#include <optional>

#include "base/text.h"

namespace ssz {

struct DevToolsAddress {
  Text host;
  uint16_t port = 0;
  Text path;  // from its first slash; empty for "host:port"
  friend bool operator==(const DevToolsAddress&, const DevToolsAddress&) = default;
};

// "host:port" or "ws://host:port[/path]": a port of digits from 1 to 65535 and a host without
// slashes, backslashes or blanks, longer than a drive letter ("c:9222" is a path). None for
// anything else.
std::optional<DevToolsAddress> ParseDevToolsAddress(TextView text);

}  // namespace ssz
