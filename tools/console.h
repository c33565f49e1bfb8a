// What the compilers' command-line programs share: command-line text in the system's
// code page, the status line of long steps, and main's report of an escaped error.
#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/code_page.h"

namespace lx::console {

// Command-line text (UTF-8) in the system's code page; text that is no UTF-8, or holds a
// character the code page lacks, stays as it is.
inline std::string FromArgs(std::string_view utf8) {
  std::string out;
  return Utf8ToCp1252(utf8, out) ? out : std::string(utf8);
}

// One line on stderr, redrawn in place while a long step runs; nothing when stderr is no
// terminal.
class StatusLine {
 public:
  StatusLine() : tty_(isatty(2)) {}

  // Counts a call; true when the line is due to be redrawn: on a terminal, at every call
  // whose count has no bit of mask set, and no sooner than 100 ms after the last redraw.
  bool due(std::uint64_t mask) {
    if (!tty_ || (++calls_ & mask) != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return false;
    last_ = now;
    return true;
  }
  // Shows text (UTF-8), cut or padded to 72 columns.
  void draw(const std::string& text) {
    std::fprintf(stderr, "\r%-72.72s", text.c_str());
    drawn_ = true;
  }
  // Takes the line off again, so that other output starts at the left.
  void clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r%72s\r", "");
    drawn_ = false;
  }

 private:
  bool tty_;
  bool drawn_ = false;
  std::uint64_t calls_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

// Runs run with the arguments after the program name and returns its exit status; an
// exception escaping it is reported on stderr as "program: message" (the message made
// terminal text by shown) and gives 1.
template <class Run, class Shown>
int RunMain(const char* program, int argc, char** argv, Run&& run, Shown&& shown) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cout << std::flush;
    std::cerr << program << ": " << shown(e.what()) << '\n';
    return 1;
  }
}

}  // namespace lx::console
