// lx::qt::Spelling: spell checking and the thesaurus for a Qt program in one object.
//
//   lx::qt::Spelling spelling;          // after the QApplication
//   spelling.attach(ui->editor);        // red underlines and the right-click menu
//   spelling.check(ui->editor);         // the whole text in the spell dialog
//   spelling.lookUp(ui->editor);        // synonyms of the word at the caret
//
// It installs the Qt widgetset (if no other is installed), owns a spell component and a
// thesaurus, and finds the default English dictionary and thesaurus by itself: in the
// folder LXPACK_DATA_DIR names, among the data beside the program (../data or
// ../share/lxpack), or in lxpack/ of the system's data folders (QStandardPaths'
// GenericDataLocation: ~/.local/share, /usr/local/share, /usr/share). The configuration
// (the dictionaries chosen, the options) and the user dictionary are kept in the
// application's configuration folder (QStandardPaths' AppConfigLocation), so set the
// application's and organisation's names first.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;

namespace lx {
class TComponent;
class TLorvexSpell;
class TThesaurus;
}  // namespace lx

namespace lx::qt {

class OptionsPage;
class TQtTextAdapter;

class Spelling : public QObject {
  Q_OBJECT

 public:
  explicit Spelling(QObject* parent = nullptr);
  // The configuration in configFile (made when first needed) instead of the default one.
  explicit Spelling(const QString& configFile, QObject* parent = nullptr);
  ~Spelling() override;

  // The components behind it, for all the settings this class leaves out.
  TLorvexSpell& spell() const { return *spell_; }
  TThesaurus& thesaurus() const { return *thesaurus_; }
  // The configuration file.
  QString configFile() const { return config_file_; }
  // The folder the default dictionary was found in; empty when none was found.
  static QString dataDirectory();

  // Live spelling on a QLineEdit, QPlainTextEdit or QTextEdit (or a class derived from
  // them): words the dictionaries reject are underlined as the user types, and a right
  // click on one offers suggestions. False for any other widget. Once per editor.
  bool attach(QWidget* editor);

  // Pickers to put in an application's own settings: a drop-down list of the dialogs'
  // languages (English and the language modules found), and a list of the main
  // dictionaries, each with a box that switches it on or off (saved at once, announced
  // by dictionariesChanged). They follow changes made in the configuration dialog.
  QComboBox* createLanguagePicker(QWidget* parent = nullptr);
  QListWidget* createDictionaryPicker(QWidget* parent = nullptr);
  // The configuration dialog's pages as one widget for an application's own settings
  // dialog, with apply() and discard() (qt_options_page.h); apply() saves to the same
  // configuration as the dialog and announces dictionariesChanged when they changed.
  OptionsPage* createOptionsPage(QWidget* parent = nullptr);

 public slots:
  // Checks the editor's whole text in the spell dialog (from the caret, or only the
  // selection, with checkFromCursor and checkSelection).
  void check(QWidget* editor);
  void checkFromCursor(QWidget* editor);
  void checkSelection(QWidget* editor);
  // Opens the thesaurus on the word at the editor's caret.
  void lookUp(QWidget* editor);
  // The configuration dialog: dictionaries and options.
  void showOptions();

 signals:
  // The check stopped at a misspelt (or repeated) word.
  void misspellingFound(const QString& word);
  // A word of the text was replaced: by the spell dialog, or by the right-click menu's
  // Change All or Auto Correct.
  void wordReplaced(const QString& word, const QString& replacement);
  // A check ended: at the end of the text, or cancelled by the user.
  void checkFinished(bool cancelled);
  // The main or user dictionaries in use changed (the configuration dialog's OK).
  void dictionariesChanged();

 private:
  void run_check(QWidget* editor, void (TLorvexSpell::*entry)(TComponent*));
  TQtTextAdapter* adapter_of(QWidget* editor);
  std::string dictionary_set() const;
  void report_dialog_change(bool at_end);

  std::unique_ptr<TComponent> root_;
  TLorvexSpell* spell_ = nullptr;
  TThesaurus* thesaurus_ = nullptr;
  std::unique_ptr<TComponent> listener_;  // the key under which it hears the component
  QString config_file_;
  std::string dictionaries_;        // the dictionary set last announced
  const void* reported_ = nullptr;  // the undo record of the replacement last announced
  std::map<QWidget*, std::unique_ptr<TQtTextAdapter>> adapters_;
  std::vector<QPointer<QWidget>> attached_;
  std::vector<QPointer<OptionsPage>> pages_;
};

// Adds the dictionary file, active, to the spell component's configuration when that
// has no main dictionary yet (its first use), with the other dictionaries of its folder
// (other languages) inactive, for the user to choose in the configuration dialog, and
// saves the configuration.
void add_default_dictionary(TLorvexSpell& spell, const std::string& dictionary);
// The settings an interactive program of ours starts with: the dialog preselects the
// first suggestion (so Enter changes the word, for a keyboard user) and lists the ranked
// engine's suggestions, as the live-spelling menu does.
void use_interactive_defaults(TLorvexSpell& spell);
// Points the thesaurus at the one of the language being checked: <tag>.thr beside the
// first active main dictionary <tag>.dct, when that exists; else default_file.
void choose_thesaurus(TLorvexSpell& spell, TThesaurus& thesaurus, const std::string& default_file);
// Adds the interface languages in dir (*.lmd files, in name order) after English;
// damaged modules are left out.
void add_language_modules(TLorvexSpell& spell, const std::string& dir);

}  // namespace lx::qt
