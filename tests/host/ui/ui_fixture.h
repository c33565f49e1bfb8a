// A fresh headless widgetset and application object for each test of forms and controls.
#pragma once
#include <gtest/gtest.h>

#include "host/ui/toolkit.h"

namespace lx::testing {

class UiTest : public ::testing::Test {
 protected:
  UiTest() : ws(THeadlessWidgetSet::install()) { Application().Title = "Demo"; }
  ~UiTest() override { Application().reset(); }

  std::vector<std::string> message_texts() const { return ws.message_texts(); }

  THeadlessWidgetSet& ws;
};

}  // namespace lx::testing
