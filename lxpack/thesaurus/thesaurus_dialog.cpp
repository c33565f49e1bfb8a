/*
 * Builds the lookup form in code. The topic box, the word edit and the entry list sit on the left.
 * On the right is a page control with four tabs, each holding a list that fills its sheet. Three
 * buttons run along the bottom. The constructor places everything at fixed design positions;
 * FormResize, hooked to OnResize and run once at the end, then moves the buttons to the bottom
 * edge and stretches the lists down to them. WMSetMinMaxInfo pins the width to the page control's
 * right edge and lets only the height vary.
 */
#include "lxpack/thesaurus/thesaurus_dialog.h"

#include <algorithm>
#include <string>

namespace lx {

namespace {

constexpr int kMargin = 4;
constexpr int kMinHeight = 150;

template <class C>
C* add(TThesaurusDialog* form, TWinControl* parent, const char* name, int left, int top, int width, int height) {
  C* c = make_control<C>(form, parent, left, top, width, height);
  c->SetName(name);
  return c;
}

}  // namespace

TThesaurusDialog::TThesaurusDialog(TComponent* owner) : TForm(owner) {
  // Maximising is allowed; WMSetMinMaxInfo turns it into a full-height form at the screen's right
  // edge with the width unchanged.
  SetBorderIcons(TBorderIcons{biMaximize});
  SetClientWidth(331);
  SetClientHeight(160);

  Label1 = add<TLabel>(this, this, "Label1", 4, 4, 0, 0);
  Label1->SetCaption("Topic:");
  ContextEdit = add<TComboBox>(this, this, "ContextEdit", 44, 4, 93, 21);
  ContextEdit->SetStyle(csDropDownList);
  WordLabel = add<TLabel>(this, this, "WordLabel", 4, 28, 0, 0);
  WordLabel->SetCaption("&Word:");
  WordEdit = add<TEdit>(this, this, "WordEdit", 44, 28, 93, 24);
  // AutoSize is turned off before the bounds are set again, so the 24-pixel height stands instead
  // of being fitted to the font.
  WordEdit->SetAutoSize(false);
  WordEdit->SetBounds(44, 28, 93, 24);
  WordLabel->SetFocusControl(WordEdit);
  Lookup = add<TListBox>(this, this, "Lookup", 4, 52, 133, 76);

  PageControl = add<TPageControl>(this, this, "PageControl", 142, 4, 185, 124);
  const char* const captions[] = {"Noun", "Verb", "Adj", "Adv."};
  TTabSheet** sheet_fields[] = {&Sheet1, &Sheet2, &Sheet3, &Sheet4};
  TListBox** list_fields[] = {&LB1, &LB2, &LB3, &LB4};
  // Tab i holds the part of speech i + 1 (nouns, verbs, adjectives, adverbs), the order sheets()
  // and word_lists() return and ShowContext relies on.
  for (int i = 0; i < 4; ++i) {
    TTabSheet* sheet = new TTabSheet(this);
    sheet->SetName("Sheet" + std::to_string(i + 1));
    sheet->SetPageControl(PageControl);
    sheet->SetCaption(captions[i]);
    TListBox* list = make_control<TListBox>(this, sheet);
    list->SetName("LB" + std::to_string(i + 1));
    list->SetAlign(alClient);
    *sheet_fields[i] = sheet;
    *list_fields[i] = list;
  }
  PageControl->SetActivePage(Sheet1);

  LookupButton = add<TButton>(this, this, "LookupButton", 4, 132, 66, 25);
  LookupButton->SetCaption("&Lookup");
  LookupButton->SetDefault(true);  // Enter in the word looks it up
  ReplaceButton = add<TButton>(this, this, "ReplaceButton", 72, 132, 66, 25);
  ReplaceButton->SetCaption("&Replace");
  CancelButton = add<TBitBtn>(this, this, "CancelButton", 238, 132, 90, 25);
  CancelButton->SetKind(bkCancel);
  // This handler does nothing; TThesaurus::InitDialog replaces it with its own.
  CancelButton->OnClick = [this](TObject* sender) { CancelButtonClick(sender); };

  int order = 0;
  // Tabbing starts at the word edit and ends at the topic box, whatever the creation order was.
  for (TWinControl* c :
       {static_cast<TWinControl*>(WordEdit), static_cast<TWinControl*>(Lookup), static_cast<TWinControl*>(PageControl),
        static_cast<TWinControl*>(LookupButton), static_cast<TWinControl*>(ReplaceButton),
        static_cast<TWinControl*>(CancelButton), static_cast<TWinControl*>(ContextEdit)})
    c->SetTabOrder(order++);

  OnResize = [this](TObject* sender) { FormResize(sender); };
  // Running it once places the controls for the starting client height of 160: with a 25-pixel
  // button, top = 160 - 25 - 4 = 131, the page control gets 123 and the entry list 131 - 52 - 4 =
  // 75.
  FormResize(this);
}

void TThesaurusDialog::FormResize(TObject*) {
  const int top = ClientHeight() - CancelButton->Height() - kMargin;
  CancelButton->SetTop(top);
  LookupButton->SetTop(top);
  ReplaceButton->SetTop(top);
  // The page control starts 4 pixels from the top, so top - 8 leaves a 4-pixel gap above the
  // buttons; max keeps the height from going negative on a very short form.
  PageControl->SetHeight(std::max(0, top - 2 * kMargin));
  Lookup->SetHeight(std::max(0, top - Lookup->Top() - kMargin));
}

void TThesaurusDialog::WMSetMinMaxInfo(TMinMaxInfo& Info) {
  // The frame width (Width - ClientWidth) plus the page control's right edge plus a margin; for
  // the design layout that is frame + 142 + 185 + 4, the same as the client width of 331 set in
  // the constructor.
  const int w = Width() - ClientWidth() + PageControl->Left() + PageControl->Width() + kMargin;
  Info.MinTrackSize = {w, kMinHeight};
  Info.MaxTrackSize = {w, Screen().Height()};
  Info.MaxSize = {w, Screen().Height()};
  // Maximised, the form sits at the top of the screen against its right edge, full height.
  Info.MaxPosition = {Screen().Width() - w, 0};
}

void TThesaurusDialog::CancelButtonClick(TObject*) {}

}  // namespace lx
