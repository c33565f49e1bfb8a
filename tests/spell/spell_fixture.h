// Test support for the spell component: a small dialog form of the tests' own that
// carries a dialog control, and a component set up on a compiled dictionary in a
// scratch program directory, driven through the headless widgetset.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../support/dict_fixture.h"
#include "host/core/application.h"
#include "host/ui/buttons.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/headless_widgetset.h"
#include "host/ui/list_controls.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/dialog_factories.h"
#include "lxpack/spell/spell_component.h"

namespace lx::testing {

// The dictionary's words; a word of characters outside them is no word at all to the
// parser, so misspellings use these letters too.
// A dialog form: one button per command, the word edit, the suggestion list and a
// read-only edit for the word shown; it records every request the engine sends.
class TestDialog : public TForm {
 public:
  explicit TestDialog(TComponent* owner) : TForm(owner) {
    SetBounds(0, 0, 300, 200);
    control = new TDialogControl(this);
    word_edit = new TEdit(this);
    word_edit->SetParent(this);
    not_found = new TEdit(this);
    not_found->SetParent(this);
    list = new TListBox(this);
    list->SetParent(this);
    // Buttons by control index; each sends its command.
    for (int i = 0; i < 12; ++i) {
      buttons[i] = new TButton(this);
      buttons[i]->SetParent(this);
      buttons[i]->OnClick = [this, i](TObject*) { command(kCommandOf[i]); };
    }
    control->SetWordEdit(word_edit);
    control->SetSuggestions(list);
    control->OnChangeEnabled = [this](TObject*, int index, bool value) {
      enabled[index] = value;
      if (index < 12) buttons[index]->SetEnabled(value);
    };
    control->OnChangeVisible = [this](TObject*, int index, bool value) { visible[index] = value; };
    control->OnSetCaption = [this](TObject*, int index, const std::string& text) {
      captions[index] = text;
      if (index < 12) buttons[index]->SetCaption(text);
      if (index == dcNotFound) not_found->SetText(text);
      if (index == dcWordEdit) word_edit->SetText(text);
    };
  }
  // The command buttons' clicks, as a stock dialog wires them.
  void command(int code) {
    switch (code) {
      case cmdSuggest: control->Suggest(); break;
      case cmdStart: control->Start(); break;
      case cmdUndoLast: control->UndoLast(); break;
      case cmdOptions: control->Options(); break;
      case cmdChangeAll: control->ChangeAll(); break;
      case cmdChange: control->Change(); break;
      case cmdIgnoreAll: control->IgnoreAll(); break;
      case cmdIgnore: control->Ignore(); break;
      case cmdAdd: control->Add(); break;
      case cmdAutoCorrect: control->AutoCorrect(); break;
      case cmdHelp: control->Help(); break;
      default: control->Cancel(); break;
    }
  }
  // The button that sends a command.
  TButton& button(int code) {
    for (int i = 0; i < 12; ++i)
      if (kCommandOf[i] == code) return *buttons[i];
    throw std::out_of_range("no such command");
  }
  static constexpr int kCommandOf[12] = {cmdChangeAll, cmdChange, cmdIgnoreAll, cmdIgnore,  cmdAdd,  cmdAutoCorrect,
                                         cmdSuggest,   cmdStart,  cmdUndoLast,  cmdOptions, cmdHelp, cmdCancel};

  TDialogControl* control;
  TEdit* word_edit;
  TEdit* not_found;
  TListBox* list;
  TButton* buttons[12];
  std::map<int, bool> enabled, visible;
  std::map<int, std::string> captions;
};

inline const std::vector<std::string> kWords = {
    "the",  "cat",  "sat", "on",   "mat",  "a",     "dog", "and", "is",  "hello", "world", "there", "this", "that",
    "than", "then", "lot", "chat", "NASA", "Paris", "tea", "ten", "hat", "at",    "B53",   "2019",  "The"};

class SpellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws = &THeadlessWidgetSet::install();
    Application().set_exe_name(dir.file("app"));
    compile_words(dir, kWords, "english.dct");
    SpellDialogFactory() = [](TComponent* owner) -> TCustomForm* { return new TestDialog(owner); };
    root = std::make_unique<TComponent>(nullptr);
    spell = new TLorvexSpell(root.get());
    spell->BackgroundSuggestions = false;
    spell->Initialize();
    spell->SetCurrentOptions(spell->GetCurrentOptions());
  }
  void TearDown() override {
    root.reset();
    SpellDialogFactory() = nullptr;
    ConfigDialogFactory() = nullptr;
    Application().reset();
  }

  TestDialog& dialog() {
    auto* d = dynamic_cast<TestDialog*>(spell->Dialog());
    if (!d) throw std::runtime_error("no dialog shown");
    return *d;
  }
  // A step run when the check waits for the user: sees the word shown, then acts.
  void then(const std::function<void(TestDialog&)>& step) {
    ws->on_idle([this, step] { step(dialog()); });
  }
  void then_click(int code, const std::string& expected_word = "") {
    then([this, code, expected_word](TestDialog& d) {
      if (!expected_word.empty()) {
        EXPECT_EQ(spell->CheckWord(), expected_word);
      }
      ws->post_click(d.button(code));
    });
  }
  void then_change(const std::string& replacement, int code = cmdChange) {
    then([this, replacement, code](TestDialog& d) {
      d.word_edit->SetText(replacement);
      ws->post_click(d.button(code));
    });
  }
  std::vector<std::string> message_texts() const { return ws->message_texts(); }

  TempDir dir;
  THeadlessWidgetSet* ws = nullptr;
  std::unique_ptr<TComponent> root;
  TLorvexSpell* spell = nullptr;
};

}  // namespace lx::testing
