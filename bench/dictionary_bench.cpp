// Lookups, suggestions and loading, for this project's dictionary and for each peer
// found, on the same words.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "commands.h"
#include "common.h"
#include "engines.h"
#include "host/core/code_page.h"
#include "host/core/files.h"

namespace lxbench {
namespace {

// Formats v with exactly `decimals` digits after the point, so fixed(12.345, 1) gives "12.3".
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Thousands separated, for word counts and rates.
std::string grouped(double v) {
  // Rounds half up by adding 0.5 before the cast, so 1234.6 becomes the digits "1235".
  const std::string digits = std::to_string(std::uint64_t(v + 0.5));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose remaining count, itself included, is a multiple of
    // three: for "1234567" that is indices 1 and 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// --- Lookups --------------------------------------------------------------------------

void lookup_bench(std::vector<Engine*>& engines, const std::vector<std::string>& tokens, Results& results) {
  std::printf("\nLookup: every word of the corpus (%s words), exact lookups, median of passes\n",
              grouped(double(tokens.size())).c_str());
  std::printf("  %-10s %16s %10s %8s\n", "engine", "words/s", "accepted", "passes");
  // Each engine gets the tokens converted to its own encoding before any clock starts, so
  // conversion cost stays out of the rates.
  for (Engine* e : engines) {
    std::vector<std::string> native;
    native.reserve(tokens.size());
    for (const std::string& t : tokens) native.push_back(e->to_native(t));
    // A warm-up pass, then passes until about 3 s have gone (at least 3, at most 9).
    std::uint64_t found = e->check_all(native);
    std::vector<double> rates;
    const auto start = Clock::now();
    // At least three passes run even when they are slow, then passes stop at nine or once 3 s have
    // gone since the warm-up ended; passes of 0.5 s give about six.
    while (rates.size() < 3 || (rates.size() < 9 && seconds_since(start) < 3.0)) {
      const auto t0 = Clock::now();
      // found is overwritten on each pass, so the accepted figure reported comes from the last
      // timed pass.
      found = e->check_all(native);
      rates.push_back(double(native.size()) / seconds_since(t0));
    }
    const double rate = median(rates);
    const double accepted = 100.0 * double(found) / double(native.size());
    std::printf("  %-10s %16s %9.1f%% %8zu\n", e->name().c_str(), grouped(rate).c_str(), accepted, rates.size());
    results.add("lookup", "words_per_s", e->name(), rate, "words/s");
    results.add("lookup", "accepted", e->name(), accepted, "%");

    std::uint64_t folded = 0;
    // This first call both tells whether the engine wants the lower-case retry (false means it
    // folds case itself, and its row is skipped) and serves as the warm-up for the timed passes.
    if (!e->check_all_folding(native, folded)) continue;
    std::vector<double> folded_rates;
    // A fixed five passes with no time budget, unlike the exact lookups above.
    for (int pass = 0; pass < 5; ++pass) {
      const auto t0 = Clock::now();
      e->check_all_folding(native, folded);
      folded_rates.push_back(double(native.size()) / seconds_since(t0));
    }
    // The "+lc" label keeps the folded figures apart from the exact ones under the same result
    // names.
    const std::string label = e->name() + "+lc";
    const double folded_rate = median(folded_rates);
    const double folded_accepted = 100.0 * double(folded) / double(native.size());
    std::printf("  %-10s %16s %9.1f%% %8d   (retried in lower case when rejected)\n", label.c_str(),
                grouped(folded_rate).c_str(), folded_accepted, 5);
    results.add("lookup", "words_per_s", label, folded_rate, "words/s");
    results.add("lookup", "accepted", label, folded_accepted, "%");
  }
}

// --- The misspelt words ----------------------------------------------------------------

struct Misspelling {
  std::string word;      // Windows-1252
  std::string intended;  // empty when not known
  // Which of the three sources in build_misspellings produced the word: "corpus", "common" or
  // "typo".
  std::string source;
};

// Letters next to each other on a US keyboard: the substitutions and insertions people
// really make.
const std::map<char, std::string>& neighbours() {
  // Keys are only the lower-case letters a to z; map::at throws std::out_of_range for any other
  // character, which is why typos are made only from all-lower-case ASCII words.
  static const std::map<char, std::string> m = {
      {'q', "wa"},     {'w', "qeas"},   {'e', "wrds"},   {'r', "etdf"},   {'t', "ryfg"},   {'y', "tugh"},
      {'u', "yihj"},   {'i', "uojk"},   {'o', "ipkl"},   {'p', "ol"},     {'a', "qwsz"},   {'s', "awedxz"},
      {'d', "serfcx"}, {'f', "drtgvc"}, {'g', "ftyhbv"}, {'h', "gyujnb"}, {'j', "huikmn"}, {'k', "jiolm"},
      {'l', "kop"},    {'z', "asx"},    {'x', "zsdc"},   {'c', "xdfv"},   {'v', "cfgb"},   {'b', "vghn"},
      {'n', "bhjm"},   {'m', "njk"}};
  return m;
}

// False for the empty string, so an empty word never counts as lower-case ASCII.
bool all_lower_ascii(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// One typing mistake of the given kind in w (0 transposition, 1 deletion, 2 insertion,
// 3 substitution), away from the first letter, which people rarely get wrong.
std::string make_typo(const std::string& w, int kind, Random& rng) {
  std::string x = w;
  const std::size_t n = w.size();
  // Offsetting by one keeps the first letter untouched; with below(k) taken as an index under k,
  // as its uses here need, "word" (n = 4) gets i of 1, 2 or 3.
  const std::size_t i = 1 + rng.below(n - 1);
  auto near = [&](char c) {
    const std::string& options = neighbours().at(c);
    return options[rng.below(options.size())];
  };
  switch (kind) {
    case 0:
      // Swaps with the next letter, or at the last letter with the previous one: "word" with i = 1
      // gives "wrod", with i = 3 gives "wodr".
      if (i + 1 < n)
        std::swap(x[i], x[i + 1]);
      else
        std::swap(x[i - 1], x[i]);
      break;
    case 1: x.erase(i, 1); break;
    case 2:  // a key next to the one before or the one intended
      // The new letter goes in before w[i], so it sits between w[i-1] and w[i] and is a neighbour
      // of one of them.
      x.insert(i, 1, near(rng.below(2) ? w[i - 1] : w[i]));
      break;
    // Substitution by a neighbouring key: "word" at i = 2 can become "wotd", since 'r' has the
    // neighbours "etdf".
    default: x[i] = near(w[i]); break;
  }
  return x;
}

std::vector<Misspelling> build_misspellings(Engine& lx, const std::vector<Engine*>& peers,
                                            const std::vector<std::string>& tokens, const std::string& pairs_path) {
  std::unordered_map<std::string, std::uint32_t> freq;
  for (const std::string& t : tokens) ++freq[t];
  std::vector<std::pair<std::string, std::uint32_t>> by_freq(freq.begin(), freq.end());
  // Most frequent first, with ties broken alphabetically, so the selection does not depend on the
  // hash map's iteration order.
  std::sort(by_freq.begin(), by_freq.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });

  std::vector<Misspelling> out;
  std::unordered_set<std::string> seen;
  auto add = [&](const std::string& w, const std::string& intended, const char* source) {
    // Rejects empty words, words the lxpack dictionary accepts, and duplicates; only a real
    // addition returns true, so the callers' counters count added words only.
    if (w.empty() || lx.check(w) || !seen.insert(w).second) return false;
    out.push_back({w, intended, source});
    return true;
  };

  // 1. Words of the corpus that no dictionary knows: the real mistakes (and rare words).
  std::size_t unknown = 0;
  for (const auto& [w, count] : by_freq) {
    if (unknown >= 150) break;
    // Skips words under three letters, words with capitals or non-ASCII letters, and words the
    // lxpack dictionary accepts.
    if (w.size() < 3 || !all_lower_ascii(w) || lx.check(w)) continue;
    bool known = false;
    // A word that any peer accepts counts as known; with no peers, every word lxpack rejects
    // qualifies.
    for (Engine* p : peers) known = known || p->check(p->to_native(w));
    if (!known && add(w, "", "corpus")) ++unknown;
  }

  // 2. Common misspellings with their corrections, from the data file.
  std::istringstream pairs(lx::ReadFileBytes(pairs_path));
  for (std::string line; std::getline(pairs, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string wrong, right;
    // Only the first two whitespace-separated fields are read; a line with a single field adds
    // nothing, and any further fields are ignored.
    if (fields >> wrong >> right) add(wrong, right, "common");
  }

  // 3. One typing mistake in a frequent word of four or more letters.
  std::vector<std::string> frequent;
  for (const auto& [w, count] : by_freq) {
    if (frequent.size() >= 2000) break;
    // Only words lxpack accepts and that have at least four letters, so a typo has three or more
    // positions after the first letter to work on.
    if (w.size() >= 4 && all_lower_ascii(w) && lx.check(w)) frequent.push_back(w);
  }
  // A fixed seed makes the set of typos the same from run to run.
  Random rng(20240607);
  std::size_t typos = 0;
  // Attempts are capped because a typo can collide with a real word or an earlier one and be
  // rejected; attempt % 4 cycles through the four kinds in turn.
  for (std::size_t attempt = 0; typos < 500 && attempt < 20000 && !frequent.empty(); ++attempt) {
    const std::string& w = frequent[rng.below(frequent.size())];
    if (add(make_typo(w, int(attempt % 4), rng), w, "typo")) ++typos;
  }
  return out;
}

// --- Suggestions -----------------------------------------------------------------------

void suggest_bench(std::vector<Engine*>& engines, const std::vector<Misspelling>& words, Results& results) {
  std::printf("\nSuggest: %zu misspelt words, default settings, one call timed at a time\n", words.size());
  std::printf("  %-10s %10s %10s %10s %10s %9s %9s %8s\n", "engine", "median us", "mean us", "p90 us", "max us",
              "avg list", "intended", "rounds");
  for (Engine* e : engines) {
    std::vector<std::string> native;
    for (const Misspelling& m : words) native.push_back(e->to_native(m.word));
    std::vector<std::string> list;
    // An untimed warm-up on at most the first 20 words.
    for (std::size_t i = 0; i < native.size() && i < 20; ++i) e->suggest(native[i], list);  // warm-up

    // Rounds over all words until about 5 s have gone (at least 1, at most 5); a word's
    // time is its median over the rounds.
    std::vector<std::vector<double>> per_word(native.size());
    std::size_t listed = 0, with_intended = 0, intended_found = 0;
    std::size_t rounds = 0;
    const auto start = Clock::now();
    // At least one round always runs; later rounds stop at five, or once 5 s have gone when a
    // round ends.
    while (rounds < 1 || (rounds < 5 && seconds_since(start) < 5.0)) {
      for (std::size_t i = 0; i < native.size(); ++i) {
        const auto t0 = Clock::now();
        e->suggest(native[i], list);
        per_word[i].push_back(seconds_since(t0) * 1e6);
        // List sizes and hits on the intended word are counted in the first round only, so they
        // are per word rather than per call.
        if (rounds == 0) {
          listed += list.size();
          if (!words[i].intended.empty()) {
            ++with_intended;
            for (const std::string& s : list)
              if (lx::AnsiSameText(e->from_native(s), words[i].intended)) {
                ++intended_found;
                break;
              }
          }
        }
      }
      ++rounds;
    }
    std::vector<double> times;
    // Each word's time is its median over the rounds, so one slow call does not skew that word;
    // the statistics are then taken across words.
    for (const auto& v : per_word) times.push_back(median(v));
    const double med = median(times), avg = mean(times), p90 = percentile(times, 90), worst = percentile(times, 100);
    const double avg_list = double(listed) / double(native.size());
    // With no intended words known, 0 is reported instead of dividing by zero.
    const double found = with_intended ? 100.0 * double(intended_found) / double(with_intended) : 0;
    std::printf("  %-10s %10s %10s %10s %10s %9.1f %8.1f%% %8zu\n", e->name().c_str(), fixed(med, 1).c_str(),
                fixed(avg, 1).c_str(), fixed(p90, 1).c_str(), fixed(worst, 0).c_str(), avg_list, found, rounds);
    results.add("suggest", "median_us", e->name(), med, "us");
    results.add("suggest", "mean_us", e->name(), avg, "us");
    results.add("suggest", "p90_us", e->name(), p90, "us");
    results.add("suggest", "list_size", e->name(), avg_list, "words");
    results.add("suggest", "intended_found", e->name(), found, "%");
  }
}

// --- Loading ---------------------------------------------------------------------------

void load_bench(std::vector<Engine*>& engines, Results& results) {
  std::printf("\nLoad: opening the dictionary anew (file in the page cache)\n");
  std::printf("  %-10s %12s %12s %8s\n", "engine", "median ms", "min ms", "loads");
  for (Engine* e : engines) {
    // An untimed warm-up load.
    e->load_once_seconds();  // warm-up
    // Loads until about 3 s have gone (at least 5, at most 200).
    std::vector<double> ms;
    const auto start = Clock::now();
    while (ms.size() < 5 || (ms.size() < 200 && seconds_since(start) < 3.0)) ms.push_back(e->load_once_seconds() * 1e3);
    // Percentile 0 is what the report prints as the minimum; only the median goes into the
    // results.
    const double med = median(ms), low = percentile(ms, 0);
    std::printf("  %-10s %12s %12s %8zu\n", e->name().c_str(), fixed(med, 3).c_str(), fixed(low, 3).c_str(), ms.size());
    results.add("load", "median_ms", e->name(), med, "ms");
  }
}

}  // namespace

int dictionary_command(const Args& args) {
  const std::string dct = option(args, "--dct"), tokens_path = option(args, "--tokens"),
                    pairs = option(args, "--misspellings");
  // All three inputs are required; a missing one exits with status 2.
  if (dct.empty() || tokens_path.empty() || pairs.empty()) {
    std::cerr << "usage: lxbench dictionary --dct FILE --tokens FILE --misspellings FILE [--results F] "
                 "[--words-out F]\n";
    return 2;
  }
  Results results(option(args, "--results"));

  std::string message;
  // The lxpack engine is required, unlike the peers; failing to open it exits with status 1.
  std::unique_ptr<Engine> lx = make_lxpack(dct, message);
  if (!lx) {
    std::cerr << "lxbench: lxpack: " << message << '\n';
    return 1;
  }
  std::vector<std::unique_ptr<Engine>> peers_owned;
  std::printf("Engines:\n  %-10s %s\n", "lxpack", lx->describe().c_str());
  // The same message string is reused for each factory, which overwrites it when it fails; a
  // missing peer is reported and the run goes on without it.
  for (auto make : {make_aspell, make_hunspell}) {
    std::unique_ptr<Engine> p = make(message);
    if (p) {
      std::printf("  %-10s %s\n", p->name().c_str(), p->describe().c_str());
      peers_owned.push_back(std::move(p));
    } else {
      // The failed factory is named by comparing function pointers, since no engine exists to
      // report its name.
      std::printf("  %-10s skipped: %s\n", make == make_aspell ? "aspell" : "hunspell", message.c_str());
    }
  }
  // lxpack always comes first; these raw pointers borrow from lx and peers_owned, which live until
  // this function returns.
  std::vector<Engine*> peers, engines{lx.get()};
  for (auto& p : peers_owned) {
    peers.push_back(p.get());
    engines.push_back(p.get());
  }

  const std::vector<std::string> tokens = read_lines(tokens_path);
  lookup_bench(engines, tokens, results);

  // Built after the lookups: lxpack filters out words it accepts, and the peers filter out corpus
  // words they know.
  const std::vector<Misspelling> words = build_misspellings(*lx, peers, tokens, pairs);
  std::map<std::string, std::size_t> by_source;
  for (const Misspelling& m : words) ++by_source[m.source];
  std::printf(
      "\nMisspelt words: %zu (%zu unknown corpus words, %zu common misspellings, %zu typos of frequent words)\n",
      words.size(), by_source["corpus"], by_source["common"], by_source["typo"]);
  if (const std::string out = option(args, "--words-out"); !out.empty()) {
    std::ofstream f(out, std::ios::binary);
    // One tab-separated line per word: the word, its intended word (empty when unknown) and its
    // source.
    for (const Misspelling& m : words) f << m.word << '\t' << m.intended << '\t' << m.source << '\n';
  }
  suggest_bench(engines, words, results);

  load_bench(engines, results);
  return 0;
}

}  // namespace lxbench
