/*
 * Builds the thesaurus compiler's window in code and routes its buttons to the ThesaurusCompiler
 * engine it owns. Each step button goes through run, which copies the input name, output name and
 * comment from the edit fields into the engine. run refuses a second step while one is running,
 * including clicks that arrive through a step's own message pumping. The engine reports back
 * through the CompileSink overrides. OperationStarted sizes the progress bar and starts the 250 ms
 * refresh timer, Log and Status write to the list box and the status bar, and OperationEnded stops
 * the timer after one last refresh. A separate one-second timer counts the seconds shown for the
 * running step.
 */
#include "thescompiler/compiler_window.h"

#include <algorithm>

#include "host/core/application.h"
#include "thescompiler/program_window.h"
#include "thescompiler/tester_window.h"

namespace lx::thesc {

// Seconds are not zero-padded, so 600 seconds gives "10:0".
std::string StepTimeText(std::uint32_t seconds) {
  return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

namespace {

// The form's width and the top panel's height; the log list box starts right below the panel, at
// kTopHeight.
constexpr int kWidth = 600;
constexpr int kTopHeight = 129;

}  // namespace

TThesaurusCompiler::TThesaurusCompiler(TComponent* owner) : TForm(owner) {
  // F1 opens the program's help page.
  set_up_window(*this, "ThesaurusCompiler", "Lorvex Thesaurus Compiler", bsSingle,
                TBorderIcons{biSystemMenu, biMinimize}, kWidth, 420, 100);

  Panel1 = named_control<TPanel>(this, this, "Panel1", 0, 0, kWidth, kTopHeight);
  InFileName = named_control<TEdit>(this, Panel1, "InFileName", 8, 22, 262, 21);
  InFileName->SetText("thes.txt");
  Label4 = named_label(this, Panel1, "Label4", 8, 6, "&Input File Name:", InFileName);
  SpeedButton3 = named_control<TSpeedButton>(this, Panel1, "SpeedButton3", 274, 22, 22, 21);
  SpeedButton3->SetGlyph(open_file_glyph());
  // SpeedButton3 calls SpeedButton1Click (the open dialog) and SpeedButton4 calls
  // SpeedButton2Click (the save dialog).
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  OutFileName = named_control<TEdit>(this, Panel1, "OutFileName", 8, 64, 262, 21);
  OutFileName->SetText("lorvex.thr");
  Label5 = named_label(this, Panel1, "Label5", 8, 48, "&Output File Name:", OutFileName);
  SpeedButton4 = named_control<TSpeedButton>(this, Panel1, "SpeedButton4", 274, 64, 22, 21);
  SpeedButton4->SetGlyph(open_file_glyph());
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  Comment = named_control<TEdit>(this, Panel1, "Comment", 8, 104, 288, 21);
  Comment->MaxLength = 40;
  Label6 = named_label(this, Panel1, "Label6", 8, 89, "Thesaurus Comment (Inserted in Header):", Comment);

  using T = TThesaurusCompiler;
  struct ButtonDef {
    TButton** field;
    const char* name;
    const char* caption;
    void (T::*handler)(TObject*);
  };
  // Three columns of four, in the order a compile runs the steps.
  const ButtonDef buttons[] = {
      {&FullyAutomatic, "FullyAutomatic", "&Fully Automatic", &T::FullyAutomaticClick},
      {&Load, "Load", "&Load Trie", &T::LoadClick},
      {&KillButton, "KillButton", "Kill Duplicates", &T::KillButtonClick},
      {&RaiseButton, "RaiseButton", "Raise Nodes", &T::RaiseButtonClick},
      {&ReLink, "ReLink", "Re-Reference", &T::ReLinkClick},
      {&HeightsButton, "HeightsButton", "Assign Heights", &T::HeightsButtonClick},
      {&Optimize, "Optimize", "Optimize", &T::OptimizeClick},
      {&ReIndexButton, "ReIndexButton", "Re-Index", &T::ReIndexButtonClick},
      {&WriteFile, "WriteFile", "Write File", &T::WriteFileClick},
      {&UnloadButton, "UnloadButton", "Unload Trie", &T::UnloadButtonClick},
      {&TestLoad, "TestLoad", "Test Load", &T::TestLoadClick},
      {&Button1, "Button1", "Test Operations", &T::Button1Click},
  };
  // Index i picks column i / 4 (98 pixels apart, from x = 306) and row i % 4 (30 pixels apart,
  // from y = 6). ReLink, at i = 4, lands at (404, 6).
  int i = 0;
  for (const ButtonDef& d : buttons) {
    *d.field = named_button(this, Panel1, d.name, 306 + i / 4 * 98, 6 + i % 4 * 30, 92, 25, d.caption, d.handler);
    ++i;
  }

  StatusBar1 = named_control<TStatusBar>(this, this, "StatusBar1", 0, 0, kWidth, 20);
  // The status panel takes the rest of the bar (at least its 300 pixels), so long
  // status texts show whole.
  for (const auto& [text, width] : {std::pair{"Timer", 50}, {"Count", 50}, {"Status", std::max(300, kWidth - 100)}}) {
    // Panels are added in order, so Timer, Count and Status become panels 0, 1 and 2, as
    // Timer1Timer and Status index them. With kWidth 600, Status is max(300, 500) = 500 pixels
    // wide.
    TStatusPanel& p = StatusBar1->AddPanel();
    p.SetText(text);
    p.SetWidth(width);
  }
  // The progress bar is placed from StatusBar1->Top() and RichStatus from ProgressBar1->Top(), so
  // these three controls must be created in this order.
  ProgressBar1 = named_control<TProgressBar>(this, this, "ProgressBar1", 0, StatusBar1->Top() - 16, kWidth, 16);
  RichStatus =
      named_control<TListBox>(this, this, "RichStatus", 0, kTopHeight, kWidth, ProgressBar1->Top() - kTopHeight);
  RichStatus->BorderStyle = bsNone;
  use_log_font(*RichStatus);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
  OpenDialog1->DefaultExt = "txt";
  OpenDialog1->Filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetName("SaveDialog1");
  SaveDialog1->DefaultExt = "thr";
  SaveDialog1->Filter = "Lorvex Thesaurus|*.thr";

  // Timer1 is switched on only by OperationStarted, and switched off by OperationEnded or by a
  // step that throws.
  Timer1 = named_timer(this, "Timer1", 250, [this](TObject* s) { Timer1Timer(s); });
  Timer2 = named_timer(this, "Timer2", 1000, [this](TObject* s) { Timer2Timer(s); });
  Timer2->SetEnabled(true);  // the seconds counter runs from the start

  // The tester window is owned by this form and reused by every Button1Click.
  Tester = new TThesTest(this);

  // Closing is refused while a step runs. Once the close goes ahead, the trie is unloaded through
  // run like any other step.
  OnCloseQuery = [this](TObject*, bool& can_close) { can_close = !running_; };
  OnClose = [this](TObject* s, TCloseAction&) { UnloadButtonClick(s); };
}

TThesaurusCompiler::~TThesaurusCompiler() = default;

void TThesaurusCompiler::run(const std::function<void()>& step) {
  if (running_) return;  // a step's own message loop brought another click: not now
  // The fields are read again for each step, so edits made between steps take effect.
  engine_.InFileName = InFileName->Text();
  engine_.OutFileName = OutFileName->Text();
  engine_.Comment = Comment->Text();
  running_ = true;
  // running_ is set only around the step, so a step that throws has to clear it in the catch, or
  // every later click would be ignored.
  try {
    step();
  } catch (...) {
    // The message loop shows the error; the clock stops and the window takes steps again.
    running_ = false;
    Timer1->SetEnabled(false);
    throw;
  }
  running_ = false;
}

// Only a confirmed dialog changes the field; a cancelled one keeps the old name.
void TThesaurusCompiler::SpeedButton1Click(TObject*) {
  if (OpenDialog1->Execute()) InFileName->SetText(OpenDialog1->FileName);
}

void TThesaurusCompiler::SpeedButton2Click(TObject*) {
  if (SaveDialog1->Execute()) OutFileName->SetText(SaveDialog1->FileName);
}

void TThesaurusCompiler::FullyAutomaticClick(TObject*) {
  run([this] { engine_.FullyAutomatic(); });
}
void TThesaurusCompiler::LoadClick(TObject*) {
  run([this] { engine_.LoadTrie(); });
}
void TThesaurusCompiler::KillButtonClick(TObject*) {
  run([this] { engine_.KillDuplicates(); });
}
void TThesaurusCompiler::RaiseButtonClick(TObject*) {
  run([this] { engine_.RaiseNodes(); });
}
void TThesaurusCompiler::ReLinkClick(TObject*) {
  run([this] { engine_.ReReference(); });
}
void TThesaurusCompiler::HeightsButtonClick(TObject*) {
  run([this] { engine_.AssignHeights(); });
}
void TThesaurusCompiler::OptimizeClick(TObject*) {
  run([this] { engine_.Optimize(); });
}
void TThesaurusCompiler::ReIndexButtonClick(TObject*) {
  run([this] { engine_.ReIndex(); });
}
void TThesaurusCompiler::WriteFileClick(TObject*) {
  run([this] { engine_.WriteFile(); });
}
void TThesaurusCompiler::UnloadButtonClick(TObject*) {
  run([this] { engine_.UnloadTrie(); });
}
void TThesaurusCompiler::TestLoadClick(TObject*) {
  run([this] { engine_.TestLoad(); });
}

// Test Operations bypasses run: it hands the output name to the tester and shows it modally,
// without touching the engine.
void TThesaurusCompiler::Button1Click(TObject*) {
  Tester->FileName = OutFileName->Text();
  Tester->ShowModal();
}

// Refreshes the time, node count and progress from the engine, then pumps messages so the window
// stays live during a long step. Both the maximum and the position are divided by 5: counter 1000
// of total 5000 gives position 200 of 1000. With a total of 0 the bar is left as it is.
void TThesaurusCompiler::Timer1Timer(TObject*) {
  StatusBar1->Panels(0).SetText(StepTimeText(seconds_));
  StatusBar1->Panels(1).SetText(std::to_string(engine_.NodeCount()));
  const CompileProgress& p = engine_.Progress();
  if (p.total != 0) ProgressBar1->SetPosition(int(p.counter / 5));
  Application().ProcessMessages();
}

// Counts from construction on; OperationStarted resets the count to 0, so the panel shows the
// current step's time.
void TThesaurusCompiler::Timer2Timer(TObject*) { ++seconds_; }

// Log and Status pump messages so each line or status shows at once, even in the middle of a step.
void TThesaurusCompiler::Log(std::string_view line) {
  AppendLogLine(*RichStatus, line);
  Application().ProcessMessages();
}

void TThesaurusCompiler::Status(std::string_view text) {
  StatusBar1->Panels(2).SetText(std::string(text));
  Application().ProcessMessages();
}

// The bar's maximum is taken from the total at the start of the step, so a step that changes its
// total later still uses this maximum.
void TThesaurusCompiler::OperationStarted() {
  const CompileProgress& p = engine_.Progress();
  ProgressBar1->SetMax(int(p.total / 5));
  ProgressBar1->SetPosition(int(p.counter / 5));
  seconds_ = 0;
  Timer1->SetEnabled(true);
}

// A final Timer1Timer call shows the finishing time, count and progress, which the 250 ms timer
// may not have reached.
void TThesaurusCompiler::OperationEnded() {
  Timer1->SetEnabled(false);
  Timer1Timer(this);
}

// The factory makes the window with no owner.
int OpenThesaurusCompilerWindow(bool asked_for_gui, const char* usage) {
  return OpenProgramWindow("thescompiler", asked_for_gui, usage, "thescompiler.hlp",
                           [] { return new TThesaurusCompiler(nullptr); });
}

}  // namespace lx::thesc
