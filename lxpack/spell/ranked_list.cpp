// The ranked suggestion engine as the source of the dialog's list and of the pop-up
// menu, when the component or its configuration asks for it. The dictionaries' own
// Suggest and the background stages stay the default.
#include "host/ui/forms.h"
#include "lxpack/ranked/ranked_suggest.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/user_words/user_dictionary.h"

namespace lx {

bool TLorvexSpell::UsesRankedSuggestions() const {
  return RankedSuggestions || (configuration_ && configuration_->RankedSuggestions);
}

void TLorvexSpell::GetRankedSuggestions(const std::string& word, TStringList& list, std::int32_t max) {
  if (list.Count() >= max) return;
  if (!ranked_) ranked_ = std::make_unique<ranked::RankedSuggester>();
  std::vector<const TDictionary*> dictionaries;
  const bool primary_only = GetCurrentOptions().Contains(soPrimaryOnly);
  for (const auto& d : main_dictionaries_) {
    dictionaries.push_back(d.get());
    if (primary_only) break;
  }
  ranked_->use(dictionaries);
  ranked_->own_words.clear();
  for (const auto& u : user_dictionaries_)
    for (int i = 0; i < u->AddedWords.Count(); ++i) ranked_->own_words.push_back(u->AddedWords[i]);
  // As many as the list may hold in all, so that enough are left when some are there.
  ranked_->options.max_results = std::size_t(max);
  const bool busy = dialog_active_ && dialog_control_;
  if (busy && dialog_control_->OnSuggestStart) dialog_control_->OnSuggestStart(this);
  for (const ranked::Suggestion& s : ranked_->suggest(word)) {
    if (list.Count() >= max) break;
    if (list.IndexOf(s.word) < 0) list.Add(s.word);
  }
  if (busy && dialog_control_ && dialog_control_->OnSuggestEnd) dialog_control_->OnSuggestEnd(this);
}

}  // namespace lx
