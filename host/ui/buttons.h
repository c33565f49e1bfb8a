// Buttons: the push button (with a modal result, the form's default and cancel
// buttons), the button with a glyph and its stock kinds (OK, Cancel, ...), the speed
// button, the check box and the radio group.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/ui/controls.h"
#include "host/ui/list_controls.h"

namespace lx {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  // Enter presses the default button, Escape the cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool value) { default_ = value; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // Given to the form's ModalResult when the button is clicked, before OnClick runs.
  TModalResult ModalResult = mrNone;

  void Click() override;
  bool dialog_char(char c) override;
  void declare_properties(PropertyList& props) override;

 protected:
  bool handle_key(std::uint16_t key, TShiftState shift) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
};

enum TBitBtnKind : std::uint8_t {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The glyph of a stock kind: a 16 x 16 picture whose resource name is "bitbtn_" and the
// kind's name in lower case ("bitbtn_cancel").
const TBitmap& stock_glyph(TBitBtnKind kind);

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* owner);

  // A stock kind sets the caption, glyph, modal result and default or cancel role.
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind kind);
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  int NumGlyphs = 1;
  TButtonLayout Layout = blGlyphLeft;
  int Spacing = 4;
  int Margin = -1;

  // A Close button closes the form, a Help button shows its help context.
  void Click() override;

 private:
  TBitBtnKind kind_ = bkCustom;
  TBitmap glyph_;
};

// A flat button without a window, often with a picture only. With NumGlyphs 2 its
// glyph holds the enabled and the disabled picture side by side. Buttons of one
// non-zero GroupIndex stay down one at a time.
class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);

  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  int NumGlyphs() const { return num_glyphs_; }
  void SetNumGlyphs(int value);
  bool Flat = false;
  bool AllowAllUp = false;
  int GroupIndex = 0;
  bool Down() const { return down_; }
  void SetDown(bool value);

  // Which of the glyph's pictures shows now: 0 up, 1 disabled, 2 pressed, 3 down (as far
  // as the glyph holds them).
  int glyph_index() const;
  // That picture, named after the glyph's resource and "#index".
  TBitmap glyph_image(int index) const;

  void Click() override;

 protected:
  void Paint() override;

 private:
  // The other buttons of this one's group that are down.
  std::vector<TSpeedButton*> group_down() const;

  TBitmap glyph_;
  int num_glyphs_ = 1;
  bool down_ = false;
};

enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };

// A check box. Its state changed from code fires OnClick too, as a click would.
class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState value);
  bool AllowGrayed = false;
  TAlignment Alignment = taRightJustify;

  void user_click() override;
  bool dialog_char(char c) override;
  void declare_properties(PropertyList& props) override;

 protected:
  bool handle_key(std::uint16_t key, TShiftState shift) override;

 private:
  void toggle();
  TCheckBoxState state_ = cbUnchecked;
};

// A group box of radio buttons, one per item; ItemIndex is the checked one (-1: none).
// Changing ItemIndex, from code or by a click, fires OnClick.
class TRadioGroup : public TWinControl, private TItemsOwner {
 public:
  explicit TRadioGroup(TComponent* owner);

  TListItems& Items() { return items_; }
  const TListItems& Items() const { return items_; }
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int value);
  int Columns() const { return columns_; }
  void SetColumns(int value);

  // The user clicks the button of item index.
  void user_select(int index);
  bool dialog_char(char c) override;

 private:
  void items_changed(TItemsChange change, int index, int other) override;

  TListItems items_{this};
  int item_index_ = -1;
  int columns_ = 1;
};

}  // namespace lx
