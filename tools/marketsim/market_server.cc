#include "market_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <string_view>

#include "pages.h"

namespace marketsim {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kPlain = "text/plain; charset=utf-8";
constexpr const char* kSessionCookie = "marketsim_session";

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// The session token from the request's cookies, or empty.
std::string SessionToken(const httplib::Request& req) {
  // The '=' in the prefix keeps a cookie such as marketsim_session2=x from matching. Every Cookie
  // header is searched; cookies are split at ';', leading spaces are dropped, and the first match
  // wins. Example: "a=1; marketsim_session=abc" gives "abc".
  const std::string prefix = std::string(kSessionCookie) + "=";
  for (size_t i = 0; i < req.get_header_value_count("Cookie"); ++i) {
    const std::string header = req.get_header_value("Cookie", i);
    std::string_view cookies = header;
    while (!cookies.empty()) {
      const size_t end = cookies.find(';');
      std::string_view cookie = cookies.substr(0, end);
      while (!cookie.empty() && cookie.front() == ' ') cookie.remove_prefix(1);
      if (StartsWith(cookie, prefix)) return std::string(cookie.substr(prefix.size()));
      // The last cookie has no ';' after it.
      if (end == std::string_view::npos) break;
      cookies.remove_prefix(end + 1);
    }
  }
  return "";
}

// A session cookie (no expiry: it ends with the browser's session).
void SetSessionCookie(httplib::Response& res, const std::string& token) {
  res.set_header("Set-Cookie",
                 std::string(kSessionCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Lax");
}

// Percent-encodes every byte except letters, digits, "-_.~" and '/', so a whole target with its
// own query travels as one parameter value. Example: "/list?p=2" becomes "/list%3Fp%3D2".
std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

// Only addresses on this site are followed after a login: never another host.
std::string SafeRedirect(std::string_view target) {
  // A path on this site passes. An empty target, a full URL, one starting with "//" or one holding
  // a backslash falls back to the list address.
  const bool local = StartsWith(target, "/") && !StartsWith(target, "//") &&
                     target.find('\\') == std::string_view::npos;
  return local ? std::string(target) : std::string(kListAddress);
}

void SendLoginRedirect(const httplib::Request& req, httplib::Response& res) {
  // The address asked for travels in redirectURL, so a successful login sends the visitor back to
  // it.
  res.set_redirect(std::string(kLoginPath) + "?redirectURL=" + EncodeQueryValue(req.target));
}

std::optional<FailureKind> FailureNamed(std::string_view name) {
  // The control route's names for failure kinds; any other name yields nothing, and the route
  // refuses the request.
  if (name == "error") return FailureKind::kError;
  if (name == "busy") return FailureKind::kBusy;
  if (name == "cannot-display") return FailureKind::kCannotDisplay;
  if (name == "bad-gateway") return FailureKind::kBadGateway;
  if (name == "unconfirmed") return FailureKind::kUnconfirmed;
  return std::nullopt;
}

std::optional<PageKind> PageNamed(std::string_view name) {
  // An absent page parameter reads as empty and so aims at any page.
  if (name.empty() || name == "any") return PageKind::kAny;
  if (name == "login") return PageKind::kLogin;
  if (name == "list") return PageKind::kList;
  if (name == "price") return PageKind::kPriceChange;
  if (name == "submit") return PageKind::kPriceSubmit;
  return std::nullopt;
}

// A whole number from `low` to `high`, as a control parameter gives it.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  int value = 0;
  // from_chars must consume the whole text: "12" passes, but " 12", "+12" and "12x" fail, as does
  // a value outside low..high.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

void SendFailure(httplib::Response& res, FailureKind kind) {
  res.status = FailureStatus(kind);
  res.set_content(FailurePage(kind), kHtml);
}

// The request line and the headers a browser sent, tab-separated, for /control/visits:
// cookies stay out, as do the server's own notes of the addresses.
std::string VisitLine(const httplib::Request& req, const std::string& address) {
  std::string line = req.method + " " + address;
  for (const auto& [name, value] : req.headers) {
    // rfind(prefix, 0) == 0 tests whether the name starts with the prefix.
    if (name == "Cookie" || name.rfind("REMOTE_", 0) == 0 || name.rfind("LOCAL_", 0) == 0) continue;
    line += "\t" + name + ": " + value;
  }
  return line;
}

// The longest record a page's script may leave at /control/seen.
constexpr size_t kLongestSeen = 4096;

void Refuse(httplib::Response& res, const std::string& why) {
  // A control request that fails its checks gets status 400 with the reason as plain text.
  res.status = 400;
  res.set_content(why + "\n", kPlain);
}

}  // namespace

MarketServer::MarketServer(Market& market)
    : market_(market), server_(std::make_unique<httplib::Server>()) {
  // Every page of the marketplace is recorded as it is asked for; the login's address only
  // by its path, so that nothing typed into the form can reach the record.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    // Control routes are left out, so a test reading the records does not add to them.
    if (!StartsWith(req.path, "/control/")) {
      const std::string address = req.path == kLoginPath ? req.path : req.target;
      market_.RecordRequest(req.method + " " + address);
      market_.RecordVisit(VisitLine(req, address));
    }
    // Unhandled lets the request go on to its route.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Every load asks the simulator again: a refresh must show the orders as they stand now.
  server_->set_default_headers({{"Cache-Control", "no-store"}});
  AddMarketplaceRoutes();
  AddControlRoutes();
}

MarketServer::~MarketServer() {
  // Stop ends the loop and joins the Start thread. The quitter thread from /control/quit is joined
  // afterwards, so it never outlives the server it stops.
  Stop();
  if (quitter_.joinable()) quitter_.join();
}

int MarketServer::Bind(int port) {
  // Port 0 lets httplib pick a free port and returns it. For a fixed port, -1 marks a failed bind.
  if (port == 0) return server_->bind_to_any_port("127.0.0.1");
  return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

// Blocks in the server's loop on the calling thread until it is stopped.
void MarketServer::Run() { server_->listen_after_bind(); }

void MarketServer::Start() {
  runner_ = std::thread([this] {
    Run();
    // Lets Start stop waiting when Run returns without ever running.
    runEnded_ = true;
  });
  // The server takes requests only once its loop runs; until then a Stop would be lost. A
  // server that was never bound ends its loop at once.
  while (!server_->is_running() && !runEnded_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void MarketServer::Stop() {
  server_->stop();
  // Joins only a thread made by Start; after Run on the caller's own thread there is nothing to
  // join.
  if (runner_.joinable()) runner_.join();
}

bool MarketServer::Running() const { return server_->is_running(); }

std::optional<std::string> MarketServer::SellerOrOfferedSession(const httplib::Request& req,
                                                                httplib::Response& res) {
  // An existing session or the control login comes first, so an offer is taken only by a visitor
  // who is not otherwise logged in.
  if (auto seller = market_.SellerFor(SessionToken(req))) return seller;
  const std::optional<std::string> token = market_.TakeOfferedSession();
  if (!token) return std::nullopt;
  // The cookie goes out with this very response, so the visitor's next requests carry the session.
  SetSessionCookie(res, *token);
  return market_.SellerFor(*token);
}

void MarketServer::AddMarketplaceRoutes() {
  httplib::Server& s = *server_;

  s.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(std::string(kListAddress));
  });

  s.Get(std::string(kLoginPath), [this](const httplib::Request& req, httplib::Response& res) {
    // The planned failure is taken before the login check, so it is used up even on a visit that
    // would be redirected.
    if (auto failure = market_.TakeFailure(PageKind::kLogin)) {
      return SendFailure(res, *failure);
    }
    const std::string redirect = SafeRedirect(req.get_param_value("redirectURL"));
    // A visitor who is already logged in skips the form and goes straight to the target.
    if (market_.SellerFor(SessionToken(req))) return res.set_redirect(redirect);
    res.set_content(LoginPage(redirect, false), kHtml);
  });

  s.Post(std::string(kLoginPath), [this](const httplib::Request& req, httplib::Response& res) {
    if (auto failure = market_.TakeFailure(PageKind::kLogin)) {
      return SendFailure(res, *failure);
    }
    const std::string redirect = SafeRedirect(req.get_param_value("redirectURL"));
    const std::optional<std::string> token =
        market_.LogIn(req.get_param_value("TPL_username"), req.get_param_value("TPL_password"));
    // A refused login shows the form again with its error flag set and keeps the target.
    if (!token) return res.set_content(LoginPage(redirect, true), kHtml);
    SetSessionCookie(res, *token);
    res.set_redirect(redirect);
  });

  s.Get(std::string(kLogoutPath), [this](const httplib::Request&, httplib::Response& res) {
    // Ends every session and the control login, not only this visitor's.
    market_.LogOutEveryone();
    res.set_redirect(std::string(kLoginPath));
  });

  s.Get(std::string(kListPath), [this](const httplib::Request& req, httplib::Response& res) {
    if (auto failure = market_.TakeFailure(PageKind::kList)) {
      return SendFailure(res, *failure);
    }
    const std::optional<std::string> seller = SellerOrOfferedSession(req, res);
    // Not logged in: the visitor is sent to the login with this address to come back to.
    if (!seller) return SendLoginRedirect(req, res);
    res.set_content(SoldItemsPage(*seller, market_.Orders()), kHtml);
  });

  s.Get(std::string(kPriceChangePath), [this](const httplib::Request& req, httplib::Response& res) {
    if (auto failure = market_.TakeFailure(PageKind::kPriceChange)) {
      return SendFailure(res, *failure);
    }
    // This page, like the list, may hand an offered session to a visitor who has none.
    if (!SellerOrOfferedSession(req, res)) return SendLoginRedirect(req, res);
    // An order that is unknown or no longer waiting for payment gets the marketplace's error.
    const std::optional<SoldOrder> order = market_.FindOrder(req.get_param_value("bizOrderId"));
    if (!order || order->state != OrderState::kWaiting) {
      return res.set_content(FailurePage(FailureKind::kError), kHtml);
    }
    res.set_content(PriceChangePage(*order), kHtml);
  });

  s.Post(std::string(kPriceChangePath),
         [this](const httplib::Request& req, httplib::Response& res) {
           // An unconfirmed failure is held back until the change is made. Any other planned
           // failure answers at once and changes nothing.
           const auto failure = market_.TakeFailure(PageKind::kPriceSubmit);
           if (failure && *failure != FailureKind::kUnconfirmed) {
             return SendFailure(res, *failure);
           }
           // Only SellerFor is used here, so a submission never takes an offered session.
           if (!market_.SellerFor(SessionToken(req))) return SendLoginRedirect(req, res);
           const std::string number = req.get_param_value("bizOrderId");
           std::vector<std::pair<std::string, std::string>> fields;
           for (const auto& [name, value] : req.params) {
             // Only the adjustFee_ fields count, in the order req.params holds them; bizOrderId
             // and any other parameters stay out.
             if (StartsWith(name, "adjustFee_")) fields.emplace_back(name, value);
           }
           const PriceChangeOutcome outcome = market_.ChangePrice(number, fields);
           // The change is made; the answer lacks its confirmation.
           if (failure && outcome.accepted) return SendFailure(res, *failure);
           // A refused change gets the rejection page even when an unconfirmed failure was taken
           // for it.
           res.set_content(outcome.accepted ? PriceChangedPage(outcome.order)
                                            : PriceRejectedPage(number, outcome.reason),
                           kHtml);
         });
}

void MarketServer::AddControlRoutes() {
  httplib::Server& s = *server_;

  s.Post("/control/login", [this](const httplib::Request& req, httplib::Response& res) {
    // by=session offers a one-shot session instead of logging in every visitor.
    if (req.get_param_value("by") == "session") {
      market_.OfferSession();
      return res.set_content("session offered\n", kPlain);
    }
    market_.LogInEveryone();
    res.set_content("logged in\n", kPlain);
  });

  s.Post("/control/logout", [this](const httplib::Request&, httplib::Response& res) {
    market_.LogOutEveryone();
    res.set_content("logged out\n", kPlain);
  });

  s.Post("/control/account", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.get_param_value("name");
    const std::string password = req.get_param_value("password");
    // An incomplete request is refused and leaves any account set earlier in place.
    if (name.empty() || password.empty()) return Refuse(res, "name and password are needed");
    market_.SetAccount(name, password);
    res.set_content("account set\n", kPlain);
  });

  s.Get("/control/orders", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(FormatOrders(market_.Orders()), kPlain);
  });

  s.Post("/control/orders", [this](const httplib::Request& req, httplib::Response& res) {
    // generate=N replaces the orders with N generated ones. Otherwise the body is parsed as an
    // order list, and a parse error leaves the current orders untouched.
    if (req.has_param("generate")) {
      const std::optional<int> count = WholeNumber(req.get_param_value("generate"), 0, 100000);
      if (!count) return Refuse(res, "generate needs a whole number of orders up to 100000");
      market_.SetOrders(GenerateOrders(*count));
    } else {
      ParsedOrders parsed = ParseOrders(req.body);
      if (!parsed.error.empty()) return Refuse(res, parsed.error);
      market_.SetOrders(std::move(parsed.orders));
    }
    // The count is read back from the market after the orders are set.
    res.set_content(std::to_string(market_.Orders().size()) + " orders\n", kPlain);
  });

  s.Post("/control/fail", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<int> count =
        WholeNumber(req.has_param("count") ? req.get_param_value("count") : "1", 1, 1000);
    const std::optional<FailureKind> kind = FailureNamed(req.get_param_value("kind"));
    const std::optional<PageKind> page = PageNamed(req.get_param_value("page"));
    if (!count) return Refuse(res, "count must be a whole number from 1 to 1000");
    if (!kind) {
      return Refuse(res, "kind must be error, busy, cannot-display, bad-gateway or unconfirmed");
    }
    if (!page) return Refuse(res, "page must be any, login, list, price or submit");
    // Only the submit handler holds an unconfirmed failure back until after the change is made.
    if (*kind == FailureKind::kUnconfirmed && *page != PageKind::kPriceSubmit) {
      return Refuse(res, "unconfirmed answers a submitted price change: page must be submit");
    }
    // Every check runs before anything is planned, so a refused request plans nothing.
    market_.PlanFailures(*count, *kind, *page);
    res.set_content("planned\n", kPlain);
  });

  s.Get("/control/requests", [this](const httplib::Request&, httplib::Response& res) {
    std::string text;
    for (const std::string& line : market_.Requests()) text += line + "\n";
    res.set_content(text, kPlain);
  });

  s.Get("/control/visits", [this](const httplib::Request&, httplib::Response& res) {
    std::string text;
    for (const std::string& line : market_.Visits()) text += line + "\n";
    res.set_content(text, kPlain);
  });

  s.Post("/control/seen", [this](const httplib::Request& req, httplib::Response& res) {
    // The body is cut to kLongestSeen bytes, and line breaks become spaces, so each record stays
    // one line of the GET output.
    std::string line = req.body.substr(0, kLongestSeen);
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    market_.RecordSeen(std::move(line));
    res.set_content("noted\n", kPlain);
  });

  s.Get("/control/seen", [this](const httplib::Request&, httplib::Response& res) {
    std::string text;
    for (const std::string& line : market_.Seen()) text += line + "\n";
    res.set_content(text, kPlain);
  });

  s.Get("/control/submissions", [this](const httplib::Request&, httplib::Response& res) {
    std::string text;
    for (const Submission& submission : market_.Submissions()) {
      // Each line holds the order number, then the typed name=value fields separated by tabs, then
      // accepted or refused.
      text += submission.orderNumber;
      for (const auto& [name, value] : submission.fields) text += "\t" + name + "=" + value;
      text += submission.accepted ? "\taccepted\n" : "\trefused\n";
    }
    res.set_content(text, kPlain);
  });

  s.Post("/control/reset", [this](const httplib::Request&, httplib::Response& res) {
    // Orders, the account and logins are kept.
    market_.ClearRecords();
    res.set_content("records cleared\n", kPlain);
  });

  s.Get("/control/rendered-text", [](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.get_param_value("path");
    // Only an address starting with a single '/' is accepted.
    if (!StartsWith(path, "/") || StartsWith(path, "//")) {
      return Refuse(res, "path must be an address on this site");
    }
    res.set_content(RenderedTextPage(path), kHtml);
  });

  s.Post("/control/quit", [this](const httplib::Request&, httplib::Response& res) {
    // The reply is set before stopping is asked for. quitting_ lets only the first quit start a
    // stopping thread, which the destructor joins.
    res.set_content("bye\n", kPlain);
    // Stopping waits for the handlers, this one included: stop from another thread.
    if (!quitting_.exchange(true)) quitter_ = std::thread([this] { server_->stop(); });
  });
}

}  // namespace marketsim
