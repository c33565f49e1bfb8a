// The check loop: entry points for every kind of text, preparing the parser, scanning
// to the next word to show, ending a check, and checking several texts in a row.
#include "host/core/application.h"
#include "host/ui/dialogs.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/message_loop.h"
#include "lxpack/parse/api_editor_parser.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

namespace {
// Null when the component is not a text control.
ITextControl* text_control(TComponent* component) { return dynamic_cast<ITextControl*>(component); }
}  // namespace

// ---- Entry points ---------------------------------------------------------------------

void TLorvexSpell::CheckBuffer(char* buffer, std::size_t capacity) {
  // Checks the whole buffer and passes true, so SynchPS runs.
  if (start_check()) run_check(GetBufferParser(buffer, capacity), true, nullptr);
}

void TLorvexSpell::CheckBufferPos(char* buffer, std::int32_t start, std::int32_t end, std::size_t capacity) {
  // The bounds are captured by value because the lambda runs later, inside run_check, after the
  // parser is built.
  if (start_check()) run_check(GetBufferParser(buffer, capacity), false, [=](TParser& p) { p.SetBounds(start, end); });
}

void TLorvexSpell::CheckString(std::string& s) { CheckBase(pString, &s); }
void TLorvexSpell::CheckStringPos(std::string& s, std::int32_t start, std::int32_t end) {
  // c = 0 makes CheckPos use SetBounds rather than SetLargeBounds.
  CheckPos(pString, &s, start, end, 0, 0);
}
void TLorvexSpell::CheckCustomEdit(ITextControl* edit) { CheckBase(pCustomEdit, edit); }
void TLorvexSpell::CheckCustomEditPos(ITextControl* edit, std::int32_t start, std::int32_t end) {
  CheckPos(pCustomEdit, edit, start, end, 0, 0);
}
void TLorvexSpell::CheckCustomMemo(ITextControl* memo) { CheckBase(pCustomMemo, memo); }
void TLorvexSpell::CheckCustomMemoPos(ITextControl* memo, std::int32_t start, std::int32_t end) {
  CheckPos(pCustomMemo, memo, start, end, 0, 0);
}
void TLorvexSpell::CheckCustomRichEdit(ITextControl* rich) { CheckBase(pCustomRichEdit, rich); }
void TLorvexSpell::CheckCustomRichEditPos(ITextControl* rich, std::int32_t start, std::int32_t end) {
  CheckPos(pCustomRichEdit, rich, start, end, 0, 0);
}
void TLorvexSpell::CheckAPIEditor(void* target) { CheckBase(pAPIEditor, target); }

void TLorvexSpell::Check(TComponent* component) { GenericCheckBase(nullptr, component, 0); }
void TLorvexSpell::CheckFromCursor(TComponent* component) { GenericCheckBase(nullptr, component, 1); }
void TLorvexSpell::CheckSelected(TComponent* component) { GenericCheckBase(nullptr, component, 2); }
void TLorvexSpell::ParserCheck(std::unique_ptr<TParser> parser, TComponent* component) {
  GenericCheckBase(std::move(parser), component, 0);
}
void TLorvexSpell::ParserCheckFromCursor(std::unique_ptr<TParser> parser, TComponent* component) {
  GenericCheckBase(std::move(parser), component, 1);
}
void TLorvexSpell::ParserCheckSelected(std::unique_ptr<TParser> parser, TComponent* component) {
  GenericCheckBase(std::move(parser), component, 2);
}

// If a check is already running, start_check returns false and the call does nothing.
void TLorvexSpell::CheckBase(TParseType kind, void* source) {
  if (start_check()) run_check(GetParser(kind, source), true, nullptr);
}

void TLorvexSpell::CheckPos(TParseType kind, void* source, std::int32_t a, std::int32_t b, std::int32_t c,
                            std::int32_t d) {
  if (!start_check()) return;
  run_check(GetParser(kind, source), false, [=](TParser& p) {
    // A positive c selects the four-value large bounds.
    if (c > 0)
      p.SetLargeBounds(a, b, c, d);
    else
      p.SetBounds(a, b);
  });
}

// mode 0 checks everything, 1 starts at the cursor, and 2 starts at the cursor and ends at the
// selection. A given parser is used as is; otherwise one is made from the component.
void TLorvexSpell::GenericCheckBase(std::unique_ptr<TParser> parser, TComponent* component, int mode) {
  if (!start_check()) return;
  if (!parser) parser = GetGenericParser(text_control(component));
  run_check(
      std::move(parser), true,
      [mode](TParser& p) {
        if (mode >= 1) p.StartAtCursor();
        if (mode == 2) p.EndAtSelection();
      },
      component);
}

// ---- Starting and running a check ------------------------------------------------------

bool TLorvexSpell::start_check() {
  // Prevents re-entry: a check waiting for the user blocks every new entry point.
  if (checking_) return false;
  check_canceled_ = false;
  check_abandoned_ = false;
  checking_ = true;
  // Each Load here is matched by Unload in run_check, end_failed_check or CompleteCheck.
  Load();
  // CheckSequence clears reset_word_count_ after its first part, so the count runs on across
  // parts.
  if (reset_word_count_) word_count_ = 0;
  check_word_.clear();
  return true;
}

void TLorvexSpell::run_check(std::unique_ptr<TParser> parser, bool synch_ps,
                             const std::function<void(TParser&)>& position, TComponent* holder) {
  // Undoes what start_check set up, so a later check can start.
  if (!parser) {  // nothing this component can check: end quietly
    checking_ = false;
    Unload();
    return;
  }
  // An explicit holder wins; otherwise the holder is taken from a control or API-editor parser.
  parser_ = std::move(parser);
  // A control freed while the check waits (its window closed) ends the check before
  // anything touches its text again.
  if (const auto* p = dynamic_cast<const ControlParser*>(parser_.get()); p && !holder)
    holder = dynamic_cast<TComponent*>(p->Control());
  if (const auto* p = dynamic_cast<const TWinAPIEditorSpellParser*>(parser_.get()); p && !holder) holder = p->Control();
  checked_component_ = holder;
  if (holder) holder->FreeNotification(this);
  // Options and character set come first, then SynchPS and the bounds or cursor position, then
  // Init, and only then does Parse scan.
  InitializeParser(*parser_);
  if (synch_ps) SynchPS();
  if (position) position(*parser_);
  dialog_placed_ = false;
  parser_->Init();
  try {
    Parse();
  } catch (...) {
    // A check that fails before it waits for the user (a language module short of a
    // caption, say) leaves nothing behind: no hidden dialog, no check that never ends.
    end_failed_check();
    // The error is rethrown after cleanup, so the caller still sees it.
    throw;
  }
  // Spins the message loop until CompleteCheck or end_failed_check clears checking_. Without this
  // the call returns while the dialog waits.
  if (WaitForCompletion) wait_for_completion();
}

void TLorvexSpell::abandon_check() {
  if (!checking_) return;
  // Only flags are set here; BackgroundSuggest calls CompleteCheck(true) once the generation
  // returns, so the check is not torn down beneath it.
  if (background_busy_) {  // the generation stops first; then the check ends
    background_abort_ = true;
    check_abandoned_ = true;
    return;
  }
  CompleteCheck(true);
}

void TLorvexSpell::end_failed_check() {
  KillDialog();
  parser_.reset();
  checked_component_ = nullptr;
  checking_ = false;
  // All state is cleared before Unload runs through report_failure, so the component is free for a
  // new check whatever Unload does.
  Application().report_failure([this] { Unload(); }, this);
}

void TLorvexSpell::wait_for_completion() {
  while (checking_) HandleMessage();
}

void TLorvexSpell::apply_options(TParser& p) const {
  const TSpellOptions o = GetCurrentOptions();
  p.SetHTML(o.Contains(soHTML));
  p.Internet = o.Contains(soInternet);
  p.ModernAddresses = ModernAddresses;
  p.Quoted = o.Contains(soQuoted);
  p.QuoteChars = QuoteCharacters;
}

void TLorvexSpell::InitializeParser(TParser& p) {
  apply_options(p);
  p.SetCharSet(GetCharSet());
  // Falls back to the default character set when the component supplies an empty one.
  if (p.CharSet().empty()) p.SetCharSet(kDefaultCharSet);
  p.UndoLimit = max_undo_;
  // Parser actions and undos are forwarded to the action listeners.
  p.OnAction = [this](TParser* s, void* c, TLiveAction a, TUndo* u) { FireParserActionEvent(s, c, a, u); };
  p.OnUndo = [this](TParser* s, void* c, TLiveAction a, TUndo* u) { FireParserUndoEvent(s, c, a, u); };
}

// ---- The scan --------------------------------------------------------------------------

void TLorvexSpell::Parse() {
  if (!parser_) return;
  repeated_word_ = false;
  bool go = true;
  // check_word_ holds the last word shown (start_check empties it), so a repetition is still
  // caught when the scan resumes after the dialog.
  std::string previous = check_word_;
  parser_->NextWord(check_word_);
  while (!parser_->Finished && go) {
    const std::string w = check_word_;
    const TSpellOptions o = GetCurrentOptions();
    ++word_count_;
    bool found = Exists(w);
    if (!found) {
      const std::string lower = GetLowerCase(w);
      // An unknown word is still accepted in lower case, through RemovePS, or as a capitalized
      // word or a compound.
      found = Exists(lower) || Exists(RemovePS(w)) || Exists(RemovePS(lower)) || IsCapitalizedWord(w) || IsCompound(w);
    }
    if (found) {
      // "the the" stops on the second "the" when soRepeated is set, unless the parser reports the
      // sequence broken in between.
      if (w == previous && o.Contains(soRepeated) && !parser_->SequenceBroken) {
        go = false;
        repeated_word_ = true;
      } else {
        previous = w;
      }
    } else {
      // An auto-replacement is recorded as an undoable action and the scan moves on without
      // showing the word.
      if (const std::string r = ReplaceWith(w); !r.empty()) {
        parser_->AddUndo();
        parser_->RegisterUndoAction(kActionAutoReplace);
        parser_->SelectWord();
        parser_->ReplaceWord(r);
      } else if (!parser_->IsAddress && !AllNumbers(w)) {
        const bool passes =
            (o.Contains(soUpcase) && GetUpperCase(w) == w) || (o.Contains(soNumbers) && ContainsNumbers(w));
        if (!passes) go = false;
      }
      previous = w;
    }
    // On a stop, check_word_ keeps the word present_word shows.
    if (go) parser_->NextWord(check_word_);
    // Now and then the application gets its messages, so Cancel works during long scans.
    if (++scan_tick_ % 33 == 0) Application().ProcessMessages();
    // Processing messages can run CompleteCheck (a Cancel), which resets parser_.
    if (!parser_) return;  // the check was ended meanwhile
  }
  // Reaching the end completes the check as not canceled; stopping on a word shows it instead.
  if (parser_->Finished) {
    CompleteCheck(false);
    return;
  }
  present_word();
}

void TLorvexSpell::CompleteCheck(bool canceled) {
  check_canceled_ = canceled;
  if (OnCheckComplete) OnCheckComplete(this);
  // Within a sequence the dialog stays and no end message shows; CheckSequence clears in_sequence_
  // before its last part.
  if (!in_sequence_) {
    if (dialog_active_ && dialog_) dialog_->Hide();
    // emAlways always shows the message, emNoDialog only when no dialog was shown, emExceptCancel
    // unless the check was canceled; any other setting shows nothing.
    const bool show = EndShowMessage == emAlways || (EndShowMessage == emNoDialog && !dialog_active_) ||
                      (EndShowMessage == emExceptCancel && !canceled);
    if (show) {
      std::string text = GetCaption(capEndMessage);
      if (WordCountVisible) text += "\r\n\r\n" + GetCaption(capWordCountMessage) + std::to_string(word_count_);
      MessageDlg(text, mtInformation, TMsgDlgButtons{mbOK});
    }
    KillDialog();
  }
  parser_.reset();
  checked_component_ = nullptr;
  checking_ = false;  // over, even when the user dictionaries fail to save below
  // Always-active keeps the dictionaries loaded between checks, which CheckComponents and
  // CheckSequence rely on.
  if (!always_active_ && dictionaries_loaded_) Unload();
}

void TLorvexSpell::CloseDialog() {
  // While a check runs, the dialog stays.
  if (dialog_active_ && !checking_) KillDialog();
}

// ---- Several texts ---------------------------------------------------------------------

void TLorvexSpell::CheckRecursiveDecent(TComponent* component) {
  // Depth first: the component itself, then each child with its own children.
  Check(component);
  for (int i = 0; i < component->ComponentCount(); ++i) CheckRecursiveDecent(component->Components(i));
}

void TLorvexSpell::CheckComponents(TComponent* component) {
  const bool was_active = always_active_;
  // Keeps the dictionaries loaded across all the checks, and restores the previous setting
  // afterwards.
  setAlwaysActive(true);
  CheckRecursiveDecent(component);
  setAlwaysActive(was_active);
}

void TLorvexSpell::SequenceAdd(TComponent* component) { SequenceParserAdd(nullptr, component); }

void TLorvexSpell::SequenceParserAdd(std::unique_ptr<TParser> parser, TComponent* component) {
  // Parallel vectors; a null parser makes GenericCheckBase build a parser from the component.
  if (component) component->FreeNotification(this);
  sequence_parsers_.push_back(std::move(parser));
  sequence_components_.push_back(component);
}

void TLorvexSpell::CheckSequence() {
  const std::size_t n = sequence_components_.size();
  // A sequence needs at least two parts; with fewer this returns at once.
  if (n < 2) return;
  const bool was_active = always_active_;
  const TEndMessage end_message = EndShowMessage;
  const TInitialPos position = InitialPosition;
  // The settings the parts ran with are given back however the sequence ends, also when
  // a part raises (an event handler's exception), so that later checks run as usual.
  struct Restore {
    TLorvexSpell& spell;
    bool was_active;
    TEndMessage end_message;
    TInitialPos position;
    // Runs whether the sequence ends normally, by cancel, or by an exception.
    ~Restore() {
      spell.in_sequence_ = false;  // also after a cancel, so the next check ends normally
      spell.reset_word_count_ = true;
      spell.EndShowMessage = end_message;
      spell.InitialPosition = position;
      spell.sequence_parsers_.clear();
      spell.sequence_components_.clear();
      // Restored last, through report_failure, after every plain field is set back.
      Application().report_failure([this] { spell.setAlwaysActive(was_active); });
    }
  } restore{*this, was_active, end_message, position};
  setAlwaysActive(true);
  // Parts before the last show no end message, and in_sequence_ keeps CompleteCheck from hiding
  // the dialog.
  EndShowMessage = emNever;
  in_sequence_ = true;
  GenericCheckBase(std::move(sequence_parsers_[0]), sequence_components_[0], 0);
  // Later parts add to the first part's word count and run with ipIgnore.
  reset_word_count_ = false;
  InitialPosition = ipIgnore;
  for (std::size_t i = 1; i < n; ++i) {
    // A cancel in any part skips the rest and closes the dialog.
    if (check_canceled_) {
      CloseDialog();
      break;
    }
    // The last part runs as an ordinary check with the caller's end message. With n = 3, parts 0
    // and 1 run in sequence mode and part 2 ends normally.
    if (i == n - 1) {
      in_sequence_ = false;
      EndShowMessage = end_message;
    }
    GenericCheckBase(std::move(sequence_parsers_[i]), sequence_components_[i], 0);
  }
}

}  // namespace lx
