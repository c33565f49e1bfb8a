// Checks of whole texts without a person at the screen: a spell dialog that takes note
// of every word the check stops at and tells the engine to ignore it, so that one run of
// the engine's check loop reports every misspelt and repeated word of the text.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/lxspell/file_parser.h"

namespace lx {
class TCustomForm;
class TLorvexSpell;
}  // namespace lx

namespace lx::lxspell {

class SpellSession;

// Runs the engine's check over parser with dialog (a form the caller keeps) as its
// spell dialog. The dialog hooks are taken off again however the check ends; a check
// an exception leaves running is completed first, so none outlives the form.
void RunDialogCheck(TLorvexSpell& spell, TCustomForm* dialog, std::unique_ptr<FileParser> parser);

// A word the check stopped at, or replaced on its own (a user dictionary's auto-correct
// pair or a change-all choice).
struct Stop {
  std::size_t pos = 0;  // in the 8-bit text, from 0
  std::string word;     // 8-bit text
  bool repeated = false;
  std::vector<std::string> suggestions;  // the engine's, when it makes them
  std::string replacement;               // set for an automatic replacement
};

using StopSink = std::function<void(const Stop&)>;

// Runs the engine's check over the 8-bit text, which is left as it is; every stop goes
// to sink in text order, and every word the engine is given to on_word.
void CheckText(SpellSession& session, std::string& text, const StopSink& sink,
               const FileParser::WordEvent& on_word = {});

}  // namespace lx::lxspell
