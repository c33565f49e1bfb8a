// The interactive check of one file in the terminal: a spell dialog form that draws
// itself as text and reads the user's commands from a stream, driving the engine's
// check loop exactly as the stock dialog's buttons do.
#pragma once
#include <iosfwd>
#include <string>

namespace lx::lxspell {

class SpellSession;

// Checks the file, asking in and out at every word the check stops at. The corrected
// file is written back in one step when the check completes, never after Cancel.
// Returns the exit status: 0 checked (and written when anything changed), 1 cancelled,
// 2 the file could not be read or written (told on err).
int RunInteractiveCheck(SpellSession& session, const std::string& path, std::istream& in, std::ostream& out,
                        std::ostream& err, bool color);

}  // namespace lx::lxspell
