// Test support: while it lives, the errors the application object is told of are kept
// here instead of being shown, for failures that can only be reported (a save in a
// destructor).
#pragma once
#include <exception>
#include <string>
#include <vector>

#include "host/core/application.h"

namespace lx::testing {

class ReportedErrors {
 public:
  ReportedErrors() {
    Application().OnException = [this](TObject*, const std::exception& e) { messages.push_back(e.what()); };
  }
  ~ReportedErrors() { Application().OnException = nullptr; }
  ReportedErrors(const ReportedErrors&) = delete;
  ReportedErrors& operator=(const ReportedErrors&) = delete;

  std::vector<std::string> messages;
};

}  // namespace lx::testing
