// The Qt 6 Widgets backend of the host's widgetset: every control gets a Qt widget as
// its peer, message boxes, file dialogs and pop-up menus are Qt's own, timers are
// QTimers, and the host's message loop runs Qt's event processing.
//
// A QApplication must exist before install() is called; install() puts the backend in
// place of the headless widgetset and resets the host's application object.
#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

#include "host/ui/widgetset.h"

class QObject;
class QTimer;

namespace lx::qt {

class TQtWidgetSet : public TWidgetSet {
 public:
  static TQtWidgetSet& install();
  ~TQtWidgetSet() override;

  std::unique_ptr<TControlPeer> CreatePeer(TControl& control) override;
  int TextWidth(const TFont& font, std::string_view text) override;
  int TextHeight(const TFont& font) override;
  TFontMetrics SystemFontMetrics() override;
  std::vector<std::string> FontNames() override;
  TColor SystemColor(TColor color) override;
  TRect NonClientInsets(const TControl& control) override;
  TPoint ScreenSize() override;
  TPoint FromDesktopPixels(TPoint point) override;
  void ModalStarted(TCustomForm& form) override;
  void ModalEnded(TCustomForm& form) override;
  TModalResult MessageBox(const TMessageBoxRequest& request) override;
  TFileDialogAnswer FileDialog(const TFileDialogRequest& request) override;
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, TPoint at) override;
  void ShowHelp(const std::string& help_file, int context) override;
  void TimerChanged(TTimer& timer) override;
  void TimerDestroyed(TTimer& timer) override;
  bool ProcessEvents() override;
  void WaitMessage() override;

  // The window that shows help pages (null until help was shown), for tests.
  QWidget* help_window() const { return help_window_; }
  // The top-level widget of the message box or file dialog on screen, if any.
  QWidget* active_modal() const { return active_modal_; }

 private:
  void sync_busy_cursor();

  std::map<TTimer*, QTimer*> timers_;
  std::unique_ptr<QObject> idle_;  // keeps the connection that paints when Qt's loop idles
  QPointer<QWidget> help_window_;
  QPointer<QWidget> active_modal_;
  bool busy_cursor_ = false;
};

// The Qt widgetset in use, or null when another one is installed.
TQtWidgetSet* qt_widgetset();

// The help page for a help file and context: "<file without extension>-<context>.html"
// next to the help file (or the program) when it exists, else "<file without
// extension>.html"; empty when neither exists.
std::string find_help_page(const std::string& help_file, int context);

}  // namespace lx::qt
