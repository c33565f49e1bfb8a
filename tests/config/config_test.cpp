/*
 * Tests a spell-checking configuration kept in one section of an INI-style file, and the INI
 * reader beneath it. A TConfiguration built where no valid section exists scans the configuration
 * file's directory for dictionaries, fills its lists and options from the given defaults and marks
 * itself Modified. One built on a valid section reads it back as stored. Save writes the section,
 * and destroying a configuration that is still Modified and Loaded saves it too, so some tests
 * clear Modified to keep a file from being written. The last tests cover the list reader, saves
 * through symbolic links and rectangle keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/dict_fixture.h"
#include "../support/reported_errors.h"
#include "host/core/errors.h"
#include "host/core/string_list.h"
#include "lxpack/config/config_ini.h"
#include "lxpack/config/configuration.h"
#include "lxpack/user_words/user_dictionary.h"

namespace lx {
namespace {

using testing::ScratchDir;

// Passed as the first-use option defaults; a later reopening passes an empty set and still gets
// these back, so stored values win over the argument.
const TSpellOptions kDefaults{soUpcase, soHTML, soRepeated};

// A dictionary file as far as its title: the 278-byte header.
void write_dct(const std::string& path, const std::string& title) {
  // Only the title field is filled: it starts at offset 88 and reads back as 25 characters, so
  // "English (US)" (12 characters) comes back with 13 trailing spaces.
  std::string header(278, ' ');
  header.replace(88, title.size(), title);
  WriteFileAtomically(path, header);
}

// Gives the whole file as lines, so a test can compare every key and its order at once.
std::vector<std::string> file_lines(const std::string& path) {
  TStringList lines;
  lines.LoadFromFile(path);
  return lines.ToVector();
}

TEST(Configuration, FirstUseScansTheDirectoryAndSavesTheSection) {
  ScratchDir dir;
  // The two dictionaries differ in the case of their extension and both are found; notes.txt is
  // not taken as a dictionary.
  write_dct(dir.file("english.dct"), "English (US)");
  write_dct(dir.file("medical.DCT"), "Medical");
  WriteFileAtomically(dir.file("notes.txt"), "x");
  const std::string cfg = dir.file("LORVEX.CFG");
  {
    // The default main is spelled English.DCT, yet english.dct is marked active, so the match
    // ignores case; medical.DCT is found but left inactive.
    TConfiguration c(cfg, "lorvex", "English.DCT", "default.udt", kDefaults);
    ASSERT_EQ(c.Mains.size(), 2u);
    EXPECT_EQ(c.Mains[0]->FileName, dir.file("english.dct"));
    EXPECT_TRUE(c.Mains[0]->Active);
    EXPECT_EQ(c.Mains[0]->Title, "English (US)" + std::string(13, ' '));
    EXPECT_EQ(c.Mains[1]->FileName, dir.file("medical.DCT"));
    EXPECT_FALSE(c.Mains[1]->Active);
    // A new section gets one user dictionary, the default, active and selected at index 0.
    ASSERT_EQ(c.Users.size(), 1u);
    EXPECT_EQ(c.Users[0]->FileName, dir.file("default.udt"));
    EXPECT_TRUE(c.Users[0]->Active);
    EXPECT_EQ(c.UserIndex, 0);
    EXPECT_EQ(c.Options, kDefaults);
    // Both flags are set because the section is new and unwritten, which is what makes the
    // destructor below save it.
    EXPECT_TRUE(c.Modified);
    EXPECT_TRUE(c.Loaded);
  }  // freeing a modified, loaded configuration writes it
  // Lists are stored as a count key plus numbered keys; a leading T or F on each file entry is its
  // Active flag, and titles are quoted because they end in spaces. Every option is written as 0 or
  // 1, not only the set ones.
  const std::vector<std::string> want = {
      "[lorvex]",
      "ID=1",
      "U_MU_DCT_ListCount=2",
      "U_MU_DCT_0=T" + dir.file("english.dct"),
      "U_MU_DCT_1=F" + dir.file("medical.DCT"),
      "M_DCT_ListCount=2",
      "M_DCT_0=\"English (US)             \"",
      "M_DCT_1=\"Medical                  \"",
      "U_DCT_ListCount=1",
      "U_DCT_0=T" + dir.file("default.udt"),
      "soUpcase=1",
      "soNumbers=0",
      "soAutoSuggest=0",
      "soPrimaryOnly=0",
      "soRecheck=0",
      "soRepeated=1",
      "soDualCaps=0",
      "soHTML=1",
      "soInternet=0",
      "soQuoted=0",
      "soUser1=0",
      "soUser2=0",
      "soUser3=0",
      "soUser4=0",
      "UserIndex=0",
  };
  EXPECT_EQ(file_lines(cfg), want);

  // Reopened with an empty option set and a differently cased default: the stored section is used
  // as it is, so nothing is Modified and the options are the ones written.
  TConfiguration again(cfg, "lorvex", "english.dct", "default.udt", TSpellOptions{});
  EXPECT_FALSE(again.Modified);
  EXPECT_EQ(again.Options, kDefaults);
  // The quotes are dropped on reading, leaving the padded 25-character title.
  EXPECT_EQ(again.Mains[1]->Title, "Medical" + std::string(18, ' '));
}

TEST(Configuration, SectionWithOnlyAnIdTakesTheOptionDefaults) {
  ScratchDir dir;
  // The section is spelled [k] while the key passed is "K", so section names match without regard
  // to case.
  WriteFileAtomically(dir.file("c.cfg"), "[k]\r\nID=1\r\n");
  TConfiguration c(dir.file("c.cfg"), "K", "", "", TSpellOptions{});
  EXPECT_TRUE(c.Mains.empty());
  EXPECT_TRUE(c.Users.empty());
  EXPECT_EQ(c.UserIndex, -1);
  // Options absent from the section take per-option defaults, not the empty set given to the
  // constructor.
  EXPECT_EQ(c.Options, (TSpellOptions{soUpcase, soAutoSuggest, soPrimaryOnly, soRecheck, soRepeated, soHTML, soInternet,
                                      soQuoted}));
  // A section with an ID counts as valid, so nothing needs writing.
  EXPECT_FALSE(c.Modified);
}

TEST(Configuration, ListsReadBackAsStored) {
  ScratchDir dir;
  write_dct(dir.file("a.dct"), "Alpha");
  write_dct(dir.file("c.dct"), "Gamma");
  // The mains list has three entries, one naming a missing file, but only two stored titles; the
  // users list has a normal entry, a flag-only one, a malformed one and an empty one.
  const std::string text =
      "[k]\r\nID=1\r\n"
      "U_MU_DCT_ListCount=3\r\nU_MU_DCT_0=T" +
      dir.file("a.dct") + "\r\nU_MU_DCT_1=T" + dir.file("gone.dct") + "\r\nU_MU_DCT_2=T" + dir.file("c.dct") +
      "\r\n"
      "M_DCT_ListCount=2\r\nM_DCT_0=First\r\nM_DCT_1=Second\r\n"
      "U_DCT_ListCount=4\r\nU_DCT_0=F/u/one.udt\r\nU_DCT_1=T/u/two.udt\r\nU_DCT_2=x\r\nU_DCT_3=\r\n"
      "UserIndex=7\r\nsoNumbers=yes\r\n";
  WriteFileAtomically(dir.file("c.cfg"), text);
  TConfiguration c(dir.file("c.cfg"), "k", "", "", TSpellOptions{});
  ASSERT_EQ(c.Mains.size(), 3u);
  EXPECT_EQ(c.Mains[0]->Title, "First");
  EXPECT_TRUE(c.Mains[0]->Active);
  EXPECT_EQ(c.Mains[1]->Title, "Second");
  EXPECT_FALSE(c.Mains[1]->Active);                              // its file has gone
  EXPECT_EQ(c.Mains[2]->Title, "Gamma" + std::string(20, ' '));  // no stored title: read from the file
  ASSERT_EQ(c.Users.size(), 3u);                                 // the empty value is skipped
  EXPECT_FALSE(c.Users[0]->Active);
  EXPECT_EQ(c.Users[0]->FileName, "/u/one.udt");
  EXPECT_TRUE(c.Users[1]->Active);
  // For "x" the first character is taken as the flag, which is not T, and nothing is left for the
  // file name.
  EXPECT_FALSE(c.Users[2]->Active);
  EXPECT_EQ(c.Users[2]->FileName, "");
  EXPECT_EQ(c.UserIndex, 7);                    // not checked against the list
  EXPECT_FALSE(c.Options.Contains(soNumbers));  // unreadable: the default
}

TEST(Configuration, ShrunkListsLeaveStaleKeysThatAreNotRead) {
  ScratchDir dir;
  for (const char* n : {"a.dct", "b.dct", "c.dct"}) write_dct(dir.file(n), n);
  const std::string cfg = dir.file("c.cfg");
  {
    // The default a.dct sits beside b.dct and c.dct, so the scan yields three mains.
    TConfiguration c(cfg, "k", "a.dct", "u.udt", kDefaults);
    ASSERT_EQ(c.Mains.size(), 3u);
    c.Save();
    // Shrinking and saving again rewrites the counts to 1 but leaves the higher numbered keys in
    // the file.
    c.Mains.resize(1);
    c.Save();
  }
  TEnhancedINI ini(cfg);
  EXPECT_TRUE(ini.ValueExists("k", "U_MU_DCT_2"));
  EXPECT_TRUE(ini.ValueExists("k", "M_DCT_2"));
  // Only the count decides: reopening yields one main despite the stale keys.
  TConfiguration c(cfg, "k", "a.dct", "u.udt", kDefaults);
  EXPECT_EQ(c.Mains.size(), 1u);
}

TEST(Configuration, SetKeySavesTheOldSectionFirst) {
  ScratchDir dir;
  const std::string cfg = dir.file("c.cfg");
  WriteFileAtomically(cfg, "[A]\r\nID=1\r\nUserIndex=1\r\n[B]\r\nID=1\r\nUserIndex=2\r\n");
  TConfiguration c(cfg, "A", "", "", TSpellOptions{});
  EXPECT_EQ(c.UserIndex, 1);
  // A change marked Modified but not saved yet.
  c.UserIndex = 5;
  c.Modified = true;
  // Switching keys first writes section A with UserIndex 5, then loads B.
  c.SetKey("B");
  EXPECT_EQ(c.UserIndex, 2);
  EXPECT_EQ(TEnhancedINI(cfg).ReadInteger("A", "UserIndex", 0), 5);
  c.SetKey("B");  // the same key: nothing happens
  EXPECT_EQ(c.Key, "B");
}

TEST(Configuration, AFailedSaveIsRaisedToTheOwnerAndReportedFromTheDestructor) {
  ScratchDir dir;
  WriteFileAtomically(dir.file("file.txt"), "");
  const std::string cfg = dir.file("file.txt/c.cfg");  // a file is no directory
  testing::ReportedErrors reported;
  {
    // Empty default main; the default user dictionary still makes a new section to save.
    TConfiguration c(cfg, "k", "", "u.udt", kDefaults);
    ASSERT_TRUE(c.Modified && c.Loaded);  // a new section, still to be written
    // The failure reaches the caller and the configuration stays Modified, so nothing is reported
    // yet.
    EXPECT_THROW(c.Save(), EFCreateError);
    EXPECT_TRUE(c.Modified);
    EXPECT_TRUE(reported.messages.empty());
  }
  // Destruction tries the save again; the error does not leave the destructor but is reported
  // once, naming the file.
  ASSERT_EQ(reported.messages.size(), 1u);
  EXPECT_NE(reported.messages[0].find("c.cfg"), std::string::npos) << reported.messages[0];
}

TEST(Configuration, AssignCopiesEntriesButNotDefaults) {
  ScratchDir dir;
  write_dct(dir.file("a.dct"), "Alpha");
  TConfiguration c(dir.file("c.cfg"), "k", "a.dct", "u.udt", kDefaults);
  // Empty path and key; only its defaults differ from c.
  TConfiguration copy("", "", "x.dct", "y.udt", TSpellOptions{});
  copy.Assign(c);
  EXPECT_EQ(copy.Mains.size(), 1u);
  EXPECT_EQ(copy.Mains[0]->Title, c.Mains[0]->Title);
  // The entries are copied, not shared.
  EXPECT_NE(copy.Mains[0].get(), c.Mains[0].get());
  EXPECT_EQ(copy.Key, "k");
  EXPECT_TRUE(copy.Loaded);
  EXPECT_EQ(copy.DefaultMain, "x.dct");
  // Both are left unmodified so that neither destructor writes a file.
  copy.Modified = false;
  c.Modified = false;
}

TEST(Configuration, DamagedInputs) {
  ScratchDir dir;
  // A .dct shorter than the 278-byte header makes the directory scan throw EReadError during
  // construction.
  WriteFileAtomically(dir.file("short.dct"), "too short");
  EXPECT_THROW(TConfiguration(dir.file("c.cfg"), "k", "", "", kDefaults), EReadError);
  ScratchDir other;
  // The length is given so the leading NUL byte is written rather than ending the text; the file
  // holds a broken section line, bytes that are not text and an ID that is no number.
  WriteFileAtomically(other.file("c.cfg"), std::string("\0\x01[k\r\n=\xff\xfe\n[k]\nID=zz\n", 21));
  TConfiguration c(other.file("c.cfg"), "k", "", "u.udt", kDefaults);
  EXPECT_TRUE(c.Modified);  // no valid section: built afresh
  // Saving makes the rebuilt section valid: reopened, it is not Modified and keeps its one user
  // dictionary.
  c.Save();
  TConfiguration back(other.file("c.cfg"), "k", "", "u.udt", TSpellOptions{});
  EXPECT_FALSE(back.Modified);
  EXPECT_EQ(back.Users.size(), 1u);
}

// A list is read from the keys its section holds: a count far beyond them (a damaged or
// hostile file) costs nothing, missing keys are skipped and later entries move up, and
// keys at or past the count, or not spelled as the list writes them, are not entries.
TEST(EnhancedIni, StringSectionsReadTheKeysThereAre) {
  ScratchDir dir;
  const struct {
    const char* keys;
    std::vector<std::string> want;
  } cases[] = {
      {"L_ListCount=2147483647\r\nL_0=a\r\nL_1=b\r\n", {"a", "b"}},
      {"L_ListCount=2147483647\r\nL_5=f\r\nL_0=a\r\nl_2=c\r\nL_3=\r\n", {"a", "c", "f"}},
      {"L_ListCount=3\r\nL_0=a\r\nL_2=c\r\nL_3=d\r\nL_9=j\r\n", {"a", "c"}},
      {"L_ListCount=9\r\nL_01=x\r\nL_+2=y\r\nL_ 3=z\r\nL_4x=w\r\nLL_5=v\r\nL_6=g\r\nL_6=second\r\n", {"g"}},
      {"L_ListCount=-5\r\nL_0=a\r\n", {}},
      {"L_0=a\r\n", {}},
  };
  // Each case writes [S] and reads list L into a list already holding "kept", so entries are
  // appended and "s" matches [S]. In the second case l_2 is still read, so key names ignore case,
  // and the empty L_3 is dropped. In the fourth only L_6 is spelled as written and its first line
  // wins. A negative or absent count reads nothing.
  for (const auto& c : cases) {
    const std::string path = dir.file("s.ini");
    WriteFileAtomically(path, std::string("[S]\r\n") + c.keys);
    TStringList list;
    list.Add("kept");
    TEnhancedINI(path).ReadStringSection("s", "L", list);
    std::vector<std::string> want{"kept"};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(list.ToVector(), want) << c.keys;
  }
  // The same through a user dictionary and a configuration.
  WriteFileAtomically(dir.file("u.udt"), "[Added]\r\nIGN_ListCount=2147483647\r\nIGN_0=word\r\n");
  // A count at the integer maximum and only U_DCT_7 present still gives one user entry, whose
  // dictionary holds its one word.
  WriteFileAtomically(dir.file("c.cfg"),
                      "[k]\r\nID=1\r\nU_MU_DCT_ListCount=2147483647\r\nU_DCT_ListCount=2147483647\r\n"
                      "U_DCT_7=T" +
                          dir.file("u.udt") + "\r\n");
  TConfiguration c(dir.file("c.cfg"), "k", "", "", kDefaults);
  EXPECT_TRUE(c.Mains.empty());
  ASSERT_EQ(c.Users.size(), 1u);
  EXPECT_EQ(TUserDictionary(c.Users[0]->FileName).AddedWords.ToVector(), std::vector<std::string>{"word"});
}

// A configuration file and a user dictionary reached through symbolic links (say, into a
// dotfiles folder) are saved into the links' targets; the links stay.
TEST(Configuration, SavesGoThroughSymbolicLinks) {
  ScratchDir dir, dots;
  const std::string cfg = dir.file("LORVEX.CFG"), udt = dir.file("default.udt");
  WriteFileAtomically(dots.file("lorvex.cfg"), "[k]\r\nID=1\r\nUserIndex=1\r\n");
  WriteFileAtomically(dots.file("words.udt"), "[Added]\r\nIGN_ListCount=1\r\nIGN_0=old\r\n");
  std::filesystem::create_symlink(dots.file("lorvex.cfg"), cfg);
  std::filesystem::create_symlink(dots.file("words.udt"), udt);
  {
    // Marked Modified so that the destructor saves through the link.
    TConfiguration c(cfg, "k", "", "", kDefaults);
    c.UserIndex = 4;
    c.Modified = true;
  }
  {
    // Adds an ignored word, saved when the dictionary is destroyed.
    TUserDictionary d(udt);
    d.Ignore("new");
  }
  EXPECT_TRUE(std::filesystem::is_symlink(cfg));
  EXPECT_TRUE(std::filesystem::is_symlink(udt));
  EXPECT_EQ(TEnhancedINI(dots.file("lorvex.cfg")).ReadInteger("k", "UserIndex", 0), 4);
  // The target holds both words, "new" ahead of "old".
  EXPECT_EQ(TUserDictionary(dots.file("words.udt")).AddedWords.ToVector(), (std::vector<std::string>{"new", "old"}));
}

TEST(EnhancedIni, PointsAndRects) {
  ScratchDir dir;
  TEnhancedINI ini(dir.file("x.ini"));
  // A rectangle is stored as separate integer keys; its bottom-right y is under Win_BR_PY.
  ini.WriteRect("S", "Win", TRect{1, 2, 3, 4});
  TRect r;
  ini.ReadRect("S", "Win", r);
  EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
  EXPECT_EQ(ini.ReadInteger("S", "Win_BR_PY", 0), 4);
  TPoint p{9, 9};
  // A missing point reads as 0,0, replacing the 9,9 that was there.
  ini.ReadPoint("S", "None", p);
  EXPECT_EQ(p, (TPoint{0, 0}));
}

}  // namespace
}  // namespace lx
