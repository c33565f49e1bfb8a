// lxfreq OUT.frq [--dictionary DICT.dct] [--text FILE]... [--text-list FILE] [--forms FILE]...
//        LIST...
//
// Writes the word-frequency side file that the ranked suggestions read (format in
// lxpack/ranked/word_frequencies.h).
//
// Each LIST is one of SCOWL's size lists as Debian's scowl package installs them,
// NAME.SIZE (english-words.10 ... american-words.95): the number after the last dot is
// the size class of its words, and a word in several lists keeps the smallest. Lines are
// UTF-8 (or Windows-1252), one word each.
//
// Each --text FILE is English text whose words are counted for the finer corpus level:
// plain text, a manual page (NAME.SECTION[.gz], troff) or a WordNet data file (data.*,
// its glosses); a name ending in .gz is read decompressed. --text-list FILE names such
// texts one a line (as scripts/frequency-texts prints them). A word typed with a capital
// (at the start of a sentence) counts for the dictionary's lower-case word when the
// dictionary lacks the capitalised one.
//
// Each --forms FILE is one of WordNet's exception lists (verb.exc, noun.exc, adj.exc of
// wordnet-base), lines of FORM BASE...: the irregular forms (ran: run, children: child,
// better: good) that the ranked suggestions offer for a regularised misspelling
// ("runned", "childs").
//
// With --dictionary only the words that dictionary holds are kept, which keeps the file
// small.
#include <charconv>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/ranked/word_frequencies.h"
#include "tools/lxfreq/corpus_words.h"

namespace {

using lx::ranked::WordFrequencies;

// The dictionary word a corpus word counts for: itself, else its lower-case form, else
// that capitalised (a name written in capitals); empty when the dictionary holds none.
std::string counted_as(const lx::TDictionary* dictionary, const std::string& word) {
  if (!dictionary || dictionary->exists(word)) return word;
  const std::string lower = lx::AnsiLowerCase(word);
  if (lower != word && dictionary->exists(lower)) return lower;
  const std::string name = lx::AnsiUpperCase(lower.substr(0, 1)) + lower.substr(1);
  if (name != word && dictionary->exists(name)) return name;
  return {};
}

// The kind of the forms in a WordNet exception list, by its name; 0 for another file.
char kind_of_forms(const std::string& path) {
  const std::string name = lx::ExtractFileName(path);
  return name == "verb.exc" ? 'v' : name == "noun.exc" ? 'n' : name == "adj.exc" ? 'a' : 0;
}

// Reads one exception list into forms: those whose form and base the dictionary holds.
bool read_forms(const std::string& path, const lx::TDictionary* dictionary, std::vector<WordFrequencies::Form>& forms) {
  const char kind = kind_of_forms(path);
  if (!kind) {
    std::cerr << "lxfreq: " << path << ": not one of WordNet's verb.exc, noun.exc or adj.exc\n";
    return false;
  }
  const auto held = [&](const std::string& w) { return !dictionary || dictionary->exists(w); };
  lx::ForEachLine(lx::ReadFileBytes(path), [&](std::string_view line, std::size_t) {
    std::vector<std::string> fields;
    for (std::size_t a = 0; a < line.size();) {
      const std::size_t b = std::min(line.find(' ', a), line.size());
      if (b > a) fields.emplace_back(line.substr(a, b - a));
      a = b + 1;
    }
    if (fields.size() < 2 || fields[0].find('_') != std::string::npos) return;  // no phrases
    if (!held(fields[0])) return;
    for (std::size_t i = 1; i < fields.size(); ++i)
      if (fields[i] != fields[0] && held(fields[i])) forms.push_back({kind, fields[i], fields[0]});
  });
  return true;
}

// Reads one size list into entries; false (and a message) when its name has no class.
bool read_list(const std::string& path, const lx::TDictionary* dictionary,
               std::unordered_map<std::string, WordFrequencies::Entry>& entries) {
  const std::size_t dot = path.find_last_of('.');
  unsigned size = 0;
  const char* first = path.c_str() + (dot == std::string::npos ? path.size() : dot + 1);
  const char* last = path.c_str() + path.size();
  if (dot == std::string::npos || std::from_chars(first, last, size).ptr != last || size == 0 || size > 99) {
    std::cerr << "lxfreq: " << path << ": the name does not end in a size class (.10 to .95)\n";
    return false;
  }
  lx::ForEachLine(lx::ReadFileBytes(path), [&](std::string_view line, std::size_t) {
    if (line.empty()) return;
    std::string word;
    if (!lx::Utf8ToCp1252(line, word)) word = line;  // not UTF-8: Windows-1252 already
    if (dictionary && !dictionary->exists(word)) return;
    auto& e = entries[word];
    e.word = word;
    e.size_class = std::min<std::uint8_t>(e.size_class, std::uint8_t(size));
  });
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: lxfreq OUT.frq [--dictionary DICT.dct] [--text FILE]... [--text-list FILE] [--forms FILE]... LIST...   (LIST named NAME.SIZE, "
                 "e.g. english-words.35)\n";
    return 2;
  }
  try {
    std::unique_ptr<lx::TDictionary> dictionary;
    std::vector<std::string> lists, texts, form_lists;
    for (int a = 2; a < argc; ++a) {
      const std::string arg = argv[a];
      if ((arg == "--dictionary" || arg == "--text" || arg == "--text-list" || arg == "--forms") && a + 1 >= argc) {
        std::cerr << "lxfreq: " << arg << " needs a file\n";
        return 2;
      }
      if (arg == "--dictionary") {
        dictionary = std::make_unique<lx::TDictionary>(argv[++a]);
        if (!dictionary->load()) {
          std::cerr << "lxfreq: no dictionary at " << argv[a] << '\n';
          return 1;
        }
      } else if (arg == "--text") {
        texts.emplace_back(argv[++a]);
      } else if (arg == "--forms") {
        form_lists.emplace_back(argv[++a]);
      } else if (arg == "--text-list") {
        lx::ForEachLine(lx::ReadFileBytes(argv[++a]), [&](std::string_view line, std::size_t) {
          if (!line.empty()) texts.emplace_back(line);
        });
      } else {
        lists.push_back(arg);
      }
    }
    std::unordered_map<std::string, WordFrequencies::Entry> entries;
    for (const std::string& path : lists)
      if (!read_list(path, dictionary.get(), entries)) return 2;
    if (!texts.empty()) {
      lx::freq::CorpusCounts corpus;
      for (const std::string& path : texts) corpus.add_file(path);
      std::unordered_map<std::string, std::uint64_t> counts;
      for (const auto& [word, n] : corpus.counts())
        if (std::string as = counted_as(dictionary.get(), word); !as.empty()) counts[as] += n;
      for (const auto& [word, n] : counts) {
        auto& e = entries[word];
        e.word = word;
        e.level = WordFrequencies::level_of(n, corpus.total());
      }
      std::cerr << "lxfreq: " << corpus.total() << " words of text in " << texts.size() << " files, " << counts.size()
                << " dictionary words among them\n";
    }
    std::vector<WordFrequencies::Form> forms;
    for (const std::string& path : form_lists)
      if (!read_forms(path, dictionary.get(), forms)) return 2;
    std::vector<WordFrequencies::Entry> out;
    out.reserve(entries.size());
    for (auto& [word, e] : entries) out.push_back(std::move(e));
    WordFrequencies::write(argv[1], std::move(out), std::move(forms));
  } catch (const std::exception& e) {
    std::cerr << "lxfreq: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
