// The stock dialogs fill the factories the spell component creates its dialogs with.
#include "lxpack/config/lxcfgfrm.h"
#include "lxpack/spell/dialog_factories.h"
#include "lxpack/spell/lxSDlg32.h"

namespace lx {

void RegisterStockDialogs() {
  if (!SpellDialogFactory())
    SpellDialogFactory() = [](TComponent* owner) -> TCustomForm* { return new TLorvexSpellDialog(owner); };
  if (!ConfigDialogFactory())
    ConfigDialogFactory() = [](TComponent* owner, TConfiguration* configuration) -> TConfigDialogBase* {
      return new TConfigDialog(owner, configuration);
    };
}

}  // namespace lx
