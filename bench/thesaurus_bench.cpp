// Thesaurus benchmark: how long the thesaurus compiler takes for a source (the fully
// automatic order, file read and write included), and how many words per second
// TThesaurus finds (PLookup) and spells back (GetWord), over every word of the compiled
// thesaurus. A program, never run as a test.
//
//   thesbench SOURCE.txt [--runs N] [--passes N]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common.h"
#include "host/core/files.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "thescompiler/thesaurus_compiler.h"

namespace {

using lxbench::Clock;
using lxbench::seconds_since;

struct NullSink : lx::CompileSink {};

int usage() {
  std::fprintf(stderr, "usage: thesbench SOURCE.txt [--runs N] [--passes N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  int runs = 5, passes = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--runs" || a == "--passes") && i + 1 < argc)
      (a == "--runs" ? runs : passes) = std::max(1, std::atoi(argv[++i]));
    else if (source.empty())
      source = a;
    else
      return usage();
  }
  if (source.empty() || !lx::FileExists(source)) return usage();
  const std::string out =
      (std::filesystem::temp_directory_path() / ("thesbench-" + std::to_string(::getpid()) + ".thr")).string();

  // Compile: the whole fully automatic order, as the command line runs it.
  std::vector<double> compile;
  for (int r = 0; r < runs; ++r) {
    NullSink sink;
    lx::thesc::ThesaurusCompiler c(sink);
    c.InFileName = source;
    c.OutFileName = out;
    const auto start = Clock::now();
    c.FullyAutomatic();
    compile.push_back(seconds_since(start));
  }

  lx::TThesaurus thesaurus(nullptr);
  thesaurus.LoadFile(out);
  lx::ThesaurusBuffers& b = thesaurus.Buffers();

  // Every word of every entry: topics and listed words, as they are stored.
  std::vector<std::string> words;
  lx::TEntry e;
  for (std::uint16_t n = 0; n < b.EntryCount; ++n) {
    e.retrieve(n, b.MasterIndex, b.IndexingData);
    std::string w;
    thesaurus.GetWord(w, e.TopicNode);
    words.push_back(w);
    for (const auto* list : {&e.Nouns, &e.Verbs, &e.Adjectives, &e.Adverbs})
      for (const std::uint16_t node : *list) {
        thesaurus.GetWord(w, node);
        words.push_back(w);
      }
  }

  // Lookups: PLookup of each word, then GetWord of the node found.
  std::vector<double> rates;
  std::size_t found = 0, spelled = 0;
  for (int p = 0; p <= passes; ++p) {  // the first pass warms up
    found = spelled = 0;
    std::string w;
    const auto start = Clock::now();
    for (const std::string& word : words) {
      std::uint16_t index = 0;
      if (!thesaurus.PLookup(word, index)) continue;
      ++found;
      thesaurus.GetWord(w, index);
      spelled += w.size();
    }
    if (p > 0) rates.push_back(double(words.size()) / seconds_since(start));
  }
  lxbench::keep(spelled);
  std::filesystem::remove(out);

  std::printf("source              %s\n", source.c_str());
  std::printf("entries             %u\n", unsigned(b.EntryCount));
  std::printf("nodes               %u\n", unsigned(b.NodeCount));
  std::printf("file size           %llu bytes\n",
              static_cast<unsigned long long>(lx::thr::kHeaderSize + 4 + 4ull * b.NodeCount + 4 + b.LinkDataSize + 2 +
                                              14ull * b.EntryCount + 4 + b.IndexingSize));
  std::printf("compile             %.3f s median, %.3f s best of %d\n", lxbench::median(compile),
              *std::min_element(compile.begin(), compile.end()), runs);
  std::printf("words looked up     %zu (%zu found)\n", words.size(), found);
  std::printf("PLookup + GetWord   %.0f lookups/s median of %d passes\n", lxbench::median(rates), passes);
  return found == words.size() ? 0 : 1;
}
