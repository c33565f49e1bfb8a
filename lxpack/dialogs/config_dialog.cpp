/*
 * Builds and runs the configuration dialog. The constructor copies the given configuration into a
 * working copy, Setup builds the two pages on that copy, LanguageChange sets captions and widths,
 * and Execute shows the form modally. The configuration takes the working copy back only on OK, is
 * saved then when modified and loaded, and the options page's pending list resets are applied.
 * Setup must run before Execute for the pages to exist. Closing other than with OK asks first when
 * has_changes reports edits.
 */
#include "lxpack/dialogs/config_dialog.h"

#include <algorithm>

#include "host/core/application.h"
#include "host/ui/dialogs.h"
#include "host/ui/forms.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/sheet_support.h"
#include "lxpack/lang/language_module.h"

namespace lx {

namespace {
constexpr int kPagesWidth = 329;
constexpr int kGlyphRoom = 22;  // a bitmap button's glyph beside its caption
}  // namespace

TConfigDialog::TConfigDialog(TComponent* Owner, TConfiguration* Configuration)
    : TConfigDialogBase(Owner),
      configuration_(Configuration),
      working_(std::make_unique<TConfiguration>("", "", "", "", TSpellOptions())) {
  // With a null configuration the working copy keeps its empty settings, and OK hands nothing
  // back.
  if (configuration_) working_->Assign(*configuration_);
  SetBounds(183, 119, 432, 300);
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetCaption("ConfigDialog");
  SetColor(clBtnFace);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  SetFont(font);
  OnCloseQuery = [this](TObject* sender, bool& can_close) { FormCloseQuery(sender, can_close); };

  OKButton = make_control<TBitBtn>(this, this);
  OKButton->SetKind(bkOK);
  OKButton->HelpContext = 816;
  CancelButton = make_control<TBitBtn>(this, this);
  CancelButton->SetKind(bkCancel);
  CancelButton->HelpContext = 817;
  HelpButton = make_button(this, this, "&Help", 0, [this](TObject* sender) { HelpClick(sender); });
  PageControl = make_control<TPageControl>(this, this);
}

TConfigDialog::~TConfigDialog() {
  // The pages go first: they edit the working copy.
  DestroyComponents();
  // Nothing is written from here: after OK the settings were saved through the
  // component's configuration, after Cancel nothing is.
  working_->Modified = false;
  working_.reset();
}

void TConfigDialog::Setup(TSpellOptions Visible, TStringList* IgnoreAll, TStringList* ChangeFrom,
                          TStringList* ChangeTo) {
  DictSheet = new TDictSheet(this, PageControl);
  DictSheet->SetConfig(working_.get());
  OptionsSheet = new TSpellOptionsSheet(this, PageControl);
  OptionsSheet->SetConfig(working_.get());
  OptionsSheet->Setup(Visible, working_->Options, IgnoreAll, ChangeFrom, ChangeTo);
  SetWidth(432);
  // The height fits the options page plus room for the tabs and border, but never goes below 300;
  // e.g. a suggested height of 200 gives 300, and one of 280 gives 335.
  SetHeight(std::max(OptionsSheet->SuggestedHeight() + 55, 300));
  SetPosition(poScreenCenter);
  PageControl->SetWidth(kPagesWidth);
  PageControl->SetAlign(alLeft);
  OKButton->SetBounds(344, 8, 75, 25);
  CancelButton->SetBounds(344, 36, 75, 25);
  HelpButton->SetBounds(344, 64, 75, 25);
}

void TConfigDialog::LanguageChange(const TLanguageModule& Module) {
  module_ = &Module;
  SetCaption(Module.Captions[capConfigDialogTitle]);
  int bw = 71;
  OKButton->SetCaption(Module.Captions[capConfigOk]);
  CancelButton->SetCaption(Module.Captions[capConfigCancel]);
  HelpButton->SetCaption(Module.Captions[capHelp]);
  // Bitmap buttons need room for the glyph beside the caption, and the Help button does not; the
  // minimum is 71, so e.g. a caption 60 wide makes 82, and adding 4 below gives 86.
  for (const TButton* b : {OKButton, CancelButton}) bw = std::max(bw, Canvas().TextWidth(b->Caption()) + kGlyphRoom);
  bw = std::max(bw, Canvas().TextWidth(HelpButton->Caption()));
  bw += 4;
  if (DictSheet) DictSheet->LanguageChange(Module);
  if (OptionsSheet) {
    OptionsSheet->LanguageChange(Module);
    const int w = OptionsSheet->SuggestedWidth();
    // The pages only widen to fit the options page's captions, never narrow.
    if (PageControl->Width() < w) PageControl->SetWidth(w);
  }
  // The buttons sit 15 pixels right of the pages, and the form width leaves 13 more past them.
  const int x = PageControl->Width() + 15;
  OKButton->SetBounds(x, 8, bw, 25);
  CancelButton->SetBounds(x, 36, bw, 25);
  HelpButton->SetBounds(x, 64, bw, 25);
  SetWidth(PageControl->Width() + bw + 28);
}

bool TConfigDialog::Execute() {
  // Join puts each sheet into the page control, so the pages appear only once Execute runs.
  if (DictSheet) DictSheet->Join();
  if (OptionsSheet) OptionsSheet->Join();
  if (PageControl->PageCount() > 0) PageControl->SetActivePageIndex(0);
  accepted_ = ShowModal() == mrOk;
  if (accepted_) {
    if (configuration_) {
      // The configuration takes the edited settings only here; Cancel or any other close leaves it
      // as it was.
      configuration_->Assign(*working_);
      // Written now, so that a file that cannot be written is reported while the user is
      // here; the settings stay in force for the session either way.
      if (configuration_->Modified && configuration_->Loaded)
        Application().report_failure([this] { configuration_->Save(); }, this);
    }
    // The lists are emptied only after OK, so a reset pressed and then cancelled does nothing.
    if (OptionsSheet) OptionsSheet->apply_resets();
  }
  return accepted_;
}

void TConfigDialog::SetHelpContexts(std::int32_t First, std::int32_t Second) {
  help_context1_ = First;
  help_context2_ = Second;
}

void TConfigDialog::HideHelpButton() { HelpButton->Hide(); }

bool TConfigDialog::has_changes() const {
  return working_->Modified ||
         (OptionsSheet && (OptionsSheet->reset_ignore_all_pending() || OptionsSheet->reset_change_all_pending()));
}

void TConfigDialog::FormCloseQuery(TObject*, bool& CanClose) {
  // A close by OK, or one with nothing to lose, goes ahead without asking; otherwise only the
  // answer Yes lets the form close.
  if (ModalResult() == mrOk || !has_changes()) return;
  CanClose = MessageDlg(SplitLines(module_caption(module_, capExitWithoutSavingMessage)), mtConfirmation,
                        TMsgDlgButtons{mbYes, mbNo}) == mrYes;
}

void TConfigDialog::HelpClick(TObject*) {
  // Help shows the first topic while the dictionaries page is active, and the second on any other
  // page.
  const bool dictionaries = DictSheet && PageControl->ActivePage() == DictSheet;
  Application().HelpContext(dictionaries ? help_context1_ : help_context2_);
}

}  // namespace lx
