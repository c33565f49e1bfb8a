/*
 * Tests the thesaurus compiler in two ways: whole compiles through the fixture's compile_source,
 * whose files are then read back with ThesaurusLookup and ThesaurusWord, and single steps called
 * one by one on a ThesaurusCompiler that reports to a RecordingThesSink. The steps run in the
 * order LoadSource or LoadTrie, KillDuplicates, RaiseNodes, ReIndex, ReReference, and then
 * BuildFile or WriteFile; build covers the steps before writing. Results are checked as exact
 * bytes, exact log lines, trie node flags and links, and error messages that name the format limit
 * a source goes beyond.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../thesaurus/thes_fixture.h"
#include "host/core/errors.h"

namespace lx::thesc {
namespace {

using lx::testing::RecordingThesSink;
using lx::testing::source;
using lx::testing::TempDir;

// Writes each byte as two upper-case hex digits, with single spaces between them, so a failed
// comparison shows which byte differs; for example the bytes 0x03 0x00 give "03 00", and empty
// input gives an empty string.
std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    if (!out.empty()) out += ' ';
    // The cast to uint8_t keeps a byte such as 0xE9 at 233 even where char is signed, so the shift
    // gives 14, which is 'E', and never a negative index.
    out += digits[std::uint8_t(c) >> 4];
    out += digits[std::uint8_t(c) & 15];
  }
  return out;
}

// Runs the steps up to the point where the writer may run.
void build(ThesaurusCompiler& c, const std::string& text) {
  c.LoadSource(text);
  // Tests that call BuildFile or WriteFile themselves use this instead of compile_source, so they
  // need no source file on disk and no FullyAutomatic run.
  c.PrepareForWriting();
}

TEST(ThesaurusCompiler, TopicAWithNounBIsExactly224Bytes) {
  TempDir dir;
  RecordingThesSink sink;
  const std::string path =
      lx::testing::compile_source(dir, source({"a", "*Part of speech:NOUN", "b"}), "ab.thr", &sink);
  const std::string bytes = ReadFileBytes(path);
  // The size is asserted first, so none of the fixed offsets below can read past the end.
  ASSERT_EQ(bytes.size(), 224u);
  EXPECT_EQ(bytes.substr(42, 2), "\r\n");
  // The 42-byte comment field starts at 82, so the timestamp field starts at 82 + 42 = 124.
  EXPECT_EQ(bytes.substr(78, 4), "\r\n\r\n");
  EXPECT_EQ(bytes.substr(82, 42), "Test" + std::string(36, ' ') + "\r\n");
  // The timestamp is padded to 30 characters and followed by CR LF, one 0x1A byte and 8 spaces:
  // 124 + 30 + 2 + 1 + 8 = 165, where the sections begin.
  EXPECT_EQ(bytes.substr(124, 41), "2026-01-01 00:00:00" + std::string(11, ' ') + "\r\n\x1A" + std::string(8, ' '));
  // The sections come in the order RawThesaurus::bytes writes them, and their sizes add up to the
  // whole file: 165 + 4 + 12 + 4 + 17 + 2 + 14 + 4 + 2 = 224.
  EXPECT_EQ(hex(bytes.substr(165)),
            "03 00 00 00 "                                // node count
            "00 00 00 21 05 00 A0 61 0B 00 A0 62 "        // node words
            "11 00 00 00 "                                // link data size 17
            "02 01 00 02 00 "                             // root: children 1, 2
            "00 00 00 01 00 00 "                          // a: parent 0, link 0
            "00 00 00 01 01 00 "                          // b: parent 0, link 1
            "01 00 "                                      // one entry
            "01 00 01 00 00 00 00 00 00 00 00 00 00 00 "  // topic 1, one noun, offset 0
            "02 00 00 00 02 00");                         // indexing: node 2
  const std::vector<std::string> log = {"2 TRIE Nodes Loaded.",
                                        "1 Context Topics Loaded.",
                                        "0 Duplicate Tree References Removed.",
                                        "Max Node Links:         1",
                                        "Total Node Links:       2",
                                        "Total Nodes With Links: 2",
                                        "0 Duplicate Indexing References Removed.",
                                        "0 Word Nodes Propogated Up Tree.",
                                        "Max Nouns:      0  Total: 1",
                                        "Max Verbs:      0  Total: 0",
                                        "Max Adjectives: 0  Total: 0",
                                        "Max Adverbs:    0  Total: 0",
                                        "Tree Depth: 1 PL Len: 2 Removed: 0",
                                        "",
                                        "Removed TOTAL: 0 Nodes   (0%)",
                                        "2 Nodes Remain.   Optimization Complete.",
                                        "Max Nouns:      1  Total: 1",
                                        "Max Verbs:      0  Total: 0",
                                        "Max Adjectives: 0  Total: 0",
                                        "Max Adverbs:    0  Total: 0",
                                        "",
                                        "Written Nodes: 3",
                                        "Node Linking Size: 17",
                                        "Indexing Count: 1",
                                        "Indexing Length: 2"};
  // The log is compared whole, so any change in the wording, spacing or order of a step's report
  // fails here.
  EXPECT_EQ(sink.log, log);
  EXPECT_EQ(sink.status.front(), "a N:1 V:0 Adj:0 Adv:0");
  EXPECT_EQ(sink.status.back(), "Word List Unloaded");
}

TEST(ThesaurusCompiler, OverlongCommentAndDateAreCutToTheirFields) {
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  c.Comment = std::string(45, 'c');
  c.Timestamp = std::string(35, 'd');
  build(c, source({"a", "*Part of speech:NOUN", "b"}));
  // BuildFile returns the bytes without touching a file, so the header can be checked without an
  // output name.
  const std::string bytes = c.BuildFile();
  // A 45-character comment is cut to its 40-character field, and a 35-character timestamp is cut
  // to 30.
  EXPECT_EQ(bytes.substr(82, 42), std::string(40, 'c') + "\r\n");
  EXPECT_EQ(bytes.substr(124, 33), std::string(30, 'd') + "\r\n\x1A");
  // Because overlong text is cut to fit, the header keeps its fixed size and the sections still
  // start at 165.
  EXPECT_EQ(hex(bytes.substr(165, 4)), "03 00 00 00");  // the node count follows the header
}

TEST(ThesaurusCompiler, SourceRules) {
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  c.LoadSource(source({"first",
                       "stray",  // a word before any type specifier: dropped
                       "*Part of speech:NOUN",
                       "one",
                       "one",
                       "#",
                       "Second",
                       "*Part of speech:",
                       "two",  // no type letter: still nouns
                       "",
                       "*Part of speech:VERB",
                       "Second",
                       "one",
                       "#",
                       "Big",
                       "*Part of speech:NOUN",
                       "large",
                       "huge",
                       "*Part of speech:VERB",
                       "grow",
                       "#",
                       "",
                       "last"}));
  // The node count is read from the compiler, so this check does not depend on how many trie nodes
  // the words need.
  EXPECT_EQ(sink.log, (std::vector<std::string>{"FILE FORMAT ERROR: No Type Specifier",
                                                std::to_string(c.NodeCount()) + " TRIE Nodes Loaded.",
                                                "4 Context Topics Loaded."}));
  const auto links = [&](std::string_view w) {
    const NodeId n = c.FindNode(w);
    return n == ThesaurusCompiler::kNoNode ? std::vector<std::uint16_t>{} : c.Node(n).Links;
  };
  EXPECT_EQ(links("stray"), std::vector<std::uint16_t>{});
  // The link values in this test match entry × 5 plus the word's role, with 0 for topic, 1 noun, 2
  // verb, 3 adjective and 4 adverb; for example "one" as a verb of entry 1 gives 5 + 2 = 7. "one"
  // is a noun of entry 0 twice, so link 1 appears twice until KillDuplicates.
  EXPECT_EQ(links("one"), (std::vector<std::uint16_t>{1, 1, 7}));
  EXPECT_EQ(links("two"), std::vector<std::uint16_t>{6});
  EXPECT_EQ(links("second"), std::vector<std::uint16_t>{5});  // topics are lower case
  EXPECT_EQ(links("Second"), std::vector<std::uint16_t>{7});  // words are kept as written
  EXPECT_EQ(links("big"), std::vector<std::uint16_t>{10});
  EXPECT_EQ(links("large"), std::vector<std::uint16_t>{11});
  EXPECT_EQ(links("huge"), std::vector<std::uint16_t>{11});
  EXPECT_EQ(links("grow"), std::vector<std::uint16_t>{12});
  // "last" is entry 3 and has no words, yet it still counts as a topic, which makes four topics.
  EXPECT_EQ(links("last"), std::vector<std::uint16_t>{15});
  ASSERT_EQ(c.Topics().size(), 4u);
  EXPECT_EQ(c.Topics()[0].Nouns.size(), 2u);
  EXPECT_EQ(c.Topics()[1].Verbs.size(), 2u);

  // KillDuplicates drops both the repeated link on the node and the repeated noun in topic 0's
  // list, and reports each removal in its own log line.
  c.KillDuplicates();
  EXPECT_EQ(links("one"), (std::vector<std::uint16_t>{1, 7}));
  EXPECT_EQ(c.Topics()[0].Nouns.size(), 1u);
  EXPECT_EQ(sink.log[3], "1 Duplicate Tree References Removed.");
  EXPECT_EQ(sink.log[4], "Max Node Links:         3");
  EXPECT_EQ(sink.log.back(), "1 Duplicate Indexing References Removed.");
}

TEST(ThesaurusCompiler, RaisingMovesLinksToTheTopOfTheTail) {
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  c.LoadSource(source({"cat", "*Part of speech:NOUN", "catalog"}));
  // The node ids are taken before the later steps, and the same ids are read again after them;
  // FindNode also finds "cata", which is a node inside catalog and not a word.
  const NodeId g = c.FindNode("catalog"), a = c.FindNode("cata");
  c.KillDuplicates();
  c.RaiseNodes();
  EXPECT_EQ(sink.log.back(), "1 Word Nodes Propogated Up Tree.");
  EXPECT_TRUE(c.Node(a).Raised);
  // Catalog's only link, noun of entry 0 (value 1), now sits on the raised a, and its g no longer
  // ends a word; cat's t keeps its own end of word.
  EXPECT_EQ(c.Node(a).Links, std::vector<std::uint16_t>{1});
  EXPECT_FALSE(c.Node(g).EndOfWord);
  EXPECT_TRUE(c.Node(g).Links.empty());
  EXPECT_TRUE(c.Node(c.FindNode("cat")).EndOfWord);
  c.ReReference();
  // After ReReference the noun list holds the raised node's number, and WordOf still spells the
  // whole word by following the tail down from that node.
  EXPECT_EQ(c.Topics()[0].Nouns, std::vector<std::uint32_t>{c.Node(a).Number});
  EXPECT_EQ(c.WordOf(a), "catalog");
}

TEST(ThesaurusCompiler, EqualTailsAreSharedAndNumberedOnce) {
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  build(c, source({"x", "*Part of speech:NOUN", "bring", "bling", "string", "blink"}));
  // "ring" and "ling" hang below the raised r and l; their tails "ing" are one chain.
  const NodeId r = c.FindNode("br");
  ASSERT_NE(r, ThesaurusCompiler::kNoNode);
  EXPECT_TRUE(c.Node(r).Raised);
  // The child of the raised r is the i of "ing", which both bring and string hang below.
  const NodeId i = c.Node(r).Children.front();
  EXPECT_FALSE(c.Node(c.FindNode("bl")).Raised);  // bling and blink part at their last letter
  EXPECT_EQ(c.Node(i).Parents.size(), 2u);        // the r of bring and the r of string
  EXPECT_EQ(c.WordOf(r), "bring");

  // A second re-index with no change in between renames nothing.
  std::vector<ContextTopic> before = c.Topics();
  // Running ReIndex and ReReference again on an unchanged trie must give the same numbers, so
  // repeating these steps is harmless.
  c.ReIndex();
  c.ReReference();
  EXPECT_EQ(c.Topics()[0].Nouns, before[0].Nouns);
  EXPECT_EQ(c.Topics()[0].TopicNumber, before[0].TopicNumber);
}

TEST(ThesaurusCompiler, AWrittenThesaurusAnswersEveryWord) {
  TempDir dir;
  // With one more letter in front, the words are 254 characters long.
  const std::string long_word(253, 'q');  // with its first letter as long as a word may be
  const std::vector<std::string> words = {"bring", "string",        "ring",          "rings",   "a",
                                          "b",     "z" + long_word, "y" + long_word, "caf\xE9", "two words"};
  // The source is built by hand, so that words containing a 0xE9 byte or a space go in just as
  // written, after the title line and the topic "word".
  std::string text = "Title\r\nword\r\n*Part of speech:NOUN\r\n";
  for (const std::string& w : words) text += w + "\r\n";
  ThesaurusBuffers b;
  lx::testing::load_thr(lx::testing::compile_source(dir, text), b);
  for (const std::string& w : words) {
    std::uint16_t at = 0;
    ASSERT_TRUE(ThesaurusLookup(b, w, at)) << w;
    EXPECT_EQ(ThesaurusWord(b, at), w);
  }
}

TEST(ThesaurusCompiler, Utf8SourcesAreConverted) {
  TempDir dir;
  ThesaurusBuffers b;
  lx::testing::load_thr(
      lx::testing::compile_source(dir, source({"Caf\xC3\xA9", "*Part of speech:NOUN", "na\xC3\xAFve"})), b);
  std::uint16_t at = 0;
  EXPECT_TRUE(ThesaurusLookup(b, "caf\xE9", at));
  EXPECT_TRUE(ThesaurusLookup(b, "na\xEFve", at));

  // One line that is not UTF-8 is read as 8-bit text and named; the others stay UTF-8.
  RecordingThesSink sink;
  // The second compile goes into the same buffers; load_thr reads the new file into them.
  lx::testing::load_thr(
      lx::testing::compile_source(dir, source({"Caf\xC3\xA9", "*Part of speech:NOUN", "r\xE9sum\xE9", "na\xC3\xAFve"}),
                                  "slip.thr", &sink),
      b);
  EXPECT_TRUE(ThesaurusLookup(b, "caf\xE9", at));
  EXPECT_TRUE(ThesaurusLookup(b, "na\xEFve", at));
  EXPECT_TRUE(ThesaurusLookup(b, "r\xE9sum\xE9", at));
  EXPECT_NE(
      std::find(sink.log.begin(), sink.log.end(), "Warning:  Line 4 is not UTF-8, read as Windows-1252: r\xE9sum\xE9"),
      sink.log.end());
}

TEST(ThesaurusCompiler, StepsWithoutATrieOrWithAnEmptyOne) {
  TempDir dir;
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  c.InFileName = dir.file("missing.txt");
  c.OutFileName = dir.file("empty.thr");
  // Before any load, Optimize logs nothing at all.
  c.Optimize();  // nothing loaded: nothing happens
  EXPECT_TRUE(sink.log.empty());
  // The input file does not exist, so the load logs "File Not Found." and counts of zero.
  c.LoadTrie();
  c.LoadTrie();  // a second load does nothing
  EXPECT_EQ(sink.log,
            (std::vector<std::string>{"File Not Found.", "0 TRIE Nodes Loaded.", "0 Context Topics Loaded."}));
  c.Optimize();  // no heights assigned and an empty trie: no levels, no division by zero
  EXPECT_EQ(sink.log.end()[-2], "Removed TOTAL: 0 Nodes   (0%)");
  c.AssignHeights();
  c.Optimize();
  c.ReIndex();
  c.ReReference();
  c.WriteFile();
  c.TestLoad();
  ThesaurusBuffers b;
  lx::testing::load_thr(dir.file("empty.thr"), b);
  // Even the empty file holds one node, the root, and no lookup of a real word succeeds in it.
  EXPECT_EQ(b.NodeCount, 1u);
  std::uint16_t at = 0;
  EXPECT_FALSE(ThesaurusLookup(b, "a", at));
}

TEST(ThesaurusCompiler, OutputNamesAndTestLoad) {
  TempDir dir;
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  c.OutFileName = dir.file("out.txt");
  build(c, source({"a", "*Part of speech:NOUN", "b"}));
  // The ".txt" name is written as ".THR", while a name that already ends in ".Thr" keeps its own
  // case.
  c.WriteFile();
  EXPECT_TRUE(FileExists(dir.file("out.THR")));
  c.OutFileName = dir.file("kept.Thr");
  c.WriteFile();
  EXPECT_TRUE(FileExists(dir.file("kept.Thr")));

  // A file cut short: "Start..." and "Done." are logged, then the read error comes.
  const std::string whole = ReadFileBytes(dir.file("kept.Thr"));
  // 200 bytes is short of the 224-byte file, so reading it back must fail.
  WriteFileAtomically(dir.file("kept.Thr"), whole.substr(0, 200));
  sink.log.clear();
  EXPECT_THROW(c.TestLoad(), EReadError);
  // Both log lines come before the throw, so "Done." does not mean that the load succeeded.
  EXPECT_EQ(sink.log, (std::vector<std::string>{"Start...", "Done."}));
}

// Words longer than the format's 254 characters are left out with a log line (a topic
// that long leaves its whole record out); words of 254 characters stay.
TEST(ThesaurusCompiler, OverlongWordsAreLeftOutWithALogLine) {
  const std::string longest(254, 'w'), too_long(255, 'x'), huge(5000, 'y'), long_topic(300, 't');
  RecordingThesSink sink;
  ThesaurusCompiler c(sink);
  build(c, source({"first", "*Part of speech:NOUN", longest, too_long, "kept", "#", long_topic, "lost", "#", "third",
                   huge, "also"}));
  for (const std::string& w : {longest, std::string("kept"), std::string("third"), std::string("also")})
    EXPECT_NE(c.FindNode(w), ThesaurusCompiler::kNoNode) << w.size();
  for (const std::string& w : {too_long, huge, long_topic, std::string("lost")})
    EXPECT_EQ(c.FindNode(w), ThesaurusCompiler::kNoNode) << w.size();
  ASSERT_EQ(c.Topics().size(), 2u);
  // Topic 0 keeps the 254-character word and "kept"; the record of the overlong topic goes away
  // with "lost", and "third" keeps only "also".
  EXPECT_EQ(c.Topics()[0].Nouns.size(), 2u);
  EXPECT_EQ(c.Topics()[1].Nouns.size(), 1u);
  std::vector<std::string> refused;
  for (const std::string& line : sink.log)
    if (line.rfind("Error:", 0) == 0) refused.push_back(line);
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_NE(refused[0].find("Word has 255 characters (at most 254 allowed): xxxx"), std::string::npos) << refused[0];
  EXPECT_NE(refused[1].find("Topic has 300 characters"), std::string::npos) << refused[1];
  EXPECT_NE(refused[1].find("record removed"), std::string::npos) << refused[1];
  EXPECT_NE(refused[2].find("Word has 5000 characters"), std::string::npos) << refused[2];
  // Each refusal line stays under 200 characters even for the 5000-character word, so the message
  // cannot be quoting the whole word.
  for (const std::string& line : refused) EXPECT_LT(line.size(), 200u);
}

// Sources that exceed the file format are refused, naming the limit, and nothing is
// written: an existing file stays as it was.
TEST(ThesaurusCompiler, SourcesBeyondTheFormatAreRefused) {
  // Spells n in base 26, lowest digit first; for example n = 27 with 3 letters gives "bba". Each n
  // below 26 to the power of letters gives a different word.
  const auto word = [](std::size_t n, std::size_t letters) {
    std::string w;
    for (std::size_t k = 0; k < letters; ++k, n /= 26) w.push_back(char('a' + n % 26));
    return w;
  };
  std::string many_entries = "T\r\n";
  // Each line is a topic with no words, so there are 13108 entries, one more than the 13107
  // allowed.
  for (std::size_t n = 0; n < 13108; ++n) many_entries += word(n, 3) + "\r\n#\r\n";
  std::string many_links = "T\r\n";
  // Each of the 256 topics lists "shared" as a noun, which gives "shared" 256 links.
  for (std::size_t n = 0; n < 256; ++n) many_links += word(n, 2) + "\r\n*Part of speech:NOUN\r\nshared\r\n#\r\n";
  std::string many_nodes = "T\r\nt\r\n*Part of speech:NOUN\r\n";
  // 70000 different four-letter words need more trie nodes than the 65536 allowed.
  for (std::size_t n = 0; n < 70000; ++n) many_nodes += word(n, 4) + "\r\n";
  // Under 65,536 nodes, but 2,000 words in 255 entries and parts of speech each.
  std::string big_links = "T\r\n";
  for (std::size_t e = 0; e < 12750; ++e) {
    big_links += word(e, 3) + "\r\n";
    for (int code = 0; code < 4; ++code) {
      // Each of the four parts of speech gets 10 words, so each entry lists 40 words.
      big_links += code == 0   ? "*Part of speech:NOUN\r\n"
                   : code == 1 ? "*Part of speech:VERB\r\n"
                   : code == 2 ? "*Part of speech:ADJECTIVE\r\n"
                               : "*Part of speech:ADVERB\r\n";
      for (std::size_t k = 0; k < 10; ++k) {
        big_links += 'w';
        // The 'w' makes every listed word four letters long, so none equals a three-letter topic.
        // The modulus spreads 12750 × 40 list places over 2000 words, 255 times each: exactly the
        // most links a word may have.
        big_links += word((e * 40 + std::size_t(code) * 10 + k) % 2000, 3);
        big_links += "\r\n";
      }
    }
    big_links += "#\r\n";
  }
  const struct {
    const std::string& text;
    const char* limit;
  } cases[] = {{many_entries, "13108 entries; a thesaurus file holds at most 13107."},
               {many_links, "the word \"shared\" has 256 entry links; a word has at most 255."},
               {many_nodes, "nodes remain; a thesaurus file holds at most 65536 nodes."},
               {big_links, "bytes; they must stay under 1048576."}};
  for (const auto& c : cases) {
    TempDir dir;
    // An existing file is written first, so the test can check that a refused compile leaves it
    // unchanged.
    WriteFileAtomically(dir.file("t.thr"), "old");
    RecordingThesSink sink;
    ThesaurusCompiler compiler(sink);
    compiler.OutFileName = dir.file("t.thr");
    build(compiler, c.text);
    try {
      compiler.WriteFile();
      ADD_FAILURE() << "written: " << c.limit;
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.limit), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFileBytes(dir.file("t.thr")), "old");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "t.thr");
  }
}

}  // namespace
}  // namespace lx::thesc
