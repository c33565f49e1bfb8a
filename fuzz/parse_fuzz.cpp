// The string and buffer parsers: walk the words of the bytes with HTML, address and
// quoted-line rules as the first byte sets them, change some words the way the spell
// dialog does (replace, delete a repeated word with its blank), then undo everything.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lxpack/parse/parsers.h"

namespace {

void walk(lx::TParser& p, std::size_t text_size, std::uint8_t seed, bool edit) {
  p.SetCharSet(lx::kDefaultCharSet);
  std::string word;
  // Every word takes at least one character and an edit adds at most a few words, so a
  // walk that goes on longer than this does not end.
  const std::size_t limit = 4 * text_size + 64;
  for (std::size_t n = 0;; ++n) {
    if (n > limit) std::abort();
    p.NextWord(word);
    if (p.Finished) break;
    if (!edit) continue;
    p.SelectWord();
    p.AddUndo();
    switch ((seed + n) % 6) {
      case 0:
        p.ReplaceWord(word + "s");
        p.RegisterUndoAction(lx::kActionChangeAll);
        break;
      case 1: p.ReplaceWord(word.substr(0, word.size() / 2)); break;
      case 2: {
        p.ReplaceWord(" ");
        p.DeleteSpace();
        const bool blank_after = p.DeleteSpace();
        p.RegisterUndoAction(blank_after ? lx::kActionDeleteRepeatedAndBlank : lx::kActionDeleteRepeated);
        break;
      }
      case 3: p.RegisterUndoAction(lx::kActionIgnore); break;
      case 4:
        p.RegisterUndoChange("Other");
        p.RegisterUndoAction(lx::kActionAutoCorrect);
        p.ReplaceWord("Other");
        break;
      default: p.InsertSpace(); break;
    }
  }
  while (p.CanUndo()) (void)p.Undo();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.byte();
  const std::uint8_t seed = in.byte();
  const std::uint8_t bound_a = in.byte(), bound_b = in.byte();
  const std::string text(in.rest());
  const bool edit = flags & 32;

  std::string s = text;
  std::vector<char> buffer(text.size() + 1 + (flags >> 6) * 8, '\0');
  std::memcpy(buffer.data(), text.data(), text.size());
  std::unique_ptr<TParser> p;
  if (flags & 1)
    p = GetBufferParser(buffer.data(), buffer.size());
  else
    p = GetParser(pString, &s);
  p->SetHTML(flags & 2);
  p->Internet = flags & 4;
  p->Quoted = flags & 8;
  if (flags & 16) p->SetBounds(std::int32_t(bound_a % (text.size() + 2)), std::int32_t(bound_b % (text.size() + 2)));
  walk(*p, text.size(), seed, edit);
  if ((flags & 1) && !std::memchr(buffer.data(), '\0', buffer.size())) std::abort();  // lost its terminator
  return 0;
}
