#include "lxpack/user_words/user_dictionary.h"

#include <gtest/gtest.h>

#include "../support/dict_fixture.h"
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

}  // namespace
}  // namespace lx
