// The spell checkers measured side by side: this project's dictionary and, when their
// libraries were found at build time, aspell and hunspell with their en_US dictionaries.
// Each engine takes words in its own encoding, converted before any clock starts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lxbench {

class Engine {
 public:
  virtual ~Engine() = default;
  virtual std::string name() const = 0;
  // A short description of the dictionary in use, for the report.
  virtual std::string describe() const = 0;

  // Words of the corpus (Windows-1252) in the engine's own encoding.
  virtual std::string to_native(const std::string& cp1252) const { return cp1252; }
  // Suggestions come back in the engine's encoding; this gives them in Windows-1252.
  virtual std::string from_native(const std::string& native) const { return native; }

  // Looks up every word; returns how many were accepted. The loop is the engine's own,
  // so no virtual call sits between two lookups.
  virtual std::uint64_t check_all(const std::vector<std::string>& native_words) = 0;
  virtual bool check(const std::string& native_word) = 0;
  // For an engine whose lookups are exact: the lookups retried in lower case as a
  // checker does for capitalised words, so its acceptance compares with the peers'.
  // False when the engine folds case itself.
  virtual bool check_all_folding(const std::vector<std::string>& native_words, std::uint64_t& found) {
    (void)native_words;
    (void)found;
    return false;
  }
  // Suggestions with the engine's default settings.
  virtual void suggest(const std::string& native_word, std::vector<std::string>& out) = 0;

  // Time of opening the dictionary anew, one load; the engine stays usable.
  virtual double load_once_seconds() = 0;
};

// Null when the engine cannot be opened (library or dictionary missing); why is said in
// the message.
std::unique_ptr<Engine> make_lxpack(const std::string& dct_path, std::string& message);
// The ranked suggestion engine over that dictionary (and its .frq side file).
std::unique_ptr<Engine> make_lxpack_ranked(const std::string& dct_path, std::string& message);
std::unique_ptr<Engine> make_aspell(std::string& message);
std::unique_ptr<Engine> make_hunspell(std::string& message);
// hunspell with Debian's dictionary of a language tag (de_DE: /usr/share/hunspell/de_DE.dic).
std::unique_ptr<Engine> make_hunspell_for(const std::string& tag, std::string& message);

}  // namespace lxbench
