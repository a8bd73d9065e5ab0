// marketsim: the simulated marketplace for the price-change assistant's tests and demo.
//   marketsim [--port N] [--port-file PATH] [--orders FILE] [--generate N] [--logged-in]
//             [--session-login]
// With --port 0 (the default) it takes a free port; either way it prints
// "marketsim listening on http://127.0.0.1:PORT" once it listens, and writes the port alone
// to the --port-file. It runs until SIGINT, SIGTERM or a POST to /control/quit.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "market.h"
#include "market_server.h"
#include "order_book.h"

namespace {

struct Options {
  int port = 0;
  std::string portFile;
  std::string ordersFile;
  int generate = -1;
  bool loggedIn = false;
  bool sessionLogin = false;
};

constexpr const char* kUsage =
    "usage: marketsim [--port N] [--port-file PATH] [--orders FILE] [--generate N] "
    "[--logged-in] [--session-login]\n";

bool ReadNumber(std::string_view text, int low, int high, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    const bool hasValue = i + 1 < argc;
    if (name == "--logged-in") {
      options.loggedIn = true;
    } else if (name == "--session-login") {
      options.sessionLogin = true;
    } else if (name == "--port" && hasValue) {
      if (!ReadNumber(argv[++i], 0, 65535, options.port)) return false;
    } else if (name == "--generate" && hasValue) {
      if (!ReadNumber(argv[++i], 0, 100000, options.generate)) return false;
    } else if (name == "--port-file" && hasValue) {
      options.portFile = argv[++i];
    } else if (name == "--orders" && hasValue) {
      options.ordersFile = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// Written whole under another name and renamed, so a reader never sees half a number.
bool WritePortFile(const std::string& path, int port) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << port << "\n";
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool LoadOrders(const Options& options, marketsim::Market& market) {
  if (options.generate >= 0) market.SetOrders(marketsim::GenerateOrders(options.generate));
  if (options.ordersFile.empty()) return true;
  std::ifstream in(options.ordersFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "marketsim: cannot read " << options.ordersFile << "\n";
    return false;
  }
  marketsim::ParsedOrders parsed = marketsim::ParseOrders(text.str());
  if (!parsed.error.empty()) {
    std::cerr << "marketsim: " << options.ordersFile << ": " << parsed.error << "\n";
    return false;
  }
  market.SetOrders(std::move(parsed.orders));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  marketsim::Market market;
  if (!LoadOrders(options, market)) return 1;
  if (options.loggedIn) market.LogInEveryone();
  if (options.sessionLogin) market.OfferSession();

  // The signals end the server from a thread of their own; the server's threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  marketsim::MarketServer server(market);
  const int port = server.Bind(options.port);
  if (port <= 0) {
    std::cerr << "marketsim: cannot listen on 127.0.0.1:" << options.port << "\n";
    return 1;
  }
  if (!options.portFile.empty() && !WritePortFile(options.portFile, port)) {
    std::cerr << "marketsim: cannot write " << options.portFile << "\n";
    return 1;
  }
  // The socket listens from Bind on: a client that connects now is answered once Run starts.
  std::cout << "marketsim listening on http://127.0.0.1:" << port << std::endl;

  std::thread([stopSignals, &server] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    while (!server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.Stop();
  }).detach();
  server.Run();
  return 0;
}
