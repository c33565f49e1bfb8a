/*
 * Maps a name a user or program gives to a dictionary file of a data folder, and file names back
 * to tags. CanonicalTag folds encoding suffixes, hyphens, case, ispell's trailing 8 and the
 * table's language names into one tag. FindLanguageDictionary tries the name's file, then its
 * tag's, then the language's own region, then any region of the language from DictionaryTags.
 * StemOf and TagOfDictionary make english.dct the file of en_US.
 */
#include "tools/lxspell/dictionary_names.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "host/core/code_page.h"

namespace lx::lxspell {

namespace {

namespace fs = std::filesystem;

// en_US's dictionary is stored under kDefaultStem rather than under its tag; StemOf and
// TagOfDictionary translate between the two.
constexpr std::string_view kDefaultTag = "en_US";
constexpr std::string_view kDefaultStem = "english";

// The names ispell, aspell and Emacs users give languages, and the tag each stands for.
struct LanguageName {
  std::string_view name, tag;
};
constexpr LanguageName kLanguageNames[] = {
    {"default", "en_US"},      {"english", "en_US"},    {"american", "en_US"},   {"british", "en_GB"},
    {"canadian", "en_CA"},     {"german", "de_DE"},     {"deutsch", "de_DE"},    {"ngerman", "de_DE"},
    {"ogerman", "de_DE_1901"}, {"swiss", "de_CH"},      {"french", "fr_FR"},     {"francais", "fr_FR"},
    {"spanish", "es_ES"},      {"espanol", "es_ES"},    {"castellano", "es_ES"}, {"italian", "it_IT"},
    {"italiano", "it_IT"},     {"portuguese", "pt_PT"}, {"portugues", "pt_PT"},  {"brazilian", "pt_BR"},
    {"dutch", "nl_NL"},        {"nederlands", "nl_NL"}, {"danish", "da_DK"},     {"dansk", "da_DK"},
    {"norwegian", "nb_NO"},    {"norsk", "nb_NO"},      {"bokmal", "nb_NO"},     {"nynorsk", "nn_NO"},
    {"swedish", "sv_SE"},      {"svenska", "sv_SE"},    {"irish", "ga_IE"},      {"gaeilge", "ga_IE"},
    {"gaelic", "gd_GB"},       {"faroese", "fo_FO"},
};

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string StemOf(std::string_view tag) { return tag == kDefaultTag ? std::string(kDefaultStem) : std::string(tag); }

}  // namespace

// Accepted names are 1 to 64 characters of letters, digits, '_', '-', '@' and '.', with no "..",
// so no path separator can appear in one.
bool IsPlainDictionaryName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '@' || c == '.';
  }) && name.find("..") == std::string_view::npos;
}

std::string CanonicalTag(std::string_view name) {
  // Cutting at the first '.' or '@' also drops the rest of a name like "en_US.UTF-8", leaving
  // "en_US".
  name = name.substr(0, name.find_first_of(".@"));  // en_US.UTF-8, de_DE@euro
  std::string lower = AsciiLowerCase(name);
  std::replace(lower.begin(), lower.end(), '-', '_');
  // "castellano8" becomes "castellano", which the table maps to es_ES.
  if (!lower.empty() && lower.back() == '8') lower.pop_back();  // ispell's 8-bit names: deutsch8
  for (const auto& n : kLanguageNames)
    if (lower == n.name) return std::string(n.tag);
  // language in lower case, region in upper case, what follows as given (de_DE_1901)
  std::string tag = lower;
  // Only the part between the first and second '_' is upper-cased: "de-de" becomes "de_de", then
  // "de_DE"; "de_de_1901" becomes "de_DE_1901". std::min keeps the bound at the end when there is
  // no second '_'.
  const std::size_t bar = tag.find('_');
  if (bar != std::string::npos) {
    const std::size_t end = tag.find('_', bar + 1);
    for (std::size_t i = bar + 1; i < std::min(end, tag.size()); ++i)
      if (tag[i] >= 'a' && tag[i] <= 'z') tag[i] = char(tag[i] - 'a' + 'A');
  }
  return tag;
}

DictionaryMatch FindLanguageDictionary(const std::string& dir, std::string_view name) {
  if (!IsPlainDictionaryName(name)) return {};
  const fs::path folder(dir);
  // The name as given is tried first, so "english" finds english.dct directly; "deutsch" then
  // tries de_DE.dct.
  for (const std::string& stem : {std::string(name), StemOf(CanonicalTag(name))})
    if (IsFile(folder / (stem + ".dct"))) return {(folder / (stem + ".dct")).string(), false};
  const std::string tag = CanonicalTag(name);
  const std::string language = tag.substr(0, tag.find('_'));
  if (language.empty()) return {};
  // A bare language ("de") served by its default region is not reported as another region; "de_AT"
  // served by de_DE.dct is.
  const bool language_only = language == tag;
  // the language's own region first (de_DE for de), then any other by name
  std::string own = language + "_";
  for (char c : language) own += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  // English's own region is en_US, not "en_EN", so its file is english.dct.
  if (language == "en") own = std::string(kDefaultTag);
  if (IsFile(folder / (StemOf(own) + ".dct"))) return {(folder / (StemOf(own) + ".dct")).string(), !language_only};
  // The tags come sorted, so the first tag that begins with the language and '_' wins.
  for (const std::string& t : DictionaryTags(dir))
    if (t.rfind(language + "_", 0) == 0) return {(folder / (StemOf(t) + ".dct")).string(), !language_only};
  return {};
}

bool FormsCompounds(std::string_view tag) {
  // Canonicalising first lets "deutsch", "de-DE" and "de" all count as German.
  const std::string language = CanonicalTag(tag).substr(0, CanonicalTag(tag).find('_'));
  for (const char* l : {"de", "nl", "da", "nb", "nn", "no", "sv", "fo", "is"})
    if (language == l) return true;
  return false;
}

std::string TagOfDictionary(const std::string& path) {
  const std::string stem = fs::path(path).stem().string();
  return stem == kDefaultStem ? std::string(kDefaultTag) : stem;
}

std::vector<std::string> DictionaryTags(const std::string& dir) {
  std::vector<std::string> tags;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".dct" || !entry.is_regular_file(ec)) continue;
    // Files whose names would fail IsPlainDictionaryName are left out, since
    // FindLanguageDictionary could never look them up.
    if (const std::string tag = TagOfDictionary(entry.path().string()); IsPlainDictionaryName(tag)) tags.push_back(tag);
  }
  std::sort(tags.begin(), tags.end());
  // Duplicates arise when both english.dct and en_US.dct exist, as both serve en_US.
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  return tags;
}

std::vector<std::string> DictionaryNames(const std::string& dir) {
  std::vector<std::string> names = DictionaryTags(dir);
  for (const auto& n : kLanguageNames) {
    const DictionaryMatch match = FindLanguageDictionary(dir, n.name);
    // A name whose only match is another region is left out: "british" with only english.dct gets
    // other_region true.
    if (!match.path.empty() && !match.other_region) names.emplace_back(n.name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace lx::lxspell
