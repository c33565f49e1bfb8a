// How common a word is: the size class of the SCOWL-based word lists Debian ships (10:
// the most common words, then 20, 35, 40, 50, 55, 60, 70, 80, 95: the rarest), kept in a
// side file beside a compiled dictionary.
//
// The side file is DICT.frq beside DICT.dct, so the dictionary file stays exactly what
// the dictionary compiler writes and every reader of it is untouched; a dictionary
// without one ranks its words without a prior. Layout (little-endian):
//   8 bytes  "LXFRQ01\n"
//   4 bytes  n, the number of entries
//   4*n      32-bit FNV-1a hashes of the words (Windows-1252, exact case), ascending
//   n        the size class of each hashed word, in the same order
// Two words with one hash keep the smaller class; a hash shared by accident with an
// unlisted word only gives that word a prior it does not have, never a wrong answer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lx::ranked {

inline constexpr std::uint8_t kUnknownClass = 100;

class WordFrequencies {
 public:
  // False, and no entries, when the file is missing, short or not a frequency file.
  bool load(const std::string& path);
  // The size class of word, kUnknownClass when it is in none of the lists.
  std::uint8_t size_class(std::string_view word) const;
  bool empty() const { return hashes_.empty(); }
  std::size_t size() const { return hashes_.size(); }

  // words: (word, class) in any order, duplicates allowed (the smallest class counts).
  static void write(const std::string& path, std::vector<std::pair<std::string, std::uint8_t>> words);
  static std::uint32_t hash(std::string_view word);
  // DICT.frq for DICT.dct (any extension is replaced; none is appended to).
  static std::string side_file(const std::string& dictionary_path);

 private:
  std::vector<std::uint32_t> hashes_;
  std::vector<std::uint8_t> classes_;
};

}  // namespace lx::ranked
