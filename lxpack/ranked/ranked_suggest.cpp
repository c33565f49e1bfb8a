#include "lxpack/ranked/ranked_suggest.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "host/core/binary_fields.h"
#include "host/core/code_page.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/ranked/word_costs.h"

namespace lx::ranked {
namespace {

// The walk: one row of the edit-distance table per depth of the graph, all in buffers
// sized once per call, so visiting a node allocates nothing. Row i holds, for each j,
// the edits between the dictionary path's first i letters and the word's first j.
//
// Every edit changes the length by one letter at most, so cell (i, j) is at least
// |i - j|: only the band j = i - max ... i + max can stay within the bound, and only that
// band is computed; the cells just outside it hold a value over the bound, so the next
// rows read no stale value. A letter that occurs nowhere near the band gives every child
// the same row (no match, no swap, no rule): when that row is over the bound, such
// children are skipped without a visit.
class Search {
 public:
  Search(std::string_view folded, int max_edits, bool sounds_like, std::vector<Match>& out)
      : word_(folded), n_(folded.size()), max_(max_edits), out_(out) {
    max_depth_ = std::min<std::size_t>(n_ + std::size_t(max_edits), dct::kMaxWordLength);
    width_ = n_ + 2;  // one more cell than the word, for the band's right guard
    rows_.assign((max_depth_ + 1) * width_, kOver);
    path_.assign(max_depth_ + 1, 0);
    folded_path_.assign(max_depth_ + 1, 0);
    for (std::size_t j = 0; j <= n_ && j <= std::size_t(max_); ++j) rows_[j] = std::uint8_t(j);
    rules_at_.assign(n_ + 1, {});
    if (sounds_like)
      for (const SoundsLike& r : sounds_like_rules())
        for (std::size_t j = r.typed.size(); j <= n_; ++j)
          if (word_.substr(j - r.typed.size(), r.typed.size()) == r.typed) {
            rules_at_[j].push_back(&r);
            if (applicable_.empty() || applicable_.back() != &r) applicable_.push_back(&r);
          }
    row_least_.assign(max_depth_ + 1, 0);
    // The letters that can make a difference in row i: those of the word near the band,
    // and the last letter of a rule that applies there.
    relevant_.assign(max_depth_ + 1, {});
    for (std::size_t i = 1; i <= max_depth_; ++i) {
      const std::size_t lo = i > std::size_t(max_) + 1 ? i - std::size_t(max_) - 1 : 0;
      const std::size_t hi = std::min(n_, i + std::size_t(max_));
      for (std::size_t j = lo; j < hi; ++j) relevant_[i][std::uint8_t(word_[j])] = true;
      for (const SoundsLike* r : applicable_)
        for (char c : r->intended) relevant_[i][std::uint8_t(c)] = true;
    }
    const auto& f = fold_table();
    fold_ = f.data();
  }

  void run(const TSubDictionary& sub) {
    nodes_ = sub.NodeArea().data();
    links_ = sub.LinkArea().data();
    const std::string& letters = sub.FirstLetters();
    std::array<bool, 256> seen{};
    for (std::size_t p = 0; p < letters.size(); ++p) {
      const auto ch = std::uint8_t(letters[p]);
      if (seen[ch]) continue;  // the first occurrence of a letter counts
      seen[ch] = true;
      visit(sub.FirstLetterRecords()[p], 0);
    }
  }

 private:
  static constexpr std::uint8_t kOver = 255;

  std::uint8_t* row(std::size_t i) { return rows_.data() + i * width_; }
  std::size_t band_lo(std::size_t i) const { return i > std::size_t(max_) ? i - std::size_t(max_) : 0; }
  std::size_t band_hi(std::size_t i) const { return std::min(n_, i + std::size_t(max_)); }

  // The node at depth (its letter is the path's character depth, from 0).
  void visit(std::uint32_t record, std::size_t depth) {
    path_[depth] = dct::Char(record);
    folded_path_[depth] = fold_[dct::Char(record)];
    const std::size_t i = depth + 1;
    if (!fill_row(i)) return;
    if (dct::IsWordEnd(record) && band_hi(i) == n_ && row(i)[n_] <= max_)
      out_.push_back(Match{std::string(reinterpret_cast<const char*>(path_.data()), i), row(i)[n_]});
    if (i >= max_depth_) return;
    const unsigned k = dct::Kind(record);
    const std::uint32_t r = dct::Ref(record);
    if (k == 0) return;
    if (k == 1) {
      visit(nodes_[r], i);
      return;
    }
    const bool others = unmatched_row_within(i + 1);
    const auto& relevant = relevant_[i + 1];
    const std::uint8_t* p = links_ + r;
    unsigned count = k;
    if (k == 7) count = *p++;
    for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) {
      const std::uint32_t child = nodes_[LoadLE16(p)];
      if (others || relevant[fold_[dct::Char(child)]]) visit(child, i);
    }
  }

  // Whether row i for a letter that matches nothing would stay within the bound.
  bool unmatched_row_within(std::size_t i) {
    if (i > max_depth_) return false;
    const std::uint8_t* prev = row(i - 1);
    const std::size_t lo = band_lo(i), hi = band_hi(i);
    int left = lo == 0 ? int(i) : kOver;  // the cell before the band
    if (lo == 0 && left <= max_) return true;
    for (std::size_t j = std::max<std::size_t>(lo, 1); j <= hi; ++j) {
      const int v = std::min({prev[j - 1] + 1, prev[j] + 1, left + 1});
      if (v <= max_) return true;
      left = v;
    }
    return false;
  }

  // Row i from the rows above it; false when every cell of the band is over the bound.
  bool fill_row(std::size_t i) {
    const std::uint8_t* prev = row(i - 1);
    std::uint8_t* cur = row(i);
    const std::uint8_t ch = folded_path_[i - 1];
    const std::size_t lo = band_lo(i), hi = band_hi(i);
    int least = kOver;
    if (lo == 0) {
      cur[0] = std::uint8_t(std::min<std::size_t>(i, kOver));
      least = cur[0];
    } else {
      cur[lo - 1] = kOver;
    }
    cur[hi + 1] = kOver;
    for (std::size_t j = std::max<std::size_t>(lo, 1); j <= hi; ++j) {
      const auto w = std::uint8_t(word_[j - 1]);
      int v = prev[j - 1] + (w != ch);
      v = std::min({v, prev[j] + 1, cur[j - 1] + 1});
      if (i >= 2 && j >= 2 && w == folded_path_[i - 2] && std::uint8_t(word_[j - 2]) == ch)
        v = std::min(v, row(i - 2)[j - 2] + 1);
      for (const SoundsLike* rule : rules_at_[j]) {
        const std::size_t a = rule->intended.size();
        if (a > i || std::uint8_t(rule->intended.back()) != ch) continue;
        bool same = true;
        for (std::size_t q = 0; q + 1 < a && same; ++q)
          same = folded_path_[i - a + q] == std::uint8_t(rule->intended[q]);
        if (same) v = std::min(v, row(i - a)[j - rule->typed.size()] + 1);
      }
      cur[j] = std::uint8_t(std::min<int>(v, kOver));
      least = std::min(least, v);
    }
    row_least_[i] = std::uint8_t(std::min<int>(least, kOver));
    return least <= max_ || rule_under_way(i);
  }

  // A sounds-like rule reaches back over several letters, so a path whose row is over
  // the bound still goes on while it spells the start of a rule that could bring it back.
  bool rule_under_way(std::size_t i) const {
    for (const SoundsLike* rule : applicable_) {
      const std::size_t a = rule->intended.size();
      for (std::size_t t = 1; t < a && t < i; ++t) {
        if (row_least_[i - t] + 1 > max_) continue;
        bool same = true;
        for (std::size_t q = 0; q < t && same; ++q) same = folded_path_[i - t + q] == std::uint8_t(rule->intended[q]);
        if (same) return true;
      }
    }
    return false;
  }

  std::string_view word_;
  std::size_t n_;
  int max_;
  std::vector<Match>& out_;
  std::size_t max_depth_ = 0, width_ = 0;
  std::vector<std::uint8_t> rows_, path_, folded_path_;
  std::vector<std::vector<const SoundsLike*>> rules_at_;
  std::vector<const SoundsLike*> applicable_;  // the rules whose typed side is in the word
  std::vector<std::uint8_t> row_least_;        // the least cell of each row's band
  std::vector<std::array<bool, 256>> relevant_;
  const std::uint8_t* fold_ = nullptr;
  const std::uint32_t* nodes_ = nullptr;
  const std::uint8_t* links_ = nullptr;
};

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(fold(std::uint8_t(c)));
  return out;
}

bool is_upper(char c) { return fold(std::uint8_t(c)) != std::uint8_t(c); }

// How the typed word is written: all capitals (two letters or more), a capital first,
// or as it comes.
enum class Shape { Plain, Capitalised, Capitals };

Shape shape_of(std::string_view word) {
  int letters = 0, upper = 0;
  for (char c : word) {
    const std::string one(1, c);
    if (AnsiLowerCase(one) != AnsiUpperCase(one)) {
      ++letters;
      upper += is_upper(c);
    }
  }
  if (letters >= 2 && upper == letters) return Shape::Capitals;
  if (!word.empty() && is_upper(word[0])) return Shape::Capitalised;
  return Shape::Plain;
}

std::string in_shape(const std::string& word, Shape shape) {
  if (shape == Shape::Capitals) return AnsiUpperCase(word);
  if (shape == Shape::Capitalised && !word.empty()) return AnsiUpperCase(word.substr(0, 1)) + word.substr(1);
  return word;
}

// The cost the frequency class adds: nothing for the commonest words.
double rarity(const WordFrequencies& frequencies, std::string_view word) {
  if (frequencies.empty()) return 0;
  switch (frequencies.size_class(word)) {
    case 10: return 0;
    case 20: return 0.05;
    case 35: return 0.15;
    case 40: return 0.2;
    case 50: return 0.3;
    case 55: return 0.4;
    case 60: return 0.5;
    case 70: return 0.65;
    case 80: return 0.85;
    default: return 1.0;
  }
}

constexpr double kSoundsTheSame = 0.3;
constexpr double kNameForPlainWord = 0.3;
constexpr double kSplit = 0.8;

}  // namespace

void SearchWithin(const TDictionary& dict, std::string_view word, int max_edits, bool sounds_like,
                  std::vector<Match>& out) {
  if (word.empty() || word.size() > dct::kMaxWordLength || max_edits < 0) return;
  const std::string w = folded(word);
  Search search(w, max_edits, sounds_like, out);
  for (const auto& sub : dict.SubDictionaries()) search.run(*sub);
}

struct RankedSuggester::Source {
  const TDictionary* dictionary = nullptr;
  std::string file_name;
  WordFrequencies frequencies;
};

RankedSuggester::RankedSuggester() = default;
RankedSuggester::~RankedSuggester() = default;

void RankedSuggester::use(const std::vector<const TDictionary*>& dictionaries) {
  std::vector<std::unique_ptr<Source>> next;
  for (const TDictionary* d : dictionaries) {
    auto it =
        std::find_if(sources_.begin(), sources_.end(), [&](const auto& s) { return s && s->file_name == d->FileName; });
    if (it != sources_.end()) {
      next.push_back(std::move(*it));
    } else {
      next.push_back(std::make_unique<Source>());
      next.back()->file_name = d->FileName;
      next.back()->frequencies.load(WordFrequencies::side_file(d->FileName));
    }
    next.back()->dictionary = d;
  }
  sources_ = std::move(next);
}

const WordFrequencies& RankedSuggester::frequencies(std::size_t i) const { return sources_.at(i)->frequencies; }

std::vector<Suggestion> RankedSuggester::suggest(std::string_view word) const {
  std::vector<Suggestion> out;
  if (word.empty() || word.size() > options.max_length || options.max_results == 0) return out;
  const std::string typed = folded(word);
  const Shape shape = shape_of(word);
  const bool typed_plain = !is_upper(word[0]);
  const std::string typed_key = sound_key(typed);

  std::unordered_map<std::string, double> best;
  const auto offer = [&](std::string candidate, double cost) {
    auto [it, added] = best.try_emplace(std::move(candidate), cost);
    if (!added && cost < it->second) it->second = cost;
  };

  // Short words have too many neighbours two edits away to rank: one edit first.
  const int edits = typed.size() <= 3 ? 1 : 2;
  std::vector<Match> matches;
  for (const auto& source : sources_) {
    if (!source->dictionary->Loaded()) continue;
    matches.clear();
    SearchWithin(*source->dictionary, typed, edits, options.sounds_like, matches);
    if (matches.empty() && edits < 2) SearchWithin(*source->dictionary, typed, 2, options.sounds_like, matches);
    for (const Match& m : matches) {
      const std::string lower = folded(m.word);
      if (lower == typed && m.word == std::string(word)) continue;
      double cost = typing_cost(lower, typed) + rarity(source->frequencies, m.word);
      if (sound_key(lower) == typed_key) cost -= kSoundsTheSame;
      if (typed_plain && is_upper(m.word[0])) cost += kNameForPlainWord;
      offer(in_shape(m.word, shape), cost);
    }
    if (!options.split_words) continue;
    // Two words run together: both halves words of this dictionary, one letter only
    // for "a" and "I".
    const TDictionary& d = *source->dictionary;
    for (std::size_t k = 1; k < typed.size(); ++k) {
      std::string a = typed.substr(0, k), b = typed.substr(k);
      if (a == "i") a = "I";
      if ((a.size() == 1 && a != "a" && a != "I") || (b.size() == 1 && b != "a")) continue;
      if (!d.exists(a) || !d.exists(b)) continue;
      const double cost = kSplit + rarity(source->frequencies, a) + rarity(source->frequencies, b);
      offer(in_shape(a + " " + b, shape), cost);
    }
  }
  out.reserve(best.size());
  for (auto& [w, cost] : best) out.push_back(Suggestion{w, cost});
  std::sort(out.begin(), out.end(), [](const Suggestion& x, const Suggestion& y) {
    return x.cost != y.cost ? x.cost < y.cost : x.word < y.word;
  });
  if (out.size() > options.max_results) out.resize(options.max_results);
  return out;
}

}  // namespace lx::ranked
