// The stock dialogs: the spell dialog (TLorvexSpellDialog) and the configuration dialog
// (TConfigDialog). Linking this library registers them when the program starts; a
// program that set its own factory first keeps it.
#pragma once

namespace lx {

// Fills each empty factory with the stock dialog; a factory already set keeps its form.
void RegisterStockDialogs();

}  // namespace lx
