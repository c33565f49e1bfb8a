// The thesaurus tester's operations without its window: loading a compiled thesaurus
// with the tester's log, the word lookup ("L2") and the entry lookup ("Lookup").
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lxpack/thesaurus_file/thesaurus_file.h"

namespace lx::thesc {

// Loads the file (its extension made ".THR") into b, logging "Start...", the four counts
// as they are read, and "Loaded." in every case; a read error is raised after that.
void TesterLoad(const std::string& file_name, ThesaurusBuffers& b, const std::function<void(std::string_view)>& log);

// "Lookup: 1  Index: N" (or "Lookup: 0  Index: 0"), then one line per entry link of the
// word's node: kind, code, entry, link value and the entry's topic word.
std::vector<std::string> TesterWordLookup(ThesaurusBuffers& b, std::string_view word);

// The topic word of entry number text and the words of its nouns, verbs, adjectives and
// adverbs. Raises EConvertError when text is not a whole number and EReadError when the
// file has no such entry.
struct TesterEntry {
  std::string topic;
  std::array<std::vector<std::string>, 4> lists;
};
TesterEntry TesterEntryLookup(ThesaurusBuffers& b, std::string_view text);

}  // namespace lx::thesc
