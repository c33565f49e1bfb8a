// TCompiler, the dictionary compiler's window: the word list, output file, name and
// comment of the dictionary, the Compile button, two progress bars with their clocks,
// the operation under way and the compile log. The window is the engine's sink: it shows
// the log and status lines as they come, and its timers read the engine's counters.
#pragma once
#include <memory>
#include <string>

#include "compilers/common/window_support.h"
#include "dictcompiler/compiler_engine.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "host/ui/timers.h"

namespace lx::dictc {

// Elapsed seconds as minutes and two-digit seconds: 0:00, 1:15, 10:00.
std::string ElapsedText(std::int64_t seconds);

class TCompiler : public TForm, private CompileSink {
 public:
  explicit TCompiler(TComponent* owner);
  ~TCompiler() override;

  TPanel* Panel2;
  TPaintBox* PaintBox1;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TEdit* InFile;
  TSpeedButton* OpenButton;
  TEdit* OutFile;
  TEdit* DictName;
  TMemo* Comment;
  TBitBtn* CompileButton;
  TButton* TestDictionaryButton;
  TButton* HelpButton;
  TPanel* Panel3;
  TLabel* Elapsed1;
  TProgressBar* ProgressBar1;
  TPanel* Panel4;
  TLabel* OpName;
  TLabel* Elapsed2;
  TProgressBar* ProgressBar2;
  TPanel* Panel5;
  TListBox* LogBox;
  TStatusBar* StatusBar1;
  TOpenDialog* OpenDialog1;
  TTimer* Timer1;  // compile clock, 1 s
  TTimer* Timer2;  // operation clock, 250 ms

  void PaintBox1Paint(TObject* Sender);
  void InFileChange(TObject* Sender);
  void OpenButtonClick(TObject* Sender);
  void OutFileChange(TObject* Sender);
  void CompileButtonClick(TObject* Sender);
  void TestDictionaryButtonClick(TObject* Sender);
  void HelpButtonClick(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Timer2Timer(TObject* Sender);

  bool Compiling() const { return compiling_; }
  const DictCompiler& Engine() const { return engine_; }
  // Nodes per sub-dictionary (lowered only by tests, to make small lists split).
  std::uint32_t MaxNodes = 0xFFFF;
  // How often long walks let the message loop run (every this many nodes).
  MessagePump Pump;

 private:
  // CompileSink: what the engine reports.
  void Log(std::string_view line) override;
  void Status(std::string_view text) override;
  void Operation(std::string_view label) override;
  void OperationStarted() override;
  void OperationEnded() override;
  void ProcessMessages() override { Pump(); }

  void end_compile();
  void enable_compile_controls(bool value);
  void update_compile_max();

  DictCompiler engine_{*this};
  TBitmap picture_;
  bool compiling_ = false;
  std::int64_t compile_seconds_ = 0;
  std::int64_t operation_seconds_ = 0;
  std::int64_t operation_ticks_ = 0;
};

}  // namespace lx::dictc
