// The simulated marketplace as an HTTP server on 127.0.0.1: the seller's pages (login, sold
// items, price change) and, under /control/, the interface through which tests and the demo
// set the orders, log the seller in or out, plan failures and read what was requested and
// submitted. README.md lists the addresses.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "market.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace marketsim {

class MarketServer {
 public:
  explicit MarketServer(Market& market);
  ~MarketServer();
  MarketServer(const MarketServer&) = delete;
  MarketServer& operator=(const MarketServer&) = delete;

  // Binds 127.0.0.1 at `port`, or at a free port when it is 0; returns the bound port, or -1.
  int Bind(int port);
  // Answers requests until Stop() or a POST to /control/quit.
  void Run();
  // Runs on a thread of its own; returns once requests are being answered.
  void Start();
  // Stops answering; returns once Run has returned when it runs on the server's own thread.
  // A Stop before Run has started is lost: wait for Running() first.
  void Stop();
  bool Running() const;

 private:
  void AddMarketplaceRoutes();
  void AddControlRoutes();
  // The seller whose session the request carries; a visitor without one is handed the session
  // offered, if any (its cookie set on `res`).
  std::optional<std::string> SellerOrOfferedSession(const httplib::Request& req,
                                                    httplib::Response& res);

  Market& market_;
  std::unique_ptr<httplib::Server> server_;
  std::thread runner_;
  std::thread quitter_;
  std::atomic<bool> quitting_{false};
  std::atomic<bool> runEnded_{false};
};

}  // namespace marketsim
