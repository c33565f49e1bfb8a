// The compiler and tester windows driven through the headless widgetset: clicks and
// typing are posted, the clock is moved on by input posted while a compile runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "../host/ui/ui_fixture.h"
#include "../support/dict_fixture.h"
#include "dictcompiler/compiler_window.h"
#include "dictcompiler/dictionary_tester.h"
#include "dictcompiler/tester_window.h"
#include "host/core/application.h"
#include "host/core/files.h"

namespace lx {
namespace {

using dictc::TCompiler;
using dictc::TDictionaryTest;
using testing::ScratchDir;

// A compiler window on a word list in a scratch directory; the window lets the message
// loop run on every node, so input posted by a test arrives in the middle of a walk.
class CompilerWindowTest : public testing::UiTest {
 protected:
  CompilerWindowTest() : form(new TCompiler(nullptr)) {
    // With Every set to 1, the compile pumps the message loop as often as it can, so the `during`
    // callbacks posted by these tests run while the walk is still going rather than after it ends.
    form->Pump.Every = 1;
    form->Show();
    // Only the path is stored here; InFile stays empty, so the window starts with Compile
    // disabled. The word list has five words and no duplicates.
    list = dir.file("words.txt");
    WriteFileAtomically(list, "cat\nbat\ncattle\nbattle\nrat\n");
  }
  // The window is created with no owner, so the fixture owns it. The destructor body runs before
  // the members are destroyed, so the window is gone before the scratch directory is removed.
  ~CompilerWindowTest() override { delete form; }

  // Fills the fields as the user would and clicks Compile; during runs as input that
  // arrives once the compile is under way.
  void compile(const std::string& out, const std::string& name = "Animals", std::function<void()> during = {}) {
    // InFile is set first because setting it is what enables the Compile button.
    form->InFile->SetText(list);
    // Setting OutFile can rewrite DictName and Comment from the header of an existing output file,
    // so the name is set afterwards and the caller's name wins.
    form->OutFile->SetText(out);
    form->DictName->SetText(name);
    // The click is queued before `during`, so the compile has started by the time `during` is
    // dispatched. A `during` that finds the work not yet under way can post itself again.
    ws.post_click(*form->CompileButton);
    if (during) ws.post(during);
    // Drains the queue, including anything posted while the compile is pumping. When this returns,
    // the compile and every callback have finished.
    ws.process_all();
  }

  // Declared before form, so the directory outlives the window.
  ScratchDir dir;
  std::string list;
  TCompiler* form;
};

TEST(ElapsedText, MinutesAndTwoDigitSeconds) {
  // Seconds become whole minutes and two-digit seconds, and minutes are not padded. For example,
  // 75 gives 1 minute and 15 seconds, "1:15", and 600 gives "10:00".
  const std::pair<int, const char*> cases[] = {{0, "0:00"},  {9, "0:09"},  {59, "0:59"},
                                               {60, "1:00"}, {75, "1:15"}, {600, "10:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(dictc::ElapsedText(seconds), text) << seconds;
}

TEST_F(CompilerWindowTest, StartsIdleWithItsCaptionsAndSettings) {
  EXPECT_EQ(form->Caption(), "Lorvex Dictionary Compiler 2.0");
  EXPECT_EQ(form->ClientWidth(), 441);
  EXPECT_EQ(form->ClientHeight(), 453);
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_TRUE(form->BorderIcons().Contains(biHelp));
  EXPECT_EQ(form->PaintBox1->Height(), 67);
  EXPECT_EQ(form->Label1->Caption(), "&Input File:");
  EXPECT_EQ(form->Label2->Caption(), "Output File:");
  EXPECT_EQ(form->Label3->Caption(), "&Dictionary Name:");
  EXPECT_EQ(form->Label4->Caption(), "&Header Comment:");
  EXPECT_EQ(form->CompileButton->Caption(), " &Compile");
  EXPECT_FALSE(form->CompileButton->Enabled());
  EXPECT_EQ(form->TestDictionaryButton->Caption(), "&Test Dictionary");
  EXPECT_EQ(form->HelpButton->Caption(), "&Help");
  EXPECT_EQ(form->Panel3->Caption(), "  Compile Progress:");
  EXPECT_EQ(form->Panel4->Caption(), "  Operation Progress:");
  EXPECT_EQ(form->Panel5->Caption(), "  Progress Log:");
  EXPECT_EQ(form->OpName->Caption(), "Awaiting Compile");
  EXPECT_EQ(form->Elapsed1->Caption(), "0:00");
  EXPECT_EQ(form->Elapsed2->Caption(), "0:00");
  EXPECT_EQ(form->ProgressBar1->Max(), 100);
  EXPECT_EQ(form->DictName->MaxLength, 25);
  EXPECT_EQ(form->Comment->MaxLength, 128);
  EXPECT_EQ(form->Comment->ScrollBars(), ssVertical);
  EXPECT_EQ(form->LogBox->Font().Name(), "Courier New");
  ASSERT_EQ(form->StatusBar1->PanelCount(), 2);
  EXPECT_EQ(form->StatusBar1->Panels(0).Width(), 70);
  EXPECT_EQ(form->StatusBar1->Panels(0).Alignment(), taRightJustify);
  EXPECT_EQ(form->StatusBar1->Panels(1).Width(), 350);
  EXPECT_EQ(form->OpenDialog1->Title, "Open Word List");
  EXPECT_EQ(form->OpenDialog1->Filter, "Text Files|*.txt|All Files|*.*");
  EXPECT_EQ(form->OpenDialog1->DefaultExt, "txt");
  EXPECT_TRUE(form->OpenDialog1->Options.Contains(ofFileMustExist));
  EXPECT_TRUE(form->OpenDialog1->Options.Contains(ofPathMustExist));
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_EQ(form->Timer1->Interval(), 1000);
  EXPECT_FALSE(form->Timer2->Enabled());
  EXPECT_EQ(form->Timer2->Interval(), 250);
  // The log fills the room between the last bar and the status bar.
  EXPECT_EQ(form->LogBox->Top(), form->Panel5->Top() + form->Panel5->Height());
  // Together with the line above, this pins both edges of the log box, so it has no gap above or
  // below.
  EXPECT_EQ(form->LogBox->Top() + form->LogBox->Height(), form->StatusBar1->Top());
}

TEST_F(CompilerWindowTest, ThePictureIsDrawnStretchedOverTheBox) {
  // paint_control records the canvas calls instead of drawing. The last recorded call must stretch
  // the named bitmap over the whole client rectangle.
  paint_control(*form->PaintBox1);
  const std::vector<TCanvasOp>& ops = form->PaintBox1->Canvas().Operations();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back().Kind, TCanvasOpKind::StretchDraw);
  EXPECT_EQ(ops.back().Rect, form->PaintBox1->ClientRect());
  EXPECT_EQ(ops.back().Bitmap, "LORVEX");
  EXPECT_FALSE(form->OpenButton->Glyph().Empty());
  EXPECT_FALSE(form->CompileButton->Glyph().Empty());
}

TEST_F(CompilerWindowTest, CompileIsEnabledExactlyWhenTheInputExists) {
  // A directory is an existing path but still disables Compile, so the check wants a file, not
  // just any path.
  for (const auto& [path, enabled] : {std::pair{list, true}, {dir.file("none.txt"), false}, {dir.path(), false}}) {
    form->InFile->SetText(path);
    EXPECT_EQ(form->CompileButton->Enabled(), enabled) << path;
  }
}

TEST_F(CompilerWindowTest, ChoosingAWordListNamesTheOutputAndShowsAnExistingHeader) {
  const std::string out = dir.file("words.DCT");
  // The list's extension is swapped for .DCT. Because words.DCT already exists, choosing the list
  // will read this header.
  testing::compile_text(dir, "dog\n", "words.DCT");  // also rewrites words.DCT.txt, not the list
  // The header of words.DCT: name "Test" and an empty comment; give it a padded comment.
  std::string bytes = ReadFileBytes(out);
  // Exactly 11 bytes are replaced by an 11-character text, so the header keeps its size and the
  // rest of the comment stays padding. The expected text at the end shows that the padding is
  // dropped.
  bytes.replace(dct::kCommentOffset, 11, "Hello there");
  WriteFileAtomically(out, bytes);

  // The first open is cancelled, and InFile must stay empty. The dialog count below includes this
  // cancelled one.
  ws.cancel_file_dialog();
  ws.post_click(*form->OpenButton);
  ws.process_all();
  EXPECT_EQ(form->InFile->Text(), "");

  ws.answer_file(list);
  ws.post_click(*form->OpenButton);
  ws.process_all();
  ASSERT_EQ(ws.file_dialogs.size(), 2u);
  EXPECT_EQ(ws.file_dialogs.back().request.Title, "Open Word List");
  EXPECT_EQ(form->InFile->Text(), list);
  // The output path is derived from the list path, so words.txt becomes words.DCT in the same
  // directory.
  EXPECT_EQ(form->OutFile->Text(), out);
  EXPECT_TRUE(form->CompileButton->Enabled());
  EXPECT_EQ(form->DictName->Text(), "Test");
  EXPECT_EQ(form->Comment->Text(), "Hello there");
}

TEST_F(CompilerWindowTest, TheOutputFileDecidesNameAndComment) {
  const std::string comment40 = "Old comment of forty characters, padded ";
  struct Case {
    char version;
    std::string name, comment;
  };
  const Case cases[] = {
      {'2', "New name", "New comment"},  // current format: both, without trailing blanks
      {'1', "kept", comment40},          // previous format: the 40 bytes as they are
      {'9', "kept", "kept too"},         // unknown: both unchanged
  };
  for (const Case& c : cases) {
    // A header of blanks, so every field not written here reads as padding. Byte 7 carries the
    // format version character.
    std::string bytes(dct::kHeaderSize, ' ');
    bytes[7] = c.version;
    if (c.version == '2') {
      bytes.replace(dct::kNameOffset, 8, "New name");
      bytes.replace(dct::kCommentOffset, 11, "New comment");
    } else {
      // The older format gets 40 bytes at the name offset. The test expects those exact bytes back
      // as the comment, trailing blank included, and the name left alone.
      bytes.replace(dct::kNameOffset, 40, comment40);
    }
    const std::string path = dir.file(std::string("v") + c.version + ".dct");
    WriteFileAtomically(path, bytes);
    // Reset before each case, so a field the output file does not change shows as "kept" or "kept
    // too".
    form->DictName->SetText("kept");
    form->Comment->SetText("kept too");
    form->OutFile->SetText(path);
    EXPECT_EQ(form->DictName->Text(), c.name) << c.version;
    EXPECT_EQ(form->Comment->Text(), c.comment) << c.version;
  }
  // An output path with no file behind it clears both fields instead of keeping them.
  form->OutFile->SetText(dir.file("missing.dct"));
  EXPECT_EQ(form->DictName->Text(), "");
  EXPECT_EQ(form->Comment->Text(), "");
}

TEST_F(CompilerWindowTest, CompilingWithoutANameShowsTheMessageAndChangesNothing) {
  // An empty name is refused before any work starts. Compile stays enabled because InFile still
  // names the existing list.
  compile(dir.file("out.dct"), "");
  ASSERT_EQ(ws.messages.size(), 1u);
  EXPECT_EQ(ws.messages[0].request.Text, dictc::kNoNameMessage);
  EXPECT_EQ(ws.messages[0].request.Type, mtInformation);
  EXPECT_EQ(ws.messages[0].request.Buttons, TMsgDlgButtons{mbOK});
  EXPECT_EQ(std::count(ws.messages[0].request.Text.begin(), ws.messages[0].request.Text.end(), '\n'), 5);
  EXPECT_FALSE(FileExists(dir.file("out.dct")));
  EXPECT_EQ(form->LogBox->Count(), 0);
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_TRUE(form->CompileButton->Enabled());
  EXPECT_TRUE(form->InFile->Enabled());
  EXPECT_EQ(form->OpName->Caption(), "Awaiting Compile");
}

TEST_F(CompilerWindowTest, ACompileRunsTheClocksKeepsTheWindowAliveAndEndsReady) {
  const std::string out = dir.file("out.dct");
  struct Seen {
    // Each flag starts at the opposite of its expected value, so the checks fail if the callback
    // never reached its body.
    bool compiling = false, compile_enabled = true, in_enabled = true, out_enabled = true, open_enabled = true;
    bool test_enabled = false, help_enabled = false;
    std::string elapsed1, elapsed2, status;
    bool closed = false;
  } seen;
  // Once an operation of the compile runs: a minute passes, the user presses the close
  // box and Help.
  std::function<void()> during = [&] {
    // Timer2 runs only while an operation is under way. Until then the callback re-posts itself
    // and looks again on a later pump.
    if (!form->Timer2->Enabled()) return Application().post(during);  // look again next time
    seen.compiling = form->Compiling();
    seen.compile_enabled = form->CompileButton->Enabled();
    seen.in_enabled = form->InFile->Enabled();
    seen.out_enabled = form->OutFile->Enabled();
    seen.open_enabled = form->OpenButton->Enabled();
    seen.test_enabled = form->TestDictionaryButton->Enabled();
    seen.help_enabled = form->HelpButton->Enabled();
    // Moves the fake clock on by one minute. Both the compile clock and the operation clock must
    // then read "1:00".
    ws.advance(60000);
    seen.elapsed1 = form->Elapsed1->Caption();
    seen.elapsed2 = form->Elapsed2->Caption();
    seen.status = form->StatusBar1->Panels(1).Text();
    // Close is tried in the middle of the compile; the window must refuse and stay visible.
    form->Close();
    seen.closed = !form->Visible();
    // The Help click is queued from inside the compile and must still be handled: one request,
    // with context 100.
    ws.post_click(*form->HelpButton);
  };
  // Set so the help request carries a file.
  Application().HelpFile = "compiler.hlp";
  compile(out, "Animals", during);

  EXPECT_TRUE(seen.compiling);
  EXPECT_FALSE(seen.compile_enabled || seen.in_enabled || seen.out_enabled || seen.open_enabled);
  EXPECT_TRUE(seen.test_enabled && seen.help_enabled);
  EXPECT_EQ(seen.elapsed1, "1:00");
  EXPECT_EQ(seen.elapsed2, "1:00");
  EXPECT_EQ(seen.status.substr(0, 1), " ");
  EXPECT_FALSE(seen.closed);  // closing during a compile is refused
  ASSERT_EQ(ws.help.size(), 1u);
  EXPECT_EQ(ws.help[0].context, 100);

  EXPECT_TRUE(ws.messages.empty());
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->Compiling());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_FALSE(form->Timer2->Enabled());
  EXPECT_TRUE(form->CompileButton->Enabled() && form->InFile->Enabled() && form->OutFile->Enabled() &&
              form->OpenButton->Enabled());
  EXPECT_EQ(form->ProgressBar1->Max(), 46);  // no split
  EXPECT_EQ(form->ProgressBar1->Position(), 46);
  EXPECT_EQ(form->OpName->Caption(), "Unloading Word List...");
  ASSERT_GT(form->LogBox->Count(), 2);
  EXPECT_EQ(form->LogBox->Items()[0], "5 Words Loaded... 16 Nodes Created");
  EXPECT_EQ(form->LogBox->Items()[form->LogBox->Count() - 1], "Dictionary Written to File: " + out);
  // The newest line is selected, so the end of the log stays in view.
  EXPECT_EQ(form->LogBox->ItemIndex(), form->LogBox->Count() - 1);
  EXPECT_EQ(form->StatusBar1->Panels(0).Text(), "0 ");  // every node unloaded

  // The output is reopened as a separate dictionary to check the words really reached the file.
  TDictionary dict(out);
  ASSERT_TRUE(dict.load());
  for (const char* w : {"cat", "bat", "cattle", "battle", "rat"}) EXPECT_TRUE(dict.exists(w)) << w;
  // "ba" leads to stored words, but "bar" itself was never in the list.
  EXPECT_FALSE(dict.exists("bar"));

  // Idle, the window closes.
  form->Close();
  EXPECT_FALSE(form->Visible());
}

TEST_F(CompilerWindowTest, ACompileThatSplitsRaisesTheCompileBarsMaximum) {
  // A node limit this small makes the compile split, which raises the bar's maximum above 46.
  form->MaxNodes = 8;
  compile(dir.file("split.dct"));
  EXPECT_TRUE(ws.messages.empty());
  EXPECT_GT(form->ProgressBar1->Max(), 46);
  EXPECT_EQ(form->ProgressBar1->Position(), form->ProgressBar1->Max());
  // The next compile starts from 46 again.
  form->MaxNodes = 0xFFFF;
  compile(dir.file("whole.dct"));
  EXPECT_EQ(form->ProgressBar1->Max(), 46);
}

TEST_F(CompilerWindowTest, ACompileThatFailsShowsTheErrorAndLeavesTheWindowReady) {
  // The output folder does not exist, so writing fails. The error must leave the window as ready
  // as a successful compile does.
  compile(dir.file("no/such/folder/out.dct"));
  ASSERT_EQ(ws.messages.size(), 1u);
  EXPECT_EQ(ws.messages[0].request.Type, mtError);
  EXPECT_FALSE(form->Compiling());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_FALSE(form->Timer2->Enabled());
  EXPECT_TRUE(form->CompileButton->Enabled() && form->InFile->Enabled() && form->OutFile->Enabled() &&
              form->OpenButton->Enabled());
  // And the next compile works.
  compile(dir.file("out.dct"));
  // Still one message, so the second compile added no error.
  EXPECT_EQ(ws.messages.size(), 1u);
  EXPECT_TRUE(FileExists(dir.file("out.dct")));
}

TEST_F(CompilerWindowTest, TestDictionaryOpensTheTesterOnTheOutputFile) {
  compile(dir.file("out.dct"));
  std::string in_file;
  bool load_enabled = false;
  // Called when the tester is shown modally. It records what the tester was given and closes it,
  // so the modal call returns.
  ws.on_modal([&](TCustomForm& f) {
    auto& tester = dynamic_cast<TDictionaryTest&>(f);
    in_file = tester.InFile->Text();
    load_enabled = tester.LoadFile->Enabled();
    tester.Close();
  });
  ws.post_click(*form->TestDictionaryButton);
  ws.process_all();
  EXPECT_EQ(in_file, dir.file("out.dct"));
  // LoadFile is enabled because the file named in InFile exists.
  EXPECT_TRUE(load_enabled);
  ASSERT_EQ(ws.modal_forms.size(), 1u);
  EXPECT_EQ(ws.modal_forms[0], "Lorvex 2.0 Dictionary File Test Operations");
  // The tester was owned by the compiler window while open and is freed when it closes.
  EXPECT_EQ(owned_components<TDictionaryTest>(*form).size(), 0u);  // freed when it closed
}

// ---- The tester ------------------------------------------------------------------------

class TesterWindowTest : public testing::UiTest {
 protected:
  TesterWindowTest() : form(new TDictionaryTest(nullptr)) {
    // The dictionary is compiled before Show; the tester itself is told nothing about it until a
    // test fills InFile.
    dict = testing::compile_text(dir, "cat\nbat\ncattle\nbattle\nrat\n", "animals.dct");
    form->Show();
  }
  ~TesterWindowTest() override { delete form; }

  // Clicks c; during runs as input that arrives while the click's work is under way.
  void click(TControl& c, std::function<void()> during = {}) {
    // Same order as the compiler fixture: the click first, then `during`, then drain the queue.
    ws.post_click(c);
    if (during) ws.post(during);
    ws.process_all();
  }
  std::vector<std::string> log() const { return form->LogBox->Items().ToVector(); }
  // The controls the ready state enables.
  std::vector<TControl*> ready_controls() const {
    // The controls that loading enables and unloading disables, checked as a group in several
    // tests.
    return {form->UnloadFile, form->WordEdit, form->LookupWord, form->SuggestButton, form->FileName, form->L1};
  }

  ScratchDir dir;
  std::string dict;
  TDictionaryTest* form;
};

TEST_F(TesterWindowTest, StartsIdleWithItsCaptionsAndSettings) {
  EXPECT_EQ(form->Caption(), "Lorvex 2.0 Dictionary File Test Operations");
  EXPECT_EQ(form->ClientWidth(), 441);
  EXPECT_EQ(form->ClientHeight(), 327);
  EXPECT_EQ(form->Label1->Caption(), "&Dictionary File:");
  EXPECT_EQ(form->Time->Caption(), "0:00");
  EXPECT_EQ(form->Button3->Caption(), "&Help");
  EXPECT_EQ(form->LoadFile->Caption(), "Load &Dictionary File");
  EXPECT_EQ(form->UnloadFile->Caption(), "&Unload Dictionary File");
  EXPECT_EQ(form->WordEdit->Text(), "word");
  EXPECT_EQ(form->LookupWord->Caption(), "&Lookup");
  EXPECT_EQ(form->SuggestButton->Caption(), "&Suggest");
  EXPECT_EQ(form->L1->Caption(), "Wordlist &Filename:");
  EXPECT_EQ(form->TimeTest->Caption(), "Word List Time Test");
  EXPECT_EQ(form->LB->Width(), 77);
  // The suggestion list sits flush against the right edge of the client area.
  EXPECT_EQ(form->LB->Left() + form->LB->Width(), form->ClientWidth());
  for (TControl* c : ready_controls()) EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_FALSE(form->LoadFile->Enabled());
  EXPECT_FALSE(form->TimeTest->Enabled());
  EXPECT_EQ(form->OpenDialog1->Title, "Open Dictionary File");
  EXPECT_EQ(form->OpenDialog1->Filter, "Lorvex Dictionary Files|*.DCT");
  EXPECT_EQ(form->OpenDialog1->DefaultExt, "dct");
  EXPECT_FALSE(form->Timer->Enabled());
  EXPECT_EQ(form->Timer->Interval(), 250);
}

TEST_F(TesterWindowTest, LoadLookUpSuggestAndUnload) {
  ws.answer_file(dict);
  click(*form->OpenButton);
  EXPECT_EQ(form->InFile->Text(), dict);
  ASSERT_TRUE(form->LoadFile->Enabled());
  click(*form->LoadFile);
  // Loading names the time-test list after the dictionary, with .TXT in place of its extension.
  EXPECT_EQ(form->FileName->Text(), ChangeFileExt(dict, ".TXT"));
  EXPECT_EQ(log(), (std::vector<std::string>{"Loading...", "Done."}));
  for (TControl* c : ready_controls()) EXPECT_TRUE(c->Enabled()) << c->Name();
  EXPECT_FALSE(form->TimeTest->Enabled());  // no animals.TXT yet

  form->WordEdit->SetText("cattle");
  click(*form->LookupWord);
  form->WordEdit->SetText("cattel");
  click(*form->LookupWord);
  EXPECT_EQ(log().back(), "cattel Not Found.");
  // Index 2 because "Loading..." and "Done." come first.
  EXPECT_EQ(log()[2], "cattle Exists.");
  // Suggest works on the text still in WordEdit, "cattel", and offers only "cattle".
  click(*form->SuggestButton);
  EXPECT_EQ(form->LB->Items().ToVector(), (std::vector<std::string>{"cattle"}));

  // The word list for the time test: the field enables the button when the file exists.
  WriteFileAtomically(ChangeFileExt(dict, ".TXT"), "cat\n");
  // FileName already holds this path. Clearing it first makes the next SetText a real change, so
  // the field checks the file again and enables TimeTest.
  form->FileName->SetText("");
  form->FileName->SetText(ChangeFileExt(dict, ".TXT"));
  EXPECT_TRUE(form->TimeTest->Enabled());

  click(*form->UnloadFile);
  // Unloading empties the dictionary and also disables TimeTest, though its list file still
  // exists.
  EXPECT_FALSE(form->Dictionary().Loaded());
  for (TControl* c : ready_controls()) EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_FALSE(form->TimeTest->Enabled());
}

TEST_F(TesterWindowTest, AMissingDictionaryIsReportedAndFindsNothing) {
  const std::string missing = dir.file("gone.dct");
  form->InFile->SetText(missing);
  EXPECT_FALSE(form->LoadFile->Enabled());
  // Called directly because the button is disabled for a missing file, so a click would do
  // nothing.
  form->LoadFileClick(form->LoadFile);  // the file went after the button was enabled
  ASSERT_EQ(ws.messages.size(), 1u);
  EXPECT_EQ(ws.messages[0].request.Text, "Unable to find dictionary file:\r\n" + missing);
  EXPECT_EQ(ws.messages[0].request.Type, mtInformation);
  EXPECT_EQ(ws.messages[0].request.Buttons, TMsgDlgButtons{mbAbort});
  // The log still shows a finished load; the failure appears only as the message.
  EXPECT_EQ(log(), (std::vector<std::string>{"Loading...", "Done."}));
  // Lookup is enabled even though nothing was loaded, and a lookup finds nothing.
  EXPECT_TRUE(form->LookupWord->Enabled());
  form->WordEdit->SetText("cat");
  click(*form->LookupWord);
  EXPECT_EQ(log().back(), "cat Not Found.");
}

TEST_F(TesterWindowTest, TimeTestCountsLinesAndTicks) {
  // 1000 lines, CR LF, LF and a lone CR mixed; the end-of-file mark ends the list.
  std::string words;
  // The cycle of three gives 334 CR LF lines, 333 LF lines and 333 lone-CR lines, 1000 in all.
  for (int i = 0; i < 1000; ++i) words += (i % 3 == 0 ? "cat\r\n" : i % 3 == 1 ? "dog\n" : "rat\r");
  // The literal is split because a hex escape runs on through hex digits; written together, the
  // escape would take the letters after it.
  words +=
      "\x1A"
      "after the end\n";
  const std::string list = ChangeFileExt(dict, ".TXT");
  WriteFileAtomically(list, words);
  form->InFile->SetText(dict);
  click(*form->LoadFile);
  ASSERT_TRUE(form->TimeTest->Enabled());

  struct Case {
    int ms;
    std::vector<std::string> lines;
    const char* time;
  };
  // The rate is truncated. 1000 words in 2.25 seconds is 444.4, shown as 444, and 60 seconds gives
  // 16.67, shown as 16. The Time caption shows whole seconds only.
  const Case cases[] = {
      {2500, {"Checked 1000 Words in 2.50 seconds.", "400 words per second."}, "2"},
      {2250, {"Checked 1000 Words in 2.25 seconds.", "444 words per second."}, "2"},
      {60000, {"Checked 1000 Words in 60.0 seconds.", "16 words per second."}, "60"},
      // Over before the first tick: no rate can be measured, and nothing divides by 0.
      {0, {"Checked 1000 Words in 0.0 seconds.", dictc::TimeTestLog(1000, 0)[1]}, "60"},
  };
  for (const Case& c : cases) {
    bool idle_while_running = false;
    click(*form->TimeTest, [&] {
      // Sampled once the test has started. The buttons must be disabled and the timer running
      // before the clock moves.
      idle_while_running = !form->TimeTest->Enabled() && !form->LookupWord->Enabled() && form->Timer->Enabled();
      ws.advance(c.ms);
    });
    const std::vector<std::string> all = log();
    ASSERT_GE(all.size(), 3u);
    // The log grows across cases, so only its last three lines belong to this run.
    EXPECT_EQ(all[all.size() - 3], "Performing Time Test... Please Wait.");
    EXPECT_EQ((std::vector<std::string>{all[all.size() - 2], all.back()}), c.lines) << c.ms;
    EXPECT_EQ(form->Time->Caption(), c.time) << c.ms;
    EXPECT_TRUE(idle_while_running);
    EXPECT_FALSE(form->Timer->Enabled());
    EXPECT_TRUE(form->TimeTest->Enabled() && form->LookupWord->Enabled());
  }
}

TEST_F(TesterWindowTest, HelpShowsTheTestersTopic) {
  Application().HelpFile = "compiler.hlp";
  click(*form->Button3);
  ASSERT_EQ(ws.help.size(), 1u);
  EXPECT_EQ(ws.help[0].file, "compiler.hlp");
  // The tester uses context 101, while the compiler window uses 100.
  EXPECT_EQ(ws.help[0].context, 101);
}

// ---- The programs without a display ---------------------------------------------------

// Output and exit status of a command run by the shell.
std::string run_shell(const std::string& command) {
  std::string out;
  // Standard error is merged into the output, and the exit code is appended as a final "status N"
  // line. If popen fails, the result is an empty string.
  if (FILE* p = ::popen((command + " 2>&1; echo \"status $?\"").c_str(), "r")) {
    char buf[4096];
    // Reads until fread returns 0, at end of stream or on error.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST(CompilerPrograms, WithoutADisplayPrintTheirUsageOrRefuseTheWindow) {
  for (const char* program : {"dictcompiler", "thescompiler"}) {
    const std::string exe =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + LX_BIN_DIR + "/" + program;
    const std::string usage = run_shell(exe);
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(usage.rfind("usage:\n", 0), 0u) << usage;
    EXPECT_NE(usage.find(std::string(program) + " [gui]"), std::string::npos) << usage;
    EXPECT_NE(usage.find("status 0\n"), std::string::npos) << usage;
    // Asking for the window without a display gives exactly one line and exit status 2, where
    // usage alone exits with 0.
    EXPECT_EQ(run_shell(exe + " gui"), std::string(program) + ": no display to show the window on\nstatus 2\n");
  }
}

// The command line takes a word list from any stream, echoes words as they were typed
// or written, and refuses a dictionary name the code page cannot hold.
TEST(CompilerPrograms, WordListsFromStreamsAndWordsAsTyped) {
  testing::ScratchDir dir;
  const std::string exe = std::string(LX_BIN_DIR) + "/dictcompiler";
  const std::string dct = dir.file("piped.dct");
  // printf turns the octal escapes into bytes and writes two lines. /dev/stdin lets the compiler
  // read the list from the pipe.
  EXPECT_NE(run_shell("printf 'cat\\ncaf\\303\\251\\n' | " + exe + " compile /dev/stdin " + dct + " --name Piped")
                .find("status 0\n"),
            std::string::npos);
  // The third word was never compiled, and it is reported as Not Found rather than as an error.
  EXPECT_EQ(run_shell(exe + " lookup " + dct + " cat caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"),
            "cat Exists.\ncaf\xc3\xa9 Exists.\n\xe6\x97\xa5\xe6\x9c\xac Not Found.\nstatus 0\n");
  // check prints only the words the dictionary lacks; "cat" is absent from the output.
  EXPECT_EQ(run_shell("printf 'cat\\n\\346\\227\\245\\346\\234\\254\\n' | " + exe + " check " + dct),
            "\xe6\x97\xa5\xe6\x9c\xac\nstatus 0\n");
  // The name is refused before anything is written; the next line checks that no output file
  // exists.
  const std::string named = run_shell(exe + " compile /dev/null " + dir.file("n.dct") + " --name \xe6\x97\xa5");
  EXPECT_NE(named.find("holds characters the code page (Windows-1252) lacks"), std::string::npos) << named;
  EXPECT_FALSE(FileExists(dir.file("n.dct")));
}

}  // namespace
}  // namespace lx
