/*
 * Ties one spell component and one thesaurus, both created with a root component as owner, to Qt
 * editors, pickers and signals. The constructor installs the widgetset when none is installed,
 * points the component at the configuration file, seeds it from the data folder that dataDirectory
 * finds, and turns the component's events into this object's signals. Checks and lookups run on a
 * text adapter kept per editor in adapters_, which is rebuilt when its entry no longer matches the
 * widget. The destructor detaches the listener, releases option pages and drops the adapters
 * before the root component goes.
 */
#include "qt/qt_spelling.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>

#include "host/core/application.h"
#include "host/core/files.h"
#include "lxpack/config/configuration.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/parse/parsers.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "qt/qt_live_spelling.h"
#include "qt/qt_options_page.h"
#include "qt/qt_strings.h"
#include "qt/qt_text_adapter.h"
#include "qt/qt_widgetset.h"

namespace lx::qt {

namespace fs = std::filesystem;

// Does nothing without a configuration, when it already lists a main dictionary, or when the file
// is missing, so dictionaries the user has already chosen are left as they are.
void add_default_dictionary(TLorvexSpell& spell, const std::string& dictionary) {
  TConfiguration* config = spell.Configuration();
  if (!config || !config->Mains.empty() || !FileExists(dictionary)) return;
  // The dictionary first and active, then the other languages' of its folder in name order.
  std::vector<fs::path> others;
  std::error_code ec;
  // Directory errors land in ec, so an unreadable folder adds no other dictionaries instead of
  // throwing; equivalent also drops the dictionary itself when it is reached by a different
  // spelling of its path.
  for (const auto& entry : fs::directory_iterator(fs::path(dictionary).parent_path(), ec))
    if (entry.path().extension() == ".dct" && !fs::equivalent(entry.path(), dictionary, ec))
      others.push_back(entry.path());
  // Sorting the paths gives the name order the configuration dialog lists them in.
  std::sort(others.begin(), others.end());
  std::vector<std::string> files{dictionary};
  for (const fs::path& p : others) files.push_back(p.string());
  // Example: english.dct with french.dct and german.dct beside it gives english (active), then
  // french and german (inactive).
  for (const std::string& file : files) {
    auto main = std::make_unique<TMain>(file);
    try {
      main->ReadTitle();
    } catch (const std::exception&) {
      if (file == dictionary) return;  // not a readable dictionary: the first check offers the options instead
      // An unreadable other dictionary is skipped; the rest are still added.
      continue;
    }
    main->Active = file == dictionary;
    config->Mains.push_back(std::move(main));
  }
  config->Modified = true;
  // A configuration that cannot be written still serves this run; the user is told.
  Application().report_failure([config] { config->Save(); });
  spell.SynchLists();
}

// Only the first active main dictionary counts: with /d/french.dct active and no /d/french.thr the
// default file is used, even if a later active dictionary has a thesaurus of its own.
void choose_thesaurus(TLorvexSpell& spell, TThesaurus& thesaurus, const std::string& default_file) {
  std::string file = default_file;
  if (const TConfiguration* config = spell.Configuration())
    for (const auto& main : config->Mains) {
      if (!main->Active) continue;
      fs::path own(main->FileName);
      own.replace_extension(".thr");
      if (FileExists(own.string())) file = own.string();
      break;
    }
  // The same file keeps the loaded thesaurus; a different one unloads it before the file name
  // changes.
  if (file == thesaurus.FileName) return;
  if (thesaurus.ThesaurusLoaded()) thesaurus.Unload();
  thesaurus.FileName = file;
}

void use_interactive_defaults(TLorvexSpell& spell) {
  spell.AutoSelectFirst = true;
  spell.RankedSuggestions = true;
}

void add_language_modules(TLorvexSpell& spell, const std::string& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  // As in add_default_dictionary, a missing or unreadable folder adds nothing rather than
  // throwing.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".lmd") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    auto module = std::make_unique<TLanguageModule>();
    try {
      module->LoadFromFile(file.string());
    } catch (const std::exception&) {
      continue;  // a damaged module is left out
    }
    // A module with no language name, or with a caption count other than kCaptionCount, is left
    // out like a damaged one.
    if (module->LanguageName.empty() || module->Captions.Count() != kCaptionCount) continue;
    spell.Languages().Modules.push_back(std::move(module));
  }
}

namespace {

// The folder depends on the application's and organisation's names, so these must be set before
// the first Spelling is made.
QString default_config_file() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return dir + QStringLiteral("/spelling.cfg");
}

}  // namespace

// Candidates in order: the LXPACK_DATA_DIR folder, the bundled data folder, then lxpack/ under
// each generic data location; the first holding english.dct wins. Example: LXPACK_DATA_DIR naming
// a folder without english.dct falls through to the bundled one.
QString Spelling::dataDirectory() {
  QStringList dirs;
  if (const QString named = qEnvironmentVariable("LXPACK_DATA_DIR"); !named.isEmpty()) dirs << named;
  dirs << to_qstring(BundledDataDir());
  for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    dirs << d + QStringLiteral("/lxpack");
  for (const QString& d : dirs)
    if (QFileInfo::exists(d + QStringLiteral("/english.dct"))) return QDir::cleanPath(d);
  return {};
}

Spelling::Spelling(QObject* parent) : Spelling(default_config_file(), parent) {}

Spelling::Spelling(const QString& configFile, QObject* parent)
    : QObject(parent),
      root_(std::make_unique<TComponent>(nullptr)),
      listener_(std::make_unique<TComponent>(nullptr)),
      config_file_(QFileInfo(configFile).absoluteFilePath()) {
  if (!qt_widgetset()) TQtWidgetSet::install();
  // The configuration's folder is made up front, so saving the configuration does not fail on a
  // first run.
  QDir().mkpath(QFileInfo(config_file_).absolutePath());
  const QString data = dataDirectory();

  spell_ = new TLorvexSpell(root_.get());
  // The file name is set before add_default_dictionary, which inspects and saves this file's
  // configuration.
  spell_->SetFileName(from_qstring(config_file_));
  use_interactive_defaults(*spell_);
  if (!data.isEmpty()) {
    add_default_dictionary(*spell_, from_qstring(data + QStringLiteral("/english.dct")));
    add_language_modules(*spell_, from_qstring(data + QStringLiteral("/lang")));
  }
  thesaurus_ = new TThesaurus(root_.get());
  thesaurus_->UseAppDir = false;
  if (!data.isEmpty()) thesaurus_->FileName = from_qstring(data + QStringLiteral("/lorvex.thr"));

  // The baseline that the action listener compares against, so the first configuration event
  // signals only a real change.
  dictionaries_ = dictionary_set();
  spell_->OnMisspelledWord = [this](TObject*) {
    // The previous word's replacement is announced before the new misspelling, so wordReplaced
    // comes ahead of misspellingFound.
    report_dialog_change(false);
    emit misspellingFound(to_qstring(spell_->CheckWord()));
  };
  spell_->OnCheckComplete = [this](TObject*) {
    report_dialog_change(true);
    emit checkFinished(spell_->CheckCanceled());
  };
  // Replacements made during a check are left to report_dialog_change, so only replacements from
  // outside a check (the right-click menu) are announced here, and only when the text really
  // changed.
  spell_->AddActionListener(listener_.get(), [this](TObject*, std::int32_t action, TUndo* record) {
    if (action == 0) {  // the configuration may have changed
      std::string now = dictionary_set();
      if (now == dictionaries_) return;
      dictionaries_ = std::move(now);
      emit dictionariesChanged();
    } else if (action == 1 && !spell_->Checking() && record && record->NewText != record->OldText &&
               (record->Action == lsaChange || record->Action == lsaChangeAll || record->Action == lsaAutoCorrect)) {
      emit wordReplaced(to_qstring(record->OldText), to_qstring(record->NewText));
    }
  });
}

Spelling::~Spelling() {
  // The listener is removed first, so no event reaches this half-destroyed object while the
  // components are torn down.
  if (spell_) spell_->RemoveActionListener(listener_.get());
  // Pages the application still shows outlive the component: they let go of it.
  for (const QPointer<OptionsPage>& page : pages_)
    if (page) page->release();
  // The adapters go first: a check still running on one ends with the component.
  adapters_.clear();
  // Resetting the root last ends the spell component and thesaurus created with it as owner.
  root_.reset();
}

// The check's undo records tell what the dialog did with each word shown: the record of
// the word shown before the current one (or of the last one, at the end) holds its
// replacement once the check has moved on. Deleting a repeated word is no replacement.
void Spelling::report_dialog_change(bool at_end) {
  const TParser* p = spell_->Parser();
  const std::size_t n = p ? p->UndoList.size() : 0;
  // Mid-check the newest record belongs to the word just shown, so at least two are needed; at the
  // end the last one counts. Example: three records mid-check report the one at index 1; at the
  // end, the one at index 2.
  if (n < (at_end ? 1u : 2u)) return;
  const TUndo* r = p->UndoList[at_end ? n - 1 : n - 2].get();
  // reported_ keeps one record from being announced twice, such as when the last misspelling and
  // the check's end see the same record.
  if (r == reported_ || r->NewText.empty() || r->NewText == r->OldText) return;
  reported_ = r;
  emit wordReplaced(to_qstring(r->OldText), to_qstring(r->NewText));
}

// The main and user dictionaries in use, in order, as one string to compare.
std::string Spelling::dictionary_set() const {
  // Each dictionary is marked + or - for active and the user dictionary index ends the string, so
  // switching the user dictionary counts as a change. Example:
  // "+/d/english.dct\n-/d/french.dct\n+/u/user.dic\n0".
  std::string out;
  if (const TConfiguration* c = spell_->Configuration()) {
    for (const auto& m : c->Mains) out += (m->Active ? "+" : "-") + m->FileName + '\n';
    for (const auto& u : c->Users) out += (u->Active ? "+" : "-") + u->FileName + '\n';
    out += std::to_string(c->UserIndex);
  }
  return out;
}

bool Spelling::attach(QWidget* editor) {
  // The adapter made here only tests the widget's kind and is discarded at once.
  if (!editor || !make_text_adapter(editor)) return false;
  // Destroyed editors are pruned first, so a new widget reusing a freed address is not taken for
  // an attached one.
  std::erase_if(attached_, [](const QPointer<QWidget>& w) { return !w; });
  // An editor already attached gets no second live-spelling object; the call still reports
  // success.
  if (std::find(attached_.begin(), attached_.end(), editor) != attached_.end()) return true;
  new TQtLiveSpelling(*spell_, editor);
  attached_.emplace_back(editor);
  return true;
}

QComboBox* Spelling::createLanguagePicker(QWidget* parent) {
  auto* picker = new QComboBox(parent);
  for (const auto& module : spell_->Languages().Modules) picker->addItem(to_qstring(module->LanguageName));
  // The combo box's rows follow the order of the language modules, so the row index is the
  // language index.
  picker->setCurrentIndex(spell_->LanguageIndex());
  connect(picker, &QComboBox::activated, this, [this](int index) { spell_->SetFLangIndex(index); });
  return picker;
}

QListWidget* Spelling::createDictionaryPicker(QWidget* parent) {
  auto* picker = new QListWidget(parent);
  const auto fill = [this, picker] {
    // The blocker keeps clearing and refilling from firing itemChanged, which would otherwise
    // write each box back into the configuration.
    const QSignalBlocker quiet(picker);
    picker->clear();
    if (const TConfiguration* c = spell_->Configuration())
      for (const auto& m : c->Mains) {
        // The title field as stored: padded, perhaps with NULs.
        const QString title = to_qstring(m->Title.substr(0, m->Title.find('\0'))).trimmed();
        // A blank title falls back to the dictionary's file name.
        auto* item = new QListWidgetItem(title.isEmpty() ? to_qstring(m->FileName) : title, picker);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m->Active ? Qt::Checked : Qt::Unchecked);
      }
  };
  fill();
  // Refills on each announced change, including the one this picker's own handler causes through
  // action 0.
  connect(this, &Spelling::dictionariesChanged, picker, fill);
  connect(picker, &QListWidget::itemChanged, this, [this, picker](QListWidgetItem* item) {
    TConfiguration* c = spell_->Configuration();
    const int row = picker->row(item);
    // The row is the index into Mains, as fill added them; a row out of range (configuration
    // changed since) is ignored.
    if (!c || row < 0 || row >= int(c->Mains.size())) return;
    c->Mains[std::size_t(row)]->Active = item->checkState() == Qt::Checked;
    c->Modified = true;
    Application().report_failure([c] { c->Save(); });
    spell_->SynchLists();
    spell_->FireActionEvent(0, nullptr);  // editors check again; the change is announced
  });
  return picker;
}

OptionsPage* Spelling::createOptionsPage(QWidget* parent) {
  // Pages kept here are released in the destructor; destroyed ones are pruned so the list does not
  // grow.
  std::erase_if(pages_, [](const QPointer<OptionsPage>& p) { return !p; });
  auto* page = new OptionsPage(*spell_, parent);
  pages_.emplace_back(page);
  return page;
}

TQtTextAdapter* Spelling::adapter_of(QWidget* editor) {
  auto& a = adapters_[editor];
  // Rebuilt when the entry is empty or holds another widget at the same address; an unsupported
  // widget leaves a null entry and a null result.
  if (!a || a->widget() != editor) a = make_text_adapter(editor);
  return a.get();
}

void Spelling::run_check(QWidget* editor, void (TLorvexSpell::*entry)(TComponent*)) {
  // entry is one of the component's check methods, called on the editor's adapter; nothing runs
  // for a null or unsupported editor.
  if (TQtTextAdapter* a = editor ? adapter_of(editor) : nullptr) (spell_->*entry)(a);
}

void Spelling::check(QWidget* editor) { run_check(editor, &TLorvexSpell::Check); }
void Spelling::checkFromCursor(QWidget* editor) { run_check(editor, &TLorvexSpell::CheckFromCursor); }
void Spelling::checkSelection(QWidget* editor) { run_check(editor, &TLorvexSpell::CheckSelected); }

void Spelling::lookUp(QWidget* editor) {
  if (TQtTextAdapter* a = editor ? adapter_of(editor) : nullptr)
    Application().report_failure([this, a] {
      // The thesaurus is chosen again on each lookup, so it follows the main dictionary active at
      // that moment.
      if (const QString data = dataDirectory(); !data.isEmpty())
        choose_thesaurus(*spell_, *thesaurus_, from_qstring(data + QStringLiteral("/lorvex.thr")));
      thesaurus_->Lookup(a);
    });
}

void Spelling::showOptions() { spell_->Setup(); }

}  // namespace lx::qt
