// A fresh headless widgetset and application object for each test of forms and controls.
#pragma once
#include <gtest/gtest.h>

#include "host/ui.h"

namespace lx::testing {

class UiTest : public ::testing::Test {
 protected:
  UiTest() : ws(THeadlessWidgetSet::install()) { Application().Title = "Demo"; }
  ~UiTest() override { Application().reset(); }

  // The texts of the message boxes shown so far.
  std::vector<std::string> message_texts() const {
    std::vector<std::string> out;
    for (const auto& m : ws.messages) out.push_back(m.request.Text);
    return out;
  }

  THeadlessWidgetSet& ws;
};

}  // namespace lx::testing
