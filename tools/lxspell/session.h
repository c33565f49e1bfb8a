// The spell component as lxspell sets it up: its dictionary set built from the command
// line (or read from a configuration file, which is never written), loaded once for the
// whole run, and its user dictionary saved merged with what the file holds by then.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/string_list.h"
#include "lxpack/spell/spell_component.h"

namespace lx::lxspell {

// Settings taken from the command line.
struct Settings {
  std::vector<std::string> dicts;   // --dict, in order; the default dictionary when none
  std::optional<std::string> user;  // --user; empty: no user dictionary
  std::string config, key;          // --config FILE --key KEY
  bool html = false, no_urls = false, upcase = false, numbers = false;
  std::optional<std::string> quoted;  // --quoted CHARS
  // --classic-suggestions: the dictionary's own Suggest list, in its order and length,
  // instead of the ranked engine's.
  bool classic_suggestions = false;
  // The session installs the headless widgetset (replacing any other); a host that runs
  // several sessions installs it once itself and turns this off.
  bool install_widgetset = true;
};

// A setting or a file that keeps lxspell from starting; the message says which.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How many suggestions the ranked engine lists for a word: the likeliest few, as a
// user reads them (the classic list keeps the component's own limit).
inline constexpr int kRankedListLength = 15;

// The default main dictionary: data/english.dct beside the program's bin directory.
std::string DefaultDictionary();
// The default user dictionary: ~/.lxspell/default.udt; empty without a home directory.
std::string DefaultUserDictionary();

class SpellSession {
 public:
  // Installs the headless widgetset (see Settings); raises SetupError for a missing or damaged
  // dictionary, a user dictionary of another kind, or a configuration without the key.
  explicit SpellSession(const Settings& settings);
  ~SpellSession();
  SpellSession(const SpellSession&) = delete;
  SpellSession& operator=(const SpellSession&) = delete;

  TLorvexSpell& spell() { return *spell_; }
  // The user dictionary receiving added words, or none.
  TUserDictionary* user_dictionary() const { return spell_->CurrentUserDictionary(); }

  // Writes the user dictionary if it changed. Words and pairs other programs saved to
  // the file meanwhile are kept: this session's additions and removals are applied to
  // the file as it is now. Raises the host's file errors.
  void save_user_dictionary();

 private:
  void configure(const Settings& settings);
  void load_dictionaries();

  std::unique_ptr<TComponent> root_;
  TLorvexSpell* spell_ = nullptr;
  bool last_save_failed_ = false;  // and was reported by the command that tried
};

}  // namespace lx::lxspell
