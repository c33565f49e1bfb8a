// The stock spell dialog: the misspelt word, a replacement edit, the suggestion list and
// twelve buttons. It holds no spelling logic: its dialog control translates between its
// controls and the spell engine, which fills the captions and enables the controls by
// index. The layout pass widens the columns whose captions do not fit.
#pragma once
#include <string>

#include "host/ui/forms.h"

namespace lx {

class TBitBtn;
class TButton;
class TControl;
class TDialogControl;
class TEdit;
class TLabel;
class TListBox;

class TLorvexSpellDialog : public TForm {
 public:
  explicit TLorvexSpellDialog(TComponent* owner);

  TLabel* ErrorLabel;
  TLabel* ActionLabel;
  TEdit* NotFound;
  TEdit* WordEdit;
  TListBox* SuggestBox;
  TButton* ChangeAll;
  TButton* Change;
  TButton* IgnoreAll;
  TButton* Ignore;
  TButton* Add;
  TButton* AutoCorrect;
  TButton* Help;
  TButton* Suggest;
  TButton* Start;
  TButton* UndoLast;
  TButton* Options;
  TBitBtn* Cancel;
  TLabel* SuggestLabel;
  TDialogControl* DC;

  // Button handlers: each sends the dialog control's command of the same name.
  void ChangeAllClick(TObject* Sender);
  void ChangeClick(TObject* Sender);
  void IgnoreAllClick(TObject* Sender);
  void IgnoreClick(TObject* Sender);
  void AddClick(TObject* Sender);
  void AutoCorrectClick(TObject* Sender);
  void SuggestClick(TObject* Sender);
  void StartClick(TObject* Sender);
  void UndoLastClick(TObject* Sender);
  void OptionsClick(TObject* Sender);
  void HelpClick(TObject* Sender);
  void CancelClick(TObject* Sender);

  // The dialog control's requests by control index; indices without a control here
  // are ignored.
  void DC1ChangeEnabled(TObject* Sender, int Index, bool Value);
  void DC1ChangeVisible(TObject* Sender, int Index, bool Value);
  void DC1GetCaption(TObject* Sender, int Index, std::string& Str);
  void DC1SetCaption(TObject* Sender, int Index, const std::string& Str);
  // Width := the larger of Width and the pixel width of Text in the form's font.
  void DCCompare(const std::string& Text, int& Width);
  // Widens the left column, then the two right columns, when their captions need more
  // than the designed 75 pixels; the form only grows.
  void DCResize(TObject* Sender);

  // The control of a request index (0 … 16), or null.
  TControl* control_of(int index) const;

 private:
  // Gives control the focus (at once, or when the form is next active) if it can take it.
  void focus_answer(TWinControl* control);
};

}  // namespace lx
