/*
 * Wraps the compiled-thesaurus reader for the tester. TesterLoad fills a ThesaurusBuffers from a
 * file, and both lookups then read only those buffers, so they need a completed load into the same
 * buffers. TesterWordLookup goes from a word to its node and decodes each of the node's entry
 * links into an entry number and a kind, showing that entry's topic word. TesterEntryLookup goes
 * the other way, from an entry number to the words of its topic and its four lists.
 */
#include "thescompiler/thesaurus_tester.h"

#include "host/core/errors.h"
#include "host/core/text_functions.h"

namespace lx::thesc {

void TesterLoad(const std::string& file_name, ThesaurusBuffers& b, const std::function<void(std::string_view)>& log) {
  log("Start...");
  try {
    ReadThesaurusFile(ThesaurusFilePath(file_name), b, [&](ThesaurusSection section, std::uint32_t count) {
      static const char* const labels[] = {
          "   Nodes:         ", "   Link Size:     ", "   Index Entries: ", "   Indexing Size: "};
      // The label is picked by the section the reader reports, so the four labels must stay in
      // ThesaurusSection's order.
      log(labels[int(section)] + std::to_string(count));
    });
  } catch (...) {
    // "Loaded." is logged on failure too, and the error is then passed on unchanged.
    log("Loaded.");
    throw;
  }
  log("Loaded.");
}

std::vector<std::string> TesterWordLookup(ThesaurusBuffers& b, std::string_view word) {
  std::uint16_t index = 0;
  const bool found = ThesaurusLookup(b, word, index);
  std::vector<std::string> lines{"Lookup: " + std::string(found ? "1" : "0") + "  Index: " + std::to_string(index)};
  if (!found) return lines;
  static const char* const prefixes[] = {"Context ", "Nouns   ", "Verbs   ", "Adj.    ", "Adv.    "};
  TForwardNode node;
  node.Retrieve(index, b.NodeTable, b.LinkData);
  TEntry entry;
  for (const std::uint16_t v : node.EntryLinks) {
    // A link value holds the compiler's entry * 5 + part-of-speech code. The quotient is the entry
    // and the remainder picks the prefix; for example, 37 gives entry 7 and code 2, "Verbs".
    entry.retrieve(std::uint16_t(v / thr::kLinkFactor), b.MasterIndex, b.IndexingData);
    lines.push_back(prefixes[v % thr::kLinkFactor] + std::to_string(v % thr::kLinkFactor) + " " +
                    std::to_string(v / thr::kLinkFactor) + " " + std::to_string(v) + " " +
                    ThesaurusWord(b, entry.TopicNode));
  }
  return lines;
}

TesterEntry TesterEntryLookup(ThesaurusBuffers& b, std::string_view text) {
  const std::int32_t number = StrToInt(text);
  // Entry numbers are 16 bits: a larger one is no entry of any file, not another entry.
  if (number < 0 || number > 0xFFFF) throw EReadError();
  TEntry entry;
  entry.retrieve(std::uint16_t(number), b.MasterIndex, b.IndexingData);
  TesterEntry result;
  result.topic = ThesaurusWord(b, entry.TopicNode);
  const std::vector<std::uint16_t>* lists[4] = {&entry.Nouns, &entry.Verbs, &entry.Adjectives, &entry.Adverbs};
  for (int k = 0; k < 4; ++k)
    for (const std::uint16_t node : *lists[k]) result.lists[k].push_back(ThesaurusWord(b, node));
  return result;
}

}  // namespace lx::thesc
