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

// list reads its files in pieces of about this size, cut at line ends, so that its
// memory stays bounded whatever the size of a file or a line.
inline constexpr std::size_t kListPieceBytes = std::size_t(4) << 20;

struct ListOptions {
  // Each misspelt word alone on its line, as ispell -l lists them; the exit status is
  // then 0 whether or not any was found, as editors expect of that mode.
  bool words_only = false;
  bool repeats = true;  // list repeated words (never with words_only)
  bool tex = false;     // skip TeX commands (BlankTexCommands)
};

// Writes `FILE:LINE:COLUMN: WORD` for every misspelt word of the files ("-" reads
// standard input) and `FILE:LINE:COLUMN: repeated: WORD` for every repeated one, words
// as they stand in the file; 1 when any was found, 2 when a file could not be read (said
// on err, the other files still listed). Files are read piece by piece (piece_bytes; a
// line longer than that is cut between words), each piece checked and listed before the
// next is read; a word repeated across two pieces is not reported.
class SpellSession;
int RunList(SpellSession& session, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
            std::ostream& err, const ListOptions& options = {}, std::size_t piece_bytes = kListPieceBytes);

}  // namespace lx::lxspell
