// User dictionaries (.udt, and plain .dic word lists): load the bytes, ask for a few
// words and replacements, and check that what was read survives a write and a new load.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/core/errors.h"
#include "lxpack/user_words/user_dictionary.h"

namespace {

void probe(const lx::TUserDictionary& d) {
  for (const char* w : {"the", "teh", "", "Hello"}) {
    (void)d.Exists(w);
    (void)d.ReplaceWith(w);
  }
  if (d.AddedWords.Count() > 0) (void)d.Exists(d.AddedWords[d.AddedWords.Count() - 1]);
  if (d.AutoCorrectWords.Count() > 0) (void)d.ReplaceWith(d.AutoCorrectWords[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  const std::string_view bytes = fuzz::AsText(data, size);
  {
    TUserDictionary plain(fuzz::WriteScratch("input.dic", bytes));
    probe(plain);
  }

  TUserDictionary d(fuzz::WriteScratch("input.udt", bytes));
  probe(d);
  fuzz::RemoveScratch("copy.udt");
  d.FileName = fuzz::ScratchDir() + "/copy.udt";
  try {
    d.writedict();
  } catch (const EStreamError&) {
    return 0;
  }
  TUserDictionary back(d.FileName);
  if (back.AddedWords.ToVector() != d.AddedWords.ToVector() ||
      back.AutoCorrectWords.ToVector() != d.AutoCorrectWords.ToVector() ||
      back.AutoCorrectReplacements.ToVector() != d.AutoCorrectReplacements.ToVector())
    std::abort();  // the words read did not come back from their own file
  return 0;
}
