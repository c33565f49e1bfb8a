// What a typing or spelling mistake costs, as a user would rank corrections: a slip to a
// neighbouring key, a doubled or undoubled letter, a vowel for a vowel, two letters
// swapped or a spelling that sounds the same cost less than an arbitrary change, and a
// wrong first letter costs more. A missing, added or wrong accent (e for é, è for é, n
// for ñ) costs least, and so do ß, ä, ö, ü spelt out (ss, ae, oe, ue), as writers of
// European languages make them on keyboards that lack the letter. All on lower-case
// (folded) Windows-1252 text.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lx::ranked {

// A spelling that sounds like another: the dictionary's letters and what people type for
// them ("ph" typed as "f"), or a letter spelt out ("ß" as "ss": spelling). The bounded
// search counts each as one edit; cost is what typing_cost charges.
struct SoundsLike {
  std::string_view intended;
  std::string_view typed;
  double cost = 0.45;
  // A letter spelt out rather than a sound: searched even without the sounds-like pass,
  // and its intended letter stands for all its typed ones in LetterMasks (ß for s).
  bool spelling = false;
};
std::span<const SoundsLike> sounds_like_rules();

// The keyboard a language's writers type on: English QWERTY, German QWERTZ (with ü, ö,
// ä), French AZERTY, Spanish QWERTY (with ñ).
enum class Keyboard : std::uint8_t { Qwerty, Qwertz, Azerty, SpanishQwerty };
// The keyboard of a dictionary's language, by its file name (de_DE.dct, fr_FR.dct,
// es_ES.dct, ...; QWERTY for any other).
Keyboard keyboard_of(std::string_view dictionary_path);

bool is_vowel(std::uint8_t c);
bool keyboard_neighbours(std::uint8_t a, std::uint8_t b, Keyboard keyboard = Keyboard::Qwerty);

// The cheapest way to get typed from intended by the costed edits (insert, delete,
// substitute, swap two neighbours, a sounds-like rule). About 1 per ordinary edit.
double typing_cost(std::string_view intended, std::string_view typed, Keyboard keyboard = Keyboard::Qwerty);

// A rough English sound key: letters that sound alike map to one letter, silent letters
// and vowels after the first letter drop out, doubles collapse ("physical" and
// "fysical" give one key).
std::string sound_key(std::string_view folded);

// The lower-case form of a Windows-1252 character, and the whole table.
std::uint8_t fold(std::uint8_t c);
const std::array<std::uint8_t, 256>& fold_table();
// The letter as the bounded search compares it: lower case without its accent (É, é, è:
// e; ñ: n; ç: c); ß, æ, œ and other characters as folded.
std::uint8_t letter_key(std::uint8_t c);
const std::array<std::uint8_t, 256>& key_table();

}  // namespace lx::ranked
