// Words the user removed from a dictionary through Enchant ("remove"): rejected from then
// on although the dictionary holds them, and never suggested. They are kept in a side file
// beside the personal dictionary (<tag>.exc, one UTF-8 word a line, as Enchant keeps its
// own), and every change is merged with what the file holds by then, under the file's save
// lock, so that programs sharing it keep each other's removals.
#pragma once

#include <set>
#include <string>

namespace lx::enchant {

class ExcludedWords {
 public:
  // Reads path when it exists; an empty path keeps the words for the session only.
  explicit ExcludedWords(std::string path);

  bool Contains(const std::string& word) const { return words_.count(word) != 0; }  // in the code page
  // Add and Drop change the file as well; they raise the host's file errors.
  void Add(const std::string& word);
  void Drop(const std::string& word);

 private:
  void Change(const std::string& word, bool add);
  std::set<std::string> ReadFile() const;

  std::string path_;
  std::set<std::string> words_;
};

}  // namespace lx::enchant
