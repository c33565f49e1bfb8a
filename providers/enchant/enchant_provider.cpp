// The Enchant-2 provider "lxpack": each dictionary Enchant asks for by language tag is
// one spell session (the component as lxspell sets it up) over a compiled dictionary of
// the data folder, with a personal user dictionary per language and a side list of the
// words the user removed. Words come and go in UTF-8; the component works in its code
// page.
#include <enchant-provider.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/ui/headless_widgetset.h"
#include "lxpack/user_words/user_dictionary.h"
#include "providers/enchant/excluded_words.h"
#include "tools/lxspell/dictionary_names.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/text_file.h"

namespace {

namespace fs = std::filesystem;
using lx::enchant::ExcludedWords;
using lx::lxspell::SpellSession;

constexpr std::size_t kMaxSuggestions = 15;

// The folder of the compiled dictionaries: $LXPACK_DATA_DIR, else the one lxpack's
// install put them in, else the one lxspell uses (beside the running program).
std::string DataDir() {
  if (const char* dir = std::getenv("LXPACK_DATA_DIR"); dir && *dir) return dir;
  std::error_code ec;
  if (fs::is_directory(LX_INSTALLED_DATA_DIR, ec)) return LX_INSTALLED_DATA_DIR;
  return lx::BundledDataDir();
}

// The dictionary file serving tag (dictionary_names.h); empty when there is none. A tag
// of another region is no match: Enchant itself falls back from de_AT to de.
std::string DictionaryFor(std::string_view tag) {
  const auto match = lx::lxspell::FindLanguageDictionary(DataDir(), tag);
  return match.other_region ? std::string() : match.path;
}

// The personal words of a dictionary: $XDG_CONFIG_HOME/lxpack/enchant/<tag>.udt
// (~/.config by default), by the tag the dictionary serves, so that "en" and "en_US"
// share one; empty without either folder.
std::string PersonalDictionaryFor(const std::string& dictionary) {
  fs::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    config = fs::path(home) / ".config";
  else
    return {};
  return (config / "lxpack" / "enchant" / (lx::lxspell::TagOfDictionary(dictionary) + ".udt")).string();
}

// The widgetset and application object are the process's: set up once for every
// dictionary, and sessions are made one at a time.
std::mutex& SetupMutex() {
  static std::mutex m;
  return m;
}

void InstallWidgetSetOnce() {
  static std::once_flag once;
  std::call_once(once, [] { lx::THeadlessWidgetSet::install(); });
}

// One Enchant dictionary; Enchant may use it from any thread, one call at a time per
// dictionary is not promised by every client, so each call holds its lock. Words are in
// the code page.
struct Dictionary {
  explicit Dictionary(const std::string& excluded_file) : excluded(excluded_file) {}
  std::mutex mutex;
  std::unique_ptr<SpellSession> session;
  ExcludedWords excluded;           // removed by the user: rejected although the dictionary has them
  std::set<std::string> session_words;  // added for the session, which overrides a removal
  // The corrections the user chose for a misspelling this session, latest first: offered
  // first when the word is met again.
  std::map<std::string, std::vector<std::string>> replacements;

  bool Removed(const std::string& w) const { return excluded.Contains(w) && !session_words.count(w); }
};

Dictionary& Of(EnchantDict* me) { return *static_cast<Dictionary*>(me->user_data); }

// The word in the code page; false when it holds characters the code page lacks.
bool ToCodePage(const char* word, size_t len, std::string& out) {
  const std::string_view w(word, len);
  if (!lx::IsValidUtf8(w)) return false;
  out = lx::lxspell::DecodeText(w, lx::lxspell::Encoding::Utf8);
  return out.find(lx::kUnmappedChar) == std::string::npos && out.find(lx::kUnmappedLetter) == std::string::npos;
}

char* Copy(const std::string& s) { return g_strdup(s.c_str()); }

// A word passes by the component's rules, or, joined by hyphens, when each part does:
// the dictionaries hold the parts (peut-être is peut and être, well-known is well and
// known), while some clients (gspell) hand over the joined word whole.
bool Acceptable(Dictionary& d, const std::string& w) {
  if (w.empty() || d.Removed(w)) return false;
  bool ok = false;
  d.session->spell().WordAcceptable(w, ok);
  if (ok || w.find('-') == std::string::npos) return ok;
  for (std::size_t from = 0;;) {
    const std::size_t to = w.find('-', from);
    const std::string part = w.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (part.empty() || !Acceptable(d, part)) return false;
    if (to == std::string::npos) return true;
    from = to + 1;
  }
}

int DictCheck(EnchantDict* me, const char* const word, size_t len) {
  std::string w;
  if (!ToCodePage(word, len, w)) return 1;
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  try {
    return Acceptable(d, w) ? 0 : 1;
  } catch (const std::exception& e) {
    enchant_dict_set_error(me, e.what());
    return -1;
  }
}

char** DictSuggest(EnchantDict* me, const char* const word, size_t len, size_t* out_n) {
  *out_n = 0;
  std::string w;
  if (!ToCodePage(word, len, w)) return nullptr;
  Dictionary& d = Of(me);
  std::vector<std::string> found;
  {
    std::lock_guard lock(d.mutex);
    try {
      std::vector<std::string> words;
      if (auto stored = d.replacements.find(w); stored != d.replacements.end()) words = stored->second;
      lx::TStringList list;
      d.session->spell().GetRankedSuggestions(w, list, std::int32_t(kMaxSuggestions));
      for (int i = 0; i < list.Count(); ++i) words.push_back(list[i]);
      std::set<std::string> seen;
      for (const std::string& s : words)
        if (found.size() < kMaxSuggestions && !d.Removed(s) && seen.insert(s).second)
          found.push_back(lx::lxspell::EncodeText(s, lx::lxspell::Encoding::Utf8));
    } catch (const std::exception& e) {
      enchant_dict_set_error(me, e.what());
      return nullptr;
    }
  }
  if (found.empty()) return nullptr;
  char** out = g_new0(char*, found.size() + 1);
  for (std::size_t i = 0; i < found.size(); ++i) out[i] = Copy(found[i]);
  *out_n = found.size();
  return out;
}

void DictAddToSession(EnchantDict* me, const char* const word, size_t len) {
  std::string w;
  if (!ToCodePage(word, len, w)) return;  // Enchant keeps its own session list as well
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  d.session->spell().AddIgnoreAll(w);
  d.session_words.insert(w);
}

void DictAddToPersonal(EnchantDict* me, const char* const word, size_t len) {
  std::string w;
  if (!ToCodePage(word, len, w)) return;
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  try {
    d.excluded.Drop(w);  // a word added again is no longer removed
    if (!d.session->user_dictionary()) {
      d.session->spell().AddIgnoreAll(w);
      d.session_words.insert(w);
      return;
    }
    d.session->spell().AddToUserDictionary(w);
    d.session->save_user_dictionary();  // merged with the file under its lock
  } catch (const std::exception& e) {
    enchant_dict_set_error(me, e.what());
  }
}

// Enchant's remove: the word is rejected from now on, here and in every program that
// reads the side list, and taken out of the personal dictionary, so that lxspell and the
// other programs sharing that file no longer accept it either.
void DictAddToExclude(EnchantDict* me, const char* const word, size_t len) {
  std::string w;
  if (!ToCodePage(word, len, w)) return;
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  d.session_words.erase(w);
  try {
    d.excluded.Add(w);
    if (lx::TUserDictionary* user = d.session->user_dictionary(); user && !user->PlainList && user->Exists(w)) {
      // A removal alone does not mark a user dictionary changed (its owner saves it with
      // the next addition), so it is written here at once, merged as every save is.
      user->RemoveIgnore(w);
      user->writedict();
    }
  } catch (const std::exception& e) {
    enchant_dict_set_error(me, e.what());
  }
}

// The correction the user chose for a misspelling: offered first for that word for the
// rest of the session.
void DictStoreReplacement(EnchantDict* me, const char* const mis, size_t mis_len, const char* const cor,
                          size_t cor_len) {
  std::string m, c;
  if (!ToCodePage(mis, mis_len, m) || !ToCodePage(cor, cor_len, c) || m.empty() || c.empty() || m == c) return;
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  std::vector<std::string>& list = d.replacements[m];
  std::erase(list, c);
  list.insert(list.begin(), c);
}

// Characters beyond letters and digits that stand inside the dictionaries' words: the
// apostrophes (l'état, aujourd'hui, don't). A hyphen is none: the dictionaries hold the
// parts of hyphenated words (peut-être is peut and être), as lxspell checks them; a
// client that sends the joined word gets it checked part by part.
const char* ExtraWordCharacters(EnchantDict*) { return "'\u2019"; }

// Where clients cut a text into words: letters, marks and digits of any script (a word
// with letters the code page lacks stays whole and is rejected whole), and apostrophes
// only inside a word (n: 0 its first character, 1 one inside, 2 its last).
int IsWordCharacter(EnchantDict*, std::uint32_t uc, size_t n) {
  if (uc == U'\'' || uc == U'\u2019') return n == 1;
  return lx::IsUnicodeWordChar(char32_t(uc)) ? 1 : 0;
}

EnchantDict* RequestDict(EnchantProvider* me, const char* const tag) {
  const std::string file = DictionaryFor(tag);
  if (file.empty()) return nullptr;
  std::unique_ptr<Dictionary> dict;
  try {
    const std::string personal = PersonalDictionaryFor(file);
    dict = std::make_unique<Dictionary>(personal.empty() ? std::string() : lx::ChangeFileExt(personal, ".exc"));
    std::lock_guard lock(SetupMutex());
    InstallWidgetSetOnce();
    lx::lxspell::Settings settings;
    settings.dicts = {file};
    settings.user = personal;
    settings.install_widgetset = false;
    dict->session = std::make_unique<SpellSession>(settings);
  } catch (const std::exception& e) {
    enchant_provider_set_error(me, e.what());
    return nullptr;
  }
  EnchantDict* out = g_new0(EnchantDict, 1);
  out->user_data = dict.release();
  out->check = DictCheck;
  out->suggest = DictSuggest;
  out->add_to_personal = DictAddToPersonal;
  out->add_to_session = DictAddToSession;
  out->add_to_exclude = DictAddToExclude;
  out->store_replacement = DictStoreReplacement;
  out->get_extra_word_characters = ExtraWordCharacters;
  out->is_word_character = IsWordCharacter;
  return out;
}

void DisposeDict(EnchantProvider*, EnchantDict* dict) {
  {
    std::lock_guard lock(SetupMutex());
    delete static_cast<Dictionary*>(dict->user_data);
  }
  g_free(dict);
}

int DictionaryExists(EnchantProvider*, const char* const tag) { return DictionaryFor(tag).empty() ? 0 : 1; }

// en_US for the default dictionary, and the tag of every other <tag>.dct.
char** ListDicts(EnchantProvider*, size_t* out_n) {
  const std::vector<std::string> tags = lx::lxspell::DictionaryTags(DataDir());
  *out_n = tags.size();
  if (tags.empty()) return nullptr;
  char** out = g_new0(char*, tags.size() + 1);
  for (std::size_t i = 0; i < tags.size(); ++i) out[i] = Copy(tags[i]);
  return out;
}

const char* Identify(EnchantProvider*) { return "lxpack"; }
const char* Describe(EnchantProvider*) { return "lxpack compiled dictionaries"; }
void Dispose(EnchantProvider* me) { g_free(me); }

}  // namespace

// The entry point Enchant looks up in every module of its folder.
extern "C" __attribute__((visibility("default"))) EnchantProvider* init_enchant_provider(void) {
  EnchantProvider* p = g_new0(EnchantProvider, 1);
  p->dispose = Dispose;
  p->request_dict = RequestDict;
  p->dispose_dict = DisposeDict;
  p->dictionary_exists = DictionaryExists;
  p->identify = Identify;
  p->describe = Describe;
  p->list_dicts = ListDicts;
  return p;
}
