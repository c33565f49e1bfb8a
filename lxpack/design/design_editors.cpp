#include "lxpack/design/design_editors.h"

#include <cstdint>
#include <memory>

#include "host/ui/dialogs.h"
#include "lxpack/design/config_expert.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/thesaurus/thesaurus.h"

namespace lx {

namespace {

// Shows the settings form prepared by open, frees it and tells the designer, also when
// showing it fails. A module removed in the form may have been the one the component
// shows its dialogs in: its language index then moves to the last module left.
template <class Open>
void run_expert(TDesigner* designer, TLorvexSpell* spell, Open open) {
  struct Notice {
    TDesigner* designer;
    TLorvexSpell* spell;
    ~Notice() {
      if (spell) {
        const auto count = std::int32_t(spell->Languages().Modules.size());
        if (spell->LanguageIndex() >= count && count > 0) spell->SetFLangIndex(count - 1);
      }
      if (designer) designer->Modified();
    }
  } notice{designer, spell};
  auto expert = std::make_unique<TConfigExpert>(nullptr);
  open(*expert);
  expert->ShowModal();
}

}  // namespace

void TLorvexEditor::Edit() {
  auto* spell = dynamic_cast<TLorvexSpell*>(Component());
  if (!spell) return;
  run_expert(Designer(), spell, [spell](TConfigExpert& e) { e.LorvexEdit(spell); });
}

void TLorvexEditor::ExecuteVerb(int Index) {
  switch (Index) {
    case 0: Edit(); break;
    case 1:
      if (auto* spell = dynamic_cast<TLorvexSpell*>(Component()))
        run_expert(Designer(), spell, [spell](TConfigExpert& e) { e.PropertyEdit(&spell->Languages()); });
      break;
    case 2:
      MessageDlg(std::string("Lorvex Spell Checker ") + kLorvexVersion +
                     "\r\nSpell checking, live spelling and thesaurus components.",
                 mtInformation, TMsgDlgButtons{mbOK});
      break;
    default: break;
  }
}

std::string TLorvexEditor::GetVerb(int Index) {
  switch (Index) {
    case 0: return "Component Editor";
    case 1: return "Language Editor";
    default: return "Version";
  }
}

void TLanguagesProperty::Edit() {
  auto* languages = dynamic_cast<TLanguages*>(GetObject());
  if (!languages) return;
  run_expert(Designer(), dynamic_cast<TLorvexSpell*>(Component()),
             [languages](TConfigExpert& e) { e.PropertyEdit(languages); });
}

void Register() {
  RegisterPropertyEditor<TLanguages, TLorvexSpell, TLanguagesProperty>("Languages");
  RegisterComponents<TDialogControl>("Lorvex");
  RegisterComponents<TLorvexSpell>("Lorvex");
  RegisterComponentEditor<TLorvexSpell, TLorvexEditor>();
  RegisterComponents<TThesaurus>("Lorvex");
}

}  // namespace lx
