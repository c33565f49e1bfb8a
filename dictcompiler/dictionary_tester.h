// The dictionary tester's operations without its window: lookups, suggestions in the
// methods' ordinal order, and the word-list time test counted in 250-ms ticks.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lxpack/dictionary/dictionary.h"

namespace lx::dictc {

std::string LookupLine(const TDictionary& dict, std::string_view word);
// Suggestions as the tester lists them (all methods in ordinal order, limit 30).
std::vector<std::string> TesterSuggestions(const TDictionary& dict, std::string_view word);
// The two log lines of a time test over n words that took the given number of ticks.
std::vector<std::string> TimeTestLog(std::uint64_t words, std::uint64_t ticks);

// What the header of a compiled dictionary says.
struct HeaderInfo {
  char version = 0;  // byte 7
  std::string name, comment, date;
};
HeaderInfo ReadHeader(const std::string& path);

}  // namespace lx::dictc
