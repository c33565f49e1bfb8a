// Suggestion quality and time, the engines side by side on the same words in one run:
// how often the intended word comes first, among the first five, anywhere in the list,
// and the CPU time per call (median, 90th and 99th percentile). The engines take turns
// word by word, the order rotating, so a slow phase of a shared machine hits them alike.
//
// Word sets, from public data Debian ships:
//   typos    typing mistakes made from a fixed seed in words of the corpus (drawn by
//            their frequency there) with a keyboard model: a neighbouring key, a letter
//            left out or typed twice, a neighbouring key pressed too, two letters swapped,
//            and now and then two such slips;
//   lintian  misspellings observed in Debian package descriptions (lintian's spelling
//            corrections);
//   list     bench/misspellings.txt.
// Each set is cut in two by a hash of the misspelt word: "tune" (for choosing the cost
// model's weights) and "report" (held out, the figures to quote). The typo sets use two
// different seeds. A pair is kept when the lxpack dictionary rejects the misspelling and
// holds the intended word.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

#include "commands.h"
#include "common.h"
#include "engines.h"
#include "host/core/code_page.h"
#include "lxpack/dictionary/dictionary.h"

namespace lxbench {
namespace {

struct Pair {
  std::string typed, intended;  // Windows-1252
};

double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = lx::AnsiLowerChar(c);
  return out;
}

bool tune_half(const std::string& word) {
  std::uint32_t h = 2166136261u;
  for (char c : word) h = (h ^ std::uint8_t(c)) * 16777619u;
  return (h >> 7) % 2 == 0;
}

// Rejected as typed (also in lower case) and the intended word (each word of it) held.
bool usable(const lx::TDictionary& d, const Pair& p) {
  if (p.typed.empty() || p.intended.empty() || lower(p.typed) == lower(p.intended)) return false;
  if (d.exists(p.typed) || d.exists(lower(p.typed))) return false;
  std::size_t start = 0;
  while (start <= p.intended.size()) {
    std::size_t end = p.intended.find(' ', start);
    if (end == std::string::npos) end = p.intended.size();
    const std::string part = p.intended.substr(start, end - start);
    if (part.empty() || !(d.exists(part) || d.exists(lower(part)))) return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> lines_of(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::string to_cp1252(const std::string& utf8) {
  std::string out;
  return lx::Utf8ToCp1252(utf8, out) ? out : utf8;
}

// MISSPELLING, the separator, CORRECT per line (misspellings.txt: a blank; lintian's
// list: "||"); # starts a comment line.
std::vector<Pair> read_pairs(const std::string& path, const std::string& separator) {
  std::vector<Pair> out;
  for (const std::string& line : lines_of(path)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    out.push_back({to_cp1252(line.substr(0, at)), to_cp1252(line.substr(at + separator.size()))});
  }
  return out;
}

// A keyboard layout's three rows of letters, as the language's typists have them.
struct Layout {
  const char* rows[3];
};
// QWERTY (English), QWERTZ (German), AZERTY (French) and Spanish QWERTY, in Windows-1252.
const Layout kQwerty{{"qwertyuiop", "asdfghjkl", "zxcvbnm"}};
const Layout kQwertz{{"qwertzuiop\xFC", "asdfghjkl\xF6\xE4", "yxcvbnm"}};
const Layout kAzerty{{"azertyuiop", "qsdfghjklm", "wxcvbn"}};
const Layout kSpanish{{"qwertyuiop", "asdfghjkl\xF1", "zxcvbnm"}};

const Layout& layout_of(const std::string& lang) {
  if (lang.starts_with("de")) return kQwertz;
  if (lang.starts_with("fr")) return kAzerty;
  if (lang.starts_with("es")) return kSpanish;
  return kQwerty;
}

// A key next to c on the keyboard, c itself when it has none.
char neighbour(char c, const Layout& layout, Random& rng) {
  std::string near;
  const auto* rows = layout.rows;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; rows[r][k]; ++k) {
      if (rows[r][k] != c) continue;
      const double shift[] = {0, 0.25, 0.75};
      const double x = k + shift[r];
      for (int r2 = r - 1; r2 <= r + 1; ++r2) {
        if (r2 < 0 || r2 > 2) continue;
        for (int k2 = 0; rows[r2][k2]; ++k2) {
          const double dx = k2 + shift[r2] - x;
          if (r2 == r ? (dx == 1 || dx == -1) : (dx > -1 && dx < 1)) near += rows[r2][k2];
        }
      }
    }
  return near.empty() ? c : near[rng.below(near.size())];
}

// The letter without its accent (é: e), 0 for a letter that has none.
char bare(char c) {
  static const std::string accented = "\xE0\xE1\xE2\xE3\xE4\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF9\xFA\xFB\xFC\xFD\xFF";
  static const std::string plain = "aaaaaceeeeiiiinooooouuuuyy";
  const std::size_t at = accented.find(c);
  return at == std::string::npos ? 0 : plain[at];
}

// A slip of the keyboard or of spelling that a writer of a language with accents makes:
// an accent left out (or the wrong one: é for è), ß or an umlaut spelt out (ss, ae);
// empty when the word has none of these letters.
std::string accent_slip(const std::string& w, bool german, Random& rng) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (bare(w[i]) || w[i] == '\xDF') at.push_back(i);
  if (at.empty()) return {};
  const std::size_t i = at[rng.below(at.size())];
  const char c = w[i];
  const auto put = [&](const std::string& letters) { return w.substr(0, i) + letters + w.substr(i + 1); };
  if (c == '\xDF') return put("ss");
  if (german && (c == '\xE4' || c == '\xF6' || c == '\xFC') && rng.below(3) == 0)
    return put(std::string(1, bare(c)) + "e");
  if (c == '\xE9' && rng.below(4) == 0) return put("\xE8");  // é for è and back
  if (c == '\xE8' && rng.below(4) == 0) return put("\xE9");
  return put(std::string(1, bare(c)));
}

// One slip of a typist at a position (the first letter less often than the others).
std::string slip(const std::string& w, const Layout& layout, Random& rng) {
  std::size_t i = rng.below(3) == 0 ? rng.below(w.size()) : 1 + rng.below(w.size() - 1);
  std::string t = w;
  switch (rng.below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:  // a neighbouring key
      t[i] = neighbour(t[i], layout, rng);
      break;
    case 7:
    case 8:
    case 9:
    case 10:  // a letter left out
      t.erase(i, 1);
      break;
    case 11:
    case 12:  // a letter typed twice
      t.insert(i, 1, t[i]);
      break;
    case 13:
    case 14:
    case 15:  // a neighbouring key pressed too
      t.insert(i + rng.below(2), 1, neighbour(t[i], layout, rng));
      break;
    default:  // two letters swapped
      if (i + 1 >= t.size()) i = t.size() - 2;
      std::swap(t[i], t[i + 1]);
      break;
  }
  return t;
}

// With lang (de, fr, es) the keyboard is that language's, the words may hold its
// accented letters, and a word with such a letter gets an accent slip (accent_slip)
// instead of a keyboard slip two times in five.
std::vector<Pair> make_typos(const lx::TDictionary& d, const std::vector<std::string>& tokens, std::uint64_t seed,
                             std::size_t count, const std::string& lang) {
  const Layout& layout = layout_of(lang);
  std::vector<std::string> pool;  // lower-case words of 4 letters or more, once per use
  for (const std::string& t : tokens) {
    if (t.size() < 4) continue;
    bool plain = true;
    for (char c : t) plain = plain && ((c >= 'a' && c <= 'z') || (!lang.empty() && (bare(c) || c == '\xDF')));
    if (plain && d.exists(t)) pool.push_back(t);
  }
  std::vector<Pair> out;
  std::set<std::string> taken;
  Random rng(seed);
  while (out.size() < count && !pool.empty()) {
    const std::string& w = pool[rng.below(pool.size())];
    std::string t;
    if (!lang.empty() && rng.below(5) < 2) t = accent_slip(w, lang.starts_with("de"), rng);
    if (t.empty()) t = slip(w, layout, rng);
    if (rng.below(10) == 0 && t.size() >= 4) t = slip(t, layout, rng);
    const Pair p{t, w};
    if (taken.count(t) || !usable(d, p)) continue;
    taken.insert(t);
    out.push_back(p);
  }
  return out;
}

struct Tally {
  std::size_t words = 0, first = 0, five = 0, anywhere = 0;
  std::vector<double> micros;
  double length = 0;
};

void run_set(const std::string& label, const std::vector<Pair>& pairs, std::vector<Engine*>& engines, Results& results,
             bool show_misses) {
  std::vector<Tally> tallies(engines.size());
  std::vector<std::string> out;
  std::map<std::string, std::vector<std::string>> misses;
  for (std::size_t n = 0; n < pairs.size(); ++n) {
    const Pair& p = pairs[n];
    const std::string want = lower(p.intended);
    for (std::size_t k = 0; k < engines.size(); ++k) {
      const std::size_t e = (n + k) % engines.size();
      const std::string native = engines[e]->to_native(p.typed);
      const double t0 = cpu_now();
      engines[e]->suggest(native, out);
      const double t = cpu_now() - t0;
      Tally& tally = tallies[e];
      ++tally.words;
      tally.micros.push_back(t * 1e6);
      tally.length += double(out.size());
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (lower(engines[e]->from_native(out[i])) != want) continue;
        tally.first += i == 0;
        tally.five += i < 5;
        ++tally.anywhere;
        break;
      }
      if (show_misses && engines[e]->name() == "ranked" && (out.empty() || lower(out[0]) != want)) {
        std::string got;
        for (std::size_t i = 0; i < out.size() && i < 5; ++i) got += (i ? "," : "") + out[i];
        misses[p.typed + " -> " + p.intended].push_back(got);
      }
    }
  }
  std::printf("\n%s: %zu words\n", label.c_str(), pairs.size());
  std::printf("  %-10s %8s %8s %9s %10s %10s %10s %8s\n", "engine", "first", "first 5", "anywhere", "median µs",
              "p90 µs", "p99 µs", "length");
  for (std::size_t e = 0; e < engines.size(); ++e) {
    const Tally& t = tallies[e];
    const double n = double(std::max<std::size_t>(t.words, 1));
    std::printf("  %-10s %7.1f%% %7.1f%% %8.1f%% %10.1f %10.1f %10.1f %8.1f\n", engines[e]->name().c_str(),
                100.0 * double(t.first) / n, 100.0 * double(t.five) / n, 100.0 * double(t.anywhere) / n,
                median(t.micros), percentile(t.micros, 90), percentile(t.micros, 99), t.length / n);
    const std::string section = "ranked " + label;
    results.add(section, "first", engines[e]->name(), 100.0 * double(t.first) / n, "%");
    results.add(section, "first5", engines[e]->name(), 100.0 * double(t.five) / n, "%");
    results.add(section, "anywhere", engines[e]->name(), 100.0 * double(t.anywhere) / n, "%");
    results.add(section, "median", engines[e]->name(), median(t.micros), "us");
    results.add(section, "p90", engines[e]->name(), percentile(t.micros, 90), "us");
    results.add(section, "p99", engines[e]->name(), percentile(t.micros, 99), "us");
  }
  if (show_misses)
    for (const auto& [pair, got] : misses) std::printf("    miss %s: %s\n", pair.c_str(), got.front().c_str());
}

}  // namespace

int ranked_command(const Args& args) {
  const std::string dct = option(args, "--dct");
  const std::string sets = option(args, "--sets", "report");
  // --lang TAG (de_DE, fr_FR, es_ES): typing mistakes of that language over its corpus,
  // against hunspell's dictionary of it (aspell has none installed here).
  const std::string lang = option(args, "--lang");
  const std::string only = option(args, "--engines", lang.empty() ? "ranked,lxpack,aspell,hunspell" : "ranked,lxpack,hunspell");
  const std::size_t typo_count = std::stoul(option(args, "--typos", "1000"));
  Results results(option(args, "--results"));
  lx::TDictionary d(dct);
  if (dct.empty() || !d.load()) throw std::runtime_error("no dictionary at " + dct);

  std::vector<std::unique_ptr<Engine>> owned;
  std::vector<Engine*> engines;
  const auto add = [&](const std::string& name, std::unique_ptr<Engine> e, const std::string& message) {
    if (only.find(name) == std::string::npos) return;
    if (!e) {
      std::printf("%s: %s\n", name.c_str(), message.c_str());
      return;
    }
    std::printf("%s: %s\n", name.c_str(), e->describe().c_str());
    engines.push_back(e.get());
    owned.push_back(std::move(e));
  };
  std::string message;
  auto ranked = make_lxpack_ranked(dct, message);
  add("ranked", std::move(ranked), message);
  auto plain = make_lxpack(dct, message);
  add("lxpack", std::move(plain), message);
  auto aspell = make_aspell(message);
  add("aspell", std::move(aspell), message);
  auto hunspell = lang.empty() ? make_hunspell(message) : make_hunspell_for(lang, message);
  add("hunspell", std::move(hunspell), message);

  const bool tune = sets == "tune";
  std::vector<std::string> tokens;
  if (const std::string path = option(args, "--tokens"); !path.empty()) tokens = lines_of(path);
  const std::vector<Pair> typos = make_typos(d, tokens, tune ? 0x7E57ull : 0x5EEDull, typo_count, lang);
  run_set(tune ? "typos (tune)" : "typos (held out)", typos, engines, results, tune && flag(args, "--misses"));

  const auto halves = [&](const std::vector<Pair>& all, const std::string& name) {
    std::vector<Pair> part;
    std::set<std::string> seen;
    for (const Pair& p : all)
      if (usable(d, p) && tune_half(p.typed) == tune && seen.insert(p.typed).second) part.push_back(p);
    if (!part.empty())
      run_set(name + (tune ? " (tune)" : " (held out)"), part, engines, results, tune && flag(args, "--misses"));
  };
  if (const std::string path = option(args, "--lintian"); !path.empty()) halves(read_pairs(path, "||"), "lintian");
  if (const std::string path = option(args, "--misspellings"); !path.empty()) {
    // The short list is reported whole as well: it was not used for tuning.
    if (!tune) {
      std::vector<Pair> all;
      for (const Pair& p : read_pairs(path, " "))
        if (usable(d, p)) all.push_back(p);
      run_set("misspellings.txt", all, engines, results, false);
    } else {
      halves(read_pairs(path, " "), "misspellings.txt");
    }
  }
  return 0;
}

}  // namespace lxbench
