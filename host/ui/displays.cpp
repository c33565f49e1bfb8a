/*
 * Implements the label, paint box, progress bar and status bar on the graphic and windowed control
 * bases. The label sizes itself to its caption as shown and follows its focus control through free
 * notifications, so the pointer is cleared when that control goes away. On its accelerator, the
 * label focuses that control. The progress bar and status bar only store values and report each
 * real change to their peer through changed(). A status panel reports through its bar, which owns
 * it.
 */
#include "host/ui/displays.h"

#include <algorithm>

#include "host/core/properties.h"

namespace lx {

// ---- TLabel ------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  // The default bounds come first; adjust_size then replaces the width and height when AutoSize is
  // on and WordWrap is off.
  SetBounds(0, 0, 65, 17);
  adjust_size();
}

// Unregisters the free notification, so the focus control keeps no reference to a destroyed label.
TLabel::~TLabel() { SetFocusControl(nullptr); }

void TLabel::SetFocusControl(TWinControl* control) {
  if (control == focus_control_) return;
  // The old control's registration is removed before the pointer changes; afterwards only the new
  // control notifies this label.
  if (focus_control_) focus_control_->RemoveFreeNotification(this);
  focus_control_ = control;
  if (control) control->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Clears the pointer when the focus control is removed, so dialog_char and FocusControl never
  // return it afterwards.
  if (operation == opRemove && component == focus_control_) focus_control_ = nullptr;
}

void TLabel::SetAutoSize(bool value) {
  auto_size_ = value;
  adjust_size();
}

void TLabel::font_changed() {
  TGraphicControl::font_changed();
  adjust_size();
}

void TLabel::adjust_size() {
  // Only width and height follow the caption; Left and Top stay. A word-wrapped label keeps the
  // bounds it was given.
  if (!auto_size_ || WordWrap) return;
  const std::string shown = shown_caption();
  SetBounds(Left(), Top(), WidgetSet().TextWidth(Font(), shown), WidgetSet().TextHeight(Font()));
}

std::string TLabel::shown_caption() const { return ShowAccelChar ? StripHotkey(Caption()) : Caption(); }

bool TLabel::dialog_char(char c) {
  // Declines unless there is a focus control, the label is enabled down its tree, accelerators are
  // shown and c matches the caption's accelerator; a control that cannot take focus also declines.
  if (!focus_control_ || !enabled_in_tree() || !ShowAccelChar || !IsAccel(c, Caption())) return false;
  if (!focus_control_->CanFocus()) return false;
  focus_control_->SetFocus();
  return true;
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  // Only an opaque label fills its background; the clear brush then keeps TextOut from painting a
  // box behind the text.
  if (!Transparent) canvas.FillRect(ClientRect());
  canvas.Brush.Style = bsClear;
  const std::string shown = shown_caption();
  const int w = canvas.TextWidth(shown);
  int x = 0;
  // With Width 100 and text 40 wide, right-justified text starts at 60 and centred text at 30.
  // Text wider than the label gives a negative x.
  if (Alignment == taRightJustify)
    x = Width() - w;
  else if (Alignment == taCenter)
    x = (Width() - w) / 2;
  if (!enabled_in_tree()) canvas.Font.SetColor(clGrayText);
  canvas.TextOut(x, 0, shown);
}

void TLabel::declare_properties(PropertyList& props) {
  TGraphicControl::declare_properties(props);
  auto p = props.of<TLabel>();
  p.string("Caption", &TLabel::Caption, &TLabel::SetCaption);
  p.component<TWinControl>("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
}

// ---- TPaintBox ---------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
  // OnPaint is not called while the control is being torn down.
  if (OnPaint && !in_teardown()) OnPaint(this);
}

// ---- TProgressBar ------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::SetRange(int min, int max) {
  // A max below min is raised to min: SetRange(50, 10) gives the range 50 … 50, and Position
  // becomes 50.
  if (max < min) max = min;
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  // Position is clamped again, so it stays within the new range.
  position_ = std::clamp(position_, min_, max_);
  changed(TPeerChange::Value);
}

void TProgressBar::SetPosition(int value) {
  // With Max 100, StepIt at 95 with Step 10 sets 100 rather than 105.
  value = std::clamp(value, min_, max_);
  if (value == position_) return;
  position_ = value;
  changed(TPeerChange::Value);
}

// ---- TStatusBar --------------------------------------------------------------------------

void TStatusPanel::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  bar_->changed(TPeerChange::Panels);
}

void TStatusPanel::SetWidth(int width) {
  if (width == width_) return;
  width_ = width;
  bar_->changed(TPeerChange::Panels);
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  bar_->changed(TPeerChange::Panels);
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TStatusPanel& TStatusBar::Panels(int index) { return *panels_[checked_index(index, PanelCount())]; }

TStatusPanel& TStatusBar::AddPanel() {
  // TStatusPanel's constructor is private to the bar, so panels are made only here, each pointing
  // back to this bar.
  panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(this)));
  changed(TPeerChange::Panels);
  return *panels_.back();
}

void TStatusBar::ClearPanels() {
  // Destroys every panel; references from Panels or AddPanel must not be used after this.
  panels_.clear();
  changed(TPeerChange::Panels);
}

void TStatusBar::SetSimplePanel(bool value) {
  if (value == simple_panel_) return;
  simple_panel_ = value;
  changed(TPeerChange::Panels);
}

void TStatusBar::SetSimpleText(const std::string& text) {
  if (text == simple_text_) return;
  simple_text_ = text;
  changed(TPeerChange::Panels);
}

TRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  // Panels are laid left to right from 0: with widths 50, 80 and 30, panel 2 spans 130 … 160. An
  // index at or past PanelCount gives a zero-width rectangle after the last panel.
  for (int i = 0; i < index && i < PanelCount(); ++i) left += panels_[std::size_t(i)]->Width();
  const int w = index < PanelCount() ? panels_[std::size_t(index)]->Width() : 0;
  return {left, 0, left + w, ClientHeight()};
}

}  // namespace lx
