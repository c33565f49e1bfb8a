// aspell through its C interface, en_US with the library's default settings (suggestion
// mode "normal"). Words are passed in Windows-1252, an encoding aspell converts from
// itself, so no conversion happens on our side.
#include <aspell.h>

#include <stdexcept>

#include "common.h"
#include "engines.h"

namespace lxbench {
namespace {

AspellSpeller* open_speller(std::string& message) {
  AspellConfig* config = new_aspell_config();
  aspell_config_replace(config, "lang", "en_US");
  aspell_config_replace(config, "encoding", "cp1252");
  AspellCanHaveError* result = new_aspell_speller(config);
  delete_aspell_config(config);
  if (aspell_error_number(result) != 0) {
    message = aspell_error_message(result);
    delete_aspell_can_have_error(result);
    return nullptr;
  }
  return to_aspell_speller(result);
}

class AspellEngine : public Engine {
 public:
  explicit AspellEngine(AspellSpeller* speller) : speller_(speller) {}
  ~AspellEngine() override { delete_aspell_speller(speller_); }

  std::string name() const override { return "aspell"; }
  std::string describe() const override {
    // aspell_config_retrieve answers in one buffer that the next call overwrites.
    AspellConfig* config = const_cast<AspellConfig*>(aspell_speller_config(speller_));
    std::string text = "aspell ";
    text += aspell_config_retrieve(config, "lang");
    text += ", master ";
    text += aspell_config_retrieve(config, "master");
    text += ", sug-mode ";
    text += aspell_config_retrieve(config, "sug-mode");
    return text;
  }

  std::uint64_t check_all(const std::vector<std::string>& words) override {
    std::uint64_t found = 0;
    for (const std::string& w : words) found += aspell_speller_check(speller_, w.data(), int(w.size())) == 1;
    return found;
  }
  bool check(const std::string& word) override {
    return aspell_speller_check(speller_, word.data(), int(word.size())) == 1;
  }

  void suggest(const std::string& word, std::vector<std::string>& out) override {
    out.clear();
    const AspellWordList* list = aspell_speller_suggest(speller_, word.data(), int(word.size()));
    AspellStringEnumeration* e = aspell_word_list_elements(list);
    while (const char* s = aspell_string_enumeration_next(e)) out.emplace_back(s);
    delete_aspell_string_enumeration(e);
  }

  // aspell shares loaded dictionaries between spellers through a cache; the speller in
  // use is closed and the cache emptied first, so the dictionary is really read again.
  double load_once_seconds() override {
    delete_aspell_speller(speller_);
    aspell_reset_cache(nullptr);
    std::string message;
    const auto start = Clock::now();
    speller_ = open_speller(message);
    const double s = seconds_since(start);
    if (!speller_) throw std::runtime_error("aspell: " + message);
    return s;
  }

 private:
  AspellSpeller* speller_;
};

}  // namespace

std::unique_ptr<Engine> make_aspell(std::string& message) {
  AspellSpeller* speller = open_speller(message);
  if (!speller) return nullptr;
  return std::make_unique<AspellEngine>(speller);
}

}  // namespace lxbench
