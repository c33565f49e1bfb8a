// A spelling configuration: the main and user dictionaries in use, the user dictionary
// that receives added words, and the spelling options. Each configuration is one
// section, named by its key, of an INI file shared by every program that uses it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/enum_set.h"

namespace lx {

enum TSpellOption : std::uint8_t {
  soUpcase,
  soNumbers,
  soHTML,
  soInternet,
  soQuoted,
  soAutoSuggest,
  soPrimaryOnly,
  soRecheck,
  soRepeated,
  soDualCaps,
  soUser1,
  soUser2,
  soUser3,
  soUser4,
};
using TSpellOptions = EnumSet<TSpellOption, std::uint16_t>;

// The key under which each option is stored, and its value when the key is missing.
struct SpellOptionKey {
  TSpellOption option;
  const char* key;
  bool default_on;
};
// In the order a configuration writes them.
extern const SpellOptionKey kSpellOptionKeys[14];

// A user dictionary entry.
class TUser {
 public:
  explicit TUser(std::string file_name) : FileName(std::move(file_name)) {}
  virtual ~TUser() = default;
  std::string FileName;
  bool Active = false;
};

// A compiled main dictionary entry with its title.
class TMain : public TUser {
 public:
  using TUser::TUser;
  // Title := the 25 bytes of the dictionary header's title field, as they are. Raises
  // the platform's file error when the file cannot be opened or is too short.
  void ReadTitle();
  std::string Title;
};

class TConfiguration {
 public:
  // With a file name, loads at once; with none, an unloaded container.
  TConfiguration(std::string FileName, std::string Key, std::string DefaultMain, std::string DefaultUser,
                 TSpellOptions DefaultOptions);
  // Saves when modified and loaded. A destructor cannot raise, so a failing save goes to
  // the application's error display; owners that must know call Save themselves first.
  ~TConfiguration();
  TConfiguration(const TConfiguration&) = delete;
  TConfiguration& operator=(const TConfiguration&) = delete;

  void Clear();
  void Assign(const TConfiguration& Source);
  void SetKey(const std::string& NewKey);
  void Load();
  void Save();

  std::string FileName;
  std::string Key;
  std::vector<std::unique_ptr<TMain>> Mains;
  std::vector<std::unique_ptr<TUser>> Users;
  std::int32_t UserIndex = -1;
  bool Modified = false;
  bool Loaded = false;
  TSpellOptions Options;
  // The dialog's suggestion list comes from the ranked suggestion engine. Kept under
  // the key "RankedSuggestions", written only while it is on, so other readers of the
  // file see the keys they know.
  bool RankedSuggestions = false;
  TSpellOptions DefaultOptions;
  std::string DefaultMain;
  std::string DefaultUser;
};

}  // namespace lx
