// A spell component on the Qt widgetset with a dictionary of a few words, its message
// boxes answered with their default button (their texts kept), and steps that run when
// the stock spell dialog shows a given word.
#pragma once
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "../support/dict_fixture.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/spell/spell_component.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {

class QtSpellTest : public QtTest {
 protected:
  explicit QtSpellTest(std::vector<std::string> words) : words_(std::move(words)) {}
  void SetUp() override {
    QtTest::SetUp();
    Application().set_exe_name(dir.file("app"));
    lx::testing::compile_words(dir, words_, "english.dct");
    root = std::make_unique<TComponent>(nullptr);
    spell = new TLorvexSpell(root.get());
    spell->BackgroundSuggestions = false;
    spell->Initialize();
    script.each_poll = [this] {
      auto* box = qobject_cast<QMessageBox*>(ws->active_modal());
      if (!box || !box->isVisible()) return false;
      messages.push_back(box->text());
      QTimer::singleShot(0, box->defaultButton(), &QPushButton::click);
      return true;
    };
  }
  void TearDown() override {
    root.reset();
    QtTest::TearDown();
  }
  TLorvexSpellDialog* shown_dialog() const {
    auto* d = dynamic_cast<TLorvexSpellDialog*>(spell->Dialog());
    return shown(d) ? d : nullptr;
  }
  // A step run once the dialog shows the word it expects; the words are kept in order.
  void when(const std::string& word, std::function<void(TLorvexSpellDialog&)> action) {
    script.when([this, word] { return shown_dialog() && shown_dialog()->NotFound->Text() == word; },
                [this, word, action] {
                  shown_words.push_back(word);
                  action(*shown_dialog());
                });
  }

  lx::testing::TempDir dir;
  std::unique_ptr<TComponent> root;
  TLorvexSpell* spell = nullptr;
  Script script;
  std::vector<QString> messages;
  std::vector<std::string> shown_words;

 private:
  std::vector<std::string> words_;
};

}  // namespace lx::qt::test
