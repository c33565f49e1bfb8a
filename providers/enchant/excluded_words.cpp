/*
 * Keeps removed words in memory and in a one-word-a-line UTF-8 file. Each change rereads the file
 * under its save lock, applies one word and rewrites only if that changed.
 */
#include "providers/enchant/excluded_words.h"

#include <filesystem>

#include "host/core/code_page.h"
#include "host/core/files.h"
#include "host/core/text_functions.h"

namespace lx::enchant {

ExcludedWords::ExcludedWords(std::string path) : path_(std::move(path)) { words_ = ReadFile(); }

std::set<std::string> ExcludedWords::ReadFile() const {
  std::set<std::string> out;
  if (path_.empty() || !FileExists(path_)) return out;
  ForEachLine(ReadFileBytes(path_), [&](std::string_view line, std::size_t) {
    std::string word;
    line = TrimBlanks(line);
    // Lines that cannot convert to the code page are skipped.
    if (!line.empty() && Utf8ToCp1252(line, word)) out.insert(word);  // other lines are no word of ours
  });
  return out;
}

void ExcludedWords::Add(const std::string& word) { Change(word, true); }
void ExcludedWords::Drop(const std::string& word) { Change(word, false); }

void ExcludedWords::Change(const std::string& word, bool add) {
  if (word.empty()) return;
  if (path_.empty() || (!add && !FileExists(path_))) {  // nothing to write
    add ? void(words_.insert(word)) : void(words_.erase(word));
    return;
  }
  std::error_code ec;
  // Directory errors are ignored here; a failing write reports them.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  FileSaveLock lock(path_);
  std::set<std::string> merged = ReadFile();
  // Writes only when the word's presence in the file must change.
  if (add != (merged.count(word) != 0)) {
    add ? void(merged.insert(word)) : void(merged.erase(word));
    std::string text;
    for (const std::string& w : merged) text.append(Cp1252ToUtf8(w)).push_back('\n');
    WriteFileAtomically(path_, text);
  }
  // The in-memory set also takes up other programs' changes.
  words_ = std::move(merged);
}

}  // namespace lx::enchant
