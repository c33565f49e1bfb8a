// Menu items and pop-up menus.
//
// A menu item has a caption ("-" makes a separator), a tag, enabled, visible and
// checked states, a click handler and items of its own (a submenu). An item frees the
// items it holds. A pop-up menu shows its items at a screen point; Popup returns when
// the menu has closed, and the chosen item's click arrives with the next processing of
// messages, as on the platform.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/ui/controls.h"

namespace lx {

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
  bool Checked = false;
  TNotifyEvent OnClick;

  bool IsLine() const { return Caption == "-"; }
  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* Parent() const { return parent_; }
  // Takes item into this item's list (out of its old parent's).
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Lets item go without freeing it.
  void Remove(TMenuItem* item);
  // Frees item index.
  void Delete(int index);
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  // The item whose caption is caption (without regard to "&" and case), or null.
  TMenuItem* Find(std::string_view caption) const;

  // Fires OnClick.
  virtual void Click();

  std::weak_ptr<char> alive_token() const { return alive_; }

 private:
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

enum TMenuAutoFlag : std::uint8_t { maAutomatic, maManual, maParent };

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The root item; the menu's items are its items.
  TMenuItem& Items() { return *items_; }
  const TMenuItem& Items() const { return *items_; }
  // Whether the backend may give the captions accelerators of its own when it shows
  // them; maManual shows the captions exactly as set.
  TMenuAutoFlag AutoHotkeys = maAutomatic;
  TComponent* PopupComponent = nullptr;
  TNotifyEvent OnPopup;

  // Shows the menu at a screen point and returns when it has closed; the chosen item's
  // click is posted to the message loop.
  void Popup(int x, int y);

 private:
  TMenuItem* items_;
};

}  // namespace lx
