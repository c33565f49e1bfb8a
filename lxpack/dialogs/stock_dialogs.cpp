// The stock dialogs fill the factories the spell component creates its dialogs with.
#include "lxpack/dialogs/stock_dialogs.h"

#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/spell/dialog_factories.h"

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

// The library's link options name this symbol as undefined, so the linker keeps this
// unit, and its registration runs when the program starts.
extern "C" {
extern const bool lx_stock_dialogs;
const bool lx_stock_dialogs = (lx::RegisterStockDialogs(), true);
}
