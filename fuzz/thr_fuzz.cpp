// Compiled thesauri (.thr): read the sections from the bytes, then spell the first
// nodes' words, look each up and follow its entry links to the entries' word lists, as
// the thesaurus dialog does.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/core/errors.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  ThesaurusBuffers b;
  try {
    TMemoryStream file(std::vector<std::uint8_t>(data, data + size));
    ReadThesaurusSections(file, b);
  } catch (const EReadError&) {
    return 0;
  }
  std::vector<std::string> words = {"fast", "a", ""};
  for (std::uint32_t i = 0; i < b.NodeCount && i < 32; ++i) {
    try {
      words.push_back(ThesaurusWord(b, std::uint16_t(i)));
    } catch (const EReadError&) {}
  }
  for (const std::string& w : words) {
    try {
      std::uint16_t node = 0;
      if (!ThesaurusLookup(b, w, node)) continue;
      TForwardNode found;
      found.Retrieve(node, b.NodeTable, b.LinkData);
      for (const std::uint16_t link : found.EntryLinks) {
        TEntry entry;
        entry.retrieve(std::uint16_t(link / thr::kLinkFactor), b.MasterIndex, b.IndexingData);
        (void)ThesaurusWord(b, entry.TopicNode);
        for (const auto* list : {&entry.Nouns, &entry.Verbs, &entry.Adjectives, &entry.Adverbs})
          for (const std::uint16_t n : *list) (void)ThesaurusWord(b, n);
      }
    } catch (const EReadError&) {}
  }
  return 0;
}
