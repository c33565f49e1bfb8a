// The thesaurus compiler and tester windows driven through the headless widgetset.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../host/ui/ui_fixture.h"
#include "../thesaurus/thes_fixture.h"
#include "host/core/application.h"
#include "host/core/files.h"
#include "thescompiler/compiler_window.h"
#include "thescompiler/tester_window.h"

namespace lx::thesc {
namespace {

using lines = std::vector<std::string>;

const std::string kSource =
    lx::testing::source({"quick", "*Part of speech:ADJECTIVE", "fast", "#", "fast", "*Part of speech:NOUN", "fasting",
                         "*Part of speech:ADJECTIVE", "quick"});

// A compiler window working in a scratch directory that is the current directory, as
// the default names are relative.
class ThesWindowTest : public lx::testing::UiTest {
 protected:
  // Saves the current directory before switching, so the destructor can return to it, then writes
  // the source under the default input name thes.txt.
  ThesWindowTest() : old_dir(std::filesystem::current_path()), form(new TThesaurusCompiler(nullptr)) {
    std::filesystem::current_path(dir.path());
    WriteFileAtomically(dir.file("thes.txt"), kSource);
    form->Pump.Every = 1;
    form->Show();
  }
  // The form is deleted while the scratch directory is still current, and then the old directory
  // comes back for later tests.
  ~ThesWindowTest() override {
    delete form;
    std::filesystem::current_path(old_dir);
  }

  // Clicks c; during runs as input that arrives once a step's clock runs.
  void click(TControl& c, std::function<void()> during = {}) {
    // Posts itself again until Timer1 is enabled, which marks a step as running, then runs during
    // once. The lambda refers to the local when_running, which stays alive because process_all
    // drains the queue before click returns.
    std::function<void()> when_running = [&, during] {
      if (!form->Timer1->Enabled()) return Application().post(when_running);  // look again next time
      during();
    };
    // The click is posted before the watcher, so the step can start before the watcher first
    // checks Timer1.
    ws.post_click(c);
    if (during) Application().post(when_running);
    ws.process_all();
  }
  lines log() const { return form->RichStatus->Items().ToVector(); }

  lx::testing::TempDir dir;
  std::filesystem::path old_dir;
  TThesaurusCompiler* form;
};

TEST(StepTimeText, PlainMinutesAndSeconds) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0, "0:0"}, {5, "0:5"}, {60, "1:0"}, {65, "1:5"}, {600, "10:0"}};
  // Minutes and seconds are not padded with zeros, so 65 seconds is "1:5", not "1:05".
  for (const auto& [seconds, text] : cases) EXPECT_EQ(StepTimeText(seconds), text) << seconds;
}

TEST_F(ThesWindowTest, StartsWithItsCaptionsAndSettings) {
  EXPECT_EQ(form->Panel1->Height(), 129);
  EXPECT_EQ(form->Label4->Caption(), "&Input File Name:");
  EXPECT_EQ(form->InFileName->Text(), "thes.txt");
  EXPECT_EQ(form->Label5->Caption(), "&Output File Name:");
  EXPECT_EQ(form->OutFileName->Text(), "lorvex.thr");
  EXPECT_EQ(form->Label6->Caption(), "Thesaurus Comment (Inserted in Header):");
  EXPECT_EQ(form->Comment->Text(), "");
  EXPECT_EQ(form->Comment->MaxLength, 40);
  const std::pair<TButton*, const char*> buttons[] = {{form->FullyAutomatic, "&Fully Automatic"},
                                                      {form->Load, "&Load Trie"},
                                                      {form->HeightsButton, "Assign Heights"},
                                                      {form->ReIndexButton, "Re-Index"},
                                                      {form->KillButton, "Kill Duplicates"},
                                                      {form->Optimize, "Optimize"},
                                                      {form->WriteFile, "Write File"},
                                                      {form->RaiseButton, "Raise Nodes"},
                                                      {form->ReLink, "Re-Reference"},
                                                      {form->UnloadButton, "Unload Trie"},
                                                      {form->TestLoad, "Test Load"},
                                                      {form->Button1, "Test Operations"}};
  for (const auto& [b, caption] : buttons) EXPECT_EQ(b->Caption(), caption);
  EXPECT_EQ(form->RichStatus->Font().Name(), "Courier New");
  EXPECT_EQ(form->RichStatus->BorderStyle, bsNone);
  EXPECT_EQ(form->ProgressBar1->Height(), 16);
  EXPECT_EQ(form->ProgressBar1->Max(), 100);
  ASSERT_EQ(form->StatusBar1->PanelCount(), 3);
  const std::pair<const char*, int> panels[] = {{"Timer", 50}, {"Count", 50}, {"Status", 300}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form->StatusBar1->Panels(i).Text(), panels[i].first);
    EXPECT_GE(form->StatusBar1->Panels(i).Width(), panels[i].second);
  }
  EXPECT_EQ(form->StatusBar1->PanelRect(2).Right, form->StatusBar1->ClientWidth());  // the status fills the rest
  EXPECT_EQ(form->OpenDialog1->DefaultExt, "txt");
  EXPECT_EQ(form->OpenDialog1->Filter, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_EQ(form->SaveDialog1->DefaultExt, "thr");
  EXPECT_EQ(form->SaveDialog1->Filter, "Lorvex Thesaurus|*.thr");
  EXPECT_FALSE(form->Timer1->Enabled());
  // Timer1 is off until a step runs, while Timer2 ticks every second from the start.
  EXPECT_EQ(form->Timer1->Interval(), 250);
  EXPECT_TRUE(form->Timer2->Enabled());
  EXPECT_EQ(form->Timer2->Interval(), 1000);
  // The log fills the middle, the progress bar and status bar the bottom.
  EXPECT_EQ(form->RichStatus->Top(), 129);
  // The log runs from the bottom of the 129-pixel panel down to the progress bar, and the 16-pixel
  // bar sits directly on the status bar.
  EXPECT_EQ(form->RichStatus->Top() + form->RichStatus->Height(), form->ProgressBar1->Top());
  EXPECT_EQ(form->ProgressBar1->Top() + 16, form->StatusBar1->Top());
}

TEST_F(ThesWindowTest, FileButtonsFillTheNames) {
  ws.answer_file(dir.file("source.txt"));
  // SpeedButton3 asks for the input name with an open dialog, and SpeedButton4 asks for the output
  // name with a save dialog.
  click(*form->SpeedButton3);
  ws.answer_file(dir.file("out.thr"));
  click(*form->SpeedButton4);
  // A cancelled dialog leaves the output name as it was, so the second answer stays.
  ws.cancel_file_dialog();
  click(*form->SpeedButton4);
  EXPECT_EQ(form->InFileName->Text(), dir.file("source.txt"));
  EXPECT_EQ(form->OutFileName->Text(), dir.file("out.thr"));
  ASSERT_EQ(ws.file_dialogs.size(), 3u);
  EXPECT_FALSE(ws.file_dialogs[0].request.Save);
  EXPECT_TRUE(ws.file_dialogs[1].request.Save);
}

TEST_F(ThesWindowTest, FullyAutomaticReadsAndWritesTheDefaultNamesAndUnloads) {
  std::string during_time, during_count;
  bool closed = false;
  click(*form->FullyAutomatic, [&] {
    // 65300 ms holds 65 whole seconds, which Timer1's next tick shows as "1:5".
    ws.advance(65300);  // Timer2 counts 65 seconds; Timer1 shows them
    during_time = form->StatusBar1->Panels(0).Text();
    during_count = form->StatusBar1->Panels(1).Text();
    // Closing during a run is refused, so the form is still visible at this point.
    form->Close();
    closed = !form->Visible();
    ws.post_click(*form->Load);  // another step while one runs: not taken
  });
  EXPECT_EQ(during_time, "1:5");
  // The count panel must hold a plain number, the same after a round trip through stoul.
  EXPECT_EQ(during_count, std::to_string(std::stoul(during_count)));
  EXPECT_FALSE(closed);
  // No message box appears in a run that succeeds.
  EXPECT_TRUE(ws.messages.empty());
  EXPECT_TRUE(FileExists(dir.file("lorvex.thr")));  // a ".thr" name is kept as it is
  EXPECT_FALSE(form->Engine().TrieLoaded());
  EXPECT_FALSE(form->Running());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_EQ(form->StatusBar1->Panels(2).Text(), "Word List Unloaded");
  EXPECT_FALSE(log().empty());
  // After the run, the last log line is selected so the newest output shows.
  EXPECT_EQ(form->RichStatus->ItemIndex(), form->RichStatus->Count() - 1);
  // The written file reads back.
  click(*form->TestLoad);
  EXPECT_EQ(log().back(), "Done.");
  EXPECT_TRUE(ws.messages.empty());
}

TEST_F(ThesWindowTest, LoadTriePressedTwiceLoadsOnce) {
  click(*form->Load);
  const lines once = log();
  const std::uint32_t nodes = form->Engine().NodeCount();
  ASSERT_TRUE(form->Engine().TrieLoaded());
  click(*form->Load);
  // A second Load while the trie is loaded logs nothing and builds no new nodes.
  EXPECT_EQ(log(), once);
  EXPECT_EQ(form->Engine().NodeCount(), nodes);
  EXPECT_EQ(form->StatusBar1->Panels(1).Text(), std::to_string(nodes));
  // Closing the window unloads.
  form->Close();
  EXPECT_FALSE(form->Engine().TrieLoaded());
}

TEST_F(ThesWindowTest, AStepThatFailsShowsTheErrorAndStopsTheClock) {
  // The folder does not exist, so the write step fails partway through the automatic run.
  form->OutFileName->SetText(dir.file("no/such/folder/out.thr"));
  click(*form->FullyAutomatic);
  ASSERT_EQ(ws.messages.size(), 1u);
  EXPECT_EQ(ws.messages[0].request.Type, mtError);
  // After the failure the run ends and Timer1 stops, but the steps already done are kept.
  EXPECT_FALSE(form->Running());
  EXPECT_FALSE(form->Timer1->Enabled());
  // The trie is still loaded; another output name and the remaining steps finish it.
  ASSERT_TRUE(form->Engine().TrieLoaded());
  form->OutFileName->SetText(dir.file("out.thr"));
  // With a writable name, the single-step buttons finish what the automatic run began.
  click(*form->WriteFile);
  click(*form->UnloadButton);
  EXPECT_TRUE(FileExists(dir.file("out.thr")));
  EXPECT_FALSE(form->Engine().TrieLoaded());
}

TEST_F(ThesWindowTest, TestOperationsShowsTheTesterOnTheOutputFile) {
  // Produces lorvex.thr, the file the tester then opens.
  click(*form->FullyAutomatic);
  TThesTest* t = form->Tester;
  lines tester_log;
  // The tester is shown modally, so all its input is queued here and runs inside the modal loop;
  // the log is copied before Close ends that loop.
  ws.on_modal([&](TCustomForm& f) {
    EXPECT_EQ(&f, t);
    ws.post_click(*t->LoadButton);
    ws.post_click(*t->LoadButton);  // loaded already: nothing
    ws.post([&] { t->Entry->SetText("fast"); });
    // Button1 is the word lookup of the Entry text, filling LB.
    ws.post_click(*t->Button1);
    ws.post([&] { tester_log = t->LogBox->Items().ToVector(); });
    ws.post([&] { t->Close(); });
  });
  click(*form->Button1);
  EXPECT_EQ(t->FileName, "lorvex.thr");
  EXPECT_EQ(ws.modal_forms, lines{"Thesaurus File Testing"});
  // Seven lines: Start, four header figures, Loaded, and the lookup line; the second Load adds
  // none.
  ASSERT_EQ(tester_log.size(), 7u);
  EXPECT_EQ(tester_log[0], "Start...");
  EXPECT_EQ(tester_log[5], "Loaded.");
  EXPECT_EQ(tester_log[6].substr(0, 17), "Lookup: 1  Index:");
  EXPECT_EQ(t->LB->Items().ToVector(), (lines{"Adj.    3 0 3 quick", "Context 0 1 5 fast"}));
}

class ThesTestWindowTest : public lx::testing::UiTest {
 protected:
  // Compiles the shared source into t.thr and points the window at it before showing it.
  ThesTestWindowTest() : form(new TThesTest(nullptr)) {
    path = lx::testing::compile_source(dir, kSource, "t.thr");
    form->FileName = path;
    form->Show();
  }
  ~ThesTestWindowTest() override { delete form; }
  void click(TControl& c) {
    ws.post_click(c);
    ws.process_all();
  }
  lines log() const { return form->LogBox->Items().ToVector(); }

  lx::testing::TempDir dir;
  std::string path;
  TThesTest* form;
};

TEST_F(ThesTestWindowTest, StartsUnloadedWithItsCaptions) {
  EXPECT_EQ(form->Caption(), "Thesaurus File Testing");
  EXPECT_EQ(form->Panel1->Height(), 137);
  EXPECT_EQ(form->LoadButton->Caption(), "&Load");
  EXPECT_EQ(form->UnloadButton->Caption(), "&Unload");
  EXPECT_EQ(form->Label1->Caption(), "Entry:");
  EXPECT_EQ(form->LookupButton->Caption(), "Lookup");
  EXPECT_EQ(form->Button1->Caption(), "L2");
  EXPECT_EQ(form->ResultLabel->Caption(), "Result:");
  const lines tabs{"Nouns", "Verbs", "Adj", "Adv"};
  ASSERT_EQ(form->PageControl1->PageCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form->PageControl1->Pages(i)->Caption(), tabs[std::size_t(i)]);
  EXPECT_EQ(form->LogBox->Font().Name(), "Courier New");
  EXPECT_TRUE(form->Status->SimplePanel());
  // A newly built form starts with the upper-case default file name.
  EXPECT_EQ(TThesTest(nullptr).FileName, "LORVEX.THR");
  EXPECT_FALSE(form->Loaded());
  // Nothing to look up before loading.
  form->Entry->SetText("1");
  click(*form->LookupButton);
  click(*form->Button1);
  // Both lookups do nothing while nothing is loaded, not even a log line.
  EXPECT_TRUE(log().empty());
}

TEST_F(ThesTestWindowTest, EntryAndWordLookups) {
  click(*form->LoadButton);
  ASSERT_TRUE(form->Loaded());
  form->Entry->SetText("1");
  click(*form->LookupButton);
  EXPECT_EQ(form->ResultEdit->Text(), "fast");
  // L1 to L3 hold the noun, verb and adjective lists of entry 1; fast has no verbs.
  EXPECT_EQ(form->L1->Items().ToVector(), lines{"fasting"});
  EXPECT_TRUE(form->L2->Items().ToVector().empty());
  EXPECT_EQ(form->L3->Items().ToVector(), lines{"quick"});
  // An entry lookup ends its log with a Begin and End pair.
  EXPECT_EQ((lines{log()[log().size() - 2], log().back()}), (lines{"Begin.", "End."}));

  // A word that is not in the thesaurus: index 0 and an empty list.
  form->Entry->SetText("fast");
  click(*form->Button1);
  // fast has contexts, so LB fills before the next lookup.
  EXPECT_FALSE(form->LB->Items().ToVector().empty());
  form->Entry->SetText("slow");
  click(*form->Button1);
  EXPECT_EQ(log().back(), "Lookup: 0  Index: 0");
  // The miss clears the contexts left by the previous lookup.
  EXPECT_TRUE(form->LB->Items().ToVector().empty());

  // An entry number that is no number: the conversion error is shown.
  form->Entry->SetText("one");
  click(*form->LookupButton);
  ASSERT_EQ(ws.messages.size(), 1u);
  // The conversion error appears as an error message box instead of escaping the click.
  EXPECT_EQ(ws.messages[0].request.Type, mtError);

  click(*form->UnloadButton);
  EXPECT_FALSE(form->Loaded());
  EXPECT_EQ(log().back(), "Unloaded.");
  click(*form->UnloadButton);
  EXPECT_EQ(log().back(), "Unloaded.");  // logged in any case
}

TEST_F(ThesTestWindowTest, AMissingFileStillEndsLoaded) {
  form->FileName = dir.file("missing.thr");
  click(*form->LoadButton);
  // The load error appears as a message box; the log still goes from Start to Loaded with no
  // figures in between.
  EXPECT_EQ(log(), (lines{"Start...", "Loaded."}));
  EXPECT_EQ(ws.messages.size(), 1u);
  // The window counts as loaded even though nothing was read, and Unload still clears that state.
  EXPECT_TRUE(form->Loaded());
  click(*form->UnloadButton);
  EXPECT_FALSE(form->Loaded());
}

}  // namespace
}  // namespace lx::thesc
