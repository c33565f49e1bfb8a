/*
 * Keeps a compiled thesaurus in memory and answers word and node queries on it. Load tries three
 * sources in turn (FileName, the file named in the config file, the user's choice) and hands the
 * first that exists to LoadFile. LoadFile reads into a fresh buffer set and swaps it in only after
 * the read succeeds. SetLoaded calls Load or Unload only when the state would change, and the
 * destructor unloads through it.
 */
#include "lxpack/thesaurus/lxthes.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/application.h"
#include "host/files.h"
#include "host/inifile.h"

namespace lx {

TThesaurus::TThesaurus(TComponent* owner) : TComponent(owner) {}

TThesaurus::~TThesaurus() { SetLoaded(false); }

void TThesaurus::LoadFile(const std::string& file_name) {
  TFileStream file(ThesaurusFilePath(file_name), fmOpenRead);
  ThesaurusBuffers read;
  ReadThesaurusSections(file, read);
  // The swap happens only after the read returns, so a throwing read leaves buffers_ and loaded_
  // as they were.
  std::swap(buffers_, read);
  loaded_ = true;
}

std::string TThesaurus::application_dir() { return ExtractFileDir(Application().ExeName()); }

std::string TThesaurus::config_file() {
  const std::string dir = application_dir() + "/";
  // lorvex.cfg wins when it exists; otherwise thesaur.cfg is named even if it does not exist yet.
  return FileExists(dir + "lorvex.cfg") ? dir + "lorvex.cfg" : dir + "thesaur.cfg";
}

void TThesaurus::Load() {
  // At design time nothing is read, and neither is a thesaurus already loaded.
  if (loaded_ || designing()) return;
  const std::string path = UseAppDir ? application_dir() + "/" + FileName : FileName;
  if (FileExists(path)) {
    LoadFile(path);
    return;
  }
  TIniFile ini(config_file());
  const std::string configured = ini.ReadString("Thesaurus", "File", "");
  if (FileExists(configured)) {
    LoadFile(configured);
    return;
  }
  const std::string chosen = AskForFile();
  if (chosen.empty() || !FileExists(chosen)) return;
  LoadFile(chosen);
  std::error_code ec;
  // When absolute fails, ec is set and the name as chosen is stored instead of the full path.
  const std::filesystem::path full = std::filesystem::absolute(chosen, ec);
  ini.WriteString("Thesaurus", "File", ec ? chosen : full.lexically_normal().string());
}

void TThesaurus::Unload() {
  if (!loaded_) return;
  buffers_.Clear();
  loaded_ = false;
}

void TThesaurus::SetLoaded(bool Value) {
  if (Value == loaded_) return;
  if (Value)
    Load();
  else
    Unload();
}

void TThesaurus::GetWord(std::string& Word, std::uint16_t Index) { Word = ThesaurusWord(buffers_, Index); }

bool TThesaurus::PLookup(std::string_view Word, std::uint16_t& Index) {
  return ThesaurusLookup(buffers_, Word, Index);
}

}  // namespace lx
