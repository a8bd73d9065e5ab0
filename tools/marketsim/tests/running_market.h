// A simulated marketplace answering on a free port of 127.0.0.1 for one test, and the small
// HTTP helpers its tests share.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <string_view>

#include "market.h"
#include "market_server.h"

namespace marketsim::testing {

class RunningMarket {
 public:
  RunningMarket() : server_(market), port_(server_.Bind(0)) {
    if (port_ > 0) {
      server_.Start();
    } else {
      ADD_FAILURE() << "the simulator found no free port on 127.0.0.1";
    }
  }

  int port() const { return port_; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A client that neither follows redirects nor keeps cookies, so each test sees both, and
  // sends addresses as given, as a browser does (its own encoding would decode "%3F").
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_follow_location(false);
    client.set_url_encode(false);
    return client;
  }

  // The body of a control answer; a refused or failed control request fails the test.
  std::string Control(const std::string& method, const std::string& target,
                      const std::string& body = "") const;

  Market market;

 private:
  MarketServer server_;
  int port_;
};

inline std::string RunningMarket::Control(const std::string& method, const std::string& target,
                                          const std::string& body) const {
  httplib::Client client = Client();
  const httplib::Result result =
      method == "GET" ? client.Get(target) : client.Post(target, body, "text/plain");
  if (!result || result->status != 200) {
    ADD_FAILURE() << method << " " << target
                  << " failed: " << (result ? result->body : "no answer");
    return "";
  }
  return result->body;
}

inline size_t CountOf(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace marketsim::testing
