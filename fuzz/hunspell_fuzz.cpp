// Hunspell dictionaries into lxwords' affix expansion: whatever the .aff and .dic bytes
// (split at the input's first NUL), the expansion ends or refuses the file, and every
// form is non-empty UTF-8 without a blank or a line end, since lxwords hands the forms on
// one a line.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/core/code_page.h"
#include "tools/lxwords/affix_expand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view aff = input.substr(0, nul);
  const std::string_view dic = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  try {
    lx::words::ExpandHunspell(dic, aff, [](const std::string& w) {
      if (w.empty() || !lx::IsValidUtf8(w) || w.find_first_of(" \t\r\n") != std::string::npos) std::abort();
    }, size % 2 == 0);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
