/*
 * Runs the engine's dialog-driven check with no user, turning each stop into a Stop for a sink.
 * CheckText builds a CollectingDialog (an edit and a list wired to a TDialogControl) and a
 * FileParser over the text. RunDialogCheck then sets that form as the engine's dialog and runs
 * ParserCheck. At each not-found caption the dialog records the stop and answers Ignore, so the
 * check runs to the end. Automatic replacements reach the sink from the parser instead.
 */
#include "tools/lxspell/collector.h"

#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/headless_widgetset.h"
#include "host/ui/list_controls.h"
#include "lxpack/spell/dialog_control.h"
#include "tools/lxspell/session.h"

namespace lx::lxspell {

namespace {

class CollectingDialog : public TForm {
 public:
  CollectingDialog(TComponent* owner, TLorvexSpell& spell, const StopSink& sink)
      : TForm(owner), spell_(spell), sink_(sink) {
    control_ = new TDialogControl(this);
    auto* edit = make_control<TEdit>(this, this);
    list_ = make_control<TListBox>(this, this);
    control_->SetWordEdit(edit);
    control_->SetSuggestions(list_);
    // The word shown is the last request of a stop; the engine then waits for a command.
    control_->OnSetCaption = [this](TObject*, int index, const std::string&) {
      // take runs on idle, not inside the caption callback, so Ignore is given once the engine
      // waits for a command.
      if (index == dcNotFound) headless().on_idle([this] { take(); });
    };
  }

 private:
  void take() {
    Stop stop;
    stop.pos = std::size_t(spell_.Parser()->WordStart - 1);
    stop.word = spell_.CheckWord();
    stop.repeated = spell_.RepeatedWord();
    stop.suggestions = list_->Items().ToVector();
    sink_(stop);
    control_->Ignore();
  }

  TLorvexSpell& spell_;
  const StopSink& sink_;
  TDialogControl* control_;
  TListBox* list_;
};

}  // namespace

void RunDialogCheck(TLorvexSpell& spell, TCustomForm* dialog, std::unique_ptr<FileParser> parser) {
  // The engine's create and free hooks are cleared on both paths, so a later check does not reuse
  // this form.
  spell.OnCreateDialog = [dialog](TObject*, TCustomForm*& form) { form = dialog; };
  spell.OnFreeDialog = [](TObject*, TCustomForm*&) {};  // the form is the caller's
  try {
    spell.ParserCheck(std::move(parser), nullptr);
  } catch (...) {
    if (spell.Checking()) spell.CompleteCheck(true);  // no check is left under a form gone
    spell.OnCreateDialog = nullptr;
    spell.OnFreeDialog = nullptr;
    throw;
  }
  spell.OnCreateDialog = nullptr;
  spell.OnFreeDialog = nullptr;
}

void CheckText(SpellSession& session, std::string& text, const StopSink& sink, const FileParser::WordEvent& on_word) {
  TLorvexSpell& spell = session.spell();
  TComponent owner(nullptr);
  auto* dialog = new CollectingDialog(&owner, spell, sink);
  auto parser = std::make_unique<FileParser>(&text, nullptr);
  parser->on_auto_replace = [&sink](std::size_t pos, const std::string& word, const std::string& replacement) {
    Stop stop;
    stop.pos = pos;
    stop.word = word;
    stop.replacement = replacement;
    sink(stop);
  };
  parser->on_word = on_word;
  // PassesByItsLetters decides which words the parser lets pass.
  parser->pass_over = [&spell](const std::string& word) { return PassesByItsLetters(spell, word); };
  RunDialogCheck(spell, dialog, std::move(parser));
}

}  // namespace lx::lxspell
