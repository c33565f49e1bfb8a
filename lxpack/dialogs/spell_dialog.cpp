/*
 * Builds the stock spell dialog form: two labels, a read-only edit, a replacement edit, the
 * suggestion list and the buttons, each placed at fixed design coordinates in a small font. Every
 * button click is passed on to the dialog control (DC) as the command of the same name. DC calls
 * back by index to enable, show, read or set captions, and to ask for a layout pass. control_of
 * maps those indices to controls. DCResize then widens the left column and the two right columns
 * when their captions need more than the designed button width, moving the other columns right and
 * growing the form.
 */
#include "lxpack/dialogs/spell_dialog.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "host/ui/buttons.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/list_controls.h"
#include "lxpack/spell/dialog_control.h"

namespace lx {

namespace {

constexpr int kButtonWidth = 75;  // the designed width of every button
// With kMargin added this gives exactly kButtonWidth (71 + 4 = 75), so a column widens only when
// some caption measures more than 71 pixels.
constexpr int kStartWidth = 71;   // a caption up to this wide fits
constexpr int kMargin = 4;
// Added to the Cancel caption's width in DCResize, since that button's glyph takes room the other
// buttons don't need.
constexpr int kGlyphRoom = 22;  // the cancel button's glyph beside its caption

// Every button gets the same 75×22 size. The member-function pointer lets one helper bind each
// button to its own handler on this form.
TButton* button(TLorvexSpellDialog* form, int left, int top, const char* caption, std::int32_t help,
                void (TLorvexSpellDialog::*handler)(TObject*)) {
  TButton* b = make_control<TButton>(form, form, left, top, kButtonWidth, 22);
  b->SetCaption(caption);
  b->HelpContext = help;
  b->OnClick = [form, handler](TObject* sender) { (form->*handler)(sender); };
  return b;
}

// The width given is the caption's in the design font; the label then sizes itself to
// its caption in the font it is shown with, so no caption is cut off.
TLabel* label(TLorvexSpellDialog* form, int left, int top, int width, const char* caption) {
  TLabel* l = make_control<TLabel>(form, form, left, top, width, 13);
  l->SetCaption(caption);
  return l;
}

// Edits are 21 pixels high to match the list's top at 56 with rows 24 pixels apart (8, 32).
TEdit* edit(TLorvexSpellDialog* form, int left, int top, int width, std::int32_t help) {
  TEdit* e = make_control<TEdit>(form, form, left, top, width, 21);
  e->HelpContext = help;
  return e;
}

}  // namespace

TLorvexSpellDialog::TLorvexSpellDialog(TComponent* owner) : TForm(owner) {
  SetCaption("Spell Check");
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetFormStyle(fsStayOnTop);
  SetColor(clBtnFace);
  // A negative height gives the character height in pixels rather than the cell height, so -11 is
  // the design font that every coordinate below assumes.
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  font.SetColor(clWindowText);
  font.SetStyle({});
  SetFont(font);
  // Keeps the current size while placing the form; the client size set next fixes the real extent.
  SetBounds(169, 327, Width(), Height());
  SetClientWidth(386);
  SetClientHeight(157);

  ErrorLabel = label(this, 8, 8, 53, "Not Found:");
  ActionLabel = label(this, 8, 32, 68, "&Replace With:");
  NotFound = edit(this, 96, 8, 281, 912);
  NotFound->SetReadOnly(true);
  WordEdit = edit(this, 96, 32, 121, 913);
  SuggestBox = make_control<TListBox>(this, this, 96, 56, 121, 97);
  SuggestBox->SetItemHeight(13);
  SuggestBox->HelpContext = 914;
  using D = TLorvexSpellDialog;
  ChangeAll = button(this, 224, 32, "&Change All", 900, &D::ChangeAllClick);
  Change = button(this, 304, 32, "C&hange", 901, &D::ChangeClick);
  IgnoreAll = button(this, 224, 56, "&Ignore All", 902, &D::IgnoreAllClick);
  Ignore = button(this, 304, 56, "I&gnore", 903, &D::IgnoreClick);
  Add = button(this, 224, 80, "&Add", 904, &D::AddClick);
  AutoCorrect = button(this, 304, 80, "Au&to-Correct", 905, &D::AutoCorrectClick);
  Help = button(this, 224, 131, "Hel&p", 0, &D::HelpClick);
  Suggest = button(this, 8, 59, "S&uggest", 906, &D::SuggestClick);
  Start = button(this, 8, 83, "Start", 907, &D::StartClick);
  UndoLast = button(this, 8, 107, "Undo &Last", 908, &D::UndoLastClick);
  Options = button(this, 8, 131, "&Options", 909, &D::OptionsClick);
  // Built as a glyph button of cancel kind, not through button(), so its width needs the extra
  // kGlyphRoom in DCResize.
  Cancel = make_control<TBitBtn>(this, this, 304, 131, kButtonWidth, 22);
  Cancel->SetKind(bkCancel);  // the form's cancel button: Escape presses it
  Cancel->HelpContext = 911;
  Cancel->OnClick = [this](TObject* sender) { CancelClick(sender); };
  SuggestLabel = label(this, 8, 57, 61, "&Suggestions:");
  // Created after all the controls, because its setup below hands it the replacement edit and the
  // suggestion list.
  DC = new TDialogControl(this);

  ErrorLabel->SetFocusControl(NotFound);
  ActionLabel->SetFocusControl(WordEdit);
  SuggestLabel->SetFocusControl(SuggestBox);
  // Options, Help and Cancel stay enabled. The remaining buttons wait until DC1ChangeEnabled turns
  // them on for a word.
  for (TButton* b : {ChangeAll, Change, IgnoreAll, Ignore, Add, AutoCorrect, Suggest, Start, UndoLast})
    b->SetEnabled(false);
  // The position in this array becomes each control's tab order. The word-level actions come
  // first, so Tab starts among them.
  TWinControl* const tab_order[] = {ChangeAll,  Change,  IgnoreAll, Ignore,   Add,     AutoCorrect, NotFound, WordEdit,
                                    SuggestBox, Suggest, Start,     UndoLast, Options, Help,        Cancel};
  for (int i = 0; i < int(std::size(tab_order)); ++i) tab_order[i]->SetTabOrder(i);
  // Enter in the replacement or the suggestion list changes the word.
  Change->SetDefault(true);

  // The callbacks are set only once every control exists, because each one looks its control up by
  // index.
  DC->SetWordEdit(WordEdit);
  DC->SetSuggestions(SuggestBox);
  DC->OnChangeEnabled = [this](TObject* sender, int index, bool value) { DC1ChangeEnabled(sender, index, value); };
  DC->OnChangeVisible = [this](TObject* sender, int index, bool value) { DC1ChangeVisible(sender, index, value); };
  DC->OnGetCaption = [this](TObject* sender, int index, std::string& str) { DC1GetCaption(sender, index, str); };
  DC->OnSetCaption = [this](TObject* sender, int index, const std::string& str) { DC1SetCaption(sender, index, str); };
  DC->OnResize = [this](TObject* sender) { DCResize(sender); };
}

// ---- Buttons ---------------------------------------------------------------------------

void TLorvexSpellDialog::ChangeAllClick(TObject*) { DC->ChangeAll(); }
void TLorvexSpellDialog::ChangeClick(TObject*) { DC->Change(); }
void TLorvexSpellDialog::IgnoreAllClick(TObject*) { DC->IgnoreAll(); }
void TLorvexSpellDialog::IgnoreClick(TObject*) { DC->Ignore(); }
void TLorvexSpellDialog::AddClick(TObject*) { DC->Add(); }
void TLorvexSpellDialog::AutoCorrectClick(TObject*) { DC->AutoCorrect(); }
void TLorvexSpellDialog::SuggestClick(TObject*) { DC->Suggest(); }
void TLorvexSpellDialog::StartClick(TObject*) { DC->Start(); }
void TLorvexSpellDialog::UndoLastClick(TObject*) { DC->UndoLast(); }
void TLorvexSpellDialog::OptionsClick(TObject*) { DC->Options(); }
void TLorvexSpellDialog::HelpClick(TObject*) { DC->Help(); }
void TLorvexSpellDialog::CancelClick(TObject*) { DC->Cancel(); }

// ---- Requests of the dialog control ----------------------------------------------------

TControl* TLorvexSpellDialog::control_of(int index) const {
  // The order here fixes what each request index means. The dcSuggestBox, dcWordEdit and dcChange
  // constants compared below must name the same positions, so reordering this list changes which
  // control every request reaches.
  TControl* const controls[] = {ChangeAll, Change,   IgnoreAll,  Ignore,     Add,        AutoCorrect,
                                Suggest,   Start,    UndoLast,   Options,    Help,       Cancel,
                                NotFound,  WordEdit, SuggestBox, ErrorLabel, ActionLabel};
  // A negative index or one past the 17 controls yields null; each caller then does nothing.
  if (index < 0 || index >= int(std::size(controls))) return nullptr;
  return controls[index];
}

void TLorvexSpellDialog::DC1ChangeEnabled(TObject*, int Index, bool Value) {
  TControl* c = control_of(Index);
  if (!c) return;
  c->SetEnabled(Value);
  // Focus moves only when a control is enabled; disabling never takes the focus anywhere.
  if (!Value) return;
  // The engine enables the replacement and the list only when it shows a misspelt word,
  // and Change alone (as Delete) for a repeated one: the focus goes where the user
  // answers, the first suggestion when there is one.
  if (Index == dcSuggestBox)
    focus_answer(SuggestBox->Count() > 0 ? static_cast<TWinControl*>(SuggestBox) : WordEdit);
  else if (Index == dcWordEdit)
    focus_answer(WordEdit);
  else if (Index == dcChange && !WordEdit->Enabled())
    focus_answer(Change);
}

void TLorvexSpellDialog::focus_answer(TWinControl* control) {
  if (control->CanFocus()) SetActiveControl(control);
}

void TLorvexSpellDialog::DC1ChangeVisible(TObject*, int Index, bool Value) {
  if (TControl* c = control_of(Index)) c->SetVisible(Value);
}

// The suggestion list has no caption of its own.
void TLorvexSpellDialog::DC1GetCaption(TObject*, int Index, std::string& Str) {
  // Writing a list's caption would make no sense, so both caption requests skip it and leave Str
  // unchanged.
  if (Index == dcSuggestBox) return;
  if (TControl* c = control_of(Index)) Str = c->Caption();
}

void TLorvexSpellDialog::DC1SetCaption(TObject*, int Index, const std::string& Str) {
  if (Index == dcSuggestBox) return;
  if (TControl* c = control_of(Index)) c->SetCaption(Str);
}

// ---- Layout ----------------------------------------------------------------------------

void TLorvexSpellDialog::DCCompare(const std::string& Text, int& Width) {
  Width = std::max(Width, WidgetSet().TextWidth(Font(), Text));
}

// Example: the widest left-column caption measures 80, so w = 84 and d = 9. The labels and left
// buttons become 84 wide, the edits, list and both button columns move 9 right, and the form grows
// 9.
void TLorvexSpellDialog::DCResize(TObject*) {
  const std::initializer_list<TControl*> left_column = {ErrorLabel, ActionLabel, SuggestLabel, Suggest,
                                                        Start,      UndoLast,    Options};
  int w = kStartWidth;
  for (TControl* c : left_column) DCCompare(c->Caption(), w);
  w += kMargin;
  if (w > kButtonWidth) {
    const int d = w - kButtonWidth;
    for (TControl* c : left_column) c->SetWidth(w);
    NotFound->SetLeft(NotFound->Left() + d);
    // The replacement edit and the list share NotFound's column, so they take its new left instead
    // of each adding d.
    WordEdit->SetLeft(NotFound->Left());
    SuggestBox->SetLeft(NotFound->Left());
    ChangeAll->SetLeft(ChangeAll->Left() + d);
    // IgnoreAll, Add and Help sit under ChangeAll, so they follow its left edge.
    for (TControl* c : std::initializer_list<TControl*>{IgnoreAll, Add, Help}) c->SetLeft(ChangeAll->Left());
    Change->SetLeft(Change->Left() + d);
    for (TControl* c : std::initializer_list<TControl*>{Ignore, AutoCorrect, Cancel}) c->SetLeft(Change->Left());
    SetWidth(Width() + d);
  }

  const std::initializer_list<TControl*> right_columns = {ChangeAll, Change,      IgnoreAll, Ignore,
                                                          Add,       AutoCorrect, Help,      Cancel};
  w = kStartWidth;
  for (TControl* c : right_columns) DCCompare(c->Caption(), w);
  // Cancel's caption competes only after its glyph room is added: a 60-pixel caption counts as 82.
  w = std::max(w, WidgetSet().TextWidth(Font(), Cancel->Caption()) + kGlyphRoom);
  w += kMargin;
  // Example: a right caption of 90 gives w = 94 and d = 19. Both right columns widen by 19, so the
  // Change column also shifts 19 past ChangeAll's growth. NotFound spans both columns and grows
  // 2d, and so does the form.
  if (w > kButtonWidth) {
    const int d = w - kButtonWidth;
    for (TControl* c : right_columns) c->SetWidth(w);
    Change->SetLeft(Change->Left() + d);
    for (TControl* c : std::initializer_list<TControl*>{Ignore, AutoCorrect, Cancel}) c->SetLeft(Change->Left());
    NotFound->SetWidth(NotFound->Width() + 2 * d);
    SetWidth(Width() + 2 * d);
  }
}

}  // namespace lx
