// The lookup side of TThesaurus: the dialog's life, filling it from the thesaurus, its
// handlers, and the three ways in (a control, a parser, a plain word).
#include <algorithm>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/scoped_flag.h"
#include "host/ui/dialogs.h"
#include "host/ui/message_loop.h"
#include "host/ui/text_control.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "lxpack/thesaurus/thesaurus_dialog.h"

namespace lx {

namespace {

constexpr int kGap = 2;  // between the dialog and the word it keeps clear of

bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_AsciiLowerCase(char c) { return c >= 'a' && c <= 'z'; }

// A word looked up with a capital first letter gets a replacement with one.
void match_first_capital(const std::string& word, std::string& replacement) {
  // Only ASCII letters count: "Apple" with the replacement "pear" gives "Pear"; any other first
  // character leaves the replacement as it is.
  if (!word.empty() && is_ascii_upper(word[0]) && !replacement.empty() && is_AsciiLowerCase(replacement[0]))
    replacement[0] = char(replacement[0] - 'a' + 'A');
}

}  // namespace

// ---- The dialog ------------------------------------------------------------------------

bool TThesaurus::InitDialog() {
  // Only one dialog exists at a time; a second call brings the open one forward and returns false,
  // so the caller leaves the running lookup alone.
  if (dialog_open_) {
    if (dialog_ && dialog_->Visible()) dialog_->BringToFront();
    return false;
  }
  // The dialog belongs to this component's owner; FreeNotification lets Notification learn when
  // the form is destroyed elsewhere.
  TThesaurusDialog* d = new TThesaurusDialog(Owner());
  dialog_ = d;
  d->FreeNotification(this);
  d->Font().SetSize(8);
  d->ContextEdit->Items().Assign(topic_history_);
  dialog_open_ = true;
  d->SetCaption(DialogCaption);
  d->SetFormStyle(DialogStyle);
  // The first dialog is centred on the screen; later ones reopen where CancelButtonClick saved the
  // previous one's bounds.
  if (position_known_)
    d->SetBounds(saved_bounds_.Left, saved_bounds_.Top, saved_bounds_.Width, saved_bounds_.Height);
  else
    d->SetBounds(Screen().Width() / 2 - d->Width() / 2, Screen().Height() / 2 - d->Height() / 2, d->Width(),
                 d->Height());
  position_known_ = true;

  d->LookupButton->OnClick = [this](TObject* sender) { LookupButtonClick(sender); };
  d->ReplaceButton->OnClick = [this](TObject* sender) { ReplaceButtonClick(sender); };
  d->CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };
  d->ContextEdit->OnChange = [this](TObject* sender) { ContextEditChange(sender); };
  const TNotifyEvent lookup_click = [this](TObject* sender) { LookupClick(sender); };
  const TNotifyEvent reverse_click = [this](TObject* sender) { ReverseClick(sender); };
  (DoubleClicks ? d->Lookup->OnDblClick : d->Lookup->OnClick) = lookup_click;
  for (TListBox* list : d->word_lists()) (DoubleClicks ? list->OnDblClick : list->OnClick) = reverse_click;
  // A dialog closed other than by its buttons (the window's close box) closes as Cancel.
  d->OnClose = [this](TObject* sender, TCloseAction&) {
    // CancelButtonClick clears dialog_open_ first, so a close it set off itself does not run it a
    // second time.
    if (dialog_open_ && sender == dialog_) CancelButtonClick(sender);
  };
  return true;
}

void TThesaurus::ClearLookup() {
  if (dialog_) dialog_->Lookup->Clear();
  // The list is emptied before the entries are freed, so no item is left pointing at a freed
  // entry.
  lookup_entries_.clear();
}

TEntry* TThesaurus::entry_of_item(int index) const {
  if (!dialog_ || index < 0 || index >= dialog_->Lookup->Count()) return nullptr;
  const void* attached = dialog_->Lookup->Items().Objects(index);
  // An item's object counts only if it is one of lookup_entries_; the "Not Found." item and any
  // foreign pointer give nullptr.
  for (const auto& entry : lookup_entries_)
    if (entry.get() == attached) return entry.get();
  return nullptr;
}

void TThesaurus::WordLookup(const std::string& Word) {
  if (!dialog_) return;
  ScopedFlag busy(busy_);  // also when a damaged file makes a read fail half-way
  ClearLookup();
  std::uint16_t node = 0;
  // An unknown word lists the single item "Not Found.", with no entry attached.
  if (!PLookup(Word, node)) {
    dialog_->Lookup->Items().Add(kWordNotFound);
    return;
  }
  TForwardNode found;
  found.Retrieve(node, buffers_.NodeTable, buffers_.LinkData);
  // Each link packs an entry number and a part of speech: entry = link / kLinkFactor, part = link
  // % kLinkFactor.
  for (const std::uint16_t link : found.EntryLinks) {
    auto entry = std::make_unique<TEntry>();
    entry->retrieve(std::uint16_t(link / thr::kLinkFactor), buffers_.MasterIndex, buffers_.IndexingData);
    entry->PartOfSpeech = link % thr::kLinkFactor;
    std::string text;
    GetWord(text, entry->TopicNode);
    text += kPartOfSpeechSuffix[entry->PartOfSpeech];
    // An entry reached as a topic (the context part) is shown at once; the others wait for a click
    // on their item.
    if (entry->PartOfSpeech == thr::kContext) ShowContext(entry.get());
    lookup_entries_.push_back(std::move(entry));
    // The item points at the entry now owned by lookup_entries_, which keeps it alive until the
    // next ClearLookup.
    dialog_->Lookup->Items().AddObject(text, lookup_entries_.back().get());
  }
}

void TThesaurus::ShowContext(TEntry* Entry) {
  if (!dialog_ || !Entry) return;
  ScopedFlag busy(busy_);  // also when a damaged file makes a read fail half-way
  TThesaurusDialog& d = *dialog_;
  std::string topic;
  GetWord(topic, Entry->TopicNode);
  // A topic already in the box is selected where it is; a new one goes to the top, so the box
  // lists the newest first.
  int topic_index = d.ContextEdit->Items().IndexOf(topic);
  if (topic_index < 0) {
    d.ContextEdit->Items().Insert(0, topic);
    topic_index = 0;
  }
  // If this raises OnChange, busy_ is set and ContextEditChange returns at once.
  d.ContextEdit->SetItemIndex(topic_index);

  const std::vector<std::uint16_t>* lists[] = {&Entry->Nouns, &Entry->Verbs, &Entry->Adjectives, &Entry->Adverbs};
  const auto sheets = d.sheets();
  const auto boxes = d.word_lists();
  for (std::size_t i = 0; i < 4; ++i) {
    TStringList words;
    std::string word;
    for (const std::uint16_t node : *lists[i]) {
      GetWord(word, node);
      words.Add(word);
    }
    boxes[i]->Items().Assign(words);
    // A part of speech with no words has its tab hidden.
    sheets[i]->SetTabVisible(!lists[i]->empty());
  }
  // A topic opens on its first part of speech that has words (nouns when it has any); a
  // word reached as a part of speech opens on that page. A hidden page is never made the
  // active one: its tab is not there, and its empty list would show under another tab.
  const bool whole_topic = Entry->PartOfSpeech == thr::kContext || Entry->PartOfSpeech > thr::kAdverb;
  // Parts 1 to 4 are noun to adverb, so the page is PartOfSpeech - 1: a verb (2) opens page 1.
  std::size_t shown = whole_topic ? 0 : std::size_t(Entry->PartOfSpeech - 1);
  if (!sheets[shown]->TabVisible()) {
    const auto first = std::find_if(sheets.begin(), sheets.end(), [](TTabSheet* s) { return s->TabVisible(); });
    // If every tab is hidden, the page chosen above stays.
    if (first != sheets.end()) shown = std::size_t(first - sheets.begin());
  }
  d.PageControl->SetActivePage(sheets[shown]);
  if (whole_topic) {
    // A whole topic has no word of its own to mark, so nothing is selected.
    boxes[shown]->SetItemIndex(-1);
    return;
  }
  // The word in the edit is selected in its list when it is there.
  const int at = boxes[shown]->Items().IndexOf(d.WordEdit->Text());
  if (at >= 0) boxes[shown]->SetItemIndex(at);
}

void TThesaurus::SetBoundsInScreen(const TRect& R) {
  // Delegates to the free function of the same name, working on the open dialog only.
  if (dialog_) lx::SetBoundsInScreen(*dialog_, R);
}

// ---- Handlers ----------------------------------------------------------------------------

void TThesaurus::LookupButtonClick(TObject*) {
  // busy_ blocks starting a lookup while another is still filling the lists.
  if (!dialog_ || busy_) return;
  const std::string word = dialog_->WordEdit->Text();
  // An empty edit does nothing.
  if (!word.empty()) WordLookup(word);
}

void TThesaurus::LookupClick(TObject*) {
  if (!dialog_ || busy_) return;
  if (TEntry* entry = entry_of_item(dialog_->Lookup->ItemIndex())) ShowContext(entry);
}

void TThesaurus::ReverseClick(TObject* Sender) {
  // Sender must be a list box, as the four word lists are; anything else is ignored.
  auto* list = dynamic_cast<TCustomListBox*>(Sender);
  if (!dialog_ || busy_ || !list) return;
  const int index = list->ItemIndex();
  if (index < 0) return;
  // The picked word becomes the word looked up, so clicking from synonym to synonym walks the
  // thesaurus.
  dialog_->WordEdit->SetText(list->Items()[index]);
  LookupButtonClick(Sender);
}

void TThesaurus::ContextEditChange(TObject* Sender) {
  if (!dialog_ || busy_) return;
  const int index = dialog_->ContextEdit->ItemIndex();
  if (index < 0) return;
  // Choosing a topic looks that topic up as a word.
  dialog_->WordEdit->SetText(dialog_->ContextEdit->Items()[index]);
  LookupButtonClick(Sender);
}

void TThesaurus::ReplaceButtonClick(TObject* Sender) {
  if (!dialog_) return;
  const std::string chosen = dialog_->WordEdit->Text();
  // The word is kept in chosen because CancelButtonClick clears replacement_; it is stored only
  // after the close, and the mrCancel set here is the result CancelButtonClick then keeps.
  dialog_->SetModalResult(mrCancel);
  CancelButtonClick(Sender);
  replacement_ = chosen;
}

void TThesaurus::CancelButtonClick(TObject*) {
  if (!dialog_open_) return;
  while (busy_) HandleMessage();
  // No lookup is filling the lists by now (the loop above handles messages until busy_ drops); an
  // empty replacement means a cancel returns nothing.
  replacement_.clear();
  // With DemandLoad the buffers go with the dialog; otherwise they stay for the next lookup.
  if (DemandLoad) SetLoaded(false);
  ClearLookup();
  // dialog_open_ drops before the form is touched, so the OnClose and Notification calls this sets
  // off do not run the close again.
  dialog_open_ = false;
  TThesaurusDialog* d = dialog_;
  dialog_ = nullptr;
  if (!d) return;  // the dialog went away on its own
  // Topics and bounds are saved for the next InitDialog.
  topic_history_.Assign(d->ContextEdit->Items());
  saved_bounds_ = {d->Left(), d->Top(), d->Width(), d->Height()};
  // Release frees the form later, so the notification link is cut first and Notification ignores
  // its going.
  d->RemoveFreeNotification(this);
  // Whatever closed it, the dialog's modal loop ends and it takes no more input.
  if (d->Modal()) {
    // A modal dialog leaves its ShowModal loop through ModalResult; a result already set, such as
    // Replace's mrCancel, is kept.
    if (d->ModalResult() == mrNone) d->SetModalResult(mrCancel);
  } else {
    // A non-modal dialog, as from LookupWord, is hidden instead.
    d->Hide();
  }
  d->Release();
}

void TThesaurus::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only the removal of this component's own dialog matters.
  if (operation != opRemove || !component || component != dialog_) return;
  // The form is already going, so dialog_ is cleared first; CancelButtonClick then resets the
  // state and stops before touching the form.
  dialog_ = nullptr;
  if (dialog_open_) CancelButtonClick(nullptr);
}

// ---- Ways in -------------------------------------------------------------------------------

bool TThesaurus::load_for_dialog() {
  // With DemandLoad off, the thesaurus may still be loaded from the last dialog, and this does
  // nothing.
  SetLoaded(true);
  if (loaded_) return true;
  MessageDlg(kUnableToLoadThesaurus, mtError, TMsgDlgButtons{mbOK});
  CancelButtonClick(nullptr);
  return false;
}

// Control is handed on as a text control, or as null when it is not one.
void TThesaurus::Lookup(TComponent* Control) { ParserLookup(GetGenericParser(dynamic_cast<ITextControl*>(Control))); }

void TThesaurus::ParserLookup(std::unique_ptr<TParser> Parser) {
  // The parser of a lookup already running stays in place.
  if (!InitDialog()) return;
  current_parser_ = std::move(Parser);
  // Without a parser, the dialog just opened is closed again.
  if (!current_parser_) {
    CancelButtonClick(nullptr);
    return;
  }
  try {
    lookup_at_caret();
  } catch (...) {
    // On a throw, such as a damaged file, the dialog is closed and the parser freed before the
    // exception passes on.
    if (dialog_open_) CancelButtonClick(nullptr);
    current_parser_.reset();
    throw;
  }
  current_parser_.reset();
}

void TThesaurus::lookup_at_caret() {
  TParser& parser = *current_parser_;
  // The word at the caret is read and selected before the thesaurus is loaded.
  parser.StartAtCursor();
  parser.AdjustToWord();
  std::string word;
  parser.NextWord(word);
  parser.SelectWord();
  if (!load_for_dialog()) return;
  // The word is looked up in lower case; match_first_capital later puts its first capital back on
  // the replacement.
  dialog_->WordEdit->SetText(AsciiLowerCase(word));
  LookupButtonClick(nullptr);

  TRect sel;
  parser.GetSelPosition(sel);
  // A Left of -1 gives no position, and the dialog keeps its saved or centred place.
  if (sel.Left != -1) {
    const int w = dialog_->Width(), h = dialog_->Height();
    // The dialog goes below the word when the screen is taller than the dialog plus the word's
    // bottom, else above it, 2 pixels clear. For example, screen 768, h 200 and sel.Bottom 600
    // give 768 > 800, false, so top = sel.Top - 202.
    const int top = Screen().Height() > h + sel.Bottom ? sel.Bottom + kGap : sel.Top - h - kGap;
    // This TRect carries width and height in Right and Bottom, the way SetBoundsInScreen reads it.
    SetBoundsInScreen(TRect{sel.Left, top, w, h});
  }
  dialog_->ShowModal();
  // Replace and the close box have already run CancelButtonClick; if neither did, it runs here.
  if (dialog_open_) CancelButtonClick(nullptr);
  // The replacement is empty after a cancel, and the text is left as it was.
  if (replacement_.empty()) return;
  match_first_capital(word, replacement_);
  parser.ReplaceWord(replacement_);
}

std::string TThesaurus::LookupWord(const std::string& Word) {
  // While a dialog is open, nothing is looked up and an empty string is returned.
  if (!InitDialog()) return {};
  try {
    if (!load_for_dialog()) return {};
    dialog_->WordEdit->SetText(AsciiLowerCase(Word));
    LookupButtonClick(nullptr);
    dialog_->Show();
    // This loop handles messages until a button, the close box or Notification clears
    // dialog_open_; program termination cancels.
    while (dialog_open_) {
      if (Application().Terminated()) {
        CancelButtonClick(nullptr);
        break;
      }
      HandleMessage();
    }
  } catch (...) {
    if (dialog_open_) CancelButtonClick(nullptr);
    throw;
  }
  // replacement_ holds the picked word, or is empty after a cancel.
  match_first_capital(Word, replacement_);
  return replacement_;
}

}  // namespace lx
