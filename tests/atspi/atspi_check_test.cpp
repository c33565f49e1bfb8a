// A spell check in this process corrects the text fields of another program, a Qt
// program of ours, through the accessibility bus; the stock dialog is driven by clicks on
// its buttons, and the other program's text is read back from that program itself.
// run-atspi-tests gives the tests a desktop session of their own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "atspi/atspi_editor.h"
#include "host/ui/buttons.h"
#include "host/ui/edit_controls.h"
#include "lxpack/parse/api_editor_parser.h"
#include "qt/qt_scale.h"
#include "tests/qt/spell_check_fixture.h"

namespace lx::qt::test {
namespace {

using atspi::AtspiEditor;

// A program run with pipes on its standard input, output and error.
class Child {
 public:
  Child(std::vector<std::string> args, std::vector<std::string> env) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    for (int fd : {in_, out_, err_})
      if (fd >= 0) ::close(fd);
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void write_line(const std::string& line) {
    const std::string s = line + "\n";
    ASSERT_EQ(::write(in_, s.data(), s.size()), ssize_t(s.size()));
  }
  // The next line of its output (or error), waiting at most ten seconds; "" at the end.
  std::string read_line(bool from_error = false) {
    std::string& buffer = from_error ? err_buffer_ : out_buffer_;
    const int fd = from_error ? err_ : out_;
    for (;;) {
      if (const std::size_t end = buffer.find('\n'); end != std::string::npos) {
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        return line;
      }
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) return {};
      char chunk[8192];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) return std::exchange(buffer, std::string());
      buffer.append(chunk, std::size_t(n));
    }
  }
  std::string read_all() {
    std::string all, line;
    while (!(line = read_line()).empty() || !out_buffer_.empty()) all += line + "\n";
    return all;
  }
  int wait() {
    int status = -1;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    wait();
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool exited_ = false;
  std::string out_buffer_, err_buffer_;
};

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i)
    out += s[i] == '\\' && i + 1 < s.size() ? (++i, s[i] == 'n' ? '\n' : s[i]) : s[i];
  return out;
}

// The Qt program with the fields "line" (a QLineEdit) and "plain" (a QPlainTextEdit),
// on the session's X server with its accessibility on.
class Target {
 public:
  Target() : child_({LX_ATSPI_TARGET}, {"QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}) {
    ready_ = child_.read_line() == "ready";
  }
  ~Target() { child_.write_line("quit"); }
  bool ready() const { return ready_; }
  std::string command(const std::string& line) {
    child_.write_line(line);
    return child_.read_line();
  }
  void set(const std::string& field, const std::string& text) {
    ASSERT_EQ(command("set " + field + " " + escape(text)), "ok");
  }
  std::string text(const std::string& field) {
    const std::string answer = command("text " + field);
    return answer.rfind("text ", 0) == 0 ? unescape(answer.substr(5)) : "<" + answer + ">";
  }
  // The field as this process reaches it, once the program has made it known.
  std::unique_ptr<AtspiEditor> find(const std::string& field) {
    for (int i = 0; i < 100; ++i) {
      if (auto editor = AtspiEditor::Find("atspi_target", field)) return editor;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
  }

 private:
  Child child_;
  bool ready_ = false;
};

const std::vector<std::string> kWords = {"the", "cat", "sat", "on", "mat", "a", "dog", "and", "hat", "last", "line"};

class AtspiCheckTest : public QtSpellTest {
 protected:
  AtspiCheckTest() : QtSpellTest(kWords) {}
  void SetUp() override {
    ASSERT_TRUE(atspi::Available()) << "run-atspi-tests starts the accessibility bus";
    ASSERT_TRUE(target.ready());
    QtSpellTest::SetUp();
  }
  void change_to(const std::string& word, const QString& replacement) {
    when(word, [replacement](TLorvexSpellDialog& d) {
      type_into(*d.WordEdit, replacement);
      click(*d.Change);
    });
  }
  void ignore(const std::string& word) {
    when(word, [](TLorvexSpellDialog& d) { click(*d.Ignore); });
  }
  // Checks the field with the steps given before; its text afterwards, as the program has it.
  std::string check(const std::string& field) {
    const auto editor = target.find(field);
    EXPECT_NE(editor, nullptr) << field;
    if (!editor) return "<no field>";
    spell->CheckAPIEditor(static_cast<TWinControl*>(editor.get()));
    EXPECT_TRUE(script.done()) << field;
    EXPECT_FALSE(spell->Checking());
    return target.text(field);
  }

  Target target;
};

TEST_F(AtspiCheckTest, ALineEditIsCorrectedAndUndoLastPutsAWordBack) {
  target.set("line", "teh cta dgo");
  target.set("plain", "untouched teh");
  change_to("teh", QStringLiteral("the"));
  change_to("cta", QStringLiteral("cat"));
  when("dgo", [](TLorvexSpellDialog& d) { click(*d.UndoLast); });
  ignore("cta");  // shown again, as it was before the change
  ignore("dgo");
  EXPECT_EQ(check("line"), "the cta dgo");
  EXPECT_EQ(shown_words, (std::vector<std::string>{"teh", "cta", "dgo", "cta", "dgo"}));
  EXPECT_EQ(target.text("plain"), "untouched teh");  // nothing else changed
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Spell Check Complete")));
}

TEST_F(AtspiCheckTest, AMultiLineTextAndALineOf5000Characters) {
  target.set("plain", "the dgo sat\non teh mat\n\nlast lnie");
  change_to("dgo", QStringLiteral("dog"));
  change_to("teh", QStringLiteral("the"));
  change_to("lnie", QStringLiteral("line"));
  EXPECT_EQ(check("plain"), "the dog sat\non the mat\n\nlast line");

  // Only the first 4096 characters of a line are seen: "cta" is, "dgo" is not.
  const char* const cycle[] = {"the", "cat", "sat", "on", "a", "mat", "and", "dog"};
  std::string long_line = "cta";
  for (int i = 0; long_line.size() < 4085; ++i) long_line += std::string(" ") + cycle[i % 8];
  long_line.resize(4096, ' ');
  long_line += "dgo";
  while (long_line.size() < 5000) long_line += " hat";
  target.set("plain", long_line + "\nteh");
  shown_words.clear();
  change_to("cta", QStringLiteral("cat"));
  change_to("teh", QStringLiteral("the"));
  EXPECT_EQ(check("plain"), "cat" + long_line.substr(3) + "\nthe");
  EXPECT_EQ(shown_words, (std::vector<std::string>{"cta", "teh"}));
}

// With the field parser, a letter the code page lacks is one byte inside its word; a
// word holding one, changed and put back by Undo Last, comes back as the program had it.
TEST_F(AtspiCheckTest, LettersTheCodePageLacksArePutBackAsTheyWere) {
  target.set("line", "Dvo\u0159\u00e1k cta");
  const std::string shown_as = "Dvo\x8D\xe1k";  // the stand-in byte for the letter
  change_to(shown_as, QStringLiteral("dog"));
  when("cta", [](TLorvexSpellDialog& d) { click(*d.UndoLast); });
  ignore(shown_as);
  ignore("cta");
  const auto editor = target.find("line");
  ASSERT_NE(editor, nullptr);
  spell->ParserCheck(std::make_unique<atspi::AtspiFieldParser>(editor.get()), editor.get());
  EXPECT_TRUE(script.done());
  EXPECT_EQ(target.text("line"), "Dvo\u0159\u00e1k cta");
  EXPECT_EQ(shown_words, (std::vector<std::string>{shown_as, "cta", shown_as, "cta"}));
}

TEST_F(AtspiCheckTest, AnEmptyFieldEndsAtOnce) {
  target.set("line", "");
  EXPECT_EQ(check("line"), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("Words Checked: 0")));
}

TEST_F(AtspiCheckTest, AFieldThatGoesAwayEndsTheCheck) {
  target.set("plain", "cta teh");
  const auto editor = target.find("plain");
  ASSERT_NE(editor, nullptr);
  when("cta", [this](TLorvexSpellDialog& d) {
    EXPECT_EQ(target.command("remove plain"), "ok");
    type_into(*d.WordEdit, QStringLiteral("cat"));
    click(*d.Change);
  });
  spell->CheckAPIEditor(static_cast<TWinControl*>(editor.get()));
  EXPECT_TRUE(script.done());
  EXPECT_FALSE(spell->Checking());
  EXPECT_EQ(spell->Dialog(), nullptr);
  EXPECT_EQ(shown_words, std::vector<std::string>{"cta"});  // "teh" was never reached
  EXPECT_FALSE(editor->Alive());
}

// The parser's screen positions are the field's own: the word lies inside the field.
TEST_F(AtspiCheckTest, TheWordsPlaceOnScreenIsInsideTheField) {
  target.set("plain", "first line\nthe cat sat");
  const auto editor = target.find("plain");
  ASSERT_NE(editor, nullptr);
  TWinAPIEditorSpellParser p(editor.get());
  std::string w;
  for (int i = 0; i < 4; ++i) p.NextWord(w);
  ASSERT_EQ(w, "cat");
  p.SelectWord();
  EXPECT_EQ(p.SelectedText(), "cat");
  TRect field{}, word{};
  p.GetPosition(field);
  p.GetSelPosition(word);
  EXPECT_GT(field.Width(), 0);
  EXPECT_GT(word.Right, word.Left);
  EXPECT_TRUE(word.Left >= field.Left && word.Right <= field.Right && word.Top >= field.Top && word.Top < field.Bottom)
      << word.Left << "," << word.Top << " " << word.Right << "," << word.Bottom << " in " << field.Left << ","
      << field.Top << " " << field.Right << "," << field.Bottom;
}

// With a larger application font the host's dialogs are laid out in larger design
// pixels: the field's and the word's places, which the bus tells in the desktop's pixels,
// come through the same scale, so that the dialog is still placed beside the word.
TEST_F(AtspiCheckTest, PlacesOnScreenFollowTheApplicationFontsScale) {
  target.set("plain", "first line\nthe cat sat");
  const auto places = [&] {
    const auto editor = target.find("plain");
    EXPECT_NE(editor, nullptr);
    if (!editor) return std::pair{TRect{}, TRect{}};
    TWinAPIEditorSpellParser p(editor.get());
    std::string w;
    for (int i = 0; i < 4; ++i) p.NextWord(w);
    EXPECT_EQ(w, "cat");
    p.SelectWord();
    TRect field{}, word{};
    p.GetPosition(field);
    p.GetSelPosition(word);
    return std::pair{field, word};
  };
  const double before = ui_scale();
  const auto [field, word] = places();
  const ScopedAppFont font(24);
  const double ratio = before / ui_scale();
  ASSERT_LT(ratio, 0.6);
  const auto [big_field, big_word] = places();
  EXPECT_GT(word.Left, field.Left);
  const std::pair<int, int> edges[] = {{big_field.Left, field.Left},   {big_field.Top, field.Top},
                                       {big_field.Right, field.Right}, {big_field.Bottom, field.Bottom},
                                       {big_word.Left, word.Left},     {big_word.Top, word.Top},
                                       {big_word.Right, word.Right}};
  for (const auto& [now, was] : edges) EXPECT_LE(std::abs(now - was * ratio), 1.5) << now << " from " << was;
}

// lxcheck, as a user runs it: --list prints what the check would stop at, for the
// focused field or a named one; a read-only field is refused, and said to be.
TEST_F(AtspiCheckTest, Lxcheck) {
  const std::string lxcheck = std::string(LX_BIN_DIR) + "/lxcheck";
  const std::vector<std::string> env = {"LXPACK_DATA_DIR=" + dir.path(), "XDG_CONFIG_HOME=" + dir.file("config"),
                                        "QT_QPA_PLATFORM=offscreen"};
  target.set("plain", "the cta sat\nme@mail.org dgo");
  target.set("line", "teh");
  ASSERT_EQ(target.command("focus plain"), "ok");
  ASSERT_NE(target.find("plain"), nullptr);
  {
    Child run({lxcheck, "--list"}, env);
    EXPECT_EQ(run.read_all(), "1:5 cta\n2:13 dgo\n");
    EXPECT_EQ(run.wait(), 0);
  }
  {
    Child run({lxcheck, "--list", "--app", "atspi_target", "--field", "line"}, env);
    EXPECT_EQ(run.read_all(), "1:1 teh\n");
    EXPECT_EQ(run.wait(), 0);
  }
  ASSERT_EQ(target.command("readonly line"), "ok");
  const auto editor = target.find("line");
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->Editable());
  {
    Child run({lxcheck, "--app", "atspi_target", "--field", "line"}, env);
    const std::string said = run.read_line(true);
    EXPECT_NE(said.find("read-only"), std::string::npos) << said;
    run.kill();  // it also says so in a message box, which waits for the user
  }
  EXPECT_EQ(target.text("line"), "teh");
}

}  // namespace
}  // namespace lx::qt::test
