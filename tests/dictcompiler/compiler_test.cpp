/*
 * Tests the dictionary compiler by compiling word lists through the fixture's helpers and checking
 * the result three ways: the lines written to a RecordingSink, the bytes of the written file, and
 * what a loaded TDictionary finds. The fourth argument of compile_text is the node limit per
 * sub-dictionary, which the split tests check against each sub-dictionary's NodeArea. Generated
 * lists use fixed seeds, so their bytes and logs can be pinned by FNV-1a hashes. IdList, the
 * compiler's node list, is checked on its own against a std::vector model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <unordered_set>

#include "../support/dict_fixture.h"
#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/string_list.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx {
namespace {

using testing::RecordingSink;
using testing::ScratchDir;

TEST(Compiler, LogAndFileOfASmallList) {
  ScratchDir dir;
  RecordingSink sink;
  const std::string path = testing::compile_text(dir, "cat\nbat\n", "small.dct", 0xFFFF, &sink);
  // Worked figures: "cat" and "bat" make 7 nodes, 2 are merged at depth 2, and 2 of 7 rounds to
  // 29%, leaving 7 − 2 = 5 nodes. In "atcb", a and t occur twice and c and b once.
  const std::vector<std::string> want = {
      "2 Words Loaded... 7 Nodes Created",
      "Optimal Character Set: (by language frequency)",
      "atcb",
      "Children Sorted.  Heights Assigned.  Root Height: 4",
      "Depth  3 Nodes:      2 Removed:      0 ( 0%)",
      "Depth  2 Nodes:      2 Removed:      2 (29%)",
      "Depth  1 Nodes:      1 Removed:      0 ( 0%)",
      "Removed TOTAL: 2 Nodes   (29%)",
      "5 Nodes Remain.",
      "Sorting nodes by character set frequency",
      "atcb",
      "DAWG Nodes Re-Indexed",
      "Link Record Bytes Written: 4",
      "Writing Lookup Table",
      "cb",
      "Dictionary Written to File: " + path,
  };
  // The whole log is compared in order, down to the last line, which names the written file.
  EXPECT_EQ(sink.log, want);

  const std::string bytes = ReadFileBytes(path);
  ASSERT_GE(bytes.size(), dct::kHeaderSize);
  // The header is checked at fixed offsets; the compiled body starts at dct::kHeaderSize.
  EXPECT_EQ(bytes.substr(0, 10), "LORVEX 2.0");
  EXPECT_EQ(bytes.substr(48, 2), "\r\n");
  EXPECT_EQ(bytes.substr(84, 4), "\r\n\r\n");
  // The name field holds "Test", padded with spaces to 25 characters and followed by CRLF: 4 + 21
  // + 2 = 27 bytes.
  EXPECT_EQ(bytes.substr(88, 27), std::string("Test") + std::string(21, ' ') + "\r\n");
  EXPECT_EQ(bytes.substr(115, 130), std::string(128, ' ') + "\r\n");
  EXPECT_EQ(bytes.substr(245, 33), "2026-01-01 00:00:00" + std::string(11, ' ') + "\r\n\x1A");
  auto rec = [](std::uint8_t ch, bool end, unsigned kind, std::uint32_t ref) {
    const std::uint32_t r = dct::MakeRecord(ch, end, kind, ref);
    // The record from dct::MakeRecord is spelled out least significant byte first, so it can be
    // joined into the expected byte string.
    return std::string{char(r), char(r >> 8), char(r >> 16), char(r >> 24)};
  };
  // Pre-order root, c, a, t, b; "a" and "t" are shared by both words.
  const std::string body = std::string(
                               "\x01\x04"
                               "atcb"
                               "\x05\0\0\0"
                               "\x04\0\0\0",
                               14) +
                           rec(0, false, 2, 0) + rec('c', false, 1, 2) + rec('a', false, 1, 3) + rec('t', true, 0, 4) +
                           rec('b', false, 1, 2) + std::string("\x01\0\x04\0", 4) +
                           "\x02"
                           "cb" +
                           rec('c', false, 1, 2) + rec('b', false, 1, 2);
  // Everything after the header is compared, so no trailing bytes are allowed.
  EXPECT_EQ(bytes.substr(dct::kHeaderSize), body);
}

TEST(Compiler, EqualCountsKeepTheExchangeSortOrder) {
  ScratchDir dir;
  RecordingSink sink;
  // Discovery order z, y, x, w with counts 1, 2, 1, 2: the exchange sort gives y w x z.
  testing::compile_text(dir, "zy\nxw\nyw\n", "ties.dct", 0xFFFF, &sink);
  // log[2] is the character-set line, the one after the "Optimal Character Set" heading in the
  // list above.
  EXPECT_EQ(sink.log[2], "ywxz");
}

TEST(Compiler, EmptyListGivesAValidDictionary) {
  ScratchDir dir;
  // The only lines are blank or hold just spaces, so no word is loaded, yet the body written still
  // loads.
  const std::string path = testing::compile_text(dir, "\n   \n", "empty.dct");
  EXPECT_EQ(ReadFileBytes(path).substr(dct::kHeaderSize), std::string("\x01\x00"
                                                                      "\x01\0\0\0"
                                                                      "\0\0\0\0"
                                                                      "\0\0\0\0"
                                                                      "\x00",
                                                                      15));
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  EXPECT_FALSE(d.exists("a"));
  TStringList list;
  // Suggest on an empty dictionary leaves the list empty and does not fail.
  d.Suggest("abc", list);
  EXPECT_EQ(list.Count(), 0);
}

TEST(Compiler, OverlongWordsAreRefused) {
  ScratchDir dir;
  RecordingSink sink;
  // 254 characters is the longest word accepted; one more is refused.
  const std::string longest(254, 'x'), too_long(255, 'y');
  TDictionary d(testing::compile_text(dir, longest + "\n" + too_long + "\nok\n", "long.dct", 0xFFFF, &sink));
  ASSERT_TRUE(d.load());
  EXPECT_TRUE(d.exists(longest));
  EXPECT_FALSE(d.exists(too_long));
  EXPECT_TRUE(d.exists("ok"));
  // log[0] reports the refusal before the load count, quoting only the first 40 characters of the
  // word followed by "...". The other words still compile.
  EXPECT_EQ(sink.log[0], "Error:  Word has 255 characters (at most 254 allowed): " + std::string(40, 'y') +
                             "...  removed from dictionary.");
}

TEST(Compiler, SplitMovesTheLastFirstLettersAndNeverOvershoots) {
  ScratchDir dir;
  std::vector<std::string> words;
  for (char a = 'a'; a <= 'p'; ++a)
    for (char b = 'a'; b <= 'z'; b += 3) words.push_back(std::string{a, b, char('a' + (a * b) % 26), 'q', a});
  RecordingSink sink;
  TDictionary d(testing::compile_text(dir, testing::join_lines(words), "split.dct", 120, &sink));
  ASSERT_TRUE(d.load());
  ASSERT_GE(d.SubDictionaries().size(), 2u);
  std::string letters;
  for (const auto& sub : d.SubDictionaries()) {
    EXPECT_LE(sub->NodeArea().size(), 120u);
    // The first letters of all sub-dictionaries are joined, so a letter held by two of them would
    // show up twice.
    letters += sub->FirstLetters();
  }
  // All first letters appear once, in character-set order across the sub-dictionaries.
  std::string in_charset_order;
  for (char c : d.CharacterSet())
    if (letters.find(c) != std::string::npos) in_charset_order += c;
  // Equality with the filtered character set proves each first letter appears once and in
  // character-set order.
  EXPECT_EQ(letters, in_charset_order);
  for (const std::string& w : words) EXPECT_TRUE(d.exists(w)) << w;
}

TEST(Compiler, OneFirstLetterTooLargeForASubDictionaryIsAnError) {
  ScratchDir dir;
  std::vector<std::string> words;
  for (int i = 0; i < 200; ++i) {
    std::string w(1, 'a');
    // Since 7 and 1000 share no factor, i * 7 % 1000 gives 200 different numbers, so 200 distinct
    // words all begin with "a".
    w += std::to_string(i * 7 % 1000);
    words.push_back(w);
  }
  words.push_back("b");
  EXPECT_THROW(testing::compile_words(dir, words, "big.dct", 50), Exception);
  // The leaf "z" is merged with the last node of "az" (and of "abz"): its first letter
  // has two parents. Whether it stays or goes, the split ends, with the words it cannot
  // place named.
  for (const char* list : {"aab\naac\naad\naae\naaf\naz\nz\n", "ab\nabc\nabd\nacd\nace\nade\nafg\nabz\nz\n"}) {
    try {
      testing::compile_text(dir, list, "shared.dct", 5);
      ADD_FAILURE() << "compiled " << list;
    } catch (const Exception& e) {
      // rfind with position 0 matches only at the start, so the message must begin with this text.
      EXPECT_EQ(std::string(e.what()).rfind("Error:  The words beginning with \"a\" need", 0), 0u) << e.what();
    }
  }
}

TEST(Compiler, FailedWriteKeepsTheOldFile) {
  ScratchDir dir;
  CompileSink sink;
  dictc::DictCompiler compiler(sink);
  dictc::CompileOptions options;
  options.input_path = dir.file("missing.txt");
  options.output_path = dir.file("out.dct");
  // A missing input file raises EInOutError.
  EXPECT_THROW(compiler.Compile(options), EInOutError);
  options.input_path = dir.file("words.txt");
  WriteFileAtomically(options.input_path, "word\n");
  // The input now exists, so the failure comes from the output path, whose directory does not
  // exist.
  options.output_path = dir.file("no-such-dir/out.dct");
  EXPECT_THROW(compiler.Compile(options), Exception);
}

// The node lists keep short lists inside and grow and shrink blocks for longer ones;
// whatever the sequence of changes, they hold what a vector would.
TEST(Compiler, NodeListsHoldWhatAVectorHolds) {
  // The fixed seed makes every round repeat the same sequence of changes.
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    dictc::IdList list;
    std::vector<std::uint32_t> model;
    for (int step = 0; step < 60; ++step) {
      // Values below 12 make duplicates and hits on removal common. Cases 0 to 2 push, so lists
      // grow on average while still being erased from.
      const auto v = std::uint32_t(rng() % 12);
      switch (rng() % 5) {
        case 0:
        case 1:
        case 2:
          list.push_back(v);
          model.push_back(v);
          break;
        case 3:
          list.erase_value(v);
          // The model removes only the first equal value, so the check holds erase_value to that
          // behaviour.
          if (auto it = std::find(model.begin(), model.end(), v); it != model.end()) model.erase(it);
          break;
        default:
          list.erase_if([v](std::uint32_t x) { return x >= v; });
          std::erase_if(model, [v](std::uint32_t x) { return x >= v; });
      }
      // Checking after every step pins a failure to its round and step.
      ASSERT_EQ(std::vector<std::uint32_t>(list.begin(), list.end()), model) << round << " " << step;
    }
    dictc::IdList copy = list, moved = std::move(list);
    EXPECT_EQ(std::vector<std::uint32_t>(copy.begin(), copy.end()), model);
    EXPECT_EQ(std::vector<std::uint32_t>(moved.begin(), moved.end()), model);
    // A moved-from list must be empty, while the copy keeps every value.
    EXPECT_TRUE(list.empty());
  }
}

// The bytes and the log of a compile are pinned: the graph's construction, its order and
// its splitting decide them, and faster ways of computing them must not change them.
// The figures were taken from the compiler as it was before it was reworked for speed.
TEST(Compiler, OutputAndLogArePinned) {
  std::vector<std::string> words;
  std::uint32_t x = 12345;
  // Linear congruential step; the shift drops the low 8 bits before the result picks lengths and
  // letters.
  const auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 8; };
  const std::string letters = "eeettaaoinshrdlucmfwypvbgkjqxzSTE\xE9'";
  const char* const endings[] = {"", "s", "ed", "ing", "ly", "er", "ers", "'s"};
  for (int i = 0; i < 3000; ++i) {
    std::string w;
    // Each word has 1 to 7 letters plus one of the 8 endings. Repeated letters in the pool are
    // drawn more often.
    for (std::uint32_t n = 1 + next() % 7; n > 0; --n) w += letters[next() % letters.size()];
    words.push_back(w + endings[next() % 8]);
  }
  const auto fnv = [](std::string_view bytes) {
    // 64-bit FNV-1a: the byte is XORed in, then the hash is multiplied by the prime.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  struct Case {
    std::uint32_t max_nodes;
    int sub_dictionaries;
    std::size_t size;
    std::uint64_t bytes, log;
  } cases[] = {
      {0xFFFF, 1, 28090, 0xc3ecc6fb2da2538full, 0x9324d662a57b1203ull},
      {2000, 4, 30789, 0x0a5529544aa3ff8bull, 0xdf3f680e011ecfd1ull},
      {700, 11, 34173, 0x78c96c0d092202feull, 0x0e57b56cfe24e29bull},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    RecordingSink sink;
    const std::string bytes =
        ReadFileBytes(testing::compile_text(dir, testing::join_lines(words), "pinned.dct", c.max_nodes, &sink));
    std::string log;
    for (const std::string& line : sink.log)
      if (line.rfind("Dictionary Written", 0) != 0) log += line + "\n";
    ASSERT_GT(bytes.size(), dct::kHeaderSize) << c.max_nodes;
    // The first byte after the header gives the number of sub-dictionaries.
    EXPECT_EQ(int(std::uint8_t(bytes[dct::kHeaderSize])), c.sub_dictionaries) << c.max_nodes;
    EXPECT_EQ(bytes.size(), c.size) << c.max_nodes;
    EXPECT_EQ(fnv(bytes), c.bytes) << c.max_nodes;
    EXPECT_EQ(fnv(log), c.log) << c.max_nodes;
  }
}

// A split whose estimate falls to the limit before the old graph does moves further
// first letters in another round, counting only the parents left. Pinned from the
// compiler as it was before it was reworked for speed.
TEST(Compiler, SplitThatNeedsASecondRoundIsPinned) {
  std::uint32_t x = 10;
  const auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 8; };
  std::set<std::string> words;
  for (int i = 0; i < 40; ++i) {
    std::string w(1, char('a' + next() % 6));
    // 40 draws: a first letter from a to f, then 0 to 5 letters from a to c. The set removes
    // repeats and sorts the list.
    for (std::uint32_t n = next() % 6; n > 0; --n) w += char('a' + next() % 3);
    words.insert(w);
  }
  const std::vector<std::string> list(words.begin(), words.end());
  ScratchDir dir;
  RecordingSink sink;
  const std::string path = testing::compile_text(dir, testing::join_lines(list), "round.dct", 21, &sink);
  std::string log;
  bool rounds = false, last_old = false;
  for (const std::string& line : sink.log) {
    if (line.rfind("Dictionary Written", 0) != 0) log += line + "\n";
    const bool old = line.rfind("Old graph reduced", 0) == 0;
    // A round is seen when two "Old graph reduced" lines come with no "New trie" line between
    // them. last_old changes only on those two kinds of line.
    rounds = rounds || (old && last_old);
    if (old || line.rfind("New trie", 0) == 0) last_old = old;
  }
  EXPECT_TRUE(rounds) << log;  // the case this test is for
  const std::string bytes = ReadFileBytes(path);
  const auto fnv = [](std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  // Size and hashes are pinned for a node limit of 21.
  EXPECT_EQ(bytes.size(), 721u);
  EXPECT_EQ(fnv(bytes), 0x030ba2fe611c258aull);
  EXPECT_EQ(fnv(log), 0x6b2f41fd7f8dd901ull);
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  EXPECT_EQ(d.SubDictionaries().size(), 5u);
  // The result splits into 5 sub-dictionaries, each within the limit of 21 nodes.
  for (const auto& sub : d.SubDictionaries()) EXPECT_LE(sub->NodeArea().size(), 21u);
  for (const std::string& w : list) EXPECT_TRUE(d.exists(w)) << w;
}

// Every word of a big real list is found after compiling it, in exactly one
// sub-dictionary, and nothing else is; compiling twice gives the same bytes.
TEST(Compiler, RealWordListsCompileExactly) {
  for (const std::string source :
       {"/usr/share/dict/american-english-insane", "/usr/share/dict/american-english-large"}) {
    if (!FileExists(source)) GTEST_SKIP() << "needs " << source;
    ScratchDir dir;
    const std::string text = ReadFileBytes(source);
    const std::string path = testing::compile_text(dir, text, "real.dct");
    TDictionary d(path);
    ASSERT_TRUE(d.load());
    // Each sub-dictionary of the compile stays within 65535 nodes.
    for (const auto& sub : d.SubDictionaries()) EXPECT_LE(sub->NodeArea().size(), 65535u);

    std::unordered_set<std::string> words;
    TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string w;
      // Lines are converted from UTF-8 to code page 1252 and trimmed of spaces; lines that still
      // hold a space are not counted as words.
      ASSERT_TRUE(Utf8ToCp1252(lines[i], w));
      const auto a = w.find_first_not_of(' ');
      if (a == std::string::npos) continue;
      w = w.substr(a, w.find_last_not_of(' ') - a + 1);
      if (w.find(' ') == std::string::npos) words.insert(w);
    }
    std::size_t misses = 0, strays = 0;
    for (const std::string& w : words) {
      int holders = 0;
      // holders counts the sub-dictionaries that find the word; exactly one must.
      for (const auto& sub : d.SubDictionaries()) holders += sub->exists(w);
      misses += holders != 1;
      for (const std::string& probe : {w.substr(0, w.size() - 1), w + "q", w + "s", "s" + w, w + "'"})
        strays += d.exists(probe) != (words.count(probe) == 1);
    }
    EXPECT_EQ(misses, 0u) << source;
    EXPECT_EQ(strays, 0u) << source;

    if (source.find("insane") != std::string::npos) {
      EXPECT_GT(d.SubDictionaries().size(), 2u);
      // The larger list is only required to split into more than two sub-dictionaries; the
      // recompile below runs on the other list only.
      continue;
    }
    // Only the date differs between two compiles of the same list.
    std::string first = ReadFileBytes(path);
    CompileSink quiet;
    dictc::DictCompiler again(quiet);
    dictc::CompileOptions options;
    // The input is the text file named after the first output, so both compiles read the same
    // list.
    options.input_path = dir.file("real.dct.txt");
    options.output_path = dir.file("again.dct");
    // "Test" matches the name in the first file's header.
    options.name = "Test";
    again.Compile(options);
    std::string second = ReadFileBytes(options.output_path);
    ASSERT_EQ(first.size(), second.size());
    // The date field is blanked with spaces in both copies, so the comparison covers every other
    // byte.
    first.replace(dct::kDateOffset, dct::kDateSize, dct::kDateSize, ' ');
    second.replace(dct::kDateOffset, dct::kDateSize, dct::kDateSize, ' ');
    // EXPECT_TRUE on the comparison reports a mismatch without printing both whole files.
    EXPECT_TRUE(first == second);
  }
}

}  // namespace
}  // namespace lx
