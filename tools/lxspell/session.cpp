#include "tools/lxspell/session.h"

#include <cstdlib>
#include <filesystem>

#include "host/core/application.h"
#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/ui/headless_widgetset.h"
#include "lxpack/config/config_ini.h"
#include "tools/lxspell/dictionary_names.h"

namespace lx::lxspell {

namespace fs = std::filesystem;

std::string DefaultDictionary() { return BundledDataDir() + "/english.dct"; }

std::string DefaultUserDictionary() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return (fs::path(home) / ".lxspell" / "default.udt").string();
}

namespace {
std::string absolute(const std::string& path) { return fs::absolute(fs::path(path)).lexically_normal().string(); }

bool has_extension(const std::string& path, std::string_view ext) { return AnsiSameText(ExtractFileExt(path), ext); }
}  // namespace

SpellSession::SpellSession(const Settings& settings) {
  if (settings.install_widgetset) THeadlessWidgetSet::install();
  root_ = std::make_unique<TComponent>(nullptr);
  spell_ = new TLorvexSpell(root_.get());
  configure(settings);
  load_dictionaries();
}

SpellSession::~SpellSession() {
  // The commands save and report failures themselves; this is the last chance for
  // changes not yet tried, and a failure here goes to the application's error display.
  if (!last_save_failed_) Application().report_failure([this] { save_user_dictionary(); });
  if (TUserDictionary* u = user_dictionary()) u->Modified = false;  // a failed save was said once
}

void SpellSession::configure(const Settings& s) {
  // The configuration file is ours to name: none at all unless --config gives one, so
  // nothing is read from or written to the program's directory.
  spell_->SetDesigning(true);
  spell_->SetAppDir(false);
  spell_->SetFileName(s.config.empty() ? std::string() : absolute(s.config));
  if (!s.key.empty()) spell_->setConfigKey(s.key);
  spell_->SetDesigning(false);
  if (!s.config.empty()) {
    if (!FileExists(s.config)) throw SetupError("configuration file " + s.config + " not found");
    if (!TEnhancedINI(absolute(s.config)).DictSectionExists(spell_->ConfigKey()))
      throw SetupError("configuration file " + s.config + " holds no configuration \"" + spell_->ConfigKey() + "\"");
  }
  spell_->BackgroundSuggestions = false;
  spell_->RankedSuggestions = !s.classic_suggestions;  // best first, in the word's case
  if (spell_->RankedSuggestions) spell_->SetMaxSuggestions(kRankedListLength);
  spell_->EndShowMessage = emNever;
  spell_->Initialize();
  TConfiguration& c = *spell_->Configuration();
  if (s.config.empty()) c.Options = kDefaultSpellOptions;

  std::vector<std::string> dicts = s.dicts;
  if (dicts.empty() && s.config.empty()) dicts.push_back(DefaultDictionary());
  for (const std::string& d : dicts) {
    if (!FileExists(d)) {
      if (s.dicts.empty())
        throw SetupError("default dictionary " + d + " not found (scripts/setup builds it; or give --dict FILE.dct)");
      throw SetupError("dictionary " + d + " not found");
    }
    auto main = std::make_unique<TMain>(absolute(d));
    main->Active = true;
    c.Mains.push_back(std::move(main));
  }
  const bool any_main = std::any_of(c.Mains.begin(), c.Mains.end(), [](const auto& m) { return m->Active; });
  if (!any_main) throw SetupError("no main dictionary: give --dict FILE.dct");

  std::optional<std::string> user = s.user;
  if (!user && s.config.empty()) user = DefaultUserDictionary();
  if (user) {
    c.Users.clear();
    c.UserIndex = -1;
    if (!user->empty()) {
      std::error_code ec;
      if (fs::is_directory(*user, ec)) throw SetupError("user dictionary " + *user + " is a directory");
      if (!has_extension(*user, ".udt") && !has_extension(*user, ".dic"))
        throw SetupError("user dictionary " + *user + " is no .udt or .dic file");
      auto entry = std::make_unique<TUser>(absolute(*user));
      entry->Active = true;
      c.Users.push_back(std::move(entry));
      c.UserIndex = 0;
    }
  }

  if (s.html) c.Options.Include(soHTML);
  if (s.no_urls) c.Options.Exclude(soInternet);
  if (s.upcase) c.Options.Include(soUpcase);
  if (s.numbers) c.Options.Include(soNumbers);
  if (s.quoted) {
    spell_->QuoteCharacters = *s.quoted;
    if (s.quoted->empty())
      c.Options.Exclude(soQuoted);
    else
      c.Options.Include(soQuoted);
  }
  // Headings in capitals hold names and (in German) nouns, which the lists capitalise.
  spell_->CapitalsAsListed = true;
  // German, Dutch and the Scandinavian languages write compounds as one word.
  spell_->CompoundWords = std::any_of(c.Mains.begin(), c.Mains.end(), [](const auto& m) {
    return m->Active && FormsCompounds(TagOfDictionary(m->FileName));
  });
  c.Modified = false;  // a configuration file given is read, never rewritten
  spell_->SynchLists();
}

void SpellSession::load_dictionaries() {
  try {
    spell_->setAlwaysActive(true);
  } catch (const std::exception& e) {
    for (const auto& d : spell_->MainDictionaries())
      if (!d->Loaded()) throw SetupError(d->FileName + ": not a dictionary, or damaged (" + e.what() + ")");
    throw SetupError(std::string("cannot load the dictionaries: ") + e.what());
  }
  for (const auto& d : spell_->MainDictionaries())
    if (!d->Loaded()) throw SetupError("dictionary " + d->FileName + " cannot be read");
}

void SpellSession::save_user_dictionary() {
  TUserDictionary* u = user_dictionary();
  if (!u || u->PlainList || !u->Modified) return;
  last_save_failed_ = true;  // until the file is written
  std::error_code ec;
  const fs::path dir = fs::path(u->FileName).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);  // a failure shows when writing

  u->writedict();  // merged with the file as it stands, under its lock
  last_save_failed_ = false;
  u->Modified = false;
}

}  // namespace lx::lxspell
