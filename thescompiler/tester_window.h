// TThesTest, the thesaurus compiler's tester window: loads a compiled thesaurus and
// shows an entry by number (its topic word and its words by part of speech) or the
// entries a word leads to.
#pragma once
#include <string>

#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"

namespace lx::thesc {

class TThesTest : public TForm {
 public:
  explicit TThesTest(TComponent* owner);
  ~TThesTest() override;

  TPanel* Panel1;  // the top panel
  TButton* LoadButton;
  TButton* UnloadButton;
  TLabel* Label1;
  TEdit* Entry;
  TButton* LookupButton;
  TButton* Button1;  // "L2": a word
  TLabel* ResultLabel;
  TEdit* ResultEdit;
  TPageControl* PageControl1;
  TTabSheet *P1, *P2, *P3, *P4;
  TListBox *L1, *L2, *L3, *L4;
  TListBox* LB;
  TListBox* LogBox;
  TStatusBar* Status;

  void LoadButtonClick(TObject* Sender);
  void UnloadButtonClick(TObject* Sender);
  void LookupButtonClick(TObject* Sender);
  void Button1Click(TObject* Sender);

  std::string FileName = "LORVEX.THR";
  bool Loaded() const { return loaded_; }

 private:
  void log(std::string_view line);

  ThesaurusBuffers buffers_;
  bool loaded_ = false;
};

}  // namespace lx::thesc
