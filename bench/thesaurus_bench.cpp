// Thesaurus benchmark: how long the thesaurus compiler takes for a source (the fully
// automatic order, file read and write included), how long TThesaurus takes to load the
// compiled file (LoadFile, the file in the page cache), and how many words per second it
// finds (PLookup) and spells back (GetWord), over every word of the compiled thesaurus.
// Each figure is given in wall time and in the thread's CPU time, the steadier figure on
// a shared machine. A program, never run as a test.
//
//   thesbench SOURCE.txt [--runs N] [--loads N] [--passes N]
#include <time.h>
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
  std::fprintf(stderr, "usage: thesbench SOURCE.txt [--runs N] [--loads N] [--passes N]\n");
  return 2;
}

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall and CPU seconds of repeated runs of one thing.
struct Samples {
  std::vector<double> wall, cpu;
  template <typename F>
  void time(F&& f) {
    const auto start = Clock::now();
    const double c0 = thread_cpu_seconds();
    f();
    cpu.push_back(thread_cpu_seconds() - c0);
    wall.push_back(seconds_since(start));
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  int runs = 5, loads = 200, passes = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--runs" || a == "--loads" || a == "--passes") && i + 1 < argc)
      (a == "--runs" ? runs : a == "--loads" ? loads : passes) = std::max(1, std::atoi(argv[++i]));
    else if (source.empty())
      source = a;
    else
      return usage();
  }
  if (source.empty() || !lx::FileExists(source)) return usage();
  const std::string out =
      (std::filesystem::temp_directory_path() / ("thesbench-" + std::to_string(::getpid()) + ".thr")).string();

  // Compile: the whole fully automatic order, as the command line runs it.
  Samples compile;
  for (int r = 0; r < runs; ++r) {
    NullSink sink;
    lx::thesc::ThesaurusCompiler c(sink);
    c.InFileName = source;
    c.OutFileName = out;
    compile.time([&] { c.FullyAutomatic(); });
  }

  // Load: LoadFile of the file just written (so in the page cache) into an unloaded
  // component, after a first load that warms up.
  lx::TThesaurus thesaurus(nullptr);
  thesaurus.LoadFile(out);
  Samples load;
  for (int r = 0; r < loads; ++r) {
    thesaurus.Unload();
    load.time([&] { thesaurus.LoadFile(out); });
  }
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
  Samples lookup;
  std::size_t found = 0, spelled = 0;
  for (int p = 0; p <= passes; ++p) {  // the first pass warms up
    found = spelled = 0;
    std::string w;
    lookup.time([&] {
      for (const std::string& word : words) {
        std::uint16_t index = 0;
        if (!thesaurus.PLookup(word, index)) continue;
        ++found;
        thesaurus.GetWord(w, index);
        spelled += w.size();
      }
    });
  }
  lookup.wall.erase(lookup.wall.begin());
  lookup.cpu.erase(lookup.cpu.begin());
  const double per_pass = double(words.size());
  lxbench::keep(spelled);
  std::filesystem::remove(out);

  std::printf("source              %s\n", source.c_str());
  std::printf("entries             %u\n", unsigned(b.EntryCount));
  std::printf("nodes               %u\n", unsigned(b.NodeCount));
  std::printf("file size           %llu bytes\n",
              static_cast<unsigned long long>(lx::thr::kHeaderSize + 4 + 4ull * b.NodeCount + 4 + b.LinkDataSize + 2 +
                                              14ull * b.EntryCount + 4 + b.IndexingSize));
  std::printf("compile             %.3f s median, %.3f s best of %d; CPU %.3f s median\n",
              lxbench::median(compile.wall), *std::min_element(compile.wall.begin(), compile.wall.end()), runs,
              lxbench::median(compile.cpu));
  std::printf("load                %.3f ms median of %d; CPU %.3f ms median\n", 1e3 * lxbench::median(load.wall),
              loads, 1e3 * lxbench::median(load.cpu));
  std::printf("words looked up     %zu (%zu found)\n", words.size(), found);
  std::printf("PLookup + GetWord   %.0f lookups/s median of %d passes; %.0f per CPU second\n",
              per_pass / lxbench::median(lookup.wall), passes, per_pass / lxbench::median(lookup.cpu));
  return found == words.size() ? 0 : 1;
}
