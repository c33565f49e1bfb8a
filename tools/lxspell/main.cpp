// lxspell: spell checking from the command line and from editors.
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "tools/lxspell/cli.h"

namespace {
// Whether standard error goes where standard output goes (one pipe an editor reads).
bool err_joins_out() {
  struct stat out {
  }, err{};
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 && out.st_dev == err.st_dev &&
         out.st_ino == err.st_ino && !S_ISCHR(out.st_mode);
}
}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool color = ::isatty(STDOUT_FILENO) && ::isatty(STDIN_FILENO);
  return lx::lxspell::Main(args, std::cin, std::cout, std::cerr, color, err_joins_out());
}
