// What lxexpert opens and saves: a spell component's stored form edited in the whole
// settings form, or language modules edited in the language page alone.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lxpack/design/config_expert.h"
#include "lxpack/design/expert_files.h"
#include "lxpack/spell/spell_component.h"

namespace lxexpert {

class Session {
 public:
  // A stored spell-component form (created from the defaults when it does not exist).
  static std::unique_ptr<Session> spell_form(const std::string& file_name);
  // Language-module files for translators.
  static std::unique_ptr<Session> language_files(const std::vector<std::string>& file_names);

  lx::TConfigExpert& form() { return *form_; }
  // Shows the form modally, then saves what it edited back to the files.
  void run();
  void save();

 private:
  Session();
  std::string form_file_;
  std::unique_ptr<lx::TLorvexSpell> spell_;
  std::unique_ptr<lx::TLanguageFiles> languages_;
  std::unique_ptr<lx::TConfigExpert> form_;
};

}  // namespace lxexpert
