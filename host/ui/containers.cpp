/*
 * Paints and lays out the container controls: the panel, the group box, and the page control with
 * its tab sheets. Panel and group box draw their frames with a shared bevel helper. Group box and
 * page control shrink the client rect that aligned children fill. A tab sheet and its page control
 * keep a two-way link: the sheet's page_control_ and the control's pages_ are always changed
 * together by insert_page and remove_page, and active_ names the one visible page. User choices go
 * through user_select_page, which asks OnChanging and fires OnChange; SetActivePage only swaps
 * visibility and fires the pages' OnHide and OnShow.
 */
#include "host/ui/containers.h"

#include <algorithm>

#include "host/core/properties.h"

namespace lx {

namespace {
// A raised or lowered one-pixel edge around r.
void draw_bevel(TCanvas& canvas, const TRect& r, TBevelCut cut) {
  // bvNone and bvSpace draw nothing here; Paint still insets the inner bevel by BevelWidth.
  if (cut == bvNone || cut == bvSpace) return;
  const TColor top_left = cut == bvRaised ? clBtnHighlight : clBtnShadow;
  const TColor bottom_right = cut == bvRaised ? clBtnShadow : clBtnHighlight;
  // Right and Bottom are exclusive, so the lines end at Right - 1 and Bottom - 1; for r {0,0,10,5}
  // the light edge runs (0,4) to (0,0) to (9,0), then the dark edge runs to (9,4) and back to
  // (0,4).
  canvas.Pen.Color = top_left;
  canvas.MoveTo(r.Left, r.Bottom - 1);
  canvas.LineTo(r.Left, r.Top);
  canvas.LineTo(r.Right - 1, r.Top);
  canvas.Pen.Color = bottom_right;
  canvas.LineTo(r.Right - 1, r.Bottom - 1);
  canvas.LineTo(r.Left, r.Bottom - 1);
}
}  // namespace

// ---- TPanel ------------------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

// The outer bevel sits on the client edge and the inner one is inset by BevelWidth. The caption is
// centred by default: with width 185 and text width 41, x = 72; left-justified, x = BevelWidth + 1
// = 2; right-justified, x = 185 - 41 - 1 - 1 = 142.
void TPanel::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  canvas.FillRect(r);
  draw_bevel(canvas, r, BevelOuter);
  draw_bevel(canvas, {r.Left + BevelWidth, r.Top + BevelWidth, r.Right - BevelWidth, r.Bottom - BevelWidth},
             BevelInner);
  const std::string text = Caption();
  if (text.empty()) return;
  const int w = canvas.TextWidth(text);
  int x = (r.Width() - w) / 2;
  if (Alignment == taLeftJustify)
    x = BevelWidth + 1;
  else if (Alignment == taRightJustify)
    x = r.Width() - w - BevelWidth - 1;
  // Clears the brush so the text goes over the filled background without a box of its own.
  canvas.Brush.Style = bsClear;
  canvas.TextOut(x, (r.Height() - canvas.TextHeight(text)) / 2, text);
}

namespace {
// Shared by TPanel, TGroupBox and TTabSheet to register Caption with that class's getter and
// setter.
template <class C>
void declare_caption(PropertyList& props) {
  props.of<C>().string("Caption", &C::Caption, &C::SetCaption);
}
}  // namespace

void TPanel::declare_properties(PropertyList& props) {
  TCustomControl::declare_properties(props);
  declare_caption<TPanel>(props);
}

// ---- TGroupBox ---------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 105); }

TRect TGroupBox::AdjustClientRect(TRect rect) const {
  // The top inset is one text line of the font, so aligned children start below the caption; the
  // frame takes 2 pixels on the other sides.
  return {rect.Left + 2, rect.Top + WidgetSet().TextHeight(Font()), rect.Right - 2, rect.Bottom - 2};
}

void TGroupBox::Paint() {
  TCanvas& canvas = Canvas();
  const int h = canvas.TextHeight("0");
  canvas.FillRect(ClientRect());
  // The frame starts at half a text line, so the caption drawn at x 8 sits across its top edge.
  draw_bevel(canvas, {0, h / 2, Width(), Height()}, bvLowered);
  if (!Caption().empty()) canvas.TextOut(8, 0, StripHotkey(Caption()));
}

void TGroupBox::declare_properties(PropertyList& props) {
  TCustomControl::declare_properties(props);
  declare_caption<TGroupBox>(props);
}

bool TGroupBox::dialog_char(char c) {
  // A matching accelerator focuses the first tab-stop control inside; otherwise the character goes
  // on to the children.
  if (IsAccel(c, Caption()) && CanFocus()) {
    SelectFirst();
    return true;
  }
  return TCustomControl::dialog_char(c);
}

// ---- TTabSheet ---------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) { set_visible_flag(false); }

TTabSheet::~TTabSheet() {
  // Unlinking here lets the page control pick another active page and keeps pages_ free of this
  // sheet.
  if (page_control_) page_control_->remove_page(this);
}

void TTabSheet::SetPageControl(TPageControl* page_control) {
  // The old page control lets go first (possibly choosing a new active page), then the sheet is
  // reparented and appended as the last page.
  if (page_control == page_control_) return;
  if (page_control_) page_control_->remove_page(this);
  SetParent(page_control);
  if (page_control) page_control->insert_page(this);
}

void TTabSheet::SetParentComponent(TComponent* parent) {
  if (auto* pages = dynamic_cast<TPageControl*>(parent))
    SetPageControl(pages);
  else
    TWinControl::SetParentComponent(parent);
}

void TTabSheet::declare_properties(PropertyList& props) {
  TWinControl::declare_properties(props);
  // Which page shows is the page control's business.
  props.of<TTabSheet>().boolean("Visible", &TTabSheet::Visible, &TTabSheet::SetVisible).stored(false);
  declare_caption<TTabSheet>(props);
}

int TTabSheet::PageIndex() const {
  if (!page_control_) return -1;
  const auto& pages = page_control_->pages_;
  // The index is the position in pages_.
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
  if (!page_control_) return;
  auto& pages = page_control_->pages_;
  // The sheet is erased before clamping, so the bound is the shortened list: with 3 pages, index
  // 10 becomes 2 (last) and a negative index becomes 0.
  std::erase(pages, this);
  index = std::clamp(index, 0, int(pages.size()));
  pages.insert(pages.begin() + index, this);
  page_control_->changed(TPeerChange::Items);
}

void TTabSheet::SetTabVisible(bool value) {
  if (value == tab_visible_) return;
  tab_visible_ = value;
  if (page_control_) page_control_->changed(TPeerChange::Items);
}

// ---- TPageControl ------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  // tearing_down_ makes in_teardown true for the sheets while they are destroyed, so their OnHide
  // and OnShow do not run. Clearing their page_control_ stops their destructors calling
  // remove_page on this control.
  tearing_down_ = true;
  for (TTabSheet* p : pages_) p->page_control_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const { return pages_[checked_index(index, PageCount())]; }

void TPageControl::insert_page(TTabSheet* page) {
  // The first page inserted becomes active; Realign gives the new page its bounds.
  pages_.push_back(page);
  page->page_control_ = this;
  changed(TPeerChange::Items);
  if (!active_) SetActivePage(page);
  Realign();
}

void TPageControl::remove_page(TTabSheet* page) {
  // The successor is found before erasing, while the page still has an index, and tabs that are
  // not visible count too. With pages A, B, C: removing active B makes C active, removing active C
  // wraps to A, and a lone page finds itself, which becomes null.
  TTabSheet* next = active_ == page ? FindNextPage(page, true, false) : active_;
  if (next == page) next = nullptr;
  std::erase(pages_, page);
  page->page_control_ = nullptr;
  if (active_ == page) {
    // Clearing active_ first keeps SetActivePage from hiding or firing OnHide on the page being
    // removed.
    active_ = nullptr;
    SetActivePage(next);
  }
  changed(TPeerChange::Items);
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // Pages of other page controls and the current page are ignored.
  if (page && page->page_control_ != this) return;
  if (page == active_) return;
  TTabSheet* old = active_;
  active_ = page;
  if (old) {
    old->set_visible_flag(false);
    old->changed(TPeerChange::Visible);
    if (old->OnHide && !in_teardown()) old->OnHide(old);
  }
  if (page) {
    page->set_visible_flag(true);
    page->changed(TPeerChange::Visible);
    // Realign before invalidating, so the newly shown page is painted at its final bounds.
    Realign();
    page->invalidate_tree();
    if (page->OnShow && !in_teardown()) page->OnShow(page);
  }
  changed(TPeerChange::ActivePage);
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  // An out-of-range index leaves no page active.
  SetActivePage(index >= 0 && index < PageCount() ? pages_[std::size_t(index)] : nullptr);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool forward, bool check_tab_visible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  int start = current ? current->PageIndex() : -1;
  // With no current page, the start sits just before page 0 going forward or just after page n - 1
  // going back.
  if (start < 0) start = forward ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    // The double modulo keeps negative steps in range: n = 3, start 0, backward, k = 1 gives (-1 %
    // 3 + 3) % 3 = 2. At k = n the loop reaches current itself.
    TTabSheet* p = pages_[std::size_t(((forward ? start + k : start - k) % n + n) % n)];
    if (!check_tab_visible || p->TabVisible()) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool forward) {
  if (TTabSheet* p = FindNextPage(active_, forward, true)) user_select_page(p->PageIndex());
}

void TPageControl::user_select_page(int index) {
  // Nothing happens if the control cannot take input, the index is out of range, the tab is hidden
  // or the page is already active; OnChanging can veto by clearing allow.
  if (!accepts_input() || index < 0 || index >= PageCount()) return;
  TTabSheet* page = pages_[std::size_t(index)];
  if (!page->TabVisible() || page == active_) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  SetActivePage(page);
  if (OnChange && !in_teardown()) OnChange(this);
}

bool TPageControl::dialog_char(char c) {
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* p = pages_[std::size_t(i)];
    // The first visible tab whose accelerator matches claims the character, even when its page is
    // already active.
    if (p->TabVisible() && IsAccel(c, p->Caption()) && accepts_input()) {
      user_select_page(i);
      return true;
    }
  }
  return TWinControl::dialog_char(c);
}

TRect TPageControl::AdjustClientRect(TRect rect) const {
  // The tab strip is one text line plus 6 pixels, and a 4-pixel border surrounds the pages.
  const int tabs = WidgetSet().TextHeight(Font()) + 6;
  return {rect.Left + 4, rect.Top + tabs + 4, rect.Right - 4, rect.Bottom - 4};
}

void TPageControl::AlignControls(TRect rect) {
  // Every page gets the full page area, not only the active one, so switching pages needs no new
  // layout.
  for (TTabSheet* p : pages_) p->SetBoundsRect(rect);
  TWinControl::AlignControls(rect);
}

}  // namespace lx
