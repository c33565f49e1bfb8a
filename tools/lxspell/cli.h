// lxspell's command line: the commands list, check, suggest and -a (the ispell pipe),
// with the options of the spell component, and --help and --version.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace lx::lxspell {

// Runs lxspell with the arguments after the program name; returns the exit status.
// color: the interactive check may mark words with terminal colours. err_joins_out:
// standard error reaches the same reader as standard output (an editor's pipe).
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
         bool color = false, bool err_joins_out = false);

// The largest text lxspell checks: the spell engine counts positions in 32 bits.
inline constexpr std::size_t kMaxListedBytes = 0x7FFFFFFF;

struct ListOptions {
  // Each misspelt word alone on its line, as ispell -l lists them; the exit status is
  // then 0 whether or not any was found, as editors expect of that mode.
  bool words_only = false;
  bool repeats = true;  // list repeated words (never with words_only)
  bool tex = false;     // skip TeX commands (BlankTexCommands)
};

// Writes `FILE:LINE:COLUMN: WORD` for every misspelt word of the files ("-" reads
// standard input) and `FILE:LINE:COLUMN: repeated: WORD` for every repeated one, words
// as they stand in the file; 1 when any was found, 2 when a file could not be read or is
// larger than max_bytes (said on err, the other files still listed).
class SpellSession;
int RunList(SpellSession& session, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
            std::ostream& err, const ListOptions& options = {}, std::size_t max_bytes = kMaxListedBytes);

}  // namespace lx::lxspell
