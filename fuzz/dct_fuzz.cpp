// Compiled dictionaries (.dct): load the bytes as a dictionary file, then look up and
// suggest for a few words, among them ones spelt from the file's own character set.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/core/errors.h"
#include "host/core/string_list.h"
#include "lxpack/dictionary/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  TDictionary dict(fuzz::WriteScratch("input.dct", fuzz::AsText(data, size)));
  try {
    if (!dict.load()) return 0;
  } catch (const EReadError&) {
    return 0;
  }
  std::vector<std::string> words = {"the", "hello", "wrold", "a", "", "Hello", "thecat", std::string(300, 'e')};
  const std::string& set = dict.CharacterSet();
  words.push_back(set.substr(0, 6));
  words.push_back(set.size() > 3 ? set.substr(set.size() - 3) + set.substr(0, 2) : set);
  for (const std::string& w : words) {
    (void)dict.exists(w);
    bool is_word = false;
    (void)dict.ExistsLength(w, is_word);
    if (w.size() < 40) {
      TStringList list;
      dict.Suggest(w, list);
    }
  }
  return 0;
}
