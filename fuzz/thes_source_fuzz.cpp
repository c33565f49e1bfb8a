// Thesaurus sources into the thesaurus compiler: compile the bytes in memory, read the
// compiled file back, and check that the topic words of its first entries are found.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/core/errors.h"
#include "lxpack/thesaurus_file/thesaurus_file.h"
#include "thescompiler/thesaurus_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  CompileSink sink;
  thesc::ThesaurusCompiler compiler(sink);
  compiler.Timestamp = "2026-01-01 00:00:00";
  std::string file;
  try {
    compiler.LoadSource(fuzz::AsText(data, size));
    compiler.PrepareForWriting();
    file = compiler.BuildFile();
  } catch (const Exception&) {
    return 0;  // a source the file format cannot hold
  }

  ThesaurusBuffers b;
  try {
    TMemoryStream stream(std::vector<std::uint8_t>(file.begin(), file.end()));
    ReadThesaurusSections(stream, b);
    for (std::uint16_t e = 0; e < b.EntryCount && e < 16; ++e) {
      TEntry entry;
      entry.retrieve(e, b.MasterIndex, b.IndexingData);
      const std::string topic = ThesaurusWord(b, entry.TopicNode);
      std::uint16_t node = 0;
      if (!ThesaurusLookup(b, topic, node)) std::abort();  // a topic word of the file is not found
    }
  } catch (const EReadError&) {
    std::abort();  // the compiler wrote a file its reader refuses
  }
  return 0;
}
