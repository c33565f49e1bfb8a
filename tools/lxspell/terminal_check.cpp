/*
 * Runs an interactive check of one file. The file is read and decoded into a FileText, and a
 * TerminalDialog, a form that never opens a window, is handed with a FileParser over that text to
 * RunDialogCheck. The engine drives the dialog through its TDialogControl, whose callbacks record
 * which commands are enabled and what each caption says. Setting the not-found caption queues ask,
 * which prints the word in its line and turns each input line into one control command. After the
 * check the user dictionary is saved, and the corrected bytes replace the file only when the file
 * on disk still holds what was read.
 */
#include "tools/lxspell/terminal_check.h"

#include <algorithm>
#include <array>
#include <istream>
#include <ostream>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/ui/edit_controls.h"
#include "host/ui/forms.h"
#include "host/ui/headless_widgetset.h"
#include "host/ui/list_controls.h"
#include "lxpack/spell/dialog_control.h"
#include "tools/lxspell/collector.h"
#include "tools/lxspell/file_parser.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/text_file.h"

namespace lx::lxspell {

namespace {

constexpr std::size_t kContext = 60;  // characters shown either side of the word

// Strips blanks, tabs and carriage returns from both ends; the carriage return matters for input
// with CRLF line ends, which getline leaves in place. For "  ab " a is 2 and b is 3, giving "ab".
std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// A caption without its accelerator mark.
std::string label(std::string caption) {
  caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
  return caption;
}

// Fewer than six digits, so std::stoi in pick always fits an int; a longer run of digits is taken
// as a key (and reported unknown) in ask, and as a typed word in replacement.
bool all_digits(const std::string& s) {
  return !s.empty() && s.size() < 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The keys and the control each stands for.
struct Key {
  char key;
  int control;
};
// Lookup is by exact character, so c and C are different commands; this order is also the order in
// which show lists the offered keys.
constexpr std::array<Key, 9> kKeys = {{{'c', dcChange},
                                       {'C', dcChangeAll},
                                       {'i', dcIgnore},
                                       {'I', dcIgnoreAll},
                                       {'a', dcAdd},
                                       {'t', dcAutoCorrect},
                                       {'s', dcSuggest},
                                       {'u', dcUndoLast},
                                       {'q', dcCancel}}};

// Plays the spell dialog's part: RunDialogCheck works it through control_, which writes the word
// into edit_, the suggestions into list_, and enabled states and captions into the arrays below,
// all indexed by the dc control numbers.
class TerminalDialog : public TForm {
 public:
  TerminalDialog(TComponent* owner, TLorvexSpell& spell, const FileText& file, const std::string& name,
                 std::istream& in, std::ostream& out, bool color)
      : TForm(owner), spell_(spell), file_(file), name_(name), in_(in), out_(out), color_(color) {
    control_ = new TDialogControl(this);
    edit_ = make_control<TEdit>(this, this);
    list_ = make_control<TListBox>(this, this);
    control_->SetWordEdit(edit_);
    control_->SetSuggestions(list_);
    control_->OnChangeEnabled = [this](TObject*, int index, bool value) {
      // An index outside the 18 slots of enabled_ and captions_ is dropped rather than stored.
      if (index >= 0 && index < int(enabled_.size())) enabled_[std::size_t(index)] = value;
    };
    control_->OnChangeVisible = [](TObject*, int, bool) {};
    control_->OnSetCaption = [this](TObject*, int index, const std::string& text) {
      if (index >= 0 && index < int(captions_.size())) captions_[std::size_t(index)] = text;
      if (index == dcWordEdit) edit_->SetText(text);
      // ask is queued for idle time rather than called here, so the caption callback returns to
      // the engine before any input is read.
      if (index == dcNotFound) headless().on_idle([this] { ask(); });  // the engine now waits
    };
  }

 private:
  // Shows the word and reads commands until one moves the check on.
  void ask() {
    show();
    // Each pass reads one line; the loop ends only when a command has been sent to the engine or
    // input runs out.
    for (;;) {
      out_ << "> " << std::flush;
      std::string line;
      // End of input cancels, so a closed pipe cannot leave the engine waiting at a word.
      if (!std::getline(in_, line)) {
        out_ << "\nEnd of input: check cancelled.\n";
        control_->Cancel();
        return;
      }
      line = trimmed(line);
      if (line.empty()) continue;
      // A bare number such as "2" picks the second suggestion and changes the word to it at once.
      if (all_digits(line)) {
        if (pick(line) && act(dcChange)) return;
        continue;
      }
      // The first character is the key and the rest its argument: "C colour" gives key C and
      // argument "colour".
      const char key = line[0];
      const std::string arg = trimmed(line.substr(1));
      if (key == '?' || key == 'h') {
        help();
        continue;
      }
      const auto it = std::find_if(kKeys.begin(), kKeys.end(), [key](const Key& k) { return k.key == key; });
      if (it == kKeys.end()) {
        out_ << "Unknown key \"" << key << "\"; ? lists the keys.\n";
        continue;
      }
      if (it->control == dcSuggest) {
        suggest(arg);
        continue;
      }
      const bool wants_replacement =
          it->control == dcChange || it->control == dcChangeAll || it->control == dcAutoCorrect;
      // For a repeated word Change deletes it, so no replacement is asked for; for the other
      // changing commands a failed or abandoned replacement goes back to the prompt without
      // acting.
      if (wants_replacement && !(spell_.RepeatedWord() && it->control == dcChange) && !replacement(arg)) continue;
      if (act(it->control)) return;
    }
  }

  // Sends the command of a control when the engine has it enabled.
  bool act(int control) {
    // enabled_ follows the engine's OnChangeEnabled calls; for Add and Auto-Correct the message
    // gives the missing user dictionary as the reason.
    if (control != dcCancel && !enabled_[std::size_t(control)]) {  // Cancel is never disabled
      out_ << label(captions_[std::size_t(control)]) << " is not available here";
      if (control == dcAdd || control == dcAutoCorrect) out_ << " (no user dictionary)";
      out_ << ".\n";
      return false;
    }
    switch (control) {
      case dcChange: control_->Change(); break;
      case dcChangeAll: control_->ChangeAll(); break;
      case dcIgnore: control_->Ignore(); break;
      case dcIgnoreAll: control_->IgnoreAll(); break;
      case dcAdd: control_->Add(); break;
      case dcAutoCorrect: control_->AutoCorrect(); break;
      case dcUndoLast: control_->UndoLast(); break;
      default: control_->Cancel(); break;
    }
    return true;
  }

  // Picks suggestion n (from 1), as a click in the list.
  bool pick(const std::string& number) {
    // std::stoi cannot throw here, since both callers pass only strings that all_digits accepts;
    // the number counts from 1, so "3" selects list index 2.
    const int n = std::stoi(number);
    if (n < 1 || n > list_->Count()) {
      out_ << "There is no suggestion " << number << ".\n";
      return false;
    }
    list_->SetItemIndex(n - 1);
    // Firing the list's click handler lets the control react as it does to a click on that item.
    if (list_->OnClick) list_->OnClick(list_);
    return true;
  }

  // Puts the replacement into the word edit: a suggestion's number, a word typed with
  // the key, or one asked for now.
  bool replacement(std::string arg) {
    // With no argument, whatever the edit already holds, for example a suggestion just picked, is
    // the replacement.
    if (arg.empty() && !edit_->Text().empty()) return true;
    if (arg.empty()) {
      out_ << "Replace with (an empty line goes back): " << std::flush;
      if (!std::getline(in_, arg)) return false;
      arg = trimmed(arg);
      if (arg.empty()) return false;
    }
    // A number here picks a suggestion instead of being typed in as the word.
    if (all_digits(arg)) return pick(arg);
    std::string text;
    // Input arrives as UTF-8, but the edit and the dictionaries work in the one-byte code page, so
    // a word it cannot hold is refused.
    if (!Utf8ToCp1252(arg, text)) {
      out_ << "\"" << arg << "\" holds characters the dictionaries' code page lacks.\n";
      return false;
    }
    edit_->SetText(text);
    return true;
  }

  void suggest(const std::string& arg) {
    if (!arg.empty() && !all_digits(arg) && !replacement(arg)) return;
    // Comparing the count before and after tells whether Suggest added anything; a word argument
    // was put into the edit first so the suggestions are for it, while a numeric argument is
    // ignored.
    const int before = list_->Count();
    if (enabled_[dcSuggest]) control_->Suggest();
    if (list_->Count() == before) out_ << "No further suggestions.\n";
    show_suggestions();
  }

  void show() {
    // WordStart counts from 1, hence the minus one; positions are in the decoded text, one byte
    // per character.
    const std::size_t pos = std::size_t(spell_.Parser()->WordStart - 1);
    const std::size_t len = std::size_t(std::max(spell_.Parser()->WordLength, 0));
    const std::string& text = file_.text;
    const std::size_t line_start = pos == 0 ? 0 : (text.rfind('\n', pos - 1) + 1);  // npos + 1 == 0
    std::size_t line_end = text.find('\n', pos);
    if (line_end == std::string::npos) line_end = text.size();
    const std::size_t line = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(line_start), '\n')) + 1;
    out_ << "\n"
         << name_ << ":" << line << ":" << pos - line_start + 1 << ": " << label(captions_[dcErrorLabel]) << " "
         << file_.display(pos, len) << "\n";
    // Context reaches at most kContext characters either way and never past the word's own line;
    // "..." marks where it was cut.
    const std::size_t from = pos - std::min(pos - line_start, kContext);
    const std::size_t to = std::min(line_end, pos + len + kContext);
    out_ << "    " << (from > line_start ? "..." : "") << visible(file_.display(from, pos - from))
         << (color_ ? "\x1b[7m" : "[") << visible(file_.display(pos, len)) << (color_ ? "\x1b[0m" : "]")
         << visible(file_.display(pos + len, to - pos - len)) << (to < line_end ? "..." : "") << "\n";
    show_suggestions();
    out_ << "   ";
    for (const Key& k : kKeys)
      if (offered(k.control)) out_ << " [" << k.key << "] " << label(captions_[std::size_t(k.control)]);
    out_ << " [?] Help\n";
  }

  // Whether a command is worth offering for the word shown. Change, Change All and
  // Auto-Correct wait for a replacement, which the key itself brings.
  bool offered(int control) const {
    const bool repeated = spell_.RepeatedWord();
    switch (control) {
      case dcChange:
      case dcCancel: return true;
      case dcChangeAll:
      case dcSuggest: return !repeated;
      case dcAutoCorrect: return !repeated && enabled_[dcAdd];
      default: return enabled_[std::size_t(control)];
    }
  }

  void show_suggestions() {
    // Numbered from 1, as pick expects, and converted to UTF-8 for the terminal.
    if (list_->Count() == 0) return;
    out_ << "   ";
    for (int i = 0; i < list_->Count(); ++i) out_ << " " << i + 1 << ") " << Cp1252ToUtf8(list_->Items()[i]) << " ";
    out_ << "\n";
  }

  void help() {
    out_ << "A number changes the word to that suggestion.\n"
            "c [WORD|N]  Change this occurrence (Delete for a repeated word)\n"
            "C [WORD|N]  Change All: this and every later occurrence\n"
            "i  Ignore this occurrence      I  Ignore All occurrences\n"
            "a  Add to the user dictionary  t [WORD|N]  Auto-Correct: change and remember the pair\n"
            "s [WORD]  Suggest (for WORD)   u  Undo Last\n"
            "q  Cancel: end the check and leave the file as it was\n";
  }

  // Tabs and line ends of the file shown as blanks.
  static std::string visible(std::string s) {
    // A carriage return printed as it is would send the cursor back to the line's start and
    // overwrite the context.
    for (char& c : s)
      if (c == '\t' || c == '\r') c = ' ';
    return s;
  }

  TLorvexSpell& spell_;
  const FileText& file_;
  std::string name_;
  std::istream& in_;
  std::ostream& out_;
  bool color_;
  TDialogControl* control_;
  TEdit* edit_;
  TListBox* list_;
  // Indexed by control number; the callbacks store only indexes below 18.
  std::array<bool, 18> enabled_{};
  std::array<std::string, 18> captions_;
};

}  // namespace

int RunInteractiveCheck(SpellSession& session, const std::string& path, std::istream& in, std::ostream& out,
                        std::ostream& err, bool color) {
  std::string original;
  std::unique_ptr<FileText> file;
  try {
    original = ReadFileOrThrow(path);
    file = std::make_unique<FileText>(original, DetectEncoding(original, path));
  } catch (const FileError& e) {
    err << "lxspell: " << e.what() << "\n";
    return 2;
  }
  TLorvexSpell& spell = session.spell();
  THeadlessWidgetSet& ws = headless();
  // Cleared so that only the end message of this check is printed after it.
  ws.messages.clear();
  TComponent owner(nullptr);
  auto* dialog = new TerminalDialog(&owner, spell, *file, path, in, out, color);
  // While the check runs the engine may post its end message, except after Cancel; afterwards it
  // goes back to posting none, as the session set it.
  spell.EndShowMessage = emExceptCancel;
  auto parser = std::make_unique<FileParser>(&file->text, file.get());
  parser->pass_over = [&spell](const std::string& word) { return PassesByItsLetters(spell, word); };
  RunDialogCheck(spell, dialog, std::move(parser));
  spell.EndShowMessage = emNever;

  int status = 0;
  try {
    // Saved before the cancel test, so words added during a cancelled check are still kept; a
    // failure sets status 2 but does not keep the file from being written.
    session.save_user_dictionary();
  } catch (const std::exception& e) {
    err << "lxspell: cannot save the user dictionary: " << e.what() << "\n";
    status = 2;
  }
  if (spell.CheckCanceled()) {
    out << "Check cancelled; " << path << " is left as it was.\n";
    // Cancel returns 1 unless the save has already set 2.
    return status ? status : 1;
  }
  for (const auto& m : ws.messages) {  // the end message
    for (char c : m.request.Text)
      if (c != '\r') out << c;
    out << "\n";
  }
  const std::string corrected = file->bytes();
  // The bytes are compared after re-encoding, so a check that changed nothing writes nothing.
  if (corrected == original) {
    out << path << ": nothing changed.\n";
    return status;
  }
  bool unchanged = false;  // a file removed meanwhile counts as changed
  try {
    // Reading the file again catches a change made by another program during the check; any read
    // failure leaves unchanged false, and the text goes aside.
    unchanged = ReadFileOrThrow(path) == original;
  } catch (const FileError&) {}
  std::string why;
  if (unchanged) {
    try {
      WriteFileAtomically(path, corrected);  // a symbolic link stays; its target gets the text
      out << path << ": corrections written.\n";
      return status;
    } catch (const std::exception& e) {
      why = e.what();
    }
  } else {
    why = path + " was changed by another program during the check, so it is left as it is";
  }
  // The corrections are not lost: they go to a file of their own.
  const std::string aside = SaveAside(path, corrected);
  err << "lxspell: " << why << "; the corrected text is in " << (aside.empty() ? "no file either" : aside) << "\n";
  return 2;
}

}  // namespace lx::lxspell
