// consumer DICTIONARY.dct: looks up words, suggests, and checks that linking lxpack
// brought the stock spell dialog. Prints what it found; exits 1 on any surprise.
#include <iostream>

#include "host/core/string_list.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/spell/dialog_factories.h"
#include "lxpack/spell/spell_component.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: consumer DICTIONARY.dct\n";
    return 2;
  }
  lx::TDictionary dictionary(argv[1]);
  if (!dictionary.load()) {
    std::cerr << "cannot load " << argv[1] << '\n';
    return 1;
  }
  lx::TStringList suggestions;
  dictionary.Suggest("wrold", suggestions);
  const bool found = dictionary.exists("hello") && !dictionary.exists("wrold");
  const bool suggested = suggestions.IndexOf("world") >= 0;
  lx::TLorvexSpell spell(nullptr);
  const bool stock_dialog = static_cast<bool>(lx::SpellDialogFactory());
  std::cout << "lookup " << found << " suggest " << suggested << " stock dialog " << stock_dialog << '\n';
  return found && suggested && stock_dialog ? 0 : 1;
}
