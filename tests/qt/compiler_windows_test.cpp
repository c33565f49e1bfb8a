// The compiler programs' windows on the Qt widgetset: a word list compiled and a word
// looked up by clicks, a thesaurus source compiled and a word looked up, and the four
// windows' layouts as Qt draws them.
#include <algorithm>

#include "../support/temp_dir.h"
#include "../thesaurus/thes_fixture.h"
#include "dictcompiler/compiler_window.h"
#include "dictcompiler/tester_window.h"
#include "host/core/files.h"
#include "tests/qt/layout_check.h"
#include "tests/qt/qt_fixture.h"
#include "thescompiler/compiler_window.h"
#include "thescompiler/tester_window.h"

namespace lx::qt::test {
namespace {

using lines = std::vector<std::string>;

// The captions the windows must carry mark two accelerators twice; nothing else may be
// wrong.
void expect_sound_layout(const TControl& form) {
  // The two accelerator clashes listed here are accepted; layout_problems must report each of them
  // word for word to be skipped, and any other report fails the test with the form's caption in
  // front.
  const lines known = {R"("&Header Comment:" and "&Help" share the accelerator h)",
                       R"("&Dictionary File:" and "Load &Dictionary File" share the accelerator d)"};
  // Each problem is matched against the accepted list by exact string equality, so a reworded
  // report counts as a new fault.
  for (const std::string& problem : layout_problems(widget_of(form)))
    if (std::find(known.begin(), known.end(), problem) == known.end())
      ADD_FAILURE() << form.Caption() << ": " << problem;
}

// Each test gets its own scratch directory for the source files and the compiled output.
class CompilerWindowsQt : public QtTest {
 protected:
  lx::testing::TempDir dir;
};

TEST_F(CompilerWindowsQt, CompileAWordListAndLookAWordUpByClicks) {
  // Five words, one per line, is the word list the compiler reads from the InFile path typed
  // below.
  WriteFileAtomically(dir.file("animals.txt"), "cat\nbat\ncattle\nbattle\nrat\n");
  // The window has no owner, so the unique_ptr alone destroys it at the end of the test.
  std::unique_ptr<dictc::TCompiler> form(new dictc::TCompiler(nullptr));
  form->Show();
  // Lets Qt finish showing and laying the window out before its layout is checked.
  settle();
  expect_sound_layout(*form);

  type_into(*form->InFile, QString::fromStdString(dir.file("animals.txt")));
  type_into(*form->OutFile, QString::fromStdString(dir.file("animals.dct")));
  type_into(*form->DictName, QStringLiteral("Animals"));
  // A click on a disabled button would do nothing, so the test stops here rather than wait in vain
  // below.
  ASSERT_TRUE(form->CompileButton->Enabled());
  click(*form->CompileButton);
  // The compile may go on after the click returns, so this waits until it has stopped and the
  // output file exists.
  ASSERT_TRUE(wait_for([&] { return !form->Compiling() && FileExists(dir.file("animals.dct")); }));
  const lines log = form->LogBox->Items().ToVector();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Dictionary Written to File: " + dir.file("animals.dct"));
  // The button is checked on the Qt widget itself, so the host control and the Qt widget agree
  // that it is usable again.
  EXPECT_TRUE(widget_of(*form->CompileButton)->isEnabled());

  // The tester, shown modally, on the new dictionary.
  dictc::TDictionaryTest* tester = nullptr;
  lines tester_log;
  // The script's action runs once its condition holds, which happens inside the modal tester's own
  // event loop while the click below has not yet returned.
  Script script;
  script.when(
      [&] {
        // owned_components is called twice: once to test for an empty list, and once to take the
        // first tester the form owns. The condition holds only when a tester exists and is on
        // screen.
        return (tester = owned_components<dictc::TDictionaryTest>(*form).empty()
                             ? nullptr
                             : owned_components<dictc::TDictionaryTest>(*form)[0]) &&
               shown(tester);
      },
      [&] {
        expect_sound_layout(*tester);
        click(*tester->LoadFile);
        type_into(*tester->WordEdit, QStringLiteral("cattle"));
        click(*tester->LookupWord);
        type_into(*tester->WordEdit, QStringLiteral("cattel"));
        click(*tester->LookupWord);
        click(*tester->SuggestButton);
        tester_log = tester->LogBox->Items().ToVector();
        // The first suggestion is appended to the log copy, or an empty string when the suggestion
        // list is empty, so one comparison covers both lists.
        tester_log.push_back(tester->LB->Items().Count() > 0 ? tester->LB->Items()[0] : "");
        tester->Close();
      });
  // Showing the tester modally blocks here until the script closes it.
  click(*form->TestDictionaryButton);
  ASSERT_TRUE(wait_for([&] { return script.done(); }));
  // Loading logs two lines, each lookup logs one, and "cattle" ends the list as the first
  // suggestion for "cattel".
  EXPECT_EQ(tester_log, (lines{"Loading...", "Done.", "cattle Exists.", "cattel Not Found.", "cattle"}));
}

// The compile lets Qt's event loop run: an event queued before it arrives while it runs,
// and the window's close box does nothing then.
TEST_F(CompilerWindowsQt, TheWindowRespondsButDoesNotCloseWhileItCompiles) {
  // Three thousand generated words make the compile run long enough for a queued event to arrive
  // while it is busy.
  std::string words;
  for (int i = 0; i < 3000; ++i) {
    words += 'w';
    // The number stays below 100003. For example, i = 1 gives "w7919", and i = 13 gives 102947 %
    // 100003 = 2944, so "w2944".
    words += std::to_string(i * 7919 % 100003);
    words += '\n';
  }
  WriteFileAtomically(dir.file("many.txt"), words);
  std::unique_ptr<dictc::TCompiler> form(new dictc::TCompiler(nullptr));
  form->Show();
  settle();
  type_into(*form->InFile, QString::fromStdString(dir.file("many.txt")));
  type_into(*form->OutFile, QString::fromStdString(dir.file("many.dct")));
  type_into(*form->DictName, QStringLiteral("Many"));
  // The timer's lambda records these flags. They are read only after the click returns.
  bool ran_during = false, still_shown = false;
  // A zero-delay timer is queued before the click and can only fire when the compile lets the
  // event loop run. Compiling() being true at that moment proves that it did run.
  QTimer::singleShot(0, [&] {
    ran_during = form->Compiling();
    // The close request is made while the compile is busy. still_shown records that the window
    // ignored it.
    widget_of(*form)->close();
    still_shown = shown(form.get());
  });
  click(*form->CompileButton);
  EXPECT_TRUE(ran_during);
  EXPECT_TRUE(still_shown);
  // When the click returns, the compile has ended, and the window is still open afterwards too.
  EXPECT_FALSE(form->Compiling());
  EXPECT_TRUE(shown(form.get()));
  EXPECT_TRUE(FileExists(dir.file("many.dct")));
}

TEST_F(CompilerWindowsQt, CompileAThesaurusAndLookAWordUpByClicks) {
  // The source lists three entries separated by "#": quick as an adjective, fast as a noun
  // (fasting) and an adjective (quick).
  const std::string source =
      lx::testing::source({"quick", "*Part of speech:ADJECTIVE", "fast", "#", "fast", "*Part of speech:NOUN", "fasting",
                           "*Part of speech:ADJECTIVE", "quick"});
  WriteFileAtomically(dir.file("thes.txt"), source);
  std::unique_ptr<thesc::TThesaurusCompiler> form(new thesc::TThesaurusCompiler(nullptr));
  form->Show();
  settle();
  expect_sound_layout(*form);
  type_into(*form->InFileName, QString::fromStdString(dir.file("thes.txt")));
  type_into(*form->OutFileName, QString::fromStdString(dir.file("out.thr")));
  // The FullyAutomatic button starts the whole compile. The wait below covers it finishing after
  // the click returns.
  click(*form->FullyAutomatic);
  ASSERT_TRUE(wait_for([&] { return !form->Running() && FileExists(dir.file("out.thr")); }));
  // After the automatic run the engine's trie is not left loaded.
  EXPECT_FALSE(form->Engine().TrieLoaded());

  // The tester is taken from the form before Button1 shows it, so the script's condition can poll
  // it.
  thesc::TThesTest* tester = form->Tester;
  lines found;
  Script script;
  script.when([&] { return shown(tester); },
              [&] {
                expect_sound_layout(*tester);
                click(*tester->LoadButton);
                type_into(*tester->Entry, QStringLiteral("fast"));
                click(*tester->Button1);
                found = tester->LB->Items().ToVector();
                // Only the first nine characters of the last log line are kept, exactly "Lookup:
                // 1", so the rest of that line may vary.
                found.push_back(tester->LogBox->Items().ToVector().back().substr(0, 9));
                tester->Close();
              });
  // Button1 shows the tester. The script runs inside its loop and closes it.
  click(*form->Button1);
  ASSERT_TRUE(wait_for([&] { return script.done(); }));
  // The first two lines come from the tester's list for "fast". The last is the log prefix taken
  // above.
  EXPECT_EQ(found, (lines{"Adj.    3 0 3 quick", "Context 0 1 5 fast", "Lookup: 1"}));
}

}  // namespace
}  // namespace lx::qt::test
