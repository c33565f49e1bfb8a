// The parser lxspell hands to the spell engine: the string parser's word rules over the
// 8-bit text of a file or a line, with the apostrophes around a word left out of it (so
// 'quoted' words are checked and replaced without their quotes), and quoted lines
// skipped when the engine asks for it. Edits go into the text and, through a FileText,
// into the file's bytes; without one the text is never changed and the engine's
// automatic replacements are only reported.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lxpack/parse/parsers.h"

namespace lx {
class TLorvexSpell;
}

namespace lx::lxspell {

class FileText;

// Whether a word that holds digits passes by its letters: every run of letters in it is a
// word the engine accepts ("X11", "ed25519"; not "IPv6" or "abc123"), as checkers that
// end words at digits judge such words. False for a word without digits or letters.
bool PassesByItsLetters(TLorvexSpell& spell, const std::string& word);

class FileParser : public TStringParser {
 public:
  // Position (from 0), the word, and its replacement.
  using ReplaceEvent = std::function<void(std::size_t pos, const std::string& word, const std::string& replacement)>;
  // Position (from 0) and the word, for every word the engine is given.
  using WordEvent = std::function<void(std::size_t pos, const std::string& word, bool is_address)>;

  // Walks *text; edits reach `file` (whose text must be *text), or nothing at all.
  FileParser(std::string* text, FileText* file);

  // Runs of letters of any script and digits are words: the engine's character set with
  // the letters of Unicode text (UnicodeTextCharSet) and the digits added.
  void SetCharSet(std::string_view Value) override;
  void NextWord(std::string& Word) override;
  void ReplaceWord(std::string_view NewWord) override;

  ReplaceEvent on_auto_replace;  // edits made while the parser stands for no file
  WordEvent on_word;
  // Words the engine is never given (passed over like numbers); none when unset.
  std::function<bool(const std::string& word)> pass_over;

 private:
  bool next_word(std::string& word);
  bool in_quoted_line(std::size_t pos);

  std::string* text_;
  FileText* file_;
  // The line last asked about: [start, end) and whether it is quoted.
  std::size_t line_start_ = 1, line_end_ = 0;
  bool line_quoted_ = false;
};

}  // namespace lx::lxspell
