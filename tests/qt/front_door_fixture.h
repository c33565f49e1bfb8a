// Test support for lx::qt::Spelling, the Qt front door: a data folder of its own with a
// small default dictionary, found through LXPACK_DATA_DIR as an installed one would be.
#pragma once
#include <QString>
#include <filesystem>

#include "../support/dict_fixture.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {

class FrontDoorTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    std::filesystem::create_directories(dir.file("data"));
    lx::testing::compile_words(dir, {"the", "cat", "sat"}, "data/english.dct");
    qputenv("LXPACK_DATA_DIR", QByteArray::fromStdString(dir.file("data")));
  }
  void TearDown() override {
    qunsetenv("LXPACK_DATA_DIR");
    QtTest::TearDown();
  }
  // Where the tests keep the front door's configuration.
  QString config_path() const { return QString::fromStdString(dir.file("config/editor.cfg")); }
  lx::testing::TempDir dir;
};

}  // namespace lx::qt::test
