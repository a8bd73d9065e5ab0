// The seller's login, kept by the DevTools engine for a browser that replaces the one serving
// the cycle: the browser's cookies (the marketplace's session cookies too: the profile is the
// assistant's own), read whenever the page shows the seller logged in, and given to a browser
// started in place of one that stopped answering before its first navigation. A session
// cookie reaches the browser's disk store only now and then, so without this a browser that
// hangs soon after the login is replaced by one that shows the login page.
//
// Kept in memory only, for this run of the assistant: never logged (a count at most), never
// written to a file. After a restart of the assistant the profile's own store serves, as the
// browser writes it when it is closed.
#pragma once

#include <cstddef>

#include "pricetool/win32/devtools_socket.h"

namespace ssz {

class KeptLogin {
 public:
  using Json = DevToolsSocket::Json;

  // Keeps the cookies of an answer to Network.getAllCookies or Storage.getCookies, in place of
  // those kept before; false (keeping the old ones) when the answer holds no list of cookies.
  bool Keep(const Json& answer);
  size_t Count() const { return cookies_.size(); }
  // The parameters of Network.setCookies that give the kept cookies to a browser: each
  // cookie of a single host is set for its address, a domain cookie for its domain; a
  // session cookie stays one.
  Json SetCookiesParams() const;

 private:
  Json cookies_ = Json::array();
};

}  // namespace ssz
