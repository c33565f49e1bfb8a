/*
 * Parses lxspell's arguments into one Parsed record and hands it to a command. parse reads the
 * arguments once. It fills Settings, the list options and the pipe encoding, and it sets aside
 * options of other spell checkers in ignored, which Main rejects except in the modes editors
 * start. Main answers help and version requests before parsing, checks the command and its
 * operands, and runs dicts and config without a session. The other commands build one SpellSession
 * from the settings and pass it to the pipe, suggest, the interactive check or RunList, while the
 * application's error hook writes to err until Main returns.
 */
#include "tools/lxspell/cli.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "tools/lxspell/dictionary_names.h"
#include "tools/lxspell/ispell_pipe.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/terminal_check.h"

namespace lx::lxspell {

namespace {

// Written to err with status 2 when there are no arguments, and to out with status 0 for a help
// request.
const char kUsage[] =
    "Usage:\n"
    "  lxspell list [OPTIONS] FILE...   every misspelt word as FILE:LINE:COLUMN: WORD, and every repeated\n"
    "                                   one as FILE:LINE:COLUMN: repeated: WORD (exit status 1 when any\n"
    "                                   was found, 2 on errors; - is stdin)\n"
    "  lxspell check [OPTIONS] FILE     check FILE interactively and write the corrections back\n"
    "  lxspell suggest [OPTIONS] WORD...  the verdict and suggestions for each word\n"
    "  lxspell -a [ISPELL OPTIONS]      the ispell pipe protocol for editors (Emacs, ...)\n"
    "  lxspell -l [ISPELL OPTIONS] [FILE...]  each misspelt word on a line of its own, from standard\n"
    "                                   input or the files (also: lxspell list without files)\n"
    "  lxspell dicts | config dict-dir|data-dir   the dictionaries in the data directory, and where it is\n"
    "  lxspell --version | --help\n"
    "\n"
    "Options:\n"
    "  --dict FILE.dct      main dictionary (repeatable); default: data/english.dct beside bin/\n"
    "  --user FILE.udt      user dictionary for added words; default: ~/.lxspell/default.udt;\n"
    "                       --user '' works without one (a .dic word list is only read)\n"
    "  --config FILE --key KEY  take dictionaries and options from a LORVEX.CFG configuration\n"
    "  --html               skip HTML tags\n"
    "  --no-urls            check the parts of e-mail and web addresses as words\n"
    "  --upcase             accept words in capitals\n"
    "  --numbers            accept words with digits (without it, abc123 is checked as one word)\n"
    "  --quoted CHARS       skip lines that begin with one of CHARS\n"
    "  --no-repeats         list: leave repeated words out\n"
    "  --classic-suggestions  the dictionary's own suggestion list (its order, up to 50) instead of\n"
    "                       the ranked one (the likeliest 15, best first)\n"
    "\n"
    "ispell options: -d DICT (a .dct file or the name of one in the data directory),\n"
    "  -p FILE.udt (personal dictionary), --encoding=utf-8|iso-8859-1, -H or --mode=html (HTML);\n"
    "  -t or --mode=tex skips TeX commands and their arguments. Every other option of ispell,\n"
    "  aspell and hunspell is accepted and ignored by -a, -l, dicts and config.\n";

// What parse gathers: the command is -a or -l, or else the first argument that is neither an
// option nor an option's value; later plain arguments become operands.
struct Parsed {
  std::string command;
  std::vector<std::string> operands;
  std::vector<std::string> ignored;  // options of other spell checkers: errors outside the ispell modes
  std::vector<std::string> warnings;
  Settings settings;
  // Stays Auto unless --encoding or -i names an encoding that encoding_named knows.
  PipeEncoding encoding = PipeEncoding::Auto;
  ListOptions list;
  bool tex = false;  // -t, --mode=tex

  // The modes an editor starts as it would start ispell or aspell.
  bool ispell_mode() const {
    // list with no files reads standard input and prints bare words, as -l does, so it also
    // accepts the options of other spell checkers.
    return command == "-a" || command == "-l" || command == "dicts" || command == "config" ||
           (command == "list" && operands.empty());
  }
};

// A separate type, so that Main can answer argument errors with the help hint and status 2, apart
// from failures while checking.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dictionary named with -d: a file, or the dictionary of the data directory that serves
// a language tag or name (dictionary_names.h), with a warning when only another region's
// dictionary of the language was built.
std::string dictionary_named(const std::string& name, std::vector<std::string>& warnings) {
  // A name with a slash or a .dct extension (in any case) is returned as a path without further
  // checks; "-d ./my.dct" stays as it is, and "-d en_GB" goes to the lookup.
  if (name.find('/') != std::string::npos || AnsiSameText(ExtractFileExt(name), ".dct")) return name;
  // The data directory is the folder that holds the default dictionary.
  const DictionaryMatch match = FindLanguageDictionary(ExtractFilePath(DefaultDictionary()), name);
  if (match.path.empty())
    throw UsageError("no dictionary \"" + name + "\" (lxspell dicts lists the languages; or give a .dct file)");
  if (match.other_region) {
    // The warning calls the match the American default only when the match is that same default
    // file.
    const bool american = match.path == DefaultDictionary();
    warnings.push_back("no dictionary \"" + name + "\"; checking with " +
                       (american ? "the default (American English) dictionary " : "") + match.path);
  }
  return match.path;
}

// Matching ignores ASCII case; the ISO-8859-1 and Latin-1 names also map to Windows-1252. An
// unknown name gives nullopt, and the caller records it as ignored.
std::optional<PipeEncoding> encoding_named(const std::string& name) {
  const std::string n = AsciiLowerCase(name);
  if (n == "utf-8" || n == "utf8") return PipeEncoding::Utf8;
  if (n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "latin-1" || n == "cp1252" || n == "windows-1252")
    return PipeEncoding::Windows1252;
  return std::nullopt;
}

// aspell's long options that take their value as the next argument.
bool takes_value(const std::string& name) {
  // Without this list, the value in "--lang en" would be taken as the command or as an operand;
  // parse consumes the value and drops it.
  static const char* const kNames[] = {"--lang",
                                       "--sug-mode",
                                       "--mode",
                                       "--home-dir",
                                       "--dict-dir",
                                       "--data-dir",
                                       "--conf",
                                       "--conf-dir",
                                       "--per-conf",
                                       "--repl",
                                       "--keyboard",
                                       "--size",
                                       "--variety",
                                       "--jargon",
                                       "--filter",
                                       "--add-filter",
                                       "--rem-filter",
                                       "--extra-dicts",
                                       "--add-extra-dicts",
                                       "--local-data-dir",
                                       "--word-list-path",
                                       "--add-tex-command",
                                       "--tex-command"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// One pass over the arguments, so options may come before or after the command. Each argument goes
// to the first branch that matches, so the order of the branches decides overlaps such as
// "--dict-dir" against "-d".
Parsed parse(const std::vector<std::string>& args) {
  Parsed p;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string name = a, value;
    bool has_value = false;
    // Only "--" options are split at the first '=': "--dict=en.dct" gives name "--dict" and value
    // "en.dct", and a short option such as "-d=x" keeps its '='.
    if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
      name = a.substr(0, a.find('='));
      value = a.substr(a.find('=') + 1);
      has_value = true;
    }
    // Returns the "=" value when there is one; otherwise it consumes the next argument and moves i
    // past it, so the loop does not read that argument again.
    auto take = [&]() -> std::string {
      if (has_value) return value;
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      return args[++i];
    };
    // ispell's one-letter options with a value, joined ("-dNAME") or apart ("-d NAME").
    auto short_value = [&]() -> std::string {
      // "-den" gives "en"; "-d en" also gives "en" and uses up the following argument.
      if (a.size() > 2) return a.substr(2);
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    // An unknown encoding does not stop parsing; it is kept as ignored, which Main turns into an
    // error only outside the ispell modes.
    auto set_encoding = [&](const std::string& e) {
      if (const auto enc = encoding_named(e))
        p.encoding = *enc;
      else
        p.ignored.push_back(a + " (unknown encoding; utf-8 or iso-8859-1)");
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
    else if (name == "--classic-suggestions")
      p.settings.classic_suggestions = true;
    else if (name == "--no-repeats")
      p.list.repeats = false;
    else if (name == "--encoding")
      set_encoding(take());
    else if (name == "--mode") {
      // Compared without case; modes other than html, sgml and tex are accepted and have no
      // effect.
      const std::string mode = AsciiLowerCase(take());
      if (mode == "html" || mode == "sgml")
        p.settings.html = true;
      else if (mode == "tex")
        p.tex = true;
    } else if (takes_value(name))
      take();
    else if (a == "-a" || a == "-l") {
      // "list -a" makes -a the command and puts "list" first among the operands; repeating the
      // same flag moves nothing.
      if (!p.command.empty() && p.command != a) p.operands.insert(p.operands.begin(), p.command);
      p.command = a;
    } else if (a.rfind("--", 0) == 0)
      p.ignored.push_back(a);
    else if (a.rfind("-d", 0) == 0)
      p.settings.dicts.push_back(dictionary_named(short_value(), p.warnings));
    else if (a.rfind("-p", 0) == 0)
      p.settings.user = short_value();
    else if (a.rfind("-i", 0) == 0)
      set_encoding(short_value());
    else if (a.rfind("-W", 0) == 0 || a.rfind("-T", 0) == 0 || a.rfind("-w", 0) == 0)
      short_value();
    else if (a == "-H")
      p.settings.html = true;
    else if (a == "-t")
      p.tex = true;
    else if (a.size() > 1 && a[0] == '-')
      p.ignored.push_back(a);
    else if (p.command.empty())
      p.command = a;
    else
      p.operands.push_back(a);
  }
  // Checked only after every argument is read, so --key and --config may come in either order.
  if (!p.settings.key.empty() && p.settings.config.empty()) throw UsageError("--key needs --config");
  return p;
}

// lxspell dicts: the names -d takes, from the dictionaries in the data directory. Editors
// that speak to aspell (Emacs) offer each one whose language has a <language>.dat file in
// the data directory, which the build writes beside the dictionaries.
int run_dicts(std::ostream& out) {
  // One name per line, in the order DictionaryNames returns them; always status 0.
  for (const std::string& name : DictionaryNames(ExtractFilePath(DefaultDictionary()))) out << name << "\n";
  return 0;
}

// lxspell config KEY: aspell's dictionary and data directories are lxspell's data directory.
int run_config(const std::vector<std::string>& keys, std::ostream& out, std::ostream& err) {
  // Exactly one key; a missing key or a second one gets status 2.
  if (keys.size() != 1) {
    err << "lxspell: config takes one key (dict-dir or data-dir)\n";
    return 2;
  }
  if (keys[0] != "dict-dir" && keys[0] != "data-dir") {
    err << "lxspell: unknown configuration key \"" << keys[0] << "\" (dict-dir or data-dir)\n";
    return 2;
  }
  std::string dir = ExtractFilePath(DefaultDictionary());
  // Drops a trailing slash but keeps a lone "/": "/usr/share/lxspell/" is printed as
  // "/usr/share/lxspell".
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  out << dir << "\n";
  return 0;
}

// lxspell suggest: each word's verdict and the engine's suggestions.
int run_suggest(SpellSession& session, const std::vector<std::string>& words, std::ostream& out) {
  // Each argument is decoded as UTF-8 when it is valid UTF-8, and as Windows-1252 otherwise. It is
  // checked as a line, so one argument may give several words or none. Words and suggestions are
  // printed in UTF-8.
  bool misspelt = false;
  for (const std::string& arg : words) {
    const Encoding enc = IsValidUtf8(arg) ? Encoding::Utf8 : Encoding::Windows1252;
    const std::vector<WordResult> results = CheckLine(session, DecodeText(arg, enc));
    if (results.empty()) out << arg << ": no word\n";
    for (const WordResult& r : results) {
      out << Cp1252ToUtf8(r.word) << ": ";
      // Every result that is not Misspelt is printed as correct.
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
  // Status 1 when any word of any argument was misspelt.
  return misspelt ? 1 : 0;
}

}  // namespace

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err, bool color,
         bool err_joins_out) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  // Only the first argument is tested here; "--help" in a later position reaches parse as an
  // ignored option.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kUsage;
    return 0;
  }
  if (args[0] == "--version") {
    out << "lxspell " LXSPELL_VERSION "\n";
    return 0;
  }
  // These version requests get IspellBanner's line instead of lxspell's own version string.
  if (args[0] == "-v" || args[0] == "-vv" || args[0] == "version") {
    out << IspellBanner() << "\n";
    return 0;
  }
  Parsed p;
  try {
    p = parse(args);
    if (p.command.empty()) throw UsageError("no command given");
    static const char* const kCommands[] = {"-a", "-l", "list", "check", "suggest", "dicts", "config"};
    if (std::find(std::begin(kCommands), std::end(kCommands), p.command) == std::end(kCommands))
      throw UsageError("unknown command \"" + p.command + "\"");
    // Reports the first option that belongs to another spell checker or named an unknown encoding.
    if (!p.ispell_mode() && !p.ignored.empty()) throw UsageError("unknown option " + p.ignored[0]);
    if (p.command == "suggest" && p.operands.empty()) throw UsageError("suggest needs at least one word");
    // The size check comes first, so operands[0] on the next line always exists.
    if (p.command == "check" && p.operands.size() != 1) throw UsageError("check takes one file");
    if (p.command == "check" && p.operands[0] == "-")
      throw UsageError("check reads its answers from standard input, so its text must come from a file");
  } catch (const UsageError& e) {
    err << "lxspell: " << e.what() << "\nTry lxspell --help.\n";
    return 2;
  }
  // dicts and config only read the data directory, so no dictionary is loaded for them.
  if (p.command == "dicts") return run_dicts(out);
  if (p.command == "config") return run_config(p.operands, out, err);
  // Where an editor reads standard error with the answers, a line before the banner
  // would be taken for the banner: the pipe then keeps its warnings to itself.
  const bool quiet = err_joins_out && p.command == "-a";
  const auto warn = [&](const std::string& message) {
    if (!quiet) err << "lxspell: warning: " << message << "\n";
  };
  // Warnings gathered while resolving -d names are printed only now, after the command is known,
  // so a quiet -a pipe can hold them back.
  for (const std::string& w : p.warnings) warn(w);
  // An error the program could only report (a save that failed when the session ended)
  // goes to standard error like every other.
  Application().show_error = [&err](const std::string&, const std::string& message) {
    err << "lxspell: " << message << "\n";
  };
  // Clears the hook on every way out, exceptions included, since the lambda holds a reference to
  // err that must not outlive this call.
  struct Restore {
    ~Restore() { Application().show_error = nullptr; }
  } restore;
  try {
    SpellSession session(p.settings);
    // list, -l and suggest never add words, so they get no warning about the plain list.
    if (const TUserDictionary* u = session.user_dictionary();
        u && u->PlainList && p.command != "list" && p.command != "-l" && p.command != "suggest")
      warn(u->FileName + " is a plain word list, which lxspell only reads: words added are kept for this run only");
    if (p.command == "-a") return RunPipe(session, in, out, err, p.encoding, p.tex);
    if (p.command == "suggest") return run_suggest(session, p.operands, out);
    if (p.command == "check") return RunInteractiveCheck(session, p.operands[0], in, out, err, color);
    // TeX skipping from -t or --mode=tex is passed on here for list and -l; the pipe gets it as an
    // argument above.
    p.list.tex = p.tex;
    // "lxspell -l" and "lxspell list" without files both become a bare-word listing of standard
    // input: operands ["-"], words_only set.
    if (p.command == "-l" || p.operands.empty()) {
      p.list.words_only = true;
      if (p.operands.empty()) p.operands.push_back("-");
    }
    return RunList(session, p.operands, in, out, err, p.list);
  } catch (const std::bad_alloc&) {
    err << "lxspell: out of memory\n";
    return 2;
  } catch (const std::exception& e) {
    err << "lxspell: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace lx::lxspell
