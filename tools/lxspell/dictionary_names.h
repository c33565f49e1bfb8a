// Finding a compiled dictionary by the name a user or a client program gives: a language
// tag as Enchant and editors pass it ("de_DE", "de-DE", "de", "en_US.UTF-8"), or a
// language name as ispell and aspell users write it ("deutsch", "francais", "castellano8").
// The dictionaries are named by tag in the data folder (de_DE.dct); the default English
// one is english.dct.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lx::lxspell {

struct DictionaryMatch {
  std::string path;           // empty: no dictionary of that language
  bool other_region = false;  // the language's dictionary for another region (en_AU -> English (US))
};

// Only names made of a tag's characters are looked up, so a name never reaches another folder.
bool IsPlainDictionaryName(std::string_view name);

// The tag a name stands for: "de-de" -> "de_DE", "deutsch" -> "de_DE", "english" -> "en_US".
std::string CanonicalTag(std::string_view name);

// The dictionary of dir that serves name: the file of its canonical tag, english.dct for
// American English, else a dictionary of the same language for another region (de_DE.dct
// first for "de", then the first by name).
DictionaryMatch FindLanguageDictionary(const std::string& dir, std::string_view name);

// The tag a dictionary file serves: its name without .dct, en_US for english.dct.
std::string TagOfDictionary(const std::string& path);

// Whether the language of tag writes compounds as one word, so that the spell component
// accepts words put together from its words (TLorvexSpell::CompoundWords): German,
// Dutch, Danish, Norwegian, Swedish, Faroese, Icelandic.
bool FormsCompounds(std::string_view tag);

// The tags the dictionaries of dir serve, sorted: each <tag>.dct, and en_US for english.dct.
std::vector<std::string> DictionaryTags(const std::string& dir);

// What `lxspell dicts` lists, as aspell lists its dictionaries and their aliases: the tag
// of every dictionary of dir, and each language name that finds one ("deutsch", "english").
std::vector<std::string> DictionaryNames(const std::string& dir);

}  // namespace lx::lxspell
