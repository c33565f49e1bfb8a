// TThesaurusDialog, the thesaurus lookup form: the word and the entries it belongs to on
// the left, the nouns, verbs, adjectives and adverbs of the entry shown on four tabs on
// the right, the topics shown so far in a drop-down box at the top. The form only lays
// itself out; TThesaurus (lxthes.h) fills it and connects its buttons and lists.
#pragma once
#include <array>

#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/displays.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/list_controls.h"

namespace lx {

class TThesaurusDialog : public TForm {
 public:
  explicit TThesaurusDialog(TComponent* owner);

  TLabel* Label1;
  TComboBox* ContextEdit;  // the topics shown, newest first
  TLabel* WordLabel;
  TEdit* WordEdit;
  TListBox* Lookup;  // the entries of the word looked up
  TPageControl* PageControl;
  TTabSheet *Sheet1, *Sheet2, *Sheet3, *Sheet4;
  TListBox *LB1, *LB2, *LB3, *LB4;  // nouns, verbs, adjectives, adverbs
  TButton* LookupButton;
  TButton* ReplaceButton;
  TBitBtn* CancelButton;

  // The tabs and their lists in the order nouns, verbs, adjectives, adverbs.
  std::array<TTabSheet*, 4> sheets() const { return {Sheet1, Sheet2, Sheet3, Sheet4}; }
  std::array<TListBox*, 4> word_lists() const { return {LB1, LB2, LB3, LB4}; }

  // Keeps the buttons along the bottom and stretches the lists to them.
  void FormResize(TObject* Sender);
  // The width stays that of the design; the height runs from 150 to the screen's, and
  // maximising docks the form full height at the right edge of the screen.
  void WMSetMinMaxInfo(TMinMaxInfo& Info);
  // Does nothing: the thesaurus connects its own handler to the Cancel button.
  void CancelButtonClick(TObject* Sender);

  void GetMinMaxInfo(TMinMaxInfo& info) override { WMSetMinMaxInfo(info); }
};

}  // namespace lx
