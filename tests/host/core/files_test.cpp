/*
 * Checks the path and file helpers: splitting paths, mask matching that ignores case, directory
 * listing, lookup of a name in any case, atomic whole-file writes and mapped reads. Each test
 * works in its own temporary directory. The atomic-write tests look at what surrounds a save:
 * permissions, symbolic links, directories in the way and temporaries left by earlier saves.
 */
#include "host/core/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "host/core/errors.h"
#include "host/core/mapped_file.h"
#include "tests/support/temp_dir.h"

namespace lx {
namespace {

// The directory path is the directory plus a slash, except for a bare name, where both are empty,
// and for the root, where both are a single slash. Only the name's last dot starts the extension,
// so ChangeFileExt turns word.list.dct into word.list.THR, while the dot in /dir.d starts none.
TEST(Files, PathPieces) {
  struct Case {
    const char* path;
    const char* dir;
    const char* dir_path;
    const char* name;
    const char* ext;
    const char* as_thr;
  } cases[] = {
      {"/a/b/word.list.dct", "/a/b", "/a/b/", "word.list.dct", ".dct", "/a/b/word.list.THR"},
      {"rel/x", "rel", "rel/", "x", "", "rel/x.THR"},
      {"/dir.d/file", "/dir.d", "/dir.d/", "file", "", "/dir.d/file.THR"},
      {"plain.cfg", "", "", "plain.cfg", ".cfg", "plain.THR"},
      {"/top", "/", "/", "top", "", "/top.THR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
    EXPECT_EQ(ExtractFilePath(c.path), c.dir_path) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ChangeFileExt(c.path, ".THR"), c.as_thr) << c.path;
  }
}

// A star matches any run of characters, none included, and the mask must cover the whole name, so
// english.dct.bak fails. For abcabd against *abd, the first try (star empty) fails at c, so the
// star has to grow until the match lands on the final abd.
TEST(Files, MasksIgnoreAsciiCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"english.dct", "*.dct", true},
      {"ENGLISH.DCT", "*.dct", true},
      {"english.dct.bak", "*.dct", false},
      {"a.udt", "?.udt", true},
      {"ab.udt", "?.udt", false},
      {"x", "*", true},
      {"", "*", true},
      {"abcabd", "*abd", true},
      {"dct", "*.dct", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(Files, FindFilesListsMatchingFilesSorted) {
  testing::TempDir dir;
  for (const char* name : {"b.dct", "A.DCT", "c.udt", "d.dct.tmp"}) WriteFileAtomically(dir.file(name), "x");
  std::filesystem::create_directory(dir.file("sub.dct"));
  EXPECT_EQ(FindFiles(dir.path(), "*.dct"), (std::vector<std::string>{"A.DCT", "b.dct"}));
  EXPECT_TRUE(FindFiles(dir.file("missing"), "*").empty());
  EXPECT_TRUE(DirectoryExists(dir.file("sub.dct")));
  EXPECT_FALSE(FileExists(dir.file("sub.dct")));
}

// A name finds its file in any letter case, as on a file system that ignores case: the
// exact name first, else the first of the directory's names (sorted) equal but for case.
TEST(Files, FindFileAnyCaseMatchesTheWholeName) {
  testing::TempDir dir;
  // Both.cfg and both.CFG differ only in case, so asking for either exact spelling must return
  // that one and not the other.
  for (const char* name : {"lorvex.thr", "Both.cfg", "both.CFG", "Exact.Txt"}) WriteFileAtomically(dir.file(name), "x");
  std::filesystem::create_directory(dir.file("folder.thr"));
  const struct {
    const char* asked;
    const char* found;  // empty: none
  } cases[] = {
      {"LORVEX.THR", "lorvex.thr"}, {"lorvex.thr", "lorvex.thr"}, {"BOTH.cfg", "Both.cfg"}, {"both.CFG", "both.CFG"},
      {"Exact.Txt", "Exact.Txt"},   {"FOLDER.THR", ""},           {"lorvex.th", ""},        {"lorvex.thr.bak", ""},
  };
  // A directory, a prefix of a name, or a name with more appended is no match, and each gives the
  // empty string.
  for (const auto& c : cases)
    EXPECT_EQ(FindFileAnyCase(dir.file(c.asked)), *c.found ? dir.file(c.found) : "") << c.asked;
  EXPECT_EQ(FindFileAnyCase(dir.file("nowhere/LORVEX.THR")), "");
  EXPECT_EQ(FindFileAnyCase(""), "");
}

TEST(Files, AtomicWritesReplaceWholeFilesAndLeaveNoTraces) {
  testing::TempDir dir;
  const std::string path = dir.file("user.udt");
  WriteFileAtomically(path, "old and longer");
  ::chmod(path.c_str(), 0600);
  WriteFileAtomically(path, "new");
  EXPECT_EQ(ReadFileBytes(path), "new");
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the file keeps its permissions
  // With no parent directory no temporary can be made, which raises EFCreateError; a directory at
  // the target raises EWriteError instead.
  EXPECT_THROW(WriteFileAtomically(dir.file("no/such/dir/f"), "x"), EFCreateError);
  std::filesystem::create_directory(dir.file("busy"));
  WriteFileAtomically(dir.file("busy/keep"), "x");
  EXPECT_THROW(WriteFileAtomically(dir.file("busy"), "x"), EWriteError);  // a directory is in the way
  // FindFiles lists only files, so after both failures this shows that no temporary was left and
  // that busy is still a directory.
  EXPECT_EQ(FindFiles(dir.path(), "*"), (std::vector<std::string>{"user.udt"}));
  EXPECT_THROW(ReadFileBytes(dir.file("none")), EFOpenError);
}

// A symbolic link stays a link: its final target (through chains and relative links)
// receives the bytes, and a dangling link's target is created. A loop writes nothing.
TEST(Files, AtomicWritesGoThroughSymbolicLinks) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.file("dots"));
  WriteFileAtomically(dir.file("dots/real.cfg"), "old");
  std::filesystem::create_symlink("dots/real.cfg", dir.file("rel.cfg"));        // relative
  std::filesystem::create_symlink(dir.file("rel.cfg"), dir.file("chain.cfg"));  // a link to a link
  std::filesystem::create_symlink(dir.file("dots/new.cfg"), dir.file("dangling.cfg"));
  // loop1 and loop2 point at each other, so following them never reaches a file.
  std::filesystem::create_symlink(dir.file("loop2"), dir.file("loop1"));
  std::filesystem::create_symlink(dir.file("loop1"), dir.file("loop2"));
  WriteFileAtomically(dir.file("chain.cfg"), "through two links");
  EXPECT_EQ(ReadFileBytes(dir.file("dots/real.cfg")), "through two links");
  WriteFileAtomically(dir.file("rel.cfg"), "through one");
  EXPECT_EQ(ReadFileBytes(dir.file("dots/real.cfg")), "through one");
  WriteFileAtomically(dir.file("dangling.cfg"), "created");
  EXPECT_EQ(ReadFileBytes(dir.file("dots/new.cfg")), "created");
  // The writes replaced only the targets, so every name given is still a link.
  for (const char* link : {"rel.cfg", "chain.cfg", "dangling.cfg", "loop1"})
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link))) << link;
  EXPECT_THROW(WriteFileAtomically(dir.file("loop1"), "x"), EFCreateError);
  // dots holds just the two targets, with no temporaries left beside them.
  EXPECT_EQ(FindFiles(dir.file("dots"), "*"), (std::vector<std::string>{"new.cfg", "real.cfg"}));
}

// Temporaries a killed save left beside a file are removed by its next save, once they
// are some minutes old and no process holds them; nothing else is touched.
TEST(Files, AtomicWritesRemoveTheirOwnStaleTemporaries) {
  testing::TempDir dir;
  const std::string path = dir.file("c.cfg");
  // Writes a file and moves its modification time back, so that it looks like something left by an
  // older save.
  const auto put = [&](const std::string& name, int minutes_old) {
    WriteFileAtomically(dir.file(name), "left");
    const std::filesystem::path p = dir.file(name);
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::minutes(minutes_old));
  };
  // Names made of a dot, the file's name, .lxsave- and six more characters count as c.cfg's
  // temporaries. The rest below differ in length, stem, leading dot or owner, and must stay.
  put(".c.cfg.lxsave-Ab12Cd", 60);   // stale: removed
  put(".c.cfg.lxsave-zzzzzz", 15);   // stale: removed
  put(".c.cfg.lxsave-fresh1", 0);    // may be another save at work
  put(".c.cfg.lxsave-held99", 60);   // held open and locked by a save still running
  put(".c.cfg.lxsave-toolong", 60);  // not a name of ours
  put(".c.cfg.backup", 60);
  put(".d.cfg.lxsave-Ab12Cd", 60);  // another file's
  put("c.cfg.lxsave-Ab12Cd", 60);
  // An exclusive flock on an open descriptor stands for a save that is still running, so the save
  // must leave this temporary alone although it is old.
  const int held = ::open(dir.file(".c.cfg.lxsave-held99").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  WriteFileAtomically(path, "saved");
  ::close(held);
  // Only the two stale, unheld temporaries are gone, and c.cfg holds the new save.
  EXPECT_EQ(
      FindFiles(dir.path(), "*"),
      (std::vector<std::string>{".c.cfg.backup", ".c.cfg.lxsave-fresh1", ".c.cfg.lxsave-held99",
                                ".c.cfg.lxsave-toolong", ".d.cfg.lxsave-Ab12Cd", "c.cfg", "c.cfg.lxsave-Ab12Cd"}));
}

// Each file is opened once mapped where allowed and once read into memory, and both must give the
// written bytes. An empty file is not mapped, even in MapOrRead mode.
TEST(Files, MappedAndReadFilesHoldTheSameBytes) {
  lx::testing::TempDir dir;
  std::string big(70000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""}, {"short", "abc"}, {"page and more", big}};
  for (const Case& c : cases) {
    const std::string path = dir.path() + "/" + c.name;
    WriteFileAtomically(path, c.bytes);
    for (auto mode : {MappedFile::Mode::MapOrRead, MappedFile::Mode::Read}) {
      // The second argument counts extra bytes that stay readable past the end of a mapping. The
      // check below reads the last of them and expects zero.
      MappedFile f(path, 1 << 20, mode);
      EXPECT_EQ(std::string(f.bytes().begin(), f.bytes().end()), c.bytes) << c.name;
      EXPECT_EQ(f.mapped(), mode == MappedFile::Mode::MapOrRead && !c.bytes.empty()) << c.name;
      if (f.mapped()) {
        EXPECT_EQ(f.bytes().data()[c.bytes.size() + (1 << 20) - 1], 0) << c.name;  // readable after
      }
      // Moving empties the source and reset empties the holder, so the bytes have one owner at a
      // time.
      MappedFile moved(std::move(f));
      EXPECT_EQ(moved.bytes().size(), c.bytes.size()) << c.name;
      EXPECT_TRUE(f.bytes().empty()) << c.name;
      moved.reset();
      EXPECT_TRUE(moved.bytes().empty()) << c.name;
    }
  }
  EXPECT_THROW(MappedFile(dir.path() + "/missing"), EFOpenError);
}

}  // namespace
}  // namespace lx
