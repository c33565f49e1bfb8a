// The default English thesaurus that setup builds: every word of every entry is found,
// spelled back, and links back to the entry that lists it.
#include <gtest/gtest.h>

#include "host/core/files.h"
#include "host/core/string_list.h"
#include "lxpack/thesaurus/thesaurus.h"

namespace lx {
namespace {

const std::string kData = LX_DATA_DIR;

TEST(DefaultThesaurus, EveryWordOfEveryEntryIsFound) {
  const std::string path = kData + "/lorvex.thr";
  if (!FileExists(path)) GTEST_SKIP() << "needs " << path << " (scripts/setup builds it)";
  TThesaurus t(nullptr);
  t.LoadFile(path);
  ThesaurusBuffers& b = t.Buffers();
  ASSERT_GT(b.EntryCount, 10000);
  std::size_t checked = 0;
  TEntry e;
  TForwardNode node;
  for (std::uint16_t n = 0; n < b.EntryCount; ++n) {
    e.retrieve(n, b.MasterIndex, b.IndexingData);
    const std::vector<std::uint16_t>* lists[5] = {nullptr, &e.Nouns, &e.Verbs, &e.Adjectives, &e.Adverbs};
    for (int code = 0; code < 5; ++code) {
      const std::vector<std::uint16_t> topic{e.TopicNode};
      for (const std::uint16_t at : code == 0 ? topic : *lists[code]) {
        std::string word;
        t.GetWord(word, at);
        std::uint16_t found = 0;
        ASSERT_TRUE(t.PLookup(word, found)) << "entry " << n << ": " << word;
        ASSERT_EQ(found, at) << word;
        node.Retrieve(found, b.NodeTable, b.LinkData);
        const auto link = std::uint16_t(n * 5 + code);
        ASSERT_NE(std::find(node.EntryLinks.begin(), node.EntryLinks.end(), link), node.EntryLinks.end())
            << word << " does not link to entry " << n;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 50000u);
}

// The source the thesaurus was compiled from: every topic (in lower case) and every
// listed word is found and spelled back.
TEST(DefaultThesaurus, EveryWordOfTheSourceIsFound) {
  const std::string path = kData + "/lorvex.thr", src = kData + "/lorvex-thesaurus.txt";
  if (!FileExists(path) || !FileExists(src)) GTEST_SKIP() << "needs " << path << " and " << src;
  TThesaurus t(nullptr);
  t.LoadFile(path);
  TStringList lines;
  lines.LoadFromFile(src);
  bool topic = true;
  std::size_t words = 0;
  for (int i = 1; i < lines.Count(); ++i) {
    std::string w = lines[i];
    if (w.empty()) continue;
    if (w[0] == '#') {
      topic = true;
      continue;
    }
    if (w[0] == '*') continue;
    if (topic)
      for (char& c : w)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    topic = false;
    std::uint16_t at = 0;
    ASSERT_TRUE(t.PLookup(w, at)) << w;
    std::string spelled;
    t.GetWord(spelled, at);
    ASSERT_EQ(spelled, w);
    ++words;
  }
  EXPECT_GT(words, 50000u);
}

}  // namespace
}  // namespace lx
