/*
 * Checks TIniFile, which keeps values under keys in named sections of a text file. Each test gets
 * test.ini in a fresh temporary directory from the fixture, and reads the raw bytes with text() to
 * see exactly what a write produced. The tests show three things: writes reach the file at once
 * unless a Batch is open, reads follow other writers, and the file's own layout is kept.
 */
#include "host/core/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/string_list.h"
#include "tests/support/processes.h"
#include "tests/support/reported_errors.h"
#include "tests/support/temp_dir.h"

namespace lx {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string path = dir.file("test.ini");
  std::string text() { return ReadFileBytes(path); }
};

TEST_F(IniFileTest, ValuesReadBackExactlyThroughTheFile) {
  // Spaces at either end, quotes, equals signs, semicolons, brackets and a high byte must all come
  // back unchanged, even though a plain key=value line would trim or misread them.
  const char* values[] = {"plain", "",     " leading", "trailing ",  "  both  ",        "\t",      "\"quoted\"",
                          "\"",    "\"\"", "a=b=c",    "semi;colon", "[not a section]", "caf\xE9", "x\""};
  {
    TIniFile ini(path);
    for (int i = 0; i < int(std::size(values)); ++i) ini.WriteString("S", std::to_string(i), values[i]);
    ini.WriteString("S", "nul", std::string("title\0\0 ", 8));
  }
  // A new object knows only what is in the file, so this checks what was stored.
  TIniFile fresh(path);
  for (int i = 0; i < int(std::size(values)); ++i)
    EXPECT_EQ(fresh.ReadString("S", std::to_string(i), "?"), values[i]) << i;
  EXPECT_EQ(fresh.ReadString("S", "nul", "?"), std::string("title\0\0 ", 8));
}

// CR LF becomes two spaces and a lone LF becomes one, so the value stays on its line and the next
// key still reads back.
TEST_F(IniFileTest, LineBreaksInAValueNeverBreakTheLine) {
  TIniFile ini(path);
  ini.WriteString("S", "a", "one\r\ntwo\nthree");
  ini.WriteString("S", "b", "after");
  EXPECT_EQ(text(), "[S]\r\na=one  two three\r\nb=after\r\n");
  EXPECT_EQ(TIniFile(path).ReadString("S", "b", ""), "after");
}

// A changed key keeps its place and its spelling. A new key goes after its section's last key and
// before the blank line, and a new section is added at the end after a blank line. true is stored
// as 1.
TEST_F(IniFileTest, WritesKeepTheLayoutOfTheFile) {
  WriteFileAtomically(path, "; settings\r\n[One]\r\nA=1\r\n; note\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
  TIniFile ini(path);
  ini.WriteString("one", "a", "changed");  // in place, keeping the key's spelling
  ini.WriteString("ONE", "New", "x");      // after the last line of its section
  ini.WriteInteger("Three", "D", -4);      // a new section at the end
  ini.WriteBool("Two", "E", true);
  EXPECT_EQ(text(),
            "; settings\r\n[One]\r\nA=changed\r\n; note\r\nB=2\r\nNew=x\r\n\r\n[Two]\r\nC=3\r\nE=1\r\n"
            "\r\n[Three]\r\nD=-4\r\n");
}

// Names match ignoring case, here also for bytes above 127. A write under another casing updates
// the existing entry and keeps its first spelling.
TEST_F(IniFileTest, NamesCompareWithoutRegardToCase) {
  TIniFile ini(path);
  ini.WriteString("Caf\xC9", "Key", "1");
  EXPECT_EQ(ini.ReadString("caf\xE9", "KEY", ""), "1");
  EXPECT_TRUE(ini.SectionExists("CAF\xC9"));
  EXPECT_TRUE(ini.ValueExists("caf\xE9", "key"));
  ini.WriteString("CAF\xC9", "kEY", "2");
  EXPECT_EQ(text(), "[Caf\xC9]\r\nKey=2\r\n");
}

TEST_F(IniFileTest, MissingKeysAndUnreadableNumbersGiveTheDefault) {
  // Integers may have spaces around them and a 0x prefix. ReadBool reads an integer: zero is false
  // and any other number is true, while a value that is not a number, such as true, gives the
  // default.
  WriteFileAtomically(path, "[S]\nint=42\nneg= -7 \nhex=0x1F\nbad=12a\nempty=\ntwo=2\nzero=0\nword=true\n");
  TIniFile ini(path);
  struct Case {
    const char* key;
    std::int32_t integer;
    bool boolean;  // read with default true
  } cases[] = {{"int", 42, true}, {"neg", -7, true},  {"hex", 31, true},  {"bad", 99, true},    {"empty", 99, true},
               {"two", 2, true},  {"zero", 0, false}, {"word", 99, true}, {"missing", 99, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.integer) << c.key;
    EXPECT_EQ(ini.ReadBool("S", c.key, true), c.boolean) << c.key;
  }
  EXPECT_FALSE(ini.ReadBool("S", "word", false));
  EXPECT_EQ(ini.ReadString("S", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("S", "empty", "dflt"), "");  // present, so not the default
  EXPECT_EQ(ini.ReadString("Nope", "int", "dflt"), "dflt");
}

TEST_F(IniFileTest, AMissingFileReadsAsEmptyAndIsCreatedByTheFirstWrite) {
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  EXPECT_FALSE(ini.SectionExists("S"));
  EXPECT_FALSE(FileExists(path));
  ini.WriteBool("S", "k", false);
  EXPECT_EQ(text(), "[S]\r\nk=0\r\n");
}

// A write starts from the file as it stands, so a's older copy of k does not come back.
TEST_F(IniFileTest, EveryWriteReachesTheFileAndReadsFollowOtherWriters) {
  TIniFile a(path), b(path);
  a.WriteString("S", "k", "from a");
  EXPECT_EQ(b.ReadString("S", "k", ""), "from a");
  b.WriteString("S", "k", "from b");
  EXPECT_EQ(a.ReadString("S", "k", ""), "from b");
  a.WriteString("S", "other", "1");  // a must not write back its stale copy
  EXPECT_EQ(text(), "[S]\r\nk=from b\r\nother=1\r\n");

  // Each replacement is a new file; a write of the value already there replaces nothing.
  const auto inode = [&] {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  // The same value under differently cased names changes nothing, so the inode stays; a new value
  // replaces the file.
  a.WriteString("s", "K", "from b");
  EXPECT_EQ(inode(), before);
  a.WriteString("S", "k", "changed");
  EXPECT_NE(inode(), before);
}

// The failed write is not kept in memory either, so the read still gives the default.
TEST_F(IniFileTest, AFailedWriteLeavesNothingBehind) {
  TIniFile ini(dir.file("missing/dir/test.ini"));
  EXPECT_THROW(ini.WriteString("S", "k", "v"), EFCreateError);
  EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
}

// Reading treats the directory as an empty file, while writing raises EFOpenError and leaves the
// directory in place.
TEST_F(IniFileTest, AnUnreadableFileReadsAsEmptyButIsNeverReplaced) {
  std::filesystem::create_directory(path);  // exists, but cannot be read as a file
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
  EXPECT_THROW(ini.WriteString("S", "k", "v"), EFOpenError);
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// Inside a Batch, reads see the new values at once, while the file is written only when the batch
// ends.
TEST_F(IniFileTest, ABatchWritesOnceAtItsEndOrNotAtAll) {
  TIniFile ini(path);
  ini.WriteString("S", "keep", "1");
  {
    TIniFile::Batch batch(ini);
    ini.WriteString("S", "a", "1");
    ini.WriteString("S", "b", "2");
    EXPECT_EQ(ini.ReadString("S", "b", ""), "2");
    EXPECT_EQ(text(), "[S]\r\nkeep=1\r\n");
  }
  EXPECT_EQ(text(), "[S]\r\nkeep=1\r\na=1\r\nb=2\r\n");

  // Leaving the batch by an exception writes nothing and drops c from memory too.
  EXPECT_THROW(
      {
        TIniFile::Batch batch(ini);
        ini.WriteString("S", "c", "3");
        throw std::runtime_error("interrupted");
      },
      std::runtime_error);
  EXPECT_EQ(text(), "[S]\r\nkeep=1\r\na=1\r\nb=2\r\n");
  EXPECT_FALSE(ini.ValueExists("S", "c"));

  {
    // Nested batches write only through the outermost one, and commit writes before the batch goes
    // out of scope.
    TIniFile::Batch outer(ini);
    {
      TIniFile::Batch inner(ini);
      ini.WriteString("S", "d", "4");
      inner.commit();  // only the outermost batch writes
    }
    EXPECT_EQ(text(), "[S]\r\nkeep=1\r\na=1\r\nb=2\r\n");
    outer.commit();
    EXPECT_EQ(text(), "[S]\r\nkeep=1\r\na=1\r\nb=2\r\nd=4\r\n");
  }
}

// The path's parent is a plain file, so every write fails. A failing commit raises and reports
// nothing. A batch that ends without commit reports the failure once, names the file and drops the
// unwritten value.
TEST_F(IniFileTest, ABatchThatCannotWriteRaisesOnCommitAndIsReportedWithout) {
  WriteFileAtomically(path, "");
  TIniFile ini(path + "/a file.ini");  // a file is no directory
  testing::ReportedErrors reported;
  {
    TIniFile::Batch batch(ini);
    ini.WriteString("S", "k", "v");
    EXPECT_THROW(batch.commit(), EFCreateError);
  }
  EXPECT_TRUE(reported.messages.empty());  // raised once, not reported again
  {
    TIniFile::Batch batch(ini);
    ini.WriteString("S", "k", "v");
  }  // no commit: a destructor cannot raise, so the application is told
  ASSERT_EQ(reported.messages.size(), 1u);
  EXPECT_NE(reported.messages[0].find("a file.ini"), std::string::npos) << reported.messages[0];
  EXPECT_FALSE(ini.ValueExists("S", "k"));
}

// The list is cleared before it is filled, section names match in any case and comments are
// skipped. ReadSectionValues gives y= 2 as y=2.
TEST_F(IniFileTest, ListingAndRemoving) {
  WriteFileAtomically(path, "[A]\r\nx=1\r\n;c\r\ny= 2\r\n\r\n[B]\r\nz=3\r\n");
  TIniFile ini(path);
  TStringList list;
  list.Add("stale");
  ini.ReadSections(list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"A", "B"}));
  ini.ReadSection("a", list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"x", "y"}));
  ini.ReadSectionValues("A", list);
  EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"x=1", "y=2"}));

  // Deleting removes whole lines only. x=1 goes, then [B] with its key, while the blank line
  // before [B] stays. An absent key changes nothing.
  ini.DeleteKey("A", "X");
  ini.EraseSection("b");
  ini.DeleteKey("A", "absent");
  EXPECT_EQ(text(), "[A]\r\n;c\r\ny= 2\r\n\r\n");
}

std::string numbered(char letter, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%d", letter, n);
  return name;
}

// Processes writing their own keys to one file, key by key and in batches: each write
// changes the file as it stands when the write holds the file's save lock, so no key of
// another process is lost.
TEST_F(IniFileTest, ProcessesWritingAtOnceLoseNoKey) {
  // Each process writes twenty keys in its own section, the odd ones through a Batch and the even
  // ones directly, so both paths run at the same time. Afterwards every value must be there.
  constexpr int kProcesses = 8, kKeys = 20;
  EXPECT_TRUE(testing::RunInProcesses(kProcesses, [&](int p) {
    TIniFile ini(path);
    const std::string section = numbered('S', p);
    for (int k = 0; k < kKeys; k += 2) {
      ini.WriteInteger(section, numbered('K', k), k);
      TIniFile::Batch batch(ini);
      ini.WriteInteger(section, numbered('K', k + 1), k + 1);
      batch.commit();
    }
    return 0;
  }));
  TIniFile ini(path);
  for (int p = 0; p < kProcesses; ++p)
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(ini.ReadInteger(numbered('S', p), numbered('K', k), -1), k) << p << " " << k;
}

}  // namespace
}  // namespace lx
