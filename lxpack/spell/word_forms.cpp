// Word forms no dictionary lists, accepted beside the dictionaries' words when the
// component is set for them.
//
// Capitals: a word in capitals passes when its capitalised form is a word ("ÜBERSICHT"
// from "Übersicht", "PARIS" from "Paris"), an SS standing for ß where German has it
// ("GRÖSSE" from "Größe"), an elision before a name lowered ("L'EUROPE" from
// "l'Europe"); the lower-case retry alone finds only words listed in lower case. A word
// capitalised at a sentence's start passes when the dictionary has it with its first
// letter lowered and other capitals kept ("L'Europe" from "l'Europe").
//
// Compound words: a word that is no dictionary word passes when it is written together
// from dictionary words. Each part has at least kMinPart letters, so that short words
// ("an", "er", "ein") cannot be strung into misspellings. A part may be written as the
// dictionary has it, in lower case, or with a capital first letter: nouns lose their
// capital inside a compound ("Paket" + "verwaltung") and keep it at its start, and a word
// in capitals is split as its capitalised form. A linking s may follow any part but the
// last ("Verbindung" + "s" + "daten").
#include <vector>

#include "lxpack/spell/spell_component.h"

namespace lx {

namespace {

constexpr std::size_t kMinPart = 4;
constexpr std::size_t kMaxCompoundLength = 64;  // no compound of a real text is longer
constexpr char kSharpS = '\xDF';                  // ß in the code page
constexpr std::size_t kMaxSharpS = 4;             // SS of a word tried as ß, each way
constexpr std::size_t kMaxElision = 7;            // "lorsqu'", "quoiqu'": the longest elided words

}  // namespace

bool TLorvexSpell::IsCapitalizedWord(const std::string& word) {
  if (!CapitalsAsListed || word.size() < 2) return false;
  const auto listed = [this](const std::string& w) { return Exists(w) || Exists(RemovePS(w)); };
  const std::string first = word.substr(0, 1);
  if (GetUpperCase(word) != word) {
    // At a sentence's start: the first letter lowered gives the dictionary's word, where
    // that word keeps capitals of its own (L'Europe from l'Europe, D'Artagnan).
    const std::string first_lower = GetLowerCase(first);
    if (first_lower == first) return false;
    const std::string lowered = first_lower + word.substr(1);
    if (lowered != GetLowerCase(word)) return listed(lowered);
    // No capital after the first: that is the word in lower case, which both callers have
    // looked up already. Only its stripped form may be new (WordAcceptable strips before
    // lowering, where a prefix may match the lowered word only).
    const std::string stripped = RemovePS(lowered);
    return stripped != lowered && Exists(stripped);
  }
  std::string title = first;
  title.append(GetLowerCase(word.substr(1)));
  if (title == word) return false;
  if (listed(title)) return true;
  // An elided article or pronoun in capitals before a capitalised word (L'EUROPE).
  const std::size_t elision = word.find('\'');
  if (elision != std::string::npos && elision + 1 < word.size() && elision <= kMaxElision) {
    std::string elided = GetLowerCase(word.substr(0, elision + 1));
    elided.append(1, word[elision + 1]).append(GetLowerCase(word.substr(elision + 2)));
    if (listed(elided)) return true;
  }
  // German writes ß as SS in capitals (GRÖSSE, STRASSE): each SS may stand for either.
  std::vector<std::size_t> at;
  for (std::size_t i = title.find("ss", 1); i != std::string::npos && at.size() < kMaxSharpS; i = title.find("ss", i + 2))
    at.push_back(i);
  for (std::size_t mask = 1; mask < (std::size_t(1) << at.size()); ++mask) {
    std::string form;
    std::size_t from = 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
      if (!(mask >> k & 1)) continue;
      form.append(title, from, at[k] - from).push_back(kSharpS);
      from = at[k] + 2;
    }
    form.append(title, from, std::string::npos);
    if (listed(form) || listed(GetLowerCase(form))) return true;  // GROSS: groß
  }
  return false;
}

bool TLorvexSpell::IsCompound(const std::string& word) {
  const std::size_t n = word.size();
  if (!CompoundWords || n < 2 * kMinPart || n > kMaxCompoundLength) return false;
  const auto is_part = [this](const std::string& part) {
    if (Exists(part)) return true;
    const std::string lower = GetLowerCase(part);
    if (lower != part && Exists(lower)) return true;
    std::string capital = lower;
    capital.replace(0, 1, GetUpperCase(lower.substr(0, 1)));
    return capital != part && Exists(capital);
  };
  // starts[i]: the first i characters are whole parts, so a part may begin at i
  std::vector<bool> starts(n + 1, false);
  starts[0] = true;
  for (std::size_t i = 0; i + kMinPart <= n; ++i) {
    if (!starts[i]) continue;
    for (std::size_t j = i + kMinPart; j <= n; ++j) {
      if (i == 0 && j == n) break;  // the whole word is no compound of itself
      if (!is_part(word.substr(i, j - i))) continue;
      if (j == n) return true;
      starts[j] = true;
      if (word[j] == 's' && j + 1 < n) starts[j + 1] = true;
    }
  }
  return false;
}

}  // namespace lx
