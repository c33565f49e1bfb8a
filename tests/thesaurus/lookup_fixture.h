// Test support for thesaurus lookups: a small thesaurus compiled into a scratch program
// directory, a form with an edit to look words up in, and steps that drive the lookup
// dialog through the headless widgetset.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/application.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/headless_widgetset.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "lxpack/thesaurus/thesaurus_dialog.h"
#include "thes_fixture.h"

namespace lx::testing {

// quick, fast and speedy are adjectives of one another; fast is also a verb, run both
// a noun and a verb.
inline const std::string kLookupSource = source({
    "quick",
    "*Part of speech:ADJECTIVE",
    "fast",
    "speedy",
    "rapid",
    "#",
    "fast",
    "*Part of speech:ADJECTIVE",
    "quick",
    "speedy",
    "*Part of speech:VERB",
    "diet",
    "starve",
    "#",
    "speedy",
    "*Part of speech:ADJECTIVE",
    "quick",
    "fast",
    "#",
    "run",
    "*Part of speech:NOUN",
    "dash",
    "*Part of speech:VERB",
    "sprint",
    "race",
});

inline std::vector<std::string> items(const TStringList& list) { return list.ToVector(); }

// Position of text in a list, failing the test when it is not there.
inline int index_of(const TStringList& list, const std::string& text) {
  const int i = list.IndexOf(text);
  if (i < 0) ADD_FAILURE() << text << " is not listed";
  return i;
}

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ws = &THeadlessWidgetSet::install();
    Application().set_exe_name(dir.file("program"));
    compile_source(dir, kLookupSource, "LORVEX.THR");
    root = std::make_unique<TComponent>(nullptr);
    thes = new TThesaurus(root.get());
    form = new TForm(root.get());
    form->SetBounds(100, 100, 400, 300);
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 300, 24);
    form->Show();
  }
  void TearDown() override {
    root.reset();
    ws->process_all();
    Application().reset();
    Application().set_exe_name("");
  }

  TThesaurusDialog& dialog() {
    if (!thes->Dialog()) throw std::runtime_error("no lookup dialog open");
    return *thes->Dialog();
  }
  // A step run once the dialog waits for the user.
  void then(const std::function<void(TThesaurusDialog&)>& step) {
    ws->on_idle([this, step] { step(dialog()); });
  }
  void then_click(const std::function<TControl&(TThesaurusDialog&)>& control) {
    then([this, control](TThesaurusDialog& d) { ws->post_click(control(d)); });
  }
  void then_cancel() {
    then_click([](TThesaurusDialog& d) -> TControl& { return *d.CancelButton; });
  }
  // Looks up the word in the edit with the caret at position caret.
  void lookup_in_edit(const std::string& text, int caret) {
    edit->SetText(text);
    edit->SetSel(caret, caret);
    thes->Lookup(edit);
  }
  // The user picks word on tab k (0 nouns ... 3 adverbs), clicking it once or twice.
  void pick_word(TThesaurusDialog& d, int k, const std::string& word, bool twice = false) {
    ws->post_select(*d.PageControl, k);
    TListBox& list = *d.word_lists()[std::size_t(k)];
    const int i = index_of(list.Items(), word);
    if (twice)
      ws->post_dbl_select(list, i);
    else
      ws->post_select(list, i);
  }
  int dialogs_on_screen() const {
    int n = 0;
    for (int i = 0; i < Screen().FormCount(); ++i) n += dynamic_cast<TThesaurusDialog*>(Screen().Forms(i)) != nullptr;
    return n;
  }
  std::vector<std::string> message_texts() const { return ws->message_texts(); }

  TempDir dir;
  THeadlessWidgetSet* ws = nullptr;
  std::unique_ptr<TComponent> root;
  TThesaurus* thes = nullptr;
  TForm* form = nullptr;
  TEdit* edit = nullptr;
};

}  // namespace lx::testing
