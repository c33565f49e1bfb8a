// hunspell through its C++ interface with Debian's en_US dictionary, which is UTF-8:
// words are converted to UTF-8 before timing, suggestions back to Windows-1252.
#include <unistd.h>

#include <hunspell/hunspell.hxx>

#include "common.h"
#include "engines.h"
#include "host/core/code_page.h"

namespace lxbench {
namespace {

const char* const kAff = "/usr/share/hunspell/en_US.aff";
const char* const kDic = "/usr/share/hunspell/en_US.dic";

class HunspellEngine : public Engine {
 public:
  HunspellEngine() : speller_(kAff, kDic) {}

  std::string name() const override { return "hunspell"; }
  std::string describe() const override {
    return std::string("hunspell ") + kDic + " (" + speller_.get_dict_encoding() + ")";
  }
  std::string to_native(const std::string& cp1252) const override { return lx::Cp1252ToUtf8(cp1252); }
  std::string from_native(const std::string& utf8) const override { return lx::Utf8ToCp1252Lossy(utf8); }

  std::uint64_t check_all(const std::vector<std::string>& words) override {
    std::uint64_t found = 0;
    for (const std::string& w : words) found += speller_.spell(w);
    return found;
  }
  bool check(const std::string& word) override { return speller_.spell(word); }

  void suggest(const std::string& word, std::vector<std::string>& out) override { out = speller_.suggest(word); }

  double load_once_seconds() override {
    const auto start = Clock::now();
    auto fresh = std::make_unique<Hunspell>(kAff, kDic);
    const double s = seconds_since(start);
    keep(fresh.get());
    return s;
  }

 private:
  Hunspell speller_;
};

}  // namespace

std::unique_ptr<Engine> make_hunspell(std::string& message) {
  if (access(kAff, R_OK) != 0 || access(kDic, R_OK) != 0) {
    message = std::string("no dictionary at ") + kDic + " (package hunspell-en-us)";
    return nullptr;
  }
  return std::make_unique<HunspellEngine>();
}

}  // namespace lxbench
