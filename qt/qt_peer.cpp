#include "qt/qt_peer.h"

#include <QApplication>
#include <QEvent>
#include <QWhatsThis>
#include <algorithm>

#include "host/core/application.h"
#include "host/ui/forms.h"
#include "qt/qt_scale.h"
#include "qt/qt_strings.h"

namespace lx::qt {

QtPeer::QtPeer(TControl& control, QWidget* widget) : control_(control), widget_(widget), alive_(control.alive_token()) {
  widget->installEventFilter(this);
}

QtPeer::~QtPeer() {
  if (widget_) {
    // The derived peer is gone already: signals the widget sends while it is taken down
    // (a focused line edit's selection change) must not reach its handlers.
    widget_->disconnect(this);
    widget_->removeEventFilter(this);
    widget_->hide();
    widget_->deleteLater();
    widget_->setParent(nullptr);
  }
}

QtPeer* peer_of(const TControl* control) { return control ? dynamic_cast<QtPeer*>(control->Peer()) : nullptr; }

QWidget* parent_widget(const TControl& control) {
  QtPeer* p = peer_of(control.Parent());
  return p ? p->container() : nullptr;
}

TShiftState shift_of(Qt::KeyboardModifiers m) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s.Include(ssShift);
  if (m & Qt::ControlModifier) s.Include(ssCtrl);
  if (m & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

bool stay_on_top_window_shown(const QWidget* except) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [except](const QWidget* w) {
    return w != except && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  });
}

void QtPeer::sync_all() {
  for (const TPeerChange what :
       {TPeerChange::Font, TPeerChange::Color, TPeerChange::Caption, TPeerChange::Text, TPeerChange::Items,
        TPeerChange::ItemIndex, TPeerChange::Checked, TPeerChange::Value, TPeerChange::Panels, TPeerChange::ReadOnly,
        TPeerChange::Selection, TPeerChange::Style, TPeerChange::Border, TPeerChange::Glyph, TPeerChange::Enabled,
        TPeerChange::Cursor, TPeerChange::Bounds, TPeerChange::ActivePage, TPeerChange::Visible})
    Changed(what);
}

// The edges are scaled where they lie in the form, then taken relative to the parent: a
// control that fits its parent in the design fits it on screen, however deep it sits.
void QtPeer::apply_bounds() {
  const double s = ui_scale();
  int ox = 0, oy = 0;  // the parent's place in the form, in design pixels
  for (const TControl* p = control_.Parent(); p && p->Parent(); p = p->Parent()) {
    ox += p->Left();
    oy += p->Top();
  }
  const int left = to_device(ox + control_.Left(), s) - to_device(ox, s);
  const int top = to_device(oy + control_.Top(), s) - to_device(oy, s);
  const int right = to_device(ox + control_.Left() + control_.Width(), s) - to_device(ox, s);
  const int bottom = to_device(oy + control_.Top() + control_.Height(), s) - to_device(oy, s);
  widget_->setGeometry(left, top, right - left, bottom - top);
}

void QtPeer::apply_visible() { widget_->setVisible(control_.Visible()); }

void QtPeer::Changed(TPeerChange what) {
  if (!widget_) return;
  const bool was = pushing_;
  pushing_ = true;
  switch (what) {
    case TPeerChange::Bounds: apply_bounds(); break;
    case TPeerChange::Enabled: widget_->setEnabled(control_.Enabled()); break;
    case TPeerChange::Visible: apply_visible(); break;
    case TPeerChange::Font: widget_->setFont(to_qfont(control_.Font())); break;
    case TPeerChange::Cursor:
      if (control_.Cursor() == crHourGlass)
        widget_->setCursor(Qt::WaitCursor);
      else if (control_.Cursor() == crIBeam)
        widget_->setCursor(Qt::IBeamCursor);
      else if (control_.Cursor() == crHandPoint)
        widget_->setCursor(Qt::PointingHandCursor);
      else
        widget_->unsetCursor();
      break;
    case TPeerChange::Focus:
      if (auto* w = dynamic_cast<TWinControl*>(&control_); w && w->Focused() && !widget_->hasFocus()) {
        widget_->setFocus(Qt::OtherFocusReason);
        // The focus the program moves shows its frame as the keyboard's does.
        widget_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      }
      break;
    default: break;
  }
  update(what);
  pushing_ = was;
}

void QtPeer::deliver(const std::function<void()>& input, TPeerChange resync) {
  if (pushing_) return;
  const std::weak_ptr<char> alive = alive_;
  if (alive.expired()) return;
  if (control_.accepts_input()) dispatch_event(input);
  if (!alive.expired() && peer_of(&control_) == this) Changed(resync);
}

namespace {

void rescale(TControl& control) {
  if (QtPeer* p = peer_of(&control)) {
    p->Changed(TPeerChange::Font);
    p->Changed(TPeerChange::Bounds);
    if (p->widget()) p->widget()->update();
  }
  if (auto* w = dynamic_cast<TWinControl*>(&control))
    for (int i = 0; i < w->ControlCount(); ++i) rescale(*w->Controls(i));
}

}  // namespace

bool QtPeer::eventFilter(QObject* watched, QEvent* event) {
  // A widget whose focus goes to a child of its own (a page control's tab bar) hears of
  // the focus from that child.
  if (!widget_ || (watched != widget_ && !(watched == widget_->focusProxy() && event->type() == QEvent::FocusIn)))
    return false;
  switch (event->type()) {
    case QEvent::ApplicationFontChange:
      // Qt tells windows only; the scale follows the application's font, so the whole
      // window takes it.
      if (widget_->isWindow()) rescale(control_);
      break;
    case QEvent::FocusIn:
      if (auto* w = dynamic_cast<TWinControl*>(&control_); w && !pushing_) {
        if (!w->Focused() && w->CanFocus() && w->accepts_input()) dispatch_event([w] { w->SetFocus(); });
      }
      break;
    case QEvent::WhatsThis:
      QWhatsThis::leaveWhatsThisMode();
      if (!alive_.expired()) dispatch_event([c = &control_] { c->user_context_help(); });
      return true;
    default: break;
  }
  return false;
}

std::unique_ptr<TControlPeer> make_peer(TControl& control) {
  std::unique_ptr<QtPeer> peer = make_form_peer(control);
  if (!peer) peer = make_text_peer(control);
  if (!peer) peer = make_painted_peer(control);
  if (!peer) return nullptr;
  // A control without a window of its own (a label, a paint box) is drawn on its parent,
  // beneath the parent's windowed controls: a label a button covers stays covered.
  if (!dynamic_cast<TWinControl*>(&control)) peer->widget()->lower();
  peer->sync_all();
  return peer;
}

}  // namespace lx::qt
