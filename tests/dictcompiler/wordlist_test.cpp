#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "../support/dict_fixture.h"
#include "dictcompiler/dictionary_tester.h"
#include "host/core/errors.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx {
namespace {

using testing::RecordingSink;
using testing::ScratchDir;

TEST(WordList, InputRules) {
  ScratchDir dir;
  RecordingSink sink;
  const std::string text =
      "  cat  \r\n"                     // blanks around a word go
      "\tdog\r"                         // a tab stays part of the word; CR alone ends a line
      "   \n"                           // blanks only: skipped without a word
      "two words\n"                     // an inner blank refuses the word
      "cat\n"                           // a duplicate counts as loaded
      "caf\xC3\xA9\n"                   // UTF-8, stored in the code page
      "\xC5\x81\xC3\xB3\x64\xC5\xBA\n"  // a word the code page cannot hold
      "last\x1A"
      "after\n";  // 0x1A ends the list
  TDictionary d(testing::compile_text(dir, text, "rules.dct", 0xFFFF, &sink));
  ASSERT_TRUE(d.load());
  for (const char* w : {"cat", "\tdog", "caf\xE9", "last"}) EXPECT_TRUE(d.exists(w)) << w;
  for (const char* w : {"  cat", "dog", "two", "words", "after", "lastafter", "caf"}) EXPECT_FALSE(d.exists(w)) << w;
  ASSERT_GE(sink.log.size(), 3u);
  EXPECT_EQ(sink.log[0], "Error:  Word has embedded spaces: two words  removed from dictionary.");
  EXPECT_EQ(sink.log[1],
            "Error:  Word has characters outside the code page: ?\xF3"
            "d?  removed from dictionary.");
  EXPECT_EQ(sink.log[2], "5 Words Loaded... 14 Nodes Created");
}

TEST(WordList, ListsThatAreNotUtf8AreTakenAsCodePageBytes) {
  ScratchDir dir;
  TDictionary d(testing::compile_text(dir, "caf\xE9\nna\xEFve\n", "legacy.dct"));
  ASSERT_TRUE(d.load());
  EXPECT_TRUE(d.exists("caf\xE9"));
  EXPECT_TRUE(d.exists("na\xEFve"));
}

// Encodings are decided line by line: in a list that holds UTF-8, a line that is not
// UTF-8 is read as Windows-1252 with a warning naming it, and the others stay UTF-8. A
// UTF-16 list with its byte-order mark is converted.
TEST(WordList, EncodingsAreDecidedLineByLine) {
  ScratchDir dir;
  RecordingSink sink;
  TDictionary mixed(testing::compile_text(dir, "caf\xC3\xA9\nna\xEFve\nplain\n", "mixed.dct", 0xFFFF, &sink));
  ASSERT_TRUE(mixed.load());
  for (const char* w : {"caf\xE9", "na\xEFve", "plain"}) EXPECT_TRUE(mixed.exists(w)) << w;
  EXPECT_FALSE(mixed.exists("caf\xC3\xA9"));
  ASSERT_FALSE(sink.log.empty());
  EXPECT_EQ(sink.log[0], "Warning:  Line 2 is not UTF-8, read as Windows-1252: na\xEFve");

  const auto utf16 = [](bool little, std::u16string_view text) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : text) {
      const char lo = char(u & 0xFF), hi = char(u >> 8);
      bytes += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
  };
  for (const bool little : {true, false}) {
    TDictionary d(testing::compile_text(dir, utf16(little, u"caf\u00E9\r\nword\r\n"), "utf16.dct"));
    ASSERT_TRUE(d.load());
    EXPECT_TRUE(d.exists("caf\xE9")) << little;
    EXPECT_TRUE(d.exists("word")) << little;
  }
}

// A compile whose output is its own word list is refused, and the list stays.
// A word list can come from a FIFO (or a pipe, or a shell's <(...)), not only a file.
TEST(WordList, AListFromAFifoIsRead) {
  ScratchDir dir;
  const std::string fifo = dir.file("words.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::ofstream out(fifo);
    out << "dog\ncat\n";
  });
  RecordingSink sink;
  dictc::DictCompiler compiler(sink);
  dictc::CompileOptions options;
  options.input_path = fifo;
  options.output_path = dir.file("fifo.dct");
  options.name = "Test";
  compiler.Compile(options);
  writer.join();
  TDictionary dict(options.output_path);
  ASSERT_TRUE(dict.load());
  EXPECT_TRUE(dict.exists("dog"));
  EXPECT_TRUE(dict.exists("cat"));
}

TEST(WordList, TheWordListIsNeverItsOwnOutput) {
  ScratchDir dir;
  const std::string list = dir.file("same.txt");
  WriteFileAtomically(list, "word\n");
  std::filesystem::create_symlink(list, dir.file("link.dct"));
  for (const std::string& out : {list, dir.file("./same.txt"), dir.file("link.dct")}) {
    RecordingSink sink;
    dictc::DictCompiler compiler(sink);
    dictc::CompileOptions options;
    options.input_path = list;
    options.output_path = out;
    options.name = "Test";
    EXPECT_THROW(compiler.Compile(options), Exception) << out;
    EXPECT_EQ(ReadFileBytes(list), "word\n") << out;
  }
}

TEST(Tester, TimeTestLines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(dictc::TimeTestLog(1000, 10), (V{"Checked 1000 Words in 2.50 seconds.", "400 words per second."}));
  EXPECT_EQ(dictc::TimeTestLog(9, 8)[0], "Checked 9 Words in 2.0 seconds.");
  EXPECT_EQ(dictc::TimeTestLog(9, 9)[0], "Checked 9 Words in 2.25 seconds.");
  EXPECT_EQ(dictc::TimeTestLog(9, 11)[0], "Checked 9 Words in 2.75 seconds.");
  EXPECT_EQ(dictc::TimeTestLog(5, 0), (V{"Checked 5 Words in 0.0 seconds.", "More than 20 words per second."}));
}

TEST(Tester, LookupSuggestAndHeader) {
  ScratchDir dir;
  const std::string path = testing::compile_words(dir, {"cat", "act", "at"});
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  EXPECT_EQ(dictc::LookupLine(d, "cat"), "cat Exists.");
  EXPECT_EQ(dictc::LookupLine(d, "cta"), "cta Not Found.");
  // Ordinal order: transpositions before deletions, unlike the standard order.
  EXPECT_EQ(dictc::TesterSuggestions(d, "cat"), (std::vector<std::string>{"act", "at", "cat"}));
  const dictc::HeaderInfo h = dictc::ReadHeader(path);
  EXPECT_EQ(h.version, '2');
  EXPECT_EQ(h.name, "Test");
  EXPECT_EQ(h.comment, "");
  EXPECT_EQ(h.date, "2026-01-01 00:00:00");

  std::string old(dct::kHeaderSize, ' ');
  old.replace(0, 10, "LORVEX 1.0");
  old.replace(88, 12, "old comment ");
  WriteFileAtomically(dir.file("old.dct"), old);
  const dictc::HeaderInfo o = dictc::ReadHeader(dir.file("old.dct"));
  EXPECT_EQ(o.version, '1');
  EXPECT_EQ(o.comment, "old comment" + std::string(29, ' '));  // the 40 bytes as they are
  EXPECT_EQ(o.name, "");
}

}  // namespace
}  // namespace lx
