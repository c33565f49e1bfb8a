// The ispell pipe protocol: sessions as Emacs sends them, answered as aspell answered
// them (recorded), and the effects of the line commands.
#include <algorithm>
#include <fstream>
#include <regex>

#include "../support/processes.h"
#include "../support/reported_errors.h"
#include "lxspell_fixture.h"
#include "tools/lxspell/ispell_pipe.h"
#include "tools/lxspell/session.h"

namespace lx::testing {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An answer with its suggestions left out: the dictionaries differ, the words flagged
// and their offsets must not. "# w o" and "& w n o: ..." both become "? w o".
std::string verdict(const std::string& line) {
  static const std::regex flagged(R"(^[&#] (\S+) (?:\d+ )?(\d+)(?::.*)?$)");
  std::smatch m;
  if (std::regex_match(line, m, flagged)) return "? " + m[1].str() + " " + m[2].str();
  return line;
}

class PipeTest : public LxspellTest {};

TEST_F(PipeTest, RecordedEmacsSessionsGetAspellsVerdictsAndOffsets) {
  for (const std::string name : {"flyspell", "region"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string(LXSPELL_SESSIONS_DIR) + "/" + name;
    std::string words = ReadFileBytes(base + ".words") + kAlphabet + "\n";
    const std::string session_dict = compile_text(dir, words, name + ".dct");
    const RunResult r = run_plain({"-a", "-m", "-d", session_dict, "-p", dir.file(name + ".udt"), "--encoding=utf-8"},
                                  ReadFileBytes(base + ".in"));
    EXPECT_EQ(r.status, 0) << r.err;
    const auto ours = lines_of(r.out), theirs = lines_of(ReadFileBytes(base + ".aspell"));
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours[0], lxspell::IspellBanner());
    ASSERT_EQ(ours.size(), theirs.size()) << r.out;
    for (std::size_t i = 1; i < ours.size(); ++i) EXPECT_EQ(verdict(ours[i]), verdict(theirs[i])) << "line " << i + 1;
  }
}

TEST_F(PipeTest, AnswersCarryTheEnginesCaseMatchedSuggestions) {
  const RunResult r = run({"-a"}, "^wrold Wrold WROLD hello\n");
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), "& wrold 1 1: world\n& Wrold 1 7: World\n& WROLD 1 13: WORLD\n*\n\n");
}

TEST_F(PipeTest, PersonalDictionaryCommands) {
  const RunResult r = run({"-a"}, "*wrold\n&Tset\n@hullo\n#\n!\n^wrold tset Tset hullo\n");
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), "\n");  // terse: nothing but the line's end
  const std::string udt = read(user());
  EXPECT_NE(udt.find("=wrold"), std::string::npos) << udt;
  EXPECT_NE(udt.find("=tset"), std::string::npos) << udt;  // & adds in lower case
  EXPECT_EQ(udt.find("hullo"), std::string::npos) << udt;  // @ holds for the session only
  EXPECT_EQ(run({"-a"}, "^hullo\n").out.find("& hullo") != std::string::npos, true);
}

// As with aspell: "*word" is accepted at once and written at the next "#" only.
TEST_F(PipeTest, AddedWordsAreWrittenOnlyWithHash) {
  const RunResult r = run({"-a"}, "*wrold\n^wrold\n");
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), "*\n\n");
  EXPECT_FALSE(FileExists(user()));
  run({"-a"}, "*wrold\n#\n");
  EXPECT_NE(read(user()).find("=wrold"), std::string::npos);
}

// A word the code page cannot hold is answered as it stands, and "*" or "@" accept it
// for the session (the user dictionary holds 8-bit text, so it is not written there).
TEST_F(PipeTest, WordsBeyondTheCodePageAreAcceptedForTheSession) {
  const RunResult r = run({"-a"}, "^Dvo\xc5\x99\xc3\xa1k\n*Dvo\xc5\x99\xc3\xa1k\n#\n^Dvo\xc5\x99\xc3\xa1k\n");
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(verdict(lines[1]), "? Dvořák 1");
  EXPECT_EQ(lines[3], "*");
  EXPECT_EQ(FileExists(user()) ? read(user()).find("Dvo") : std::string::npos, std::string::npos);
}

TEST_F(PipeTest, APersonalDictionaryThatCannotBeSavedIsAnError) {
  write("file.txt", "");
  const std::string udt = dir.file("file.txt/user.udt");  // a file is no directory
  const RunResult r = run_plain({"-a", "--dict", dict, "--user", udt}, "*wrold\n#\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find("lxspell: cannot save the personal dictionary: "), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;  // told once
}

TEST_F(PipeTest, ASessionEndingWithUnsavedWordsReportsAFailedSave) {
  write("file.txt", "");
  lxspell::Settings settings;
  settings.dicts = {dict};
  settings.user = dir.file("file.txt/user.udt");
  auto session = std::make_unique<lxspell::SpellSession>(settings);
  ReportedErrors reported;  // after the session's start, which resets the application
  session->spell().AddToUserDictionary("alpha");
  session.reset();
  ASSERT_EQ(reported.messages.size(), 1u);
  EXPECT_NE(reported.messages[0].find("user.udt"), std::string::npos) << reported.messages[0];
}

TEST_F(PipeTest, TwoEditorsSharingAPersonalDictionaryKeepEachOthersWords) {
  lxspell::Settings settings;
  settings.dicts = {dict};
  settings.user = user();
  lxspell::SpellSession first(settings);  // an editor started earlier, still running
  first.spell().AddToUserDictionary("alpha");
  run({"-a"}, "*beta\n#\n");  // a second editor saves its word
  first.save_user_dictionary();
  const std::string udt = read(user());
  EXPECT_NE(udt.find("=alpha"), std::string::npos) << udt;
  EXPECT_NE(udt.find("=beta"), std::string::npos) << udt;
}

// Editors started at once, each saving after every added word: no word is lost.
TEST_F(PipeTest, EightEditorsSavingAtOnceLoseNoWord) {
  constexpr int kEditors = 8, kWords = 30;
  const auto word = [](int editor, int i) {
    return std::string{'z', char('a' + editor), char('a' + i / 26), char('a' + i % 26)};
  };
  EXPECT_TRUE(RunInProcesses(kEditors, [&](int e) {
    std::string input;
    for (int i = 0; i < kWords; ++i) input.append("*").append(word(e, i)).append("\n#\n");
    return run({"-a"}, input).status;
  }));
  const std::string udt = read(user());
  for (int e = 0; e < kEditors; ++e)
    for (int i = 0; i < kWords; ++i)
      EXPECT_NE(udt.find(std::string("=").append(word(e, i)).append("\r\n")), std::string::npos) << word(e, i);
}

TEST_F(PipeTest, AutoCorrectPairsAreOfferedAsTheOnlySuggestion) {
  write("user.udt", "[Added]\r\nIGN_ListCount=0\r\n[Auto Correct]\r\nAC_ListCount=1\r\nAC_0=teh@@@the\r\n");
  EXPECT_NE(run({"-a"}, "^the teh cat\n").out.find("*\n& teh 1 5: the\n*\n"), std::string::npos);
}

TEST_F(PipeTest, LinesAreDecodedAndOffsetsCountCharacters) {
  struct Case {
    std::vector<std::string> options;
    std::string line, verdicts;
  };
  const std::vector<Case> cases = {
      {{}, "^caf\xc3\xa9 wrold\n", "*|? wrold 6||"},
      {{}, "^caf\xe9 wrold\n", "*|? wrold 6||"},  // no UTF-8: read (and answered) as Latin-1
      {{"--encoding=iso-8859-1"}, "^na\xefve wrold\n", "*|? wrold 7||"},
      {{"--encoding=utf-8"}, "^caf\xe9 wrold\n", "? caf 1|? wrold 6||"},  // the stray byte ends the word
      {{}, "^Z\xc3\xbcrich \xf0\x9f\x98\x80 wrold\n", "*|? wrold 10||"},  // an emoji is one character
      {{}, "wrold \xe2\x80\x98hello\xe2\x80\x99 don\xe2\x80\x99t\n", "? wrold 0|*|*||"},  // no ^
      // Every word quoted as it stands in the line: typographic apostrophes, accents.
      {{}, "^Zo\xc3\xab\xe2\x80\x99s w\xc3\xb6rld\xe2\x80\x99s\n", "? Zoë’s 1|? wörld’s 7||"},
      {{}, "^Zo\xeb\x92s\n", "? Zo\xeb\x92s 1||"},  // Latin-1 answered in Latin-1
      {{}, "^\xe6\x97\xa5\xe6\x9c\xac https://wrold.org/ www.wrold.org wrold\n", "? 日本 1|? wrold 37||"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-a"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto lines = lines_of(run(args, c.line).out);
    std::string verdicts;
    for (std::size_t i = 1; i < lines.size(); ++i) verdicts += verdict(lines[i]) + "|";
    EXPECT_EQ(verdicts, c.verdicts) << c.line;
  }
}

TEST_F(PipeTest, AnEnormousWordIsAnsweredWithoutSuggestions) {
  const std::string word(100000, 'a');
  const RunResult r = run({"-a"}, "^" + word + " wrold\n");
  EXPECT_NE(r.out.find("# " + word + " 1\n& wrold 1 100002: world\n"), std::string::npos);
}

TEST_F(PipeTest, VersionAndOptions) {
  // Editors give UTF-8 and the letters of every script only to a program whose banner
  // names Aspell 0.60 or later (Emacs: "(but really Aspell VERSION)").
  const std::string banner = run_plain({"-vv"}).out;
  EXPECT_TRUE(std::regex_search(banner, std::regex(R"(^@\(#\) International Ispell Version 3\.1\.20 )"
                                                   R"(\(but really Aspell 0\.6[0-9.]*\) lxspell )")))
      << banner;
  // The ispell modes take every option of ispell, aspell and hunspell; the others refuse
  // what they do not know.
  EXPECT_EQ(run({"-a", "-B", "-C", "-W", "3", "-T", "latin1", "--lang=en_US"}, "^hello\n").status, 0);
  const RunResult lenient = run({"-a", "-m", "-Q", "--sug-mode", "ultra", "--frob=1", "-i", "utf-8"}, "^wrold\n");
  EXPECT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_NE(lenient.out.find("& wrold"), std::string::npos);
  EXPECT_EQ(run({"list", "-Q", "--frob=1"}, "wrold\n").out, "wrold\n");
  const RunResult unknown = run({"list", "-Q", write("a.txt", "x\n")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown option -Q"), std::string::npos);
  const RunResult pws = run_plain({"-a", "-d", dict, "-p", dir.file("words.pws")});
  EXPECT_EQ(pws.status, 2);  // an aspell word list is never overwritten
  EXPECT_NE(pws.err.find("no .udt or .dic"), std::string::npos) << pws.err;
}

}  // namespace
}  // namespace lx::testing
