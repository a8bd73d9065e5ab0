// A program started by a test with its standard output on a pipe, ended when the test ends.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace marketsim::testing {

class ChildProcess {
 public:
  // Starts `argv[0]` with the arguments; its standard error goes to /dev/null when `quiet`.
  ChildProcess(const std::vector<std::string>& argv, bool quiet);
  ~ChildProcess();  // kills the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of its output (without the line feed); nothing once the output has ended.
  std::optional<std::string> ReadLine();
  // All its output up to its end.
  std::string ReadAll();
  // Waits for it to end: its exit code, or -1 when it did not exit normally.
  int Wait();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffered_;
};

}  // namespace marketsim::testing
