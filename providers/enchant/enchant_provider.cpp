// The Enchant-2 provider "lxpack": each dictionary Enchant asks for by language tag is
// one spell session (the component as lxspell sets it up) over a compiled dictionary of
// the data folder, with a personal user dictionary per language. Words come and go in
// UTF-8; the component works in its code page.
#include <enchant-provider.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/ui/headless_widgetset.h"
#include "tools/lxspell/dictionary_names.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/text_file.h"

namespace {

namespace fs = std::filesystem;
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
// dictionary is not promised by every client, so each call holds its lock.
struct Dictionary {
  std::mutex mutex;
  std::unique_ptr<SpellSession> session;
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

int DictCheck(EnchantDict* me, const char* const word, size_t len) {
  std::string w;
  if (!ToCodePage(word, len, w)) return 1;
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  try {
    bool ok = false;
    d.session->spell().WordAcceptable(w, ok);
    return ok ? 0 : 1;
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
      lx::TStringList list;
      d.session->spell().GetRankedSuggestions(w, list, std::int32_t(kMaxSuggestions));
      for (int i = 0; i < list.Count(); ++i)
        found.push_back(lx::lxspell::EncodeText(list[i], lx::lxspell::Encoding::Utf8));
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
}

void DictAddToPersonal(EnchantDict* me, const char* const word, size_t len) {
  std::string w;
  if (!ToCodePage(word, len, w)) return;
  Dictionary& d = Of(me);
  std::lock_guard lock(d.mutex);
  if (!d.session->user_dictionary()) {
    d.session->spell().AddIgnoreAll(w);
    return;
  }
  try {
    d.session->spell().AddToUserDictionary(w);
    d.session->save_user_dictionary();  // merged with the file under its lock
  } catch (const std::exception& e) {
    enchant_dict_set_error(me, e.what());
  }
}

EnchantDict* RequestDict(EnchantProvider* me, const char* const tag) {
  const std::string file = DictionaryFor(tag);
  if (file.empty()) return nullptr;
  auto dict = std::make_unique<Dictionary>();
  try {
    std::lock_guard lock(SetupMutex());
    InstallWidgetSetOnce();
    lx::lxspell::Settings settings;
    settings.dicts = {file};
    settings.user = PersonalDictionaryFor(file);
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
