/*
 * Adapts the string parser to lxspell's texts. NextWord calls next_word until a word is to be
 * checked or the text is finished; next_word skips quoted lines, strips leading and trailing
 * apostrophes and applies pass_over. Each word handed to the engine is also reported through
 * on_word with a position counted from 0. ReplaceWord either edits the text and mirrors the edit
 * into the FileText, or, without one, only reports the replacement.
 */
#include "tools/lxspell/file_parser.h"

#include <algorithm>

#include "lxpack/spell/spell_component.h"
#include "tools/lxspell/text_file.h"

namespace lx::lxspell {

FileParser::FileParser(std::string* text, FileText* file) : TStringParser(text), text_(text), file_(file) {}

// "ed25519" passes only if "ed" is acceptable; "123" has no letter run, so any stays false.
bool PassesByItsLetters(TLorvexSpell& spell, const std::string& word) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (std::none_of(word.begin(), word.end(), digit)) return false;
  bool any = false;
  for (std::size_t i = 0; i < word.size();) {
    if (digit(word[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < word.size() && !digit(word[end])) ++end;
    bool acceptable = false;
    spell.WordAcceptable(word.substr(i, end - i), acceptable);
    if (!acceptable) return false;
    any = true;
    i = end;
  }
  return any;
}

void FileParser::SetCharSet(std::string_view Value) {
  // Adding the digits keeps "X11" one word, so PassesByItsLetters can judge it.
  TStringParser::SetCharSet(UnicodeTextCharSet(std::string(Value) + "0123456789"));
}

// The line bounds are cached; the initial start 1 past end 0 makes the first call compute them. A
// line is quoted when its first character is in QuoteChars.
bool FileParser::in_quoted_line(std::size_t pos) {
  if (pos < line_start_ || pos >= line_end_) {
    // rfind from pos - 1 finds the break before pos, even when pos itself is a break.
    const std::size_t nl = pos == 0 ? std::string::npos : text_->rfind('\n', pos - 1);
    line_start_ = nl == std::string::npos ? 0 : nl + 1;
    const std::size_t end = text_->find('\n', pos);
    line_end_ = end == std::string::npos ? text_->size() : end;
    line_quoted_ = line_start_ < text_->size() && QuoteChars.find((*text_)[line_start_]) != std::string::npos;
  }
  return line_quoted_;
}

// One step: false when the word found is to be passed over.
bool FileParser::next_word(std::string& word) {
  TStringParser::NextWord(word);
  if (Finished) return true;
  // WordStart counts from 1.
  const std::size_t pos = std::size_t(WordStart - 1);
  if (Quoted && !QuoteChars.empty() && in_quoted_line(pos)) {
    WordStart = std::int32_t(line_end_) + 1;  // from the line break on
    WordLength = 0;
    return false;
  }
  // Addresses skip the apostrophe trimming and pass_over.
  if (IsAddress) return true;
  std::int32_t lead = 0, trail = 0;
  while (lead < WordLength && CurrentWord[std::size_t(lead)] == '\'') ++lead;
  if (lead == WordLength) return false;  // apostrophes only
  while (CurrentWord[std::size_t(WordLength - 1 - trail)] == '\'') ++trail;
  if (lead + trail > 0) {
    // "'quoted'" has lead 1 and trail 1: WordStart moves 1 on and WordLength drops from 8 to 6.
    WordStart += lead;
    WordLength -= lead + trail;
    CurrentWord = CurrentWord.substr(std::size_t(lead), std::size_t(WordLength));
    word = CurrentWord;
  }
  return !(pass_over && pass_over(CurrentWord));
}

void FileParser::NextWord(std::string& Word) {
  std::string word = Word;
  while (!next_word(word)) {}
  if (Finished) return;  // the caller's word stays as it was
  Word = word;
  if (on_word) on_word(std::size_t(WordStart - 1), Word, IsAddress);
}

void FileParser::ReplaceWord(std::string_view NewWord) {
  if (WordStart < 1 || std::size_t(WordStart - 1) > text_->size()) return;
  const std::size_t pos = std::size_t(WordStart - 1);
  if (!file_) {
    if (!Replaying && on_auto_replace) on_auto_replace(pos, CurrentWord, std::string(NewWord));
    return;
  }
  // The old text is taken before the base parser replaces it, so mirror gets both.
  const std::string old = text_->substr(pos, std::size_t(std::max(WordLength, 0)));
  TStringParser::ReplaceWord(NewWord);
  file_->mirror(pos, old, NewWord);
  line_end_ = 0;  // the lines have moved
  // Start past end again forces in_quoted_line to recompute for any position.
  line_start_ = 1;
}

}  // namespace lx::lxspell
