// lxspell: spell checking from the command line and from editors.
#include <unistd.h>

#include <iostream>

#include "tools/lxspell/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool color = ::isatty(STDOUT_FILENO) && ::isatty(STDIN_FILENO);
  return lx::lxspell::Main(args, std::cin, std::cout, std::cerr, color);
}
