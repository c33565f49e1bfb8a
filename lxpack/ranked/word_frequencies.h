// How common a word is, kept in a side file beside a compiled dictionary: the size class
// of the SCOWL-based word lists Debian ships (10: the most common words, then 20, 35, 40,
// 50, 55, 60, 70, 80, 95: the rarest) and, finer, how often the word occurs in a corpus of
// English text.
//
// The side file is DICT.frq beside DICT.dct, so the dictionary file stays exactly what
// the dictionary compiler writes and every reader of it is untouched; a dictionary
// without one ranks its words without a prior. Layout (little-endian):
//   8 bytes  "LXFRQ01\n", "LXFRQ02\n" or "LXFRQ03\n"
//   4 bytes  n, the number of entries
//   4*n      32-bit FNV-1a hashes of the words (Windows-1252, exact case), ascending
//   n        the size class of each hashed word, in the same order (kUnknownClass: in
//            none of the lists)
//   n        (LXFRQ02 and 03) the corpus level of each word, in the same order: 0 when the
//            corpus does not hold it, else round(20 * log10(occurrences per billion
//            words of the corpus)), at least 1 and at most 255 (20 steps per tenfold)
//   4 bytes  (LXFRQ03 only) m, then m bytes of irregular forms, a line each ending in
//            "\n": KIND BASE FORM, blank-separated, KIND "v" for a verb's past or past
//            participle (run ran), "n" for a noun's plural (child children), "a" for
//            an adjective's comparative or superlative (good better)
// Two words with one hash keep the smaller class and the higher level; a hash shared by
// accident with an unlisted word only gives that word a prior it does not have, never a
// wrong answer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::ranked {

inline constexpr std::uint8_t kUnknownClass = 100;

class WordFrequencies {
 public:
  struct Entry {
    std::string word;
    std::uint8_t size_class = kUnknownClass;
    std::uint8_t level = 0;
  };
  struct Form {
    char kind = 'v';  // 'v', 'n' or 'a'
    std::string base, form;
  };

  // False, and no entries, when the file is missing, short or not a frequency file.
  bool load(const std::string& path);
  // The size class of word, kUnknownClass when it is in none of the lists.
  std::uint8_t size_class(std::string_view word) const;
  // The corpus level of word, 0 when unknown (or the file has no levels).
  std::uint8_t level(std::string_view word) const;
  // Both at once, with one look-up of word.
  struct Standing {
    std::uint8_t size_class = kUnknownClass;
    std::uint8_t level = 0;
  };
  Standing standing(std::string_view word) const;
  bool empty() const { return hashes_.empty(); }
  std::size_t size() const { return hashes_.size(); }
  bool has_levels() const { return !levels_.empty(); }
  // Whether some word has a size class (a file of corpus levels alone has none).
  bool has_classes() const { return has_classes_; }
  // The irregular forms of kind of base ("run", 'v': ran), none when the file has none.
  std::vector<std::string> irregular_forms(std::string_view base, char kind) const;

  // entries in any order, duplicates allowed (the smallest class and the highest level
  // count). Writes LXFRQ03 with forms, else LXFRQ02 when some entry has a level, else
  // LXFRQ01.
  static void write(const std::string& path, std::vector<Entry> entries, std::vector<Form> forms = {});
  static std::uint32_t hash(std::string_view word);
  // The level of count occurrences among total words (0 for none).
  static std::uint8_t level_of(std::uint64_t count, std::uint64_t total);
  // DICT.frq for DICT.dct (any extension is replaced; none is appended to).
  static std::string side_file(const std::string& dictionary_path);

 private:
  std::size_t find(std::string_view word) const;  // the entry's index, or size()
  std::vector<std::uint32_t> hashes_;
  std::vector<std::uint8_t> classes_;
  std::vector<std::uint8_t> levels_;
  bool has_classes_ = false;
  std::vector<Form> forms_;  // sorted by base, then kind
};

}  // namespace lx::ranked
