// lxspell list and suggest: what is reported where, the options of the spell component,
// exit statuses, and files and dictionaries that cannot be used.
#include <filesystem>
#include <regex>

#include "lxpack/config/configuration.h"
#include "lxspell_fixture.h"
#include "tools/lxspell/session.h"

namespace lx::testing {
namespace {

class ListTest : public LxspellTest {};

TEST_F(ListTest, ReportsMisspeltAndRepeatedWordsWithCharacterColumns) {
  struct Case {
    std::string name, bytes;
    std::vector<std::string> options;
    std::string expected;  // with F for the file's path
  };
  // Columns count characters, not bytes. In accents, Zürich, café and naïve with their spaces take
  // 7 + 5 + 6 = 18 columns, so cafeéx starts at 19 and wrold at 19 + 7 = 26. In windows-1252 each
  // byte is one character, so teh follows four letters and a space at 6. In emoji, one character
  // and a space put teh at 3.
  const std::vector<Case> cases = {
      {"plain", "the cat sat\non teh mat\n", {}, "F:2:4: teh\n"},
      {"accents",
       "Z\xc3\xbcrich caf\xc3\xa9 na\xc3\xafve cafe\xc3\xa9x wrold\n",
       {},
       "F:1:19: cafeéx\nF:1:26: wrold\n"},
      {"emoji", "\xf0\x9f\x98\x80 teh\n", {}, "F:1:3: teh\n"},
      {"crlf and bom", "\xef\xbb\xbfteh cat\r\nthe the mat\r\n", {}, "F:1:1: teh\nF:2:5: repeated: the\n"},
      {"windows-1252", "caf\xe9 teh \x93quoted\x94\n", {}, "F:1:6: teh\nF:1:11: quoted\n"},
      {"quotes", "\xe2\x80\x98hellp\xe2\x80\x99 'dgo' don\xe2\x80\x99t\n", {}, "F:1:2: hellp\nF:1:10: dgo\n"},
      {"repeat across lines", "the\nthe cat\n", {}, "F:2:1: repeated: the\n"},
      {"no repeats", "the the teh\n", {"--no-repeats"}, "F:1:9: teh\n"},
      // A run of letters is one word, reported whole and as written when the dictionary
      // lacks it or the code page lacks one of its letters; digits too, unless --numbers.
      {"letters of any script",
       "Dvo\xc5\x99\xc3\xa1k Stra\xc3\x9f"
       "e \xc5\x92uvre \xe6\x97\xa5\xe6\x9c\xac cat\xe2\x86\x92"
       "dog abc123 1999\n",
       {},
       "F:1:1: Dvořák\nF:1:8: Straße\nF:1:15: Œuvre\nF:1:21: 日本\nF:1:32: abc123\n"},
      {"numbers", "abc123 teh\n", {"--numbers"}, "F:1:8: teh\n"},
      {"decomposed accent", "cafe\xcc\x81 cat\n", {}, "F:1:1: cafe\xcc\x81\n"},  // not composed: flagged whole
      {"addresses of today", "mail https://teh.example/x, www.teh.org and mailto:teh@x.org\n", {}, ""},
      {"tex", "\\emph{teh} \\ref{wrold} \\cite[p.~3]{dgo} % wrold\n", {"-t"}, "F:1:7: teh\n"},
      {"address", "mail dog@teh.example or http://teh.example/x\n", {}, ""},
      {"no urls", "mail dog@teh.example\n", {"--no-urls"}, "F:1:10: teh\nF:1:14: example\n"},
      {"html", "<b>teh</b> <p class=\"cat\">", {"--html"}, "F:1:4: teh\n"},
      {"tags as words", "<b>cat</b>", {}, "F:1:2: b\nF:1:9: b\n"},
      {"upcase", "NASA teh\n", {"--upcase"}, "F:1:6: teh\n"},
      {"quoted lines", "> teh quoted\nteh\n", {"--quoted", ">"}, "F:2:1: teh\n"},
  };
  // Each case writes its own file, named after the case, and lists it with the case's options
  // before the path.
  for (const Case& c : cases) {
    const std::string path = write(c.name + ".txt", c.bytes);
    std::vector<std::string> args = {"list"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(path);
    const RunResult r = run(args);
    std::string expected = c.expected;
    // Replaces the F of each F: with the path, keeping the colon, until none is left.
    for (std::size_t i; (i = expected.find("F:")) != std::string::npos;) expected.replace(i, 1, path);
    EXPECT_EQ(r.out, expected) << c.name;
    // list exits 1 when it reports anything and 0 when the file is clean.
    EXPECT_EQ(r.status, c.expected.empty() ? 0 : 1) << c.name << r.err;
  }
}

TEST_F(ListTest, AutoCorrectWordsOfTheUserDictionaryAreReported) {
  // Having an auto-correction in the user dictionary does not make teh pass in list.
  write("user.udt", "[Auto Correct]\r\nAC_ListCount=1\r\nAC_0=teh@@@the\r\n");
  const std::string path = write("a.txt", "teh cat\n");
  EXPECT_EQ(run({"list", path}).out, path + ":1:1: teh\n");
}

TEST_F(ListTest, UnreadableFilesAreToldAndTheOthersListed) {
  const std::string good = write("good.txt", "teh\n");
  const std::string binary = write("binary.bin", std::string("teh\0\x01\x02", 6));
  // A missing file, a file with a NUL byte and a directory are each reported on standard error;
  // the good file is still listed, and the unreadable ones make the status 2 rather than 1.
  const RunResult r = run({"list", dir.file("missing.txt"), binary, dir.path(), good});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, good + ":1:1: teh\n");
  EXPECT_NE(r.err.find("missing.txt: No such file or directory"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("binary.bin: binary file, not checked"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": is a directory"), std::string::npos) << r.err;
}

TEST_F(ListTest, MalformedUtf8IsLeftOutOfWords) {
  const std::string path = write("bad.txt",
                                 "caf\xc3\xa9 ab\xff"
                                 "cd wrold\n");
  // The byte that is not UTF-8 splits ab from cd and takes a column of its own: café and its space
  // fill columns 1 to 5, ab is at 6 and 7, the byte at 8, cd at 9 and 10, and wrold at 12.
  const RunResult r = run({"list", path});
  EXPECT_EQ(r.out, path + ":1:6: ab\n" + path + ":1:9: cd\n" + path + ":1:12: wrold\n");
  EXPECT_NE(r.err.find("1 byte is not UTF-8"), std::string::npos) << r.err;
}

// Files are listed piece by piece, so memory stays bounded whatever their size: pieces
// end at line ends, or between words in a line longer than a piece, and every word keeps
// its line and column. Small pieces here; a file of several GiB lists the same way.
TEST_F(ListTest, FilesAreListedPieceByPieceWithTheirPlaces) {
  std::string long_line;
  for (int i = 0; i < 12; ++i) long_line += "the cat sat ";
  const std::string text = "teh hello\n" + long_line + "wrold " + long_line + "caf\xC3\xA9 zzq\n\ngood wrold\n";
  const std::string path = write("pieces.txt", text);
  lxspell::Settings settings;
  settings.dicts = {dict};
  settings.user = "";
  lxspell::SpellSession session(settings);
  const std::string expected =
      path + ":1:1: teh\n" + path + ":2:145: wrold\n" + path + ":2:300: zzq\n" + path + ":4:6: wrold\n";
  // Piece sizes run from smaller than a word up to the program's own, each read both from the file
  // and from standard input.
  for (const std::size_t piece : {std::size_t(5), std::size_t(16), std::size_t(100), lxspell::kListPieceBytes})
    for (const bool piped : {false, true}) {
      std::istringstream in(text);
      std::ostringstream out, err;
      // RunList takes the piece size as its last argument and returns 1 because words are found.
      EXPECT_EQ(lxspell::RunList(session, {piped ? "-" : path}, in, out, err, {}, piece), 1) << piece;
      std::string listed = out.str();
      // Standard input is reported as -, so that prefix is rewritten to let one expected text
      // serve both ways.
      if (piped) listed = std::regex_replace(listed, std::regex("^-:", std::regex::multiline), path + ":");
      EXPECT_EQ(listed, expected) << "pieces of " << piece << (piped ? ", piped" : "");
      EXPECT_EQ(err.str(), "");
    }
}

TEST_F(ListTest, StandardInputAndAnEnormousLine) {
  std::string line;
  for (int i = 0; i < 100000; ++i) line += "the cat ";
  const RunResult r = run({"list", "-"}, line + "teh\n");
  // 100000 copies of the 8-character "the cat " make 800000 characters, so teh starts at column
  // 800001.
  EXPECT_EQ(r.out, "-:1:800001: teh\n");
}

TEST_F(ListTest, DictionariesThatCannotBeUsed) {
  const std::string text = write("a.txt", "cat\n");
  std::filesystem::create_directory(dir.file("folder.udt"));
  // A file of 300 x bytes with a .dct name must be rejected as not a dictionary.
  const std::string damaged = write("damaged.dct", std::string(300, 'x'));
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Every case ends with status 2, nothing on standard output and its own message on standard
  // error.
  const std::vector<Case> cases = {
      {{"list", "--dict", dir.file("none.dct"), text}, "dictionary " + dir.file("none.dct") + " not found"},
      {{"list", "--dict", damaged, text}, "damaged.dct: not a dictionary, or damaged"},
      {{"list", "--dict", dict, "--user", dir.file("words.txt"), text}, "is no .udt or .dic file"},
      {{"list", "--dict", dict, "--user", dir.file("folder.udt"), text}, "folder.udt is a directory"},
      {{"check", "--dict", dict, "-"}, "check reads its answers from standard input"},
      {{"list", "--frob", text}, "unknown option --frob"},
      {{"list", "--config", dir.file("none.cfg"), text}, "configuration file " + dir.file("none.cfg") + " not found"},
      {{"list", "--key", "k", text}, "--key needs --config"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
  };
  for (const Case& c : cases) {
    const RunResult r = run_plain(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// What editors start besides -a: aspell's list mode (exit status 0 with words found),
// dicts and config; and the warnings for what lxspell cannot do as asked.
TEST_F(ListTest, ListModeDictionaryQueriesAndWarnings) {
  const RunResult words =
      run({"-l"}, "the teh Zo\xc3\xab\xe2\x80\x99on wrold\xe2\x80\x99on dog\xe2\x80\x99on the the\n");
  // Words as editors cut them, at the typographic apostrophe: the parts that are wrong,
  // or the whole word when each part is right.
  EXPECT_EQ(words.out, "teh\nZoë\nwrold\ndog’on\n");
  EXPECT_EQ(words.status, 0);
  // list accepts --encoding=utf-8 and -B and reads standard input when no file is named.
  EXPECT_EQ(run({"list", "--encoding=utf-8", "-B"}, "teh\n").out, "teh\n");

  const std::string data = ExtractFilePath(lxspell::DefaultDictionary());
  // ExtractFilePath keeps the trailing separator, which config dict-dir does not print.
  EXPECT_EQ(run_plain({"config", "dict-dir"}).out, data.substr(0, data.size() - 1) + "\n");
  EXPECT_EQ(run_plain({"config", "frob"}).status, 2);
  const RunResult dicts = run_plain({"dicts"});
  EXPECT_EQ(dicts.status, 0);
  // dicts prints nothing exactly when the default dictionary is missing.
  EXPECT_EQ(dicts.out.empty(), !FileExists(lxspell::DefaultDictionary())) << dicts.out;

  const std::string text = write("a.txt", "teh\n");
  // With no en_AU dictionary found, the run warns on standard error and checks with American
  // English.
  const RunResult british = run_plain({"list", "-d", "en_AU", "--user", "", text});
  EXPECT_NE(british.err.find("warning: no dictionary \"en_AU\"; checking with the default (American English)"),
            std::string::npos)
      << british.err;
  write("words.dic", "cat\n");
  // A plain .dic word list is read but never written: *wrold accepts the word for this run, #
  // saves nothing, and ^wrold is answered *.
  const RunResult plain = run_plain({"-a", "--dict", dict, "-p", dir.file("words.dic")}, "*wrold\n#\n^wrold\n");
  EXPECT_NE(plain.err.find("words.dic is a plain word list, which lxspell only reads"), std::string::npos) << plain.err;
  EXPECT_NE(plain.out.find("\n*\n"), std::string::npos) << plain.out;  // accepted for the run
  EXPECT_EQ(read(dir.file("words.dic")), "cat\n");
  std::istringstream in("^wrold\n");
  std::ostringstream out, err;
  lxspell::Main({"-a", "--dict", dict, "-p", dir.file("words.dic")}, in, out, err, false, true);
  EXPECT_EQ(err.str(), "");  // an editor reading both streams gets the banner first
}

TEST_F(ListTest, AConfigurationFileIsReadAndNeverWritten) {
  const std::string cfg = dir.file("LORVEX.CFG");
  {
    // Saves a configuration under the key mine whose options leave out repeated words and skip
    // words in capitals.
    TConfiguration c(cfg, "mine", "words.dct", "", TSpellOptions());
    c.Options = TSpellOptions{soUpcase, soInternet};  // repeated words are not reported
    c.Save();
  }
  const std::string before = read(cfg);
  const std::string text = write("a.txt", "NASA the the teh\n");
  const RunResult r = run_plain({"list", "--config", cfg, "--key", "mine", text});
  // NASA, the and the with their spaces take 4 + 1 + 3 + 1 + 3 + 1 = 13 columns, so teh is at 14
  // and is the only word reported.
  EXPECT_EQ(r.out, text + ":1:14: teh\n") << r.err;
  EXPECT_EQ(read(cfg), before);
  EXPECT_NE(run_plain({"list", "--config", cfg, "--key", "other", text}).err.find("holds no configuration \"other\""),
            std::string::npos);
}

TEST_F(ListTest, SuggestGivesVerdictsAndSuggestions) {
  const RunResult r = run({"suggest", "hello", "wrold", "Teh", "caf\xc3\xa9"});
  // Each word is answered correct or with its suggestions in the word's case, as Teh gives The;
  // one wrong word makes the status 1, all correct words make it 0.
  EXPECT_EQ(r.out, "hello: correct\nwrold: world\nTeh: The\ncafé: correct\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(run({"suggest", "hello"}).status, 0);
}

// The ranked list holds the likeliest kRankedListLength; --classic-suggestions gives the
// dictionary's own list, every word one edit away here.
TEST_F(ListTest, RankedListIsShortAndTheClassicListCanBeAskedFor) {
  std::vector<std::string> words;
  // Twenty-one words, bat to zat, each one letter away from xat, so the classic list must hold all
  // 21.
  for (char c : std::string("bcdefghklmnopqrstvwyz")) words.push_back(std::string(1, c) + "at");
  const std::string many = compile_words(dir, words, "many.dct");
  const auto listed = [&](const std::vector<std::string>& options) {
    std::vector<std::string> args = {"suggest", "--dict", many, "--user", ""};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("xat");
    const RunResult r = run_plain(args);
    EXPECT_EQ(r.out.rfind("xat: ", 0), 0u) << r.out << r.err;
    std::vector<std::string> out;
    // Drops the leading "xat: ", with min keeping substr in range on short output, then splits on
    // commas, strips leading spaces and removes the final newline.
    std::istringstream list(r.out.substr(std::min<std::size_t>(5, r.out.size())));
    for (std::string w; std::getline(list, w, ',');) out.push_back(w.substr(w.find_first_not_of(' ')));
    if (!out.empty() && !out.back().empty() && out.back().back() == '\n') out.back().pop_back();
    return out;
  };
  const auto ranked = listed({});
  const auto classic = listed({"--classic-suggestions"});
  // The ranked list is cut to kRankedListLength, and every ranked word is also in the classic
  // list.
  EXPECT_EQ(ranked.size(), std::size_t(lxspell::kRankedListLength));
  EXPECT_EQ(classic.size(), words.size());
  for (const std::string& w : words) EXPECT_NE(std::find(classic.begin(), classic.end(), w), classic.end()) << w;
  for (const std::string& w : ranked) EXPECT_NE(std::find(classic.begin(), classic.end(), w), classic.end()) << w;
}

TEST_F(ListTest, TheSampleHoldsExactlyItsDeliberateMisspellings) {
  const std::string default_dict = lxspell::DefaultDictionary();
  if (!FileExists(default_dict)) GTEST_SKIP() << "no default dictionary (scripts/setup builds it)";
  const std::string sample = std::string(LX_SOURCE_DATA_DIR) + "/sample.txt";
  const RunResult r = run_plain({"list", "--user", "", sample});
  std::string words;
  std::istringstream lines(r.out);
  // Keeps the text after the last ": " of each line, so the repeated entry contributes the and
  // each misspelling its word, in file order.
  for (std::string line; std::getline(lines, line);) words += line.substr(line.rfind(": ") + 2) + " ";
  EXPECT_EQ(words, "recieve seperate the definately occured ") << r.out << r.err;
  EXPECT_NE(r.out.find(": repeated: the\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lx::testing
