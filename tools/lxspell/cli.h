// lxspell's command line: the commands list, check, suggest and -a (the ispell pipe),
// with the options of the spell component, and --help and --version.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace lx::lxspell {

// Runs lxspell with the arguments after the program name; returns the exit status.
// color: the interactive check may mark words with terminal colours.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
         bool color = false);

// Writes `FILE:LINE:COLUMN: WORD` for every misspelt or repeated word of the files
// ("-" reads standard input); 1 when any was found, 2 when a file could not be read.
class SpellSession;
int RunList(SpellSession& session, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace lx::lxspell
