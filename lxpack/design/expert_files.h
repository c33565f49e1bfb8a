// The files the settings form is used on outside a form designer: a spell component
// kept alone in a stored form (its settings and language modules, which an application
// reads at run time), and language-module files edited for translators.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lxpack/lang/language_module.h"

namespace lx {

class TLorvexSpell;

// The spell component stored in the file, or a default one when there is no file yet.
// It is in the designing state, so that its settings take no effect while edited.
std::unique_ptr<TLorvexSpell> ReadSpellForm(const std::string& FileName);
// Replaces the file with the component's stored form.
void WriteSpellForm(const std::string& FileName, TLorvexSpell& Spell);

// Language modules opened from files, each saved back to the file it came from. A file
// that does not exist yet starts as the English template named after the file.
class TLanguageFiles {
 public:
  explicit TLanguageFiles(const std::vector<std::string>& FileNames);
  TLanguages& Languages() { return languages_; }
  // A module about to be freed is no longer saved.
  void Forget(const TLanguageModule* Module);
  // Saves every module still kept to its file.
  void Save();

 private:
  TLanguages languages_;
  std::vector<std::pair<TLanguageModule*, std::string>> files_;
};

}  // namespace lx
