/*
 * Reads and writes a spell component's stored form, and keeps language modules opened from files
 * paired with their file names so they can be saved back. TLanguageFiles owns the modules through
 * its TLanguages and keeps raw pointers with names in files_, so Forget must drop a module before
 * it is freed, or Save would reach it.
 */
#include "lxpack/design/expert_files.h"

#include "host/core/files.h"
#include "host/core/stored_forms.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

std::unique_ptr<TLorvexSpell> ReadSpellForm(const std::string& FileName) {
  auto spell = std::make_unique<TLorvexSpell>(nullptr);
  spell->SetDesigning(true);
  if (FileExists(FileName)) ReadComponentFile(FileName, spell.get());
  if (spell->Name().empty()) spell->SetName("LorvexSpell1");
  return spell;
}

void WriteSpellForm(const std::string& FileName, TLorvexSpell& Spell) { WriteComponentFile(FileName, Spell); }

TLanguageFiles::TLanguageFiles(const std::vector<std::string>& FileNames) {
  languages_.Modules.clear();
  for (const std::string& name : FileNames) {
    auto module = std::make_unique<TLanguageModule>();
    if (FileExists(name)) {
      module->LoadFromFile(name);
    } else {
      module->English();
      // The language name is the file name without folder or extension, e.g. "Dutch.lng" gives
      // "Dutch".
      module->LanguageName = ChangeFileExt(ExtractFileName(name), "");
    }
    files_.emplace_back(module.get(), name);
    languages_.Modules.push_back(std::move(module));
  }
}

void TLanguageFiles::Forget(const TLanguageModule* Module) {
  std::erase_if(files_, [Module](const auto& file) { return file.first == Module; });
}

void TLanguageFiles::Save() {
  for (const auto& [module, name] : files_) module->SaveToFile(name);
}

}  // namespace lx
