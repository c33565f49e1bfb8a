/*
 * Registers the component and dialog classes at start-up, declares the stored settings, and finds
 * and loads the thesaurus file. Load searches FileName (under the program's directory when
 * UseAppDir), then the file named in the config file, then asks the user through AskForFile and
 * writes the chosen path back to the config. File names are matched in any letter case. LoadFile
 * builds a fresh buffer set and moves it in only after ReadThesaurusFile returns, so a failed read
 * leaves the old thesaurus in place. The destructor closes an open dialog before unloading.
 */
#include "lxpack/thesaurus/thesaurus.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/core/application.h"
#include "host/core/files.h"
#include "host/core/ini_file.h"
#include "host/core/properties.h"
#include "host/ui/dialogs.h"
#include "lxpack/thesaurus/thesaurus_dialog.h"

namespace lx {

void register_thesaurus_classes() {
  RegisterClass<TThesaurus>("TThesaurus");
  RegisterClass<TThesaurusDialog>("TThesaurusDialog");
}

namespace {
// A program that places the component in a stored form finds its class registered.
[[maybe_unused]] const bool registered = (register_thesaurus_classes(), true);
}  // namespace

TThesaurus::TThesaurus(TComponent* owner) : TComponent(owner) {}

TThesaurus::~TThesaurus() {
  // A dialog still open is closed first, so its topics and bounds are saved and the form released
  // while this object is whole; SetLoaded(false) then drops the buffers.
  if (dialog_open_) CancelButtonClick(nullptr);
  SetLoaded(false);
}

void TThesaurus::declare_properties(PropertyList& props) {
  TComponent::declare_properties(props);
  auto p = props.of<TThesaurus>();
  // Each setting is declared under its field's name, with the same member serving as getter and
  // setter.
  p.boolean("DemandLoad", &TThesaurus::DemandLoad, &TThesaurus::DemandLoad);
  p.string("FileName", &TThesaurus::FileName, &TThesaurus::FileName);
  p.boolean("UseAppDir", &TThesaurus::UseAppDir, &TThesaurus::UseAppDir);
  p.boolean("DoubleClicks", &TThesaurus::DoubleClicks, &TThesaurus::DoubleClicks);
  p.string("DialogCaption", &TThesaurus::DialogCaption, &TThesaurus::DialogCaption);
  // The names are the form styles DialogStyle can be stored as.
  p.enumeration("DialogStyle", &TThesaurus::DialogStyle, &TThesaurus::DialogStyle,
                {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
}

void TThesaurus::LoadFile(const std::string& file_name) {
  ThesaurusBuffers read;
  ReadThesaurusFile(ThesaurusFilePath(file_name), read);
  // The assignment runs only after the read returns, so a throw leaves buffers_ and loaded_
  // untouched.
  buffers_ = std::move(read);  // the file loaded before is unmapped
  loaded_ = true;
}

std::string TThesaurus::application_dir() { return ExtractFileDir(Application().ExeName()); }

// File names are matched in any letter case, as on the file systems the component's
// defaults were chosen for: "LORVEX.THR" finds a shipped lorvex.thr, and LORVEX.CFG counts
// as lorvex.cfg.
std::string TThesaurus::config_file() {
  const std::string dir = application_dir() + "/";
  for (const char* name : {"lorvex.cfg", "thesaur.cfg"})
    if (std::string found = FindFileAnyCase(dir + name); !found.empty()) return found;
  // When neither file is found, thesaur.cfg in the program's directory is named, so a path the
  // user picks in Load is written there.
  return dir + "thesaur.cfg";
}

void TThesaurus::Load() {
  // A thesaurus already loaded, or design time, leaves everything as it is.
  if (loaded_ || designing()) return;
  const std::string path = UseAppDir ? application_dir() + "/" + FileName : FileName;
  if (const std::string found = FindFileAnyCase(path); !found.empty()) {
    LoadFile(found);
    return;
  }
  TIniFile ini(config_file());
  // An empty result means no file was found under the configured name, and the search falls
  // through to asking the user.
  const std::string configured = FindFileAnyCase(ini.ReadString("Thesaurus", "File", ""));
  if (!configured.empty()) {
    LoadFile(configured);
    return;
  }
  const std::string chosen = AskForFile();
  // A name that does not exist now is ignored, so nothing is written to the config file.
  if (chosen.empty() || !FileExists(chosen)) return;
  LoadFile(chosen);
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(chosen, ec);
  // The full, normalised path is stored, so the next Load finds the file whatever the working
  // directory is; if absolute fails, the name as chosen is stored.
  ini.WriteString("Thesaurus", "File", ec ? chosen : full.lexically_normal().string());
}

std::string TThesaurus::AskForFile() {
  // Any answer but Yes returns an empty string without showing the open-file dialog.
  if (MessageDlg(kThesaurusNotLocated, mtInformation, TMsgDlgButtons{mbYes, mbNo}) != mrYes) return {};
  TOpenDialog open(nullptr);
  open.DefaultExt = kLocateThesaurusExt;
  open.Filter = kLocateThesaurusFilter;
  open.Title = kLocateThesaurusTitle;
  open.Options.Include(ofPathMustExist);
  open.Options.Include(ofFileMustExist);
  // A cancelled dialog (Execute false) yields an empty string.
  return open.Execute() ? open.FileName : std::string();
}

void TThesaurus::Unload() {
  if (!loaded_) return;
  buffers_.Clear();
  loaded_ = false;
}

void TThesaurus::SetLoaded(bool Value) {
  // When the state already matches, nothing happens. Load may still leave loaded_ false when no
  // file is found, so callers check ThesaurusLoaded afterwards.
  if (Value == loaded_) return;
  if (Value)
    Load();
  else
    Unload();
}

void TThesaurus::GetWord(std::string& Word, std::uint16_t Index) { Word = ThesaurusWord(buffers_, Index); }

bool TThesaurus::PLookup(std::string_view Word, std::uint16_t& Index) { return ThesaurusLookup(buffers_, Word, Index); }

}  // namespace lx
