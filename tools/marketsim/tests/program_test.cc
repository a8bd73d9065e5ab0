// The marketsim program as the end-to-end tests start it: a free port, told on its output and
// in a file, and a stop through the control interface.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "temporary_folder.h"

namespace marketsim::testing {
namespace {

TEST(MarketsimProgramTest, TellsItsPortServesTheGivenOrdersAndQuitsWhenAsked) {
  const TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.path();
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path orders = folder / "orders.txt";
  std::ofstream(orders) << "9001\twaiting\t12.00\tbuyer\tteapot\n";
  const std::filesystem::path portFile = folder / "port";

  // --port 0 leaves the choice of port to the program, which reports it on its first output line
  // and in the port file. The quiet flag is false, so errors stay visible.
  ChildProcess sim({SSZ_MARKETSIM_PROGRAM, "--port", "0", "--port-file", portFile.string(),
                    "--orders", orders.string(), "--logged-in"},
                   false);
  ASSERT_TRUE(sim.started());
  const std::optional<std::string> line = sim.ReadLine();
  ASSERT_TRUE(line);
  const std::string prefix = "marketsim listening on http://127.0.0.1:";
  ASSERT_EQ(line->rfind(prefix, 0), 0u) << *line;
  // The port is read from the text after the announced address.
  const int port = std::stoi(line->substr(prefix.size()));
  EXPECT_GT(port, 0);
  int filed = 0;
  // The port file is read only after the announcement line has arrived.
  std::ifstream(portFile) >> filed;
  EXPECT_EQ(filed, port);

  httplib::Client client("127.0.0.1", port);
  httplib::Result list = client.Get("/trade/itemlist/list_sold_items.htm?tracelog=tmcbb");
  ASSERT_TRUE(list);
  EXPECT_NE(list->body.find("订单编号：9001 "), std::string::npos);
  EXPECT_NE(list->body.find("bizOrderId=9001\">修改价格<"), std::string::npos);

  // /control/quit answers 200, and the program then exits with code 0.
  httplib::Result quit = client.Post("/control/quit", "", "text/plain");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->status, 200);
  EXPECT_EQ(sim.Wait(), 0);
}

TEST(MarketsimProgramTest, RefusesFaultyArgumentsAndOrders) {
  const TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.path();
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path orders = folder / "orders.txt";
  std::ofstream(orders) << "9001\tsold\t12.00\tbuyer\tteapot\n";
  // The calls are: a port above 65535, --port without a value, an unknown option, orders with an
  // unknown state, and an orders file that does not exist.
  const std::vector<std::vector<std::string>> calls = {
      {SSZ_MARKETSIM_PROGRAM, "--port", "70000"},
      {SSZ_MARKETSIM_PROGRAM, "--port"},
      {SSZ_MARKETSIM_PROGRAM, "--colour", "red"},
      {SSZ_MARKETSIM_PROGRAM, "--orders", orders.string()},
      {SSZ_MARKETSIM_PROGRAM, "--orders", (folder / "missing.txt").string()},
  };
  for (const std::vector<std::string>& call : calls) {
    ChildProcess sim(call, true);
    ASSERT_TRUE(sim.started());
    // A refused call writes nothing to its standard output and exits with a nonzero code. call[1]
    // names the case in failure messages.
    EXPECT_EQ(sim.ReadAll(), "") << call[1];
    EXPECT_NE(sim.Wait(), 0) << call[1];
  }
}

}  // namespace
}  // namespace marketsim::testing
