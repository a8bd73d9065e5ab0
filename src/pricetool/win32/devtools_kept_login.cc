#include "pricetool/win32/devtools_kept_login.h"

#include <string>

namespace ssz {
namespace {

using Json = KeptLogin::Json;

// The port of an address of `scheme` when it is not the scheme's own.
std::string PortPart(const std::string& scheme, const Json& cookie) {
  const int port = cookie.value("sourcePort", -1);
  if (port <= 0 || (scheme == "https" && port == 443) || (scheme == "http" && port == 80))
    return "";
  return ":" + std::to_string(port);
}

// A cookie as the protocol's CookieParam: what defines it, nothing of the browser's own
// bookkeeping (size, the session flag, the source fields of newer browsers).
Json CookieParam(const Json& cookie) {
  const std::string domain = cookie.value("domain", "");
  const std::string path = cookie.value("path", "/");
  const bool secure = cookie.value("secure", false);
  Json param = {{"name", cookie.value("name", "")},
                {"value", cookie.value("value", "")},
                {"path", path},
                {"secure", secure},
                {"httpOnly", cookie.value("httpOnly", false)}};
  if (!domain.empty() && domain.front() == '.') {
    param["domain"] = domain;  // a domain cookie: its subdomains get it too
  } else {
    // A cookie of one host stays one: set for an address of that host, not for a domain.
    const std::string scheme =
        cookie.value("sourceScheme", "") == "Secure" || secure ? "https" : "http";
    param["url"] = scheme + "://" + domain + PortPart(scheme, cookie) + path;
  }
  if (cookie.contains("sameSite") && cookie["sameSite"].is_string())
    param["sameSite"] = cookie["sameSite"];
  if (cookie.contains("priority") && cookie["priority"].is_string())
    param["priority"] = cookie["priority"];
  // A session cookie has no expiry: it ends with the new browser's session, as it would have.
  if (!cookie.value("session", false) && cookie.contains("expires") &&
      cookie["expires"].is_number() && cookie["expires"].get<double>() > 0) {
    param["expires"] = cookie["expires"];
  }
  return param;
}

}  // namespace

bool KeptLogin::Keep(const Json& answer) {
  if (!answer.is_object() || !answer.contains("cookies") || !answer["cookies"].is_array())
    return false;
  Json kept = Json::array();
  for (const Json& cookie : answer["cookies"]) {
    if (cookie.is_object() && cookie.contains("name") && cookie["name"].is_string() &&
        cookie.contains("domain") && cookie["domain"].is_string()) {
      kept.push_back(CookieParam(cookie));
    }
  }
  cookies_ = std::move(kept);
  return true;
}

Json KeptLogin::SetCookiesParams() const { return {{"cookies", cookies_}}; }

}  // namespace ssz
