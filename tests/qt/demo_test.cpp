// The demo finds its bundled dictionary and interface languages beside the program and
// keeps its configuration where it is told to.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <fstream>

#include "../support/dict_fixture.h"
#include "apps/lxdemo/demo_services.h"
#include "qt/qt_spelling.h"
#include "apps/lxdemo/demo_window.h"
#include "lxpack/config/configuration.h"
#include "lxpack/lang/language_module.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {
namespace {

// Each test gets a scratch layout: a bin directory holding the program name and a sibling data
// directory holding the dictionary and the language modules.
class DemoTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    // Both directories must exist before the program name is set and files are written into data.
    std::filesystem::create_directories(dir.file("bin"));
    std::filesystem::create_directories(dir.file("data/lang"));
    // The program name points into bin, so anything the services look for beside the program is
    // found relative to that directory.
    Application().set_exe_name(dir.file("bin/lxdemo"));
    // An English dictionary of three words is compiled into data, where the services must find it
    // without being told.
    lx::testing::compile_words(dir, {"the", "cat", "sat"}, "data/english.dct");
  }
  // Writes a module file made of the language name followed by captions C0, C1 and so on, each
  // ended by CRLF. A count other than kCaptionCount gives a module whose table has the wrong
  // length.
  void write_module(const std::string& name, const std::string& language, int captions) {
    std::ofstream f(dir.file("data/lang/" + name), std::ios::binary);
    f << language << "\r\n";
    for (int i = 0; i < captions; ++i) f << "C" << i << "\r\n";
  }
  lx::testing::TempDir dir;
};

TEST_F(DemoTest, TheBundledDictionaryIsActiveOnFirstUseAndNotAddedTwice) {
  // The path the single configured main dictionary must resolve to on both runs.
  const std::string main = dir.file("data/english.dct");
  // The second run builds new services over the same configuration directory. It must find the
  // entry that the first run stored rather than add the bundled dictionary again.
  for (int run = 0; run < 2; ++run) {
    lxdemo::Services services(dir.file("config"));
    // The configuration file lives in the directory passed in, not beside the program.
    EXPECT_EQ(services.config_file(), dir.file("config/lxdemo.cfg"));
    TConfiguration* config = services.spell().Configuration();
    ASSERT_NE(config, nullptr);
    // Exactly one main dictionary on each run is the proof that nothing was added twice.
    ASSERT_EQ(config->Mains.size(), 1u) << "run " << run;
    // Both paths are compared after lexically_normal, so a stored path with "." or ".." parts
    // still matches the expected one.
    EXPECT_EQ(std::filesystem::path(config->Mains[0]->FileName).lexically_normal(), std::filesystem::path(main));
    EXPECT_TRUE(config->Mains[0]->Active);
    bool ok = false;
    // Load must run before WordAcceptable gives real answers. "cat" is in the list and "cta" is
    // not.
    services.spell().Load();
    services.spell().WordAcceptable("cat", ok);
    EXPECT_TRUE(ok);
    services.spell().WordAcceptable("cta", ok);
    EXPECT_FALSE(ok);
    // The thesaurus path is set explicitly to the data directory, and UseAppDir is off, so it is
    // not looked for beside the program.
    EXPECT_EQ(std::filesystem::path(services.thesaurus().FileName).lexically_normal(),
              std::filesystem::path(dir.file("data/lorvex.thr")));
    EXPECT_FALSE(services.thesaurus().UseAppDir);
  }
  // No configuration file with this name may be created beside the program.
  EXPECT_FALSE(std::filesystem::exists(dir.file("bin/LORVEX.CFG")));
}

// The dictionaries of other languages beside the default one are offered, not used: the
// configuration dialog lists them for the user to turn on; a damaged one is left out.
TEST_F(DemoTest, OtherLanguagesDictionariesAreOfferedInactive) {
  // Two more valid dictionaries, and below one file with the .dct extension that is not a
  // dictionary at all.
  lx::testing::compile_words(dir, {"der", "die", "das"}, "data/de_DE.dct");
  lx::testing::compile_words(dir, {"le", "la"}, "data/fr_FR.dct");
  std::ofstream(dir.file("data/xx_XX.dct")) << "not a dictionary";
  lxdemo::Services services(dir.file("config"));
  const auto& mains = services.spell().Configuration()->Mains;
  // Three entries, not four: the damaged xx_XX.dct is left out.
  ASSERT_EQ(mains.size(), 3u);
  // The order and the flags are checked together. The bundled English dictionary comes first and
  // is the only one turned on.
  const std::vector<std::pair<std::string, bool>> want = {
      {"english.dct", true}, {"de_DE.dct", false}, {"fr_FR.dct", false}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(std::filesystem::path(mains[i]->FileName).filename(), want[i].first);
    EXPECT_EQ(mains[i]->Active, want[i].second) << want[i].first;
  }
}

// The thesaurus follows the language checked: <tag>.thr beside the first active <tag>.dct.
TEST_F(DemoTest, TheThesaurusOfTheActiveDictionarysLanguageIsChosen) {
  lx::testing::compile_words(dir, {"der", "die", "das"}, "data/de_DE.dct");
  lx::testing::compile_words(dir, {"le", "la"}, "data/fr_FR.dct");
  std::ofstream(dir.file("data/de_DE.thr")) << "x";
  lxdemo::Services services(dir.file("config"));
  auto& mains = services.spell().Configuration()->Mains;
  // The file used when no <tag>.thr matches the first active dictionary. It is never created, so
  // choosing it does not depend on its existing.
  const std::string fallback = dir.file("data/lorvex.thr");
  // Each call reruns the choice against the current Active flags and returns only the chosen
  // file's name.
  const auto chosen = [&] {
    lx::qt::choose_thesaurus(services.spell(), services.thesaurus(), fallback);
    return std::filesystem::path(services.thesaurus().FileName).filename().string();
  };
  EXPECT_EQ(chosen(), "lorvex.thr");  // English
  // Turning English off and German on makes de_DE the first active dictionary, and de_DE.thr
  // exists.
  mains[0]->Active = false;
  mains[1]->Active = true;
  EXPECT_EQ(chosen(), "de_DE.thr");
  mains[1]->Active = false;
  // French is active, but no fr_FR.thr was written, so the choice falls back.
  mains[2]->Active = true;
  EXPECT_EQ(chosen(), "lorvex.thr");  // no French thesaurus
}

TEST_F(DemoTest, LanguageModulesBesideTheProgramJoinEnglishAndDamagedOnesAreLeftOut) {
  // Of the three files, only deutsch.lmd has both the right extension and a full caption table.
  write_module("deutsch.lmd", "Deutsch", kCaptionCount);
  // Ten captions gives a table of the wrong length, so this module must be rejected.
  write_module("short.lmd", "Short", 10);
  // Right content but the .txt extension, so this file is not taken as a module.
  write_module("notes.txt", "Notes", kCaptionCount);
  lxdemo::Services services(dir.file("config"));
  const auto& modules = services.spell().Languages().Modules;
  // English plus Deutsch; the short and .txt modules are both left out.
  ASSERT_EQ(modules.size(), 2u);
  // The built-in English stays first, so the German module joins at index 1.
  EXPECT_EQ(modules[1]->LanguageName, "Deutsch");
}

TEST_F(DemoTest, CommandsWorkOnTheEditorThatHadTheFocusLast) {
  lxdemo::Services services(dir.file("config"));
  lxdemo::DemoWindow window(services);
  window.show();
  // Before any editor has had the focus, commands go to the memo.
  EXPECT_EQ(window.target(), window.memo());
  // Focus changes are only followed in the active window, so the window is made active before
  // focus is set.
  QApplication::setActiveWindow(&window);
  // The casts give the initializer list one element type, since rich() and subject() return
  // different widget classes.
  for (QWidget* editor : {static_cast<QWidget*>(window.rich()), static_cast<QWidget*>(window.subject())}) {
    editor->setFocus();
    // The focus change is delivered through the event loop, so it is let run before target() is
    // read.
    settle();
    EXPECT_EQ(window.target(), editor);
  }
}

// File > Open asks about unsaved text as closing does: Cancel keeps the text and opens no
// file; Discard goes on to the file chosen.
TEST_F(DemoTest, OpenAsksBeforeUnsavedTextIsReplaced) {
  lxdemo::Services services(dir.file("config"));
  lxdemo::DemoWindow window(services);
  window.show();
  const std::string other = dir.file("other.txt");
  std::ofstream(other) << "other text";
  // One answer to the unsaved-text question, and what must follow from it.
  struct Case {
    QMessageBox::StandardButton answer;
    bool browsed;  // the file dialog came
    QString text;  // the memo's text afterwards
  };
  // Cancel keeps "edited" and never shows the file dialog. Discard shows it and loads other.txt.
  for (const Case& c : {Case{QMessageBox::Cancel, false, QStringLiteral("edited")},
                        Case{QMessageBox::Discard, true, QStringLiteral("other text")}}) {
    SCOPED_TRACE(c.answer);
    // The memo is cleared, then typed into, so each case starts from a document whose modified
    // flag is set.
    window.memo()->setPlainText(QString());
    window.memo()->insertPlainText(QStringLiteral("edited"));
    ASSERT_TRUE(window.memo()->document()->isModified());
    bool asked = false, browsed = false;
    // A 5 ms timer answers whichever modal is up. It fires inside the modal loops that open()
    // runs, because open() does not return until they close.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        asked = true;
        // The button for this case's answer is clicked, so open() goes on according to that
        // answer.
        box->button(c.answer)->click();
      } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        browsed = true;
        // Picks the other file and accepts, as a user choosing it would.
        files->selectFile(QString::fromStdString(other));
        static_cast<QDialog*>(files)->accept();
      }
    });
    poll.start(5);
    // Returns only after every modal it showed has been answered by the timer.
    window.open();
    EXPECT_TRUE(asked);
    EXPECT_EQ(browsed, c.browsed);
    EXPECT_EQ(window.memo()->toPlainText(), c.text);
  }
}

// A file comes back in the encoding and with the line ends it was read with, only the
// edited word changed;
// a Latin-1 file that gains a character Latin-1 lacks is written as UTF-8.
TEST_F(DemoTest, SavedFilesKeepTheirEncoding) {
  lxdemo::Services services(dir.file("config"));
  lxdemo::DemoWindow window(services);
  // Reads the whole file as raw bytes, so encodings and line ends are compared exactly.
  const auto read = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  struct Case {
    const char* name;
    std::string bytes;     // as stored
    QString replacement;   // typed over "teh"
    std::string expected;  // stored after saving
  };
  // utf8 and latin1 keep their encodings, and crlf keeps its CRLF ends. In widened, the typed
  // replacement ends in a character Latin-1 lacks, so the whole file, including the first word's
  // Latin-1 byte, comes back in its UTF-8 form.
  const Case cases[] = {
      {"utf8.txt", "caf\xc3\xa9 teh\nend", QStringLiteral("the"), "caf\xc3\xa9 the\nend"},
      {"latin1.txt", "caf\xe9 teh\nend", QStringLiteral("the"), "caf\xe9 the\nend"},
      {"crlf.txt", "teh\r\nend\r\n", QStringLiteral("the"), "the\r\nend\r\n"},
      {"widened.txt", "caf\xe9 teh\nend", QString::fromUtf8("th\xe2\x82\xac"), "caf\xc3\xa9 th\xe2\x82\xac\nend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    // Written in binary so the stored bytes are exactly those of the case, CRs included.
    std::ofstream(path, std::ios::binary) << c.bytes;
    ASSERT_TRUE(window.open_file(QString::fromStdString(path)));
    // find returns a cursor that selects "teh", and insertText replaces the selection, so only
    // that word changes.
    QTextCursor at = window.memo()->document()->find(QStringLiteral("teh"));
    at.insertText(c.replacement);
    EXPECT_TRUE(window.memo()->document()->isModified());
    ASSERT_TRUE(window.save_file(QString::fromStdString(path)));
    // Saving clears the modified flag, so the next case opens its file with no question to answer.
    EXPECT_FALSE(window.memo()->document()->isModified());
    EXPECT_EQ(read(path), c.expected);
  }
}

}  // namespace
}  // namespace lx::qt::test
