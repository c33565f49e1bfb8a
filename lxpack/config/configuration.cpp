/*
 * Keeps one spelling configuration as a section of an INI file. Load fills the dictionary lists,
 * options, user index and ranked flag from the section named by Key. When that section lacks its
 * ID marker, Load instead builds a first configuration from the .dct and .udt files in the file's
 * directory and marks it modified. Save writes everything back in one batch, and the destructor
 * and SetKey save pending changes before they go.
 */
#include "lxpack/config/configuration.h"

#include <algorithm>

#include "host/core/application.h"
#include "host/core/files.h"
#include "host/core/streams.h"
#include "lxpack/config/config_ini.h"
#include "lxpack/dictionary/dictionary.h"

namespace lx {

// The enum's order differs from this table's, so each row is matched through its option field and
// never by its position.
const SpellOptionKey kSpellOptionKeys[14] = {
    {soUpcase, "soUpcase", true},
    {soNumbers, "soNumbers", false},
    {soAutoSuggest, "soAutoSuggest", true},
    {soPrimaryOnly, "soPrimaryOnly", true},
    {soRecheck, "soRecheck", true},
    {soRepeated, "soRepeated", true},
    {soDualCaps, "soDualCaps", false},
    {soHTML, "soHTML", true},
    {soInternet, "soInternet", true},
    {soQuoted, "soQuoted", true},
    {soUser1, "soUser1", false},
    {soUser2, "soUser2", false},
    {soUser3, "soUser3", false},
    {soUser4, "soUser4", false},
};

void TMain::ReadTitle() {
  TFileStream f(FileName, fmOpenRead);
  f.SetPosition(std::int64_t(dct::kNameOffset));
  std::string title(dct::kNameSize, '\0');
  f.ReadBuffer(title.data(), title.size());
  Title = std::move(title);
}

TConfiguration::TConfiguration(std::string file_name, std::string key, std::string default_main,
                               std::string default_user, TSpellOptions default_options)
    : FileName(std::move(file_name)),
      Key(std::move(key)),
      DefaultOptions(default_options),
      DefaultMain(std::move(default_main)),
      DefaultUser(std::move(default_user)) {
  if (!FileName.empty()) Load();
}

TConfiguration::~TConfiguration() {
  // Only a loaded configuration is saved, so a container built without a file name never writes.
  if (Modified && Loaded) Application().report_failure([this] { Save(); });
}

void TConfiguration::Clear() {
  UserIndex = -1;
  Options = TSpellOptions();
  RankedSuggestions = false;
  Mains.clear();
  Users.clear();
  Loaded = false;
}

void TConfiguration::Assign(const TConfiguration& Source) {
  if (&Source == this) return;
  Clear();
  FileName = Source.FileName;
  Key = Source.Key;
  Modified = Source.Modified;
  Loaded = Source.Loaded;
  Options = Source.Options;
  RankedSuggestions = Source.RankedSuggestions;
  UserIndex = Source.UserIndex;
  for (const auto& m : Source.Mains) {
    auto copy = std::make_unique<TMain>(m->FileName);
    copy->Title = m->Title;
    copy->Active = m->Active;
    Mains.push_back(std::move(copy));
  }
  for (const auto& u : Source.Users) {
    auto copy = std::make_unique<TUser>(u->FileName);
    copy->Active = u->Active;
    Users.push_back(std::move(copy));
  }
}

void TConfiguration::SetKey(const std::string& NewKey) {
  if (NewKey == Key) return;
  // Pending changes go to the old key's section before Key moves; otherwise Load would clear them.
  if (Modified && Loaded) Save();
  Key = NewKey;
  Load();
}

namespace {
constexpr const char* kRankedKey = "RankedSuggestions";

bool same_ascii_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Only ASCII A-Z is folded, so "English.DCT" equals "english.dct".
           auto low = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
           return low(x) == low(y);
         });
}
}  // namespace

void TConfiguration::Load() {
  TEnhancedINI ini(FileName);
  // Clear runs first, so a reload replaces the lists instead of appending to them.
  Clear();
  if (ini.DictSectionExists(Key)) {
    ini.ReadMainList(Key, "DCT", Mains);
    ini.ReadUserList(Key, "DCT", Users);
    for (const SpellOptionKey& o : kSpellOptionKeys)
      if (ini.ReadBool(Key, o.key, o.default_on)) Options.Include(o.option);
    UserIndex = ini.ReadInteger(Key, "UserIndex", -1);
    RankedSuggestions = ini.ReadBool(Key, kRankedKey, false);
    Modified = false;
  } else {
    // First use of this key: take the dictionaries found beside the configuration file.
    const std::string dir = ExtractFileDir(FileName);
    // Joins directory and name: nothing for a bare file name, "/" kept as it is for the root,
    // otherwise the directory plus a slash, so "/etc" gives "/etc/".
    const std::string prefix = dir.empty() ? "" : (dir == "/" ? dir : dir + "/");
    // "?*": a name made of the extension alone is no dictionary.
    for (const std::string& name : FindFiles(dir, "?*.dct")) {
      auto main = std::make_unique<TMain>(prefix + name);
      main->ReadTitle();
      // The bare file name is compared, so only a DefaultMain given without a directory can match.
      main->Active = same_ascii_text(name, DefaultMain);
      Mains.push_back(std::move(main));
    }
    for (const std::string& name : FindFiles(dir, "?*.udt")) {
      auto user = std::make_unique<TUser>(prefix + name);
      if (same_ascii_text(name, DefaultUser)) {
        user->Active = true;
        // The position is taken before push_back; if several files match ignoring case, all of
        // them are active and the last one sets UserIndex.
        UserIndex = std::int32_t(Users.size());
      }
      Users.push_back(std::move(user));
    }
    // With no user dictionary on disk, one named DefaultUser is listed and made the target of
    // added words, even though its file may not exist yet.
    if (Users.empty()) {
      auto user = std::make_unique<TUser>(prefix + DefaultUser);
      user->Active = true;
      Users.push_back(std::move(user));
      UserIndex = 0;
    }
    Options = DefaultOptions;
    // Modified makes the destructor or SetKey write this first configuration out.
    Modified = true;
  }
  Loaded = true;
}

void TConfiguration::Save() {
  TEnhancedINI ini(FileName);
  TIniFile::Batch batch(ini);  // the whole section lands in one replacement of the file
  ini.WriteMainList(Key, "DCT", Mains);
  ini.WriteUserList(Key, "DCT", Users);
  for (const SpellOptionKey& o : kSpellOptionKeys) ini.WriteBool(Key, o.key, Options.Contains(o.option));
  ini.WriteInteger(Key, "UserIndex", UserIndex);
  // Deleting the key instead of writing false leaves the section as readers that do not know the
  // key wrote it.
  if (RankedSuggestions)
    ini.WriteBool(Key, kRankedKey, true);
  else if (ini.ValueExists(Key, kRankedKey))
    ini.DeleteKey(Key, kRankedKey);
  batch.commit();
  Modified = false;
}

}  // namespace lx
