/*
 * Checks TDictionary's suggestions against reference_suggest, which builds every candidate in full
 * and tests it with exists(). Each coverage method enabled in Coverages runs in the order of the
 * given span and appends the candidates that are words. Duplicates are skipped. The list stops
 * growing once its count passes MaxSuggestions. The fixed cases pin down the edge rules of each
 * method and of the limit.
 */
#include <gtest/gtest.h>

#include <random>

#include "../support/dict_fixture.h"
#include "host/core/code_page.h"
#include "host/core/string_list.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx {
namespace {

using testing::ScratchDir;

// The suggestion rules written out plainly: every candidate built in full and tested
// with exists().
void reference_suggest(const TDictionary& d, const std::string& w, TStringList& list,
                       std::span<const TCoverageMethod> order) {
  const std::size_t n = w.size();
  // An empty word or an unloaded dictionary appends nothing.
  if (!d.Loaded() || n == 0) return;
  bool full = false;
  auto add = [&](const std::string& x, bool test) {
    if (full || (test && !d.exists(x)) || list.IndexOf(x) >= 0) return;
    list.Add(x);
    // full is set only after an append, so the list can reach MaxSuggestions + 1: with a limit of
    // 2 it ends with 3 entries.
    full = list.Count() > d.MaxSuggestions;
  };
  const std::string& cs = d.CharacterSet();
  for (TCoverageMethod m : order) {
    // The span fixes the order of the methods; Coverages only switches each one on or off.
    if (!d.Coverages.Contains(m)) continue;
    switch (m) {
      case c_diff_case:
        // One letter is flipped at a time, and only A-Z and a-z, so "CAT" yields "cAT", "CaT" and
        // "CAt" and never "cat".
        for (std::size_t i = 0; i < n; ++i) {
          std::string x = w;
          if (x[i] >= 'a' && x[i] <= 'z')
            x[i] = char(x[i] - 32);
          else if (x[i] >= 'A' && x[i] <= 'Z')
            x[i] = char(x[i] + 32);
          else
            continue;
          add(x, true);
        }
        break;
      case c_2_transposed:
        for (std::size_t i = 0; i + 1 < n; ++i) {
          std::string x = w;
          std::swap(x[i], x[i + 1]);
          add(x, true);
        }
        break;
      case c_2_transposed_3rd:
        // Swaps letters two apart: "tac" gives "cat".
        for (std::size_t i = 0; n > 2 && i + 2 < n; ++i) {
          std::string x = w;
          std::swap(x[i], x[i + 2]);
          add(x, true);
        }
        break;
      case c_1_missing:
        // i starts at 1, so no letter is inserted before the first one ("pple" never gives
        // "apple"); i == n appends at the end.
        for (std::size_t i = 1; i <= n; ++i)
          for (char c : cs) add(w.substr(0, i) + c + w.substr(i), true);
        break;
      case c_1_wrong:
        // Replacing a letter with itself rebuilds the word, so a correct word suggests itself.
        for (std::size_t i = 0; i < n; ++i)
          for (char c : cs) {
            std::string x = w;
            x[i] = c;
            add(x, true);
          }
        break;
      case c_1_extra:
        for (std::size_t i = 0; i < n; ++i) add(w.substr(0, i) + w.substr(i + 1), true);
        break;
      case c_2_extra:
        // Only for words longer than four letters. t lacks letter i and loses one more letter, so
        // "scatt" yields "cat".
        for (std::size_t i = 0; n > 4 && i < n; ++i) {
          const std::string t = w.substr(0, i) + w.substr(i + 1);
          for (std::size_t j = 0; j + 1 < n; ++j) add(t.substr(0, j) + t.substr(j + 1), true);
        }
        break;
      case c_split_words:
        // Both parts have at least two letters. Each part is already checked with exists(), so the
        // spaced form is added without a test: "thecat" gives "the cat".
        for (std::size_t k = 2; n > 3 && k + 2 <= n; ++k)
          if (d.exists(w.substr(0, k)) && d.exists(w.substr(k))) add(w.substr(0, k) + " " + w.substr(k), false);
        break;
    }
  }
}

// Takes every step-th line and keeps those that convert from UTF-8 to the code page.
std::vector<std::string> read_words(const std::string& path, std::size_t step) {
  std::vector<std::string> words;
  TStringList list;
  list.LoadFromFile(path);
  for (int i = 0; i < list.Count(); i += int(step)) {
    std::string w;
    if (Utf8ToCp1252(list[i], w)) words.push_back(w);
  }
  return words;
}

TEST(Suggest, MatchesThePlainRulesOnARealDictionary) {
  const std::string source = "/usr/share/dict/american-english-large";
  if (!FileExists(source)) GTEST_SKIP() << "needs " << source;
  ScratchDir dir;
  TDictionary d(testing::compile_text(dir, ReadFileBytes(source), "en.dct"));
  ASSERT_TRUE(d.load());
  ASSERT_GT(d.SubDictionaries().size(), 1u);  // both sub-dictionaries take part

  std::mt19937 rng(2024);
  std::vector<std::string> probes = {
      "", "a", "teh", "wrold", "recieve", "thecat", "Xylophon", "qqqq", "Zurich", "resume", std::string(300, 'e')};
  // Each sampled word gets one random deletion, insertion, replacement or swap of neighbours.
  for (const std::string& w : read_words(source, 97)) {
    std::string x = w;
    const std::size_t i = rng() % x.size();
    switch (rng() % 4) {
      case 0: x.erase(i, 1); break;
      case 1: x.insert(i, 1, char('a' + rng() % 26)); break;
      case 2: x[i] = char('a' + rng() % 26); break;
      default:
        if (i + 1 < x.size()) std::swap(x[i], x[i + 1]);
    }
    probes.push_back(x);
  }
  const TCoverageMethods subsets[] = {kAllCoverages, TCoverageMethods{c_1_wrong, c_split_words},
                                      TCoverageMethods{c_2_extra, c_diff_case, c_1_missing}};
  for (int max : {30, 5, 100000}) {
    for (TCoverageMethods cov : subsets) {
      d.MaxSuggestions = max;
      d.Coverages = cov;
      // With the large limit, only every seventh probe is checked, to keep the run short.
      for (std::size_t p = 0; p < probes.size(); p += (max == 100000 ? 7 : 1)) {
        for (auto order :
             {std::span<const TCoverageMethod>(kSuggestOrder), std::span<const TCoverageMethod>(kOrdinalOrder)}) {
          TStringList got, want;
          d.SuggestInOrder(probes[p], got, order);
          reference_suggest(d, probes[p], want, order);
          ASSERT_EQ(got.ToVector(), want.ToVector()) << probes[p] << " max " << max;
        }
      }
    }
  }
}

class SuggestRules : public ::testing::Test {
 protected:
  void SetUp() override {
    d_.FileName =
        testing::compile_words(dir_, {"cat", "cats", "act", "at", "the", "apple", "scat", "\xC9t\xE9", "chat"});
    ASSERT_TRUE(d_.load());
  }
  // Sets the methods, seeds the list with start, runs Suggest and returns the list as it ends.
  std::vector<std::string> suggest(const std::string& word, TCoverageMethods cov, std::vector<std::string> start = {}) {
    d_.Coverages = cov;
    TStringList list;
    for (auto& s : start) list.Add(s);
    d_.Suggest(word, list);
    return list.ToVector();
  }
  ScratchDir dir_;
  TDictionary d_{""};
};

TEST_F(SuggestRules, OrderAndMethods) {
  using V = std::vector<std::string>;
  struct Case {
    const char* word;
    TCoverageMethods cov;
    V want;
  } cases[] = {
      {"", kAllCoverages, {}},
      {"cat", kAllCoverages, {"act", "chat", "cats", "cat", "at"}},
      {"cta", kAllCoverages, {"cat"}},
      {"pple", {c_1_missing}, {}},       // nothing is inserted before the first letter
      {"cat", {c_1_wrong}, {"cat"}},     // the word itself, by replacing a letter with itself
      {"\xE9t\xE9", {c_diff_case}, {}},  // only A-Z and a-z switch case
      {"CAT", {c_diff_case}, {}},        // one letter at a time
      {"at", {c_2_transposed_3rd, c_2_extra, c_split_words}, {}},
      {"thecat", {c_split_words}, {"the cat"}},
      {"scatt", {c_2_extra}, {"cat"}},
  };
  for (const Case& c : cases) EXPECT_EQ(suggest(c.word, c.cov), c.want) << c.word;
}

// Because the limit is checked after each append, a limit of 0 still gives one entry, and a list
// already past the limit gains exactly one more.
TEST_F(SuggestRules, LimitIsTestedAfterEachAppend) {
  d_.MaxSuggestions = 0;
  EXPECT_EQ(suggest("cat", kAllCoverages).size(), 1u);
  d_.MaxSuggestions = 2;
  EXPECT_EQ(suggest("cat", kAllCoverages).size(), 3u);
  // A list already over the limit gains at most one entry; entries are never reordered.
  EXPECT_EQ(suggest("cat", kAllCoverages, {"x", "y", "z"}), (std::vector<std::string>{"x", "y", "z", "act"}));
  // An entry differing only in case keeps the candidate out.
  d_.MaxSuggestions = 30;
  // The list's IndexOf treats "CAT" as already holding "cat", so the candidate is not added.
  EXPECT_EQ(suggest("cta", {c_2_transposed}, {"CAT"}), (std::vector<std::string>{"CAT"}));
}

// After unload, Suggest adds nothing even though the methods would find words.
TEST_F(SuggestRules, UnloadedDictionaryAppendsNothing) {
  d_.unload();
  EXPECT_TRUE(suggest("cta", kAllCoverages).empty());
}

}  // namespace
}  // namespace lx
