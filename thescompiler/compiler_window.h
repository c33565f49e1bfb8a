// TThesaurusCompiler, the thesaurus compiler's window: the source and output names, the
// header comment, one button per compile step and "Fully Automatic" for all of them, a
// log, a progress bar and a status bar with the step's time and the node count. The
// window is the engine's sink; it owns the tester window that "Test Operations" shows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "compilers/common/window_support.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "host/ui/timers.h"
#include "thescompiler/thesaurus_compiler.h"

namespace lx::thesc {

class TThesTest;

// Elapsed seconds as the status bar shows them: minutes, a colon and seconds, plain
// numbers (65 seconds: "1:5").
std::string StepTimeText(std::uint32_t seconds);

class TThesaurusCompiler : public TForm, private CompileSink {
 public:
  explicit TThesaurusCompiler(TComponent* owner);
  ~TThesaurusCompiler() override;

  TPanel* Panel1;  // the top panel
  TLabel *Label4, *Label5, *Label6;
  TEdit* InFileName;
  TSpeedButton* SpeedButton3;
  TEdit* OutFileName;
  TSpeedButton* SpeedButton4;
  TEdit* Comment;
  TButton *FullyAutomatic, *Load, *HeightsButton, *ReIndexButton, *KillButton, *Optimize, *WriteFile, *RaiseButton,
      *ReLink, *UnloadButton, *TestLoad, *Button1;
  TListBox* RichStatus;
  TProgressBar* ProgressBar1;
  TStatusBar* StatusBar1;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;
  TTimer* Timer1;  // 250 ms while a step runs
  TTimer* Timer2;  // 1 s, always on: the seconds counter
  TThesTest* Tester;

  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void FullyAutomaticClick(TObject* Sender);
  void LoadClick(TObject* Sender);
  void KillButtonClick(TObject* Sender);
  void RaiseButtonClick(TObject* Sender);
  void ReLinkClick(TObject* Sender);
  void HeightsButtonClick(TObject* Sender);
  void OptimizeClick(TObject* Sender);
  void ReIndexButtonClick(TObject* Sender);
  void WriteFileClick(TObject* Sender);
  void UnloadButtonClick(TObject* Sender);
  void TestLoadClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Timer2Timer(TObject* Sender);

  const ThesaurusCompiler& Engine() const { return engine_; }
  // A step is running (its buttons are not taken then, nor is the window closed).
  bool Running() const { return running_; }
  std::uint32_t Seconds() const { return seconds_; }
  MessagePump Pump;

 private:
  void Log(std::string_view line) override;
  void Status(std::string_view text) override;
  void OperationStarted() override;
  void OperationEnded() override;
  void ProcessMessages() override { Pump(); }

  // Runs step with the names and comment of the fields, unless a step is running.
  void run(const std::function<void()>& step);

  ThesaurusCompiler engine_{*this};
  bool running_ = false;
  std::uint32_t seconds_ = 0;
};

}  // namespace lx::thesc
