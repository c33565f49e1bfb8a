// Every word form a Hunspell dictionary accepts on its own, from its .dic and .aff text.
//
// Debian's Hunspell dictionaries hold the inflected forms that the plain word lists of
// some languages lack (Spanish "disponibles", French "métadonnées"). Hunspell's own
// unmunch applies one affix only and misreads two-letter flags, so French came out as
// "m'nécromanciènes/D'Q'|"; this expansion follows the affix rules as Hunspell checks
// them: suffixes and prefixes (combined where both allow it), a suffix's own affixes
// (two suffixes and a prefix at most), circumfixes, and no form that the dictionary marks
// as forbidden, as a compound part only, or as needing a further affix, and no piece of a
// hyphenated compound ("-kanadier"). Compounds are not built: the spell component has its
// own compound rule.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lx::words {

struct AffixExpansionStats {
  std::size_t roots = 0;  // dictionary entries read
  std::size_t forms = 0;  // forms handed out (with repeats)
};

// Calls word with every form (UTF-8) of the dictionary dic under the affix file aff. The
// files are UTF-8 or ISO-8859-1 as their SET line says; other sets throw
// std::runtime_error, as do damaged lines that leave a rule unreadable. Without
// elided_prefixes, prefixes that hold an apostrophe are not applied: the French
// dictionary writes its elisions as prefixes before any letter ("l'lancequinâmes") and
// before capitals ("l'Avion"), where the word list's own elisions come before vowels only.
AffixExpansionStats ExpandHunspell(std::string_view dic, std::string_view aff,
                                   const std::function<void(const std::string&)>& word, bool elided_prefixes = true);

}  // namespace lx::words
