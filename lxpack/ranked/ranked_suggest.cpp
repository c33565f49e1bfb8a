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

// Letters a to z (as letter_key compares them: é is e) as bits 0 to 25; any other
// character as bit 26.
constexpr std::uint32_t kAllLetters = (1u << 27) - 1;
inline std::uint32_t letter_bit(std::uint8_t key) { return key >= 'a' && key <= 'z' ? 1u << (key - 'a') : 1u << 26; }
// The bits a letter of the graph stands for below a node: its own, and for ß, æ and œ the
// letters a spelling rule matches to it ("ss", "ae", "oe"), so that the masks stay a
// lower bound with those rules (ä is a already, and the e of "ae" costs the edit the
// rule does).
inline std::uint32_t path_bits(std::uint8_t key) {
  switch (key) {
    case 0xDF: return letter_bit(key) | letter_bit('s');
    case 0xE6: return letter_bit(key) | letter_bit('a') | letter_bit('e');
    case 0x9C: return letter_bit(key) | letter_bit('o') | letter_bit('e');
    default: return letter_bit(key);
  }
}

template <typename F>
void ForEachChild(const std::uint8_t* links, std::uint32_t record, F&& f) {
  const unsigned k = dct::Kind(record);
  const std::uint32_t r = dct::Ref(record);
  if (k == 0) return;
  if (k == 1) {
    f(r);
    return;
  }
  const std::uint8_t* p = links + r;
  unsigned count = k;
  if (k == 7) count = *p++;
  for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) f(std::uint32_t(LoadLE16(p)));
}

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
    key_ = key_table().data();
    fold_ = fold_table().data();
    keyed_.resize(n_);
    for (std::size_t p = 0; p < n_; ++p) keyed_[p] = char(key_[std::uint8_t(word_[p])]);
    rules_at_.assign(n_ + 1, {});
    for (const SoundsLike& r : sounds_like_rules()) {
      if (!sounds_like && !r.spelling) continue;
      for (std::size_t j = r.typed.size(); j <= n_; ++j)
        if (word_.substr(j - r.typed.size(), r.typed.size()) == r.typed) {
          rules_at_[j].push_back(&r);
          if (applicable_.empty() || applicable_.back() != &r) applicable_.push_back(&r);
          sounds_applicable_ = sounds_applicable_ || !r.spelling;
        }
    }
    row_least_.assign(max_depth_ + 1, 0);
    has_rules_.assign(n_ + 1, 0);
    for (std::size_t j = 0; j <= n_; ++j) has_rules_[j] = !rules_at_[j].empty();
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
    word_bits_.assign(n_, 0);
    for (std::size_t p = 0; p < n_; ++p) word_bits_[p] = letter_bit(std::uint8_t(keyed_[p]));
  }

  // masks: the letters below each node of sub (LetterMasks), or null for no such pruning.
  // Only dictionary words whose first letter is the word's first or second (a letter
  // typed too many at the start, or the first two swapped), or that a sounds-like rule
  // starts the word with ("ph" for "f"): the wider searches leave out a wrong first
  // letter, the rarest of mistakes, and so most of the graph.
  void keep_first_letter() {
    first_allowed_.fill(false);
    first_allowed_[std::uint8_t(keyed_[0])] = true;
    if (n_ > 1) first_allowed_[std::uint8_t(keyed_[1])] = true;
    for (const SoundsLike* r : applicable_)
      if (word_.substr(0, r->typed.size()) == r->typed) first_allowed_[key_[std::uint8_t(r->intended[0])]] = true;
  }

  void run(const TSubDictionary& sub, const std::vector<std::uint32_t>* masks) {
    nodes_ = sub.NodeArea();
    links_ = sub.LinkArea().data();
    // A sounds-like rule matches typed letters the dictionary's path lacks ("f" by "ph");
    // a spelling rule's letters are in the masks (path_bits).
    masks_ = !sounds_applicable_ && masks ? masks->data() : nullptr;
    const std::string& letters = sub.FirstLetters();
    std::array<bool, 256> seen{};
    for (std::size_t p = 0; p < letters.size(); ++p) {
      const auto ch = std::uint8_t(letters[p]);
      if (seen[ch]) continue;  // the first occurrence of a letter counts
      seen[ch] = true;
      if (!first_allowed_[key_[ch]]) continue;
      const std::uint32_t first = sub.FirstLetterRecords()[p];
      visit(first, masks_ ? below(first) : kAllLetters, 0);
    }
  }

 private:
  static constexpr std::uint8_t kOver = 255;

  std::uint8_t* row(std::size_t i) { return rows_.data() + i * width_; }
  std::size_t band_lo(std::size_t i) const { return i > std::size_t(max_) ? i - std::size_t(max_) : 0; }
  std::size_t band_hi(std::size_t i) const { return std::min(n_, i + std::size_t(max_)); }

  // The node at depth (its letter is the path's character depth, from 0).
  // letters: those on the paths below the node (kAllLetters when not known).
  void visit(std::uint32_t record, std::uint32_t letters, std::size_t depth) {
    path_[depth] = dct::Char(record);
    folded_path_[depth] = fold_[dct::Char(record)];
    const std::size_t i = depth + 1;
    if (!fill_row(i)) return;
    if (dct::IsWordEnd(record) && band_hi(i) == n_ && row(i)[n_] <= max_)
      out_.push_back(Match{std::string(reinterpret_cast<const char*>(path_.data()), i), row(i)[n_]});
    if (i >= max_depth_ || !rest_reachable(i, letters)) return;
    const unsigned k = dct::Kind(record);
    const std::uint32_t r = dct::Ref(record);
    if (k == 0) return;
    if (k == 1) {
      visit(nodes_[r], masks_ ? masks_[r] : kAllLetters, i);
      return;
    }
    const bool others = unmatched_row_within(i + 1);
    const auto& relevant = relevant_[i + 1];
    const std::uint8_t* p = links_ + r;
    unsigned count = k;
    if (k == 7) count = *p++;
    for (const std::uint8_t* end = p + 2 * count; p < end; p += 2) {
      const std::uint16_t index = LoadLE16(p);
      const std::uint32_t child = nodes_[index];
      if (others || relevant[fold_[dct::Char(child)]]) visit(child, masks_ ? masks_[index] : kAllLetters, i);
    }
  }

  // The letters below a node record: its children's and theirs.
  std::uint32_t below(std::uint32_t record) const {
    std::uint32_t letters = 0;
    ForEachChild(links_, record,
                 [&](std::uint32_t index) { letters |= path_bits(key_[dct::Char(nodes_[index])]) | masks_[index]; });
    return letters;
  }

  // Whether some cell of row i can still end within the bound: each letter of the rest
  // of the word that no path below the node holds needs an edit of its own.
  bool rest_reachable(std::size_t i, std::uint32_t letters) const {
    if (!masks_) return true;
    const std::uint8_t* cur = rows_.data() + i * width_;
    const std::size_t lo = band_lo(i), hi = band_hi(i);
    int missing = 0;
    for (std::size_t j = n_;; --j) {
      if (j <= hi && cur[j] + missing <= max_) return true;
      if (j == lo || missing > max_) return false;
      missing += (word_bits_[j - 1] & ~letters) != 0;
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
    const std::uint8_t before = i >= 2 ? folded_path_[i - 2] : 0;  // never a letter
    const std::uint8_t* above = i >= 2 ? row(i - 2) : nullptr;
    const auto* w = reinterpret_cast<const std::uint8_t*>(word_.data());
    for (std::size_t j = std::max<std::size_t>(lo, 1); j <= hi; ++j) {
      int v = prev[j - 1] + (w[j - 1] != ch);
      v = std::min(v, prev[j] + 1);
      v = std::min(v, cur[j - 1] + 1);
      if (w[j - 1] == before && j >= 2 && w[j - 2] == ch) v = std::min(v, above[j - 2] + 1);
      if (!has_rules_[j]) {
        cur[j] = std::uint8_t(std::min(v, int(kOver)));
        least = std::min(least, v);
        continue;
      }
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

  std::string_view word_;  // folded: each letter is one edit from another, accents too
  std::string keyed_;       // each letter's letter_key, for the masks and the first letter
  std::size_t n_;
  int max_;
  std::vector<Match>& out_;
  std::size_t max_depth_ = 0, width_ = 0;
  std::vector<std::uint8_t> rows_, path_, folded_path_;
  std::vector<std::vector<const SoundsLike*>> rules_at_;
  std::vector<const SoundsLike*> applicable_;  // the rules whose typed side is in the word
  bool sounds_applicable_ = false;             // one of them is a sounds-like rule
  std::vector<std::uint8_t> row_least_;        // the least cell of each row's band
  std::vector<std::uint8_t> has_rules_;        // whether rules_at_[j] holds any
  std::vector<std::array<bool, 256>> relevant_;
  const std::uint8_t* fold_ = nullptr;
  const std::uint8_t* key_ = nullptr;
  std::vector<std::uint32_t> word_bits_;  // each letter's bit
  const std::uint32_t* masks_ = nullptr;
  std::array<bool, 256> first_allowed_ = [] {
    std::array<bool, 256> all{};
    all.fill(true);
    return all;
  }();
  NodeRecords nodes_;
  const std::uint8_t* links_ = nullptr;
};

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(fold(std::uint8_t(c)));
  return out;
}

bool is_upper(char c) { return fold(std::uint8_t(c)) != std::uint8_t(c); }

// Whether a capital follows the first letter ("EH", "t'EH", "McDonald").
bool capitals_inside(std::string_view word) {
  for (std::size_t i = 1; i < word.size(); ++i)
    if (is_upper(word[i])) return true;
  return false;
}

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

// Whether a and b are at most two edits apart (a letter inserted, deleted or replaced,
// or two neighbours swapped).
bool within_two_edits(std::string_view a, std::string_view b) {
  constexpr std::size_t kLongest = 63;  // longer words than the engine takes
  if (a.size() > b.size() + 2 || b.size() > a.size() + 2 || b.size() > kLongest) return false;
  std::array<int, kLongest + 1> before{}, row{}, next{};
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = int(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    next[0] = int(i);
    int least = next[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      int d = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
      next[j] = d;
      least = std::min(least, d);
    }
    if (least > 2) return false;
    std::swap(before, row);
    std::swap(row, next);
  }
  return row[b.size()] <= 2;
}

double class_rarity(std::uint8_t size_class) {
  switch (size_class) {
    case 10: return 0;
    case 20: return 0.125;
    case 35: return 0.375;
    case 40: return 0.5;
    case 50: return 0.75;
    case 55: return 1.0;
    case 60: return 1.25;
    case 70: return 1.625;
    case 80: return 2.125;
    default: return 2.5;
  }
}

// The cost the frequency prior adds: nothing for the commonest words, about two ordinary
// edits for the rarest. With corpus levels, half the size class's cost and a fifth of an
// edit per tenfold that the word is rarer than 1 in 100 words (level 140), three at most;
// a word the corpus lacks counts as level 60, 1 in a million. (Weights chosen as those
// of word_costs.cpp.)
constexpr double kCommon = 140, kUnseen = 60;
// How many tenfolds rarer than 1 in 100 words a corpus level is.
double tenfolds_rarer(std::uint8_t level) { return std::max(0.0, kCommon - (level ? double(level) : kUnseen)) / 20; }

// A side file with corpus levels but no size classes (the languages without SCOWL's
// lists): the level alone, a quarter of an edit per tenfold, two edits at most.
constexpr double kLevelAlonePerTenfold = 0.25, kLevelAloneMost = 2;

// The two frequency priors of a candidate, from one look-up of its entry.
//   rank: the cost the candidate's frequency adds to its place in the list.
//   stop: the prior by which the search decides to go on (the size class alone, as the
//     stop thresholds below were set on it): the corpus level ranks, but it would make the
//     wider searches run for most words without finding better. Without classes, none:
//     the cost of the mistake alone decides, as for a dictionary without a side file.
struct Priors {
  double rank = 0, stop = 0;
};

Priors priors(const WordFrequencies& frequencies, std::string_view word) {
  if (frequencies.empty()) return {};
  const WordFrequencies::Standing standing = frequencies.standing(word);
  if (!frequencies.has_classes())
    return {frequencies.has_levels() ? std::min(kLevelAloneMost, kLevelAlonePerTenfold * tenfolds_rarer(standing.level))
                                     : 0,
            0};
  const double by_class = class_rarity(standing.size_class);
  if (!frequencies.has_levels()) return {by_class, by_class};
  constexpr double kClassWeight = 0.5, kPerTenfold = 0.2, kMost = 3;
  return {kClassWeight * by_class + std::min(kMost, kPerTenfold * tenfolds_rarer(standing.level)), by_class};
}

constexpr double kSoundsTheSame = 0.2;
constexpr double kNameForPlainWord = 0.3;
// A word written with capitals after its first letter ("EH", "t'EH", "McDonald") for a
// word typed without any: an abbreviation or a name, rarely what a lower-case word meant.
constexpr double kCapitalsForPlainWord = 1.0;
constexpr double kSplit = 1.0;
// A best correction one edit away that costs no more than this ends the search there.
constexpr double kOneEditEnough = 0.3;
// Words of this length or more whose best correction costs more than kDeepBelow are
// searched within three edits too.
constexpr std::size_t kDeepLength = 6;
constexpr double kDeepBelow = 0.9;
// Words of this length or more with no correction within three edits are searched within
// four, keeping the first letter ("unnessecarry").
constexpr std::size_t kDeepestLength = 9;
// A regular ending on an irregular word ("runned"), and on a verb whose past is itself.
constexpr double kIrregularForm = 0.3;
constexpr double kUnchangedPast = 0.8;

// A regular ending put on a word whose form is irregular ("runned" for ran, "childs" for
// children, "gooder" for better) or that takes none ("splitted" for split), and -ys or
// -yed for -ies or -ied ("entrys", "tryed"): the corrections, each with its cost (the
// prior not yet added). folded is the typed word in lower case, which no dictionary
// holds.
std::vector<std::pair<std::string, double>> InflectionSlips(const TDictionary& d, const WordFrequencies& f,
                                                             const std::string& folded) {
  std::vector<std::pair<std::string, double>> out;
  const std::size_t n = folded.size();
  const auto ends = [&](std::string_view tail) { return n > tail.size() + 1 && folded.ends_with(tail); };
  const auto doubled = [&](std::size_t tail) { return n >= tail + 3 && folded[n - tail - 1] == folded[n - tail - 2]; };
  const auto offer_forms = [&](const std::string& base, char kind) {
    bool any = false;
    if (!d.exists(base)) return any;
    for (const std::string& form : f.irregular_forms(base, kind)) {
      if (kind == 'v' && (form.ends_with("ing") || form.ends_with("s"))) continue;
      if (kind == 'a' && form.ends_with("st") != folded.ends_with("st")) continue;  // better or best
      if (d.exists(form)) out.emplace_back(form, kIrregularForm), any = true;
    }
    return any;
  };
  if (ends("ed")) {
    const std::string stem = folded.substr(0, n - 2);
    bool any = offer_forms(stem, 'v') || offer_forms(folded.substr(0, n - 1), 'v');
    if (doubled(2)) any = offer_forms(folded.substr(0, n - 3), 'v') || any;
    // A verb in -t or -d whose past is itself ("splitted", "spreaded", "reseted").
    const std::string self = doubled(2) ? folded.substr(0, n - 3) : stem;
    if (!any && (self.ends_with("t") || self.ends_with("d")) && d.exists(self)) out.emplace_back(self, kUnchangedPast);
  }
  if (ends("s")) {
    offer_forms(folded.substr(0, n - 1), 'n');
    if (ends("es")) offer_forms(folded.substr(0, n - 2), 'n');
  }
  if (ends("er") || ends("est")) {
    const std::size_t tail = ends("er") ? 2 : 3;
    offer_forms(folded.substr(0, n - tail), 'a');
    if (doubled(tail)) offer_forms(folded.substr(0, n - tail - 1), 'a');
  }
  const auto consonant_y = [&](std::size_t tail) {
    return n >= tail + 2 && folded[n - tail] == 'y' && !is_vowel(std::uint8_t(folded[n - tail - 1]));
  };
  if (ends("ys") && consonant_y(2)) {
    const std::string ies = folded.substr(0, n - 2) + "ies";
    if (d.exists(ies)) out.emplace_back(ies, kIrregularForm);
  }
  if (ends("yed") && consonant_y(3)) {
    const std::string ied = folded.substr(0, n - 3) + "ied";
    if (d.exists(ied)) out.emplace_back(ied, kIrregularForm);
  }
  return out;
}

}  // namespace

LetterMasks::LetterMasks(const TDictionary& dict) {
  const auto& key = key_table();
  for (const auto& sub : dict.SubDictionaries()) {
    const NodeRecords nodes = sub->NodeArea();
    const std::uint8_t* links = sub->LinkArea().data();
    Sub out;
    out.fingerprint = fingerprint(*sub);
    out.masks.assign(nodes.size(), 0);
    // Depth first without recursion (a damaged file may hold long chains or cycles; a
    // node met again while open gets every letter, which only prunes less).
    std::vector<std::uint8_t> state(nodes.size(), 0);  // 0 new, 1 open, 2 done
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> stack;
    const auto children = [&](std::uint32_t index) {
      std::vector<std::uint32_t> list;
      ForEachChild(links, nodes[index], [&](std::uint32_t c) { list.push_back(c); });
      return list;
    };
    for (std::uint32_t start = 0; start < nodes.size(); ++start) {
      if (state[start]) continue;
      state[start] = 1;
      stack.emplace_back(start, children(start));
      while (!stack.empty()) {
        auto& [index, pending] = stack.back();
        if (!pending.empty()) {
          const std::uint32_t c = pending.back();
          pending.pop_back();
          if (state[c] == 0) {
            state[c] = 1;
            stack.emplace_back(c, children(c));
          }
          continue;
        }
        std::uint32_t letters = 0;
        ForEachChild(links, nodes[index], [&](std::uint32_t c) {
          letters |= path_bits(key[dct::Char(nodes[c])]) | (state[c] == 2 ? out.masks[c] : kAllLetters);
        });
        out.masks[index] = letters;
        state[index] = 2;
        stack.pop_back();
      }
    }
    subs_.push_back(std::move(out));
  }
}

std::uint64_t LetterMasks::fingerprint(const TSubDictionary& sub) {
  // The sizes and records sampled across the node area: a reload of the same file gives
  // the same, another file almost never. A mask of another graph of the same size could
  // only prune wrongly, never read outside the masks.
  const NodeRecords nodes = sub.NodeArea();
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(nodes.size());
  mix(sub.LinkArea().size());
  for (std::size_t k = 0; k < 64 && !nodes.empty(); ++k) mix(nodes[k * nodes.size() / 64]);
  return h;
}

bool LetterMasks::fits(const TDictionary& dict) const {
  const auto& subs = dict.SubDictionaries();
  if (subs.size() != subs_.size()) return false;
  for (std::size_t s = 0; s < subs.size(); ++s)
    if (subs[s]->NodeArea().size() != subs_[s].masks.size() || fingerprint(*subs[s]) != subs_[s].fingerprint)
      return false;
  return true;
}

void SearchWithin(const TDictionary& dict, std::string_view word, int max_edits, bool sounds_like,
                  std::vector<Match>& out, const LetterMasks* masks, bool first_letter_kept) {
  if (word.empty() || word.size() > dct::kMaxWordLength || max_edits < 0) return;
  if (masks && !masks->fits(dict)) masks = nullptr;
  const std::string w = folded(word);
  Search search(w, max_edits, sounds_like, out);
  if (first_letter_kept) search.keep_first_letter();
  const auto& subs = dict.SubDictionaries();
  for (std::size_t s = 0; s < subs.size(); ++s) search.run(*subs[s], masks ? &masks->of(s) : nullptr);
}

struct RankedSuggester::Source {
  const TDictionary* dictionary = nullptr;
  std::string file_name;
  WordFrequencies frequencies;
  Keyboard keyboard = Keyboard::Qwerty;  // of the dictionary's language
  std::unique_ptr<LetterMasks> masks;  // made for the dictionary as loaded now
  const LetterMasks* current_masks() {
    if (!masks || !masks->fits(*dictionary)) masks = std::make_unique<LetterMasks>(*dictionary);
    return masks.get();
  }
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
      next.back()->keyboard = keyboard_of(d->FileName);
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
  const bool typed_inner_lower = !capitals_inside(word);
  // What the candidate's own capitals cost a word typed with fewer.
  const auto case_cost = [&](const std::string& candidate) {
    return (typed_plain && is_upper(candidate[0]) ? kNameForPlainWord : 0) +
           (typed_inner_lower && capitals_inside(candidate) ? kCapitalsForPlainWord : 0);
  };
  const std::string typed_key = sound_key(typed);

  std::unordered_map<std::string, double> best;
  // The search goes on by the cost with the size class alone as the prior (stop_cost):
  // the corpus level ranks, but leaves when to stop as the classes set it.
  double least_stop = 1e9;
  const auto offer = [&](std::string candidate, double cost, double stop_cost) {
    least_stop = std::min(least_stop, stop_cost);
    auto [it, added] = best.try_emplace(std::move(candidate), cost);
    if (!added && cost < it->second) it->second = cost;
  };

  const auto rank = [&](const Source& source, const std::vector<Match>& matches) {
    for (const Match& m : matches) {
      const std::string lower = folded(m.word);
      if (lower == typed && m.word == std::string(word)) continue;
      double cost = typing_cost(lower, typed, source.keyboard);
      if (sound_key(lower) == typed_key) cost -= kSoundsTheSame;
      cost += case_cost(m.word);
      const Priors prior = priors(source.frequencies, m.word);
      offer(in_shape(m.word, shape), cost + prior.rank, cost + prior.stop);
    }
  };

  // One edit first. Two only when that found nothing likely: a correction two edits
  // away costs more than a cheap single slip to a common word, and short words have too
  // many neighbours two edits away to rank. The two-edit walk keeps the first letter
  // (SearchWithin's first_letter_kept), which leaves most of the graph unvisited.
  std::vector<Match> matches;
  for (const auto& source : sources_) {
    if (!source->dictionary->Loaded()) continue;
    matches.clear();
    SearchWithin(*source->dictionary, typed, 1, options.sounds_like, matches, source->current_masks());
    rank(*source, matches);
  }
  for (const auto& source : sources_)
    if (source->dictionary->Loaded())
      for (const auto& [candidate, cost] : InflectionSlips(*source->dictionary, source->frequencies, typed)) {
        const Priors prior = priors(source->frequencies, candidate);
        offer(in_shape(candidate, shape), cost + prior.rank, cost + prior.stop);
      }
  const bool wider = typed.size() <= 3 ? best.empty() : least_stop > kOneEditEnough;
  for (const auto& source : sources_) {
    if (!source->dictionary->Loaded()) continue;
    if (wider) {
      matches.clear();
      SearchWithin(*source->dictionary, typed, 2, options.sounds_like, matches, source->current_masks(), true);
      rank(*source, matches);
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
      const Priors first = priors(source->frequencies, a), second = priors(source->frequencies, b);
      offer(in_shape(a + " " + b, shape), kSplit + first.rank + second.rank, kSplit + first.stop + second.stop);
    }
  }
  // A long word with no likely correction within two edits: three, where the words are
  // long enough to stay few ("nessecarily").
  if (options.deep_search && typed.size() >= kDeepLength && least_stop > kDeepBelow)
    for (const auto& source : sources_) {
      if (!source->dictionary->Loaded()) continue;
      matches.clear();
      SearchWithin(*source->dictionary, typed, 3, options.sounds_like, matches, source->current_masks());
      rank(*source, matches);
    }
  if (options.deep_search && typed.size() >= kDeepestLength && best.empty())
    for (const auto& source : sources_) {
      if (!source->dictionary->Loaded()) continue;
      matches.clear();
      SearchWithin(*source->dictionary, typed, 4, options.sounds_like, matches, source->current_masks(), true);
      rank(*source, matches);
    }
  // The user's own words are few: each is compared with the word typed.
  for (const std::string& w : own_words) {
    const std::string lower = folded(w);
    if (w.empty() || lower == typed || !within_two_edits(lower, typed)) continue;
    double cost = typing_cost(lower, typed, sources_.empty() ? Keyboard::Qwerty : sources_.front()->keyboard);
    if (sound_key(lower) == typed_key) cost -= kSoundsTheSame;
    cost += case_cost(w);
    offer(in_shape(w, shape), cost, cost);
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
