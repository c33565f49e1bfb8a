// lxspell check: the terminal dialog driven by typed commands, and the file written
// back only when the check completes, with every byte outside the changed words kept.
#include <filesystem>

#include "lxspell_fixture.h"

namespace lx::testing {
namespace {

class CheckTest : public LxspellTest {
 protected:
  // Runs check on PATH with KEYS as standard input, one command per line, through the fixture's
  // run, which adds the test dictionaries after the command.
  RunResult check(const std::string& path, const std::string& keys) { return run({"check", path}, keys); }
};

TEST_F(CheckTest, CorrectionsReachTheFileAndNothingElseChanges) {
  const std::string bom = "\xef\xbb\xbf", emoji = "\xf0\x9f\x98\x80";
  const std::string path =
      write("a.txt", bom + "Z\xc3\xbcrich " + emoji + " teh cat\r\nthe the dgo\r\n\xff teh caf\xc3\xa9 dgo\tend?");
  // teh: typed; the repeated "the": deleted; dgo: changed everywhere by suggestion 1;
  // the second teh; "end": ignored.
  const RunResult r = check(path, "c the\nc\nC 1\n\nc the\ni\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The byte order mark, CRLF, tab, stray byte and untouched words come back byte for byte; only
  // the changed words and the deleted repeat differ.
  EXPECT_EQ(read(path), bom + "Z\xc3\xbcrich " + emoji + " the cat\r\nthe dog\r\n\xff the caf\xc3\xa9 dog\tend?");
  EXPECT_NE(r.out.find("Words Checked: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(": corrections written."), std::string::npos) << r.out;
}

TEST_F(CheckTest, TheDialogShowsTheWordInItsLineWithNumberedSuggestions) {
  const std::string path = write("a.txt", "the cat\n\xe2\x80\x98hellp\xe2\x80\x99 caf\xc3\xa9 dgo\n");
  const RunResult r = check(path, "q\n");
  EXPECT_NE(
      r.out.find(path + ":2:2: Not Found: hellp\n    \xe2\x80\x98[hellp]\xe2\x80\x99 caf\xc3\xa9 dgo\n    1) hello "),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[c] Change [C] Change All [i] Ignore [I] Ignore All [a] Add [t] Auto-Correct"),
            std::string::npos);
}

TEST_F(CheckTest, CancelAndTheEndOfInputLeaveTheFileAsItWas) {
  for (const std::string keys : {"c the\nq\n", "c the\n"}) {
    const std::string path = write("a.txt", "teh cat dgo\n");
    const RunResult r = check(path, keys);
    // Quitting and running out of answers both give status 1 and leave the file untouched, even
    // after a change was typed.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read(path), "teh cat dgo\n");
    EXPECT_NE(r.out.find("is left as it was"), std::string::npos) << r.out;
  }
}

TEST_F(CheckTest, UndoLastTakesBackAChangeAndADeletion) {
  const std::string path = write("a.txt", "teh the the dgo\n");
  // The two undos take back the deletion and then the change, so the same stops come again: teh
  // and the repeat are ignored and dgo is ignored everywhere, ending with status 0 and nothing
  // changed.
  const RunResult r = check(path, "c the\nc\nu\nu\ni\ni\nI\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read(path), "teh the the dgo\n");
  EXPECT_NE(r.out.find("nothing changed"), std::string::npos);
}

TEST_F(CheckTest, AddAndAutoCorrectAreSavedInTheUserDictionary) {
  const std::string path = write("a.txt", "dgo wrold teh\n");
  const RunResult r = check(path, "a\nt world\nI\n");
  EXPECT_EQ(read(path), "dgo world teh\n");
  const std::string udt = read(user());
  EXPECT_NE(udt.find("IGN_0=dgo"), std::string::npos) << udt;
  EXPECT_NE(udt.find("AC_0=wrold@@@world"), std::string::npos) << udt;
  // The next check takes the pair without asking.
  const std::string next = write("b.txt", "wrold dgo\n");
  // Empty input is enough: dgo is now known and wrold is corrected without a stop, so the check
  // completes with status 0.
  EXPECT_EQ(check(next, "").status, 0);
  EXPECT_EQ(read(next), "world dgo\n");
}

TEST_F(CheckTest, CommandsThatCannotBeCarriedOutAreExplained) {
  const std::string path = write("a.txt", "teh\n");
  // With an empty --user there is no user dictionary for Add; each refused command is explained,
  // and the final c the still changes the one word.
  const RunResult r = run({"check", "--user", "", path}, "x\n9\nc \xf0\x9f\x98\x80\na\nu\nc the\n");
  EXPECT_EQ(read(path), "the\n");
  for (const std::string message :
       {"Unknown key \"x\"", "There is no suggestion 9.", "holds characters the dictionaries' code page lacks",
        "Add is not available here (no user dictionary).", "Undo Last is not available here."})
    EXPECT_NE(r.out.find(message), std::string::npos) << message << "\n" << r.out;
}

// Input that changes the file being checked when the first command is read.
class MeddlingInput : public std::streambuf {
 public:
  MeddlingInput(std::string keys, std::function<void()> meddle) : keys_(std::move(keys)), meddle_(std::move(meddle)) {}

 protected:
  // Runs the meddling callback once, on the first read, then hands over all the keys in one buffer
  // and reports end of input on the next call.
  int_type underflow() override {
    if (meddle_) std::exchange(meddle_, nullptr)();
    if (done_) return traits_type::eof();
    done_ = true;
    setg(keys_.data(), keys_.data(), keys_.data() + keys_.size());
    return traits_type::to_int_type(keys_[0]);
  }

 private:
  std::string keys_;
  std::function<void()> meddle_;
  bool done_ = false;
};

TEST_F(CheckTest, AFileChangedDuringTheCheckIsNotOverwritten) {
  const std::string path = write("a.txt", "teh cat\n");
  MeddlingInput keys("c the\n", [&] { write("a.txt", "teh cat and more\n"); });
  std::istream in(&keys);
  std::ostringstream out, err;
  // Main is called directly so that this stream is used; it returns 2, the other program's text
  // stays, and the corrected text goes to the path with .lxspell appended.
  EXPECT_EQ(lxspell::Main({"check", "--dict", dict, "--user", user(), path}, in, out, err), 2);
  EXPECT_EQ(read(path), "teh cat and more\n");
  EXPECT_EQ(read(path + ".lxspell"), "the cat\n");
  EXPECT_NE(err.str().find("was changed by another program"), std::string::npos) << err.str();
}

TEST_F(CheckTest, ASymbolicLinkStaysALink) {
  const std::string target = write("target.txt", "teh\n"), link = dir.file("link.txt");
  std::filesystem::create_symlink(target, link);
  // The correction is written through the link to its target, and the link itself is kept.
  EXPECT_EQ(check(link, "c the\n").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read(target), "the\n");
}

}  // namespace
}  // namespace lx::testing
