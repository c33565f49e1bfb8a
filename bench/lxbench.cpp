// lxbench: speed and memory figures of the dictionary, beside aspell and hunspell.
//
//   lxbench corpus OUTDIR FILE...            English text -> OUTDIR/corpus.txt, tokens.txt
//   lxbench compile --dictcompiler EXE --out-dir DIR [--runs N] [--results F] LABEL=WORDLIST...
//   lxbench dictionary --dct FILE --tokens FILE --misspellings FILE [--results F] [--words-out F]
//   lxbench summary RESULTS
//   lxbench ranked --dct FILE --tokens FILE --misspellings FILE [--lintian FILE] [--sets tune|report]
//                  [--lang TAG]   (de_DE, fr_FR, es_ES: typing mistakes of that language; bench/ranked-languages)
//   lxbench ratios --dct FILE --tokens FILE --misspelt FILE --self LXBENCH [--rounds N]
//                  [--dictcompiler EXE --marisa-build EXE --compile WORDLIST --out-dir DIR]
//   lxbench rss ENGINE [DCT]                  (a load-only process, run by ratios)
//
// scripts/bench runs them all in order.
#include <cstdio>
#include <exception>
#include <iostream>

#include "commands.h"

namespace lxbench {

std::string option(const Args& args, const std::string& name, const std::string& fallback) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

bool flag(const Args& args, const std::string& name) {
  for (const std::string& a : args)
    if (a == name) return true;
  return false;
}

std::vector<std::string> positional(const Args& args, const std::vector<std::string>& flags) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) == 0) {
      bool is_flag = false;
      for (const std::string& f : flags) is_flag = is_flag || f == args[i];
      if (!is_flag) ++i;  // skips the option's value
      continue;
    }
    out.push_back(args[i]);
  }
  return out;
}

}  // namespace lxbench

int main(int argc, char** argv) {
  using namespace lxbench;
  const Args all(argv + 1, argv + argc);
  if (all.empty()) {
    std::cerr << "usage: lxbench corpus|compile|dictionary|summary|ranked|ratios ...\n";
    return 2;
  }
  const Args rest(all.begin() + 1, all.end());
  try {
    if (all[0] == "corpus") return corpus_command(rest);
    if (all[0] == "compile") return compile_command(rest);
    if (all[0] == "dictionary") return dictionary_command(rest);
    if (all[0] == "summary") return summary_command(rest);
    if (all[0] == "ranked") return ranked_command(rest);
    if (all[0] == "ratios") return ratios_command(rest);
    if (all[0] == "rss") return rss_command(rest);
  } catch (const std::exception& e) {
    std::cerr << "lxbench: " << e.what() << '\n';
    return 1;
  }
  std::cerr << "lxbench: unknown command " << all[0] << '\n';
  return 2;
}
