/*
 * The Qt backend of the host's widgetset. install() puts it in place and links Qt's idle moment to
 * painting controls. Metrics turn Qt's device measures into design pixels. Message boxes, file
 * dialogs and pop-up menus each build a Qt object on the stack, record it in active_modal_ and run
 * it modally, then map the clicked Qt button or action back to the host's value through a map.
 * Host timers map to heap QTimers that are made on a timer's first change and deleted when it is
 * destroyed or the widgetset goes. sync_busy_cursor runs whenever messages are handled, so a busy
 * screen cursor becomes Qt's override cursor.
 */
#include "qt/qt_widgetset.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "host/core/application.h"
#include "host/core/files.h"
#include "host/ui/controls.h"
#include "host/ui/forms.h"
#include "host/ui/menus.h"
#include "host/ui/timers.h"
#include "qt/qt_peer.h"
#include "qt/qt_scale.h"
#include "qt/qt_strings.h"

namespace lx::qt {

TQtWidgetSet& TQtWidgetSet::install() {
  // The static_cast holds because the object just handed to SetWidgetSet is a TQtWidgetSet.
  auto& ws = static_cast<TQtWidgetSet&>(SetWidgetSet(std::make_unique<TQtWidgetSet>()));
  Application().reset();
  // Controls that paint themselves are drawn when the program waits for input. The
  // host's message loop does it; under Qt's own loop (an application's exec(), a
  // QDialog's) it is done whenever that loop is about to wait.
  ws.idle_ = std::make_unique<QObject>();
  // Without an event dispatcher nothing is connected, so idle painting is left to the host's own
  // loop. The connection's context is idle_, so destroying idle_ ends the connection.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, ws.idle_.get(),
                     [] { paint_invalidated_controls(); });
  return ws;
}

TQtWidgetSet::~TQtWidgetSet() {
  // Every QTimer still in the map is owned here; timers already destroyed were removed by
  // TimerDestroyed.
  for (auto& [timer, qtimer] : timers_) delete qtimer;
  delete help_window_;
}

TQtWidgetSet* qt_widgetset() { return dynamic_cast<TQtWidgetSet*>(&WidgetSet()); }

std::unique_ptr<TControlPeer> TQtWidgetSet::CreatePeer(TControl& control) { return make_peer(control); }

// ---- Metrics ---------------------------------------------------------------------------

// Measures in design pixels (qt_scale.h), rounded up so the room made for a text holds it.
int TQtWidgetSet::TextWidth(const TFont& font, std::string_view text) {
  return to_design_measure(QFontMetrics(to_qfont(font)).horizontalAdvance(to_qstring(text)));
}

int TQtWidgetSet::TextHeight(const TFont& font) { return to_design_measure(QFontMetrics(to_qfont(font)).height()); }

TFontMetrics TQtWidgetSet::SystemFontMetrics() {
  // A default TFont stands for the system font; both the height and the leading are turned into
  // design pixels.
  const QFontMetrics fm(to_qfont(TFont()));
  return {to_design_measure(fm.height()), to_design_measure(fm.leading())};
}

std::vector<std::string> TQtWidgetSet::FontNames() {
  std::vector<std::string> out;
  for (const QString& f : QFontDatabase::families()) out.push_back(from_qstring(f));
  return out;
}

TColor TQtWidgetSet::SystemColor(TColor color) {
  const QPalette p = QApplication::palette();
  // Any colour not listed below falls back to the active palette's WindowText.
  QPalette::ColorRole role = QPalette::WindowText;
  switch (color) {
    case clWindow: role = QPalette::Base; break;
    case clWindowText: role = QPalette::Text; break;
    case clHighlight: role = QPalette::Highlight; break;
    case clHighlightText: role = QPalette::HighlightedText; break;
    case clBtnFace: role = QPalette::Button; break;
    case clBtnShadow: role = QPalette::Mid; break;
    case clBtnText: role = QPalette::ButtonText; break;
    case clBtnHighlight: role = QPalette::Light; break;
    case cl3DDkShadow: role = QPalette::Shadow; break;
    case cl3DLight: role = QPalette::Midlight; break;
    case clGrayText: {
      // Gray text is the disabled group's Text colour rather than an active role.
      const QColor c = p.color(QPalette::Disabled, QPalette::Text);
      return RGB(c.red(), c.green(), c.blue());
    }
    default: break;
  }
  const QColor c = p.color(QPalette::Active, role);
  return RGB(c.red(), c.green(), c.blue());
}

TRect TQtWidgetSet::NonClientInsets(const TControl& control) {
  TRect in;
  switch (control.frame_kind()) {
    case TControlFrame::Form: {
      const auto* form = dynamic_cast<const TCustomForm*>(&control);
      const TBorderStyle style = form ? form->BorderStyle() : bsSizeable;
      // A borderless form has no insets, and this branch returns before scroll bars are counted.
      // For example, a style title bar of 18 device pixels gives a top of max(20, 18) + 4 = 24
      // device pixels, then converted.
      if (style == bsNone) return in;
      const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
      const int side = to_design_measure(4);
      return {side, to_design_measure(std::max(20, title) + 4), side, side};
    }
    // A sunken frame is two design pixels wide: its client area is scaled as a whole.
    case TControlFrame::Sunken: in = {2, 2, 2, 2}; break;
    case TControlFrame::None: break;
  }
  // The scroll bar extent, in design pixels, is added to the right for a vertical bar and to the
  // bottom for a horizontal one.
  const int bar = to_design_measure(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  if (control.has_vertical_scroll_bar()) in.Right += bar;
  if (control.has_horizontal_scroll_bar()) in.Bottom += bar;
  return in;
}

TPoint TQtWidgetSet::ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, a fixed 1024 by 768 is reported.
  if (!screen) return {1024, 768};
  return {to_design(screen->geometry().width()), to_design(screen->geometry().height())};
}

// The desktop's pixels are Qt's device pixels; the host's are design pixels.
TPoint TQtWidgetSet::FromDesktopPixels(TPoint point) { return to_design(QPoint(point.X, point.Y)); }

// ---- Modal loops and the event loop -------------------------------------------------------

void TQtWidgetSet::ModalStarted(TCustomForm&) { sync_busy_cursor(); }
void TQtWidgetSet::ModalEnded(TCustomForm&) { sync_busy_cursor(); }

bool TQtWidgetSet::ProcessEvents() {
  sync_busy_cursor();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return false;
  // Runs pending events without waiting and returns whether any were processed; false when there
  // is no dispatcher.
  return dispatcher->processEvents(QEventLoop::AllEvents);
}

void TQtWidgetSet::WaitMessage() {
  sync_busy_cursor();
  // Unlike ProcessEvents, this blocks until at least one event arrives.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// The screen's cursor is a property without a notification; it is looked at whenever the
// program handles messages.
void TQtWidgetSet::sync_busy_cursor() {
  const bool busy = Screen().Cursor() == crHourGlass || Screen().Cursor() == crAppStart;
  // Qt's override cursors stack. Acting only when busy changes keeps each setOverrideCursor paired
  // with exactly one restoreOverrideCursor.
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// ---- Message boxes and file dialogs --------------------------------------------------------

TModalResult TQtWidgetSet::MessageBox(const TMessageBoxRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  if (stay_on_top_window_shown(&box)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setWindowTitle(to_qstring(request.Caption));
  box.setText(to_qstring(request.Text));
  switch (request.Type) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case mtCustom: break;
  }
  static const std::pair<TMsgDlgBtn, QMessageBox::StandardButton> kButtons[] = {
      {mbYes, QMessageBox::Yes},           {mbNo, QMessageBox::No},        {mbOK, QMessageBox::Ok},
      {mbCancel, QMessageBox::Cancel},     {mbAbort, QMessageBox::Abort},  {mbRetry, QMessageBox::Retry},
      {mbIgnore, QMessageBox::Ignore},     {mbAll, QMessageBox::YesToAll}, {mbNoToAll, QMessageBox::NoToAll},
      {mbYesToAll, QMessageBox::YesToAll}, {mbHelp, QMessageBox::Help}};
  TMsgDlgButtons buttons = request.Buttons;
  // A request with no buttons shows a single OK.
  if (buttons.Empty()) buttons.Include(mbOK);
  std::map<QAbstractButton*, TMsgDlgBtn> of;
  for (const auto& [b, qb] : kButtons)
    if (buttons.Contains(b)) of[box.addButton(qb)] = b;
  const TMsgDlgBtn def = default_button(buttons);
  for (const auto& [qb, b] : of)
    if (b == def) box.setDefaultButton(static_cast<QPushButton*>(qb));
  // active_modal_ is a QPointer, so it clears itself when the box is destroyed on return.
  active_modal_ = &box;
  // Help does not end the box: the help context is shown and the box is run again until another
  // button or Escape closes it.
  for (;;) {
    box.exec();
    const auto it = of.find(box.clickedButton());
    // clickedButton() is null when the box is closed without a button, so the find fails.
    if (it == of.end()) {
      // Closed without a button: Escape gives Cancel (or No) when the box has one.
      if (buttons.Contains(mbCancel)) return mrCancel;
      if (buttons.Contains(mbNo)) return mrNo;
      return button_result(def);
    }
    if (it->second == mbHelp) {
      if (request.HelpContext) Application().HelpContext(request.HelpContext);
      continue;
    }
    return button_result(it->second);
  }
}

namespace {

// "Text files|*.txt;*.doc|All|*.*" as Qt's "Text files (*.txt *.doc);;All (*.*)".
QStringList qt_filters(const std::string& filter) {
  // Parts are paired as description and pattern; an unpaired last part is dropped. An empty filter
  // splits into one part and gives no filters.
  QStringList parts = to_qstring(filter).split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + parts[i + 1].replace(u';', u' ') + QStringLiteral(")");
  return out;
}

}  // namespace

TFileDialogAnswer TQtWidgetSet::FileDialog(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), to_qstring(request.Title), to_qstring(request.InitialDir));
  if (stay_on_top_window_shown(&dialog)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  const QStringList filters = qt_filters(request.Filter);
  if (!filters.empty()) {
    dialog.setNameFilters(filters);
    // FilterIndex is 1-based and clamped. With two filters, 0 selects the first and 5 selects the
    // second.
    const int index = std::clamp(request.FilterIndex, 1, int(filters.size())) - 1;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(to_qstring(request.DefaultExt));
  if (!request.FileName.empty()) dialog.selectFile(to_qstring(request.FileName));
  if (request.Save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else if (request.Options.Contains(ofAllowMultiSelect))
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else
    dialog.setFileMode(request.Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt asks before overwriting unless this option is set, so the question is asked only when
  // ofOverwritePrompt is given.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.Options.Contains(ofOverwritePrompt));
  active_modal_ = &dialog;
  TFileDialogAnswer answer;
  // A cancelled dialog answers with Ok false and no files.
  if (dialog.exec() != QDialog::Accepted) return answer;
  answer.Ok = true;
  for (const QString& f : dialog.selectedFiles()) answer.Files.push_back(from_qstring(f));
  // indexOf gives -1 for a filter not in the list, making 0, and the request's own index is kept.
  answer.FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (answer.FilterIndex <= 0) answer.FilterIndex = request.FilterIndex;
  return answer;
}

// ---- Pop-up menus ------------------------------------------------------------------------

namespace {

void fill_menu(QMenu& menu, const TMenuItem& item, std::map<QAction*, TMenuItem*>& of) {
  for (int i = 0; i < item.Count(); ++i) {
    TMenuItem* child = item.Items(i);
    // Hidden items are skipped entirely, so separators and submenus follow the visible ones only.
    if (!child->Visible) continue;
    if (child->IsLine()) {
      menu.addSeparator();
      continue;
    }
    if (child->Count() > 0) {
      QMenu* sub = menu.addMenu(to_qt_caption(child->Caption));
      sub->setEnabled(child->Enabled);
      // Only leaf actions enter the map; submenus and separators map to nothing.
      fill_menu(*sub, *child, of);
      continue;
    }
    QAction* a = menu.addAction(to_qt_caption(child->Caption));
    a->setEnabled(child->Enabled);
    // An item becomes checkable only when it is checked; an unchecked item shows as a plain
    // action.
    if (child->Checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    of[a] = child;
  }
}

}  // namespace

TMenuItem* TQtWidgetSet::TrackPopupMenu(TPopupMenu& menu, TPoint at) {
  QMenu qmenu;
  std::map<QAction*, TMenuItem*> of;
  fill_menu(qmenu, menu.Items(), of);
  active_modal_ = &qmenu;
  // exec returns null when the menu is dismissed, and a null action is not in the map, so the
  // result is nullptr. The point is turned from design to device pixels.
  QAction* chosen = qmenu.exec(to_device(at));
  const auto it = of.find(chosen);
  return it == of.end() ? nullptr : it->second;
}

// ---- Help ------------------------------------------------------------------------------

std::string find_help_page(const std::string& help_file, int context) {
  if (help_file.empty()) return {};
  QFileInfo info(to_qstring(help_file));
  // A relative help file lies beside the program, or among the data shipped with it.
  QStringList dirs{info.path()};
  // For a relative help file, the program's directory comes first, then the bundled data
  // directory.
  if (info.isRelative())
    dirs = {to_qstring(ExtractFilePath(Application().ExeName())) + info.path(),
            to_qstring(BundledDataDir()) + u'/' + info.path()};
  for (const QString& dir : dirs) {
    // completeBaseName drops only the last suffix. With "/d/app.hlp" and context 12,
    // "/d/app-12.html" is tried before "/d/app.html", in each directory in turn.
    const QString stem = dir + u'/' + info.completeBaseName();
    for (const QString& candidate :
         {stem + u'-' + QString::number(context) + QStringLiteral(".html"), stem + QStringLiteral(".html")})
      if (QFileInfo::exists(candidate)) return from_qstring(candidate);
  }
  return {};
}

void TQtWidgetSet::ShowHelp(const std::string& help_file, int context) {
  const std::string page = find_help_page(help_file, context);
  if (page.empty()) return;
  // The browser is made once and reused. With WA_DeleteOnClose off, closing it (Escape does this
  // too) only hides it, and help_window_ stays set.
  if (!help_window_) {
    auto* browser = new QTextBrowser;
    browser->setAttribute(Qt::WA_DeleteOnClose, false);
    browser->resize(to_device(520), to_device(420));  // as large beside the dialogs at any scale
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), browser), &QShortcut::activated, browser,
                     &QWidget::close);
    help_window_ = browser;
  }
  auto* browser = static_cast<QTextBrowser*>(help_window_.data());
  browser->setSource(QUrl::fromLocalFile(to_qstring(page)));
  // The page's own title names the window; an untitled page gets "Help".
  browser->setWindowTitle(browser->documentTitle().isEmpty() ? QStringLiteral("Help") : browser->documentTitle());
  browser->show();
  browser->raise();
}

// ---- Timers ------------------------------------------------------------------------------

void TQtWidgetSet::TimerChanged(TTimer& timer) {
  // operator[] inserts a null entry for an unseen timer, so its QTimer is made here on the first
  // change.
  QTimer*& q = timers_[&timer];
  if (!q) {
    q = new QTimer;
    // The QTimer is the connection's context, so the lambda goes away when the QTimer is deleted.
    // Ticks reach the timer through dispatch_event.
    QObject::connect(q, &QTimer::timeout, q, [t = &timer] { dispatch_event([t] { t->Tick(); }); });
  }
  if (timer.active())
    q->start(timer.Interval());
  else
    q->stop();
}

void TQtWidgetSet::TimerDestroyed(TTimer& timer) {
  const auto it = timers_.find(&timer);
  // An unknown timer, one never changed, is ignored.
  if (it == timers_.end()) return;
  delete it->second;
  timers_.erase(it);
}

}  // namespace lx::qt
