// lxwords: prepares word lists for the dictionary compiler.
//
//   lxwords [--lang TAG] [--log FILE] [--hunspell DIC]... OUT LIST...
//
// Reads the lists (UTF-8 or ISO-8859-1, decided line by line), cuts entries at characters
// that are neither letters nor apostrophes, adds the elided forms of languages that write
// them (French, Italian) and writes the words to OUT in UTF-8, sorted, one per line. What
// was changed or left out goes to the log (standard error without --log). --hunspell adds
// every form of a Hunspell dictionary (DIC and the .aff beside it) as a list of its own;
// for languages with elided forms, those come from the word list's own rule instead.
#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "tools/lxwords/affix_expand.h"
#include "tools/lxwords/word_list_prep.h"

int main(int argc, char** argv) {
  std::string tag, log_path;
  std::vector<std::string> operands, hunspell;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--lang" || a == "--log") && i + 1 < argc)
      (a == "--lang" ? tag : log_path) = argv[++i];
    else if (a == "--hunspell" && i + 1 < argc)
      hunspell.push_back(argv[++i]);
    else
      operands.push_back(a);
  }
  if (operands.size() < 2 - std::min<std::size_t>(hunspell.size(), 1)) {
    std::cerr << "usage: lxwords [--lang TAG] [--log FILE] [--hunspell DIC]... OUT LIST...\n";
    return 2;
  }
  try {
    std::ofstream log_file;
    if (!log_path.empty()) log_file.open(log_path, std::ios::trunc);
    std::ostream& log = log_path.empty() ? std::cerr : log_file;
    lx::words::WordListPrep prep(tag, [&](const std::string& line) { log << line << '\n'; });
    for (std::size_t i = 1; i < operands.size(); ++i) prep.Add(lx::ReadStreamBytes(operands[i]), operands[i]);
    for (const std::string& dic : hunspell) {
      const std::string aff = (dic.size() > 4 && dic.ends_with(".dic") ? dic.substr(0, dic.size() - 4) : dic) + ".aff";
      std::string forms;
      const auto stats = lx::words::ExpandHunspell(lx::ReadStreamBytes(dic), lx::ReadStreamBytes(aff),
                                                   [&](const std::string& w) { forms.append(w).push_back('\n'); },
                                                   lx::words::ElisionsOf(tag).empty());
      std::cerr << "lxwords: " << stats.roots << " entries of " << dic << " give " << stats.forms << " forms\n";
      prep.Add(forms, dic);
    }
    std::string out;
    const auto words = prep.Words();
    for (const std::string& w : words) out += lx::Cp1252ToUtf8(w) + '\n';
    lx::WriteFileAtomically(operands[0], out);
    std::cerr << "lxwords: " << words.size() << " words to " << operands[0] << " (" << prep.split()
              << " entries cut into parts, " << prep.skipped() << " left out)\n";
  } catch (const std::exception& e) {
    std::cerr << "lxwords: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
