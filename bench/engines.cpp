/*
 * Adapts this project's dictionary to the Engine interface in two forms. LxpackEngine answers
 * exact lookups, a lower-case retry, list suggestions and timed fresh loads over one TDictionary.
 * RankedEngine inherits all of that but sends suggest through a RankedSuggester given the same
 * loaded dictionary. open_engine builds either one and returns null with a message when the load
 * fails; make_lxpack and make_lxpack_ranked are thin wrappers over it. When aspell or hunspell
 * support is not compiled in, their factories still exist and return null with a reason, so
 * callers deal with a missing peer at run time.
 */
#include "engines.h"

#include "common.h"
#include "host/core/code_page.h"
#include "host/core/string_list.h"
#include "lxpack/dictionary/dictionary.h"
#include "lxpack/ranked/ranked_suggest.h"

namespace lxbench {
namespace {

class LxpackEngine : public Engine {
 public:
  // path_ is declared before dict_, so it is initialised first and dict_ can be built from it;
  // swapping the declarations would break this.
  explicit LxpackEngine(std::string path) : path_(std::move(path)), dict_(path_) {}
  // Construction does not load; open_engine calls open before handing the engine out.
  bool open() { return dict_.load(); }

  std::string name() const override { return "lxpack"; }
  std::string describe() const override {
    std::size_t nodes = 0;
    // The node count adds up the node areas of every sub-dictionary.
    for (const auto& sub : dict_.SubDictionaries()) nodes += sub->NodeArea().size();
    return path_ + " (" + std::to_string(dict_.SubDictionaries().size()) + " sub-dictionaries, " +
           std::to_string(nodes) + " nodes)";
  }

  std::uint64_t check_all(const std::vector<std::string>& words) override {
    std::uint64_t found = 0;
    // Each bool adds 0 or 1.
    for (const std::string& w : words) found += dict_.exists(w);
    return found;
  }
  bool check(const std::string& word) override { return dict_.exists(word); }

  bool check_all_folding(const std::vector<std::string>& words, std::uint64_t& found) override {
    found = 0;
    std::string lower;
    for (const std::string& w : words) {
      if (dict_.exists(w)) {
        ++found;
        continue;
      }
      lower = w;
      bool changed = false;
      for (char& c : lower) {
        const char l = lx::AnsiLowerChar(c);
        changed = changed || l != c;
        c = l;
      }
      // The retry runs only when lowering changed something, so a rejected all-lower-case word is
      // not looked up twice; "Paris", if rejected, is retried as "paris".
      found += changed && dict_.exists(lower);
    }
    return true;
  }

  void suggest(const std::string& word, std::vector<std::string>& out) override {
    lx::TStringList list;
    dict_.Suggest(word, list);
    // Cleared after Suggest, so out holds only this call's suggestions.
    out.clear();
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  }

  double load_once_seconds() override {
    const auto start = Clock::now();
    // A separate dictionary from dict_, so the engine stays usable after a timed load.
    lx::TDictionary fresh(path_);
    const bool ok = fresh.load();
    const double s = seconds_since(start);  // the destructor's freeing is not loading
    keep(ok);
    return s;
  }

 protected:
  // Lets RankedEngine hand the loaded dictionary to its suggester.
  const lx::TDictionary& dictionary() const { return dict_; }

 private:
  std::string path_;
  lx::TDictionary dict_;
};

// The ranked suggestion engine over the same dictionary, with its frequency side file
// when one is beside it; lookups as the plain dictionary's.
class RankedEngine : public LxpackEngine {
 public:
  explicit RankedEngine(std::string path) : LxpackEngine(std::move(path)) {}
  bool open() {
    if (!LxpackEngine::open()) return false;
    // The suggester is given the address of the engine's own dictionary, and only after the base
    // load has succeeded.
    ranked_.use({&dictionary()});
    return true;
  }
  std::string name() const override { return "ranked"; }
  std::string describe() const override {
    const auto& f = ranked_.frequencies(0);
    return LxpackEngine::describe() + ", " + std::to_string(f.size()) + " words in the frequency file" +
           (f.has_classes() ? "" : " (corpus levels only)");
  }
  void suggest(const std::string& word, std::vector<std::string>& out) override {
    out.clear();
    // Each result's word is moved out rather than copied.
    for (auto& s : ranked_.suggest(word)) out.push_back(std::move(s.word));
  }

 private:
  lx::ranked::RankedSuggester ranked_;
};

// An engine over the dictionary at dct_path; null, with the reason, when there is none.
template <typename E>
std::unique_ptr<Engine> open_engine(const std::string& dct_path, std::string& message) {
  auto engine = std::make_unique<E>(dct_path);
  if (!engine->open()) {
    message = "no dictionary at " + dct_path;
    return nullptr;
  }
  return engine;
}

}  // namespace

std::unique_ptr<Engine> make_lxpack_ranked(const std::string& dct_path, std::string& message) {
  return open_engine<RankedEngine>(dct_path, message);
}

std::unique_ptr<Engine> make_lxpack(const std::string& dct_path, std::string& message) {
  return open_engine<LxpackEngine>(dct_path, message);
}

#ifndef LXBENCH_HAVE_ASPELL
// Built without aspell support: always null, with the reason in message.
std::unique_ptr<Engine> make_aspell(std::string& message) {
  message = "not built (libaspell-dev was not found)";
  return nullptr;
}
#endif

#ifndef LXBENCH_HAVE_HUNSPELL
std::unique_ptr<Engine> make_hunspell(std::string& message) {
  message = "not built (libhunspell-dev was not found)";
  return nullptr;
}
// Without hunspell support the language tag is ignored, and the result is the same null as
// make_hunspell.
std::unique_ptr<Engine> make_hunspell_for(const std::string&, std::string& message) { return make_hunspell(message); }
#endif

}  // namespace lxbench
