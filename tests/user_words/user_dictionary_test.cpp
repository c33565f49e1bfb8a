#include "lxpack/user_words/user_dictionary.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "../support/dict_fixture.h"
#include "../support/processes.h"
#include "../support/reported_errors.h"
#include "host/core/errors.h"
#include "host/core/string_list.h"

namespace lx {
namespace {

using testing::ScratchDir;

std::string file_text(const std::string& path) { return ReadFileBytes(path); }

TEST(UserDictionary, NewFileIsWrittenOnUnload) {
  ScratchDir dir;
  const std::string path = dir.file("new.udt");
  TUserDictionary d(path);
  EXPECT_TRUE(d.Loaded);
  d.Ignore("zebra");
  d.Ignore("Apple");
  d.Ignore("apple");  // listed twice, before its equal: duplicates are kept
  d.AutoCorrect("teh", "the");
  d.AutoCorrect("TEH", "tea");  // same word ignoring case: the first spelling stays
  d.AutoCorrect("x", "a@@@b");
  d.Unload();
  EXPECT_EQ(file_text(path),
            "[Added]\r\nIGN_ListCount=3\r\nIGN_0=apple\r\nIGN_1=Apple\r\nIGN_2=zebra\r\n\r\n"
            "[Auto Correct]\r\nAC_ListCount=2\r\nAC_0=teh@@@tea\r\nAC_1=x@@@a@@@b\r\n");
  d.Load();
  EXPECT_TRUE(d.Exists("APPLE"));
  EXPECT_EQ(d.ReplaceWith("Teh"), "tea");
  EXPECT_EQ(d.ReplaceWith("x"), "a@@@b");
  EXPECT_EQ(d.ReplaceWith("none"), "");
  EXPECT_EQ(d.AddedWords.Count(), 3);
}

TEST(UserDictionary, RemovalsAloneDoNotReachTheFile) {
  ScratchDir dir;
  const std::string path = dir.file("u.udt");
  WriteFileAtomically(path, "[Added]\r\nIGN_ListCount=2\r\nIGN_0=keep\r\nIGN_1=word\r\n");
  {
    TUserDictionary d(path);
    d.RemoveIgnore("WORD");
    EXPECT_FALSE(d.Exists("word"));
  }
  TUserDictionary d(path);
  EXPECT_TRUE(d.Exists("word"));
  d.RemoveIgnore("word");
  d.RemoveIgnore("keep");
  d.Ignore("new");  // an addition makes the removals land too
  d.Unload();
  d.Load();
  EXPECT_EQ(d.AddedWords.ToVector(), std::vector<std::string>{"new"});
  EXPECT_NE(file_text(path).find("IGN_1=word"), std::string::npos);  // a stale key, not read again
}

TEST(UserDictionary, AFailedSaveIsRaisedToTheOwnerAndReportedFromTheDestructor) {
  ScratchDir dir;
  WriteFileAtomically(dir.file("file.txt"), "");
  testing::ReportedErrors reported;
  {
    TUserDictionary unchanged(dir.file("file.txt/same.udt"));  // nothing to save: nothing to say
    TUserDictionary d(dir.file("file.txt/words.udt"));         // a file is no directory
    d.Ignore("word");
    EXPECT_THROW(d.Unload(), EFCreateError);
    EXPECT_TRUE(d.Modified);  // the word is still there to be saved
    EXPECT_TRUE(d.Exists("word"));
    EXPECT_TRUE(reported.messages.empty());
  }
  ASSERT_EQ(reported.messages.size(), 1u);
  EXPECT_NE(reported.messages[0].find("words.udt"), std::string::npos) << reported.messages[0];
}

// Two programs with one user dictionary open: each save applies its own additions and
// removals to the file as it stands, so neither loses the other's words or pairs.
TEST(UserDictionary, SavesKeepWhatAnotherProgramSavedMeanwhile) {
  ScratchDir dir;
  const std::string path = dir.file("shared.udt");
  WriteFileAtomically(path,
                      "[Added]\r\nIGN_ListCount=2\r\nIGN_0=gone\r\nIGN_1=keep\r\n\r\n"
                      "[Auto Correct]\r\nAC_ListCount=1\r\nAC_0=teh@@@the\r\n");
  TUserDictionary a(path), b(path);
  a.Ignore("alpha");
  a.RemoveIgnore("gone");
  a.AutoCorrect("teh", "ten");
  a.writedict();
  b.Ignore("beta");
  b.Ignore("Beta");  // its own duplicates in other letter case stay
  b.AutoCorrect("adn", "and");
  b.writedict();
  EXPECT_EQ(b.AddedWords.ToVector(), (std::vector<std::string>{"alpha", "Beta", "beta", "keep"}));
  EXPECT_EQ(b.ReplaceWith("teh"), "ten");
  a.RemoveAutoCorrect("teh");
  a.writedict();
  TUserDictionary c(path);
  EXPECT_EQ(c.AddedWords.ToVector(), (std::vector<std::string>{"alpha", "Beta", "beta", "keep"}));
  EXPECT_EQ(c.AutoCorrectWords.ToVector(), std::vector<std::string>{"adn"});
}

std::string process_word(int process, int i) {
  char word[32];
  std::snprintf(word, sizeof word, "p%dw%d", process, i);
  return word;
}

// Processes saving after every added word: every word of every process reaches the file.
TEST(UserDictionary, ProcessesSavingAtOnceLoseNoWord) {
  constexpr int kWords = 40;
  for (const int processes : {2, 8}) {
    ScratchDir dir;
    const std::string path = dir.file("busy.udt");
    EXPECT_TRUE(testing::RunInProcesses(processes, [&](int p) {
      TUserDictionary d(path);
      for (int i = 0; i < kWords; ++i) {
        d.Ignore(process_word(p, i));
        d.writedict();
      }
      d.Modified = false;
      return 0;
    }));
    TUserDictionary d(path);
    EXPECT_EQ(d.AddedWords.Count(), processes * kWords) << processes << " processes";
    for (int p = 0; p < processes; ++p)
      for (int i = 0; i < kWords; ++i) EXPECT_TRUE(d.Exists(process_word(p, i))) << process_word(p, i);
  }
}

TEST(UserDictionary, PlainListsAreOnlyRead) {
  ScratchDir dir;
  const std::string path = dir.file("words.DIC");
  WriteFileAtomically(path, "zeta\r\nalpha\n\rbeta");
  TUserDictionary d(path);
  EXPECT_TRUE(d.PlainList);
  EXPECT_FALSE(d.Loaded);
  EXPECT_EQ(d.AddedWords.ToVector(), (std::vector<std::string>{"", "alpha", "beta", "zeta"}));
  d.Ignore("new");
  d.AutoCorrect("a", "b");
  d.RemoveIgnore("alpha");
  EXPECT_TRUE(d.Exists("ALPHA"));
  EXPECT_FALSE(d.Modified);
  d.Unload();
  EXPECT_EQ(file_text(path), "zeta\r\nalpha\n\rbeta");
}

TEST(UserDictionary, HandEditedAndDamagedFilesLoseNothing) {
  ScratchDir dir;
  const std::string path = dir.file("hand.udt");
  const std::string nul(1, '\0');
  WriteFileAtomically(path, "junk" + nul +
                                "line\r\n[Other]\r\nkey=v\r\n[Auto Correct]\r\nAC_ListCount=2\r\n"
                                "AC_0=nopair\r\nAC_1=adn@@@and\r\n");
  {
    TUserDictionary d(path);
    EXPECT_EQ(d.AutoCorrectWords.ToVector(), std::vector<std::string>{"adn"});
    EXPECT_EQ(d.ReplaceWith("nopair"), "");
    d.Ignore("word");
  }
  const std::string text = file_text(path);
  for (const char* kept : {"junk", "[Other]", "key=v", "nopair", "adn@@@and", "IGN_0=word"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

// A user dictionary saved as UTF-8 (with or without a byte-order mark) is read as UTF-8,
// its words converted to the code page, and written back as it was: UTF-8, with its mark
// if it had one. Words the code page lacks come back unchanged. 8-bit files stay 8-bit.
TEST(UserDictionary, Utf8FilesAreReadAndWrittenAsUtf8) {
  ScratchDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string text;
    std::string added_line;  // how "naïve" (added) stands in the written file
    bool keeps_bom;
  } cases[] = {
      {"bom.udt", bom + "[Added]\r\nIGN_ListCount=2\r\nIGN_0=caf\xC3\xA9\r\nIGN_1=\xE6\x97\xA5\xE6\x9C\xAC\r\n",
       "na\xC3\xAFve", true},
      {"utf8.udt", "[Added]\r\nIGN_ListCount=2\r\nIGN_0=caf\xC3\xA9\r\nIGN_1=\xE6\x97\xA5\xE6\x9C\xAC\r\n",
       "na\xC3\xAFve", false},
      {"ansi.udt", "[Added]\r\nIGN_ListCount=1\r\nIGN_0=caf\xE9\r\n", "na\xEFve", false},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file(c.name);
    WriteFileAtomically(path, c.text);
    {
      TUserDictionary d(path);
      EXPECT_TRUE(d.Exists("CAF\xC9")) << c.name;
      d.Ignore("na\xEFve");  // sorts between the two: the unmapped word moves to a new key
      d.Ignore("abc");
    }
    const std::string written = file_text(path);
    EXPECT_EQ(written.rfind(bom, 0) == 0, c.keeps_bom) << c.name;
    EXPECT_NE(written.find("IGN_1=caf" + std::string(c.added_line == "na\xEFve" ? "\xE9" : "\xC3\xA9")),
              std::string::npos)
        << c.name << ": " << written;
    EXPECT_NE(written.find("IGN_2=" + c.added_line), std::string::npos) << c.name << ": " << written;
    if (c.added_line != "na\xEFve") {
      EXPECT_NE(written.find("IGN_3=\xE6\x97\xA5\xE6\x9C\xAC"), std::string::npos) << c.name << ": " << written;
    }
    TUserDictionary again(path);
    EXPECT_TRUE(again.Exists("na\xEFve")) << c.name;
  }
}

// A UTF-8 file with one stray byte: the other lines stay UTF-8, and a save and a second
// reading give the same words (the whole file read as 8-bit text turned "Zoë" into "ZoÃ«",
// which the save then wrote as UTF-8).
TEST(UserDictionary, AStrayByteInAUtf8FileSpoilsOnlyItsLine) {
  ScratchDir dir;
  const std::string path = dir.file("stray.udt");
  WriteFileAtomically(path, "[Added]\nIGN_ListCount=1\nIGN_0=Zo\xC3\xAB\n\xFF=\n");
  {
    TUserDictionary d(path);
    EXPECT_EQ(d.AddedWords.ToVector(), std::vector<std::string>{"Zo\xEB"});
    d.Ignore("new");
  }
  TUserDictionary again(path);
  EXPECT_EQ(again.AddedWords.ToVector(), (std::vector<std::string>{"new", "Zo\xEB"}));
  EXPECT_NE(file_text(path).find("\xFF="), std::string::npos);  // the stray line stays as it was
}

// A plain word list in UTF-8 (the usual kind on Linux) is read as UTF-8: a mark does not
// stick to the first word, and accented words match.
TEST(UserDictionary, PlainListsInUtf8) {
  ScratchDir dir;
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"bom.dic",
       "\xEF\xBB\xBF"
       "first\r\ncaf\xC3\xA9\r\n"},
      {"utf8.dic", "first\ncaf\xC3\xA9\n"},
      {"ansi.dic", "first\r\ncaf\xE9\r\n"},
  };
  for (const auto& c : cases) {
    WriteFileAtomically(dir.file(c.name), c.text);
    TUserDictionary d(dir.file(c.name));
    EXPECT_EQ(d.AddedWords.ToVector(), (std::vector<std::string>{"caf\xE9", "first"})) << c.name;
    d.Unload();
    EXPECT_EQ(file_text(dir.file(c.name)), c.text) << c.name;
  }
}

}  // namespace
}  // namespace lx
