// lxfreq OUT.frq [--dictionary DICT.dct] LIST...
//
// Writes the word-frequency side file that the ranked suggestions read (format in
// lxpack/ranked/word_frequencies.h). Each LIST is one of SCOWL's size lists as Debian's
// scowl package installs them, NAME.SIZE (english-words.10 ... american-words.95): the
// number after the last dot is the size class of its words, and a word in several lists
// keeps the smallest. Lines are UTF-8 (or Windows-1252), one word each. With
// --dictionary only the words that dictionary holds are kept, which keeps the file small.
#include <charconv>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/ranked/word_frequencies.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr
        << "usage: lxfreq OUT.frq [--dictionary DICT.dct] LIST...   (LIST named NAME.SIZE, e.g. english-words.35)\n";
    return 2;
  }
  try {
    std::vector<std::pair<std::string, std::uint8_t>> words;
    int a = 2;
    std::unique_ptr<lx::TDictionary> dictionary;
    if (std::string(argv[a]) == "--dictionary" && a + 1 < argc) {
      dictionary = std::make_unique<lx::TDictionary>(argv[a + 1]);
      if (!dictionary->load()) {
        std::cerr << "lxfreq: no dictionary at " << argv[a + 1] << '\n';
        return 1;
      }
      a += 2;
    }
    for (; a < argc; ++a) {
      const std::string path = argv[a];
      const std::size_t dot = path.find_last_of('.');
      unsigned size = 0;
      const char* first = path.c_str() + (dot == std::string::npos ? path.size() : dot + 1);
      const char* last = path.c_str() + path.size();
      if (dot == std::string::npos || std::from_chars(first, last, size).ptr != last || size == 0 || size > 99) {
        std::cerr << "lxfreq: " << path << ": the name does not end in a size class (.10 to .95)\n";
        return 2;
      }
      const std::string text = lx::ReadFileBytes(path);
      std::size_t start = 0;
      while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string word;
        if (!lx::Utf8ToCp1252(line, word)) word = line;  // not UTF-8: Windows-1252 already
        if (dictionary && !dictionary->exists(word)) continue;
        words.emplace_back(std::move(word), std::uint8_t(size));
      }
    }
    lx::ranked::WordFrequencies::write(argv[1], std::move(words));
  } catch (const std::exception& e) {
    std::cerr << "lxfreq: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
