// The ranked suggestion engine: corrections of a misspelt word drawn from compiled
// dictionaries, best first.
//
// Candidates are the dictionary words within one edit (a letter inserted, deleted,
// replaced, or two neighbours swapped; letter case ignored), and when none of those is
// likely, those within two that keep the first letter, and for a long word within three
// (four, keeping the first letter, when three find nothing);
// each found by a depth-first walk of each sub-dictionary's letter graph that carries a
// row of the edit-distance table per depth and leaves a branch as soon as every cell of
// its row is over the bound; a sounds-like spelling ("f" for "ph") counts as one edit
// there, which is the phonetic pass. Plus the word cut in two dictionary words, and the
// irregular form of a regularised one ("runned": ran). They are ranked by what the
// mistake would cost a typist (word_costs.h), the word's frequency (size class and corpus
// level, word_frequencies.h) and whether it sounds like the word typed. The case of the
// word is kept: a capitalised word gets capitalised suggestions, one in capitals gets
// capitals.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lxpack/ranked/word_frequencies.h"

namespace lx {
class TDictionary;
class TSubDictionary;
}  // namespace lx

namespace lx::ranked {

struct Suggestion {
  std::string word;
  double cost = 0;
};

struct RankedOptions {
  std::size_t max_results = 15;  // as many as a list shows without scrolling far
  bool split_words = true;
  bool sounds_like = true;
  // A long word without a likely correction within two edits is searched within three,
  // and within four when three find nothing.
  bool deep_search = true;
  // A longer word gets no suggestions: the search grows with the word's length, and no
  // dictionary word is that long. Keeps every call short.
  std::size_t max_length = 40;
};

// A word the bounded search found: as the dictionary stores it, and its edit count.
struct Match {
  std::string word;
  int edits = 0;
};

// The letters (a to z, folded; one bit for all others) on the paths below each node of
// a loaded dictionary, so that the search leaves a branch as soon as the rest of the word
// holds more letters found nowhere below than edits are left. Made for one loaded
// dictionary; fits tells whether a dictionary is that one.
class LetterMasks {
 public:
  explicit LetterMasks(const TDictionary& dict);
  // Made for dict as it is loaded now (the same node areas).
  bool fits(const TDictionary& dict) const;
  const std::vector<std::uint32_t>& of(std::size_t sub) const { return subs_[sub].masks; }

 private:
  struct Sub {
    std::uint64_t fingerprint = 0;
    std::vector<std::uint32_t> masks;
  };
  static std::uint64_t fingerprint(const TSubDictionary& sub);
  std::vector<Sub> subs_;
};

// Every word of dict within max_edits of word (compared in lower case), each once per
// path; with sounds_like a sounds-like rule counts as one edit too. Appends to out.
// masks (made for dict) only make the search faster. With first_letter_kept, only words
// that begin with the word's first or second letter (or the letters a sounds-like rule
// puts for its start: "ph" for "f") are searched.
void SearchWithin(const TDictionary& dict, std::string_view word, int max_edits, bool sounds_like,
                  std::vector<Match>& out, const LetterMasks* masks = nullptr, bool first_letter_kept = false);

class RankedSuggester {
 public:
  RankedSuggester();
  ~RankedSuggester();
  RankedSuggester(const RankedSuggester&) = delete;
  RankedSuggester& operator=(const RankedSuggester&) = delete;

  // The dictionaries to draw on. Each one's frequency side file is read the first time
  // its file name is seen and kept while it stays in the set. They must stay alive and
  // loaded while suggest runs.
  void use(const std::vector<const TDictionary*>& dictionaries);
  std::vector<Suggestion> suggest(std::string_view word) const;
  // Words of the user's own (user dictionaries), which no dictionary's graph holds: each
  // within two edits of the word is offered, ranked as a common word would be.
  std::vector<std::string> own_words;
  // The frequency data of the i-th dictionary in use (empty without a side file).
  const WordFrequencies& frequencies(std::size_t i) const;

  RankedOptions options;

 private:
  struct Source;
  std::vector<std::unique_ptr<Source>> sources_;
};

}  // namespace lx::ranked
