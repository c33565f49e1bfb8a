#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/application.h"
#include "host/core/errors.h"
#include "host/core/ini_file.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "thes_fixture.h"

namespace lx {
namespace {

using testing::TempDir;

const std::string kSource = testing::source({"quick", "*Part of speech:ADJECTIVE", "fast", "speedy"});

// A component whose user locates the file by hand (or declines with an empty answer).
class LocatingThesaurus : public TThesaurus {
 public:
  LocatingThesaurus() : TThesaurus(nullptr) {}
  std::string answer;
  int asked = 0;

 protected:
  std::string AskForFile() override {
    ++asked;
    return answer;
  }
};

// The program runs from a scratch directory while a test lives.
class ThesaurusLoading : public ::testing::Test {
 protected:
  void SetUp() override { Application().set_exe_name(dir.file("program")); }
  void TearDown() override { Application().set_exe_name(""); }
  std::string compiled(const std::string& name) { return testing::compile_source(dir, kSource, name); }
  static bool finds(TThesaurus& t, std::string_view word) {
    std::uint16_t index = 0;
    if (!t.PLookup(word, index)) return false;
    std::string spelled;
    t.GetWord(spelled, index);
    return spelled == word;
  }
  TempDir dir;
};

TEST_F(ThesaurusLoading, LoadFileOpensTheThrOfTheName) {
  const struct {
    const char* stored;
    const char* given;
  } cases[] = {{"a.THR", "a.txt"}, {"b.thr", "b.txt"}, {"c.Thr", "c"},
               {"d.thr", "d.thr"}, {"e.THR", "e.thr"}, {"Mixed.thr", "MIXED.txt"}};
  for (const auto& c : cases) {
    compiled(c.stored);
    TThesaurus t(nullptr);
    t.LoadFile(dir.file(c.given));
    EXPECT_TRUE(t.ThesaurusLoaded()) << c.given;
    EXPECT_TRUE(finds(t, "fast")) << c.given;
  }
  TThesaurus t(nullptr);
  EXPECT_THROW(t.LoadFile(dir.file("missing.txt")), EFOpenError);
  EXPECT_FALSE(t.ThesaurusLoaded());
}

TEST_F(ThesaurusLoading, AFailedLoadKeepsWhatWasLoaded) {
  TThesaurus t(nullptr);
  t.LoadFile(compiled("good.thr"));
  const std::string whole = ReadFileBytes(dir.file("good.thr"));
  WriteFileAtomically(dir.file("short.thr"), whole.substr(0, whole.size() - 1));
  EXPECT_THROW(t.LoadFile(dir.file("short.thr")), EReadError);
  EXPECT_TRUE(t.ThesaurusLoaded());
  EXPECT_TRUE(finds(t, "speedy"));

  TThesaurus fresh(nullptr);
  EXPECT_THROW(fresh.LoadFile(dir.file("short.thr")), EReadError);
  EXPECT_FALSE(fresh.ThesaurusLoaded());
}

TEST_F(ThesaurusLoading, SetLoadedLoadsOnceAndUnloads) {
  compiled("LORVEX.THR");
  LocatingThesaurus t;
  t.SetLoaded(true);  // FileName in the program's directory
  ASSERT_TRUE(t.ThesaurusLoaded());
  std::filesystem::remove(dir.file("LORVEX.THR"));
  t.SetLoaded(true);  // already loaded: nothing is read
  EXPECT_TRUE(finds(t, "quick"));
  t.SetLoaded(false);
  EXPECT_FALSE(t.ThesaurusLoaded());
  EXPECT_TRUE(t.Buffers().NodeTable.Bytes().empty());
  t.SetLoaded(true);  // the file is gone and the user declines
  EXPECT_FALSE(t.ThesaurusLoaded());
  EXPECT_EQ(t.asked, 1);
}

TEST_F(ThesaurusLoading, LoadFallsBackToTheConfiguredFile) {
  const std::string elsewhere = compiled("elsewhere.thr");
  const std::string other = compiled("other.thr");
  TIniFile(dir.file("thesaur.cfg")).WriteString("Thesaurus", "File", other);
  {
    LocatingThesaurus t;
    t.Load();
    EXPECT_TRUE(t.ThesaurusLoaded());
    EXPECT_EQ(t.asked, 0);
  }
  // lorvex.cfg, where it exists, is the one read; a file that is not there is asked for.
  TIniFile(dir.file("lorvex.cfg")).WriteString("Thesaurus", "File", dir.file("gone.thr"));
  LocatingThesaurus t;
  t.answer = elsewhere;
  t.Load();
  EXPECT_TRUE(t.ThesaurusLoaded());
  EXPECT_EQ(t.asked, 1);
  EXPECT_EQ(TIniFile(dir.file("lorvex.cfg")).ReadString("Thesaurus", "File", ""), elsewhere);
  EXPECT_EQ(TIniFile(dir.file("thesaur.cfg")).ReadString("Thesaurus", "File", ""), other);
}

// Names find their files in any letter case: the default LORVEX.THR finds a shipped
// lorvex.thr, LORVEX.CFG counts as lorvex.cfg, and the file it names is found too.
TEST_F(ThesaurusLoading, FilesAreFoundInAnyCase) {
  compiled("lorvex.thr");
  {
    LocatingThesaurus t;
    t.Load();
    EXPECT_TRUE(t.ThesaurusLoaded());
    EXPECT_EQ(t.asked, 0);
  }
  std::filesystem::remove(dir.file("lorvex.thr"));
  compiled("Other.thr");
  TIniFile(dir.file("LORVEX.CFG")).WriteString("Thesaurus", "File", dir.file("OTHER.THR"));
  LocatingThesaurus t;
  t.Load();
  EXPECT_TRUE(t.ThesaurusLoaded());
  EXPECT_EQ(t.asked, 0);
  EXPECT_TRUE(finds(t, "speedy"));
}

TEST_F(ThesaurusLoading, NothingIsLoadedWhileDesigningOrFromAnotherDirectory) {
  compiled("LORVEX.THR");
  LocatingThesaurus designed;
  designed.SetDesigning(true);
  designed.Load();
  EXPECT_FALSE(designed.ThesaurusLoaded());
  EXPECT_EQ(designed.asked, 0);

  // Without UseAppDir the name is taken as it stands, here relative to another directory.
  LocatingThesaurus t;
  t.UseAppDir = false;
  t.FileName = "no-such-dir/LORVEX.THR";
  t.Load();
  EXPECT_FALSE(t.ThesaurusLoaded());
  t.FileName = dir.file("LORVEX.THR");
  t.Load();
  EXPECT_TRUE(t.ThesaurusLoaded());
}

}  // namespace
}  // namespace lx
