// The configuration dialog: a modal form with the dictionaries and options pages, OK,
// Cancel and Help. It edits a working copy of the spell component's configuration and
// hands it back only on OK; the copy writes the configuration file when the dialog is
// freed after OK, and nothing is written after any other close.
//
// The options page's two reset buttons empty the spell component's ignore-all list and
// change-all lists when the dialog closes with OK; the spell component rebuilds its word
// tries afterwards (Setup does, through SynchLists).
#pragma once
#include <cstdint>
#include <memory>

#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "lxpack/config/configuration.h"
#include "lxpack/spell/dialog_factories.h"

namespace lx {

class TDictSheet;
class TSpellOptionsSheet;
class TStringList;

class TConfigDialog : public TConfigDialogBase {
 public:
  TConfigDialog(TComponent* Owner, TConfiguration* Configuration);
  ~TConfigDialog() override;

  // Builds both pages for the options the user may see.
  void Setup(TSpellOptions Visible, TStringList* IgnoreAll, TStringList* ChangeFrom, TStringList* ChangeTo) override;
  // Captions from the module, and the widths they need.
  void LanguageChange(const TLanguageModule& Module) override;
  bool Execute() override;
  // The help topics of the dictionaries page and of the options page.
  void SetHelpContexts(std::int32_t First, std::int32_t Second) override;
  void HideHelpButton() override;

  // With unsaved changes, closing other than with OK asks first.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void HelpClick(TObject* Sender);

  TBitBtn* OKButton;
  TBitBtn* CancelButton;
  TButton* HelpButton;
  TPageControl* PageControl;
  TDictSheet* DictSheet = nullptr;
  TSpellOptionsSheet* OptionsSheet = nullptr;

  TConfiguration* working_copy() const { return working_.get(); }
  // Something OK would hand back: the working copy changed or a list is to be reset.
  bool has_changes() const;

 private:
  TConfiguration* configuration_;
  std::unique_ptr<TConfiguration> working_;
  const TLanguageModule* module_ = nullptr;
  std::int32_t help_context1_ = 0;
  std::int32_t help_context2_ = 0;
  bool accepted_ = false;
};

}  // namespace lx
