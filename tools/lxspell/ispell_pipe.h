// The ispell pipe protocol ("lxspell -a") that editors speak: a banner, then one block
// of answers per line of text, and line commands that add words, accept them for the
// session, save the personal dictionary and switch terse mode.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/lxspell/text_file.h"

namespace lx::lxspell {

class SpellSession;

// How the lines read are decoded; Auto takes a line that is no valid UTF-8 as
// Windows-1252 and answers it in the same encoding.
enum class PipeEncoding { Auto, Utf8, Windows1252 };

// The first line of the protocol, also printed by -v.
std::string IspellBanner();

// The verdict on one word of a line.
struct WordResult {
  enum Kind { Correct, Misspelt, Skipped };  // Skipped: an address or a number
  Kind kind = Correct;
  std::size_t pos = 0;  // characters from the start of the text, from 0
  std::string word;     // 8-bit text
  std::vector<std::string> suggestions;
};

// Checks one line of 8-bit text with the engine; every word in order, each given to
// `each` as soon as its verdict is known.
void CheckLine(SpellSession& session, std::string text, const std::function<void(const WordResult&)>& each);
std::vector<WordResult> CheckLine(SpellSession& session, std::string text);

// Answers the lines of in on out until in ends; errors (a personal dictionary that
// cannot be saved) go to err. Words added reach the personal dictionary only with "#",
// as with aspell. tex: start in TeX mode (which "+" turns on and "-" off). Returns the
// exit status: 0, or 2 when a save failed.
int RunPipe(SpellSession& session, std::istream& in, std::ostream& out, std::ostream& err, PipeEncoding encoding,
            bool tex = false);

}  // namespace lx::lxspell
