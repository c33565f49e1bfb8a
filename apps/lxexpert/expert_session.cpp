/*
 * Builds a Session around one settings form, filled either from a stored spell-component form or
 * from language-module files, and on save writes back whichever of the two that factory loaded.
 */
#include "apps/lxexpert/expert_session.h"

namespace lxexpert {

// form_ is declared last, so it is destroyed before the spell component and the language files
// whose objects it edits.
Session::Session() : form_(std::make_unique<lx::TConfigExpert>(nullptr)) {}

std::unique_ptr<Session> Session::spell_form(const std::string& file_name) {
  std::unique_ptr<Session> s(new Session);
  s->form_file_ = file_name;
  s->spell_ = lx::ReadSpellForm(file_name);
  s->form_->LorvexEdit(s->spell_.get());
  return s;
}

std::unique_ptr<Session> Session::language_files(const std::vector<std::string>& file_names) {
  std::unique_ptr<Session> s(new Session);
  s->languages_ = std::make_unique<lx::TLanguageFiles>(file_names);
  lx::TLanguageFiles* files = s->languages_.get();
  // The form reports each module it removes to the file set, so that module can be dropped from
  // it.
  s->form_->OnRemoveModule = [files](lx::TLanguageModule* m) { files->Forget(m); };
  s->form_->PropertyEdit(&files->Languages());
  s->form_->SetCaption("Lorvex Language Editor");
  return s;
}

void Session::run() {
  form_->ShowModal();
  save();
}

void Session::save() {
  if (spell_) lx::WriteSpellForm(form_file_, *spell_);
  if (languages_) languages_->Save();
}

}  // namespace lxexpert
