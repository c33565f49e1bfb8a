// thescompiler: compiles thesaurus sources, tests compiled thesauri and converts MyThes
// thesauri into thesaurus sources.
#include <iostream>
#include <string>
#include <vector>

#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "thescompiler/mythes_import.h"
#include "thescompiler/program_window.h"
#include "thescompiler/thesaurus_compiler.h"
#include "thescompiler/thesaurus_tester.h"
#include "tools/console.h"

using namespace lx;
using namespace lx::thesc;

namespace {

const char* const kUsage =
    "usage:\n"
    "  thescompiler [gui]                      the compiler window (needs a display)\n"
    "  thescompiler compile SOURCE.txt OUT.thr [--comment TEXT]\n"
    "  thescompiler lookup FILE.thr WORD       the word's node and entry links\n"
    "  thescompiler entry FILE.thr N           entry N: its topic and its four word lists\n"
    "  thescompiler info FILE.thr              the four counts of the file\n"
    "  thescompiler import-mythes DATFILE OUT.txt [--rank FILE|senses] [--max-entries N]\n";

// Text of the system's code page shown on a UTF-8 terminal.
std::string shown(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

using console::FromArgs;

// Log lines to stdout; the status of long steps on stderr when it is a terminal.
class ConsoleSink : public CompileSink {
 public:
  void Log(std::string_view line) override {
    clear();
    std::cout << shown(line) << '\n' << std::flush;
  }
  void Status(std::string_view text) override {
    status_text_ = text;
    ProcessMessages();
  }
  void ProcessMessages() override {
    if (status_.due(0x3FF)) status_.draw(shown(status_text_));
  }
  void clear() { status_.clear(); }

 private:
  std::string status_text_;
  console::StatusLine status_;
};

int compile(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  std::string comment;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--comment" && i + 1 < args.size())
      comment = FromArgs(args[++i]);
    else
      paths.push_back(args[i]);
  }
  if (paths.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  if (comment.size() > thr::kCommentSize) {
    std::cerr << "The thesaurus comment is cut to " << thr::kCommentSize << " characters.\n";
    comment.resize(thr::kCommentSize);
  }
  // The compiler writes an empty thesaurus for a missing source; from the command line
  // that would only replace a good file with an empty one.
  if (!FileExists(paths[0])) {
    std::cerr << "thescompiler: File Not Found: " << paths[0] << '\n';
    return 1;
  }
  ConsoleSink sink;
  ThesaurusCompiler compiler(sink);
  compiler.InFileName = paths[0];
  compiler.OutFileName = paths[1];
  compiler.Comment = comment;
  compiler.FullyAutomatic();
  sink.clear();
  return 0;
}

int import_mythes(const std::vector<std::string>& args) {
  ImportOptions options;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--rank" && i + 1 < args.size()) {
      options.rank_path = args[++i];
    } else if (args[i] == "--max-entries" && i + 1 < args.size()) {
      const std::int32_t n = StrToInt(args[++i]);
      if (n < 0) throw EConvertError("--max-entries needs a number of 0 or more");
      options.max_entries = std::size_t(n);
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  options.dat_path = paths[0];
  options.out_path = paths[1];
  ImportMythes(options, [](std::string_view line) { std::cout << shown(line) << '\n'; });
  return 0;
}

// Loads a compiled thesaurus as the tester does; its log is shown only when asked for.
void load(const std::string& path, ThesaurusBuffers& b, bool show_log) {
  TesterLoad(path, b, [show_log](std::string_view line) {
    if (show_log) std::cout << line << '\n';
  });
}

int run(const std::vector<std::string>& args) {
  // No command, or "gui": the window, when there is a display to show it on.
  if (args.empty() || (args.size() == 1 && args[0] == "gui")) return OpenThesaurusCompilerWindow(!args.empty(), kUsage);
  const std::string& cmd = args[0];
  if (cmd == "compile") return compile({args.begin() + 1, args.end()});
  if (cmd == "import-mythes") return import_mythes({args.begin() + 1, args.end()});
  ThesaurusBuffers b;
  if (cmd == "info" && args.size() == 2) {
    load(args[1], b, true);
    return 0;
  }
  if (cmd == "lookup" && args.size() == 3) {
    load(args[1], b, false);
    for (const std::string& line : TesterWordLookup(b, FromArgs(args[2]))) std::cout << shown(line) << '\n';
    return 0;
  }
  if (cmd == "entry" && args.size() == 3) {
    load(args[1], b, false);
    const TesterEntry e = TesterEntryLookup(b, args[2]);
    std::cout << "Result: " << shown(e.topic) << '\n';
    static const char* const kTabs[4] = {"Nouns", "Verbs", "Adj", "Adv"};
    for (int k = 0; k < 4; ++k) {
      std::cout << kTabs[k] << ":\n";
      for (const std::string& w : e.lists[std::size_t(k)]) std::cout << "  " << shown(w) << '\n';
    }
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) { return console::RunMain("thescompiler", argc, argv, run, shown); }
