// The peers: one Qt widget per host control. A peer pushes the control's state into its
// widget when told of a change and delivers the user's input back to the control
// through its user_* operations, run as events of the host's application.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "host/ui/controls.h"

namespace lx::qt {

class QtPeer : public QObject, public TControlPeer {
 public:
  QtPeer(TControl& control, QWidget* widget);
  ~QtPeer() override;

  TControl& control() const { return control_; }
  QWidget* widget() const { return widget_; }
  // Where the widgets of child controls go.
  virtual QWidget* container() const { return widget_; }

  void Changed(TPeerChange what) override;
  // Pushes the whole state of the control into the widget.
  void sync_all();

 protected:
  // The kind-specific part of Changed; the base handles geometry, enabled, visible, font,
  // colour, cursor and focus.
  virtual void update(TPeerChange) {}
  virtual void apply_bounds();
  virtual void apply_visible();
  // Runs input as an event of the application if the control still takes input, then
  // brings the widget back in step with the control (the control may refuse a change).
  void deliver(const std::function<void()>& input, TPeerChange resync);
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool pushing_ = false;  // the widget is being set from the control

 private:
  TControl& control_;
  QPointer<QWidget> widget_;
  std::weak_ptr<char> alive_;
};

// The peer of a control, when it is a Qt peer.
QtPeer* peer_of(const TControl* control);
// The widget a new control's widget goes into: its parent's container.
QWidget* parent_widget(const TControl& control);

// The host's shift state of Qt's keyboard modifiers.
TShiftState shift_of(Qt::KeyboardModifiers modifiers);

// Whether a window that stays on top of others, other than except, is on screen: a
// window shown modally now has to stay on top too, or it opens beneath that one.
bool stay_on_top_window_shown(const QWidget* except);

// Makes the peer for a control (widgetset.h: CreatePeer).
std::unique_ptr<TControlPeer> make_peer(TControl& control);

// Peers of the kinds in the other units.
std::unique_ptr<QtPeer> make_text_peer(TControl& control);
std::unique_ptr<QtPeer> make_painted_peer(TControl& control);
std::unique_ptr<QtPeer> make_form_peer(TControl& control);

}  // namespace lx::qt
