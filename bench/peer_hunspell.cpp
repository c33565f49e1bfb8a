// hunspell through its C++ interface with Debian's en_US dictionary (or another
// language's), which is UTF-8: words are converted to UTF-8 before timing, suggestions
// back to Windows-1252.
#include <unistd.h>

#include <hunspell/hunspell.hxx>

#include "common.h"
#include "engines.h"
#include "host/core/code_page.h"

namespace lxbench {
namespace {

class HunspellEngine : public Engine {
 public:
  explicit HunspellEngine(const std::string& tag = "en_US")
      : aff_("/usr/share/hunspell/" + tag + ".aff"), dic_("/usr/share/hunspell/" + tag + ".dic"),
        speller_(aff_.c_str(), dic_.c_str()) {}

  std::string name() const override { return "hunspell"; }
  std::string describe() const override {
    return "hunspell " + dic_ + " (" + speller_.get_dict_encoding() + ")";
  }
  // Turns Windows-1252 into UTF-8 for the dictionary; from_native maps results back lossily.
  std::string to_native(const std::string& cp1252) const override { return lx::Cp1252ToUtf8(cp1252); }
  std::string from_native(const std::string& utf8) const override { return lx::Utf8ToCp1252Lossy(utf8); }

  std::uint64_t check_all(const std::vector<std::string>& words) override {
    std::uint64_t found = 0;
    for (const std::string& w : words) found += speller_.spell(w);
    return found;
  }
  bool check(const std::string& word) override { return speller_.spell(word); }

  // The suggestions replace whatever out held before.
  void suggest(const std::string& word, std::vector<std::string>& out) override { out = speller_.suggest(word); }

  // Builds a second Hunspell from the same files and leaves speller_ untouched. Only construction
  // falls inside the timing: s is taken before fresh is destroyed at the end of scope.
  double load_once_seconds() override {
    const auto start = Clock::now();
    auto fresh = std::make_unique<Hunspell>(aff_.c_str(), dic_.c_str());
    const double s = seconds_since(start);
    keep(fresh.get());
    return s;
  }

 private:
  // aff_ and dic_ are declared before speller_ so they are initialised first; the constructor
  // passes their c_str() to speller_, so this order must stay.
  std::string aff_, dic_;
  Hunspell speller_;
};

}  // namespace

std::unique_ptr<Engine> make_hunspell_for(const std::string& tag, std::string& message) {
  const std::string aff = "/usr/share/hunspell/" + tag + ".aff", dic = "/usr/share/hunspell/" + tag + ".dic";
  // Both files must be readable before an engine is built; otherwise the caller gets a message
  // naming the .dic path and nullptr.
  if (access(aff.c_str(), R_OK) != 0 || access(dic.c_str(), R_OK) != 0) {
    message = "no dictionary at " + dic + " (a hunspell-* package)";
    return nullptr;
  }
  return std::make_unique<HunspellEngine>(tag);
}

std::unique_ptr<Engine> make_hunspell(std::string& message) { return make_hunspell_for("en_US", message); }

}  // namespace lxbench
