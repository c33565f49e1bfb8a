// TThesaurus, the thesaurus component: holds a compiled thesaurus (.thr) in memory and
// answers which node spells a word (PLookup) and which word a node spells (GetWord).
// The file format and the node and entry readers are in thes_reader.h; the lookup
// dialog builds on what is here.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/classes.h"
#include "lxpack/thesaurus/thes_reader.h"

namespace lx {

// Texts of locating the file by hand (Load) and of a failed load.
inline constexpr const char* kThesaurusNotLocated =
    "The thesaurus file could not be located.\r\nWould you like to try locating the file yourself?";
inline constexpr const char* kLocateThesaurusTitle = "Locate Thesaurus File";
inline constexpr const char* kLocateThesaurusFilter = "Thesaurus Files|*.thr";
inline constexpr const char* kLocateThesaurusExt = "thr";
inline constexpr const char* kUnableToLoadThesaurus = "Unable to load thesaurus file.";

class TThesaurus : public TComponent {
 public:
  explicit TThesaurus(TComponent* owner);
  ~TThesaurus() override;

  // Where Load looks first: FileName, in the program's directory when UseAppDir.
  std::string FileName = "LORVEX.THR";
  bool UseAppDir = true;

  bool ThesaurusLoaded() const { return loaded_; }
  // The file's four sections and counts while loaded; empty otherwise.
  ThesaurusBuffers& Buffers() { return buffers_; }

  // Reads the file (its extension made ".THR") whole into memory. Raises EFOpenError or
  // EReadError; the thesaurus then stays as it was.
  void LoadFile(const std::string& file_name);
  // Finds the file and loads it: FileName; else the file named by key "File" of section
  // "Thesaurus" in "lorvex.cfg" (or "thesaur.cfg") of the program's directory; else the
  // file the user locates (AskForFile), which is then written to that key.
  void Load();
  void Unload();
  void SetLoaded(bool Value);

  // Word receives the word spelled by node Index. Raises EReadError on a damaged file.
  virtual void GetWord(std::string& Word, std::uint16_t Index);
  // True when Word (compared byte for byte) is a word of the thesaurus; Index then
  // receives its node, else it is left alone.
  virtual bool PLookup(std::string_view Word, std::uint16_t& Index);

 protected:
  // Asks the user to locate the file (kThesaurusNotLocated, then an open-file dialog);
  // returns the file chosen, or an empty string on No or cancel. Without a window
  // there is nobody to ask, and the answer is No.
  virtual std::string AskForFile() { return {}; }

 private:
  static std::string application_dir();
  static std::string config_file();

  ThesaurusBuffers buffers_;
  bool loaded_ = false;
};

}  // namespace lx
