// The protocol with the spell dialog: creating and removing it, presenting a word at
// which the check stopped, and running the commands the dialog sends.
#include <utility>

#include "host/core/application.h"
#include "host/core/scoped_flag.h"
#include "host/ui/dialogs.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/dialog_factories.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

// Requests go only through the dialog control's handler; with no control or no OnChangeEnabled
// handler the request is dropped, so callers need not check first.
void TLorvexSpell::request_enabled(int index, bool value) {
  if (dialog_control_ && dialog_control_->OnChangeEnabled) dialog_control_->OnChangeEnabled(this, index, value);
}

void TLorvexSpell::request_caption(int index, const std::string& text) {
  if (dialog_control_ && dialog_control_->OnSetCaption) dialog_control_->OnSetCaption(this, index, text);
}

void TLorvexSpell::SetCaption(int index, const std::string& text) {
  if (index < 100) request_caption(index, text);
}

void TLorvexSpell::set_dialog_title(const std::string& title) {
  if (dialog_) dialog_->SetCaption(title);
}

// Returns the dialog to its idle state: the replacement text is emptied and each word-level
// control is disabled, while Start, Options, Help, Cancel and the labels keep their state.
void TLorvexSpell::DisableDialog() {
  if (dialog_control_ && dialog_control_->WordEdit) dialog_control_->WordEdit->SetText("");
  for (int i : {dcChangeAll, dcChange, dcIgnoreAll, dcIgnore, dcAdd, dcAutoCorrect, dcSuggest, dcUndoLast, dcNotFound,
                dcWordEdit, dcSuggestBox})
    request_enabled(i, false);
}

// Runs once per activation, guarded by dialog_active_. The form comes from OnCreateDialog, leaving
// own_dialog_ null so KillDialog never releases it itself, or from the registered factory; the
// first TDialogControl among its components is then wired to this component.
void TLorvexSpell::InitDialog() {
  if (dialog_active_) return;
  dialog_active_ = true;
  if (OnCreateDialog) {
    OnCreateDialog(this, dialog_);
    own_dialog_ = nullptr;
  } else {
    dialog_ = own_dialog_ = SpellDialogFactory() ? SpellDialogFactory()(this) : nullptr;
  }
  if (dialog_) {
    dialog_->FreeNotification(this);
    dialog_->Font().SetSize(8);
    if (OnAfterCreate) OnAfterCreate(this, dialog_);
  }
  dialog_control_ = nullptr;
  for (int i = 0; dialog_ && i < dialog_->ComponentCount() && !dialog_control_; ++i)
    dialog_control_ = dynamic_cast<TDialogControl*>(dialog_->Components(i));
  // dialog_active_ stays true on this path; present_word sees the null dialog_control_ and ends
  // the check.
  if (!dialog_control_) {
    MessageDlg("Could not locate Dialog Control.", mtError, TMsgDlgButtons{mbOK});
    return;
  }
  // Each assignment below replaces any handler the form had set on that event, so commands,
  // clicks, edits and activation all reach this component.
  dialog_control_->OnCommand = [this](TObject* sender, int command) { DialogCommand(sender, command); };
  DisableDialog();
  if (TCustomListBox* list = dialog_control_->Suggestions) {
    list->OnClick = [this](TObject* sender) { SuggestBoxClick(sender); };
    list->OnDblClick = [this](TObject* sender) { SuggestBoxDblClick(sender); };
  }
  if (TCustomEdit* edit = dialog_control_->WordEdit)
    edit->OnChange = [this](TObject* sender) { WordEditChange(sender); };
  // Any attempt to close the form is refused and turned into the Cancel command.
  dialog_->OnCloseQuery = [this](TObject* sender, bool& can_close) { FormCloseQuery(sender, can_close); };
  dialog_->OnDeactivate = [this](TObject* sender) { FormDeactivate(sender); };
  dialog_->OnActivate = [this](TObject* sender) { FormActivate(sender); };
  if (language_index_ >= std::int32_t(languages_->Modules.size())) language_index_ = 0;
  dialog_->SetCaption(GetCaption(capSpellDialogTitle));
  // dcErrorLabel starts with the not-found label; present_word switches it to the repeated-word
  // label when needed.
  static constexpr std::pair<TDialogControlIndex, TCaptionIndex> kCaptions[] = {{dcChangeAll, capChangeAll},
                                                                                {dcChange, capChange},
                                                                                {dcIgnoreAll, capIgnoreAll},
                                                                                {dcIgnore, capIgnore},
                                                                                {dcAdd, capAdd},
                                                                                {dcAutoCorrect, capAutoCorrect},
                                                                                {dcSuggest, capSuggest},
                                                                                {dcStart, capStart},
                                                                                {dcUndoLast, capUndoLast},
                                                                                {dcOptions, capOptions},
                                                                                {dcHelp, capHelp},
                                                                                {dcCancel, capCancel},
                                                                                {dcErrorLabel, capNotFoundLabel},
                                                                                {dcActionLabel, capReplaceWithLabel},
                                                                                {dcSuggestLabel, capSuggestionsLabel}};
  for (const auto& [control, caption] : kCaptions) request_caption(control, GetCaption(caption));
  if (dialog_control_->OnResize) dialog_control_->OnResize(this);
  set_help_icon(*dialog_, HelpEnabled);
  if (HelpEnabled) {
    // With separate help, the application's help file is swapped for this component's;
    // help_switched_ lets forget_dialog put the saved one back exactly once.
    if (HelpSeparate) {
      saved_help_file_ = Application().HelpFile;
      Application().HelpFile = HelpFile;
      help_switched_ = true;
    }
  } else {
    // With help off, the Help button is hidden and the form's controls lose their help contexts.
    if (dialog_control_->OnChangeVisible) dialog_control_->OnChangeVisible(this, dcHelp, false);
    clear_help_contexts(*dialog_);
  }
}

// Hands the form back through OnFreeDialog when assigned, else releases a self-created one; either
// way forget_dialog then clears the state.
void TLorvexSpell::KillDialog() {
  if (!dialog_active_) return;
  dialog_active_ = false;  // the form's going is no news to this component now
  if (dialog_) dialog_->RemoveFreeNotification(this);
  if (OnFreeDialog)
    OnFreeDialog(this, dialog_);
  else if (own_dialog_)
    own_dialog_->Release();  // freed once the event being handled is over
  forget_dialog();
}

// Forgets the dialog without freeing anything: pointers are nulled, dialog_active_ cleared and a
// swapped help file restored, so the next InitDialog builds a fresh dialog.
void TLorvexSpell::forget_dialog() {
  dialog_active_ = false;
  if (help_switched_) {
    Application().HelpFile = saved_help_file_;
    help_switched_ = false;
  }
  dialog_ = own_dialog_ = nullptr;
  dialog_control_ = nullptr;
}

// ---- Presenting a stopped word ----------------------------------------------------------

void TLorvexSpell::present_word() {
  const std::string w = check_word_;
  // The word is selected, its line centred and an undo point recorded before the dialog shows it.
  parser_->SelectWord();
  parser_->CenterLine();
  parser_->AddUndo();
  // Three cases: the first stop of a check creates, positions and shows the dialog; an active
  // dialog not yet placed is positioned and moved once; after that only MoveDialog runs for each
  // word.
  if (!dialog_active_) {
    dialog_placed_ = true;
    InitDialog();
    // Without a dialog control the check ends through CompleteCheck(false), whereas Cancel passes
    // true.
    if (!dialog_control_) {
      CompleteCheck(false);
      return;
    }
    request_enabled(dcOptions, config_available_);
    PositionDialog();
    dialog_->Show();
  } else if (!dialog_placed_) {
    request_enabled(dcOptions, config_available_);
    PositionDialog();
    MoveDialog();
    dialog_placed_ = true;
  } else {
    MoveDialog();
  }
  TCustomListBox* list = dialog_control_->Suggestions;
  if (list) list->Clear();
  // A repeated word gets no suggestions. With soAutoSuggest, ranked ones fill the list up to
  // max_suggestions_; unranked ones come first from the lower-case form when it differs, matched
  // to the word's case, e.g. "teh" for "Teh", then from the word itself.
  const TSpellOptions o = GetCurrentOptions();
  const bool auto_suggest = o.Contains(soAutoSuggest);
  const bool ranked = UsesRankedSuggestions();
  if (!repeated_word_ && auto_suggest && ranked) {
    if (list) GetRankedSuggestions(w, list->Items(), max_suggestions_);
  } else if (!repeated_word_ && auto_suggest) {
    TStringList found;
    const std::string lower = GetLowerCase(w);
    if (lower != w) {
      GetSuggestions(lower, found);
      MatchCaseList(found, w);
    }
    GetSuggestions(w, found);
    if (list)
      for (int i = 0; i < found.Count(); ++i) list->Items().Add(found[i]);
  }
  request_caption(dcNotFound, w);
  request_enabled(dcIgnore, true);
  request_enabled(dcNotFound, true);
  // A repeated word can only be deleted or ignored: Change is relabelled Delete, and Add, Ignore
  // All, Suggest, the edit and the list are not enabled here.
  if (repeated_word_) {
    request_caption(dcErrorLabel, GetCaption(capRepeatedWordLabel));
    request_caption(dcChange, GetCaption(capDelete));
    request_enabled(dcChange, true);
  } else {
    request_caption(dcErrorLabel, GetCaption(capNotFoundLabel));
    if (current_user_dictionary_) request_enabled(dcAdd, true);
    request_enabled(dcIgnoreAll, true);
    request_enabled(dcSuggest, !auto_suggest);
    request_enabled(dcWordEdit, true);
    request_enabled(dcSuggestBox, true);
    // With AutoSelectFirst the first suggestion is picked as a click would pick it, putting it in
    // the replacement edit, whose text is then selected from its start.
    if (AutoSelectFirst && auto_suggest && list && list->Count() > 0) {
      list->SetItemIndex(0);
      SuggestBoxClick(list);
      if (TCustomEdit* edit = dialog_control_ ? dialog_control_->WordEdit : nullptr) {
        edit->SetSelStart(0);
        edit->SetSelLength(int(edit->Text().size()) - 1);
      }
    }
  }
  // When the parser or dialog control is gone, Undo state, OnMisspelledWord and background
  // suggestions are skipped.
  if (!parser_ || !dialog_control_) return;
  request_enabled(dcUndoLast, parser_->CanUndo());
  if (OnMisspelledWord) OnMisspelledWord(this);
  // Runs only for unranked, non-repeated words with main dictionaries loaded; full_search is true
  // only without auto suggestions, which already covered the first-order stages.
  if (BackgroundSuggestions && !ranked && !repeated_word_ && !main_dictionaries_.empty() && list && parser_)
    BackgroundSuggest(GetLowerCase(w), list->Items(), !auto_suggest);
}

// ---- Dialog events ---------------------------------------------------------------------

void TLorvexSpell::WordEditChange(TObject*) {
  // Any edit of the replacement enables the replace commands and Suggest; Add and AutoCorrect only
  // with a current user dictionary.
  request_enabled(dcChangeAll, true);
  request_enabled(dcChange, true);
  request_enabled(dcSuggest, true);
  if (current_user_dictionary_) {
    request_enabled(dcAdd, true);
    request_enabled(dcAutoCorrect, true);
  }
  // suggestion_picked_, set by SuggestBoxClick, lets the change that follows a pick keep the list
  // selection once; any other change, such as typing, clears it.
  if (suggestion_picked_)
    suggestion_picked_ = false;
  else if (dialog_control_ && dialog_control_->Suggestions)
    dialog_control_->Suggestions->SetItemIndex(-1);
}

void TLorvexSpell::SuggestBoxClick(TObject*) {
  TCustomListBox* list = dialog_control_ ? dialog_control_->Suggestions : nullptr;
  if (!list || list->ItemIndex() < 0) return;
  suggestion_picked_ = true;
  request_caption(dcWordEdit, list->Items()[list->ItemIndex()]);
}

void TLorvexSpell::SuggestBoxDblClick(TObject* sender) { DialogCommand(sender, cmdChangeAll); }

void TLorvexSpell::FormCloseQuery(TObject* sender, bool& can_close) {
  can_close = false;
  DialogCommand(sender, cmdCancel);
}

// Leaving the dialog restores the application's help file, disables the word controls and enables
// Start, so the check resumes only through Start, from the cursor.
void TLorvexSpell::FormDeactivate(TObject*) {
  // The configuration dialog opened by Options comes in front of the spell dialog: the
  // user has not gone back to the document, and the word stays shown as it was.
  if (config_dialog_) return;
  if (OnDeactivate) OnDeactivate(this);
  if (HelpEnabled && HelpSeparate) Application().HelpFile = saved_help_file_;
  DisableDialog();
  request_enabled(dcStart, true);
}

void TLorvexSpell::FormActivate(TObject*) {
  if (HelpEnabled && HelpSeparate) Application().HelpFile = HelpFile;
}

// ---- Commands --------------------------------------------------------------------------

void TLorvexSpell::recheck() {
  if (parser_ && GetCurrentOptions().Contains(soRecheck)) parser_->WordLength = 0;
}

// While background suggestions run, the command is stored, the generator told to stop, and
// BackgroundSuggest runs it afterwards; only the last one given meanwhile is kept. Otherwise it
// runs here, followed by any command queued during it.
void TLorvexSpell::DialogCommand(TObject* sender, int command) {
  if (background_busy_) {  // runs once the background generation has stopped
    deferred_command_ = command;
    background_abort_ = true;
    return;
  }
  if (!running_command_) pending_command_.reset();  // none left over from a failed command
  // running_command_ marks the command in progress; run_deferred_command reads it to queue instead
  // of nesting.
  ScopedFlag running(running_command_);
  run_command(sender, command);
  // A command given while the background suggestions of the next word were generated
  // runs here, after those have unwound, so a long check does not nest one level deeper
  // per word.
  while (pending_command_) {
    const int next = *pending_command_;
    pending_command_.reset();
    run_command(this, next);
  }
}

// Only one command can wait; a second call before it runs overwrites the first.
void TLorvexSpell::run_deferred_command(int command) {
  if (running_command_)
    pending_command_ = command;  // the command running below runs it once back there
  else
    DialogCommand(this, command);
}

void TLorvexSpell::run_command(TObject* sender, int command) {
  const std::string e =
      dialog_control_ && dialog_control_->WordEdit ? std::string(dialog_control_->WordEdit->Text()) : "";
  // Commands that work on the text need a running check; a stray one does nothing.
  const bool needs_parser = command == cmdStart || command == cmdUndoLast || command == cmdChangeAll ||
                            command == cmdChange || command == cmdIgnore || command == cmdAutoCorrect;
  if (needs_parser && !parser_) return;
  switch (command) {
    case cmdSuggest:
      if (dialog_control_ && dialog_control_->Suggestions) {
        // The edit's text is used, or the checked word when it is empty. Ranked suggestions extend
        // the list: with 10 items and max_suggestions_ 8 the limit becomes 18.
        const std::string& word = e.empty() ? check_word_ : e;
        TStringList& items = dialog_control_->Suggestions->Items();
        if (UsesRankedSuggestions())
          GetRankedSuggestions(word, items, items.Count() + max_suggestions_);
        else
          GetSuggestions(word, items);
      }
      break;
    case cmdStart:
      request_enabled(dcStart, false);
      DisableDialog();
      parser_->StartAtCursor();
      parser_->AdjustToWord();
      parser_->WordLength = 0;
      Parse();
      break;
    case cmdUndoLast: undo_last(); break;
    case cmdOptions:
      Setup();
      if (parser_) parser_->SetCharSet(GetCharSet());
      break;
    case cmdChangeAll:
      // The pair is recorded before the replacement and the undo action after it, so undo_last can
      // remove the pair by the old word.
      AddChangeAll(check_word_, e);
      parser_->ReplaceWord(e);
      DisableDialog();
      parser_->RegisterUndoAction(kActionChangeAll);
      recheck();
      Parse();
      break;
    case cmdChange:
      // For a repeated word Change means delete: the word becomes a space, DeleteSpace runs twice,
      // and whether the second call removed a blank picks the undo code; the button gets back its
      // Change caption.
      if (repeated_word_) {
        request_caption(dcChange, GetCaption(capChange));
        parser_->ReplaceWord(" ");
        parser_->DeleteSpace();
        const bool blank_after = parser_->DeleteSpace();
        parser_->RegisterUndoAction(blank_after ? kActionDeleteRepeatedAndBlank : kActionDeleteRepeated);
        DisableDialog();
      } else {
        parser_->ReplaceWord(e);
        DisableDialog();
        recheck();
      }
      Parse();
      break;
    case cmdIgnoreAll:
      AddIgnoreAll(check_word_);
      DisableDialog();
      if (parser_) parser_->RegisterUndoAction(kActionIgnoreAll);
      Parse();
      break;
    case cmdIgnore:
      // Only Ignore on a repeated word registers an undo action; a plain Ignore leaves nothing to
      // undo.
      if (repeated_word_) {
        request_caption(dcChange, GetCaption(capChange));
        parser_->RegisterUndoAction(kActionIgnore);
      }
      DisableDialog();
      Parse();
      break;
    case cmdAdd:
      AddToUserDictionary(check_word_);
      DisableDialog();
      if (parser_) parser_->RegisterUndoAction(kActionAdd);
      Parse();
      break;
    case cmdAutoCorrect:
      // The pair is stored and the change registered for undo, then Change replaces the word and
      // continues the check.
      AddAutoCorrectToUserDictionary(check_word_, e);
      parser_->RegisterUndoChange(e);
      parser_->RegisterUndoAction(kActionAutoCorrect);
      run_command(sender, cmdChange);
      break;
    case cmdHelp: Application().HelpContext(HelpContextDialog); break;
    case cmdCancel:
      if (OnCheckCanceled) OnCheckCanceled(this);
      // CompleteCheck runs only while a check is in progress; OnCheckCanceled fires either way.
      if (checking_) CompleteCheck(true);
      break;
    default: break;
  }
}

// Undoes the parser's last step, then rolls back the list entry its action code names, using
// OldText as the word; Parse runs even when there was nothing to undo.
void TLorvexSpell::undo_last() {
  std::unique_ptr<TUndo> r = parser_->Undo();
  if (r) {
    const std::string& old = r->OldText;
    switch (r->ActionCode) {
      case kActionChangeAll:
        if (const int i = change_all_from_.IndexOf(old); i >= 0) {
          change_all_from_.Delete(i);
          change_all_to_.Delete(i);
          change_all_pairs_.RemoveWord(old);
        }
        break;
      case kActionDeleteRepeated:
      case kActionDeleteRepeatedAndBlank:
      case kActionIgnore:
        DisableDialog();
        check_word_ = old;
        break;
      case kActionIgnoreAll:
        if (const int i = ignore_all_words_.IndexOf(old); i >= 0) {
          ignore_all_words_.Delete(i);
          accepted_words_.RemoveWord(old);
        }
        break;
      case kActionAdd:
        if (current_user_dictionary_) {
          accepted_words_.RemoveWord(old);
          current_user_dictionary_->RemoveIgnore(old);
        }
        break;
      case kActionAutoCorrect:
        if (current_user_dictionary_) {
          change_all_pairs_.RemoveWord(old);
          auto_correct_pairs_.RemoveWord(old);
          current_user_dictionary_->RemoveAutoCorrect(old);
        }
        break;
      default: break;
    }
  }
  Parse();
}

}  // namespace lx
