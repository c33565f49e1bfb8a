// The two stock forms the spell component creates when the application supplies none:
// the spell dialog and the configuration dialog. The forms live in their own library;
// they register here when a program links it, so the engine runs without them.
#pragma once
#include <functional>

#include "host/ui/forms.h"
#include "lxpack/config/configuration.h"

namespace lx {

class TLanguageModule;
class TStringList;

// The configuration dialog as the spell component drives it.
class TConfigDialogBase : public TForm {
 public:
  using TForm::TForm;
  virtual void Setup(TSpellOptions Visible, TStringList* IgnoreAll, TStringList* ChangeFrom, TStringList* ChangeTo) = 0;
  virtual void LanguageChange(const TLanguageModule& Module) = 0;
  // Runs the dialog modally; true when it closed with OK.
  virtual bool Execute() = 0;
  // The help contexts of its two pages, and its help button.
  virtual void SetHelpContexts(std::int32_t first, std::int32_t second) = 0;
  virtual void HideHelpButton() = 0;
};

using TSpellDialogFactory = std::function<TCustomForm*(TComponent* owner)>;
using TConfigDialogFactory = std::function<TConfigDialogBase*(TComponent* owner, TConfiguration* configuration)>;

// The factories in use; empty unless the program links the stock dialogs (lxpack/dialogs)
// or sets its own.
TSpellDialogFactory& SpellDialogFactory();
TConfigDialogFactory& ConfigDialogFactory();

// Help on a form the spell component shows: the help icon of its title bar on or off,
// and (when help is off) no help context left on any of its windowed controls.
void set_help_icon(TCustomForm& form, bool on);
void clear_help_contexts(TCustomForm& form);

}  // namespace lx
