// lx::qt::Spelling, the Qt front door: it finds the default dictionary by itself, keeps
// its configuration where it is told, underlines words in the editors it is attached to,
// and reports a check through its signals.
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "host/ui/buttons.h"
#include "lxpack/config/configuration.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "qt/qt_live_spelling.h"
#include "qt/qt_spelling.h"
#include "tests/qt/front_door_fixture.h"

namespace lx::qt::test {
namespace {

// Builds on FrontDoorTest, whose dir and ws members the tests below use, and adds only a poll step
// that dismisses message boxes.
class SpellingTest : public FrontDoorTest {
 protected:
  // The check's end message is answered with its default button.
  void answer_end_message(Script& script) {
    // This is checked on every poll of the script. If the active modal is a visible QMessageBox, a
    // click of its default button is queued and true is returned; otherwise false. The click goes
    // through a zero-delay timer, so it runs from the event loop after the poll has returned.
    script.each_poll = [this] {
      auto* box = qobject_cast<QMessageBox*>(ws->active_modal());
      if (!box || !box->isVisible()) return false;
      QTimer::singleShot(0, box->defaultButton(), &QPushButton::click);
      return true;
    };
  }
};

// Only the editor's direct children are searched, because children() is not recursive. The tests
// use the count to show that attaching the same editor twice adds no second live spelling.
std::vector<TQtLiveSpelling*> live_spelling_of(QWidget& editor) {
  std::vector<TQtLiveSpelling*> out;
  for (QObject* child : editor.children())
    if (auto* live = dynamic_cast<TQtLiveSpelling*>(child)) out.push_back(live);
  return out;
}

TEST_F(SpellingTest, FindsTheDictionaryUnderlinesAndReportsACheck) {
  const QString config = QString::fromStdString(dir.file("config/editor.cfg"));
  Spelling spelling(config);
  // dataDirectory is static, and it is expected to point at the data folder under the fixture's
  // temporary directory.
  EXPECT_EQ(Spelling::dataDirectory(), QString::fromStdString(dir.file("data")));
  EXPECT_EQ(spelling.configFile(), config);
  EXPECT_TRUE(QFileInfo::exists(config));  // the dictionary found was written into it
  EXPECT_EQ(spelling.thesaurus().FileName, dir.file("data") + "/lorvex.thr");

  QPlainTextEdit editor;
  editor.setPlainText(QStringLiteral("the cta sat"));
  editor.show();
  QWidget other;
  // A plain QWidget is not an editor that live spelling can work on, so attach refuses it and
  // returns false.
  EXPECT_FALSE(spelling.attach(&other));
  ASSERT_TRUE(spelling.attach(&editor));
  EXPECT_TRUE(spelling.attach(&editor));  // once per editor
  const auto live = live_spelling_of(editor);
  ASSERT_EQ(live.size(), 1u);
  // Each pair is (start, length) in characters. In "the cta sat", cta starts at index 4 and is 3
  // long, so {4, 3} is the only entry.
  EXPECT_EQ(live[0]->misspelt(), (std::vector<std::pair<int, int>>{{4, 3}}));

  QStringList found, finished;
  std::vector<std::pair<QString, QString>> replaced;
  QObject::connect(&spelling, &Spelling::misspellingFound, [&](const QString& w) { found << w; });
  QObject::connect(&spelling, &Spelling::wordReplaced,
                   [&](const QString& w, const QString& r) { replaced.emplace_back(w, r); });
  QObject::connect(&spelling, &Spelling::checkFinished,
                   [&](bool cancelled) { finished << (cancelled ? "cancelled" : "done"); });
  // Both steps must be set before check is called, because the test expects script.done() to be
  // true as soon as check returns. One step answers the end message; the other types cat into
  // WordEdit and presses Change once the dialog is shown.
  Script script;
  answer_end_message(script);
  script.when([&] { return shown(spelling.spell().Dialog()); },
              [&] {
                auto* d = dynamic_cast<TLorvexSpellDialog*>(spelling.spell().Dialog());
                type_into(*d->WordEdit, QStringLiteral("cat"));
                click(*d->Change);
              });
  spelling.check(&editor);
  EXPECT_TRUE(script.done());
  // Only cta is replaced. Each signal fired exactly once, and checkFinished passed false, which is
  // recorded as done.
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("the cat sat"));
  EXPECT_EQ(found, QStringList{QStringLiteral("cta")});
  EXPECT_EQ(replaced, (std::vector<std::pair<QString, QString>>{{QStringLiteral("cta"), QStringLiteral("cat")}}));
  EXPECT_EQ(finished, QStringList{QStringLiteral("done")});
}

// A keyboard user's check: the front door's dialog comes up with the likeliest
// suggestion already in Replace With, so Enter alone changes the word.
TEST_F(SpellingTest, EnterAloneTakesTheFirstSuggestion) {
  Spelling spelling(QString::fromStdString(dir.file("config/editor.cfg")));
  QPlainTextEdit editor;
  editor.setPlainText(QStringLiteral("the cta sat"));
  editor.show();
  Script script;
  answer_end_message(script);
  script.when([&] { return shown(spelling.spell().Dialog()); },
              [&] {
                auto* d = dynamic_cast<TLorvexSpellDialog*>(spelling.spell().Dialog());
                EXPECT_EQ(d->WordEdit->Text(), "cat");
                // A disabled Change means there was no suggestion to apply. Cancel still ends the
                // check, so the failure is reported instead of the dialog staying open.
                if (!d->Change->Enabled()) {
                  ADD_FAILURE() << "nothing to change to";
                  click(*d->Cancel);
                  return;
                }
                // Return is sent to whichever widget has focus, with no click on Change, so the
                // change can only come from the dialog's own handling of Enter.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              });
  spelling.check(&editor);
  EXPECT_TRUE(script.done());
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("the cat sat"));
}

TEST_F(SpellingTest, TellsWhenTheDictionariesInUseChange) {
  Spelling spelling(QString::fromStdString(dir.file("config/editor.cfg")));
  int changes = 0;
  QObject::connect(&spelling, &Spelling::dictionariesChanged, [&] { ++changes; });
  // Firing the action event with no change in the configuration emits nothing. After the only main
  // dictionary is made inactive, the same call emits dictionariesChanged once.
  spelling.spell().FireActionEvent(0, nullptr);  // a configuration dialog left without a change
  EXPECT_EQ(changes, 0);
  ASSERT_EQ(spelling.spell().Configuration()->Mains.size(), 1u);
  spelling.spell().Configuration()->Mains[0]->Active = false;
  spelling.spell().FireActionEvent(0, nullptr);
  EXPECT_EQ(changes, 1);
}

// The pickers an application puts in its own settings: the dialogs' language, and the
// main dictionaries switched on and off (saved at once and announced).
TEST_F(SpellingTest, PickersChooseTheLanguageAndTheDictionaries) {
  {
    // The block writes a language module: a name line followed by kCaptionCount caption lines,
    // each ending in CRLF. Binary mode keeps the \r\n exactly as written, and closing the block
    // flushes the file before Spelling is created.
    std::filesystem::create_directories(dir.file("data/lang"));
    std::ofstream module(dir.file("data/lang/deutsch.lmd"), std::ios::binary);
    module << "Deutsch\r\n";
    for (int i = 0; i < kCaptionCount; ++i) module << "C" << i << "\r\n";
  }
  const QString config = QString::fromStdString(dir.file("config/editor.cfg"));
  Spelling spelling(config);
  std::unique_ptr<QComboBox> languages(spelling.createLanguagePicker());
  // There are two entries: the current one at index 0, and the module's name, Deutsch, at index 1.
  ASSERT_EQ(languages->count(), 2);
  EXPECT_EQ(languages->itemText(1), QStringLiteral("Deutsch"));
  EXPECT_EQ(languages->currentIndex(), 0);
  // Emitting activated acts like a user's choice of index 1, and it moves the spell component's
  // language index to 1.
  emit languages->activated(1);
  EXPECT_EQ(spelling.spell().LanguageIndex(), 1);

  std::unique_ptr<QListWidget> dictionaries(spelling.createDictionaryPicker());
  int changes = 0;
  QObject::connect(&spelling, &Spelling::dictionariesChanged, [&] { ++changes; });
  ASSERT_EQ(dictionaries->count(), 1);
  EXPECT_EQ(dictionaries->item(0)->checkState(), Qt::Checked);
  // Unchecking the only dictionary must do three things: emit dictionariesChanged, empty
  // MainDictionaries, and save at once. A fresh TConfiguration read from the same file sees the
  // dictionary as inactive.
  dictionaries->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(spelling.spell().MainDictionaries().empty());
  TConfiguration saved(dir.file("config/editor.cfg"), spelling.spell().ConfigKey(), "", "", {});
  ASSERT_EQ(saved.Mains.size(), 1u);
  EXPECT_FALSE(saved.Mains[0]->Active);
  // Checking it again brings the change count to 2 and puts the one main dictionary back in use.
  dictionaries->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(spelling.spell().MainDictionaries().size(), 1u);
}

}  // namespace
}  // namespace lx::qt::test
