// Controls that hold other controls: the panel, the group box, and the page control
// with its tab sheets.
#pragma once
#include <cstdint>
#include <vector>

#include "host/ui/controls.h"

namespace lx {

enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* owner);

  TBevelCut BevelInner = bvNone;
  TBevelCut BevelOuter = bvRaised;
  int BevelWidth = 1;
  TAlignment Alignment = taCenter;
  void declare_properties(PropertyList& props) override;

 protected:
  void Paint() override;
};

// A framed box with a caption; an accelerator in the caption focuses its first control.
class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* owner);
  bool dialog_char(char c) override;
  void declare_properties(PropertyList& props) override;

 protected:
  // Aligned children stay below the caption and inside the frame.
  TRect AdjustClientRect(TRect rect) const override;
  void Paint() override;
};

class TPageControl;

// A page of a page control; its Caption is the tab's text. Only the active page shows.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return page_control_; }
  // Makes the sheet a page of page_control (the last), or of none.
  void SetPageControl(TPageControl* page_control);
  int PageIndex() const;
  void SetPageIndex(int index);
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool value);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

  // Read from a stored form inside a page control, the sheet becomes one of its pages.
  void SetParentComponent(TComponent* parent) override;
  void declare_properties(PropertyList& props) override;

 private:
  friend class TPageControl;
  TPageControl* page_control_ = nullptr;
  bool tab_visible_ = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// Pages on tabs. The user choosing a tab asks OnChanging, shows the page and fires
// OnChange; ActivePage set from code fires neither.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return int(pages_.size()); }
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // The next (or previous) page with a visible tab after current, wrapping around.
  TTabSheet* FindNextPage(TTabSheet* current, bool forward, bool check_tab_visible) const;
  void SelectNextPage(bool forward);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  // The user clicks the tab of page index.
  void user_select_page(int index);
  bool dialog_char(char c) override;

 protected:
  // Pages fill the area below the tabs.
  TRect AdjustClientRect(TRect rect) const override;
  void AlignControls(TRect rect) override;

 private:
  friend class TTabSheet;
  void insert_page(TTabSheet* page);
  void remove_page(TTabSheet* page);

  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

}  // namespace lx
