#include "tools/lxwords/affix_expand.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "host/core/code_page.h"
#include "host/core/text_functions.h"

namespace lx::words {

namespace {

using Flag = std::uint32_t;
using Flags = std::vector<Flag>;  // sorted
enum class FlagType { Char, Utf8, Long, Num };

std::u32string Decode(std::string_view s, bool latin1) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = latin1 ? 0 : DecodeUtf8(s, i, cp);
    if (n == 0) {
      out += char32_t(std::uint8_t(s[i]));  // Latin-1, or a stray byte read as such
      ++i;
    } else {
      out += cp;
      i += n;
    }
  }
  return out;
}

std::string Encode(std::u32string_view w) {
  std::string out;
  for (char32_t c : w) AppendUtf8(out, c);
  return out;
}

bool Has(const Flags& flags, Flag f) { return f && std::binary_search(flags.begin(), flags.end(), f); }

Flags Union(Flags a, const Flags& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  return a;
}

// The flags written in text, read as the FLAG line says.
Flags ParseFlags(std::u32string_view text, FlagType type) {
  Flags out;
  switch (type) {
    case FlagType::Char:
    case FlagType::Utf8:  // the text is decoded already: one code point a flag
      for (char32_t c : text) out.push_back(Flag(c));
      break;
    case FlagType::Long:
      for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(Flag(text[i]) << 16 | Flag(text[i + 1]));
      break;
    case FlagType::Num: {
      Flag n = 0;
      bool any = false;
      for (char32_t c : text) {
        if (c >= U'0' && c <= U'9') {
          n = n * 10 + Flag(c - U'0');
          any = true;
        } else if (any) {
          out.push_back(n);
          n = 0;
          any = false;
        }
      }
      if (any) out.push_back(n);
      break;
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// One element of an affix condition: a character, a set ("[aeiou]"), a set's complement
// ("[^aeiou]") or any character (".").
struct CondElem {
  std::u32string set;
  bool negated = false;
  bool Matches(char32_t c) const { return (set.find(c) != std::u32string::npos) != negated; }
};

std::vector<CondElem> ParseCondition(std::u32string_view text) {
  std::vector<CondElem> out;
  if (text == U".") return out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    CondElem e;
    if (text[i] == U'.') {
      e.negated = true;
    } else if (text[i] == U'[') {
      std::size_t j = i + 1;
      if (j < text.size() && text[j] == U'^') {
        e.negated = true;
        ++j;
      }
      const std::size_t close = text.find(U']', j);
      if (close == std::u32string_view::npos) throw std::runtime_error("an affix condition without its ]");
      e.set = std::u32string(text.substr(j, close - j));
      i = close;
    } else {
      e.set = std::u32string(1, text[i]);
    }
    out.push_back(std::move(e));
  }
  return out;
}

struct Affix {
  std::u32string strip, add;
  Flags cont;
  std::vector<CondElem> cond;
};

struct AffixClass {
  bool cross = false;
  std::vector<Affix> entries;
};

struct AffixFile {
  FlagType flag_type = FlagType::Char;
  bool latin1 = false;
  bool full_strip = false;
  Flag forbidden = 0, need_affix = 0, only_in_compound = 0, circumfix = 0;
  std::map<Flag, AffixClass> prefixes, suffixes;
  std::vector<Flags> aliases;  // AF: the flag sets a number stands for, from 1

  // The flags of a dictionary entry or an affix: an alias's number where AF lines exist.
  Flags FlagsOf(std::u32string_view text) const {
    if (aliases.empty()) return ParseFlags(text, flag_type);
    std::size_t n = 0;
    for (char32_t c : text) {
      if (c < U'0' || c > U'9' || n > aliases.size()) return {};
      n = n * 10 + std::size_t(c - U'0');
    }
    return n >= 1 && n <= aliases.size() ? aliases[n - 1] : Flags();
  }
};

std::vector<std::u32string> Fields(std::u32string_view line) {
  std::vector<std::u32string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == U' ' || line[i] == U'\t')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != U' ' && line[j] != U'\t') ++j;
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

Flag OneFlag(const std::u32string& text, FlagType type) {
  const Flags f = ParseFlags(text, type);
  return f.empty() ? 0 : f.front();
}

AffixFile ParseAffixFile(std::string_view aff) {
  AffixFile file;
  // SET and FLAG come first in every dictionary Debian ships, but they are looked for
  // before anything else is read, so their place does not matter.
  ForEachLine(aff, [&](std::string_view line, std::size_t) {
    const auto f = Fields(Decode(line, true));
    if (f.size() < 2) return;
    const std::string key = Encode(f[0]), value = Encode(f[1]);
    if (key == "SET") {
      if (value == "ISO8859-1" || value == "ISO-8859-1")
        file.latin1 = true;
      else if (value != "UTF-8")
        throw std::runtime_error("the affix file's character set " + value + " is not read (UTF-8 or ISO8859-1)");
    } else if (key == "FLAG") {
      file.flag_type = value == "long" ? FlagType::Long : value == "num" ? FlagType::Num : FlagType::Utf8;
    }
  });
  std::uint64_t number = 0;
  bool alias_count_seen = false;
  ForEachLine(aff, [&](std::string_view raw, std::size_t) {
    ++number;
    const auto f = Fields(Decode(raw, file.latin1));
    if (f.empty() || f[0].empty() || f[0][0] == U'#') return;
    const std::string key = Encode(f[0]);
    auto where = [&] { return "affix file line " + std::to_string(number); };
    if (key == "FULLSTRIP") file.full_strip = true;
    if (f.size() < 2) return;
    if (key == "FORBIDDENWORD") file.forbidden = OneFlag(f[1], file.flag_type);
    if (key == "NEEDAFFIX" || key == "PSEUDOROOT") file.need_affix = OneFlag(f[1], file.flag_type);
    if (key == "ONLYINCOMPOUND") file.only_in_compound = OneFlag(f[1], file.flag_type);
    if (key == "CIRCUMFIX") file.circumfix = OneFlag(f[1], file.flag_type);
    if (key == "AF") {  // the first AF line gives the number of sets, each further one a set
      if (alias_count_seen) file.aliases.push_back(ParseFlags(f[1], file.flag_type));
      alias_count_seen = true;
      return;
    }
    if (key != "PFX" && key != "SFX") return;
    auto& classes = key == "PFX" ? file.prefixes : file.suffixes;
    const Flag flag = OneFlag(f[1], file.flag_type);
    if (f.size() == 4 && (f[2] == U"Y" || f[2] == U"N")) {  // the class's header
      classes[flag].cross = f[2] == U"Y";
      return;
    }
    if (f.size() < 4) throw std::runtime_error(where() + ": an affix rule without strip, affix or condition");
    Affix a;
    if (f[2] != U"0") a.strip = f[2];
    std::u32string add = f[3];
    if (const auto slash = add.find(U'/'); slash != std::u32string::npos) {
      a.cont = file.FlagsOf(std::u32string_view(add).substr(slash + 1));
      add.resize(slash);
    }
    if (add != U"0") a.add = add;
    a.cond = ParseCondition(f.size() > 4 ? std::u32string_view(f[4]) : std::u32string_view(U"."));
    classes[flag].entries.push_back(std::move(a));
  });
  return file;
}

// Whether a may be taken off w at its end (a suffix) or its start (a prefix): w holds its
// strip text there (and more, unless FULLSTRIP) and its condition matches there.
bool AffixApplies(const Affix& a, const std::u32string& w, bool full_strip, bool at_end) {
  if (w.size() < a.strip.size() || (!full_strip && w.size() == a.strip.size())) return false;
  if (w.compare(at_end ? w.size() - a.strip.size() : 0, a.strip.size(), a.strip) != 0) return false;
  if (a.cond.size() > w.size()) return false;
  const std::size_t start = at_end ? w.size() - a.cond.size() : 0;
  for (std::size_t i = 0; i < a.cond.size(); ++i)
    if (!a.cond[i].Matches(w[start + i])) return false;
  return true;
}

bool SuffixApplies(const Affix& a, const std::u32string& w, bool full_strip) {
  return AffixApplies(a, w, full_strip, true);
}

bool PrefixApplies(const Affix& a, const std::u32string& w, bool full_strip) {
  return AffixApplies(a, w, full_strip, false);
}

class Expander {
 public:
  Expander(const AffixFile& file, const std::function<void(const std::string&)>& word) : f_(file), word_(word) {}

  void Root(const std::u32string& w, const Flags& flags) {
    ++stats.roots;
    if (Has(flags, f_.forbidden) || Has(flags, f_.only_in_compound)) return;
    if (!Has(flags, f_.need_affix)) Emit(w);
    Prefixes(w, flags, Flags(), false, false);
    ForAllowedSuffixes(flags, w, [&](const auto& cls, const Affix& a) {
      const std::u32string w1 = Applied(a, w, true);
      const bool circ = Has(a.cont, f_.circumfix);
      if (!circ && !Has(a.cont, f_.need_affix)) Emit(w1);
      // The prefixes the root allows combine with a cross-product suffix; the suffix's
      // own flags may allow more prefixes and a second suffix.
      Prefixes(w1, cls.cross ? Union(flags, a.cont) : a.cont, a.cont, true, circ);
      ForAllowedSuffixes(a.cont, w1, [&](const auto& cls2, const Affix& b) {
        const std::u32string w2 = Applied(b, w1, true);
        const bool circ2 = circ || Has(b.cont, f_.circumfix);
        if (!circ2 && !Has(b.cont, f_.need_affix)) Emit(w2);
        if (cls.cross && cls2.cross) Prefixes(w2, Union(flags, b.cont), b.cont, true, circ2);
      });
    });
  }

  AffixExpansionStats stats;

 private:
  bool Blocked(const Flags& cont) const { return Has(cont, f_.forbidden) || Has(cont, f_.only_in_compound); }

  // each(class, suffix) for every suffix of the classes whose flags are in allowed that
  // applies to w and is not forbidden or kept for compounds, in the file's order.
  template <class Each>
  void ForAllowedSuffixes(const Flags& allowed, const std::u32string& w, Each&& each) {
    for (const auto& [flag, cls] : f_.suffixes) {
      if (!Has(allowed, flag)) continue;
      for (const Affix& a : cls.entries)
        if (SuffixApplies(a, w, f_.full_strip) && !Blocked(a.cont)) each(cls, a);
    }
  }

  static std::u32string Applied(const Affix& a, const std::u32string& w, bool suffix) {
    return suffix ? w.substr(0, w.size() - a.strip.size()) + a.add : a.add + w.substr(a.strip.size());
  }

  // The prefixes of allowed on w; suffix_flags are the flags of the suffix w ends with
  // (a prefix may then only be a cross-product one unless the suffix itself allows it).
  void Prefixes(const std::u32string& w, const Flags& allowed, const Flags& suffix_flags, bool suffixed,
                bool circumfix_suffix) {
    for (const auto& [flag, cls] : f_.prefixes) {
      if (!Has(allowed, flag)) continue;
      if (suffixed && !cls.cross && !Has(suffix_flags, flag)) continue;
      for (const Affix& p : cls.entries) {
        if (!PrefixApplies(p, w, f_.full_strip) || Blocked(p.cont)) continue;
        if (Has(p.cont, f_.circumfix) != circumfix_suffix) continue;
        const std::u32string w1 = Applied(p, w, false);
        if (!Has(p.cont, f_.need_affix)) Emit(w1);
        if (suffixed) continue;
        // Suffixes the prefix itself allows (a prefix-dependent ending).
        ForAllowedSuffixes(p.cont, w1, [&](const auto&, const Affix& s) {
          if (!Has(s.cont, f_.need_affix) && Has(s.cont, f_.circumfix) == Has(p.cont, f_.circumfix))
            Emit(Applied(s, w1, true));
        });
      }
    }
  }

  void Emit(const std::u32string& w) {
    // A form that starts or ends with a hyphen is a piece of a hyphenated compound
    // (German "-kanadier" after "Anglo-", "Sicherheits-"): cut at the hyphen, it would
    // make a lower-case noun or a bare linking form a word.
    if (w.empty() || w.front() == U'-' || w.back() == U'-') return;
    ++stats.forms;
    word_(Encode(w));
  }

  const AffixFile& f_;
  const std::function<void(const std::string&)>& word_;
};

}  // namespace

AffixExpansionStats ExpandHunspell(std::string_view dic, std::string_view aff,
                                   const std::function<void(const std::string&)>& word, bool elided_prefixes) {
  AffixFile file = ParseAffixFile(aff);
  if (!elided_prefixes)
    for (auto& [flag, cls] : file.prefixes)
      std::erase_if(cls.entries, [](const Affix& a) {
        return a.add.find_first_of(U"'\u2019") != std::u32string::npos;
      });
  Expander expander(file, word);
  bool first = true;
  ForEachLine(dic, [&](std::string_view raw, std::size_t) {
    if (first) {  // the entry count
      first = false;
      if (!raw.empty() && raw.find_first_not_of("0123456789 \t\xEF\xBB\xBF") == std::string_view::npos) return;
    }
    // Comments and notes start with a blank or a tab (de_DE) or #; the morphology after
    // the entry follows a blank or a tab.
    if (raw.empty() || raw[0] == ' ' || raw[0] == '\t' || raw[0] == '#') return;
    const std::u32string line = Decode(raw, file.latin1);
    std::size_t end = line.find_first_of(U" \t");
    if (end == std::u32string::npos) end = line.size();
    std::u32string entry = line.substr(0, end);
    // A slash starts the flags unless escaped ("1\/2").
    std::u32string w;
    Flags flags;
    for (std::size_t i = 0; i < entry.size(); ++i) {
      if (entry[i] == U'\\' && i + 1 < entry.size() && entry[i + 1] == U'/') {
        w += U'/';
        ++i;
      } else if (entry[i] == U'/' && !w.empty()) {
        flags = file.FlagsOf(std::u32string_view(entry).substr(i + 1));
        break;
      } else {
        w += entry[i];
      }
    }
    if (!w.empty()) expander.Root(w, flags);
  });
  return expander.stats;
}

}  // namespace lx::words
