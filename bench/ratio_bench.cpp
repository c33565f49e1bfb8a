// lxpack beside its peers in one run, in turns: each round measures every engine once
// per figure, starting with a different engine each round, so that a load on the shared
// machine falls on all of them alike. CPU time is recorded beside wall time: on a busy
// machine the ratio of CPU times is the steady figure. Every ratio is lxpack ÷ peer of a
// cost (time, memory), so below 1 is better.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>

#include "commands.h"
#include "common.h"
#include "engines.h"
#include "host/core/code_page.h"

namespace lxbench {
namespace {

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One figure of one engine: a wall and a CPU time per unit of work, a median over rounds.
struct Figure {
  std::vector<double> wall, cpu;
  void add(double w, double c) {
    wall.push_back(w);
    cpu.push_back(c);
  }
  double w() const { return median(wall); }
  double c() const { return median(cpu); }
};

template <typename F>
void timed(Figure& fig, double units, F&& work) {
  const double c0 = thread_cpu_seconds();
  const auto t0 = Clock::now();
  work();
  fig.add(seconds_since(t0) / units, (thread_cpu_seconds() - c0) / units);
}

std::string fmt(double v, const char* unit) {
  char buf[64];
  const double a = v < 0 ? -v : v;
  std::snprintf(buf, sizeof buf, a >= 100 ? "%.0f %s" : a >= 10 ? "%.1f %s" : "%.2f %s", v, unit);
  return buf;
}

std::string ratio(double a, double b) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", b > 0 ? a / b : 0.0);
  return buf;
}

// The engine whose name is given, for a process that only loads it.
std::unique_ptr<Engine> make_named(const std::string& name, const std::string& dct, std::string& message) {
  if (name == "lxpack") return make_lxpack(dct, message);
  if (name == "aspell") return make_aspell(message);
  if (name == "hunspell") return make_hunspell(message);
  message = "unknown engine " + name;
  return nullptr;
}

void print_row(const std::string& figure, const std::string& peer, const std::string& lx_cpu,
               const std::string& lx_wall, const std::string& peer_cpu, const std::string& peer_wall,
               const std::string& r_cpu, const std::string& r_wall) {
  std::printf("| %-30s | %-8s | %13s | %13s | %13s | %13s | %9s | %10s |\n", figure.c_str(), peer.c_str(),
              lx_cpu.c_str(), lx_wall.c_str(), peer_cpu.c_str(), peer_wall.c_str(), r_cpu.c_str(), r_wall.c_str());
}

// Peak resident memory in MB of a process of lxbench that loads engine (see rss_command).
double load_only_rss_mb(const std::string& self, const std::string& engine, const std::string& dct,
                        const std::string& scratch) {
  Run run;
  if (!run_child({self, "rss", engine, dct}, scratch, run)) return 0;
  std::ifstream in(scratch);
  double kb = 0;
  in >> kb;
  return kb / 1024.0;
}

}  // namespace

// A process that loads one engine's dictionary, looks one word up and prints its peak
// resident memory in kB (the kernel's VmHWM of this program alone: the figure wait4 gives
// a parent also counts the parent's pages the child held between fork and exec). "none"
// loads nothing: the program's own share.
int rss_command(const Args& args) {
  const std::vector<std::string> pos = positional(args);
  if (pos.empty()) return 2;
  std::unique_ptr<Engine> e;
  if (pos[0] != "none") {
    std::string message;
    e = make_named(pos[0], pos.size() > 1 ? pos[1] : "", message);
    if (!e) {
      std::cerr << message << '\n';
      return 1;
    }
    keep(e->check(e->to_native("the")));
  }
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::printf("%ld\n", std::stol(line.substr(6)));
  return 0;
}

int ratios_command(const Args& args) {
  const std::string dct = option(args, "--dct"), tokens_path = option(args, "--tokens"),
                    words_path = option(args, "--misspelt"), self = option(args, "--self"),
                    dictcompiler = option(args, "--dictcompiler"), marisa = option(args, "--marisa-build"),
                    list = option(args, "--compile"), dir = option(args, "--out-dir");
  const int rounds = std::max(1, std::stoi(option(args, "--rounds", "5")));
  if (dct.empty() || tokens_path.empty() || words_path.empty() || self.empty()) {
    std::cerr << "usage: lxbench ratios --dct FILE --tokens FILE --misspelt FILE --self LXBENCH [--rounds N]\n"
                 "         [--dictcompiler EXE --marisa-build EXE --compile WORDLIST --out-dir DIR]\n";
    return 2;
  }
  Results results(option(args, "--results"));
  Figure compile_lx, compile_marisa, rss_lx_compile, rss_marisa;
  const bool compiling = !dictcompiler.empty() && !marisa.empty() && !list.empty() && !dir.empty();
  // Compiles first, while this process is small: a child's peak memory as wait4 reports
  // it includes the pages it shared with this process until its exec.
  if (compiling)
    for (int r = 0; r < rounds; ++r) {
      std::fprintf(stderr, "compile round %d of %d\n", r + 1, rounds);
      for (int k = 0; k < 2; ++k) {
        Run run;
        if ((k + r) % 2 == 0) {
          if (!run_child({dictcompiler, "compile", list, dir + "/ratios.dct", "--name", "English (US)"},
                         dir + "/ratios-dictcompiler.log", run))
            throw std::runtime_error("dictcompiler failed, see " + dir + "/ratios-dictcompiler.log");
          compile_lx.add(run.seconds, run.cpu_seconds);
          rss_lx_compile.add(run.max_rss_mb, run.max_rss_mb);
        } else {
          if (!run_child({marisa, list, "-o", dir + "/ratios.marisa"}, dir + "/ratios-marisa.log", run))
            throw std::runtime_error("marisa-build failed, see " + dir + "/ratios-marisa.log");
          compile_marisa.add(run.seconds, run.cpu_seconds);
          rss_marisa.add(run.max_rss_mb, run.max_rss_mb);
        }
      }
    }

  std::string message;
  std::vector<std::unique_ptr<Engine>> engines;
  if (auto lx = make_lxpack(dct, message))
    engines.push_back(std::move(lx));
  else
    throw std::runtime_error("lxpack: " + message);
  for (auto make : {make_aspell, make_hunspell})
    if (auto p = make(message))
      engines.push_back(std::move(p));
    else
      std::printf("peer skipped: %s\n", message.c_str());
  const std::size_t n = engines.size();

  const std::vector<std::string> tokens = read_lines(tokens_path);
  // Suggestions for the first 150 misspelt words: hunspell needs tens of milliseconds a word.
  std::vector<std::string> misspelt;
  for (const std::string& line : read_lines(words_path, 150)) misspelt.push_back(line.substr(0, line.find('\t')));
  std::vector<std::vector<std::string>> native_tokens(n), native_misspelt(n);
  for (std::size_t e = 0; e < n; ++e) {
    for (const std::string& t : tokens) native_tokens[e].push_back(engines[e]->to_native(t));
    for (const std::string& t : misspelt) native_misspelt[e].push_back(engines[e]->to_native(t));
  }

  std::map<std::string, std::vector<Figure>> fig;  // figure -> per engine
  for (const char* f : {"lookup", "load", "suggest", "rss"}) fig[f].resize(n);

  std::vector<std::string> dummy;
  for (std::size_t e = 0; e < n; ++e) {  // warm-up: caches, lazy loading of the peers
    std::uint64_t found = 0;
    if (!engines[e]->check_all_folding(native_tokens[e], found)) engines[e]->check_all(native_tokens[e]);
    engines[e]->suggest(native_misspelt[e][0], dummy);
    engines[e]->load_once_seconds();
  }
  const std::string scratch = (dir.empty() ? std::string(P_tmpdir) : dir) + "/lxbench-rss." + std::to_string(getpid());
  const double none = load_only_rss_mb(self, "none", dct, scratch);

  for (int r = 0; r < rounds; ++r) {
    std::fprintf(stderr, "round %d of %d\n", r + 1, rounds);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t e = (k + std::size_t(r)) % n;
      Engine& en = *engines[e];
      // Lookups: the checker's way, an exact lookup retried in lower case for lxpack,
      // the peers' own case handling for them.
      timed(fig["lookup"][e], double(tokens.size()), [&] {
        std::uint64_t found = 0;
        if (!en.check_all_folding(native_tokens[e], found)) found = en.check_all(native_tokens[e]);
        keep(found);
      });
      // Loads: about 0.3 s of them, at least 3.
      {
        const double c0 = thread_cpu_seconds();
        const auto t0 = Clock::now();
        int loads = 0;
        while (loads < 3 || seconds_since(t0) < 0.3) {
          en.load_once_seconds();
          ++loads;
        }
        fig["load"][e].add(seconds_since(t0) / loads, (thread_cpu_seconds() - c0) / loads);
      }
      timed(fig["suggest"][e], double(misspelt.size()), [&] {
        for (const std::string& w : native_misspelt[e]) en.suggest(w, dummy);
      });
      const double rss = load_only_rss_mb(self, en.name(), dct, scratch) - none;
      fig["rss"][e].add(rss, rss);
    }
  }

  std::remove(scratch.c_str());
  std::printf("\nlxpack ÷ peer, medians of %d interleaved rounds on %ld cores (below 1: lxpack costs less)\n\n", rounds,
              sysconf(_SC_NPROCESSORS_ONLN));
  print_row("figure", "peer", "lxpack CPU", "lxpack wall", "peer CPU", "peer wall", "ratio CPU", "ratio wall");
  std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(32, '-').c_str(), std::string(10, '-').c_str(),
              std::string(15, '-').c_str(), std::string(15, '-').c_str(), std::string(15, '-').c_str(),
              std::string(15, '-').c_str(), std::string(11, '-').c_str(), std::string(12, '-').c_str());
  struct Row {
    const char* key;
    std::string label;
    double scale;
    const char* unit;
  } rows[] = {
      {"lookup", "lookup, per word", 1e9, "ns"},
      {"load", "load (file in page cache)", 1e3, "ms"},
      {"suggest", "suggestion latency, per word", 1e6, "us"},
  };
  for (const Row& row : rows)
    for (std::size_t e = 1; e < n; ++e) {
      const Figure &a = fig[row.key][0], &b = fig[row.key][e];
      print_row(row.label, engines[e]->name(), fmt(a.c() * row.scale, row.unit), fmt(a.w() * row.scale, row.unit),
                fmt(b.c() * row.scale, row.unit), fmt(b.w() * row.scale, row.unit), ratio(a.c(), b.c()),
                ratio(a.w(), b.w()));
      results.add("ratios", std::string(row.key) + "_cpu", engines[e]->name(), a.c() / b.c(), "ratio");
    }
  for (std::size_t e = 1; e < n; ++e) {
    const double a = fig["rss"][0].c(), b = fig["rss"][e].c();
    print_row("memory of a load-only process", engines[e]->name(), fmt(a, "MB"), "", fmt(b, "MB"), "", ratio(a, b), "");
    results.add("ratios", "rss", engines[e]->name(), a / b, "ratio");
  }
  if (compiling) {
    print_row("compile", "marisa", fmt(compile_lx.c(), "s"), fmt(compile_lx.w(), "s"), fmt(compile_marisa.c(), "s"),
              fmt(compile_marisa.w(), "s"), ratio(compile_lx.c(), compile_marisa.c()),
              ratio(compile_lx.w(), compile_marisa.w()));
    print_row("compile, peak memory", "marisa", fmt(rss_lx_compile.c(), "MB"), "", fmt(rss_marisa.c(), "MB"), "",
              ratio(rss_lx_compile.c(), rss_marisa.c()), "");
    results.add("ratios", "compile_cpu", "marisa", compile_lx.c() / compile_marisa.c(), "ratio");
    results.add("ratios", "compile_rss", "marisa", rss_lx_compile.c() / rss_marisa.c(), "ratio");
  }
  std::printf("\nLookups per CPU second: ");
  for (std::size_t e = 0; e < n; ++e)
    std::printf("%s%s %.1f M", e ? ", " : "", engines[e]->name().c_str(), 1e-6 / fig["lookup"][e].c());
  std::printf("\n");
  return 0;
}

}  // namespace lxbench
