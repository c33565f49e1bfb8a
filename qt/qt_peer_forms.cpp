// Peers of forms and of the controls Qt has a widget for: buttons, check boxes, radio
// groups, labels, group boxes, combo boxes, progress bars, page controls and their
// sheets, status bars.
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QWindow>

#include "host/core/application.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/displays.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "qt/qt_peer.h"
#include "qt/qt_scale.h"
#include "qt/qt_strings.h"
#include "qt/qt_widgetset.h"

namespace lx::qt {

namespace {

// Maps the few Qt keys a form treats as dialog keys to the host's virtual keys; every other key
// gives 0, which keyPressEvent reads as "not a dialog key" and leaves to Qt.
std::uint16_t virtual_key(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_F1: return VK_F1;
    default: return 0;
  }
}

// ---- Forms ------------------------------------------------------------------------------

class FormWidget : public QWidget {
 public:
  // A top-level window with no parent. The form's alive token lets every handler notice that the
  // form is gone and stop before touching form_.
  explicit FormWidget(TCustomForm& form) : QWidget(nullptr, Qt::Window), form_(form), alive_(form.alive_token()) {}
  // Set by FormPeer while it moves, resizes, shows or hides the window, so the Qt events this
  // causes are not reported back to the form as the user's doing.
  bool pushing = false;

 protected:
  // Left alone, a close event is accepted and the window closes. Here it is ignored, and the
  // form's user_close decides, as an application event, whether the form goes away. A close caused
  // by the peer itself, or one arriving after the form is gone, skips this and closes as Qt would.
  void closeEvent(QCloseEvent* e) override {
    if (pushing || alive_.expired()) return;
    e->ignore();
    if (form_.accepts_input()) dispatch_event([f = &form_] { f->user_close(); });
  }
  // Return, Enter, Escape and F1 go first to the form's dialog_key with the current shift state;
  // only when it reports them handled does the key stop here, else Qt's own handling runs.
  void keyPressEvent(QKeyEvent* e) override {
    const std::uint16_t vk = virtual_key(e->key());
    if (vk && !alive_.expired() && form_.accepts_input()) {
      bool handled = false;
      dispatch_event([&] { handled = form_.dialog_key(vk, shift_of(e->modifiers())); });
      if (handled) return;
    }
    QWidget::keyPressEvent(e);
  }
  // Only spontaneous resizes (the user dragging the frame) are reported. Resizes made by
  // apply_bounds are filtered both by pushing and by not being spontaneous. The client size is
  // turned into design pixels and the non-client insets are added to get the form's outer size: at
  // a scale of 1, a client area of 400 by 300 with insets of 4, 30, 4 and 4 gives 408 by 334. No
  // event is sent when that already matches Width and Height.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (pushing || alive_.expired() || !e->spontaneous()) return;
    const TRect in = WidgetSet().NonClientInsets(form_);
    const int w = to_design(e->size().width()) + in.Left + in.Right;
    const int h = to_design(e->size().height()) + in.Top + in.Bottom;
    if (w != form_.Width() || h != form_.Height()) dispatch_event([&] { form_.user_resize(w, h); });
  }
  // Reports the window becoming active only for a visible form that is not already Active, so
  // activation the form itself asked for does not loop back as user_activate.
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !pushing && !alive_.expired() && form_.Visible() &&
        !form_.Active() && form_.accepts_input())
      dispatch_event([f = &form_] { f->user_activate(); });
  }
  // Tab and Shift+Tab go through the form's tab order (skipping what cannot take the
  // focus), not the order the widgets were made in.
  bool focusNextPrevChild(bool next) override {
    // Once the form is gone, Qt's own widget order takes over.
    if (alive_.expired()) return QWidget::focusNextPrevChild(next);
    // Returning true while the form refuses input keeps the focus where it is, because Qt then
    // moves nothing.
    if (!form_.accepts_input()) return true;
    TWinControl* current = control_with_focus();
    TWinControl* target = form_.FindNextControl(current, next, true);
    // A form put inside another window (an options page) lets Tab leave it at either
    // end of its order, to the window's other widgets.
    if (!isWindow() && wraps(current, target, next) && leave(next)) return true;
    // A target without a Qt widget leaves the focus where it is; true is still returned so Qt does
    // not pick a widget of its own.
    if (QtPeer* p = peer_of(target); p && p->widget())
      p->widget()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }

 private:
  // True when the step goes past the end of the tab order, or when either end is missing.
  // Positions come from the form's tab order list; a control not found in it gets the list's
  // length. Example: order A, B, C with current C at 2: Tab to A at 0 gives 0 <= 2, a wrap. A
  // target equal to current (a lone control) also counts as a wrap.
  bool wraps(TWinControl* current, TWinControl* target, bool next) const {
    if (!current || !target) return true;
    const std::vector<TWinControl*> order = form_.tab_order_list();
    const auto at = [&](TWinControl* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    return next ? at(target) <= at(current) : at(target) >= at(current);
  }
  // Gives the focus to the next (or previous) widget of the window outside this one.
  bool leave(bool next) {
    // A widget qualifies only outside this form and only when it is enabled, visible and takes
    // Tab. Widgets with a focus proxy are skipped, because the proxy is met on its own further
    // along the chain.
    const auto takes_tab = [this](const QWidget* w) {
      return !isAncestorOf(w) && w != this && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
             !w->focusProxy();
    };
    QWidget* w = this;
    // The guard bounds the walk in case the focus chain never leads back to this widget.
    for (int guard = 0; guard < 10000; ++guard) {
      w = next ? w->nextInFocusChain() : w->previousInFocusChain();
      // Arriving back at this widget means no other widget of the window takes Tab.
      if (!w || w == this) return false;
      if (takes_tab(w)) {
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
      }
    }
    return false;
  }

  // The control whose widget holds Qt's focus (or holds the widget that does).
  TWinControl* control_with_focus() const {
    // Scans the whole tab order and keeps the last match. Since parents come before their
    // children, the innermost control whose widget holds or contains the focus wins. When the
    // focus is in no peer's widget, the form's ActiveControl is used.
    const QWidget* focus = QApplication::focusWidget();
    TWinControl* found = nullptr;
    if (focus)
      for (TWinControl* c : form_.tab_order_list())  // parents come before their children
        if (const QtPeer* p = peer_of(c);
            p && p->widget() && (p->widget() == focus || p->widget()->isAncestorOf(focus)))
          found = c;
    return found ? found : form_.ActiveControl();
  }

 public:
 private:
  TCustomForm& form_;
  std::weak_ptr<char> alive_;
};

class FormPeer : public QtPeer {
 public:
  // The window must survive being closed: the peer keeps it through a QPointer, and only the
  // peer's destructor deletes it.
  explicit FormPeer(TCustomForm& form) : QtPeer(form, new FormWidget(form)), form_(form) {
    widget()->setAttribute(Qt::WA_DeleteOnClose, false);
  }

 protected:
  FormWidget* fw() const { return static_cast<FormWidget*>(widget()); }
  // Sizes the window's client area from ClientWidth and ClientHeight, at least one device pixel
  // each. The window is placed at the form's Left and Top shifted by the left and top insets.
  // pushing stays set throughout so the resize and move events are not sent back.
  void apply_bounds() override {
    const TRect in = WidgetSet().NonClientInsets(form_);
    fw()->pushing = true;
    const int w = std::max(1, to_device(form_.ClientWidth())), h = std::max(1, to_device(form_.ClientHeight()));
    // Borders that cannot be resized pin the minimum and maximum to the size. Otherwise any
    // earlier pin is cleared first, since setFixedSize leaves the minimum and maximum equal and a
    // plain resize would be held to them.
    if (fixed_size())
      widget()->setFixedSize(w, h);
    else {
      widget()->setMinimumSize(0, 0);
      widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      widget()->resize(w, h);
    }
    widget()->move(to_device(form_.Left() + in.Left), to_device(form_.Top() + in.Top));
    fw()->pushing = false;
  }
  // Qt applies a window's modality only when the window is shown. So a visible window whose
  // modality has to change is hidden first, and show() then brings it back with the new modality.
  void apply_visible() override {
    fw()->pushing = true;
    if (form_.Visible()) {
      const Qt::WindowModality m = form_.Modal() ? Qt::ApplicationModal : Qt::NonModal;
      if (widget()->windowModality() != m) {
        widget()->hide();
        widget()->setWindowModality(m);
      }
      // Stacking is worked out only when a modal form first appears, not on every later visibility
      // push while it is already up.
      if (form_.Modal() && !widget()->isVisible()) stack_modal();
      // Where the focus is shows from the start, not only after the first Tab.
      widget()->setAttribute(Qt::WA_KeyboardFocusChange);
      widget()->show();
      widget()->raise();
      widget()->activateWindow();
    } else {
      widget()->hide();
    }
    fw()->pushing = false;
  }
  // Window titles show no accelerators, so the hotkey mark is stripped from the caption. The
  // colour fills the background only with auto-fill turned on.
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Caption: widget()->setWindowTitle(to_qstring(StripHotkey(form_.Caption()))); break;
      case TPeerChange::Color: {
        QPalette p = widget()->palette();
        p.setColor(QPalette::Window, to_qcolor(form_.Color()));
        widget()->setPalette(p);
        widget()->setAutoFillBackground(true);
        break;
      }
      case TPeerChange::Border:
      case TPeerChange::Style: apply_flags(); break;
      default: break;
    }
  }

 private:
  // Dialog, single and tool-window borders keep their size; the other border styles stay
  // resizable.
  bool fixed_size() const {
    const TBorderStyle b = form_.BorderStyle();
    return b == bsDialog || b == bsSingle || b == bsToolWindow;
  }
  // A modal form comes above the form it was opened from, and stays on top as well when
  // a window that stays on top is on screen (a spell dialog, say), which would hide it.
  // A form whose window was put inside another widget keeps the flags of a child.
  bool embedded() const { return widget()->parentWidget() != nullptr; }
  // The form the modal one comes from is the host's active form when that has a different Qt peer,
  // else Qt's active window. above_stay_on_top_ is recorded before window_flags reads it. New
  // flags are followed by apply_bounds because setting flags takes the size and place away from
  // what the form holds.
  void stack_modal() {
    if (embedded()) return;
    QWidget* from = nullptr;
    if (const QtPeer* p = peer_of(Screen().ActiveForm()); p && p != this) from = p->widget();
    if (!from) from = QApplication::activeWindow();
    above_stay_on_top_ = stay_on_top_window_shown(widget());
    if (widget()->windowFlags() != window_flags()) {
      widget()->setWindowFlags(window_flags());
      apply_bounds();
    }
    // A transient parent keeps the modal window above the one it came from. winId makes the native
    // window so that windowHandle is not null.
    if (from && from != widget() && from->isWindow() && from->isVisible() && from->windowHandle()) {
      widget()->winId();  // makes its window handle
      widget()->windowHandle()->setTransientParent(from->windowHandle());
    }
  }
  // bsNone gives a frameless window; every other border builds its title bar from the border
  // icons. Dialog borders never get minimize or maximize buttons. Example: bsDialog with
  // biSystemMenu and biMinimize gives Window, CustomizeWindowHint, WindowTitleHint, Dialog, the
  // system menu and the close button, but no minimize button.
  Qt::WindowFlags window_flags() const {
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const TBorderStyle b = form_.BorderStyle();
    const TBorderIcons icons = form_.BorderIcons();
    if (b == bsNone)
      f = Qt::Window | Qt::FramelessWindowHint;
    else {
      if (b == bsDialog) f |= Qt::Dialog;
      if (b == bsToolWindow || b == bsSizeToolWin) f |= Qt::Tool;
      if (icons.Contains(biSystemMenu)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (icons.Contains(biMinimize) && b != bsDialog) f |= Qt::WindowMinimizeButtonHint;
      if (icons.Contains(biMaximize) && b != bsDialog) f |= Qt::WindowMaximizeButtonHint;
      if (icons.Contains(biHelp)) f |= Qt::WindowContextHelpButtonHint;
    }
    if (form_.FormStyle() == fsStayOnTop || (above_stay_on_top_ && form_.Modal())) f |= Qt::WindowStaysOnTopHint;
    return f;
  }
  // Setting window flags hides a window in Qt, so a window that was shown has its bounds and
  // visibility pushed again afterwards. pushing covers the flag change so the events it raises are
  // not reported as the user's.
  void apply_flags() {
    if (embedded()) return;
    const Qt::WindowFlags f = window_flags();
    if (widget()->windowFlags() == f) return;
    const bool shown = widget()->isVisible();
    fw()->pushing = true;
    widget()->setWindowFlags(f);
    fw()->pushing = false;
    apply_bounds();
    if (shown) apply_visible();
  }

  TCustomForm& form_;
  // Read by window_flags; it is refreshed each time stack_modal runs.
  bool above_stay_on_top_ = false;  // shown modally while a stay-on-top window was
};

// ---- Buttons ------------------------------------------------------------------------------

QIcon stock_icon(TBitBtnKind kind) {
  QStyle* s = QApplication::style();
  switch (kind) {
    case bkOK: return s->standardIcon(QStyle::SP_DialogOkButton);
    case bkCancel: return s->standardIcon(QStyle::SP_DialogCancelButton);
    case bkHelp: return s->standardIcon(QStyle::SP_DialogHelpButton);
    case bkYes: return s->standardIcon(QStyle::SP_DialogYesButton);
    case bkNo: return s->standardIcon(QStyle::SP_DialogNoButton);
    case bkClose: return s->standardIcon(QStyle::SP_DialogCloseButton);
    case bkAbort: return s->standardIcon(QStyle::SP_DialogAbortButton);
    case bkRetry: return s->standardIcon(QStyle::SP_DialogRetryButton);
    case bkIgnore: return s->standardIcon(QStyle::SP_DialogIgnoreButton);
    default: return {};
  }
}

class ButtonPeer : public QtPeer {
 public:
  // After a click the Default flag is pushed again, since user_click may change it. Auto-default
  // is off so that only the control's Default decides which button Qt treats as the default.
  explicit ButtonPeer(TButton& button) : QtPeer(button, new QPushButton(parent_widget(button))), button_(button) {
    QObject::connect(btn(), &QPushButton::clicked, this,
                     [this] { deliver([this] { button_.user_click(); }, TPeerChange::Style); });
    btn()->setAutoDefault(false);
  }

 protected:
  QPushButton* btn() const { return static_cast<QPushButton*>(widget()); }
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Caption: btn()->setText(to_qt_caption(button_.Caption())); break;
      case TPeerChange::Style: btn()->setDefault(button_.Default()); break;
      case TPeerChange::Glyph:
        // A glyph of the program's own, else the stock icon of the kind.
        if (auto* bb = dynamic_cast<TBitBtn*>(&button_))
          btn()->setIcon(bb->Kind() == bkCustom && !bb->Glyph().Empty()
                             ? QIcon(QPixmap::fromImage(to_qimage(bb->Glyph())))
                             : stock_icon(bb->Kind()));
        break;
      default: break;
    }
  }

 private:
  TButton& button_;
};

class CheckBoxPeer : public QtPeer {
 public:
  // Qt has already flipped the box when clicked fires, so the control's State is pushed back
  // afterwards in case it refused or went to another state.
  explicit CheckBoxPeer(TCheckBox& box) : QtPeer(box, new QCheckBox(parent_widget(box))), box_(box) {
    QObject::connect(cb(), &QCheckBox::clicked, this,
                     [this] { deliver([this] { box_.user_click(); }, TPeerChange::Checked); });
  }

 protected:
  QCheckBox* cb() const { return static_cast<QCheckBox*>(widget()); }
  void update(TPeerChange what) override {
    if (what == TPeerChange::Caption) cb()->setText(to_qt_caption(box_.Caption()));
    if (what == TPeerChange::Checked || what == TPeerChange::Style) {
      // Tristate follows AllowGrayed on each push, so grayed can be shown only when the control
      // allows it.
      cb()->setTristate(box_.AllowGrayed);
      cb()->setCheckState(box_.State() == cbChecked  ? Qt::Checked
                          : box_.State() == cbGrayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
    }
  }

 private:
  TCheckBox& box_;
};

class RadioGroupPeer : public QtPeer {
 public:
  // A group box holding one radio button per item, which rebuild makes.
  explicit RadioGroupPeer(TRadioGroup& group) : QtPeer(group, new QGroupBox(parent_widget(group))), group_(group) {}

 protected:
  QGroupBox* box() const { return static_cast<QGroupBox*>(widget()); }
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Caption: box()->setTitle(to_qt_caption(group_.Caption())); break;
      case TPeerChange::Items:
      case TPeerChange::Style: rebuild(); break;
      case TPeerChange::Bounds:
      case TPeerChange::Font: place(); break;
      case TPeerChange::ItemIndex:
      case TPeerChange::Checked:
        // Only the button at ItemIndex is checked; an index of -1 or one past the items leaves
        // every button unchecked.
        for (int i = 0; i < int(buttons_.size()); ++i) buttons_[std::size_t(i)]->setChecked(i == group_.ItemIndex());
        break;
      default: break;
    }
  }

 private:
  // Old buttons are deleted and new ones made for each item. Auto-exclusion is off so Qt never
  // moves the check itself: a click only reports its index, and the check follows ItemIndex when
  // it is pushed back. Finally the buttons are placed and the check is applied.
  void rebuild() {
    for (QRadioButton* b : buttons_) delete b;
    buttons_.clear();
    for (int i = 0; i < group_.Items().Count(); ++i) {
      auto* b = new QRadioButton(to_qt_caption(group_.Items()[i]), box());
      b->setAutoExclusive(false);
      QObject::connect(b, &QRadioButton::clicked, this,
                       [this, i] { deliver([this, i] { group_.user_select(i); }, TPeerChange::ItemIndex); });
      b->show();
      buttons_.push_back(b);
    }
    place();
    update(TPeerChange::ItemIndex);
  }
  // Columns of equal width, the items filling each column top down, spread over the
  // height below the caption as the platform's radio group does.
  void place() {
    const int n = int(buttons_.size());
    if (!n) return;
    const int cols = std::max(1, group_.Columns());
    const int rows = (n + cols - 1) / cols;
    const int top = QFontMetrics(widget()->font()).height() + 2;
    const int w = (widget()->width() - to_device(10)) / cols;
    const int h = std::max(1, (widget()->height() - top - to_device(4)) / rows);
    for (int i = 0; i < n; ++i)
      buttons_[std::size_t(i)]->setGeometry(to_device(8) + (i / rows) * w, top + (i % rows) * h,
                                            std::max(1, w - to_device(4)), h);
  }

  TRadioGroup& group_;
  std::vector<QRadioButton*> buttons_;
};

// ---- Labels, group boxes ----------------------------------------------------------------

class LabelPeer : public QtPeer {
 public:
  explicit LabelPeer(TLabel& label) : QtPeer(label, new QLabel(parent_widget(label))), label_(label) {
    widget()->installEventFilter(this);
  }

 protected:
  QLabel* lbl() const { return static_cast<QLabel*>(widget()); }
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Caption:
      case TPeerChange::Style:
      case TPeerChange::Visible: apply_text(); break;
      case TPeerChange::Color:
      case TPeerChange::Font: {
        QPalette p = lbl()->palette();
        p.setColor(QPalette::WindowText, to_qcolor(label_.Font().Color()));
        lbl()->setPalette(p);
        break;
      }
      default: break;
    }
  }
  // The text is worked out again when the label is shown, since the focus control's peer may exist
  // by then even if it did not when the label was made.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::Show) apply_text();
    return QtPeer::eventFilter(watched, event);
  }

 private:
  // With a focus control whose widget exists, Qt shows the accelerator and moves the
  // focus itself; otherwise the caption shows without the mark.
  void apply_text() {
    // With a buddy set, Qt underlines the accelerator and moves the focus itself. Without one the
    // mark is stripped when ShowAccelChar is set, or the caption is shown as it is when it is not.
    const QtPeer* target = label_.ShowAccelChar ? peer_of(label_.FocusControl()) : nullptr;
    if (target) {
      lbl()->setText(to_qt_caption(label_.Caption()));
      lbl()->setBuddy(target->widget());
    } else {
      lbl()->setBuddy(nullptr);
      lbl()->setText(to_qstring(label_.ShowAccelChar ? StripHotkey(label_.Caption()) : label_.Caption()));
    }
    lbl()->setTextFormat(Qt::PlainText);
    lbl()->setWordWrap(label_.WordWrap);
    // Host alignment and layout map onto Qt's horizontal and vertical flags; anything not matched
    // falls to left and top.
    Qt::Alignment a = label_.Alignment == taCenter         ? Qt::AlignHCenter
                      : label_.Alignment == taRightJustify ? Qt::AlignRight
                                                           : Qt::AlignLeft;
    a |= label_.Layout == tlCenter ? Qt::AlignVCenter : label_.Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    lbl()->setAlignment(a);
  }

  TLabel& label_;
};

// Only the caption is kind-specific; child widgets go straight into the group box.
class GroupBoxPeer : public QtPeer {
 public:
  explicit GroupBoxPeer(TGroupBox& box) : QtPeer(box, new QGroupBox(parent_widget(box))), box_(box) {}

 protected:
  void update(TPeerChange what) override {
    if (what == TPeerChange::Caption) static_cast<QGroupBox*>(widget())->setTitle(to_qt_caption(box_.Caption()));
  }

 private:
  TGroupBox& box_;
};

// ---- Combo box, progress bar --------------------------------------------------------------

class ComboPeer : public QtPeer {
 public:
  // activated fires only for the user's choice, not for setCurrentIndex, so pushing an index does
  // not come back as a selection.
  explicit ComboPeer(TComboBox& combo) : QtPeer(combo, new QComboBox(parent_widget(combo))), combo_(combo) {
    QObject::connect(cb(), &QComboBox::activated, this,
                     [this](int i) { deliver([this, i] { combo_.user_select(i); }, TPeerChange::ItemIndex); });
  }

 protected:
  QComboBox* cb() const { return static_cast<QComboBox*>(widget()); }
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Style:
        // Only drop-down lists are not editable. Edits typed by the user set the control's Text
        // and fire OnChange, and Text is then pushed back. Items are refilled because switching to
        // editable changes the combo box.
        cb()->setEditable(combo_.Style() != csDropDownList);
        if (cb()->lineEdit())
          QObject::connect(cb()->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
            deliver(
                [this, s = from_qstring(t)] {
                  combo_.SetText(s);
                  if (combo_.OnChange) combo_.OnChange(&combo_);
                },
                TPeerChange::Text);
          });
        update(TPeerChange::Items);
        break;
      case TPeerChange::Items:
        // Rebuilds the list from the items, shows at least one row when dropped down, then
        // restores the current index.
        cb()->clear();
        for (int i = 0; i < combo_.Items().Count(); ++i) cb()->addItem(to_qstring(combo_.Items()[i]));
        cb()->setMaxVisibleItems(std::max(1, combo_.DropDownCount));
        update(TPeerChange::ItemIndex);
        break;
      case TPeerChange::ItemIndex:
      case TPeerChange::Caption:
      case TPeerChange::Text:
        // An index of -1 leaves no item chosen. An editable box shows the control's Text, which
        // need not be one of the items.
        cb()->setCurrentIndex(combo_.ItemIndex());
        if (cb()->isEditable()) cb()->setEditText(to_qstring(combo_.Text()));
        break;
      default: break;
    }
  }

 private:
  TComboBox& combo_;
};

class ProgressPeer : public QtPeer {
 public:
  // The percentage text is hidden.
  explicit ProgressPeer(TProgressBar& bar) : QtPeer(bar, new QProgressBar(parent_widget(bar))), bar_(bar) {
    static_cast<QProgressBar*>(widget())->setTextVisible(false);
  }

 protected:
  void update(TPeerChange what) override {
    if (what != TPeerChange::Value) return;
    auto* p = static_cast<QProgressBar*>(widget());
    // The range is set before the value, so a position that is valid only in the new range is
    // accepted.
    p->setRange(bar_.Min(), bar_.Max());
    p->setValue(bar_.Position());
  }

 private:
  TProgressBar& bar_;
};

// ---- Page control and sheets ------------------------------------------------------------

// The application's style with tabs only as wide as their caption and a classic margin.
class CompactTabStyle : public QProxyStyle {
 public:
  // Caps the tabs' horizontal padding at 10 pixels and leaves every other metric to the
  // application's style.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int m = QProxyStyle::pixelMetric(metric, option, widget);
    return metric == PM_TabBarTabHSpace ? std::min(m, 10) : m;
  }
};

// One style shared by every page control. qApp owns it, and the QPointer drops it if it is ever
// deleted, so it is made again.
QStyle* compact_tab_style() {
  static QPointer<CompactTabStyle> style;
  if (!style) {
    style = new CompactTabStyle;
    style->setParent(qApp);
  }
  return style;
}

// The tabs along the top; the model places the sheets below them.
class PageControlPeer : public QtPeer {
 public:
  // A plain widget holding a tab bar, with the sheets' widgets placed in the same widget. The
  // filter on the tab bar lets the base filter hear FocusIn on the focus proxy. A tab index is
  // turned into a page index through shown_; -1, when the last tab goes, is ignored.
  explicit PageControlPeer(TPageControl& pages) : QtPeer(pages, new QWidget(parent_widget(pages))), pages_(pages) {
    tabs_ = new QTabBar(widget());
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // The tab bar takes the control's focus; its arrow keys choose the page.
    tabs_->setFocusPolicy(Qt::TabFocus);
    widget()->setFocusPolicy(Qt::TabFocus);
    widget()->setFocusProxy(tabs_);
    tabs_->installEventFilter(this);
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
      if (tab < 0 || tab >= int(shown_.size())) return;
      const int page = shown_[std::size_t(tab)];
      deliver([this, page] { pages_.user_select_page(page); }, TPeerChange::ActivePage);
    });
  }

 protected:
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Items: rebuild(); break;
      case TPeerChange::ActivePage:
      case TPeerChange::Bounds: select_and_place(); break;
      default: break;
    }
  }

 private:
  // shown_ maps tab positions to page indices, leaving out pages whose tab is hidden. Example:
  // with pages 0, 1 and 2 and page 1 hidden, shown_ is 0 and 2, so the second tab selects page 2.
  void rebuild() {
    while (tabs_->count()) tabs_->removeTab(0);
    shown_.clear();
    for (int i = 0; i < pages_.PageCount(); ++i) {
      if (!pages_.Pages(i)->TabVisible()) continue;
      tabs_->addTab(to_qt_caption(pages_.Pages(i)->Caption()));
      shown_.push_back(i);
    }
    select_and_place();
  }
  // Signals are blocked while the tab is set so that the peer's own selection is not delivered as
  // the user's. When the active page has no tab, the bar keeps its current tab. The bar is as tall
  // as its own hint or the first sheet's top, whichever is larger, and it is lowered beneath the
  // sheets.
  void select_and_place() {
    const bool was = tabs_->blockSignals(true);
    const auto it = std::find(shown_.begin(), shown_.end(), pages_.ActivePageIndex());
    if (it != shown_.end()) tabs_->setCurrentIndex(int(it - shown_.begin()));
    tabs_->blockSignals(was);
    const TRect area = pages_.PageCount() > 0 ? pages_.Pages(0)->BoundsRect() : TRect{};
    const int room = std::max(1, widget()->width() - to_device(4));
    fit_tabs(room);
    tabs_->setGeometry(to_device(2), 0, room, std::max(tabs_->sizeHint().height(), to_device(area.Top)));
    tabs_->lower();
  }
  // The style's tabs are roomier than the classic ones the forms are laid out for: when
  // they do not all fit, they get the classic padding, so every tab shows whole.
  void fit_tabs(int room) {
    tabs_->setStyle(nullptr);
    if (tabs_->sizeHint().width() > room) tabs_->setStyle(compact_tab_style());
  }

  TPageControl& pages_;
  QTabBar* tabs_;
  std::vector<int> shown_;
};

// Draws a one-pixel frame in the palette's Mid colour; the rectangle is shrunk by one so the right
// and bottom edges fall inside the widget.
class SheetWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// A peer with no kind-specific updates: the base class pushes bounds, visibility, font and the
// rest.
class PlainPeer : public QtPeer {
 public:
  PlainPeer(TControl& control, QWidget* widget) : QtPeer(control, widget) {}
};

}  // namespace

// Forms come first because they need no parent widget. Every other kind needs its parent's
// container, and without one it gets no peer here. The first kind that matches wins. A null result
// lets make_peer try the text and painted peers.
std::unique_ptr<QtPeer> make_form_peer(TControl& control) {
  if (auto* f = dynamic_cast<TCustomForm*>(&control)) return std::make_unique<FormPeer>(*f);
  if (!parent_widget(control)) return nullptr;
  if (auto* b = dynamic_cast<TButton*>(&control)) return std::make_unique<ButtonPeer>(*b);
  if (auto* c = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<CheckBoxPeer>(*c);
  if (auto* r = dynamic_cast<TRadioGroup*>(&control)) return std::make_unique<RadioGroupPeer>(*r);
  if (auto* l = dynamic_cast<TLabel*>(&control)) return std::make_unique<LabelPeer>(*l);
  if (auto* g = dynamic_cast<TGroupBox*>(&control)) return std::make_unique<GroupBoxPeer>(*g);
  if (auto* c = dynamic_cast<TComboBox*>(&control)) return std::make_unique<ComboPeer>(*c);
  if (auto* p = dynamic_cast<TProgressBar*>(&control)) return std::make_unique<ProgressPeer>(*p);
  if (auto* p = dynamic_cast<TPageControl*>(&control)) return std::make_unique<PageControlPeer>(*p);
  if (dynamic_cast<TTabSheet*>(&control))
    return std::make_unique<PlainPeer>(control, new SheetWidget(parent_widget(control)));
  return nullptr;
}

}  // namespace lx::qt
