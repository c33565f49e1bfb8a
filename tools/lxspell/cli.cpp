#include "tools/lxspell/cli.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "tools/lxspell/ispell_pipe.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/terminal_check.h"

namespace lx::lxspell {

namespace {

const char kUsage[] =
    "Usage:\n"
    "  lxspell list [OPTIONS] FILE...   every misspelt or repeated word as FILE:LINE:COLUMN: WORD\n"
    "                                   (exit status 1 when any was found, 2 on errors; - is stdin)\n"
    "  lxspell check [OPTIONS] FILE     check FILE interactively and write the corrections back\n"
    "  lxspell suggest [OPTIONS] WORD...  the verdict and suggestions for each word\n"
    "  lxspell -a [ISPELL OPTIONS]      the ispell pipe protocol for editors (Emacs, ...)\n"
    "  lxspell --version | --help\n"
    "\n"
    "Options:\n"
    "  --dict FILE.dct      main dictionary (repeatable); default: data/english.dct beside bin/\n"
    "  --user FILE.udt      user dictionary for added words; default: ~/.lxspell/default.udt;\n"
    "                       --user '' works without one\n"
    "  --config FILE --key KEY  take dictionaries and options from a LORVEX.CFG configuration\n"
    "  --html               skip HTML tags\n"
    "  --no-urls            check the parts of e-mail and web addresses as words\n"
    "  --upcase             accept words in capitals\n"
    "  --numbers            accept words with digits\n"
    "  --quoted CHARS       skip lines that begin with one of CHARS\n"
    "\n"
    "ispell options: -d DICT (a .dct file or the name of one in the data directory),\n"
    "  -p FILE.udt (personal dictionary), --encoding=utf-8|iso-8859-1, -H (HTML);\n"
    "  -m -B -C -S -P -t -n -x -W N -T FMT -w CHARS and --lang=... are accepted and ignored.\n";

struct Parsed {
  std::string command;
  std::vector<std::string> operands;
  Settings settings;
  PipeEncoding encoding = PipeEncoding::Auto;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dictionary named with -d: a file, or NAME.dct in the default dictionary's directory;
// English names stand for the default dictionary.
std::string dictionary_named(const std::string& name) {
  if (name.find('/') != std::string::npos || AnsiSameText(ExtractFileExt(name), ".dct")) return name;
  const std::string dir = ExtractFilePath(DefaultDictionary());
  if (FileExists(dir + name + ".dct")) return dir + name + ".dct";
  const std::string lower = AnsiLowerCase(name);
  if (lower == "default" || lower == "english" || lower == "american" || lower == "british" || lower == "en" ||
      lower.rfind("en_", 0) == 0 || lower.rfind("en-", 0) == 0)
    return DefaultDictionary();
  throw UsageError("no dictionary \"" + name + "\" (give a .dct file)");
}

PipeEncoding encoding_named(const std::string& name) {
  const std::string n = AnsiLowerCase(name);
  if (n == "utf-8" || n == "utf8") return PipeEncoding::Utf8;
  if (n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "latin-1" || n == "cp1252" || n == "windows-1252")
    return PipeEncoding::Windows1252;
  throw UsageError("unknown encoding \"" + name + "\" (utf-8 or iso-8859-1)");
}

Parsed parse(const std::vector<std::string>& args) {
  Parsed p;
  const bool pipe = std::find(args.begin(), args.end(), "-a") != args.end();
  if (pipe) p.command = "-a";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string name = a, value;
    bool has_value = false;
    if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
      name = a.substr(0, a.find('='));
      value = a.substr(a.find('=') + 1);
      has_value = true;
    }
    auto take = [&]() -> std::string {
      if (has_value) return value;
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    // ispell's one-letter options with a value, joined ("-dNAME") or apart ("-d NAME").
    auto short_value = [&]() -> std::string {
      if (a.size() > 2) return a.substr(2);
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (name == "--dict" || name == "--master")
      p.settings.dicts.push_back(take());
    else if (name == "--user" || name == "--personal")
      p.settings.user = take();
    else if (name == "--config")
      p.settings.config = take();
    else if (name == "--key")
      p.settings.key = take();
    else if (name == "--html")
      p.settings.html = true;
    else if (name == "--no-urls")
      p.settings.no_urls = true;
    else if (name == "--upcase")
      p.settings.upcase = true;
    else if (name == "--numbers")
      p.settings.numbers = true;
    else if (name == "--quoted")
      p.settings.quoted = take();
    else if (pipe && name == "--encoding")
      p.encoding = encoding_named(take());
    else if (pipe && (name == "--lang" || name == "--sug-mode" || name == "--mode"))
      take();
    else if (pipe && a == "-a")
      continue;
    else if (pipe && a.rfind("-d", 0) == 0)
      p.settings.dicts.push_back(dictionary_named(short_value()));
    else if (pipe && a.rfind("-p", 0) == 0)
      p.settings.user = short_value();
    else if (pipe && a.rfind("-i", 0) == 0)
      p.encoding = encoding_named(short_value());
    else if (pipe && (a.rfind("-W", 0) == 0 || a.rfind("-T", 0) == 0 || a.rfind("-w", 0) == 0))
      short_value();
    else if (pipe && a == "-H")
      p.settings.html = true;
    else if (pipe && a.size() == 2 && std::string("mBCSPtnx").find(a[1]) != std::string::npos)
      continue;
    else if (a.size() > 1 && a[0] == '-')
      throw UsageError("unknown option " + a);
    else if (p.command.empty())
      p.command = a;
    else
      p.operands.push_back(a);
  }
  if (!p.settings.key.empty() && p.settings.config.empty()) throw UsageError("--key needs --config");
  return p;
}

// lxspell suggest: each word's verdict and the engine's suggestions.
int run_suggest(SpellSession& session, const std::vector<std::string>& words, std::ostream& out) {
  bool misspelt = false;
  for (const std::string& arg : words) {
    const Encoding enc = IsValidUtf8(arg) ? Encoding::Utf8 : Encoding::Windows1252;
    const std::vector<WordResult> results = CheckLine(session, DecodeText(arg, enc));
    if (results.empty()) out << arg << ": no word\n";
    for (const WordResult& r : results) {
      out << Cp1252ToUtf8(r.word) << ": ";
      if (r.kind != WordResult::Misspelt) {
        out << "correct\n";
        continue;
      }
      misspelt = true;
      if (r.suggestions.empty()) out << "no suggestions";
      for (std::size_t i = 0; i < r.suggestions.size(); ++i) out << (i ? ", " : "") << Cp1252ToUtf8(r.suggestions[i]);
      out << "\n";
    }
  }
  return misspelt ? 1 : 0;
}

}  // namespace

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err, bool color) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kUsage;
    return 0;
  }
  if (args[0] == "--version") {
    out << "lxspell " LXSPELL_VERSION "\n";
    return 0;
  }
  if (args[0] == "-v" || args[0] == "-vv") {
    out << IspellBanner() << "\n";
    return 0;
  }
  Parsed p;
  try {
    p = parse(args);
    if (p.command.empty()) throw UsageError("no command given");
    if (p.command != "-a" && p.command != "list" && p.command != "check" && p.command != "suggest")
      throw UsageError("unknown command \"" + p.command + "\"");
    if ((p.command == "list" || p.command == "suggest") && p.operands.empty())
      throw UsageError(p.command + " needs at least one " + (p.command == "list" ? "file" : "word"));
    if (p.command == "check" && p.operands.size() != 1) throw UsageError("check takes one file");
    if (p.command == "-a" && !p.operands.empty()) throw UsageError("-a reads its text from standard input");
  } catch (const UsageError& e) {
    err << "lxspell: " << e.what() << "\nTry lxspell --help.\n";
    return 2;
  }
  // An error the program could only report (a save that failed when the session ended)
  // goes to standard error like every other.
  Application().show_error = [&err](const std::string&, const std::string& message) {
    err << "lxspell: " << message << "\n";
  };
  struct Restore {
    ~Restore() { Application().show_error = nullptr; }
  } restore;
  try {
    SpellSession session(p.settings);
    if (p.command == "list") return RunList(session, p.operands, in, out, err);
    if (p.command == "suggest") return run_suggest(session, p.operands, out);
    if (p.command == "check") return RunInteractiveCheck(session, p.operands[0], in, out, err, color);
    return RunPipe(session, in, out, err, p.encoding);
  } catch (const std::exception& e) {
    err << "lxspell: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace lx::lxspell
