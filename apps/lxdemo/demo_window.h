// The demo's editor window: a single-line edit, a memo and a rich edit, with the spell
// checker, live spelling and the thesaurus on its menu and toolbar.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "apps/lxdemo/demo_services.h"
#include "qt/qt_text_adapter.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTextEdit;

namespace lxdemo {

class DemoWindow : public QMainWindow {
 public:
  explicit DemoWindow(Services& services);
  ~DemoWindow() override;

  QLineEdit* subject() const { return subject_; }
  QPlainTextEdit* memo() const { return memo_; }
  QTextEdit* rich() const { return rich_; }
  // The text widget the commands work on: the one that had the focus last.
  QWidget* target() const { return target_; }
  void set_target(QWidget* widget);
  // File > Open: unsaved changes in the memo are saved, discarded or keep the text (as
  // closing asks), then a file is chosen and opened.
  void open();
  // Loads a text file (UTF-8, else Latin-1) into the memo; false (with a message shown)
  // when it cannot.
  bool open_file(const QString& path);
  // Writes the memo to path in one step, in the encoding and with the line ends it was
  // read with; false (with a message shown) when it cannot.
  bool save_file(const QString& path);

  void check_spelling();
  void check_from_cursor();
  void check_selection();
  void thesaurus();
  void spelling_options();

 protected:
  // Unsaved changes in the memo are saved, discarded or keep the window open.
  void closeEvent(QCloseEvent* event) override;

 private:
  bool save();
  bool save_as();
  // Asks what becomes of unsaved changes in the memo: true when they were saved or may be
  // discarded, false when the user keeps them (Cancel, or a save that failed).
  bool may_discard();
  void show_title();
  void build_editors();
  void build_commands();
  void build_language_menu(QMenu* menu);
  lx::qt::TQtTextAdapter& adapter_of(QWidget* widget);
  // Runs one of the spell component's check entry points on the target editor.
  void check(void (lx::TLorvexSpell::*entry)(lx::TComponent*));
  void report(const QString& text);

  Services& services_;
  QLineEdit* subject_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QTextEdit* rich_ = nullptr;
  QPointer<QWidget> target_;
  QLabel* target_label_ = nullptr;
  QString path_;         // the file the memo holds, if any
  bool latin1_ = false;  // it was read as Latin-1 and is written back so
  bool crlf_ = false;    // its lines end in CR LF, and are written back so
  std::map<QWidget*, std::unique_ptr<lx::qt::TQtTextAdapter>> adapters_;
  QMetaObject::Connection focus_tracking_;
};

}  // namespace lxdemo
