// The configuration dialog's pages: the sheet base and the dictionaries page.
#include <algorithm>
#include <utility>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/forms.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/sheet_support.h"
#include "lxpack/lang/language_module.h"

namespace lx {

// ---- TConfigSheet ----------------------------------------------------------------------

TConfigSheet::TConfigSheet(TComponent* Owner, TPageControl* PageControl)
    : TTabSheet(Owner), page_control_(PageControl), form_(dynamic_cast<TCustomForm*>(Owner)) {
  // The panel is owned by the form when there is one, and parented to this sheet, which it fills.
  panel_ = make_control<TPanel>(Owner ? Owner : this, this);
  panel_->BevelInner = bvNone;
  panel_->BevelOuter = bvNone;
  panel_->SetCaption("");
  panel_->SetAlign(alClient);
  // Layout runs only while resizing_ is set, so none runs during the base constructor or after
  // destruction begins; derived layouts still guard against their own controls not being built
  // yet.
  panel_->OnResize = [this](TObject*) {
    if (resizing_) OnResize(this);
  };
  // The panel belongs to the form, which may free it before this sheet.
  panel_->FreeNotification(this);
  resizing_ = true;
}

TConfigSheet::~TConfigSheet() {
  // The panel may outlive the sheet, so its handler is cut before the sheet goes.
  resizing_ = false;
  if (panel_) panel_->OnResize = nullptr;
}

void TConfigSheet::Notification(TComponent* component, TOperation operation) {
  TTabSheet::Notification(component, operation);
  // Clearing the pointer when the form frees the panel keeps the destructor from touching a freed
  // panel.
  if (operation == opRemove && component == panel_) panel_ = nullptr;
}

void TConfigSheet::OnResize(TObject*) {}

void TConfigSheet::Join() { SetPageControl(page_control_); }

void TConfigSheet::TextWidth(const std::string& S, int& Width, TControl& Text) {
  // The text is measured with the owner form's canvas when the owner is a form, otherwise with the
  // widget set and this sheet's font.
  const int w = form_ ? form_->Canvas().TextWidth(S) : WidgetSet().TextWidth(Font(), S);
  Width = std::max(Width, w);
  Text.SetCaption(S);
}

void TConfigSheet::Resize() {
  TTabSheet::Resize();
  if (resizing_) OnResize(this);
}

// Draws a bevel width rings thick inside r, with top and left in top and bottom and right in
// bottom, shrinking r by one on each side per ring; r returns as the area inside the bevel, e.g.
// {0,0,10,10} with width 2 returns {2,2,8,8}.
void Frame3D(TCanvas& canvas, TRect& r, TColor top, TColor bottom, int width) {
  canvas.Pen.Width = 1;
  --r.Right;
  --r.Bottom;
  for (; width > 0; --width) {
    canvas.Pen.Color = top;
    canvas.MoveTo(r.Left, r.Bottom);
    canvas.LineTo(r.Left, r.Top);
    canvas.LineTo(r.Right, r.Top);
    canvas.Pen.Color = bottom;
    canvas.LineTo(r.Right, r.Bottom);
    canvas.LineTo(r.Left - 1, r.Bottom);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  }
  ++r.Right;
  ++r.Bottom;
}

// ---- The arrow pictures ----------------------------------------------------------------

namespace {

// One 16 x 16 arrow pointing up: a head of rows 2 to 8 widening by a pixel on each
// side per row, and a four-pixel shaft below it.
bool in_up_arrow(int x, int y) {
  // Row 2 covers columns 7 to 8 and each row below adds a column on each side, so row 8 covers 1
  // to 14; rows 9 to 13 are the shaft, columns 6 to 9.
  if (y >= 2 && y <= 8) return x >= 7 - (y - 2) && x <= 8 + (y - 2);
  if (y >= 9 && y <= 13) return x >= 6 && x <= 9;
  return false;
}

// The enabled arrow (red with a black outline) and its greyed form, side by side.
TBitmap arrow_bitmap(bool up) {
  const TColor background = clOlive;
  TBitmap b(32, 16, background);
  // The down arrow is the up arrow mirrored top to bottom; points outside the 16 x 16 cell count
  // as outside, so arrow pixels at the cell's edge get the outline.
  const auto inside = [up](int x, int y) {
    return x >= 0 && x < 16 && y >= 0 && y < 16 && in_up_arrow(x, up ? y : 15 - y);
  };
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (!inside(x, y)) continue;
      // A pixel with any of its four neighbours outside is outline: black in the enabled copy, and
      // grey in the greyed copy at x + 16.
      const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      b.SetPixel(x, y, edge ? clBlack : clRed);
      b.SetPixel(16 + x, y, edge ? clGray : clSilver);
    }
  }
  // The olive background is drawn as transparent, so only the arrow shows on the button.
  b.Transparent = true;
  b.TransparentColor = background;
  return b;
}

}  // namespace

void register_arrow_bitmaps() {
  // The local static runs the registration on the first call only, however many sheets are built.
  static const bool done = [] {
    register_bitmap_resource("LX_UP", arrow_bitmap(true));
    register_bitmap_resource("LX_DOWN", arrow_bitmap(false));
    return true;
  }();
  (void)done;
}

// ---- TDictSheet ------------------------------------------------------------------------

TDictSheet::TDictSheet(TComponent* Owner, TPageControl* PageControl) : TConfigSheet(Owner, PageControl) {
  SetTabName("Dictionaries");
  register_arrow_bitmaps();
  TBitmap up, down;
  up.LoadFromResourceName("LX_UP");
  down.LoadFromResourceName("LX_DOWN");
  TComponent* owner = Owner ? Owner : this;
  // Both dictionary lists are owner-drawn with rows 14 high and share the drawing, mouse and key
  // handlers, which tell the lists apart by Sender.
  const auto list = [this, owner](TWinControl* parent, std::int32_t help) {
    auto* l = make_control<TListBox>(owner, parent);
    l->SetStyle(lbOwnerDrawFixed);
    l->SetItemHeight(14);
    l->HelpContext = help;
    l->OnDrawItem = [this](TWinControl* c, int index, TRect r, TOwnerDrawState state) { DrawItem(c, index, r, state); };
    l->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { MMouseUp(s, b, sh, x, y); };
    l->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState sh) { ListKeyDown(s, key, sh); };
    return l;
  };
  // Each arrow pair sits at x 8, up at top 16 and down at top 40, and shares MoveDict, which reads
  // the list and direction from the button clicked.
  const auto arrow = [this, owner](TWinControl* parent, int top, const TBitmap& glyph) {
    auto* b = make_control<TSpeedButton>(owner, parent);
    b->SetBounds(8, top, 23, 23);
    b->SetGlyph(glyph);
    b->OnClick = [this](TObject* s) { MoveDict(s); };
    return b;
  };
  // Wraps a member handler into an event callback bound to this sheet.
  const auto click = [this](void (TDictSheet::*handler)(TObject*)) {
    return [this, handler](TObject* s) { (this->*handler)(s); };
  };

  MainGroup = make_control<TGroupBox>(owner, panel_);
  MainGroup->SetCaption(" Main Dictionaries: ");
  MainList = list(MainGroup, 800);
  // The two Add buttons share AddClick, and the two Remove buttons share RemoveClick; each handler
  // compares Sender with the main button to pick the list.
  MainAdd = make_button(owner, MainGroup, "&Add", 801, click(&TDictSheet::AddClick));
  MainRemove = make_button(owner, MainGroup, "&Remove", 802, click(&TDictSheet::RemoveClick));
  MainUp = arrow(MainGroup, 16, up);
  MainDown = arrow(MainGroup, 40, down);
  UserGroup = make_control<TGroupBox>(owner, panel_);
  UserGroup->SetCaption(" User Dictionaries: ");
  UserList = list(UserGroup, 803);
  UserAdd = make_button(owner, UserGroup, "A&dd", 804, click(&TDictSheet::AddClick));
  UserRemove = make_button(owner, UserGroup, "R&emove", 805, click(&TDictSheet::RemoveClick));
  UserNew = make_button(owner, UserGroup, "&New", 806, click(&TDictSheet::NewUserClick));
  UserUp = arrow(UserGroup, 16, up);
  UserDown = arrow(UserGroup, 40, down);
  AddToLabel = make_control<TLabel>(owner, UserGroup);
  AddToLabel->SetLeft(8);
  AddToLabel->SetCaption("Add Words &To:");
  AddToCombo = make_control<TComboBox>(owner, UserGroup);
  AddToCombo->HelpContext = 807;
  AddToCombo->OnChange = click(&TDictSheet::AddToChange);
  AddToCombo->OnClick = click(&TDictSheet::AddToClick);
  AddToLabel->SetFocusControl(AddToCombo);
}

TDictSheet::~TDictSheet() = default;

void TDictSheet::LanguageChange(const TLanguageModule& Module) {
  module_ = &Module;
  SetTabName(Module.Captions[capDictionariesTab]);
  MainGroup->SetCaption(Module.Captions[capMainDictionariesGroup]);
  UserGroup->SetCaption(Module.Captions[capUserDictionariesGroup]);
  // The button width restarts from 61 for each language and grows to the widest of the five
  // captions, plus 4; e.g. a widest caption of 70 pixels gives 74.
  B = 61;
  const std::pair<TCaptionIndex, TButton*> buttons[] = {{capMainDictionaryAdd, MainAdd},
                                                        {capMainDictionaryRemove, MainRemove},
                                                        {capUserDictionaryAdd, UserAdd},
                                                        {capUserDictionaryRemove, UserRemove},
                                                        {capUserDictionaryNew, UserNew}};
  for (const auto& [index, button] : buttons) TextWidth(Module.Captions[index], B, *button);
  B += 4;
  AddToLabel->SetCaption(Module.Captions[capAddWordsToLabel]);
  // The combo starts 3 pixels right of the label's end, but never left of 96.
  L = std::max(96, AddToLabel->Width() + AddToLabel->Left() + 3);
  Resize();
}

void TDictSheet::OnResize(TObject*) {
  if (!AddToCombo) return;  // not built yet
  const TPanel& p = *panel_;
  TGroupBox& m = *MainGroup;
  // The main group takes the upper half of the panel less margins, and the user group the rest
  // below it; e.g. a panel 300 high gives a main group 133 high and a user group 143 high from top
  // 149.
  m.SetBounds(8, 8, p.Width() - 16, p.Height() / 2 - 17);
  // The lists start at 40, right of the arrow buttons, and end left of the button column; the user
  // list keeps the main list's width and leaves 51 at its group's bottom for the add-words-to row.
  MainList->SetBounds(40, 16, m.Width() - B - 55, m.Height() - 24);
  MainAdd->SetBounds(m.Width() - B - 8, 16, B, 23);
  MainRemove->SetBounds(MainAdd->Left(), 40, B, 23);
  TGroupBox& u = *UserGroup;
  u.SetBounds(8, m.Top() + m.Height() + 8, p.Width() - 16, p.Height() - m.Height() - 24);
  UserList->SetBounds(40, 16, MainList->Width(), u.Height() - 51);
  UserAdd->SetBounds(MainAdd->Left(), 16, B, 23);
  UserRemove->SetBounds(MainAdd->Left(), 40, B, 23);
  UserNew->SetBounds(MainAdd->Left(), 64, B, 23);
  // The combo's right edge lines up with the user list's right edge, at 40 plus the list width.
  AddToCombo->SetBounds(L, u.Height() - 29, UserList->Width() - L + 40, 21);
  AddToLabel->SetTop(u.Height() - 25);
}

// ---- The configuration shown -----------------------------------------------------------

namespace {
// Returns the object of a row, or null for an index out of range; main rows hold their entries as
// TUser pointers too.
TUser* entry_of(const TListBox& list, int index) {
  return index >= 0 && index < list.Count() ? static_cast<TUser*>(list.Items().Objects(index)) : nullptr;
}
}  // namespace

void TDictSheet::SetConfig(TConfiguration* Configuration) {
  config_ = Configuration;
  MainList->Items().Clear();
  UserList->Items().Clear();
  // Main entries are stored cast to TUser, so entry_of and DrawItem treat both lists alike.
  for (const auto& m : config_->Mains) MainList->Items().AddObject(m->Title, static_cast<TUser*>(m.get()));
  for (const auto& u : config_->Users) UserList->Items().AddObject(ExtractFileName(u->FileName), u.get());
  // UserIndex is read before AddToFill, which overwrites it.
  const std::int32_t s = config_->UserIndex;
  AddToFill();
  // An index outside Users sets UserIndex to -1; a valid one whose dictionary is in the combo is
  // restored and selected; otherwise the value AddToFill set stays.
  if (s < 0 || s >= std::int32_t(config_->Users.size())) {
    config_->UserIndex = -1;
  } else if (const int i = AddToCombo->Items().IndexOfObject(config_->Users[std::size_t(s)].get()); i >= 0) {
    config_->UserIndex = s;
    AddToCombo->SetItemIndex(i);
  }
}

// Returns the position in Users of the entry with this pointer, or -1.
int TDictSheet::user_position(const TUser* entry) const {
  for (std::size_t i = 0; i < config_->Users.size(); ++i)
    if (config_->Users[i].get() == entry) return int(i);
  return -1;
}

void TDictSheet::AddToFill() {
  // The choice is remembered by entry pointer, not by row, because the rows are rebuilt and may
  // shift.
  const int selected = AddToCombo->ItemIndex();
  const TUser* remembered = selected >= 0 ? static_cast<TUser*>(AddToCombo->Items().Objects(selected)) : nullptr;
  AddToCombo->Items().Clear();
  // Only active dictionaries whose extension is ".udt" in any letter case are offered; ".dic"
  // files appear in the list but are never offered.
  for (const auto& u : config_->Users)
    if (u->Active && AnsiLowerCase(ExtractFileExt(u->FileName)) == ".udt")
      AddToCombo->Items().AddObject(ExtractFileName(u->FileName), u.get());
  const int again = remembered ? AddToCombo->Items().IndexOfObject(remembered) : -1;
  // The remembered dictionary stays chosen if it is still offered; otherwise the first offered one
  // is chosen, or none when nothing is offered. E.g. switching off the chosen one of two ".udt"
  // dictionaries moves the choice to the other.
  if (again >= 0) {
    AddToCombo->SetItemIndex(again);
    config_->UserIndex = user_position(remembered);
  } else if (AddToCombo->Items().Count() == 0) {
    AddToCombo->SetText("");
    config_->UserIndex = -1;
  } else {
    AddToCombo->SetItemIndex(0);
    config_->UserIndex = user_position(static_cast<TUser*>(AddToCombo->Items().Objects(0)));
  }
}

void TDictSheet::AddToChange(TObject*) {
  // A change of the combo marks the configuration modified; the chosen index itself is taken on
  // click.
  if (config_) config_->Modified = true;
}

void TDictSheet::AddToClick(TObject*) {
  if (!config_) return;
  const int i = AddToCombo->ItemIndex();
  // UserIndex is a position in Users, not a combo row, since the combo lists only some of the
  // dictionaries.
  config_->UserIndex = i >= 0 ? user_position(static_cast<TUser*>(AddToCombo->Items().Objects(i))) : -1;
}

// ---- Drawing and the indicator column --------------------------------------------------

void TDictSheet::DrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
  auto* list = dynamic_cast<TListBox*>(Control);
  if (!list || Index < 0) return;
  TCanvas& canvas = list->Canvas();
  canvas.FillRect(Rect);
  // An 11-pixel indicator square sits at the row's left inside a 2-pixel sunken bevel; the text
  // starts at 15, and a click left of 14 hits the square.
  TRect box{Rect.Left + 2, Rect.Top + 1, Rect.Left + 13, Rect.Bottom};
  Frame3D(canvas, box, cl3DDkShadow, cl3DLight, 2);
  box = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  const TColor brush = canvas.Brush.Color;
  const TUser* entry = entry_of(*list, Index);
  // The square is red when the row has no entry, and text-coloured when active (highlight text on
  // a selected row); an inactive one keeps the row's background, so it looks empty.
  if (!entry)
    canvas.Brush.Color = clRed;
  else if (entry->Active)
    canvas.Brush.Color = State.Contains(odSelected) ? clHighlightText : clBtnText;
  canvas.FillRect(box);
  // The row's brush is put back so the text is drawn on the row's background.
  canvas.Brush.Color = brush;
  canvas.TextOut(Rect.Left + 15, Rect.Top, list->Items()[Index]);
}

std::string TDictSheet::caption(TCaptionIndex index) const { return module_caption(module_, index); }

void TDictSheet::MMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int X, int) {
  auto* list = dynamic_cast<TListBox*>(Sender);
  // X below 14 is the indicator column drawn by DrawItem; clicks elsewhere only select the row.
  if (list && Button == mbLeft && X < 14) toggle_selected(*list);
}

void TDictSheet::ListKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
  auto* list = dynamic_cast<TListBox*>(Sender);
  if (!list) return;
  if (Key == VK_SPACE) {
    toggle_selected(*list);
    // Key is set to 0 so the list does not act on the key as well.
    Key = 0;
  } else if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssCtrl)) {
    const bool main = list == MainList;
    // The matching arrow button is passed as Sender, since MoveDict reads the list and direction
    // from it.
    MoveDict(Key == VK_UP ? (main ? MainUp : UserUp) : (main ? MainDown : UserDown));
    Key = 0;
  }
}

void TDictSheet::toggle_selected(TListBox& list) {
  if (!config_) return;
  TUser* entry = entry_of(list, list.ItemIndex());
  if (!entry) return;
  // Only switching a main dictionary on checks its file; switching one off, or switching any user
  // dictionary, goes ahead.
  if (&list == MainList && !entry->Active && !FileExists(entry->FileName)) {
    MessageDlg(entry->FileName + "\r\n\r\n" + SplitLines(caption(capCouldNotLocateMessage)), mtInformation,
               TMsgDlgButtons{mbOK});
    return;
  }
  config_->Modified = true;
  entry->Active = !entry->Active;
  list.Invalidate();
  // A user dictionary's state changes which ones can receive words, so the choice is rebuilt.
  if (&list == UserList) AddToFill();
}

// ---- Ordering, adding and removing -----------------------------------------------------

namespace {
template <class T>
void swap_entries(std::vector<std::unique_ptr<T>>& entries, int a, int b) {
  std::swap(entries[std::size_t(a)], entries[std::size_t(b)]);
}
}  // namespace

void TDictSheet::MoveDict(TObject* Sender) {
  if (!config_) return;
  const bool main = Sender == MainUp || Sender == MainDown;
  const bool up = Sender == MainUp || Sender == UserUp;
  TListBox& list = main ? *MainList : *UserList;
  const int i = list.ItemIndex();
  const int j = up ? i - 1 : i + 1;
  // Nothing moves with no selection or at either end; e.g. i 0 with up gives j -1.
  if (i < 0 || j < 0 || j >= list.Count()) return;
  // The configuration's vector and the list rows are swapped together, so row i keeps pointing at
  // entry i.
  if (main)
    swap_entries(config_->Mains, i, j);
  else
    swap_entries(config_->Users, i, j);
  list.Items().Exchange(i, j);
  list.SetItemIndex(j);
  config_->Modified = true;
  // The order changes user positions, so UserIndex is worked out again.
  if (!main) AddToFill();
}

void TDictSheet::AddClick(TObject* Sender) {
  if (!config_) return;
  const bool main = Sender == MainAdd;
  TOpenDialog dialog(nullptr);
  if (main) {
    dialog.DefaultExt = "dct";
    dialog.Filter = caption(capMainDictionaryFilter) + "|*.dct";
    dialog.Title = caption(capOpenMainDictionary);
    dialog.Options = TOpenOptions{ofPathMustExist, ofFileMustExist};
  } else {
    dialog.DefaultExt = "udt";
    dialog.Filter = caption(capUserDictionaryFilter) + "|*.udt;*.dic";
    dialog.Title = caption(capOpenUserDictionary);
    dialog.Options = TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist};
  }
  if (!dialog.Execute()) return;
  if (main) {
    auto entry = std::make_unique<TMain>(dialog.FileName);
    entry->ReadTitle();  // an unreadable dictionary raises here, before anything changed
    config_->Modified = true;
    config_->Mains.push_back(std::move(entry));
    TMain& added = *config_->Mains.back();
    // A dictionary added to an empty list is switched on; later ones keep the state they start
    // with.
    if (config_->Mains.size() == 1) added.Active = true;
    // The new row is selected, and its object points into Mains, which owns the entry.
    MainList->SetItemIndex(MainList->Items().AddObject(added.Title, static_cast<TUser*>(&added)));
  } else {
    config_->Modified = true;
    config_->Users.push_back(std::make_unique<TUser>(dialog.FileName));
    TUser& added = *config_->Users.back();
    if (config_->Users.size() == 1) added.Active = true;
    // User rows added here show the file name in lower case, while SetConfig shows it as stored.
    UserList->SetItemIndex(UserList->Items().AddObject(AnsiLowerCase(ExtractFileName(added.FileName)), &added));
    AddToFill();
  }
}

void TDictSheet::RemoveClick(TObject* Sender) {
  if (!config_) return;
  const bool main = Sender == MainRemove;
  TListBox& list = main ? *MainList : *UserList;
  const int i = list.ItemIndex();
  if (i < 0) return;
  config_->Modified = true;
  // The lists let go of the entry before it is freed.
  if (!main)
    if (const int c = AddToCombo->Items().IndexOfObject(entry_of(list, i)); c >= 0) AddToCombo->Items().Delete(c);
  list.Items().Delete(i);
  if (main)
    config_->Mains.erase(config_->Mains.begin() + i);
  else
    config_->Users.erase(config_->Users.begin() + i);
  // The selection stays on the same row, or moves to the new last row when the last one was
  // removed; e.g. removing row 2 of 3 selects row 1.
  if (list.Count() > 0) list.SetItemIndex(std::min(i, list.Count() - 1));
  if (!main) AddToFill();
}

void TDictSheet::NewUserClick(TObject*) {
  if (!config_) return;
  TSaveDialog dialog(nullptr);
  // The save dialog opens in the configuration file's folder.
  dialog.InitialDir = ExtractFileDir(config_->FileName);
  dialog.Title = caption(capNewUserDictionary);
  dialog.Filter = caption(capNewUserDictionaryFilter) + "|*.udt";
  dialog.DefaultExt = "udt";
  dialog.Options = TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofCreatePrompt, ofNoReadOnlyReturn};
  if (!dialog.Execute()) return;
  config_->Modified = true;
  config_->Users.push_back(std::make_unique<TUser>(dialog.FileName));  // made when first saved
  // No activation step follows here as it does in AddClick, so the entry keeps the state it starts
  // with.
  TUser& added = *config_->Users.back();
  UserList->SetItemIndex(UserList->Items().AddObject(AnsiLowerCase(ExtractFileName(added.FileName)), &added));
  AddToFill();
}

}  // namespace lx
