#include <gtest/gtest.h>

#include "host/core/errors.h"
#include "tests/thesaurus/thes_fixture.h"

namespace lx {
namespace {

using testing::node_word;
using testing::put16;
using testing::RawThesaurus;
using testing::TempDir;

// Only the words cat and catalog: catalog's links sit on its second a, with l, o, g
// hanging below as a chain of single children.
class CatCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::load_thr(testing::compile_source(dir, testing::source({"cat", "*Part of speech:NOUN", "catalog"})), b);
  }
  std::uint16_t node_of(std::string_view word) {
    std::uint16_t index = 0;
    EXPECT_TRUE(ThesaurusLookup(b, word, index)) << word;
    return index;
  }
  TForwardNode node(std::uint16_t index) {
    TForwardNode n;
    n.Retrieve(index, b.NodeTable, b.LinkData);
    return n;
  }
  TempDir dir;
  ThesaurusBuffers b;
};

TEST_F(CatCatalog, WordsAreFoundAndNothingElse) {
  const struct {
    const char* word;
    bool found;
  } cases[] = {{"cat", true},     {"catalog", true},  {"cata", false}, {"catalogs", false},
               {"catalo", false}, {"catalox", false}, {"", false},     {"c", false},
               {"ca", false},     {"Cat", false},     {"dog", false}};
  for (const auto& c : cases) {
    std::uint16_t index = 777;
    EXPECT_EQ(ThesaurusLookup(b, c.word, index), c.found) << c.word;
    if (c.found)
      EXPECT_EQ(ThesaurusWord(b, index), c.word);
    else
      EXPECT_EQ(index, 777) << c.word;
  }
}

TEST_F(CatCatalog, WordNodesAndRaisedTail) {
  const TForwardNode cat = node(node_of("cat"));
  EXPECT_EQ(cat.Letter, 't');
  EXPECT_TRUE(cat.EndOfWord);
  EXPECT_FALSE(cat.Raised);
  EXPECT_EQ(cat.EntryLinks, std::vector<std::uint16_t>{0});

  const TForwardNode catalog = node(node_of("catalog"));
  EXPECT_EQ(catalog.Letter, 'a');
  EXPECT_TRUE(catalog.Raised);
  EXPECT_FALSE(catalog.EndOfWord);
  EXPECT_TRUE(catalog.HasParent);
  EXPECT_TRUE(catalog.SingleChild);
  EXPECT_EQ(catalog.EntryLinks, std::vector<std::uint16_t>{1});

  // The tail: single children without parent references, the last without children.
  std::string tail;
  TForwardNode t = node(catalog.ChildNode);
  for (;;) {
    tail.push_back(t.Letter);
    EXPECT_FALSE(t.HasParent || t.EndOfWord || t.Raised) << tail;
    EXPECT_TRUE(t.EntryLinks.empty());
    if (!t.SingleChild) break;
    t = node(t.ChildNode);
  }
  EXPECT_EQ(tail, "log");
  EXPECT_TRUE(t.Children.empty());

  // The c below the root: one child, a parent, no word and so no entry links.
  const TForwardNode root = node(0);
  ASSERT_EQ(root.Children.size(), 1u);
  const TForwardNode c = node(root.Children[0]);
  EXPECT_EQ(c.Letter, 'c');
  EXPECT_TRUE(c.SingleChild && c.HasParent);
  EXPECT_EQ(c.Children.size(), 1u);
  EXPECT_TRUE(c.EntryLinks.empty());
}

TEST(ThesaurusEntries, EntryListsLeadToTheirWords) {
  TempDir dir;
  ThesaurusBuffers b;
  testing::load_thr(
      testing::compile_source(
          dir, testing::source({"small", "*Part of speech:ADJECTIVE", "little", "#", "tiny",
                                "*Part of speech:ADJECTIVE", "little", "#", "Big", "*Part of speech:NOUN", "large",
                                "huge", "*Part of speech:VERB", "grow", "*Part of speech:ADVERB", "largely"})),
      b);
  EXPECT_EQ(b.EntryCount, 3);
  TEntry e;
  e.retrieve(2, b.MasterIndex, b.IndexingData);
  const auto words = [&](const std::vector<std::uint16_t>& nodes) {
    std::vector<std::string> out;
    for (std::uint16_t n : nodes) out.push_back(ThesaurusWord(b, n));
    return out;
  };
  EXPECT_EQ(ThesaurusWord(b, e.TopicNode), "big");
  EXPECT_EQ(words(e.Nouns), (std::vector<std::string>{"large", "huge"}));
  EXPECT_EQ(words(e.Verbs), std::vector<std::string>{"grow"});
  EXPECT_TRUE(e.Adjectives.empty());
  EXPECT_EQ(words(e.Adverbs), std::vector<std::string>{"largely"});

  // little is an adjective of entries 0 and 1: link values 3 and 8.
  std::uint16_t little = 0;
  ASSERT_TRUE(ThesaurusLookup(b, "little", little));
  TForwardNode n;
  n.Retrieve(little, b.NodeTable, b.LinkData);
  EXPECT_EQ(n.EntryLinks, (std::vector<std::uint16_t>{3, 8}));
}

// Every cut of a sound file fails with the read error.
TEST(ThesaurusDamage, EveryTruncationIsAReadError) {
  TempDir dir;
  const std::string whole =
      ReadFileBytes(testing::compile_source(dir, testing::source({"a", "*Part of speech:NOUN", "b"})));
  ASSERT_EQ(whole.size(), 224u);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    TMemoryStream m;
    m.WriteBuffer(whole.data(), size);
    m.SetPosition(0);
    ThesaurusBuffers b;
    EXPECT_THROW(ReadThesaurusSections(m, b), EReadError) << size;
  }
}

// Counts far larger than the file fail at once instead of reserving memory for them.
TEST(ThesaurusDamage, HugeCountsFailBeforeReading) {
  for (std::size_t at : {thr::kHeaderSize, thr::kHeaderSize + 4 + 4 * 3}) {
    RawThesaurus raw;
    raw.nodes = {node_word('!', 0, 0), 0, 0};
    raw.links = std::string(17, '\0');
    std::string bytes = raw.bytes();
    bytes.replace(at, 4, "\xFF\xFF\xFF\xFF");
    TMemoryStream m;
    m.WriteBuffer(bytes.data(), bytes.size());
    m.SetPosition(0);
    ThesaurusBuffers b;
    EXPECT_THROW(ReadThesaurusSections(m, b), EReadError);
    EXPECT_LT(b.NodeTable.Bytes().size() + b.LinkData.Bytes().size(), 1000u);
  }
}

// Hand-made files whose indices, offsets or chains point where they must not.
TEST(ThesaurusDamage, HostileNodesAndEntries) {
  using namespace thr;
  std::string root_to_1;  // root: one child, node 1
  put16(root_to_1, 1);
  const auto record = [](std::initializer_list<std::uint16_t> values, std::string prefix = {}) {
    for (std::uint16_t v : values) put16(prefix, v);
    return prefix;
  };

  struct Case {
    const char* name;
    RawThesaurus raw;
    std::string lookup;  // looked up: false or the read error, never a hang
    bool lookup_throws;
    std::uint16_t word;  // GetWord of this node raises the read error
  };
  std::vector<Case> cases;
  // a (node 1) ends a word and names node 2 as parent; node 2 names node 1.
  cases.push_back(
      {"cyclic parents",
       {{node_word('!', kSingleChild, 0), node_word('a', kEndOfWord | kHasParent, 2), node_word('b', kHasParent, 8)},
        root_to_1 + std::string(1, '\0') + record({2}) + std::string(1, '\1') + record({0}) + std::string(1, '\0') +
            record({1}),
        {},
        {}},
       "ab",
       false,
       1});
  // a (node 1) is raised; its tail b (node 2) is its own single child.
  cases.push_back(
      {"cyclic tail",
       {{node_word('!', kSingleChild, 0), node_word('a', kRaised | kSingleChild, 2), node_word('b', kSingleChild, 7)},
        root_to_1 + record({2}) + std::string(1, '\1') + record({0}) + record({2}),
        {},
        {}},
       "abbbbbbbbbbbbbbbbbbbbb",
       false,
       1});
  // The root's only child is the root itself.
  cases.push_back({"root below itself",
                   {{node_word('!', kSingleChild, 0), node_word('a', 0, 0)}, record({0}), {}, {}},
                   "!!!!!!!!!!!!!!!!",
                   false,
                   0});
  // A child index past the node table.
  cases.push_back({"child outside the table", {{node_word('!', kSingleChild, 0)}, record({9}), {}, {}}, "a", true, 0});
  // A linking record offset past the link data.
  cases.push_back({"offset outside the link data",
                   {{node_word('!', kSingleChild, 0), node_word('a', kEndOfWord, 0xFFFFF)}, record({1}), {}, {}},
                   "a",
                   true,
                   1});
  // A child count larger than the record.
  cases.push_back({"count past the end", {{node_word('!', 0, 0)}, std::string(1, '\x7F'), {}, {}}, "a", true, 0});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThesaurusBuffers b;
    c.raw.load(b);
    std::uint16_t index = 5;
    if (c.lookup_throws) {
      EXPECT_THROW(ThesaurusLookup(b, c.lookup, index), EReadError);
    } else {
      EXPECT_FALSE(ThesaurusLookup(b, c.lookup, index));
      EXPECT_EQ(index, 5);
    }
    if (c.word != 0) {
      EXPECT_THROW(ThesaurusWord(b, c.word), EReadError);
    }
  }
}

TEST(ThesaurusDamage, EntriesOutsideTheirBuffers) {
  RawThesaurus raw;
  raw.nodes = {node_word('!', 0, 0)};
  raw.links = std::string(1, '\0');
  // Entry 0: topic 0, one noun, word lists at offset 1000 of a 2-byte indexing part.
  raw.master = std::string(14, '\0');
  raw.master[2] = 1;
  raw.master[10] = char(0xE8);
  raw.master[11] = 0x03;
  raw.indexing = std::string(2, '\0');
  ThesaurusBuffers b;
  raw.load(b);
  TEntry e;
  EXPECT_THROW(e.retrieve(0, b.MasterIndex, b.IndexingData), EReadError);
  EXPECT_THROW(e.retrieve(1, b.MasterIndex, b.IndexingData), EReadError);
  EXPECT_THROW(ThesaurusWord(b, 3), EReadError);
}

}  // namespace
}  // namespace lx
