/*
 * Runs a program as a child process whose standard output goes to a pipe, which the parent reads
 * line by line or all at once. Wait reaps the child and returns its exit code; otherwise the
 * destructor kills and reaps it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace marketsim::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool quiet) {
  int pipeEnds[2];
  // O_CLOEXEC keeps both pipe ends out of the child except through the dup2 onto stdout. If pipe2
  // fails, nothing is spawned.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // posix_spawn takes args[0] as a path and does not search PATH.
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read return 0 once the child's copy of stdout closes.
  close(pipeEnds[1]);
  output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (output_ >= 0) close(output_);
}

std::optional<std::string> ChildProcess::ReadLine() {
  while (true) {
    const size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t got = output_ >= 0 ? read(output_, chunk, sizeof chunk) : 0;
    // At end of output or on a read error, an unterminated last piece stays in buffered_ for
    // ReadAll.
    if (got <= 0) return std::nullopt;
    buffered_.append(chunk, static_cast<size_t>(got));
  }
}

std::string ChildProcess::ReadAll() {
  char chunk[65536];
  ssize_t got;
  while (output_ >= 0 && (got = read(output_, chunk, sizeof chunk)) > 0) {
    buffered_.append(chunk, static_cast<size_t>(got));
  }
  std::string all;
  // Also returns lines buffered but not yet taken by ReadLine, and the swap leaves the buffer
  // empty.
  all.swap(buffered_);
  return all;
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, 0);
  // Clearing pid_ keeps the destructor from killing or waiting again. A child that did not exit
  // normally, for example one ended by a signal, gives -1.
  pid_ = -1;
  return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace marketsim::testing
