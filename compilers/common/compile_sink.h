// What a compiler engine reports while it runs: log lines, status texts, the label of the
// operation under way, calls around every operation and once per step of its long walks.
// A window shows them; the command line prints them. Both compilers report through it.
#pragma once
#include <cstdint>
#include <string_view>

namespace lx {

// The counter the running operation advances and its maximum, for a progress bar; the
// maximum is 0 when there is none.
struct CompileProgress {
  std::uint64_t counter = 0;
  std::uint64_t total = 0;
};

class CompileSink {
 public:
  virtual ~CompileSink();
  virtual void Log(std::string_view line) { (void)line; }
  virtual void Status(std::string_view text) { (void)text; }
  virtual void Operation(std::string_view label) { (void)label; }
  // Around every operation: a window resets its seconds counter and runs its display timer.
  virtual void OperationStarted() {}
  virtual void OperationEnded() {}
  // Called once per node or word of every long walk: a window handles its pending
  // messages here, a command line may redraw its progress.
  virtual void ProcessMessages() {}
};

}  // namespace lx
