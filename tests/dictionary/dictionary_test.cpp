/*
 * Tests load, unload, lookup and the refusal of damaged files for TDictionary. The dictionaries
 * are either compiled from word lists in a scratch directory or laid out byte by byte by handmade.
 * Lookups need a successful load() first. unload() drops the words but keeps the character set of
 * the last good load. A dictionary may be split into several sub-dictionaries, and each word lives
 * in exactly one of them. A damaged file raises EReadError and leaves nothing loaded, while a
 * missing file only makes load() return false.
 */
#include "lxpack/dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "../support/dict_fixture.h"
#include "refused_file.h"
#include "host/core/errors.h"
#include "host/core/streams.h"
#include "host/core/string_list.h"

namespace lx {
namespace {

using testing::ScratchDir;

// Each test gets its own scratch directory and a loaded dictionary of eight words, including a
// capitalised one and one holding the byte 0xE9.
class DictionaryLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::compile_words(dir_, {"a", "cat", "cats", "car", "care", "dog", "Zurich", "\xE9t\xE9"});
    // The path is known only after compiling, so the dictionary is built with an empty name and
    // the name is set here.
    dict_.FileName = path_;
    ASSERT_TRUE(dict_.load());
  }
  ScratchDir dir_;
  std::string path_;
  TDictionary dict_{""};
};

// ExistsLength returns the length of the longest prefix that is a path in the dictionary: "catsup"
// gives 4 through "cats", and "carx" gives 3. Lookup is case-sensitive, so "Cat" and "zurich" give
// 0.
TEST_F(DictionaryLookup, ExistsAndExistsLength) {
  struct Case {
    const char* word;
    bool exists;
    std::uint16_t length;
    bool is_word;
  } cases[] = {
      {"", false, 0, false},       {"a", true, 1, true},        {"cat", true, 3, true},       {"cats", true, 4, true},
      {"ca", false, 2, false},     {"catsup", false, 4, false}, {"carx", false, 3, false},    {"Cat", false, 0, false},
      {"zurich", false, 0, false}, {"Zurich", true, 6, true},   {"\xE9t\xE9", true, 3, true}, {"qq", false, 0, false},
      {"do", false, 2, false},
  };
  for (const Case& c : cases) {
    // is_word starts as the opposite of the expected value, so the check proves that ExistsLength
    // writes it rather than leaving it as it was.
    bool is_word = !c.is_word;
    EXPECT_EQ(dict_.exists(c.word), c.exists) << c.word;
    EXPECT_EQ(dict_.ExistsLength(c.word, is_word), c.length) << c.word;
    EXPECT_EQ(is_word, c.is_word) << c.word;
  }
}

TEST_F(DictionaryLookup, CharacterSetSurvivesUnload) {
  EXPECT_TRUE(dict_.InCharSet('c'));
  EXPECT_TRUE(dict_.InCharSet('\xE9'));
  EXPECT_FALSE(dict_.InCharSet('q'));
  // After unload the words are gone, but InCharSet still answers from the character set read by
  // the last load.
  dict_.unload();
  EXPECT_TRUE(dict_.InCharSet('c'));
  EXPECT_FALSE(dict_.exists("cat"));
  TDictionary fresh(path_);
  EXPECT_FALSE(fresh.InCharSet('c'));  // nothing is known before the first load
}

TEST_F(DictionaryLookup, AFailedLoadLeavesNothingOfTheDamagedFile) {
  // A file whose character set reads whole ("q", "x", "z") but whose last block ends early.
  const std::string good = ReadFileBytes(testing::compile_words(dir_, {"quiz", "zax"}, "other.dct"));
  // Cutting three bytes damages only the last block, so the character set at the front still reads
  // whole before the load fails.
  const std::string damaged = good.substr(0, good.size() - 3);
  // A load on a loaded dictionary does not read the file again, so dict_ is unloaded first to make
  // it read the damaged bytes.
  dict_.unload();
  WriteFileAtomically(path_, damaged);
  TDictionary fresh(path_);
  for (TDictionary* d : {&dict_, &fresh}) {
    EXPECT_THROW(d->load(), EReadError);
    EXPECT_FALSE(d->Loaded());
    EXPECT_TRUE(d->SubDictionaries().empty());
    EXPECT_FALSE(d->InCharSet('q'));
    EXPECT_FALSE(d->exists("zax"));
  }
  // The failed load did not replace the earlier character set with the damaged file's one.
  EXPECT_TRUE(dict_.InCharSet('c'));  // still the character set of the last good load
  EXPECT_TRUE(fresh.CharacterSet().empty());
  WriteFileAtomically(path_, good);
  ASSERT_TRUE(dict_.load());
  EXPECT_EQ(dict_.SubDictionaries().size(), 1u);
  EXPECT_TRUE(dict_.exists("zax"));
}

TEST_F(DictionaryLookup, LoadReadsOnceUntilUnloaded) {
  TDictionary d(path_);
  ASSERT_TRUE(d.load());
  std::filesystem::remove(path_);
  // load() returns true at once while the dictionary is loaded, even though the file is now gone.
  EXPECT_TRUE(d.load());  // already loaded: the file is not read again
  EXPECT_TRUE(d.exists("dog"));
  d.unload();
  // A missing file makes load() return false without throwing.
  EXPECT_FALSE(d.load());  // now the file is gone
  EXPECT_FALSE(d.Loaded());
}

TEST(Dictionary, SubDictionariesTogetherHoldEveryWordOnce) {
  ScratchDir dir;
  std::vector<std::string> words;
  std::mt19937 rng(7);
  for (char first = 'a'; first <= 'h'; ++first)
    for (int i = 0; i < 6; ++i) {
      std::string w(1, first);
      // Six words per first letter 'a' to 'h', each with five random letters from a fixed seed, so
      // every run sees the same list.
      for (int k = 0; k < 5; ++k) w.push_back(char('a' + rng() % 26));
      words.push_back(w);
    }
  // The limit of 100 bounds the node area of each sub-dictionary, as the check below shows, and
  // forces the 48 words into several blocks.
  TDictionary d(testing::compile_words(dir, words, "split.dct", 100));
  ASSERT_TRUE(d.load());
  ASSERT_GT(d.SubDictionaries().size(), 1u);
  for (const auto& sub : d.SubDictionaries()) EXPECT_LE(sub->NodeArea().size(), 100u);
  for (const std::string& w : words) {
    int holders = 0;
    // A bool adds 0 or 1, so holders counts the sub-dictionaries that hold the word.
    for (const auto& sub : d.SubDictionaries()) holders += sub->exists(w);
    EXPECT_EQ(holders, 1) << w;
    bool is_word = false;
    EXPECT_EQ(d.ExistsLength(w, is_word), w.size());
    EXPECT_TRUE(is_word) << w;
  }
  // Every word has exactly six letters, so a seven-letter word built from one of them cannot be
  // present.
  EXPECT_FALSE(d.exists(words[0] + "s"));
}

TEST(Dictionary, ABlockReadFromAStreamAnswersAsTheMappedFile) {
  ScratchDir dir;
  std::vector<std::string> words;
  for (char first = 'a'; first <= 'f'; ++first)
    for (const char* rest : {"", "at", "ats", "ore", "orest"}) words.push_back(first + std::string(rest));
  // A limit of 12 nodes splits these 30 words into several blocks.
  const std::string path = testing::compile_words(dir, words, "split.dct", 12);
  TDictionary mapped(path);
  ASSERT_TRUE(mapped.load());
  ASSERT_GT(mapped.SubDictionaries().size(), 1u);
  TFileStream stream(path, fmOpenRead);
  // The stream is positioned after the header to read the sub-dictionary count and the character
  // set size. It then skips the character set so that each TSubDictionary::load reads the next
  // block in turn.
  stream.SetPosition(std::int64_t(dct::kHeaderSize));
  const std::uint8_t count = stream.ReadByte();
  const std::uint8_t charset_size = stream.ReadByte();
  stream.SetPosition(stream.Position() + charset_size);
  ASSERT_EQ(count, mapped.SubDictionaries().size());
  for (std::size_t s = 0; s < count; ++s) {
    TSubDictionary read;
    read.load(stream);
    const TSubDictionary& in_place = *mapped.SubDictionaries()[s];
    EXPECT_EQ(read.FirstLetters(), in_place.FirstLetters());
    for (std::string w : words)
      for (std::string probe : {w, w + "s", w.substr(0, w.size() - 1)}) {
        // a and b start with different values, so equality proves that both calls wrote them.
        bool a = false, b = true;
        EXPECT_EQ(read.exists(probe), in_place.exists(probe)) << probe;
        EXPECT_EQ(read.ExistsLength(probe, a), in_place.ExistsLength(probe, b)) << probe;
        EXPECT_EQ(a, b) << probe;
      }
  }
  // Nothing is left after the last block: the blocks and their prefix make up the whole file.
  EXPECT_EQ(stream.Remaining(), 0);
}

TEST(Dictionary, ALoadedDictionaryKeepsItsWordsWhenTheFileIsReplaced) {
  ScratchDir dir;
  const std::string path = testing::compile_words(dir, {"cat", "dog"});
  const std::string other = ReadFileBytes(testing::compile_words(dir, {"owl"}, "other.dct"));
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  // The loaded dictionary keeps answering from what it loaded; only unload followed by load picks
  // up the new file.
  WriteFileAtomically(path, other);  // as the compiler replaces a dictionary
  EXPECT_TRUE(d.exists("dog"));
  EXPECT_FALSE(d.exists("owl"));
  d.unload();
  ASSERT_TRUE(d.load());
  EXPECT_TRUE(d.exists("owl"));
  EXPECT_FALSE(d.exists("dog"));
}

TEST(Dictionary, SevenChildrenTakeACountByte) {
  ScratchDir dir;
  TDictionary d(
      testing::compile_words(dir, {"ab", "ac", "ad", "ae", "af", "ag", "ah", "bb", "bc", "bd", "be", "bf", "bg"}));
  ASSERT_TRUE(d.load());
  const TSubDictionary& sub = *d.SubDictionaries()[0];
  std::uint32_t a, b;
  ASSERT_TRUE(sub.first('a', a));
  ASSERT_TRUE(sub.first('b', b));
  EXPECT_EQ(dct::Kind(a), 7u);
  // Kind 7 means the count is kept in a byte at the start of the child list. 'a' has seven
  // children, so that byte is 7. 'b' has six, and its kind is the count itself with no count byte.
  EXPECT_EQ(sub.LinkArea()[dct::Ref(a)], 7);  // the count byte
  EXPECT_EQ(dct::Kind(b), 6u);
  EXPECT_TRUE(d.exists("ah"));
  EXPECT_TRUE(d.exists("bg"));
  EXPECT_FALSE(d.exists("bh"));
}

// A hand-made file: header, character set "a", one sub-dictionary.
std::string handmade(const std::vector<std::uint32_t>& nodes, const std::string& links, std::uint32_t first_record,
                     std::uint32_t claimed_nodes = 0xFFFFFFFF) {
  // The layout is the header, the sub-dictionary count 1, the character set size 1 and the set
  // "a". Then come the node count and the link area size, the little-endian nodes, and the link
  // bytes. Last is one first-letter entry: the letter 'a' and its record.
  std::string out(dct::kHeaderSize, ' ');
  out += '\x01';
  out += '\x01';
  out += 'a';
  auto u32 = [&out](std::uint32_t v) {
    // Lowest byte first, so 0x01020304 becomes the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
  };
  // 0xFFFFFFFF means use the real node count; any other value lets a case claim a count that does
  // not match the nodes present.
  u32(claimed_nodes == 0xFFFFFFFF ? std::uint32_t(nodes.size()) : claimed_nodes);
  u32(std::uint32_t(links.size()));
  for (std::uint32_t n : nodes) u32(n);
  out += links;
  out += '\x01';
  out += 'a';
  u32(first_record);
  return out;
}

TEST(Dictionary, DamagedFilesGiveTheReadError) {
  ScratchDir dir;
  // The root is a record with character 0, not a word end, kind 1 and ref 1, that is, a single
  // child at node 1. The cases below point a kind, ref or count past the nodes or the link area.
  const std::uint32_t root = dct::MakeRecord(0, false, 1, 1);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"only index 5 of 2 nodes",
       handmade({root, dct::MakeRecord('a', true, 1, 5)}, "", dct::MakeRecord('a', true, 0, 0))},
      {"list beyond the link area",
       handmade({root, dct::MakeRecord('a', true, 3, 4)}, "\x01\x00\x01\x00", dct::MakeRecord('a', true, 0, 0))},
      {"list index out of range", handmade({root, dct::MakeRecord('a', true, 2, 0)}, std::string("\x01\x00\x09\x00", 4),
                                           dct::MakeRecord('a', true, 0, 0))},
      {"count byte beyond the area", handmade({root, dct::MakeRecord('a', true, 7, 0)}, std::string("\x20\x01\x00", 3),
                                              dct::MakeRecord('a', true, 0, 0))},
      {"first-letter record out of range", handmade({root}, "", dct::MakeRecord('a', true, 1, 9))},
      {"more nodes claimed than present", handmade({root}, "", dct::MakeRecord('a', true, 0, 0), 4000000000u)},
      {"header only", std::string(100, 'x')},
  };
  for (const Case& c : cases) testing::ExpectRefusedWhole(dir.file("bad.dct"), c.bytes, c.what);
}

TEST(Dictionary, CyclicGraphNeverFindsOverlongWords) {
  ScratchDir dir;
  const std::string path = dir.file("cycle.dct");
  // Node 1 is its own only child: every run of a's leads somewhere.
  const std::uint32_t loop = dct::MakeRecord('a', true, 1, 1);
  // Node 1 is its own only child, so any run of a's is a path and only the word-length cap ends a
  // lookup.
  WriteFileAtomically(path, handmade({dct::MakeRecord(0, false, 1, 1), loop}, "", loop));
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  EXPECT_TRUE(d.exists(std::string(254, 'a')));
  EXPECT_FALSE(d.exists(std::string(255, 'a')));
  bool is_word = true;
  // With the cap at 254, the lookup stops at 254 letters and reports no word, because the word
  // goes on past the cap.
  EXPECT_EQ(d.ExistsLength(std::string(100000, 'a'), is_word), 254);
  EXPECT_FALSE(is_word);
}

TEST(Dictionary, TruncatedOrCorruptedFilesNeverCrash) {
  ScratchDir dir;
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) words.push_back(std::to_string(i * 7919 % 1000) + "x");
  const std::string good = ReadFileBytes(testing::compile_words(dir, words, "good.dct", 200));
  const std::string path = dir.file("damaged.dct");
  // The steps start at 1 and grow as len/50, so every short prefix is tried and longer files are
  // still covered in a few hundred loads.
  for (std::size_t len = 0; len < good.size(); len += 1 + len / 50) {
    WriteFileAtomically(path, good.substr(0, len));
    TDictionary d(path);
    EXPECT_THROW(d.load(), EReadError) << len;
  }
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    // Offsets are taken modulo the size of the part after the header, so only the blocks are
    // damaged.
    for (int k = 0; k < 4; ++k) bytes[dct::kHeaderSize + rng() % (bytes.size() - dct::kHeaderSize)] = char(rng());
    WriteFileAtomically(path, bytes);
    TDictionary d(path);
    // A corrupted file may still load; it then only has to survive the lookups and Suggest below
    // without failing.
    try {
      d.load();
    } catch (const EReadError&) {
      continue;
    }
    TStringList list;
    for (const std::string& w : words) {
      bool is_word;
      d.exists(w);
      d.ExistsLength(w, is_word);
    }
    d.Suggest("123", list);  // any answer will do, as long as nothing reads astray
  }
}

TEST(Dictionary, MissingFileIsNotAnError) {
  TDictionary d("/nonexistent/dir/x.dct");
  EXPECT_FALSE(d.load());
  EXPECT_FALSE(d.Loaded());
}

}  // namespace
}  // namespace lx
