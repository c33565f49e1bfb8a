// Suggestion generation: every word one small typing mistake away from the given word
// that the dictionary holds, method by method, until the caller's list is full.
//
// Each candidate is looked up as exists() would, but the walk along the part the
// candidate shares with the word is done once per prefix length and reused, and
// insertions or replacements skip characters that cannot follow that prefix. The
// answers, and so the list, are those of a plain exists() per candidate.
#include <bitset>

#include "host/core/string_list.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx {
namespace {

class Candidates {
 public:
  Candidates(const TDictionary& dict, std::string_view word, TStringList& list)
      : dict_(dict), subs_(dict.SubDictionaries()), word_(word), list_(list) {
    const std::size_t n = subs_.size();
    state_.assign(n * (word.size() + 1), 0);
    alive_.assign(n * (word.size() + 1), false);
    for (std::size_t s = 0; s < n; ++s) {
      std::uint32_t rec;
      if (word.empty() || !subs_[s]->first(std::uint8_t(word[0]), rec)) continue;
      for (std::size_t p = 1;; ++p) {
        at(s, p) = rec;
        alive_[s * (word.size() + 1) + p] = true;
        if (p == word.size() || !subs_[s]->child(rec, std::uint8_t(word[p]), rec)) break;
      }
    }
  }

  // Offers x, which agrees with the word on its first p characters. True when the list
  // has become full and suggesting must end.
  bool offer(std::string_view x, std::size_t p) { return holds(x, p) && offer_unchecked(x); }

  // Appends x unless the list already holds it; then the limit test.
  bool offer_unchecked(std::string_view x) {
    if (list_.IndexOf(x) >= 0) return false;
    list_.Add(std::string(x));
    return list_.Count() > dict_.MaxSuggestions;
  }

  bool holds(std::string_view x, std::size_t p) const {
    if (x.empty() || x.size() > dct::kMaxWordLength) return false;
    for (std::size_t s = 0; s < subs_.size(); ++s) {
      std::uint32_t rec;
      if (p == 0) {
        if (!subs_[s]->first(std::uint8_t(x[0]), rec)) continue;
        if (subs_[s]->walk(rec, x.substr(1)) && dct::IsWordEnd(rec)) return true;
      } else if (alive(s, p)) {
        rec = at(s, p);
        if (subs_[s]->walk(rec, x.substr(p)) && dct::IsWordEnd(rec)) return true;
      }
    }
    return false;
  }

  // The characters that can follow the word's first p characters in some sub-dictionary.
  std::bitset<256> followers(std::size_t p) const {
    std::bitset<256> set;
    for (std::size_t s = 0; s < subs_.size(); ++s) {
      if (p == 0)
        subs_[s]->first_chars(set);
      else if (alive(s, p))
        subs_[s]->child_chars(at(s, p), set);
    }
    return set;
  }

 private:
  std::uint32_t& at(std::size_t s, std::size_t p) { return state_[s * (word_.size() + 1) + p]; }
  std::uint32_t at(std::size_t s, std::size_t p) const { return state_[s * (word_.size() + 1) + p]; }
  bool alive(std::size_t s, std::size_t p) const { return alive_[s * (word_.size() + 1) + p]; }

  const TDictionary& dict_;
  const std::vector<std::unique_ptr<TSubDictionary>>& subs_;
  std::string_view word_;
  TStringList& list_;
  std::vector<std::uint32_t> state_;  // record reached after the word's first p characters
  std::vector<bool> alive_;
};

// Runs one method; true when the list became full.
bool run_method(TCoverageMethod method, std::string_view w, const std::string& charset, Candidates& c) {
  const std::size_t n = w.size();
  std::string x;
  x.reserve(n + 2);
  switch (method) {
    case c_diff_case:
      for (std::size_t i = 0; i < n; ++i) {
        const char ch = w[i];
        char other;
        if (ch >= 'a' && ch <= 'z')
          other = char(ch - 32);
        else if (ch >= 'A' && ch <= 'Z')
          other = char(ch + 32);
        else
          continue;
        x.assign(w);
        x[i] = other;
        if (c.offer(x, i)) return true;
      }
      return false;
    case c_2_transposed:
      for (std::size_t i = 0; i + 1 < n; ++i) {
        x.assign(w);
        std::swap(x[i], x[i + 1]);
        if (c.offer(x, i)) return true;
      }
      return false;
    case c_2_transposed_3rd:
      if (n <= 2) return false;
      for (std::size_t i = 0; i + 2 < n; ++i) {
        x.assign(w);
        std::swap(x[i], x[i + 2]);
        if (c.offer(x, i)) return true;
      }
      return false;
    case c_1_missing:
      // Never before the first character: position i is after character i.
      for (std::size_t i = 1; i <= n; ++i) {
        const std::bitset<256> next = c.followers(i);
        if (next.none()) continue;
        for (char ch : charset) {
          if (!next[std::uint8_t(ch)]) continue;
          x.assign(w.substr(0, i));
          x.push_back(ch);
          x.append(w.substr(i));
          if (c.offer(x, i)) return true;
        }
      }
      return false;
    case c_1_wrong:
      for (std::size_t i = 0; i < n; ++i) {
        const std::bitset<256> next = c.followers(i);
        if (next.none()) continue;
        for (char ch : charset) {
          if (!next[std::uint8_t(ch)]) continue;
          x.assign(w);
          x[i] = ch;
          if (c.offer(x, i)) return true;
        }
      }
      return false;
    case c_1_extra:
      for (std::size_t i = 0; i < n; ++i) {
        x.assign(w);
        x.erase(i, 1);
        if (c.offer(x, i)) return true;
      }
      return false;
    case c_2_extra:
      if (n <= 4) return false;
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j + 1 < n; ++j) {
          x.assign(w);
          x.erase(i, 1);
          x.erase(j, 1);
          // Without i and then j of the rest: the word agrees up to the earlier cut.
          if (c.offer(x, j < i ? j : i)) return true;
        }
      return false;
    case c_split_words:
      if (n <= 3) return false;
      for (std::size_t k = 2; k + 2 <= n; ++k) {
        const std::string_view a = w.substr(0, k), b = w.substr(k);
        if (!c.holds(a, k) || !c.holds(b, 0)) continue;
        x.assign(a);
        x.push_back(' ');
        x.append(b);
        if (c.offer_unchecked(x)) return true;
      }
      return false;
  }
  return false;
}

}  // namespace

void TDictionary::SuggestInOrder(std::string_view Word, TStringList& List,
                                 std::span<const TCoverageMethod> order) const {
  // No candidate of a longer word (a letter changed, two dropped, a split in two) can be
  // a dictionary word, and trying them all would take time growing with its length cubed.
  if (!loaded_ || Word.empty() || Word.size() > 2 * dct::kMaxWordLength) return;
  Candidates candidates(*this, Word, List);
  for (TCoverageMethod method : order)
    if (Coverages.Contains(method) && run_method(method, Word, character_set_, candidates)) return;
}

void TDictionary::Suggest(std::string_view Word, TStringList& List) const { SuggestInOrder(Word, List, kSuggestOrder); }

}  // namespace lx
