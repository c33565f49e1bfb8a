// Peers of the controls that paint themselves (list boxes, owner-drawn or not, string
// grids, panels, paint boxes, speed buttons) and of the status bar. Such a control draws
// on its canvas, which records the drawing; the peer's widget replays the record with a
// QPainter and hands mouse, wheel and key input back to the control.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include "host/core/application.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/displays.h"
#include "host/ui/grids.h"
#include "host/ui/list_controls.h"
#include "qt/qt_peer.h"
#include "qt/qt_scale.h"
#include "qt/qt_strings.h"

namespace lx::qt {

namespace {

// Maps the few navigation and editing keys a painted control handles to host virtual-key codes;
// any other key gives 0, which keyPressEvent takes as "not ours" and passes on to Qt.
std::uint16_t virtual_key(int key) {
  switch (key) {
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

// Any button other than right or middle, including extra side buttons, is reported as the left
// button.
TMouseButton mouse_button(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// A rectangle of a control's client area, whose origin is at (in_left, in_top) of the
// control in design pixels, in device pixels of the control's widget.
QRect client_rect(const TRect& r, int in_left = 2, int in_top = 2, double s = ui_scale()) {
  // Width and height go through to_device as edges, the scaled right edge minus the scaled left
  // edge, so two rects that touch in design pixels still touch after scaling. At scale 1 an item
  // rect {0,0,100,16} with the default inset becomes {2,2,100,16}.
  return to_device(r.Left + in_left, r.Top + in_top, r.Width(), r.Height(), s);
}

// Replays a canvas record; in is the room the control's frame takes, in design pixels.
void replay(QPainter& p, const TControl& control, const TCanvas& canvas, const TRect& in) {
  // Every recorded op is in design pixels relative to the client area, so each is shifted by the
  // frame insets and scaled here. The font is set once from the control, so text measurement and
  // drawing match what the control laid out.
  const double s = ui_scale();
  const auto point = [&](TPoint pt) { return to_device(TPoint{pt.X + in.Left, pt.Y + in.Top}, s); };
  // Pen widths never drop below one device pixel, so thin lines stay visible at small scales.
  const auto pen_width = [&](int w) { return std::max(1, to_device(w, s)); };
  p.save();
  p.setFont(to_qfont(control.Font()));
  for (const TCanvasOp& op : canvas.Operations()) {
    const QRect r = client_rect(op.Rect, in.Left, in.Top, s);
    switch (op.Kind) {
      case TCanvasOpKind::FillRect:
        // clNone as the brush means "no fill"; the op is then skipped rather than painted black.
        if (op.BrushColor != clNone) p.fillRect(r, to_qcolor(op.BrushColor));
        break;
      case TCanvasOpKind::FrameRect:
        if (op.BrushColor != clNone) {
          p.setPen(to_qcolor(op.BrushColor));
          p.setBrush(Qt::NoBrush);
          // A QPainter outline with a one-pixel pen covers one pixel more than the rect on the
          // right and bottom, so the rect is shrunk by one to stay inside the recorded bounds.
          p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        break;
      case TCanvasOpKind::Rectangle:
        p.setPen(op.PenColor == clNone ? QPen(Qt::NoPen) : QPen(to_qcolor(op.PenColor), pen_width(op.PenWidth)));
        p.setBrush(op.BrushColor == clNone ? QBrush(Qt::NoBrush) : QBrush(to_qcolor(op.BrushColor)));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
      case TCanvasOpKind::Line:
        // A line always draws; with no pen colour it falls back to black.
        p.setPen(QPen(to_qcolor(op.PenColor == clNone ? clBlack : op.PenColor), pen_width(op.PenWidth)));
        p.drawLine(point(op.Point), point(op.To));
        break;
      case TCanvasOpKind::TextOut:
      case TCanvasOpKind::TextRect: {
        const QFontMetrics fm(p.font());
        const QString text = to_qstring(op.Text);
        const QPoint at = point(op.Point);
        // TextOut fills only the text's own extent, its advance by the font height. TextRect
        // instead fills its whole rect below.
        if (op.BrushColor != clNone && op.Kind == TCanvasOpKind::TextOut)
          p.fillRect(QRect(at.x(), at.y(), fm.horizontalAdvance(text), fm.height()), to_qcolor(op.BrushColor));
        p.save();
        if (op.Kind == TCanvasOpKind::TextRect) {
          if (op.BrushColor != clNone) p.fillRect(r, to_qcolor(op.BrushColor));
          // Clipping to the rect keeps TextRect text from spilling out; the inner save and restore
          // undo this clip before the next op.
          p.setClipRect(r);
        }
        p.setPen(to_qcolor(op.FontColor == clNone ? clWindowText : op.FontColor));
        // drawText takes a baseline, so the ascent is added to put the recorded top-left point at
        // the top of the glyphs.
        p.drawText(at.x(), at.y() + fm.ascent(), text);
        p.restore();
        break;
      }
      case TCanvasOpKind::Draw:
      case TCanvasOpKind::StretchDraw:
        // Draw and StretchDraw both scale the image into the op's rect; an empty or missing image
        // draws nothing.
        if (op.Image && !op.Image->Empty()) p.drawImage(r, to_qimage(*op.Image));
        break;
    }
  }
  p.restore();
}

// Qt widget behind a self-painting control. It replays the control's canvas record and forwards
// input. The alive_ token lets it notice when the host control has been destroyed while the widget
// still exists, and every handler checks it before touching control_.
class PaintedWidget : public QWidget {
 public:
  PaintedWidget(TControl& control, QWidget* parent)
      : QWidget(parent), control_(control), alive_(control.alive_token()) {
    // Only a windowed control with TabStop takes keyboard focus. Any other control keeps QWidget's
    // default NoFocus, so it never gets keyPressEvent.
    if (auto* w = dynamic_cast<TWinControl*>(&control); w && w->TabStop()) setFocusPolicy(Qt::StrongFocus);
  }
  // When set, replaces the default mouse-down and double-click handling entirely. Mouse release
  // still goes through mouseReleaseEvent.
  std::function<void(QMouseEvent*, bool dbl)> on_mouse;
  // Drawn after the canvas replay, still under the client clip when a canvas was replayed, so
  // overlays such as focus rects sit on top.
  std::function<void(QPainter&)> on_paint_over;
  TControl& control() const { return control_; }
  bool alive() const { return !alive_.expired(); }

 protected:
  // A sunken frame reserves 2 design pixels on each side; any other frame reserves none.
  // paintEvent uses a non-zero Left as the sign that a frame must be drawn.
  TRect insets() const { return control_.frame_kind() == TControlFrame::Sunken ? TRect{2, 2, 2, 2} : TRect{}; }

 public:
  // Where a mouse event is in the control's client area, in design pixels.
  TPoint client_point(const QMouseEvent* e) const {
    const TRect in = insets();
    // Converts back to design pixels and then removes the frame inset, matching the coordinates
    // the control drew its canvas in.
    const TPoint at = to_design(e->position().toPoint());
    return {at.X - in.Left, at.Y - in.Top};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // alive is checked again after paint_invalidated_controls, because running host painting code
    // may destroy the control.
    if (!alive()) return;
    // Drawing the host has yet to do (its loop may not be the one running) is done first.
    paint_invalidated_controls();
    if (!alive()) return;
    QPainter p(this);
    const TRect in = insets();
    if (in.Left) {
      QStyleOptionFrame opt;
      opt.initFrom(this);
      opt.rect = rect();
      opt.lineWidth = 2;
      opt.state |= QStyle::State_Sunken;
      // The Base colour fills behind the frame so the area the canvas leaves undrawn is not
      // transparent.
      p.fillRect(rect(), palette().color(QPalette::Base));
      style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
    }
    if (TCanvas* canvas = control_.control_canvas()) {
      const QRect client =
          rect().adjusted(to_device(in.Left), to_device(in.Top), -to_device(in.Right), -to_device(in.Bottom));
      // The clip keeps recorded drawing off the frame the style just drew.
      p.setClipRect(client);
      replay(p, control_, *canvas, in);
    }
    if (on_paint_over) on_paint_over(p);
  }
  // What shows the focus (a list's focus rectangle) is drawn again when it comes or goes.
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }
  void mousePressEvent(QMouseEvent* e) override { mouse(e, false); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(e, true); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // A release ends a click only for the left button and only inside the widget; releasing
    // elsewhere sends just the mouse-up. The point is copied out before dispatch_event, so the
    // lambda needs only the event's button and position.
    if (!alive() || !control_.accepts_input()) return;
    const TPoint at = client_point(e);
    const int x = at.X, y = at.Y;
    const TMouseButton b = mouse_button(e->button());
    dispatch_event([&] {
      control_.user_mouse_up(b, {}, x, y);
      if (b == mbLeft && rect().contains(e->position().toPoint())) control_.user_click();
    });
  }
  void keyPressEvent(QKeyEvent* e) override {
    auto* w = dynamic_cast<TWinControl*>(&control_);
    const std::uint16_t vk = virtual_key(e->key());
    // A key reaches the control only for a windowed control, a mapped key, a live control and one
    // accepting input. Otherwise QWidget's default handling ignores the key so it propagates to
    // the parent.
    if (w && vk && alive() && control_.accepts_input()) {
      dispatch_event([&] { w->user_key_down(vk, shift_of(e->modifiers())); });
      return;
    }
    QWidget::keyPressEvent(e);
  }

 private:
  void mouse(QMouseEvent* e, bool dbl) {
    if (!alive() || !control_.accepts_input()) return;
    if (on_mouse) {
      on_mouse(e, dbl);
      return;
    }
    const TPoint at = client_point(e);
    const int x = at.X, y = at.Y;
    const TMouseButton b = mouse_button(e->button());
    dispatch_event([&] {
      // A double click sends only user_dbl_click; the press that preceded it already went out as a
      // mouse-down.
      if (dbl)
        control_.user_dbl_click();
      else
        control_.user_mouse_down(b, {}, x, y);
    });
  }

  TControl& control_;
  std::weak_ptr<char> alive_;
};

class PaintedPeer : public QtPeer {
 public:
  explicit PaintedPeer(TControl& control) : QtPeer(control, new PaintedWidget(control, parent_widget(control))) {}

 protected:
  PaintedWidget* pw() const { return static_cast<PaintedWidget*>(widget()); }
  // Paint only repaints the widget from the existing record. Focus and Bounds need nothing here.
  // Every other change goes to the control's Invalidate, so the control redraws its own record
  // rather than just repainting the widget.
  void update(TPeerChange what) override {
    if (what == TPeerChange::Paint)
      widget()->update();
    else if (what != TPeerChange::Focus && what != TPeerChange::Bounds)
      control().Invalidate();
  }
};

// ---- Accessibility of list boxes ----------------------------------------------------------

// What assistive tools see of a list box the control paints itself: a list whose children
// are its items, each with its text, place and state, instead of one blank widget.
class ListItemAccessible : public QAccessibleInterface {
 public:
  ListItemAccessible(QWidget* widget, TCustomListBox& list, int index)
      : widget_(widget), list_(list), alive_(list.alive_token()), index_(index) {}
  // An item interface can outlive its item or control, so every query first checks the widget, the
  // alive token and that the index is still within Count.
  bool isValid() const override { return widget_ && !alive_.expired() && index_ < list_.Count(); }
  // An item has no QObject of its own; it is reached only through its list's interface.
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? to_qstring(list_.Items()[index_]) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = client_rect(list_.ItemRect(index_));
    // ItemRect is in client design pixels; client_rect adds the 2-pixel frame inset and scales it,
    // then the rect is mapped to screen coordinates, as accessibility rects require.
    return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State st;
    st.selectable = true;
    st.focusable = true;
    if (!isValid()) return st;
    st.selected = list_.ItemIndex() == index_;
    st.focused = st.selected && widget_->hasFocus();
    // An item counts as invisible when scrolled above TopIndex or starting at or below the bottom
    // of the client area.
    st.invisible = index_ < list_.TopIndex() || list_.ItemRect(index_).Top >= list_.ClientHeight();
    return st;
  }

 private:
  QPointer<QWidget> widget_;
  TCustomListBox& list_;
  std::weak_ptr<char> alive_;
  int index_;
};

class ListBoxAccessible : public QAccessibleWidget {
 public:
  ListBoxAccessible(QWidget* widget, TCustomListBox& list)
      : QAccessibleWidget(widget, QAccessible::List), list_(list), alive_(list.alive_token()) {}
  ~ListBoxAccessible() override { forget_items(); }
  // Reports no children once the control is gone, so nothing reaches the dangling list_ reference.
  int childCount() const override { return alive_.expired() ? 0 : list_.Count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // A change in Count drops every cached item interface. They are then made lazily, one per
    // index, on first request and kept by id in items_.
    if (int(items_.size()) != list_.Count()) forget_items();
    auto& id = items_[std::size_t(index)];
    // The registered interface is owned by QAccessible; forget_items deletes it through its id.
    if (!id) id = QAccessible::registerAccessibleInterface(new ListItemAccessible(widget(), list_, index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Only items already created can match; one never asked for cannot be the child passed in.
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] && QAccessible::accessibleInterface(items_[i]) == child) return int(i);
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    return widget()->hasFocus() && !alive_.expired() && list_.ItemIndex() >= 0 ? child(list_.ItemIndex()) : nullptr;
  }
  // The items go when the list's items change; the next question makes them afresh.
  void forget_items() const {
    for (const QAccessible::Id id : items_)
      if (id) QAccessible::deleteAccessibleInterface(id);
    // After deleting, the cache is resized to the current Count with every id zero, meaning "not
    // yet made".
    items_.assign(alive_.expired() ? 0 : std::size_t(list_.Count()), 0);
  }

 private:
  TCustomListBox& list_;
  std::weak_ptr<char> alive_;
  // mutable so the const child() can fill and reset the cache.
  mutable std::vector<QAccessible::Id> items_;
};

// A list box: the items as the control paints them, and a scroll bar when they do not fit.
class ListBoxPeer : public PaintedPeer {
 public:
  explicit ListBoxPeer(TCustomListBox& list) : PaintedPeer(list), list_(list) {
    // The scroll bar is a child of the painted widget and is laid over its right edge by update,
    // not given its own peer.
    bar_ = new QScrollBar(Qt::Vertical, widget());
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
      // Changes made while pushing_ is set, and values equal to TopIndex, are not sent back to the
      // control. This keeps update's own setValue from looping back into SetTopIndex.
      if (!pushing_ && v != list_.TopIndex()) deliver([this, v] { list_.SetTopIndex(v); }, TPeerChange::Paint);
    });
    pw()->on_mouse = [this](QMouseEvent* e, bool dbl) {
      const int index = list_.ItemAtPos(pw()->client_point(e), true);
      // A press off every item is dropped; the control gets no mouse-down for it.
      if (index < 0) return;
      if (dbl)
        deliver([this, index] { list_.user_select_dbl(index); }, TPeerChange::Paint);
      else
        deliver([this, index] { list_.user_select(index); }, TPeerChange::Paint);
    };
    pw()->on_paint_over = [this](QPainter& p) { paint_focus(p); };
    install_accessibility();
  }
  TCustomListBox& list() const { return list_; }

 protected:
  void update(TPeerChange what) override {
    // The base handling runs first, so Invalidate and repaint requests go out before the scroll
    // bar and accessibility are brought up to date.
    PaintedPeer::update(what);
    if (what == TPeerChange::Items) tell_assistive_tools();
    if (what != TPeerChange::Paint && what != TPeerChange::Bounds) return;
    // told_index_ holds the last index reported, so a selection change found on a Paint or Bounds
    // update is announced once.
    if (list_.ItemIndex() != told_index_) tell_assistive_tools();
    const int h = std::max(1, list_.ItemHeight());
    // Item height and visible count are held at 1 or more, so an empty or tiny list cannot divide
    // by zero. Example: ItemHeight 16, ClientHeight 100, Count 10 gives visible 6, extra 4, range
    // 0 to 4 and page step 6.
    const int visible = std::max(1, list_.ClientHeight() / h);
    const int extra = std::max(0, list_.Count() - visible);
    bar_->setRange(0, extra);
    bar_->setPageStep(visible);
    bar_->setValue(list_.TopIndex());
    const int w = bar_->sizeHint().width();
    const int frame = to_device(2);
    // The bar sits just inside the 2-design-pixel sunken frame at the right, spanning the height
    // between the top and bottom frame edges.
    bar_->setGeometry(widget()->width() - frame - w, frame, w, std::max(1, widget()->height() - 2 * frame));
    bar_->setVisible(extra > 0);
  }
  // Assistive tools hear of new items and of the item the user moved to.
  void tell_assistive_tools() {
    // The index is recorded even when no assistive tool is active, so update does not keep calling
    // this.
    told_index_ = list_.ItemIndex();
    if (!QAccessible::isActive()) return;
    if (auto* iface = dynamic_cast<ListBoxAccessible*>(QAccessible::queryAccessibleInterface(widget())))
      iface->forget_items();
    // A focus event naming the item goes out only while the list has the focus and something is
    // selected.
    if (told_index_ < 0 || !widget()->hasFocus()) return;
    QAccessibleEvent event(widget(), QAccessible::Focus);
    event.setChild(told_index_);
    QAccessible::updateAccessibility(&event);
  }
  static void install_accessibility();
  // A dotted rectangle around the selected item (the first one shown when none is)
  // while the list has the focus, as the platform's list boxes draw it.
  void paint_focus(QPainter& p) {
    if (!widget()->hasFocus()) return;
    // With no selection the rect goes around the top visible item; with an empty list it goes
    // around the whole inside of the frame.
    const int index = list_.ItemIndex() >= 0 ? list_.ItemIndex() : list_.TopIndex();
    const int frame = to_device(2);
    const QRect inside = widget()->rect().adjusted(frame, frame, -frame, -frame);
    QRect r = list_.Count() > 0 ? client_rect(list_.ItemRect(index)) : inside;
    // The rect is clipped to the inside of the frame less the visible scroll bar, so it never
    // draws over the bar.
    r = r.intersected(inside.adjusted(0, 0, bar_->isVisible() ? -bar_->width() : 0, 0));
    if (r.isEmpty()) return;
    p.save();
    const bool selected = index == list_.ItemIndex();
    // On the selected item the pen uses HighlightedText so the dots show against the highlight
    // colour.
    p.setPen(QPen(widget()->palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
  }
  void wheel(int steps) {
    // Positive steps, from rolling the wheel away, lower TopIndex and scroll the list up; the
    // value is held at 0 or above here.
    deliver([this, steps] { list_.SetTopIndex(std::max(0, list_.TopIndex() - steps)); }, TPeerChange::Paint);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::Wheel) {
      // A wheel notch is commonly 120 units, so one notch moves 3 items. The event is consumed so
      // it does not also reach the widget or its parents.
      wheel(static_cast<QWheelEvent*>(event)->angleDelta().y() / 40);
      return true;
    }
    return PaintedPeer::eventFilter(watched, event);
  }

 private:
  TCustomListBox& list_;
  QScrollBar* bar_;
  int told_index_ = -1;
};

void ListBoxPeer::install_accessibility() {
  // The function-local static runs the lambda once, so the factory is installed only once however
  // many list boxes are made.
  static const bool installed = [] {
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
      auto* w = qobject_cast<QWidget*>(object);
      auto* painted = dynamic_cast<PaintedWidget*>(w);
      // Qt asks the factory about every object. Only a live PaintedWidget that is the widget of a
      // ListBoxPeer gets a ListBoxAccessible. Returning nullptr leaves any other object to Qt's
      // own interfaces.
      auto* peer = painted && painted->alive() ? dynamic_cast<ListBoxPeer*>(peer_of(&painted->control())) : nullptr;
      return peer && peer->widget() == w ? new ListBoxAccessible(w, peer->list()) : nullptr;
    });
    return true;
  }();
  (void)installed;
}

// The editor of a grid cell keeps Enter to itself: it ends the editing, and does not
// reach the form, where it would press the default button and close a dialog.
class CellEditor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The base handler runs first, so editingFinished still fires on Enter before the key is
    // marked accepted and stops propagating.
    QLineEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) e->accept();
  }
};

// A string grid: a click selects the cell under it; with editing on, a double click
// opens an editor whose text goes to the cell when it closes.
class GridPeer : public PaintedPeer {
 public:
  explicit GridPeer(TStringGrid& grid) : PaintedPeer(grid), grid_(grid) {
    pw()->on_mouse = [this](QMouseEvent* e, bool dbl) {
      const TPoint at = pw()->client_point(e);
      const auto [col, row] = cell_at(at.X, at.Y);
      if (col < 0) return;
      // A click on a cell always selects it. A double click also opens the editor, but only with
      // goEditing set and only in a non-fixed cell.
      deliver([this, c = col, r = row] { grid_.user_select_cell(c, r); }, TPeerChange::Paint);
      if (dbl && grid_.Options.Contains(goEditing) && col >= grid_.FixedCols() && row >= grid_.FixedRows())
        edit(col, row);
    };
  }

 private:
  // Positions are client design pixels; each column and row is its width or height plus a 1-pixel
  // grid line. Example with every column 64 wide: x 70 falls in column 1, which spans 65 to 129. A
  // point below every row gives column -1 too, so the caller's single col check covers both.
  std::pair<int, int> cell_at(int x, int y) const {
    int col = -1, row = -1;
    for (int c = 0, left = 0; c < grid_.ColCount(); left += grid_.ColWidths(c) + 1, ++c)
      if (x >= left && x < left + grid_.ColWidths(c) + 1) col = c;
    for (int r = 0, top = 0; r < grid_.RowCount(); top += grid_.RowHeights(r) + 1, ++r)
      if (y >= top && y < top + grid_.RowHeights(r) + 1) row = r;
    return {row < 0 ? -1 : col, row};
  }
  void edit(int col, int row) {
    // Starts at 2,2 to step past the sunken frame, then adds each earlier column and row with its
    // grid line. Example: col 2 with columns 64 wide gives left 2+65+65 = 132.
    int left = 2, top = 2;
    for (int c = 0; c < col; ++c) left += grid_.ColWidths(c) + 1;
    for (int r = 0; r < row; ++r) top += grid_.RowHeights(r) + 1;
    auto* editor = new CellEditor(to_qstring(grid_.Cells(col, row)), widget());
    editor->setGeometry(to_device(left, top, grid_.ColWidths(col), grid_.RowHeights(row)));
    editor->show();
    editor->setFocus();
    QObject::connect(editor, &QLineEdit::editingFinished, this, [this, editor, col, row] {
      // The text is copied out before deleteLater, since the editor is gone by the time the
      // deferred deliver could otherwise read it. editingFinished fires on Enter or when the
      // editor loses focus.
      const std::string value = from_qstring(editor->text());
      editor->deleteLater();
      deliver([this, col, row, value] { grid_.user_edit_cell(col, row, value); }, TPeerChange::Paint);
    });
  }

  TStringGrid& grid_;
};

// The status bar draws its panels itself.
class StatusBarPeer : public QtPeer {
 public:
  explicit StatusBarPeer(TStatusBar& bar) : QtPeer(bar, new PaintedWidget(bar, parent_widget(bar))), bar_(bar) {
    static_cast<PaintedWidget*>(widget())->on_paint_over = [this](QPainter& p) { paint(p); };
  }

 protected:
  void update(TPeerChange what) override {
    // Only panel or caption changes repaint; other changes leave the bar as it is.
    if (what == TPeerChange::Panels || what == TPeerChange::Caption) widget()->update();
  }

 private:
  void paint(QPainter& p) {
    // The whole widget is painted here, panels included, over whatever the canvas replay left.
    p.fillRect(widget()->rect(), widget()->palette().color(QPalette::Window));
    p.setFont(to_qfont(bar_.Font()));
    p.setPen(widget()->palette().color(QPalette::WindowText));
    const auto draw = [&](const QRect& r, const std::string& text, TAlignment a) {
      p.save();
      p.setPen(widget()->palette().color(QPalette::Mid));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      p.restore();
      const int flags = Qt::AlignVCenter | (a == taCenter         ? Qt::AlignHCenter
                                            : a == taRightJustify ? Qt::AlignRight
                                                                  : Qt::AlignLeft);
      // Text is inset 3 device pixels from each side of its panel frame and centred vertically.
      p.drawText(r.adjusted(3, 0, -3, 0), flags, to_qstring(text));
    };
    if (bar_.SimplePanel() || bar_.PanelCount() == 0) {
      // In simple mode, or with no panels, one panel spanning the bar shows SimpleText or, lacking
      // panels, the caption, always left aligned.
      draw(widget()->rect().adjusted(0, 2, 0, 0), bar_.SimplePanel() ? bar_.SimpleText() : bar_.Caption(),
           taLeftJustify);
      return;
    }
    for (int i = 0; i < bar_.PanelCount(); ++i)
      draw(client_rect(bar_.PanelRect(i), 0, 0).adjusted(0, 2, -2, 0), bar_.Panels(i).Text(), bar_.Panels(i).Alignment());
  }

  TStatusBar& bar_;
};

}  // namespace

std::unique_ptr<QtPeer> make_painted_peer(TControl& control) {
  // Without a parent widget no peer is made, and the caller gets nullptr.
  if (!parent_widget(control)) return nullptr;
  // The specific kinds are tested before the generic case, so list boxes, grids and status bars
  // get their own peers. Any other control gets a plain PaintedPeer only if it has a canvas or is
  // a windowed control.
  if (auto* l = dynamic_cast<TCustomListBox*>(&control)) return std::make_unique<ListBoxPeer>(*l);
  if (auto* g = dynamic_cast<TStringGrid*>(&control)) return std::make_unique<GridPeer>(*g);
  if (auto* s = dynamic_cast<TStatusBar*>(&control)) return std::make_unique<StatusBarPeer>(*s);
  if (control.control_canvas() || dynamic_cast<TWinControl*>(&control)) return std::make_unique<PaintedPeer>(control);
  return nullptr;
}

}  // namespace lx::qt
