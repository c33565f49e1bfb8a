// TDictionaryTest, the dictionary compiler's tester window: loads a compiled dictionary,
// looks words up, lists suggestions and times the lookup of every line of a word list.
#pragma once
#include <cstdint>

#include "host/ui/buttons.h"
#include "host/ui/dialogs.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "host/ui/timers.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx::dictc {

class TDictionaryTest : public TForm {
 public:
  explicit TDictionaryTest(TComponent* owner);
  ~TDictionaryTest() override;

  TLabel* Label1;
  TEdit* InFile;
  TSpeedButton* OpenButton;
  TLabel* Time;
  TButton* Button3;
  TButton* LoadFile;
  TButton* UnloadFile;
  TEdit* WordEdit;
  TButton* LookupWord;
  TButton* SuggestButton;
  TLabel* L1;
  TEdit* FileName;
  TButton* TimeTest;
  TListBox* LB;
  TListBox* LogBox;
  TOpenDialog* OpenDialog1;
  TTimer* Timer;  // time-test clock, 250 ms

  void OpenButtonClick(TObject* Sender);
  void InFileChange(TObject* Sender);
  void FileNameChange(TObject* Sender);
  void LoadFileClick(TObject* Sender);
  void LookupWordClick(TObject* Sender);
  void SuggestButtonClick(TObject* Sender);
  void UnloadFileClick(TObject* Sender);
  void TimeTestClick(TObject* Sender);
  void Button3Click(TObject* Sender);
  void TimerTimer(TObject* Sender);

  const TDictionary& Dictionary() const { return dictionary_; }

 private:
  void log(const std::string& line);
  // Loaded: the lookup and time-test controls take input; idle: they do not.
  void ready_state();
  void idle_state();
  void set_ready_controls(bool value);

  TDictionary dictionary_{""};
  std::uint64_t ticks_ = 0;
};

}  // namespace lx::dictc
