// Word lists into the dictionary compiler: compile the bytes (with small sub-dictionaries,
// so that splitting is reached with small inputs), load the result and check that every
// plain lower-case word of the list is found in it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dictcompiler/compiler_engine.h"
#include "fuzz/fuzz_support.h"
#include "host/core/errors.h"
#include "lxpack/dictionary/dictionary.h"

namespace {

// Lines of the list made of 1 to 60 letters a-z, which any compile must keep; none when
// the list may be UTF-16 (a byte-order mark or a NUL byte), whose lines are not bytes.
std::vector<std::string> plain_words(std::string_view text) {
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" || text.find('\0') != text.npos) return {};
  text = text.substr(0, text.find('\x1A'));  // the end-of-file mark ends a list
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
    const std::string_view line = text.substr(start, i - start);
    start = i + 1;
    bool plain = !line.empty() && line.size() <= 60;
    for (char c : line) plain = plain && c >= 'a' && c <= 'z';
    if (plain) words.emplace_back(line);
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  const std::string_view bytes = fuzz::AsText(data, size);
  fuzz::Input in(data, size);
  dictc::CompileOptions options;
  options.max_nodes = 64 + in.byte();
  options.input_path = fuzz::WriteScratch("words.txt", in.rest());
  options.output_path = fuzz::ScratchDir() + "/words.dct";
  options.name = "Fuzz";
  options.timestamp = "2026-01-01 00:00:00";
  fuzz::RemoveScratch("words.dct");
  CompileSink sink;
  dictc::DictCompiler compiler(sink);
  try {
    compiler.Compile(options);
  } catch (const Exception&) {
    return 0;  // words that do not fit the file format
  }
  TDictionary dict(options.output_path);
  if (!dict.load()) std::abort();
  for (const std::string& w : plain_words(bytes.substr(bytes.empty() ? 0 : 1)))
    if (!dict.exists(w)) std::abort();  // a word of the list is missing from its dictionary
  return 0;
}
