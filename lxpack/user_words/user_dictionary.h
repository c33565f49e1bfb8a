// A user dictionary: words the user accepted and auto-correct pairs, kept in an INI-style
// ".udt" file (read and written) or a plain ".dic" word list (only read).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/string_list.h"

namespace lx {

class TEnhancedINI;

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
  // Writes the lists to the file, merged with what the file holds by then: the words and
  // pairs this object added or removed since it last read or wrote the file are applied
  // to the file's own lists, under a lock that other savers wait for, so that two
  // programs sharing a user dictionary never lose each other's words. The lists then hold
  // the merged result.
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
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct FileLists {
    std::vector<std::string> words;
    Pairs pairs;
    TStringList unpaired;
  };
  static FileLists read_file_lists(TEnhancedINI& ini);
  void adopt(const FileLists& lists);  // and remembers them as saved
  void merge_file_changes(TEnhancedINI& ini);
  Pairs pairs() const;
  void remember_saved();

  // The words and pairs as last read from or written to the file: what writedict
  // compares the lists with to find this object's own changes.
  std::vector<std::string> saved_words_;
  Pairs saved_pairs_;
  // Auto-correct entries of the file that hold no "@@@": not pairs, so not used, but
  // written back as they were so that nothing of the file is lost.
  TStringList unpaired_;
};

}  // namespace lx
