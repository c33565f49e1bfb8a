// lxspell's text files: tell the encoding of the bytes, decode them to the 8-bit text
// the checker walks, check that an unedited file gives back its bytes unchanged, then
// carry an edit of the text into the bytes and show a part of it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/lxspell/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx::lxspell;
  lx::fuzz::Input in(data, size);
  const std::uint8_t at = in.byte(), length = in.byte(), replacement = in.byte();
  const std::string bytes(in.rest());
  Detected detected;
  try {
    detected = DetectEncoding(bytes, "input");
  } catch (const FileError&) {
    return 0;  // binary data
  }
  const std::string decoded = DecodeText(bytes, detected.encoding);
  (void)EncodeText(decoded, detected.encoding);

  FileText file(bytes, detected);
  if (file.bytes() != bytes) std::abort();  // an unedited file must give back its bytes
  if (file.text.empty()) return 0;

  const std::size_t pos = at % file.text.size();
  const std::size_t count = std::min<std::size_t>(length % 8, file.text.size() - pos);
  const std::string old_text = file.text.substr(pos, count);
  const std::string new_text(replacement % 4, char(replacement | 0x20));
  file.text.replace(pos, count, new_text);
  file.mirror(pos, old_text, new_text);
  (void)file.bytes();
  (void)file.display(0, file.text.size());
  (void)file.display(pos, new_text.size());
  return 0;
}
