/*
 * Builds the compiler window's controls in code and drives a compile from it. The Compile button
 * gathers the fields into CompileOptions and runs the engine on the window's own thread. The
 * engine reports back through the CompileSink overrides below, which append log lines, set the
 * status bar and start or end an operation. The timers fire during the run because the sink pumps
 * messages: Timer1 each second for the compile bar and clock, and Timer2 every 250 ms for the
 * operation bar, node count and clock. end_compile runs on both the normal and the exception path,
 * so the timers stop and the controls come back either way.
 */
#include "dictcompiler/compiler_window.h"

#include <algorithm>

#include "dictcompiler/dictionary_tester.h"
#include "dictcompiler/program_window.h"
#include "dictcompiler/tester_window.h"
#include "host/core/application.h"
#include "host/core/files.h"

namespace lx::dictc {

// Example: 75 seconds gives 1 and s = 15, so "1:15"; 65 gives s = 5, which takes the ":0" branch
// and reads "1:05".
std::string ElapsedText(std::int64_t seconds) {
  const std::int64_t s = seconds % 60;
  return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

namespace {

// kWidth is shared by every full-width bar, panel, progress bar and the log; kFieldLeft lines the
// edit fields up to the right of their labels.
constexpr int kWidth = 441;
constexpr int kFieldLeft = 112;

template <class C>
C* add(TCompiler* form, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  return named_control<C>(form, parent, name, left, top, width, height);
}

// The caption sits 3 pixels below its field's top so it lines up with the field's text; focus is
// the control the label belongs to.
TLabel* field_label(TCompiler* form, const char* name, int top, const char* caption, TWinControl* focus) {
  return named_label(form, form, name, 8, top + 3, caption, focus);
}

// A caption bar across the window, its text at the left.
TPanel* bar(TCompiler* form, const char* name, int top, const char* caption) {
  TPanel* p = add<TPanel>(form, form, name, 0, top, kWidth, 20);
  p->SetCaption(caption);
  p->Alignment = taLeftJustify;
  return p;
}

TLabel* bar_label(TCompiler* form, TPanel* panel, const char* name, int left, const char* caption) {
  return named_label(form, panel, name, left, 3, caption);
}

}  // namespace

TCompiler::TCompiler(TComponent* owner) : TForm(owner) {
  set_up_window(*this, "Compiler", "Lorvex Dictionary Compiler 2.0", bsDialog, TBorderIcons{biSystemMenu, biHelp},
                kWidth, 453, 100);

  Panel2 = add<TPanel>(this, this, "Panel2", 0, 0, kWidth, 71);
  Panel2->BevelOuter = bvLowered;
  PaintBox1 = add<TPaintBox>(this, Panel2, "PaintBox1", 2, 2, kWidth - 4, 67);
  PaintBox1->OnPaint = [this](TObject* s) { PaintBox1Paint(s); };

  InFile = add<TEdit>(this, this, "InFile", kFieldLeft, 78, 295, 21);
  InFile->OnChange = [this](TObject* s) { InFileChange(s); };
  Label1 = field_label(this, "Label1", 78, "&Input File:", InFile);
  OpenButton = add<TSpeedButton>(this, this, "OpenButton", 411, 78, 22, 21);
  OpenButton->SetGlyph(open_file_glyph());
  OpenButton->Hint = "Choose the word list";
  OpenButton->OnClick = [this](TObject* s) { OpenButtonClick(s); };
  OutFile = add<TEdit>(this, this, "OutFile", kFieldLeft, 103, 321, 21);
  OutFile->OnChange = [this](TObject* s) { OutFileChange(s); };
  Label2 = field_label(this, "Label2", 103, "Output File:", OutFile);
  DictName = add<TEdit>(this, this, "DictName", kFieldLeft, 128, 200, 21);
  // The name and comment fields are capped at the header's field sizes, so typed text fits the
  // dictionary header.
  DictName->MaxLength = int(dct::kNameSize);
  Label3 = field_label(this, "Label3", 128, "&Dictionary Name:", DictName);
  Comment = add<TMemo>(this, this, "Comment", kFieldLeft, 153, 321, 48);
  Comment->MaxLength = int(dct::kCommentSize);
  Comment->SetScrollBars(ssVertical);
  Label4 = field_label(this, "Label4", 153, "&Header Comment:", Comment);

  using T = TCompiler;
  CompileButton =
      named_button<TBitBtn>(this, this, "CompileButton", 8, 207, 105, 25, " &Compile", &T::CompileButtonClick);
  CompileButton->SetGlyph(compile_glyph());
  // Compile starts disabled; InFileChange turns it on only while InFile names an existing file.
  CompileButton->SetEnabled(false);
  TestDictionaryButton = named_button(this, this, "TestDictionaryButton", 119, 207, 125, 25, "&Test Dictionary",
                                      &T::TestDictionaryButtonClick);
  HelpButton = named_button(this, this, "HelpButton", 358, 207, 75, 25, "&Help", &T::HelpButtonClick);

  Panel3 = bar(this, "Panel3", 238, "  Compile Progress:");
  Elapsed1 = bar_label(this, Panel3, "Elapsed1", 392, "0:00");
  ProgressBar1 = add<TProgressBar>(this, this, "ProgressBar1", 0, 258, kWidth, 16);
  Panel4 = bar(this, "Panel4", 276, "  Operation Progress:");
  OpName = bar_label(this, Panel4, "OpName", 150, "Awaiting Compile");
  Elapsed2 = bar_label(this, Panel4, "Elapsed2", 392, "0:00");
  ProgressBar2 = add<TProgressBar>(this, this, "ProgressBar2", 0, 296, kWidth, 16);
  Panel5 = bar(this, "Panel5", 314, "  Progress Log:");

  // The status bar is made before the log because the log's height is taken from
  // StatusBar1->Top(), filling the space between the Progress Log bar and the status bar.
  StatusBar1 = add<TStatusBar>(this, this, "StatusBar1", 0, 0, kWidth, 20);
  // Panel 0, right-justified, shows the live node count from Timer2Timer; panel 1 shows the
  // engine's status text.
  TStatusPanel& nodes = StatusBar1->AddPanel();
  nodes.SetWidth(70);
  nodes.SetAlignment(taRightJustify);
  StatusBar1->AddPanel().SetWidth(350);
  LogBox = add<TListBox>(this, this, "LogBox", 0, 334, kWidth, StatusBar1->Top() - 334);
  use_log_font(*LogBox);

  OpenDialog1 = existing_file_dialog(this, "Open Word List", "Text Files|*.txt|All Files|*.*", "txt");
  Timer1 = named_timer(this, "Timer1", 1000, [this](TObject* s) { Timer1Timer(s); });
  Timer2 = named_timer(this, "Timer2", 250, [this](TObject* s) { Timer2Timer(s); });

  int order = 0;
  for (TWinControl* c : {static_cast<TWinControl*>(InFile), static_cast<TWinControl*>(OutFile),
                         static_cast<TWinControl*>(DictName), static_cast<TWinControl*>(Comment),
                         static_cast<TWinControl*>(CompileButton), static_cast<TWinControl*>(TestDictionaryButton),
                         static_cast<TWinControl*>(HelpButton), static_cast<TWinControl*>(LogBox)})
    c->SetTabOrder(order++);

  // Closing is refused while compiling_ is set, because Compile is still on the stack and only
  // pumps messages from inside the engine.
  OnCloseQuery = [this](TObject*, bool& can_close) { can_close = !compiling_; };
  OnClose = [this](TObject*, TCloseAction&) { engine_.Unload(); };

  // The picture is a resource of the program, made once.
  try {
    // The first window registers the generated banner when the resource is missing; later windows
    // find it already registered.
    picture_.LoadFromResourceName("LORVEX");
  } catch (const EResNotFound&) {
    register_bitmap_resource("LORVEX", compiler_banner());
    picture_.LoadFromResourceName("LORVEX");
  }
}

TCompiler::~TCompiler() = default;

void TCompiler::PaintBox1Paint(TObject*) { PaintBox1->Canvas().StretchDraw(PaintBox1->ClientRect(), picture_); }

void TCompiler::InFileChange(TObject*) { CompileButton->SetEnabled(FileExists(InFile->Text())); }

void TCompiler::OpenButtonClick(TObject*) {
  if (!OpenDialog1->Execute()) return;
  InFile->SetText(OpenDialog1->FileName);
  OutFile->SetText(ChangeFileExt(OpenDialog1->FileName, ".DCT"));
}

// Refills the name and comment from an existing output file's header, so a recompile keeps them. A
// version '2' header gives both, '1' only the comment, and any other version leaves the fields as
// they were.
void TCompiler::OutFileChange(TObject*) {
  if (!FileExists(OutFile->Text())) {
    DictName->SetText("");
    Comment->SetText("");
    return;
  }
  const HeaderInfo header = ReadHeader(OutFile->Text());
  if (header.version == '2') {
    DictName->SetText(header.name);
    Comment->SetText(header.comment);
  } else if (header.version == '1') {
    Comment->SetText(header.comment);
  }
}

void TCompiler::CompileButtonClick(TObject*) {
  if (DictName->Text().empty()) {
    MessageDlg(kNoNameMessage, mtInformation, TMsgDlgButtons{mbOK});
    return;
  }
  // The flag is set before anything else, so the window can't be closed once the compile has
  // started.
  compiling_ = true;
  enable_compile_controls(false);
  compile_seconds_ = 0;
  Elapsed1->SetCaption(ElapsedText(0));
  Timer1->SetEnabled(true);
  ProgressBar1->SetPosition(0);
  // The bar restarts at the same maximum that DictCompileProgress::compile_max starts with;
  // update_compile_max can only raise it afterwards.
  ProgressBar1->SetMax(46);
  CompileOptions options;
  options.input_path = InFile->Text();
  options.output_path = OutFile->Text();
  options.name = DictName->Text();
  options.comment = Comment->Text();
  // MaxNodes is taken from the window, so tests can make small word lists split into several
  // sub-dictionaries.
  options.max_nodes = MaxNodes;
  try {
    engine_.Compile(options);
  } catch (...) {
    // The error is shown by the message loop; the window is ready for another try.
    end_compile();
    throw;
  }
  end_compile();
  // The bar is filled only after a compile that did not throw.
  ProgressBar1->SetPosition(ProgressBar1->Max());
}

void TCompiler::end_compile() {
  Timer1->SetEnabled(false);
  Timer2->SetEnabled(false);
  // A final update after the timers stop picks up any maximum the engine raised after the last
  // tick.
  update_compile_max();
  enable_compile_controls(true);
  compiling_ = false;
}

// The controls that would start or change a compile.
void TCompiler::enable_compile_controls(bool value) {
  // Only these four are switched; Test Dictionary and Help stay usable during a compile.
  for (TControl* c : {static_cast<TControl*>(CompileButton), static_cast<TControl*>(InFile),
                      static_cast<TControl*>(OutFile), static_cast<TControl*>(OpenButton)})
    c->SetEnabled(value);
}

void TCompiler::update_compile_max() {
  // The maximum only grows: with a bar at 46, an engine value of 50 gives 50, and 40 keeps 46.
  ProgressBar1->SetMax(std::max<int>(ProgressBar1->Max(), int(engine_.Progress().compile_max)));
}

void TCompiler::TestDictionaryButtonClick(TObject*) {
  // The tester opens on this window's output file and is destroyed when its modal run returns.
  std::unique_ptr<TDictionaryTest> tester(new TDictionaryTest(this));
  tester->InFile->SetText(OutFile->Text());
  tester->ShowModal();
}

void TCompiler::HelpButtonClick(TObject*) { Application().HelpContext(100); }

void TCompiler::Timer1Timer(TObject*) {
  ++compile_seconds_;
  Elapsed1->SetCaption(ElapsedText(compile_seconds_));
  update_compile_max();
  ProgressBar1->SetPosition(int(engine_.Progress().heights_done));
}

void TCompiler::Timer2Timer(TObject*) {
  const DictCompileProgress& p = engine_.Progress();
  // Both values are divided by 10: a total of 12345 gives a maximum of 1234, and a counter of 5000
  // gives position 500. A zero total leaves the maximum unchanged.
  if (p.total != 0) ProgressBar2->SetMax(int(p.total / 10));
  ProgressBar2->SetPosition(int(p.counter / 10));
  StatusBar1->Panels(0).SetText(std::to_string(p.live_nodes) + " ");
  // The timer ticks every 250 ms, so every fourth tick advances the operation clock by one second.
  if (++operation_ticks_ % 4 == 0) ++operation_seconds_;
  Elapsed2->SetCaption(ElapsedText(operation_seconds_));
}

void TCompiler::Log(std::string_view line) { AppendLogLine(*LogBox, line); }

void TCompiler::Status(std::string_view text) {
  std::string shown(" ");
  shown.append(text);
  StatusBar1->Panels(1).SetText(shown);
  // The message loop runs here so the new text is painted during long steps that block the window.
  Application().ProcessMessages();
}

void TCompiler::Operation(std::string_view label) { OpName->SetCaption(std::string(label)); }

void TCompiler::OperationStarted() {
  operation_seconds_ = 0;
  operation_ticks_ = 0;
  Elapsed2->SetCaption(ElapsedText(0));
  const DictCompileProgress& p = engine_.Progress();
  if (p.total != 0) ProgressBar2->SetMax(int(p.total / 10));
  update_compile_max();
  Timer2->SetEnabled(true);
}

void TCompiler::OperationEnded() {
  Timer2->SetEnabled(false);
  // Runs one last tick after stopping the timer, so the bar and node count show the operation's
  // final values.
  Timer2Timer(this);
  Application().ProcessMessages();
}

int OpenCompilerWindow(bool asked_for_gui, const char* usage) {
  return OpenProgramWindow("dictcompiler", asked_for_gui, usage, "compiler.hlp", [] { return new TCompiler(nullptr); });
}

}  // namespace lx::dictc
