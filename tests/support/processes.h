// Runs work in several processes at once, for tests of what processes sharing a file do.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <vector>

namespace lx::testing {

// Forks count children, each calling work(index) and exiting with its status (1 when it
// raised); waits for all of them. True when every child exited with status 0.
template <class Work>
bool RunInProcesses(int count, Work&& work) {
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      int status = 1;
      try {
        status = work(i);
      } catch (...) {}
      ::_exit(status);
    }
    children.push_back(pid);
  }
  bool ok = int(children.size()) == count;
  for (const pid_t pid : children) {
    int status = -1;
    ::waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

}  // namespace lx::testing
