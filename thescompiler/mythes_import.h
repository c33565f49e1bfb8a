// Conversion of a MyThes thesaurus (the th_*.dat files of OpenOffice-style thesauri)
// into thesaurus source text. A MyThes file names its encoding on its first line, then
// holds "headword|N" lines each followed by N meaning lines "(pos)|syn|syn...", where an
// item may end in " (generic term)", " (similar term)", " (related term)" or
// " (antonym)".
//
// Each headword that is a single word becomes one entry; the synonyms of all its meanings
// are merged by part of speech, single words only, generic terms and antonyms left out.
// Headwords whose only difference is letter case share one entry. Entries are taken
// most frequent first (by a WordNet cntlist ranking when given, by the number of meanings
// with --rank senses, else in file order) until the compiled thesaurus would exceed the
// file format's limits.
//
// Thesauri of other languages are read too: French labels its parts of speech in French;
// German and Spanish label none ("-"), so each meaning's part of speech is told from its
// words' forms (capitalised: nouns; infinitives: verbs; -mente: adverbs; the others
// adjectives where the thesaurus capitalises its nouns, else nouns),
// and remarks in parentheses are taken off their items, generic terms and antonyms left out.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lx::thesc {

struct SourceEntry {
  std::string topic;                              // lower case
  std::array<std::vector<std::string>, 4> lists;  // nouns, verbs, adjectives, adverbs
  std::size_t senses = 0;                         // meanings taken
};

// The entries of a MyThes file, in order of first appearance, in the system's code page.
// Raises lx::Exception for an encoding it cannot read.
std::vector<SourceEntry> ParseMythes(std::string_view dat);

// Usage counts per lemma (lower case, blanks between words) from WordNet's cntlist.rev
// ("lemma%sense-key sense-number count" per line), summed over the lemma's senses.
std::unordered_map<std::string, std::uint64_t> ParseRanking(std::string_view cntlist);

// Source text of the entries: a title line, then per entry the topic, a specifier line
// and the words for each part of speech it has, and a "#" line.
std::string SourceText(const std::vector<SourceEntry>& entries, std::string_view title);

// ImportOptions::rank_path that ranks headwords by their number of meanings.
inline constexpr std::string_view kRankBySenses = "senses";

struct ImportOptions {
  std::string dat_path;
  std::string out_path;
  std::string rank_path;  // empty: file order; kRankBySenses: by the number of meanings
  std::size_t max_entries = 13107;
};

struct ImportResult {
  std::size_t headwords = 0;      // entries the MyThes file offers
  std::size_t ranked = 0;         // of those, with a usage count
  std::size_t entries = 0;        // entries written
  std::size_t links_dropped = 0;  // synonyms left out because their word had 255 links
  std::uint32_t nodes = 0;        // nodes of the compiled thesaurus
};

// Reads, selects and writes the source (replacing out_path in one step); log hears a
// summary line by line. Raises the platform's file errors and lx::Exception.
ImportResult ImportMythes(const ImportOptions& options, const std::function<void(std::string_view)>& log);

}  // namespace lx::thesc
