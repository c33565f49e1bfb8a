// A user dictionary: words the user accepted and auto-correct pairs, kept in an INI-style
// ".udt" file (read and written) or a plain ".dic" word list (only read).
#pragma once
#include <string>
#include <string_view>

#include "host/core/string_list.h"

namespace lx {

class TUserDictionary {
 public:
  explicit TUserDictionary(std::string FileName);
  // Unloads, writing the file first when it changed. A destructor cannot raise, so a
  // failing write goes to the application's error display; owners that must know call
  // Unload themselves first.
  ~TUserDictionary();
  TUserDictionary(const TUserDictionary&) = delete;
  TUserDictionary& operator=(const TUserDictionary&) = delete;

  void Load();
  void Unload();
  void writedict();

  void Ignore(std::string_view Word);
  void AutoCorrect(std::string_view Word, std::string_view Replacement);
  void RemoveIgnore(std::string_view Word);
  void RemoveAutoCorrect(std::string_view Word);
  bool Exists(std::string_view Word) const;
  std::string ReplaceWith(std::string_view Word) const;

  TStringList AddedWords;  // sorted, duplicates kept
  TStringList AutoCorrectWords;
  TStringList AutoCorrectReplacements;
  std::string FileName;
  bool Modified = false;
  bool Loaded = false;
  bool PlainList = false;

 private:
  // Auto-correct entries of the file that hold no "@@@": not pairs, so not used, but
  // written back as they were so that nothing of the file is lost.
  TStringList unpaired_;
};

}  // namespace lx
