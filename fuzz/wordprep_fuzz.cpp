// Word lists into lxwords' preparation: whatever the bytes, every word it gives is made
// of letters and apostrophes only (a dot or a blank in a dictionary would join the words
// of every text checked with it), with the elided and ligature forms of French.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/core/code_page.h"
#include "tools/lxwords/word_list_prep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lx::fuzz::Input in(data, size);
  const char* const tags[] = {"", "fr_FR", "it", "de_DE"};
  lx::words::WordListPrep prep(tags[in.byte() % 4], [](const std::string&) {});
  prep.Add(std::string(in.rest()), "fuzz");
  for (const std::string& word : prep.Words()) {
    if (word.empty()) std::abort();
    for (const char c : word) {
      const auto b = std::uint8_t(c);
      const bool letter = !(b >= '0' && b <= '9') && lx::IsUnicodeWordChar(lx::Cp1252ToUnicode(b));
      if (!letter && c != '\'') std::abort();
    }
  }
  return 0;
}
