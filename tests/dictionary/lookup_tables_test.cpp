// The lookups' tables (first two letters, fast nodes, the sub-dictionary of a first
// letter) and the load's check of the child lists, against the plain rules: the first
// letter searched in FirstLetters, each child found by a scan of its list in stored order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "../support/dict_fixture.h"
#include "refused_file.h"
#include "host/core/binary_fields.h"
#include "host/core/code_page.h"
#include "host/core/errors.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx {
namespace {

using testing::ScratchDir;

// ExistsLength of one sub-dictionary by the plain rules.
std::uint16_t PlainLength(const TSubDictionary& sub, std::string_view word, bool& is_word) {
  is_word = false;
  const std::size_t p = word.empty() ? std::string::npos : sub.FirstLetters().find(word[0]);
  if (p == std::string::npos) return 0;
  const NodeRecords nodes = sub.NodeArea();
  const std::span<const std::uint8_t> links = sub.LinkArea();
  std::uint32_t record = sub.FirstLetterRecords()[p];
  const std::size_t limit = std::min(word.size(), dct::kMaxWordLength);
  std::size_t n = 1;
  for (; n < limit; ++n) {
    const unsigned k = dct::Kind(record);
    const std::uint32_t r = dct::Ref(record);
    std::size_t count = 0, at = r;
    if (k == 1) count = 1;
    if (k >= 2) count = k == 7 ? links[at++] : k;
    bool found = false;
    for (std::size_t i = 0; i < count && !found; ++i) {
      const std::uint32_t child = nodes[k == 1 ? r : LoadLE16(&links[at + 2 * i])];
      found = dct::Char(child) == std::uint8_t(word[n]);
      if (found) record = child;
    }
    if (!found) return std::uint16_t(n);
  }
  if (n < word.size()) return std::uint16_t(n);
  is_word = dct::IsWordEnd(record);
  return std::uint16_t(n);
}

// Every probe answers as the plain rules over all sub-dictionaries say.
void ExpectPlainAnswers(const TDictionary& d, const std::vector<std::string>& probes) {
  for (const std::string& w : probes) {
    bool plain_word = false;
    std::uint16_t plain = 0;
    bool plain_exists = false;
    for (const auto& sub : d.SubDictionaries()) {
      bool is_word;
      const std::uint16_t n = PlainLength(*sub, w, is_word);
      plain = std::max(plain, n);
      plain_word = plain_word || is_word;
      plain_exists = plain_exists || (is_word && w.size() <= dct::kMaxWordLength);
      bool sub_word = !is_word;
      ASSERT_EQ(sub->ExistsLength(w, sub_word), n) << w;
      ASSERT_EQ(sub_word, is_word) << w;
      ASSERT_EQ(sub->exists(w), is_word && w.size() <= dct::kMaxWordLength) << w;
    }
    bool is_word = !plain_word;
    ASSERT_EQ(d.ExistsLength(w, is_word), plain) << w;
    ASSERT_EQ(is_word, plain_word) << w;
    ASSERT_EQ(d.exists(w), plain_exists) << w;
  }
}

// The words, each with the near misses a checker asks about: prefixes, endings added,
// letters swapped, left out, replaced, and the capitalised and lower-case forms.
std::vector<std::string> Probes(const std::vector<std::string>& words, const std::string& alphabet, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> probes = {"", std::string(300, 'e')};
  for (const std::string& w : words) {
    probes.push_back(w);
    for (std::size_t n = 1; n < w.size() && n < 6; ++n) probes.push_back(w.substr(0, n));
    probes.push_back(w + "s");
    probes.push_back(w + alphabet[rng() % alphabet.size()]);
    probes.push_back(AnsiUpperCase(w.substr(0, 1)) + w.substr(1));
    probes.push_back(AnsiLowerCase(w));
    if (w.size() > 2) {
      std::string x = w;
      const std::size_t i = rng() % (x.size() - 1);
      std::swap(x[i], x[i + 1]);
      probes.push_back(x);
      x = w;
      x[rng() % x.size()] = alphabet[rng() % alphabet.size()];
      probes.push_back(x);
      probes.push_back(w.substr(0, 2) + w.substr(3));
    }
  }
  return probes;
}

TEST(LookupTables, RealListAnswersAsThePlainRules) {
  const std::string source = "/usr/share/dict/american-english-large";
  if (!FileExists(source)) GTEST_SKIP() << "needs " << source;
  ScratchDir dir;
  TDictionary d(testing::compile_text(dir, ReadFileBytes(source), "en.dct"));
  ASSERT_TRUE(d.load());
  ASSERT_GT(d.SubDictionaries().size(), 1u);
  // Every 7th word of the list (as the dictionary holds it, in Windows-1252).
  std::vector<std::string> words;
  const std::string text = ReadFileBytes(source);
  std::size_t line = 0;
  for (std::size_t a = 0; a < text.size();) {
    std::size_t b = text.find('\n', a);
    if (b == std::string::npos) b = text.size();
    std::string w;
    if (line++ % 7 == 0 && Utf8ToCp1252(text.substr(a, b - a), w) && !w.empty()) words.push_back(w);
    a = b + 1;
  }
  ExpectPlainAnswers(d, Probes(words, d.CharacterSet(), 11));
}

// More than 64 characters, so that some lists hold characters of a rank beyond the
// masks; nodes of seven and more children at every depth of the tables.
TEST(LookupTables, ManyCharactersAndDeepFanOut) {
  ScratchDir dir;
  std::string alphabet;
  for (int c = 'a'; c <= 'z'; ++c) alphabet += char(c);
  for (int c = 'A'; c <= 'Z'; ++c) alphabet += char(c);
  for (int c = 0xC0; c <= 0xFF; ++c) alphabet += char(c);
  std::vector<std::string> words;
  std::mt19937 rng(5);
  for (char a : std::string("abcxyz\xE9"))
    for (char b : std::string("aeiou\xFC")) {
      words.push_back(std::string(1, a) + b);
      for (int i = 0; i < 40; ++i) {
        std::string w = std::string(1, a) + b;
        const int len = 1 + int(rng() % 6);
        for (int k = 0; k < len; ++k)  // mostly common letters, some rare ones
          w += rng() % 8 ? alphabet[rng() % 26] : alphabet[rng() % alphabet.size()];
        words.push_back(w);
      }
    }
  TDictionary d(testing::compile_words(dir, words, "many.dct", 3000));
  ASSERT_TRUE(d.load());
  ASSERT_GT(d.CharacterSet().size(), 64u);
  ExpectPlainAnswers(d, Probes(words, alphabet, 3));
}

// The dictionary-wide character set in reverse: no child list is in its order any more,
// so no fast node may be taken, and the answers stay the same.
TEST(LookupTables, ListsOutOfTheCharacterSetsOrder) {
  ScratchDir dir;
  std::vector<std::string> words;
  for (const char* head : {"st", "ca", "pr"})
    for (char c = 'a'; c <= 'p'; ++c)
      for (const char* tail : {"", "e", "ed", "ing", "s", "ter", "ly", "on", "al"})
        words.push_back(head + std::string(1, c) + tail);
  std::string bytes = ReadFileBytes(testing::compile_words(dir, words));
  const std::size_t c = std::uint8_t(bytes[dct::kHeaderSize + 1]);
  std::reverse(bytes.begin() + dct::kHeaderSize + 2, bytes.begin() + dct::kHeaderSize + 2 + std::ptrdiff_t(c));
  const std::string path = dir.file("reversed.dct");
  WriteFileAtomically(path, bytes);
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  for (const std::string& w : words) EXPECT_TRUE(d.exists(w)) << w;
  ExpectPlainAnswers(d, Probes(words, "abcdefghijklmnopqrstuvwxyz", 9));
}

// Two dictionaries' blocks in one file, their first letters overlapping: a word is
// found in either, and ExistsLength takes the longest path of both.
TEST(LookupTables, FirstLetterInSeveralSubDictionaries) {
  ScratchDir dir;
  const std::string a = ReadFileBytes(testing::compile_words(dir, {"cat", "car", "dog"}, "a.dct"));
  const std::string b = ReadFileBytes(testing::compile_words(dir, {"catalogue", "cow", "eel"}, "b.dct"));
  auto blocks = [](const std::string& file) {
    return file.substr(dct::kHeaderSize + 2 + std::uint8_t(file[dct::kHeaderSize + 1]));
  };
  const std::string letters = "acdeglortuw";
  const std::string both =
      a.substr(0, dct::kHeaderSize) + '\x02' + char(letters.size()) + letters + blocks(a) + blocks(b);
  const std::string path = dir.file("both.dct");
  WriteFileAtomically(path, both);
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  ASSERT_EQ(d.SubDictionaries().size(), 2u);
  for (const char* w : {"cat", "car", "dog", "catalogue", "cow", "eel"}) EXPECT_TRUE(d.exists(w)) << w;
  bool is_word = false;
  EXPECT_EQ(d.ExistsLength("catalog", is_word), 7);
  EXPECT_FALSE(is_word);
  EXPECT_EQ(d.ExistsLength("cats", is_word), 3);
  EXPECT_FALSE(is_word);
  ExpectPlainAnswers(d, Probes({"cat", "car", "dog", "catalogue", "cow", "eel", "ca", "cx"}, letters, 1));
  d.unload();
  EXPECT_FALSE(d.exists("cat"));
  EXPECT_EQ(d.ExistsLength("cat", is_word), 0);
}

// A hand-made file: header, character set, one sub-dictionary whose first letter 'a' has
// the record first.
std::string Handmade(const std::vector<std::uint32_t>& nodes, const std::string& links, std::uint32_t first) {
  std::string out(dct::kHeaderSize, ' ');
  out += '\x01';
  out += '\x04';
  out += "abcd";
  AppendLE32(out, std::uint32_t(nodes.size()));
  AppendLE32(out, std::uint32_t(links.size()));
  for (std::uint32_t n : nodes) AppendLE32(out, n);
  out += links;
  out += '\x01';
  out += 'a';
  AppendLE32(out, first);
  return out;
}

std::string Indices(std::initializer_list<unsigned> list, int count_byte = -1) {
  std::string out;
  if (count_byte >= 0) out += char(count_byte);
  for (unsigned i : list) AppendLE16(out, std::uint16_t(i));
  return out;
}

TEST(LookupTables, ChildListsInAnyOrderAreRead) {
  // Node 1 ('a') lists 2 and 4 at offset 4; node 4 ('d') lists 2 and 3 at offset 0: the
  // lists do not follow the order of their nodes, as the compiler would write them.
  ScratchDir dir;
  const std::uint32_t a = dct::MakeRecord('a', true, 2, 4);
  const std::string path = dir.file("order.dct");
  WriteFileAtomically(path, Handmade({dct::MakeRecord(0, false, 1, 1), a, dct::MakeRecord('b', true, 0, 0),
                                      dct::MakeRecord('c', true, 0, 0), dct::MakeRecord('d', true, 2, 0)},
                                     Indices({2, 3}) + Indices({2, 4}), a));
  TDictionary d(path);
  ASSERT_TRUE(d.load());
  for (const char* w : {"a", "ab", "ad", "adb", "adc"}) EXPECT_TRUE(d.exists(w)) << w;
  for (const char* w : {"ac", "abb", "add", "adcb"}) EXPECT_FALSE(d.exists(w)) << w;
}

TEST(LookupTables, DamagedListsInTheCompilersLayoutAreRefused) {
  // Laid out as the compiler writes: node 1 ('a') has seven children (nodes 2 to 8), whose
  // list has a count byte; node 2 ('b') two (nodes 3 and 4) right after it.
  const std::uint32_t a = dct::MakeRecord('a', true, 7, 0);
  auto file = [&](const std::string& seven, const std::string& two, std::uint32_t b_ref = 15) {
    std::vector<std::uint32_t> nodes = {dct::MakeRecord(0, false, 1, 1), a, dct::MakeRecord('b', true, 2, b_ref)};
    for (int i = 3; i <= 8; ++i) nodes.push_back(dct::MakeRecord(std::uint8_t('a' + i), true, 0, 0));
    return Handmade(nodes, seven + two, a);
  };
  ScratchDir dir;
  const std::string path = dir.file("laid-out.dct");
  WriteFileAtomically(path, file(Indices({2, 3, 4, 5, 6, 7, 8}, 7), Indices({3, 4})));
  {
    TDictionary good(path);
    ASSERT_TRUE(good.load());
    for (const char* w : {"a", "ab", "abd", "abe", "ai"}) EXPECT_TRUE(good.exists(w)) << w;
    EXPECT_FALSE(good.exists("abf"));
  }
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"index of the long list out of range", file(Indices({2, 3, 4, 5, 6, 7, 9}, 7), Indices({3, 4}))},
      {"index after the count byte out of range", file(Indices({2, 3, 4, 5, 6, 7, 8}, 7), Indices({3, 900}))},
      {"count byte beyond the link area", file(Indices({2, 3, 4, 5, 6, 7, 8}, 10), Indices({3, 4}))},
      {"short list beyond the link area", file(Indices({2, 3, 4, 5, 6, 7, 8}, 7), Indices({3}))},
  };
  for (const Case& c : cases) testing::ExpectRefusedWhole(path, c.bytes, c.what);
}

}  // namespace
}  // namespace lx
