// A flag set for as long as a scope runs: the flag is put back to the value it had when
// the scope ends, also when an exception leaves it, so that no flag stays set by mistake.
#pragma once

namespace lx {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = was_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace lx
