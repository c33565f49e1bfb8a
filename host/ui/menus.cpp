/*
 * Builds menus as trees of items, each holding raw pointers to its children and a back pointer to
 * its parent. Popup shows the root's items through the widgetset. It then posts the chosen item's
 * click, guarded by that item's alive token.
 */
#include "host/ui/menus.h"

#include <algorithm>

#include "host/core/application.h"
#include "host/core/code_page.h"

namespace lx {

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // Each child's destructor removes itself from this item's list, which is what lets this loop
  // end.
  Clear();
  if (parent_) parent_->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError("Menu index out of range (" + std::to_string(index) + ")");
  return items_[std::size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  // An item has one parent at a time, so it is taken out of its old list first.
  if (item->parent_) item->parent_->Remove(item);
  // Indexes outside the list are clamped, so Insert(-5, x) puts x first.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  if (!item || item->parent_ != this) return;
  std::erase(items_, item);
  item->parent_ = nullptr;
}

void TMenuItem::Delete(int index) { delete Items(index); }

void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

TMenuItem* TMenuItem::Find(std::string_view caption) const {
  for (TMenuItem* item : items_)
    if (AnsiSameText(StripHotkey(item->Caption), StripHotkey(caption))) return item;
  return nullptr;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu() { delete items_; }

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  TMenuItem* chosen = WidgetSet().TrackPopupMenu(*this, TPoint{x, y});
  if (!chosen) return;
  // The weak token expires when the item is destroyed, and Enabled is read at delivery, so an item
  // freed or disabled before the message is handled is not clicked.
  Application().post([alive = chosen->alive_token(), chosen] {
    if (!alive.expired() && chosen->Enabled) chosen->Click();
  });
}

}  // namespace lx
