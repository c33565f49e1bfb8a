/*
 * Tracks the items of list boxes and combo boxes, and keeps each control's selection and display
 * in step with them. Every TListItems mutator first runs the TStringList operation and then
 * reports the change to its owner. The owner is the control that holds the list, so the control's
 * items_changed runs after the list is already updated and can read the new Count. Both controls
 * move their selection with follow_selection. The setters only notify the peer and repaint, while
 * the user_* and key handlers act as the user and fire Click and the change events.
 */
#include "host/ui/list_controls.h"

#include <algorithm>

#include "host/core/code_page.h"

namespace lx {

// ---- TListItems --------------------------------------------------------------------------

void TListItems::Put(int index, std::string s) {
  TStringList::Put(index, std::move(s));
  // Each mutator notifies only after the base operation, so the owner's handler sees the list as
  // it now is.
  tell(TItemsChange::Changed, index);
}

int TListItems::AddObject(std::string s, void* object) {
  // Inserted is told only when the count grew, so an add that leaves the list unchanged tells the
  // owner nothing.
  const int before = Count();
  const int i = TStringList::AddObject(std::move(s), object);
  if (Count() != before) tell(TItemsChange::Inserted, i);
  return i;
}

void TListItems::Insert(int index, std::string s, void* object) {
  TStringList::Insert(index, std::move(s), object);
  tell(TItemsChange::Inserted, index);
}

void TListItems::Delete(int index) {
  TStringList::Delete(index);
  tell(TItemsChange::Deleted, index);
}

void TListItems::Exchange(int a, int b) {
  TStringList::Exchange(a, b);
  tell(TItemsChange::Exchanged, a, b);
}

void TListItems::Clear() {
  TStringList::Clear();
  tell(TItemsChange::Reset);
}

void TListItems::AddStrings(const TStringList& source) {
  TStringList::AddStrings(source);
  tell(TItemsChange::Bulk);
}

void TListItems::Assign(const TStringList& source) {
  TStringList::Assign(source);
  tell(TItemsChange::Reset);
}

void TListItems::SetSorted(bool sorted) {
  TStringList::SetSorted(sorted);
  tell(TItemsChange::Bulk);
}

void TListItems::Sort() {
  TStringList::Sort();
  tell(TItemsChange::Bulk);
}

void TListItems::SetText(std::string_view text) {
  TStringList::SetText(text);
  tell(TItemsChange::Reset);
}

void TListItems::LoadFromFile(const std::string& file_name) {
  TStringList::LoadFromFile(file_name);
  tell(TItemsChange::Reset);
}

void TListItems::LoadFromStream(TStream& stream) {
  TStringList::LoadFromStream(stream);
  tell(TItemsChange::Reset);
}

namespace {
// Where a selection moves when the items change; -1 when it goes.
int follow_selection(int selected, TItemsChange change, int index, int count) {
  // No selection stays none whatever the change.
  if (selected < 0) return -1;
  switch (change) {
    // Inserting at or above the selection pushes it down, so with item 3 selected an insert at 3
    // makes it 4.
    case TItemsChange::Inserted: return index <= selected ? selected + 1 : selected;
    // Deleting the selected item drops the selection, while a deletion above it shifts it up, so
    // with 3 selected a delete at 1 makes it 2.
    case TItemsChange::Deleted: return index == selected ? -1 : index < selected ? selected - 1 : selected;
    case TItemsChange::Reset: return -1;
    // Exchanged, Changed and Bulk keep the same number, as long as it is still below the count.
    default: return selected < count ? selected : -1;
  }
}
}  // namespace

// ---- TCustomListBox ----------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* owner) : TCustomControl(owner) {
  // Defaults: a tab stop, window colour and a 121 by 97 box.
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 97);
}

// An index left past the end by edits through a plain TStringList& reads as -1, without the stored
// value being changed.
int TCustomListBox::ItemIndex() const { return item_index_ < items_.Count() ? item_index_ : -1; }

void TCustomListBox::SetItemIndex(int value) {
  // Any value outside -1 … Count-1 becomes -1, so setting 10 on three items clears the selection.
  if (value < -1 || value >= items_.Count()) value = -1;
  if (value == item_index_) return;
  item_index_ = value;
  changed(TPeerChange::ItemIndex);
  Invalidate();
}

void TCustomListBox::items_changed(TItemsChange change, int index, int) {
  item_index_ = follow_selection(item_index_, change, index, items_.Count());
  // A reset scrolls back to the top, and the clamp keeps TopIndex on an existing item, or 0 for an
  // empty list.
  if (change == TItemsChange::Reset) top_index_ = 0;
  top_index_ = std::clamp(top_index_, 0, std::max(0, items_.Count() - 1));
  changed(TPeerChange::Items);
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
  if (style == style_) return;
  style_ = style;
  changed(TPeerChange::Style);
  Invalidate();
}

// A stored height of 0 means the font's text height is measured on every call.
int TCustomListBox::ItemHeight() const { return item_height_ > 0 ? item_height_ : WidgetSet().TextHeight(Font()); }

void TCustomListBox::SetItemHeight(int value) {
  // Zero and negative values are ignored, so this setter cannot return the list to the font
  // height.
  if (value <= 0 || value == item_height_) return;
  item_height_ = value;
  changed(TPeerChange::Style);
  Invalidate();
}

void TCustomListBox::SetTopIndex(int value) {
  value = std::clamp(value, 0, std::max(0, items_.Count() - 1));
  if (value == top_index_) return;
  top_index_ = value;
  changed(TPeerChange::Scroll);
  Invalidate();
}

TRect TCustomListBox::ItemRect(int index) const {
  const int h = ItemHeight();
  // The rectangle is measured from TopIndex: with h 16 and TopIndex 3, item 5 starts at y 32 and
  // item 1 at y -32.
  const int top = (index - top_index_) * h;
  return {0, top, ClientWidth(), top + h};
}

int TCustomListBox::ItemAtPos(TPoint point, bool existing) const {
  const int h = ItemHeight();
  if (point.Y >= 0 && point.X >= 0 && point.X < ClientWidth() && h > 0) {
    // The row is the whole rows down from the top item: y 40 with h 16 and TopIndex 2 gives item
    // 4.
    const int i = top_index_ + point.Y / h;
    if (i < items_.Count()) return i;
  }
  return existing ? -1 : items_.Count();
}

void TCustomListBox::Paint() {
  TCanvas& canvas = Canvas();
  const int h = ItemHeight();
  // Rounding up counts a partly visible last row: a client height of 100 with h 16 draws 7 rows.
  const int visible_end = h > 0 ? top_index_ + (ClientHeight() + h - 1) / h : top_index_;
  const int selected = ItemIndex();
  for (int i = top_index_; i < std::min(items_.Count(), visible_end); ++i) {
    TOwnerDrawState state;
    if (i == selected) {
      state.Include(odSelected);
      if (Focused()) state.Include(odFocused);
    }
    if (!enabled_in_tree()) state.Include(odDisabled);
    // Brush and font are set before the owner-draw branch, so OnDrawItem receives a canvas already
    // coloured for the item's state.
    canvas.Brush.Color = i == selected ? clHighlight : Color();
    canvas.Brush.Style = bsSolid;
    canvas.Font = Font();
    if (i == selected) canvas.Font.SetColor(clHighlightText);
    const TRect r = ItemRect(i);
    // Owner drawing needs both a non-standard style and a handler; otherwise the item is drawn the
    // standard way.
    if (style_ != lbStandard && OnDrawItem) {
      OnDrawItem(this, i, r, state);
    } else {
      canvas.FillRect(r);
      canvas.TextOut(r.Left + 2, r.Top, items_[i]);
    }
  }
}

void TCustomListBox::user_select(int index) {
  if (!accepts_input()) return;
  if (CanFocus()) SetFocus();
  // Click fires even when index is out of range and the selection is left alone.
  if (index >= 0 && index < items_.Count()) SetItemIndex(index);
  Click();
}

void TCustomListBox::user_select_dbl(int index) {
  if (!accepts_input()) return;
  user_select(index);
  DblClick();
}

void TCustomListBox::user_mouse_down(TMouseButton button, TShiftState shift, int x, int y) {
  if (!accepts_input()) return;
  if (button == mbLeft) {
    // With existing set, a press below the last item gives -1 and selects nothing, though focus is
    // still taken.
    const int i = ItemAtPos({x, y}, true);
    if (CanFocus()) SetFocus();
    if (i >= 0) {
      SetItemIndex(i);
      Click();
    }
  }
  TCustomControl::user_mouse_down(button, shift, x, y);
}

// Returns true for Up, Down, Home and End even when the selection does not move, and false for
// every other key.
bool TCustomListBox::handle_key(std::uint16_t key, TShiftState) {
  int i = ItemIndex();
  switch (key) {
    // From no selection, both Up and Down land on item 0.
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(items_.Count() - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = items_.Count() - 1; break;
    default: return false;
  }
  // On an empty list End yields -1, and this guard keeps that from being set.
  if (items_.Count() > 0 && i != ItemIndex()) {
    SetItemIndex(i);
    Click();
  }
  return true;
}

// ---- TComboBox ---------------------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 145, 21);
}

int TComboBox::ItemIndex() const { return item_index_ < items_.Count() ? item_index_ : -1; }

void TComboBox::SetItemIndex(int value) {
  // There is no equality check, unlike the list box: every call notifies the peer and rewrites the
  // text. The base set_text is used so that a drop-down list does not loop back through IndexOf.
  if (value < -1 || value >= items_.Count()) value = -1;
  item_index_ = value;
  changed(TPeerChange::ItemIndex);
  TWinControl::set_text(value >= 0 ? items_[value] : std::string());
}

void TComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  style_ = style;
  changed(TPeerChange::Style);
}

// Setting the text of a drop-down list selects the item of that text (or none).
void TComboBox::set_text(const std::string& value) {
  if (style_ == csDropDownList) {
    SetItemIndex(items_.IndexOf(value));
    return;
  }
  // Editable styles take any text and leave item_index_ as it was.
  TWinControl::set_text(value);
}

void TComboBox::items_changed(TItemsChange change, int index, int) {
  item_index_ = follow_selection(item_index_, change, index, items_.Count());
  changed(TPeerChange::Items);
  // A drop-down list shows no text once its selection is gone, while editable styles keep what was
  // shown.
  if (style_ == csDropDownList && item_index_ < 0) TWinControl::set_text("");
}

void TComboBox::change() {
  if (OnChange && !in_teardown()) OnChange(this);
}

void TComboBox::user_select(int index) {
  // Unlike the list box, an out-of-range index does nothing at all and fires no events.
  if (!accepts_input() || index < 0 || index >= items_.Count()) return;
  if (CanFocus()) SetFocus();
  SetItemIndex(index);
  Click();
  // Events fire in the order Click, OnSelect, then OnChange.
  if (OnSelect && !in_teardown()) OnSelect(this);
  change();
}

void TComboBox::char_typed(char c) {
  if (style_ == csDropDownList) {
    // Typing a character selects the next item that starts with it.
    const int n = items_.Count();
    for (int k = 1; k <= n; ++k) {
      // The search starts after the current item and wraps, so the current item is tried last.
      // With 4 items and item 1 selected, the order is 2, 3, 0, 1; with none selected it is 0, 1,
      // 2, 3.
      const int i = (ItemIndex() + k + n) % n;
      // Empty items are skipped, and the first characters are compared without regard to case.
      if (!items_[i].empty() && AnsiSameText(items_[i].substr(0, 1), std::string(1, c))) {
        user_select(i);
        return;
      }
    }
    return;
  }
  // Control characters are dropped here; backspace is handled in handle_key.
  if (c < ' ') return;
  const std::string text = Text();
  // A MaxLength of 0 means no limit.
  if (MaxLength > 0 && int(text.size()) >= MaxLength) return;
  typed(text + c);
}

void TComboBox::typed(const std::string& text) {
  TWinControl::set_text(text);
  // Typed text drops the selection even when it matches an item exactly.
  item_index_ = -1;
  change();
}

bool TComboBox::handle_key(std::uint16_t key, TShiftState) {
  if (key == VK_BACK && style_ != csDropDownList) {
    const std::string text = Text();
    // Backspace removes the last byte, and still reports the key as handled when the text is
    // already empty.
    if (!text.empty()) typed(text.substr(0, text.size() - 1));
    return true;
  }
  if (key == VK_UP || key == VK_DOWN) {
    const int i = std::clamp(ItemIndex() + (key == VK_DOWN ? 1 : -1), 0, items_.Count() - 1);
    // The move goes through user_select, so OnSelect and OnChange fire as for a pick; at either
    // end nothing fires.
    if (items_.Count() > 0 && i != ItemIndex()) user_select(i);
    return true;
  }
  return false;
}

}  // namespace lx
