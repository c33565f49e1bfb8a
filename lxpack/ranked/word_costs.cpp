#include "lxpack/ranked/word_costs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/core/code_page.h"

namespace lx::ranked {
namespace {

// Each rule changes the length by one letter at most, as the plain edits do, so a
// dictionary prefix i letters long is at least |i - j| edits from the word's first j.
// The spelt-out letters (German ß as ss, umlauts as ae, oe, ue; æ, œ) cost less than a
// sound: they are the standard spelling where the letter cannot be typed.
constexpr SoundsLike kSoundsLike[] = {
    {"ph", "f"},
    {"f", "ph"},
    {"gh", "f"},
    {"qu", "kw"},
    {"x", "ks"},
    {"ks", "x"},
    {"tion", "shun"},
    {"cian", "shun"},
    {"\xDF", "ss", 0.15, true},  // ß
    {"\xE4", "ae", 0.25, true},  // ä
    {"\xF6", "oe", 0.25, true},  // ö
    {"\xFC", "ue", 0.25, true},  // ü
    {"\xE6", "ae", 0.25, true},  // æ
    {"\x9C", "oe", 0.25, true},  // œ
};

// The accented lower-case letters of Windows-1252 and their letters without the accent.
constexpr std::string_view kAccented = "\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFF\x9A\x9E";
constexpr std::string_view kBare = "aaaaaaceeeeiiiinoooooouuuuyysz";
static_assert(kAccented.size() == kBare.size());

// Folding, vowels and the keyboard, built once.
struct Tables {
  std::array<std::uint8_t, 256> fold{}, key{};
  std::array<bool, 256> vowel{};
  std::array<std::array<std::array<bool, 256>, 256>, 4> near{};
  Tables() {
    for (int c = 0; c < 256; ++c) {
      const std::string s = AnsiLowerCase(std::string(1, char(c)));
      fold[std::size_t(c)] = s.size() == 1 ? std::uint8_t(s[0]) : std::uint8_t(c);
    }
    for (int c = 0; c < 256; ++c) {
      const std::size_t at = kAccented.find(char(fold[std::size_t(c)]));
      key[std::size_t(c)] = at == std::string_view::npos ? fold[std::size_t(c)] : std::uint8_t(kBare[at]);
    }
    for (int c = 0; c < 256; ++c)
      if (std::string_view("aeiouy").find(char(key[std::size_t(c)])) != std::string_view::npos ||
          c == 0xE6 || c == 0x9C)
        vowel[std::size_t(c)] = fold[std::size_t(c)] == c;
    // Each keyboard's rows of letters (Windows-1252), in the order of Keyboard, and how
    // far each row is shifted right of the one above.
    const std::string_view layouts[4][3] = {
        {"qwertyuiop", "asdfghjkl", "zxcvbnm"},
        {"qwertzuiop\xFC", "asdfghjkl\xF6\xE4", "yxcvbnm"},
        {"azertyuiop", "qsdfghjklm\xF9", "wxcvbn"},
        {"qwertyuiop", "asdfghjkl\xF1", "zxcvbnm"},
    };
    const double shift[] = {0, 0.25, 0.75};
    for (int k = 0; k < 4; ++k) {
      const auto& rows = layouts[k];
      for (int r1 = 0; r1 < 3; ++r1)
        for (std::size_t c1 = 0; c1 < rows[r1].size(); ++c1)
          for (int r2 = 0; r2 < 3; ++r2)
            for (std::size_t c2 = 0; c2 < rows[r2].size(); ++c2) {
              const double dx = double(c1) + shift[r1] - double(c2) - shift[r2];
              const int dy = r1 - r2;
              if ((dy == 0 && std::abs(dx) == 1) || (std::abs(dy) == 1 && std::abs(dx) < 1))
                near[std::size_t(k)][std::uint8_t(rows[r1][c1])][std::uint8_t(rows[r2][c2])] = true;
            }
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

bool sounds_alike(std::uint8_t a, std::uint8_t b) {
  constexpr std::string_view pairs[] = {"ck", "cs", "sz", "gj", "kq", "mn", "dt", "bp", "fv", "sc"};
  for (std::string_view p : pairs)
    if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
  return false;
}

// An accent left out, added or changed (e for é, é for è, n for ñ).
constexpr double kAccent = 0.3;

double substitute(std::uint8_t a, std::uint8_t b, Keyboard keyboard) {
  if (a == b) return 0;
  if (letter_key(a) == letter_key(b)) return kAccent;
  if (is_vowel(a) && is_vowel(b)) return 0.75;
  if (keyboard_neighbours(a, b, keyboard)) return 0.6;
  if (sounds_alike(a, b)) return 0.7;
  return 1.0;
}

// The weights were chosen on generated typing mistakes and half of a list of observed
// misspellings (bench/ranked_bench.cpp), and checked on the other half.
constexpr double kSwap = 0.45;
constexpr double kFirstLetter = 0.3;  // added to an edit at the start of the word
constexpr std::size_t kMaxCosted = 64;

}  // namespace

std::span<const SoundsLike> sounds_like_rules() { return kSoundsLike; }
std::uint8_t fold(std::uint8_t c) { return tables().fold[c]; }
const std::array<std::uint8_t, 256>& fold_table() { return tables().fold; }
std::uint8_t letter_key(std::uint8_t c) { return tables().key[c]; }
const std::array<std::uint8_t, 256>& key_table() { return tables().key; }
bool is_vowel(std::uint8_t c) { return tables().vowel[c]; }
bool keyboard_neighbours(std::uint8_t a, std::uint8_t b, Keyboard keyboard) {
  return tables().near[std::size_t(keyboard)][a][b];
}

Keyboard keyboard_of(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto language = [&](std::string_view code) {
    return name.size() > 2 && name.substr(0, 2) == code && (name[2] == '_' || name[2] == '-' || name[2] == '.');
  };
  if (language("de")) return Keyboard::Qwertz;
  if (language("fr")) return Keyboard::Azerty;
  if (language("es")) return Keyboard::SpanishQwerty;
  return Keyboard::Qwerty;
}

double typing_cost(std::string_view intended, std::string_view typed, Keyboard keyboard) {
  const std::size_t m = intended.size(), n = typed.size();
  if (m > kMaxCosted || n > kMaxCosted) return double(std::max(m, n));
  // The rules whose both sides occur in the words: the only ones the table can use.
  std::array<const SoundsLike*, std::size(kSoundsLike)> rules{};
  std::size_t rule_count = 0;
  for (const SoundsLike& r : kSoundsLike)
    if (intended.find(r.intended) != std::string_view::npos && typed.find(r.typed) != std::string_view::npos)
      rules[rule_count++] = &r;
  const auto I = [&](std::size_t i) { return std::uint8_t(intended[i - 1]); };
  const auto T = [&](std::size_t j) { return std::uint8_t(typed[j - 1]); };
  std::array<std::array<double, kMaxCosted + 1>, kMaxCosted + 1> d;
  for (std::size_t i = 0; i <= m; ++i) {
    for (std::size_t j = 0; j <= n; ++j) {
      if (i == 0 && j == 0) {
        d[0][0] = 0;
        continue;
      }
      double best = 1e9;
      if (i > 0 && j > 0) {
        double c = substitute(I(i), T(j), keyboard);
        if (c > kAccent && i == 1 && j == 1) c += kFirstLetter;
        best = std::min(best, d[i - 1][j - 1] + c);
      }
      if (i > 0) {  // a letter of the intended word left out
        const std::uint8_t c = I(i);
        // One of a double (the commonest misspelling), a vowel, another letter: all
        // cheaper than a letter too many, as people drop letters more often.
        // An apostrophe left out is as cheap as a double: "lhomme" for l'homme.
        double cost = (i >= 2 && I(i - 1) == c) || (i < m && I(i + 1) == c) ? 0.35 : c == '\'' ? 0.35 : is_vowel(c) ? 0.5 : 0.55;
        if (j == 0) cost += kFirstLetter;
        best = std::min(best, d[i - 1][j] + cost);
      }
      if (j > 0) {  // a letter typed too many
        const std::uint8_t c = T(j);
        // Typed twice, a neighbouring key pressed too, or any other letter.
        double cost = 0.85;
        if ((j >= 2 && T(j - 1) == c) || (j < n && T(j + 1) == c))
          cost = 0.4;
        else if ((j >= 2 && keyboard_neighbours(T(j - 1), c, keyboard)) ||
                 (j < n && keyboard_neighbours(T(j + 1), c, keyboard)))
          cost = 0.65;
        if (i == 0) cost += kFirstLetter;
        best = std::min(best, d[i][j - 1] + cost);
      }
      if (i >= 2 && j >= 2 && I(i) == T(j - 1) && I(i - 1) == T(j) && I(i) != I(i - 1))
        best = std::min(best, d[i - 2][j - 2] + kSwap + (i == 2 ? kFirstLetter / 2 : 0));
      for (std::size_t k = 0; k < rule_count; ++k) {
        const SoundsLike& r = *rules[k];
        const std::size_t a = r.intended.size(), b = r.typed.size();
        if (a <= i && b <= j && intended.substr(i - a, a) == r.intended && typed.substr(j - b, b) == r.typed)
          best = std::min(best, d[i - a][j - b] + r.cost);
      }
      d[i][j] = best;
    }
  }
  return d[m][n];
}

std::string sound_key(std::string_view s) {
  std::string key;
  const auto at = [&](std::size_t i) -> std::uint8_t { return i < s.size() ? std::uint8_t(s[i]) : 0; };
  const auto soft = [](std::uint8_t c) { return c == 'e' || c == 'i' || c == 'y'; };
  const auto emit = [&](char code) {
    if (key.empty() || key.back() != code) key.push_back(code);
  };
  std::size_t i = 0;
  if (s.size() >= 2) {  // silent first letters
    const std::string_view start = s.substr(0, 2);
    if (start == "kn" || start == "gn" || start == "pn" || start == "wr" || start == "ps") i = 1;
  }
  for (; i < s.size(); ++i) {
    const std::uint8_t c = at(i), next = at(i + 1);
    switch (c) {
      case 'a':
      case 'e':
      case 'i':
      case 'o':
      case 'u':
      case 'y':
        if (key.empty()) emit('A');
        break;
      case 'b':
        if (!(i > 0 && at(i - 1) == 'm' && next == 0)) emit('B');
        break;
      case 'c':
        if (next == 'h') {
          emit('X');
          ++i;
        } else {
          emit(soft(next) ? 'S' : 'K');
        }
        break;
      case 'd': emit(next == 'g' && soft(at(i + 2)) ? 'J' : 'T'); break;
      case 'g':
        if (next == 'h') {
          if (at(i + 2) == 0) emit('F');  // enough, tough
          ++i;
        } else {
          emit(soft(next) ? 'J' : 'K');
        }
        break;
      case 'h':
        if (is_vowel(next) && (i == 0 || is_vowel(at(i - 1)))) emit('H');
        break;
      case 'p':
        if (next == 'h') {
          emit('F');
          ++i;
        } else {
          emit('P');
        }
        break;
      case 'q': emit('K'); break;
      case 's':
        if (next == 'h' || (next == 'i' && (at(i + 2) == 'o' || at(i + 2) == 'a'))) {
          emit('X');
          if (next == 'h') ++i;
        } else {
          emit('S');
        }
        break;
      case 't':
        if (next == 'h') {
          emit('0');
          ++i;
        } else if (next == 'i' && (at(i + 2) == 'o' || at(i + 2) == 'a')) {
          emit('X');
        } else if (!(next == 'c' && at(i + 2) == 'h')) {
          emit('T');
        }
        break;
      case 'v': emit('F'); break;
      case 'w':
        if (is_vowel(next)) emit('W');
        break;
      case 'x':
        emit('K');
        emit('S');
        break;
      case 'z': emit('S'); break;
      default:
        if (c >= 'a' && c <= 'z') emit(char(c - 32));
        break;
    }
  }
  return key;
}

}  // namespace lx::ranked
