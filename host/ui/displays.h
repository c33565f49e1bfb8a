// Controls that show rather than take input: the label (whose accelerator focuses its
// focus control), the paint box, the progress bar and the status bar.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/ui/controls.h"

namespace lx {

enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };

// A label. With AutoSize it takes the size of its caption as shown (accelerator marks
// removed). Alt and its accelerator focus FocusControl.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  ~TLabel() override;

  TWinControl* FocusControl() const { return focus_control_; }
  void SetFocusControl(TWinControl* control);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool WordWrap = false;
  bool Transparent = false;
  bool ShowAccelChar = true;

  bool dialog_char(char c) override;
  void Notification(TComponent* component, TOperation operation) override;
  void declare_properties(PropertyList& props) override;

 protected:
  void text_changed() override { adjust_size(); }
  void font_changed() override;
  void Paint() override;

 private:
  void adjust_size();
  // The caption as shown: without its accelerator marks when ShowAccelChar is set.
  std::string shown_caption() const;
  TWinControl* focus_control_ = nullptr;
  bool auto_size_ = true;
};

// A rectangle the program paints in OnPaint, on the box's canvas.
class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* owner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// A progress bar; Position stays within Min … Max.
class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* owner);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int value) { SetRange(value, max_); }
  void SetMax(int value) { SetRange(min_, value); }
  void SetRange(int min, int max);
  void SetPosition(int value);
  int Step = 10;
  void StepIt() { SetPosition(position_ + Step); }
  void StepBy(int delta) { SetPosition(position_ + delta); }

 private:
  int min_ = 0, max_ = 100, position_ = 0;
};

class TStatusBar;

class TStatusPanel {
 public:
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  int Width() const { return width_; }
  void SetWidth(int width);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);

 private:
  friend class TStatusBar;
  explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
  TStatusBar* bar_;
  std::string text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

// A status bar along the bottom of its parent, with panels of given widths from the
// left, or a single simple panel.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* owner);

  int PanelCount() const { return int(panels_.size()); }
  TStatusPanel& Panels(int index);
  TStatusPanel& AddPanel();
  void ClearPanels();
  bool SimplePanel() const { return simple_panel_; }
  void SetSimplePanel(bool value);
  const std::string& SimpleText() const { return simple_text_; }
  void SetSimpleText(const std::string& text);
  // The client rectangle of panel index.
  TRect PanelRect(int index) const;

 private:
  friend class TStatusPanel;
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
  bool simple_panel_ = false;
  std::string simple_text_;
};

}  // namespace lx
