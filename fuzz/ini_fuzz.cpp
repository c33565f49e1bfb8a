// INI files and LORVEX.CFG: read every section, key and value of the bytes as an INI
// file, write one value and read it back, then load the configuration of the file's
// first section (and of a key it does not hold) as the spell component would.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/core/errors.h"
#include "host/core/ini_file.h"
#include "host/core/string_list.h"
#include "lxpack/config/config_ini.h"
#include "lxpack/config/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lx;
  const std::string path = fuzz::WriteScratch("LORVEX.CFG", fuzz::AsText(data, size));
  std::string first_section = "Default";
  {
    TEnhancedINI ini(path);
    TStringList sections;
    ini.ReadSections(sections);
    if (sections.Count() > 0) first_section = sections[0];
    for (int s = 0; s < sections.Count() && s < 8; ++s) {
      TStringList keys, lines;
      ini.ReadSection(sections[s], keys);
      ini.ReadSectionValues(sections[s], lines);
      for (int k = 0; k < keys.Count() && k < 32; ++k) {
        (void)ini.ReadString(sections[s], keys[k], "");
        (void)ini.ReadInteger(sections[s], keys[k], 0);
        (void)ini.ReadBool(sections[s], keys[k], false);
      }
      TRect rect;
      ini.ReadRect(sections[s], "Dialog", rect);
      (void)ini.DictSectionExists(sections[s]);
    }

    // A value reads back as it was written (a line break becomes a blank).
    std::string value(fuzz::AsText(data, size).substr(0, 24));
    for (char& c : value)
      if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    try {
      ini.WriteString(first_section, "FuzzValue", value);
    } catch (const EStreamError&) {
      return 0;
    }
    if (ini.ReadString(first_section, "FuzzValue", "<none>") != value) std::abort();
  }

  for (const std::string& key : {first_section, std::string("NoSuchKey")}) {
    try {
      TConfiguration config(path, key, "main.dct", "user.udt", TSpellOptions{});
      config.Modified = false;  // only reading here
    } catch (const EStreamError&) {
      // a dictionary named in the file that cannot be opened or is too short
    }
  }
  return 0;
}
