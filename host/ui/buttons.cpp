/*
 * Implements push buttons, bitmap buttons, speed buttons, check boxes and radio groups. Setters
 * store the state, call changed() naming what changed, and repaint or fire Click where needed.
 * Input entry points (accelerator characters, the space key, user clicks and selections) check
 * focus or input first and then go through the same setters. Bitmap-button glyphs come from a
 * table of kinds; each is drawn once and registered as a named bitmap resource.
 */
#include "host/ui/buttons.h"

#include <array>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/properties.h"
#include "host/ui/forms.h"

namespace lx {

// ---- TButton -----------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
  // The parent form's modal result is set before TWinControl::Click runs; mrNone leaves it alone.
  if (ModalResult != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
  TWinControl::Click();
}

bool TButton::dialog_char(char c) {
  if (!IsAccel(c, Caption()) || !CanFocus()) return false;
  Click();
  return true;
}

bool TButton::handle_key(std::uint16_t key, TShiftState) {
  if (key != VK_SPACE) return false;
  Click();
  return true;
}

void TButton::declare_properties(PropertyList& props) {
  TWinControl::declare_properties(props);
  auto p = props.of<TButton>();
  p.string("Caption", &TButton::Caption, &TButton::SetCaption);
  p.boolean("Default", &TButton::Default, &TButton::SetDefault).default_value(false);
  p.boolean("Cancel", &TButton::Cancel, &TButton::SetCancel).default_value(false);
  p.integer("ModalResult", &TButton::ModalResult, &TButton::ModalResult).default_value(0);
}

// ---- TBitBtn -----------------------------------------------------------------------------

namespace {

struct KindInfo {
  const char* name;
  const char* caption;
  TModalResult result;
  TColor ink;
};

// Indexed directly by TBitBtnKind, so the entries must follow the enum's order with bkCustom
// first; ink is the colour of the kind's glyph mark.
constexpr std::array<KindInfo, 11> kKinds = {{
    {"custom", "", mrNone, clBlack},
    {"ok", "OK", mrOk, clGreen},
    {"cancel", "Cancel", mrCancel, clRed},
    {"help", "&Help", mrNone, clNavy},
    {"yes", "&Yes", mrYes, clGreen},
    {"no", "&No", mrNo, clRed},
    {"close", "&Close", mrNone, clTeal},
    {"abort", "Abort", mrAbort, clRed},
    {"retry", "&Retry", mrRetry, clOlive},
    {"ignore", "&Ignore", mrIgnore, clGray},
    {"all", "&All", mrAll, clGreen},
}};

// A simple 16 x 16 mark in the kind's colour on a see-through background.
TBitmap make_glyph(TBitBtnKind kind) {
  const TColor background = clOlive;
  TBitmap b(16, 16, background);
  // The background also serves as the transparent colour, so an ink equal to it, as for retry, is
  // drawn black.
  const TColor ink = kKinds[kind].ink == background ? clBlack : kKinds[kind].ink;
  // Draws the diagonal from (3,3) to (12,12); cancel, no and abort add the opposite diagonal from
  // (12,3) to (3,12), making a cross.
  for (int i = 3; i < 13; ++i) {
    b.SetPixel(i, i, ink);
    if (kind == bkCancel || kind == bkNo || kind == bkAbort) b.SetPixel(15 - i, i, ink);
  }
  b.Transparent = true;
  b.TransparentColor = background;
  return b;
}

}  // namespace

const TBitmap& stock_glyph(TBitBtnKind kind) {
  // Built on the first call only; entry 0 (bkCustom) stays an empty bitmap, and each other glyph
  // is registered as "bitbtn_" plus its name, then loaded back by that name.
  static const std::array<TBitmap, 11> glyphs = [] {
    std::array<TBitmap, 11> g;
    for (std::size_t k = 1; k < g.size(); ++k) {
      const std::string name = std::string("bitbtn_") + kKinds[k].name;
      register_bitmap_resource(name, make_glyph(TBitBtnKind(k)));
      g[k].LoadFromResourceName(name);
    }
    return g;
  }();
  return glyphs[kind];
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  if (kind == bkCustom) return;
  SetCaption(kKinds[kind].caption);
  ModalResult = kKinds[kind].result;
  // Every stock kind sets both flags, so a kind that is neither default nor cancel clears ones set
  // earlier.
  SetDefault(kind == bkOK || kind == bkYes);
  SetCancel(kind == bkCancel || kind == bkNo);
  glyph_ = stock_glyph(kind);
  NumGlyphs = 1;
  changed(TPeerChange::Glyph);
}

void TBitBtn::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  // A supplied glyph makes the button custom, so a later SetKind back to the former kind is not
  // skipped.
  kind_ = bkCustom;
  changed(TPeerChange::Glyph);
}

void TBitBtn::Click() {
  if (kind_ == bkClose) {
    if (TCustomForm* form = GetParentForm(this)) form->Close();
    TButton::Click();
    return;
  }
  if (kind_ == bkHelp) {
    TButton::Click();
    // Help is called only when no OnClick handler is set and HelpContext is non-zero.
    if (!OnClick && HelpContext != 0) Application().HelpContext(HelpContext);
    return;
  }
  TButton::Click();
}

// ---- TSpeedButton ------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  // The count comes from the strip's shape only when the width is a whole multiple of the height:
  // 64 by 16 gives 4, 80 by 16 is capped at 4, and 40 by 16 keeps the previous count.
  if (!glyph.Empty() && glyph.Height() > 0 && glyph.Width() % glyph.Height() == 0)
    num_glyphs_ = std::max(1, std::min(4, glyph.Width() / glyph.Height()));
  changed(TPeerChange::Glyph);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value) {
  value = std::max(1, std::min(4, value));
  if (value == num_glyphs_) return;
  num_glyphs_ = value;
  changed(TPeerChange::Glyph);
  Invalidate();
}

std::vector<TSpeedButton*> TSpeedButton::group_down() const {
  std::vector<TSpeedButton*> out;
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
          b && b != this && b->GroupIndex == GroupIndex && b->down_)
        out.push_back(b);
  return out;
}

void TSpeedButton::SetDown(bool value) {
  if (GroupIndex == 0) value = false;
  if (value == down_) return;
  const std::vector<TSpeedButton*> others_down = group_down();
  // The last button down in a group stays down unless the group allows all up.
  if (!value && !AllowAllUp && others_down.empty()) return;
  down_ = value;
  if (value)
    for (TSpeedButton* b : others_down) {
      b->down_ = false;
      b->changed(TPeerChange::Checked);
      b->Invalidate();
    }
  changed(TPeerChange::Checked);
  Invalidate();
}

int TSpeedButton::glyph_index() const {
  int i = 0;
  // Image 0 is normal, 1 disabled and 3 down; a strip too short falls back to 0, so with two
  // images a down button shows image 0.
  if (!enabled_in_tree())
    i = 1;
  else if (down_)
    i = 3;
  return i < num_glyphs_ ? i : 0;
}

TBitmap TSpeedButton::glyph_image(int index) const {
  if (glyph_.Empty() || num_glyphs_ <= 1) return glyph_;
  // With a 64-wide strip of 4, index 3 copies columns 48 to 63.
  const int w = glyph_.Width() / num_glyphs_;
  TBitmap image(w, glyph_.Height());
  for (int y = 0; y < glyph_.Height(); ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, glyph_.Pixel(index * w + x, y));
  image.Transparent = glyph_.Transparent;
  image.TransparentColor = glyph_.TransparentColor;
  register_bitmap_resource(glyph_.ResourceName() + "#" + std::to_string(index), image);
  image.LoadFromResourceName(glyph_.ResourceName() + "#" + std::to_string(index));
  return image;
}

void TSpeedButton::Click() {
  // In a group, a click toggles when all may be up and otherwise pushes down; SetDown may still
  // refuse to raise the last button down.
  if (GroupIndex != 0) SetDown(AllowAllUp ? !down_ : true);
  TGraphicControl::Click();
}

void TSpeedButton::Paint() {
  TCanvas& canvas = Canvas();
  canvas.FillRect(ClientRect());
  if (!glyph_.Empty()) {
    const TBitmap image = glyph_image(glyph_index());
    canvas.Draw((Width() - image.Width()) / 2, (Height() - image.Height()) / 2, image);
  }
  if (!Caption().empty()) canvas.TextOut(2, 2, StripHotkey(Caption()));
}

// ---- TCheckBox ---------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (value == state_) return;
  state_ = value;
  changed(TPeerChange::Checked);
  // Click fires on each state change, whether from the user or from code.
  Click();
}

void TCheckBox::toggle() {
  switch (state_) {
    case cbUnchecked: SetState(cbChecked); break;
    // Grayed is reached only from checked and only with AllowGrayed set; from grayed the next step
    // is unchecked.
    case cbChecked: SetState(AllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

void TCheckBox::user_click() {
  if (!accepts_input()) return;
  if (CanFocus()) SetFocus();
  toggle();
}

bool TCheckBox::dialog_char(char c) {
  if (!IsAccel(c, Caption()) || !CanFocus()) return false;
  SetFocus();
  if (Focused()) toggle();
  return true;
}

bool TCheckBox::handle_key(std::uint16_t key, TShiftState) {
  if (key != VK_SPACE) return false;
  toggle();
  return true;
}

void TCheckBox::declare_properties(PropertyList& props) {
  TWinControl::declare_properties(props);
  auto p = props.of<TCheckBox>();
  p.string("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption);
  p.boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).default_value(false);
}

// ---- TRadioGroup -------------------------------------------------------------------------

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 185, 105);
}

void TRadioGroup::SetItemIndex(int value) {
  // Any value outside the items becomes -1; only a real change fires Click.
  if (value < -1 || value >= items_.Count()) value = -1;
  if (value == item_index_) return;
  item_index_ = value;
  changed(TPeerChange::ItemIndex);
  Click();
}

void TRadioGroup::SetColumns(int value) {
  value = std::max(1, std::min(16, value));
  if (value == columns_) return;
  columns_ = value;
  changed(TPeerChange::Style);
}

void TRadioGroup::user_select(int index) {
  if (!accepts_input() || index < 0 || index >= items_.Count()) return;
  if (CanFocus()) SetFocus();
  SetItemIndex(index);
}

bool TRadioGroup::dialog_char(char c) {
  if (!CanFocus()) return false;
  for (int i = 0; i < items_.Count(); ++i) {
    if (IsAccel(c, items_[i])) {
      user_select(i);
      return true;
    }
  }
  return false;
}

// Like the platform's radio group, a change of the items keeps the checked position as
// far as the items reach.
void TRadioGroup::items_changed(TItemsChange, int, int) {
  // Clamps without firing Click: with five items at index 4, removing two leaves index 2; removing
  // all gives -1.
  if (item_index_ >= items_.Count()) item_index_ = items_.Count() - 1;
  changed(TPeerChange::Items);
}

}  // namespace lx
