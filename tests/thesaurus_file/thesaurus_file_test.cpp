#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// Every cut of a sound file fails with the read error, from a stream and from a file,
// and leaves nothing loaded where a file was before.
TEST(ThesaurusDamage, EveryTruncationIsAReadError) {
  TempDir dir;
  const std::string path = testing::compile_source(dir, testing::source({"a", "*Part of speech:NOUN", "b"}));
  const std::string whole = ReadFileBytes(path);
  ASSERT_EQ(whole.size(), 224u);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    TMemoryStream m;
    m.WriteBuffer(whole.data(), size);
    m.SetPosition(0);
    ThesaurusBuffers b;
    testing::load_thr(path, b);
    EXPECT_THROW(ReadThesaurusSections(m, b), EReadError);
    EXPECT_EQ(b.NodeCount, 0u);
    EXPECT_TRUE(b.NodeTable.Bytes().empty());

    const std::string cut = dir.file("cut.thr");
    WriteFileAtomically(cut, whole.substr(0, size));
    testing::load_thr(path, b);
    EXPECT_THROW(ReadThesaurusFile(cut, b), EReadError);
    EXPECT_EQ(b.NodeCount, 0u);
    EXPECT_FALSE(b.Mapped());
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

// Hand-made files whose indices, offsets or chains point where they must not: each is
// refused whole as it loads, from a stream and from a file, and what was loaded before
// is gone.
TEST(ThesaurusDamage, DamagedRecordsAreRefusedWhole) {
  using namespace thr;
  const auto record = [](std::initializer_list<std::uint16_t> values, std::string prefix = {}) {
    for (std::uint16_t v : values) put16(prefix, v);
    return prefix;
  };
  const std::string none(1, '\0');                  // a count byte of 0
  const std::string root_to_1 = record({1});        // the root's single child, node 1
  const std::uint32_t root = node_word('!', kSingleChild, 0);
  const auto entry = [](std::uint16_t topic, std::uint16_t nouns, std::uint32_t offset) {
    std::string m;
    put16(m, topic);
    put16(m, nouns);
    m += std::string(6, '\0');
    testing::put32(m, offset);
    return m;
  };

  struct Case {
    const char* name;
    RawThesaurus raw;
    const char* why;  // in the error's message
  };
  const Case cases[] = {
      {"no nodes", {{}, {}, {}, {}}, "no root node"},
      // a (node 1) ends a word and names node 2 as parent; node 2 names node 1.
      {"cyclic parents",
       {{root, node_word('a', kEndOfWord | kHasParent, 2), node_word('b', kHasParent, 6)},
        root_to_1 + none + record({2}) + none + none + record({1}),
        {},
        {}},
       "parents runs in a circle"},
      // a (node 1) is raised; its tail b (node 2) is its own single child.
      {"cyclic tail",
       {{root, node_word('a', kRaised | kSingleChild, 2), node_word('b', kSingleChild, 5)},
        root_to_1 + record({2}) + none + record({2}),
        {},
        {}},
       "tail runs in a circle"},
      {"child outside the table", {{root}, record({9}), {}, {}}, "names a node past the node table"},
      {"parent outside the table",
       {{root, node_word('a', kHasParent, 2)}, root_to_1 + none + record({7}), {}, {}},
       "names a node past the node table"},
      {"offset outside the link data",
       {{root, node_word('a', kEndOfWord, 0xFFFFF)}, root_to_1, {}, {}},
       "runs past the link data"},
      {"count past the end", {{node_word('!', 0, 0)}, std::string(1, '\x7F'), {}, {}}, "runs past the link data"},
      {"links past the end",
       {{root, node_word('a', kEndOfWord, 2)}, root_to_1 + none + std::string(1, '\x03') + record({0}), {}, {}},
       "runs past the link data"},
      // a links to entry 1 as its topic (link value 5); there is no entry at all.
      {"link to no entry",
       {{root, node_word('a', kEndOfWord, 2)}, root_to_1 + none + std::string(1, '\1') + record({5}), {}, {}},
       "names no entry"},
      // Entry 0: one noun, its list at offset 1000 of a 2-byte indexing part.
      {"word lists outside",
       {{node_word('!', 0, 0)}, none, entry(0, 1, 1000), std::string(2, '\0')},
       "run past the indexing information"},
      {"topic outside the table",
       {{node_word('!', 0, 0)}, none, entry(5, 0, 0), {}},
       "topic is past the node table"},
      {"listed node outside the table",
       {{node_word('!', 0, 0)}, none, entry(0, 1, 0), record({3})},
       "lists a node past the node table"},
  };

  TempDir dir;
  const std::string sound = testing::compile_source(dir, testing::source({"a", "*Part of speech:NOUN", "b"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refused = [&](const std::function<void(ThesaurusBuffers&)>& load) {
      ThesaurusBuffers b;
      testing::load_thr(sound, b);
      try {
        load(b);
        ADD_FAILURE() << "loaded";
      } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
      }
      EXPECT_EQ(b.NodeCount, 0u);
      EXPECT_TRUE(b.LinkData.Bytes().empty());
      std::uint16_t index = 0;
      EXPECT_THROW(ThesaurusLookup(b, "a", index), EReadError);  // nothing loaded
    };
    refused([&](ThesaurusBuffers& b) { c.raw.load(b); });
    const std::string path = dir.file("damaged.thr");
    WriteFileAtomically(path, c.raw.bytes());
    refused([&](ThesaurusBuffers& b) { ReadThesaurusFile(path, b); });
  }
}

// What a walk can meet in a file that is odd but not damaged: the downward walk is bounded
// by the word, so a node below itself loads and is no word.
TEST(ThesaurusDamage, ARootBelowItselfLoadsAndFindsNothing) {
  RawThesaurus raw;
  std::string links;
  put16(links, 0);
  raw.nodes = {node_word('!', thr::kSingleChild, 0)};
  raw.links = links;
  ThesaurusBuffers b;
  raw.load(b);
  for (const char* word : {"!", "!!!!!!!!!!!!!!!!", "a"}) {
    std::uint16_t index = 5;
    EXPECT_FALSE(ThesaurusLookup(b, word, index)) << word;
    EXPECT_EQ(index, 5);
  }
  EXPECT_EQ(ThesaurusWord(b, 0), "!");
}

// Indices a caller hands in are tested against their tables; the file's own were tested
// as it loaded.
TEST(ThesaurusDamage, IndicesPastTheirTablesAreReadErrors) {
  TempDir dir;
  ThesaurusBuffers b;
  testing::load_thr(testing::compile_source(dir, testing::source({"a", "*Part of speech:NOUN", "b"})), b);
  ASSERT_EQ(b.EntryCount, 1);
  TEntry e;
  EXPECT_NO_THROW(e.retrieve(0, b.MasterIndex, b.IndexingData));
  EXPECT_THROW(e.retrieve(1, b.MasterIndex, b.IndexingData), EReadError);
  TReverseNode n;
  EXPECT_THROW(n.Retrieve(std::uint16_t(b.NodeCount), b.NodeTable, b.LinkData), EReadError);
  EXPECT_THROW(ThesaurusWord(b, std::uint16_t(b.NodeCount)), EReadError);

  ThesaurusBuffers empty;
  std::uint16_t index = 0;
  EXPECT_THROW(ThesaurusLookup(empty, "a", index), EReadError);
  EXPECT_FALSE(ThesaurusLookup(empty, "", index));
  EXPECT_THROW(ThesaurusWord(empty, 0), EReadError);
  EXPECT_THROW(e.retrieve(0, empty.MasterIndex, empty.IndexingData), EReadError);
  EXPECT_THROW(ReadThesaurusFile(dir.path(), empty), EFOpenError);  // a directory
}

// A file is mapped, and reads as the same file read from a stream; the sections stay
// valid when the buffers move, and unmapped when they are cleared.
TEST(ThesaurusFile, MappedReadsAsTheStreamAndMoves) {
  TempDir dir;
  const std::string path = testing::compile_source(
      dir, testing::source({"small", "*Part of speech:ADJECTIVE", "little", "tiny", "#", "catalog",
                            "*Part of speech:NOUN", "list", "cat"}));
  ThesaurusBuffers mapped;
  testing::load_thr(path, mapped);
  EXPECT_TRUE(mapped.Mapped());
  ThesaurusBuffers streamed;
  TFileStream f(path, fmOpenRead);
  ReadThesaurusSections(f, streamed);
  EXPECT_FALSE(streamed.Mapped());
  for (ThesaurusBytes ThesaurusBuffers::*s : {&ThesaurusBuffers::NodeTable, &ThesaurusBuffers::LinkData,
                                               &ThesaurusBuffers::MasterIndex, &ThesaurusBuffers::IndexingData}) {
    const auto x = (mapped.*s).Bytes();
    const auto y = (streamed.*s).Bytes();
    EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end()));
  }
  ThesaurusBuffers moved = std::move(mapped);
  EXPECT_EQ(mapped.NodeCount, 0u);
  EXPECT_FALSE(mapped.Mapped());
  for (const char* word : {"small", "little", "tiny", "catalog", "list", "cat"}) {
    std::uint16_t a = 0, b = 1;
    ASSERT_TRUE(ThesaurusLookup(moved, word, a)) << word;
    ASSERT_TRUE(ThesaurusLookup(streamed, word, b)) << word;
    EXPECT_EQ(a, b);
    EXPECT_EQ(ThesaurusWord(moved, a), word);
  }
  moved.Clear();
  EXPECT_FALSE(moved.Mapped());
  EXPECT_EQ(moved.NodeCount, 0u);
}

}  // namespace
}  // namespace lx
