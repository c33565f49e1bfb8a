// Word acceptance, prefixes and suffixes, letter case, suggestions, the character set
// handed to parsers, and the user's ignore, change and add decisions.
#include "host/core/code_page.h"
#include "host/ui/forms.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

// A word is known when any main dictionary lists it; failing that, the accepted-words trie
// (ignore-all words and words added to the user dictionary) decides.
bool TLorvexSpell::Exists(std::string_view word) const {
  for (const auto& d : main_dictionaries_)
    if (d->exists(word)) return true;
  return accepted_words_.Lookup(word);
}

// Returns the length reported by the first dictionary that finds the word, with is_word set true;
// otherwise it returns the longest length any dictionary reported, with is_word false.
std::uint16_t TLorvexSpell::ExistsLength(std::string_view word, bool& is_word) const {
  std::uint16_t best = 0;
  for (const auto& d : main_dictionaries_) {
    bool found = false;
    const std::uint16_t n = d->ExistsLength(word, found);
    if (found) {
      is_word = true;
      return n;
    }
    if (n > best) best = n;
  }
  // With no main dictionaries, is_word keeps the caller's value and the result is 0.
  if (!main_dictionaries_.empty()) is_word = false;
  return best;
}

// The forms are tried cheapest first and stop at the first hit. With the default affixes, "'Dog's"
// loses "'" and then "'s" in RemovePS, giving "Dog", and then "dog" once lowered.
void TLorvexSpell::WordAcceptable(const std::string& word, bool& acceptable) {
  const TSpellOptions o = GetCurrentOptions();
  acceptable = Exists(word) || Exists(GetLowerCase(word)) || Exists(RemovePS(word)) ||
               Exists(GetLowerCase(RemovePS(word))) || AllNumbers(word) ||
               (o.Contains(soUpcase) && GetUpperCase(word) == word) ||
               (o.Contains(soNumbers) && ContainsNumbers(word)) || IsCapitalizedWord(word) || IsCompound(word);
}

// Splits on ';' and drops empty pieces, so "';'s" yields "'" and "'s". It must run after
// IgnorePrefix or IgnoreSuffix change, because RemovePS reads only these lists.
void TLorvexSpell::SynchPS() {
  const auto split = [](const std::string& text, TStringList& into) {
    into.Clear();
    std::size_t start = 0;
    for (;;) {
      const std::size_t semi = text.find(';', start);
      const std::string piece = text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      if (!piece.empty()) into.Add(piece);
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
  };
  split(IgnoreSuffix, suffixes_);
  split(IgnorePrefix, prefixes_);
}

std::string TLorvexSpell::RemovePS(const std::string& word) const {
  std::string s = word;
  // Matching restarts at the first prefix after each strip, so stacked prefixes all come off. The
  // loop stops once the word is empty.
  for (int i = 0; i < prefixes_.Count() && !s.empty();) {
    const std::string& p = prefixes_[i];
    if (s.compare(0, p.size(), p) == 0) {
      s.erase(0, p.size());
      i = 0;
    } else {
      ++i;
    }
  }
  for (int i = 0; i < suffixes_.Count() && !s.empty();) {
    const std::string& x = suffixes_[i];
    // A suffix that also occurs earlier is kept. With "'s", "a'sb's" finds "'s" at position 1, not
    // at the end, so nothing is stripped.
    const std::size_t first = s.find(x);  // only when its first occurrence ends the word
    if (first != std::string::npos && first == s.size() - x.size()) {
      s.erase(first, x.size());
      i = 0;
    } else {
      ++i;
    }
  }
  return s;
}

// An empty word counts as all numbers, so WordAcceptable passes it.
bool TLorvexSpell::AllNumbers(std::string_view word) {
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

bool TLorvexSpell::ContainsNumbers(std::string_view word) {
  for (char c : word)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// The handler receives a copy of the word, so a handler that changes nothing returns the word as
// given.
std::string TLorvexSpell::GetLowerCase(const std::string& word) {
  if (!OnGetLowerCase) return AnsiLowerCase(word);
  std::string match = word;
  OnGetLowerCase(this, match, word);
  return match;
}

std::string TLorvexSpell::GetUpperCase(const std::string& word) {
  if (!OnGetUpperCase) return AnsiUpperCase(word);
  std::string match = word;
  OnGetUpperCase(this, match, word);
  return match;
}

// Copies capitals position by position, ASCII letters only. A capital last letter in the original
// also raises the longer tail: "HELO" with "hello" gives "HELLO", while "Helo" gives "Hello".
void TLorvexSpell::MatchCase(std::string& match, const std::string& original) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
  const auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  for (std::size_t i = 0; i < original.size() && i < match.size(); ++i)
    if (is_upper(original[i])) match[i] = upper(match[i]);
  if (match.size() > original.size() && !original.empty() && is_upper(original.back()))
    for (std::size_t i = original.size(); i < match.size(); ++i) match[i] = upper(match[i]);
}

void TLorvexSpell::MatchCaseList(TStringList& list, const std::string& original) {
  // Sorting is off while entries are replaced, so that Put keeps each index; the list is re-sorted
  // once at the end.
  list.SetSorted(false);
  for (int i = 0; i < list.Count(); ++i) {
    std::string m = list[i];
    if (GetLowerCase(m) != m) continue;  // a capital of its own: a name, left alone
    if (OnMatchCase)
      OnMatchCase(this, m, original);
    else
      MatchCase(m, original);
    list.Put(i, m);
  }
  list.SetSorted(true);
}

void TLorvexSpell::GetSuggestions(const std::string& word, TStringList& list) {
  // The dialog is told before and after the search, and it shows the hourglass during it when
  // DialogHourGlass is set.
  if (dialog_active_ && dialog_control_) {
    if (dialog_control_->OnSuggestStart) dialog_control_->OnSuggestStart(this);
    if (DialogHourGlass && dialog_) dialog_->SetCursor(crHourGlass);
  }
  // With soPrimaryOnly only the first main dictionary is asked.
  if (GetCurrentOptions().Contains(soPrimaryOnly)) {
    if (!main_dictionaries_.empty()) main_dictionaries_.front()->Suggest(word, list);
  } else {
    for (auto& d : main_dictionaries_) d->Suggest(word, list);
  }
  if (dialog_active_ && dialog_control_) {
    if (dialog_control_->OnSuggestEnd) dialog_control_->OnSuggestEnd(this);
    if (DialogHourGlass && dialog_) dialog_->SetCursor(crDefault);
  }
}

bool TLorvexSpell::AutoCorrectExistsForWord(const std::string& word, std::string& replacement) {
  // DestWord reads what the preceding Lookup recorded, so the Lookup must come first.
  if (!auto_correct_pairs_.Lookup(word)) return false;
  auto_correct_pairs_.DestWord(replacement);
  return true;
}

// Returns an empty string when no change-all pair exists for the word.
std::string TLorvexSpell::ReplaceWith(const std::string& word) {
  std::string r;
  if (change_all_pairs_.Lookup(word)) change_all_pairs_.DestWord(r);
  return r;
}

// Joins the dictionaries' character sets without duplicates. The language module's additions,
// present only when its captions reach that index, and ExtraCharacters are appended as they are.
std::string TLorvexSpell::GetCharSet() const {
  std::string r;
  for (const auto& d : main_dictionaries_)
    for (char c : d->CharacterSet())
      if (r.find(c) == std::string::npos) r += c;
  if (const TLanguageModule* m = current_module(); m && m->Captions.Count() > capCharacterSetAdditions)
    r += m->Captions[capCharacterSetAdditions];
  return r + ExtraCharacters;
}

void TLorvexSpell::AddIgnoreAll(const std::string& word) {
  // Both the list and the trie are updated, so Exists accepts the word at once.
  ignore_all_words_.Add(word);
  accepted_words_.AddWord(word);
}

void TLorvexSpell::AddToUserDictionary(const std::string& word) {
  if (!current_user_dictionary_) return;
  current_user_dictionary_->Ignore(word);
  accepted_words_.AddWord(word);
}

void TLorvexSpell::AddAutoCorrectToUserDictionary(const std::string& word, const std::string& replacement) {
  if (!current_user_dictionary_) return;
  current_user_dictionary_->AutoCorrect(word, replacement);
  // The pair also enters the change-all pairs, so the word is replaced in the rest of this check
  // as well.
  change_all_pairs_.AddWordPair(word, replacement);
  auto_correct_pairs_.AddWordPair(word, replacement);
}

void TLorvexSpell::AddChangeAll(const std::string& word, const std::string& replacement) {
  // Before Initialize has run, nothing is recorded.
  if (!initialized_) return;
  change_all_from_.Add(word);
  change_all_to_.Add(replacement);
  change_all_pairs_.AddWordPair(word, replacement);
}

}  // namespace lx
