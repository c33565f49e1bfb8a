/*
 * Builds the demo's main window from three text editors and wires the File, Spelling and Help
 * commands to the shared Services. Focus changes decide which editor the spelling and thesaurus
 * commands act on, and each command reaches that editor through a text adapter that is created on
 * first use. Only the plain-text memo is tied to a file: opening records the file's encoding and
 * line ends so that saving writes them back. The memo's modified flag drives the title's [*]
 * marker and the save prompt on open and close.
 */
#include "apps/lxdemo/demo_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "host/core/application.h"
#include "host/core/errors.h"
#include "qt/qt_live_spelling.h"
#include "qt/qt_spelling.h"
#include "qt/qt_strings.h"

namespace lxdemo {

namespace {
const char* const kSubject = "Speling and thesaurus demo";
// The misspelt words give live spelling and the checks something to flag at start-up.
const char* const kMemoText =
    "Welcome to the spelling demo. Words the dictionary does not know, such as teh or\n"
    "recieve, are underlined while you type; right-click one for suggestions.\n"
    "\n"
    "Check Spelling (F7) goes through the whole text in the spell dialog. Check From\n"
    "Cursor starts at the caret, Check Selection looks only at the selected text, and\n"
    "Thesaurus (Shift+F7) offers meanings and synonyms for the word at the caret.\n";
// Loaded through setHtml, so the misspellings sit inside bold, italic and underline runs.
const char* const kRichText =
    "<p>This is a <b>rich text</b> editor. Formatting stays in place when a word is "
    "corrected: try <i>acommodate</i> or <u>definately</u>.</p>"
    "<p>Spelling Options chooses the dictionaries and what the checker skips, such as "
    "words in UPPERCASE, web addresses such as http://example.org and e-mail addresses such as office@example.org.</p>";

// Names the target for the status bar; any widget that is neither the subject line nor the memo is
// called rich text.
QString widget_name(QWidget* w, QWidget* subject, QWidget* memo) {
  if (w == subject) return QObject::tr("Subject line");
  if (w == memo) return QObject::tr("Plain text");
  return QObject::tr("Rich text");
}
}  // namespace

// build_editors must run first: set_target writes to target_label_, and both the focus filter and
// live spelling need the editors to exist.
DemoWindow::DemoWindow(Services& services) : services_(services) {
  build_editors();
  build_commands();
  show_title();
  // Focus that moves to a menu, toolbar or dialog is ignored, so the target stays the last editor
  // used.
  focus_tracking_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == subject_ || now == memo_ || now == rich_) set_target(now);
  });
  set_target(memo_);
  // Ties the memo's modified flag to the window's flag, which shows or hides the [*] in the title
  // that show_title sets.
  connect(memo_->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
  for (QWidget* editor : {static_cast<QWidget*>(subject_), static_cast<QWidget*>(memo_), static_cast<QWidget*>(rich_)})
    new lx::qt::TQtLiveSpelling(services_.spell(), editor);
  resize(760, 560);
}

// The editors are destroyed after this window's own members, and losing the focus then
// must not reach a window half gone.
DemoWindow::~DemoWindow() { disconnect(focus_tracking_); }

void DemoWindow::build_editors() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);

  auto* form = new QFormLayout;
  subject_ = new QLineEdit(QString::fromUtf8(kSubject), central);
  form->addRow(tr("&Subject:"), subject_);
  layout->addLayout(form);

  auto* split = new QSplitter(Qt::Vertical, central);
  auto* memo_box = new QGroupBox(tr("Plain text"), split);
  auto* memo_layout = new QVBoxLayout(memo_box);
  memo_ = new QPlainTextEdit(QString::fromUtf8(kMemoText), memo_box);
  memo_layout->addWidget(memo_);
  auto* rich_box = new QGroupBox(tr("Rich text"), split);
  auto* rich_layout = new QVBoxLayout(rich_box);
  rich_ = new QTextEdit(rich_box);
  rich_->setHtml(QString::fromUtf8(kRichText));
  rich_layout->addWidget(rich_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);
  setCentralWidget(central);

  target_label_ = new QLabel(this);
  statusBar()->addPermanentWidget(target_label_);
}

void DemoWindow::build_commands() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&Open..."), QKeySequence::Open, this, &DemoWindow::open);
  file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { save(); });
  file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, [this] { save_as(); });
  file->addSeparator();
  file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* spelling = menuBar()->addMenu(tr("&Spelling"));
  QToolBar* bar = addToolBar(tr("Spelling"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Adds one QAction to both the Spelling menu and the toolbar, so the two share it; the lambda
  // captures the local menu and bar by reference and is used only inside this method.
  const auto command = [&](const QString& text, const QKeySequence& keys, void (DemoWindow::*run)()) {
    QAction* a = spelling->addAction(text, keys, this, run);
    bar->addAction(a);
    return a;
  };
  command(tr("&Check Spelling"), Qt::Key_F7, &DemoWindow::check_spelling);
  command(tr("Check From &Cursor"), Qt::CTRL | Qt::Key_F7, &DemoWindow::check_from_cursor);
  command(tr("Check &Selection"), Qt::ALT | Qt::Key_F7, &DemoWindow::check_selection);
  spelling->addSeparator();
  bar->addSeparator();
  command(tr("&Thesaurus..."), Qt::SHIFT | Qt::Key_F7, &DemoWindow::thesaurus);
  spelling->addSeparator();
  bar->addSeparator();
  command(tr("Spelling &Options..."), QKeySequence(), &DemoWindow::spelling_options);
  build_language_menu(spelling->addMenu(tr("&Language")));

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("Spelling &Help"), QKeySequence::HelpContents, this, [this] {
    lx::Application().HelpFile = services_.spell().HelpFile;
    lx::Application().HelpContext(services_.spell().HelpContextDialog);
  });
  help->addAction(tr("&About"), this, [this] {
    QMessageBox::about(this, tr("About lxdemo"),
                       tr("lxdemo shows the lxpack spell checker and thesaurus on Qt text widgets.\n\n"
                          "Configuration: %1")
                           .arg(QString::fromStdString(services_.config_file())));
  });
  // The commands keep the focus where it was, so they work on the editor last used.
  for (QAction* a : bar->actions())
    if (QWidget* w = bar->widgetForAction(a)) w->setFocusPolicy(Qt::NoFocus);
}

void DemoWindow::build_language_menu(QMenu* menu) {
  // A QActionGroup is exclusive by default, so checking one language unchecks the rest; the first
  // check mirrors LanguageIndex().
  auto* group = new QActionGroup(menu);
  lx::TLorvexSpell& spell = services_.spell();
  for (std::size_t i = 0; i < spell.Languages().Modules.size(); ++i) {
    const auto index = std::int32_t(i);
    QAction* a = menu->addAction(lx::qt::to_qstring(spell.Languages().Modules[i]->LanguageName));
    a->setCheckable(true);
    a->setChecked(index == spell.LanguageIndex());
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, index] { services_.spell().SetFLangIndex(index); });
  }
}

void DemoWindow::set_target(QWidget* widget) {
  target_ = widget;
  target_label_->setText(tr("Commands work on: %1").arg(widget_name(widget, subject_, memo_)));
}

// Adapters are made on first use and kept for the window's life, one per widget, so repeated
// checks on the same editor reuse one adapter; the map's unique_ptrs free them with the window.
lx::qt::TQtTextAdapter& DemoWindow::adapter_of(QWidget* widget) {
  auto& a = adapters_[widget];
  if (!a) a = lx::qt::make_text_adapter(widget);
  return *a;
}

bool DemoWindow::open_file(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, tr("Open Text File"), tr("Cannot open %1:\n%2").arg(path, f.errorString()));
    return false;
  }
  const QByteArray bytes = f.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  // Bytes that are not valid UTF-8 make the decoder report an error, and the whole file is then
  // read again as Latin-1, which accepts any byte; for example, a lone 0xE9 byte becomes é.
  QString text = utf8.decode(bytes);
  latin1_ = utf8.hasError();
  if (latin1_) text = QString::fromLatin1(bytes);
  // One CR LF anywhere sets crlf_, and every CR LF becomes LF for the editor; save_file turns each
  // LF into CR LF, so "a\r\nb\n" is written back as "a\r\nb\r\n".
  crlf_ = bytes.contains("\r\n");
  if (crlf_) text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  memo_->setPlainText(text);
  path_ = path;
  show_title();
  memo_->setFocus();
  return true;
}

bool DemoWindow::save_file(const QString& path) {
  QString text = memo_->toPlainText();
  if (crlf_) text.replace(u'\n', QStringLiteral("\r\n"));
  // A Latin-1 file that now holds characters Latin-1 lacks is written as UTF-8 instead.
  if (latin1_ && std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
    latin1_ = false;
    report(tr("Saved as UTF-8: the text holds characters Latin-1 cannot."));
  }
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
  // leaves the old file as it was.
  QSaveFile f(path);
  const QByteArray bytes = latin1_ ? text.toLatin1() : text.toUtf8();
  // A short write also counts as a failure; commit is then never reached and the temporary file is
  // discarded.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    QMessageBox::warning(this, tr("Save Text File"), tr("Cannot save %1:\n%2").arg(path, f.errorString()));
    return false;
  }
  path_ = path;
  // Clearing the flag fires modificationChanged, which removes the [*] from the title.
  memo_->document()->setModified(false);
  show_title();
  return true;
}

bool DemoWindow::save() { return path_.isEmpty() ? save_as() : save_file(path_); }

bool DemoWindow::save_as() {
  const QString path =
      QFileDialog::getSaveFileName(this, tr("Save Text File"), path_, tr("Text files (*.txt);;All files (*)"));
  // A cancelled dialog gives an empty path and so false, which may_discard treats as keeping the
  // changes.
  return !path.isEmpty() && save_file(path);
}

void DemoWindow::show_title() {
  const QString name = path_.isEmpty() ? tr("Untitled") : QFileInfo(path_).fileName();
  setWindowTitle(tr("%1[*] - lxdemo").arg(name));
}

bool DemoWindow::may_discard() {
  // Only the memo is asked about; edits in the subject line or the rich text never prompt.
  if (!memo_->document()->isModified()) return true;
  const auto answer = QMessageBox::question(this, tr("lxdemo"), tr("The plain text has changed. Save it?"),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  // Save counts only if it succeeds; a save that fails or is cancelled keeps the text.
  return answer == QMessageBox::Discard || (answer == QMessageBox::Save && save());
}

void DemoWindow::open() {
  if (!may_discard()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Open Text File"), QString(), tr("Text files (*.txt);;All files (*)"));
  if (!path.isEmpty()) open_file(path);
}

void DemoWindow::closeEvent(QCloseEvent* event) {
  if (may_discard())
    event->accept();
  else
    event->ignore();
}

void DemoWindow::report(const QString& text) { statusBar()->showMessage(text, 5000); }

void DemoWindow::check_spelling() { check(&lx::TLorvexSpell::Check); }
void DemoWindow::check_from_cursor() { check(&lx::TLorvexSpell::CheckFromCursor); }
void DemoWindow::check_selection() { check(&lx::TLorvexSpell::CheckSelected); }

// entry is a member-function pointer, so the three check commands share this path; target_ is a
// QPointer and reads null once its widget is gone.
void DemoWindow::check(void (lx::TLorvexSpell::*entry)(lx::TComponent*)) {
  if (!target_) return;
  (services_.spell().*entry)(&adapter_of(target_));
  report(tr("Words checked: %1").arg(services_.spell().WordCount()));
}

void DemoWindow::thesaurus() {
  if (!target_) return;
  try {
    // The thesaurus file is chosen again before each lookup, with the bundled thesaurus path
    // passed in; a std::exception from choosing or looking up is shown as a warning instead of
    // leaving the slot.
    lx::qt::choose_thesaurus(services_.spell(), services_.thesaurus(), lx::BundledDataDir() + "/lorvex.thr");
    services_.thesaurus().Lookup(&adapter_of(target_));
  } catch (const std::exception& e) {
    QMessageBox::warning(this, tr("Thesaurus"), QString::fromLocal8Bit(e.what()));
  }
}

void DemoWindow::spelling_options() { services_.spell().Setup(); }

}  // namespace lxdemo
