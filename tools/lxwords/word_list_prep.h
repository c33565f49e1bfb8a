// Preparing a language's word list for the dictionary compiler.
//
// A compiled dictionary's characters become the word characters of every check that uses
// it, so a list entry holding a dot ("etc."), a hyphen ("peut-être"), a digit or a tab
// would make those characters part of every word of the text ("fichier." at the end of
// each sentence). The entries are therefore cut into their parts at every character that
// is neither a letter nor an apostrophe, and each part is kept as a word.
//
// Languages that elide articles and pronouns before a vowel (French "l'option", Italian
// "dell'anno") write them with the next word, and a plain word list holds only the bare
// word. For them each word beginning with a vowel or h is added again behind every elided
// form; the compiled graph shares those endings with the bare words, so the dictionary
// grows by a few hundred edges only.
//
// French lists that spell the oe ligature as two letters ("coeur", "oeuvre") get the
// ligature form as well ("cœur", "œuvre"), which is how French text writes them.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lx::words {

// The elided forms written before a vowel in the language of tag ("fr", "fr_FR",
// "it_IT", ...), apostrophe included; none for other languages.
std::vector<std::string> ElisionsOf(std::string_view tag);

class WordListPrep {
 public:
  // For the language of tag ("" for none); log hears of every entry that is changed or
  // left out, one line each.
  WordListPrep(std::string_view tag, std::function<void(const std::string&)> log);

  // One word list's text: UTF-8 or Windows-1252 (ISO-8859-1) decided line by line.
  void Add(std::string_view text, const std::string& name);
  // The words in Windows-1252, sorted, each once, with the elided forms, the ligature
  // forms and the single letters a to z and A to Z added.
  std::set<std::string> Words() const;

  std::size_t skipped() const { return skipped_; }
  std::size_t split() const { return split_; }

 private:
  void AddEntry(std::string_view entry, bool utf8, const std::string& where);

  std::vector<std::string> elisions_;
  bool oe_ligature_ = false;
  std::function<void(const std::string&)> log_;
  std::set<std::string> words_;
  std::size_t skipped_ = 0;
  std::size_t split_ = 0;
};

}  // namespace lx::words
