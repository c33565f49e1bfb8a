/*
 * Tests the thesaurus tester functions and the thescompiler command-line program on a small
 * two-entry thesaurus. TesterLoad loads a compiled file into ThesaurusBuffers and logs its header
 * figures. TesterWordLookup lists every list that mentions a word, and TesterEntryLookup returns
 * an entry's topic and lists by number. The command-line test runs the built program through a
 * shell and compares its output with what the library calls give.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "../thesaurus/thes_fixture.h"
#include "host/core/errors.h"
#include "thescompiler/thesaurus_tester.h"

namespace lx::thesc {
namespace {

using lx::testing::TempDir;
using lines = std::vector<std::string>;

// Entry 0 is quick with the adjective fast; entry 1 is fast with the noun fasting and the
// adjective quick.
const std::string kSource =
    lx::testing::source({"quick", "*Part of speech:ADJECTIVE", "fast", "#", "fast", "*Part of speech:NOUN", "fasting",
                         "*Part of speech:ADJECTIVE", "quick"});

TEST(ThesaurusTester, LoadWordLookupAndEntryLookup) {
  TempDir dir;
  const std::string path = lx::testing::compile_source(dir, kSource, "t.thr");
  ThesaurusBuffers b;
  lines log;
  TesterLoad(dir.file("t.txt"), b, [&](std::string_view l) { log.emplace_back(l); });
  EXPECT_EQ(log, (lines{"Start...", "   Nodes:         " + std::to_string(b.NodeCount),
                        "   Link Size:     " + std::to_string(b.LinkDataSize), "   Index Entries: 2",
                        "   Indexing Size: 6", "Loaded."}));

  const lines fast = TesterWordLookup(b, "fast");
  // One header line, then one line for each place fast appears: the adjective list of quick and
  // the context of its own entry.
  ASSERT_EQ(fast.size(), 3u);
  EXPECT_EQ(fast[1], "Adj.    3 0 3 quick");
  EXPECT_EQ(fast[2], "Context 0 1 5 fast");
  EXPECT_EQ(TesterWordLookup(b, "quick")[1], "Context 0 0 0 quick");
  // A word with no node gives just the header line, with zero in both fields.
  EXPECT_EQ(TesterWordLookup(b, "slow"), lines{"Lookup: 0  Index: 0"});

  const TesterEntry e = TesterEntryLookup(b, "1");
  EXPECT_EQ(e.topic, "fast");
  EXPECT_EQ(e.lists[0], lines{"fasting"});
  EXPECT_EQ(e.lists[2], lines{"quick"});
  // Text that is not a number fails in conversion, before any entry is read.
  EXPECT_THROW(TesterEntryLookup(b, "one"), EConvertError);
  // 2 is past the last entry, 65537 is past what 16 bits hold, and -1 is negative; each is
  // rejected as a read error.
  for (const char* n : {"2", "65537", "-1"}) EXPECT_THROW(TesterEntryLookup(b, n), EReadError) << n;

  // A short file: the log still ends with "Loaded.", then the read error comes.
  const std::string whole = ReadFileBytes(path);
  // Cuts the file after the node-count figure, so the link and index figures never reach the log.
  WriteFileAtomically(path, whole.substr(0, 180));
  log.clear();
  ThesaurusBuffers cut;
  EXPECT_THROW(TesterLoad(path, cut, [&](std::string_view l) { log.emplace_back(l); }), EReadError);
  EXPECT_EQ(log, (lines{"Start...", "   Nodes:         " + std::to_string(b.NodeCount), "Loaded."}));
}

// Runs a shell command with stderr joined to stdout and returns all it printed; if popen fails,
// the result is empty.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

TEST(ThesaurusCommandLine, CompileLookupEntryInfo) {
  TempDir dir;
  const std::string exe = std::string(LX_BIN_DIR) + "/thescompiler";
  WriteFileAtomically(dir.file("s.txt"), kSource);
  const std::string compiled = run(exe + " compile " + dir.file("s.txt") + " " + dir.file("s.thr") + " --comment Hi");
  EXPECT_NE(compiled.find("Written Nodes: "), std::string::npos) << compiled;
  // The header comment sits at byte 82, padded with spaces after its text.
  EXPECT_EQ(ReadFileBytes(dir.file("s.thr")).substr(82, 4), "Hi  ");
  ThesaurusBuffers b;
  lx::testing::load_thr(dir.file("s.thr"), b);
  std::string want;
  for (const std::string& line : TesterWordLookup(b, "quick")) want += line + "\n";
  // Drops the header line of the library lookup and keeps the context lines for quick.
  EXPECT_EQ(want.substr(want.find('\n')), "\nContext 0 0 0 quick\nAdj.    3 1 8 fast\n");
  // The lookup command prints exactly what the library lookup gives, line for line.
  EXPECT_EQ(run(exe + " lookup " + dir.file("s.thr") + " quick"), want);
  EXPECT_EQ(run(exe + " entry " + dir.file("s.thr") + " 0"), "Result: quick\nNouns:\nVerbs:\nAdj:\n  fast\nAdv:\n");
  EXPECT_NE(run(exe + " info " + dir.file("s.thr")).find("   Index Entries: 2\n"), std::string::npos);
  // An entry number out of range makes the program report an error prefixed with its own name.
  EXPECT_NE(run(exe + " entry " + dir.file("s.thr") + " 9").find("thescompiler: "), std::string::npos);
  // A missing source replaces nothing.
  EXPECT_NE(run(exe + " compile " + dir.file("none.txt") + " " + dir.file("s.thr")).find("File Not Found"),
            std::string::npos);
  // The output file from the first compile still reads back the same.
  EXPECT_EQ(run(exe + " entry " + dir.file("s.thr") + " 0"), "Result: quick\nNouns:\nVerbs:\nAdj:\n  fast\nAdv:\n");
}

}  // namespace
}  // namespace lx::thesc
