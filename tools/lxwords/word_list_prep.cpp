/*
 * Turns word-list text into a set of Windows-1252 words. Add numbers the lines that
 * ForEachWordFileLine yields and hands each to AddEntry with its UTF-8 verdict. AddEntry trims the
 * line, converts it to the code page or drops it, and cuts it into parts. Words builds the final
 * set from the collected ones. The skipped_ and split_ counters record lines left out and lines
 * changed.
 */
#include "tools/lxwords/word_list_prep.h"

#include <algorithm>
#include <cstdint>

#include "host/core/code_page.h"
#include "host/core/text_functions.h"

namespace lx::words {

namespace {

constexpr char kApostrophe = '\'';
constexpr char kRightQuote = '\x92';  // ’ in Windows-1252, written for the apostrophe
constexpr char kLowerOe = '\x9C';     // œ
constexpr char kUpperOe = '\x8C';     // Œ

bool IsLetter(char c) {
  const auto b = std::uint8_t(c);
  // Digits are refused before the Unicode test, whatever it says of them, so "mp3" is kept as
  // "mp".
  if (b >= '0' && b <= '9') return false;
  return IsUnicodeWordChar(Cp1252ToUnicode(b));
}

// Vowels (plain and accented, either case) and h: the letters an elided form comes before.
bool TakesElision(char c) {
  static const std::string_view kVowels =
      "aeiouyhAEIOUYH\xE0\xE1\xE2\xE4\xE6\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF2\xF3\xF4\xF6\xF9\xFA\xFB\xFC\x9C"
      "\xC0\xC1\xC2\xC4\xC6\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD2\xD3\xD4\xD6\xD9\xDA\xDB\xDC\x8C";
  return kVowels.find(c) != std::string_view::npos;
}

std::string LanguageOf(std::string_view tag) {
  return AsciiLowerCase(std::string(tag.substr(0, tag.find_first_of("_-"))));
}

}  // namespace

std::vector<std::string> ElisionsOf(std::string_view tag) {
  const std::string language = LanguageOf(tag);
  if (language == "fr")
    return {"c'", "d'", "j'", "l'", "m'", "n'", "s'", "t'", "qu'", "jusqu'", "lorsqu'", "puisqu'", "quoiqu'"};
  if (language == "it")
    return {"l'",  "d'",   "c'",    "m'",    "n'",    "s'",    "t'",     "v'",
            "un'", "all'", "dall'", "dell'", "nell'", "sull'", "quest'", "quell'"};
  return {};
}

namespace {

// The ligature form of a French word: "oeu" and "oei" inside a word (cœur, œil, nœud) and
// "oe" at its start (œdème) as œ; the word itself when it has none.
std::string WithOeLigature(const std::string& word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const bool o = c == 'o' || c == 'O';
    if (o && i + 1 < word.size() && word[i + 1] == 'e' &&
        (i == 0 || (i + 2 < word.size() && (word[i + 2] == 'u' || word[i + 2] == 'i')))) {
      out += c == 'o' ? kLowerOe : kUpperOe;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

WordListPrep::WordListPrep(std::string_view tag, std::function<void(const std::string&)> log)
    : elisions_(ElisionsOf(tag)), oe_ligature_(LanguageOf(tag) == "fr"), log_(std::move(log)) {}

void WordListPrep::Add(std::string_view text, const std::string& name) {
  std::uint64_t line_number = 0;
  ForEachWordFileLine(
      text,
      [&](std::string_view line, bool utf8, std::size_t) {
        ++line_number;
        std::string where = name;
        where.append(":").append(std::to_string(line_number));
        AddEntry(line, utf8, where);
      },
      [&](const std::string& warning) { log_(name + ": " + warning); });
}

void WordListPrep::AddEntry(std::string_view entry, bool utf8, const std::string& where) {
  const std::size_t first = entry.find_first_not_of(" \t");
  if (first == std::string_view::npos) return;  // an empty line
  // find_last_not_of cannot miss here, because position first holds a non-blank.
  entry = entry.substr(first, entry.find_last_not_of(" \t") - first + 1);
  std::string word;
  if (!utf8)
    word.assign(entry);
  else if (!Utf8ToCp1252(entry, word)) {
    ++skipped_;
    std::string line = where;
    line.append(": ").append(entry).append(": characters outside the code page, left out");
    log_(line);
    return;
  }
  // This runs before cutting, so a typographic quote counts as an apostrophe and does not split
  // the word.
  std::replace(word.begin(), word.end(), kRightQuote, kApostrophe);
  std::vector<std::string> parts(1);
  for (char c : word) {
    // An apostrophe joins a part only after a letter, so "'tis" keeps "tis" while "l'" keeps "l'".
    // Any other character closes the part, so "peut-être" becomes "peut" and "être".
    if (IsLetter(c) || (c == kApostrophe && !parts.back().empty()))
      parts.back() += c;
    else if (!parts.back().empty())
      parts.emplace_back();
  }
  if (parts.back().empty()) parts.pop_back();
  // A line with no letters ends with no parts. It is counted as split and logged as "nothing", not
  // as skipped.
  if (parts.size() != 1 || parts.front() != word) {
    ++split_;
    std::string shown;
    for (const auto& p : parts) {
      if (!shown.empty()) shown += ' ';
      shown += Cp1252ToUtf8(p);
    }
    std::string line = where;
    line.append(": ").append(Cp1252ToUtf8(word)).append(": kept as ").append(shown.empty() ? "nothing" : shown);
    log_(line);
  }
  for (auto& p : parts) words_.insert(std::move(p));
}

std::set<std::string> WordListPrep::Words() const {
  std::set<std::string> out = words_;
  if (oe_ligature_)
    for (const std::string& word : words_) out.insert(WithOeLigature(word));
  if (!elisions_.empty())
    for (const std::string& word : std::set<std::string>(out)) {
      if (!TakesElision(word.front())) continue;
      for (const std::string& e : elisions_) {
        std::string elided = e;
        out.insert(elided.append(word));
      }
    }
  // Single letters, as English lists hold them: list marks, variables, and the parts of
  // abbreviations, which the checks see cut at their dots (German "z.B.", "d.h.").
  for (char c = 'a'; c <= 'z'; ++c) {
    out.insert(std::string(1, c));
    out.insert(std::string(1, char(c - 'a' + 'A')));
  }
  return out;
}

}  // namespace lx::words
