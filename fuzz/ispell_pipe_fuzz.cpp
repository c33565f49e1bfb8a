// The ispell pipe ("lxspell -a"): the bytes are the lines an editor sends, answered by
// a fresh session on a small dictionary, with options and encoding from the first byte.
#include <cstdint>
#include <sstream>
#include <string>

#include "dictcompiler/compiler_engine.h"
#include "fuzz/fuzz_support.h"
#include "tools/lxspell/ispell_pipe.h"
#include "tools/lxspell/session.h"

namespace {

// A dictionary of a few words, with the accented letters of the code page.
std::string SmallDictionary() {
  const std::string list = lx::fuzz::WriteScratch(
      "pipe.txt", "the\ncat\nsat\non\nmat\na\nhello\nworld\ndon't\ncaf\xC3\xA9\nna\xC3\xAFve\nZ\xC3\xBCrich\nmail\n");
  lx::CompileSink sink;
  lx::dictc::DictCompiler compiler(sink);
  lx::dictc::CompileOptions options;
  options.input_path = list;
  options.output_path = lx::fuzz::ScratchDir() + "/pipe.dct";
  options.name = "Fuzz";
  options.timestamp = "2026-01-01 00:00:00";
  compiler.Compile(options);
  return options.output_path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx::lxspell;
  static const std::string dict = SmallDictionary();
  lx::fuzz::Input in(data, size);
  const std::uint8_t flags = in.byte();

  Settings settings;
  settings.dicts = {dict};
  lx::fuzz::RemoveScratch("user.udt");
  settings.user = lx::fuzz::ScratchDir() + "/user.udt";
  settings.html = flags & 1;
  settings.no_urls = flags & 2;
  settings.upcase = flags & 4;
  settings.numbers = flags & 8;
  if (flags & 16) settings.quoted = ">|";
  const PipeEncoding encoding = PipeEncoding((flags >> 5) % 3);

  SpellSession session(settings);
  std::istringstream lines{std::string(in.rest())};
  std::ostringstream out, err;
  RunPipe(session, lines, out, err, encoding);
  return 0;
}
