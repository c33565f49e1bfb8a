// TeX mode of lxspell (-t, --mode=tex, the pipe's "+"): TeX commands, the arguments of
// commands whose arguments are names rather than text, and comments are blanked out
// before the check, so that only the document's words are checked.
#pragma once
#include <string>

namespace lx::lxspell {

// Replaces with blanks every TeX command ("\emph", "\\", "\%"), the optional and first
// braced argument of the commands that take names (\begin, \ref, \cite, \usepackage, ...)
// and every comment ("%" to the end of its line). Line breaks and every other character
// stay where they are, so positions in the text keep their meaning.
void BlankTexCommands(std::string& text);

}  // namespace lx::lxspell
