// dictcompiler: compiles word lists into dictionaries and tests compiled dictionaries.
#include <chrono>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "dictcompiler/compiler_engine.h"
#include "dictcompiler/dictionary_tester.h"
#include "dictcompiler/program_window.h"
#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "tools/console.h"

using namespace lx;
using namespace lx::dictc;

namespace {

// Printed on stderr whenever the arguments match no command form; those cases return 2.
const char* const kUsage =
    "usage:\n"
    "  dictcompiler [gui]                     the compiler window (needs a display)\n"
    "  dictcompiler compile WORDLIST OUT.dct --name NAME [--comment TEXT]\n"
    "  dictcompiler lookup DICT.dct WORD...\n"
    "  dictcompiler check DICT.dct [FILE]     print the words (one per line) not in the dictionary\n"
    "  dictcompiler suggest DICT.dct WORD\n"
    "  dictcompiler timetest DICT.dct WORDLIST\n"
    "  dictcompiler info DICT.dct\n";

// Text of the system's code page shown on a UTF-8 terminal.
std::string shown(std::string_view cp1252) {
  // Carriage returns are dropped so that CR LF text prints as plain lines.
  std::string s;
  for (char c : Cp1252ToUtf8(cp1252))
    if (c != '\r') s.push_back(c);
  return s;
}

using console::FromArgs;

class ConsoleSink : public CompileSink {
 public:
  void watch(const DictCompiler* engine) { engine_ = engine; }
  // The status line is cleared first so the log line does not mix with it.
  void Log(std::string_view line) override {
    clear();
    std::cout << shown(line) << '\n' << std::flush;
  }
  void Operation(std::string_view label) override { label_ = label; }
  void ProcessMessages() override {
    if (!engine_ || !status_.due(0x3FFF)) return;
    const DictCompileProgress& p = engine_->Progress();
    std::string text = label_ + " " + std::to_string(p.live_nodes) + " nodes";
    // The percentage is capped at 100. For example, counter 50 of total 200 shows 25%.
    if (p.total > 0) text += "  " + std::to_string(std::min<std::uint64_t>(100, p.counter * 100 / p.total)) + "%";
    status_.draw(text);
  }
  void clear() { status_.clear(); }

 private:
  const DictCompiler* engine_ = nullptr;
  std::string label_;
  console::StatusLine status_;
};

int compile(const std::vector<std::string>& args) {
  CompileOptions options;
  std::vector<std::string> paths;
  bool have_name = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option needs a value after it; a trailing "--name" falls through to paths and then fails
    // the two-path check.
    if ((args[i] == "--name" || args[i] == "--comment") && i + 1 < args.size()) {
      // Stored in the code page: text it cannot hold is refused, never stored as UTF-8.
      std::string value;
      // Only valid UTF-8 that fails to convert is refused. Other bytes go to FromArgs unchecked.
      if (IsValidUtf8(args[i + 1]) && !Utf8ToCp1252(args[i + 1], value)) {
        // The substr strips the leading dashes, so the message reads "name" or "comment".
        std::cerr << "The dictionary " << args[i].substr(2) << " \"" << args[i + 1]
                  << "\" holds characters the code page (Windows-1252) lacks.\n";
        return 2;
      }
      value = FromArgs(args[i + 1]);
      if (args[i] == "--name") {
        options.name = value;
        have_name = true;
      } else {
        // Line breaks of the comment are stored as CR LF.
        for (char c : value) {
          // A lone LF gets a CR put in front of it. An existing CR LF is left alone, so "a\nb" and
          // "a\r\nb" both end up as "a\r\nb".
          if (c == '\n' && (options.comment.empty() || options.comment.back() != '\r')) options.comment += '\r';
          options.comment += c;
        }
      }
      ++i;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2 || !have_name) {
    std::cerr << kUsage;
    return 2;
  }
  // The name is tested after conversion, so "--name ''" reaches this message rather than the usage
  // text.
  if (options.name.empty()) {
    std::cerr << shown(kNoNameMessage) << '\n';
    return 1;
  }
  if (options.name.size() > dct::kNameSize) {
    std::cerr << "The dictionary name is cut to " << dct::kNameSize << " characters.\n";
    options.name.resize(dct::kNameSize);
  }
  if (options.comment.size() > dct::kCommentSize) {
    std::cerr << "The header comment is cut to " << dct::kCommentSize << " characters.\n";
    options.comment.resize(dct::kCommentSize);
  }
  options.input_path = paths[0];
  options.output_path = paths[1];
  ConsoleSink sink;
  DictCompiler compiler(sink);
  // The sink reads progress from the engine, so it must watch the engine before Compile runs.
  sink.watch(&compiler);
  compiler.Compile(options);
  sink.clear();
  return 0;
}

// Loads a dictionary as the tester does: a missing file is reported.
bool load(TDictionary& dict) {
  if (dict.load()) return true;
  std::cerr << "Unable to find dictionary file:\n" << dict.FileName << '\n';
  return false;
}

std::string read_input(const std::string& path) {
  // An empty path means standard input, which is read whole.
  if (!path.empty()) return ReadStreamBytes(path);
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// A line of a word file in the system's code page, and as the file has it.
struct WordLine {
  std::string word, shown;
};

// Lines of a word file in the system's code page (UTF-8 files are converted); each is
// shown as it stands in a UTF-8 file.
std::vector<WordLine> word_lines(const std::string& bytes) {
  // The encoding is decided once for the whole file. A line that fails to convert is kept as raw
  // bytes.
  const bool utf8 = IsValidUtf8(bytes);
  std::vector<WordLine> words;
  for (std::string_view line : LinesOfText(BeforeEofMark(bytes))) {
    std::string w;
    if (!utf8 || !Utf8ToCp1252(line, w)) w.assign(line);
    std::string display = shown(w);
    // A UTF-8 file's line is shown from its original bytes, so characters the code page lacks
    // still print as they were.
    if (utf8) {
      display.clear();
      for (char c : line)
        if (c != '\r') display.push_back(c);
    }
    words.push_back({std::move(w), std::move(display)});
  }
  return words;
}

// A word typed on the command line is echoed as typed.
std::string as_typed(const std::string& line, std::string_view word, const std::string& typed) {
  // LookupLine starts with the converted word. That prefix is swapped for the argument as typed,
  // and only the verdict after it is converted for display.
  return typed + shown(std::string_view(line).substr(word.size()));
}

int run(const std::vector<std::string>& args) {
  // No command, or "gui": the window, when there is a display to show it on.
  if (args.empty() || (args.size() == 1 && args[0] == "gui")) return OpenCompilerWindow(!args.empty(), kUsage);
  const std::string& cmd = args[0];
  if (cmd == "compile") return compile({args.begin() + 1, args.end()});
  if (args.size() < 2) {
    std::cerr << kUsage;
    return 2;
  }
  // The dictionary object is made for every command but compile. The info command reads the header
  // bytes itself before loading it.
  TDictionary dict(args[1]);
  if (cmd == "info") {
    const HeaderInfo h = ReadHeader(args[1]);
    if (!load(dict)) return 1;
    std::cout << "Name: " << shown(h.name) << "\nComment: " << shown(h.comment) << "\nDate: " << h.date
              << "\nSub-dictionaries: " << dict.SubDictionaries().size() << '\n';
    for (std::size_t i = 0; i < dict.SubDictionaries().size(); ++i)
      std::cout << "  " << i + 1 << ": " << dict.SubDictionaries()[i]->NodeArea().size() << " nodes, "
                << dict.SubDictionaries()[i]->LinkArea().size() << " link bytes, first letters "
                << shown(dict.SubDictionaries()[i]->FirstLetters()) << '\n';
    std::cout << "Character set: " << shown(dict.CharacterSet()) << '\n';
    return 0;
  }
  if (cmd == "lookup" && args.size() >= 3) {
    if (!load(dict)) return 1;
    for (std::size_t i = 2; i < args.size(); ++i) {
      const std::string word = FromArgs(args[i]);
      std::cout << as_typed(LookupLine(dict, word), word, args[i]) << '\n';
    }
    return 0;
  }
  if (cmd == "suggest" && args.size() == 3) {
    if (!load(dict)) return 1;
    for (const std::string& s : TesterSuggestions(dict, FromArgs(args[2]))) std::cout << shown(s) << '\n';
    return 0;
  }
  if (cmd == "check" && args.size() <= 3) {
    if (!load(dict)) return 1;
    for (WordLine& l : word_lines(read_input(args.size() == 3 ? args[2] : ""))) {
      // Spaces and tabs are trimmed from both forms. A line left empty is skipped, not reported.
      const auto trim = [](std::string& s) {
        const std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
      };
      trim(l.word);
      trim(l.shown);
      if (!l.word.empty() && !dict.exists(l.word)) std::cout << l.shown << '\n';
    }
    return 0;
  }
  if (cmd == "timetest" && args.size() == 3) {
    if (!load(dict)) return 1;
    std::vector<std::string> words;
    // The whole list is converted before the clock starts, so reading the file is not timed.
    for (WordLine& l : word_lines(ReadStreamBytes(args[2]))) words.push_back(std::move(l.word));
    std::cout << "Performing Time Test... Please Wait.\n" << std::flush;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t found = 0;
    for (const std::string& w : words) found += dict.exists(w);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Milliseconds become quarter-second ticks, rounded down, as TimeTestLog expects.
    for (const std::string& line : TimeTestLog(words.size(), std::uint64_t(ms.count()) / 250))
      std::cout << line << '\n';
    return found > words.size() ? 1 : 0;  // keeps the lookups from being optimised away
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace

// Hands the arguments to run, with shown as the display conversion.
int main(int argc, char** argv) { return console::RunMain("dictcompiler", argc, argv, run, shown); }
