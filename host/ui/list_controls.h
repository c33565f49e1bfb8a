// Lists: the items of list controls, the list box (with owner drawing) and the combo box.
//
// The items are a string list, so every operation that fills a string list fills a
// list control too. Changes made through the items' own operations tell the control at
// once (selection kept in step, peer told); a change made through a plain TStringList&
// is seen when the control next looks (a selection past the end reads as none).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "host/core/string_list.h"
#include "host/ui/controls.h"

namespace lx {

enum class TItemsChange : std::uint8_t { Inserted, Deleted, Exchanged, Changed, Reset, Bulk };

class TItemsOwner {
 public:
  // index (and other, for an exchange) name the items concerned; -1 for many.
  virtual void items_changed(TItemsChange change, int index, int other) = 0;

 protected:
  ~TItemsOwner() = default;
};

class TListItems : public TStringList {
 public:
  explicit TListItems(TItemsOwner* owner) : owner_(owner) {}
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  void Put(int index, std::string s);
  int Add(std::string s) { return AddObject(std::move(s), nullptr); }
  int AddObject(std::string s, void* object);
  void Insert(int index, std::string s, void* object = nullptr);
  void Delete(int index);
  void Exchange(int a, int b);
  void Clear();
  void AddStrings(const TStringList& source);
  void Assign(const TStringList& source);
  void SetSorted(bool sorted);
  void Sort();
  void SetText(std::string_view text);
  void LoadFromFile(const std::string& file_name);
  void LoadFromStream(TStream& stream);

 private:
  void tell(TItemsChange change, int index = -1, int other = -1) {
    if (owner_) owner_->items_changed(change, index, other);
  }
  TItemsOwner* owner_;
};

enum TListBoxStyle : std::uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateItem : std::uint8_t { odSelected, odGrayed, odDisabled, odChecked, odFocused };
using TOwnerDrawState = EnumSet<TOwnerDrawStateItem, std::uint8_t>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// A list box. Painting draws the visible items from TopIndex down, each in its
// ItemRect, with the canvas brush and font colour set for its state (the highlight
// colours for the selected item); an owner-drawn list hands each item to OnDrawItem,
// a standard one fills the rectangle and writes the text 2 pixels in.
class TCustomListBox : public TCustomControl, protected TItemsOwner {
 public:
  explicit TCustomListBox(TComponent* owner);

  TListItems& Items() { return items_; }
  const TListItems& Items() const { return items_; }
  int Count() const { return items_.Count(); }
  // The selected item, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int value);
  void Clear() { items_.Clear(); }
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool value) { items_.SetSorted(value); }

  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle style);
  int ItemHeight() const;
  void SetItemHeight(int value);
  int TopIndex() const { return top_index_; }
  void SetTopIndex(int value);
  TBorderStyle BorderStyle = bsSingle;

  // Client rectangle of item index (whether or not it is in view).
  TRect ItemRect(int index) const;
  // The item at a client point: with existing, -1 below the last item; without, the
  // count then.
  int ItemAtPos(TPoint point, bool existing) const;

  TDrawItemEvent OnDrawItem;

  TControlFrame frame_kind() const override {
    return BorderStyle == bsSingle ? TControlFrame::Sunken : TControlFrame::None;
  }

  // The user clicks (or double-clicks) item index.
  void user_select(int index);
  void user_select_dbl(int index);
  // A mouse press selects the item under it, as on the platform.
  void user_mouse_down(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Paint() override;
  bool handle_key(std::uint16_t key, TShiftState shift) override;
  void items_changed(TItemsChange change, int index, int other) override;

 private:
  TListItems items_{this};
  int item_index_ = -1;
  int top_index_ = 0;
  TListBoxStyle style_ = lbStandard;
  int item_height_ = 0;  // 0: the font's line height
};

class TListBox : public TCustomListBox {
 public:
  using TCustomListBox::TCustomListBox;
};

enum TComboBoxStyle : std::uint8_t { csDropDown, csSimple, csDropDownList };

// A combo box. The user choosing an item sets ItemIndex and Text, then fires OnClick
// and OnChange; typing into an editable one changes Text and fires OnChange. Setting
// ItemIndex or Text from code fires nothing.
class TComboBox : public TWinControl, private TItemsOwner {
 public:
  explicit TComboBox(TComponent* owner);

  TListItems& Items() { return items_; }
  const TListItems& Items() const { return items_; }
  int ItemIndex() const;
  void SetItemIndex(int value);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);
  bool Sorted() const { return items_.Sorted(); }
  void SetSorted(bool value) { items_.SetSorted(value); }
  int DropDownCount = 8;
  int MaxLength = 0;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;

  TControlFrame frame_kind() const override { return TControlFrame::Sunken; }

  void user_select(int index);

 protected:
  void set_text(const std::string& value) override;
  void char_typed(char c) override;
  bool handle_key(std::uint16_t key, TShiftState shift) override;

 private:
  void items_changed(TItemsChange change, int index, int other) override;
  void change();
  // The user's typing made the text text: no item is selected, OnChange fires.
  void typed(const std::string& text);

  TListItems items_{this};
  int item_index_ = -1;
  TComboBoxStyle style_ = csDropDown;
};

}  // namespace lx
