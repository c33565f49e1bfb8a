// Word counts over English text for the word-frequency side file: plain text, manual
// pages in troff (macro names, comments and escapes are not words) and WordNet data
// files (only the glosses count, the text after " | ").
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lx::freq {

enum class TextKind { Plain, Troff, Glosses };

// A file's kind by its name: a manual page (NAME.SECTION or NAME.SECTION.gz with a
// section digit) is troff, a WordNet data.* file glosses, anything else plain text.
TextKind KindOfFile(const std::string& path);

class CorpusCounts {
 public:
  // Each run of letters (with inner apostrophes) of text, in Windows-1252; UTF-8 lines
  // are converted, lines that are not UTF-8 are taken as Windows-1252 already.
  void add_text(std::string_view text, TextKind kind);
  // The whole file; a name ending in .gz is read decompressed.
  void add_file(const std::string& path);

  const std::unordered_map<std::string, std::uint64_t>& counts() const { return counts_; }
  std::uint64_t total() const { return total_; }

 private:
  void add_line(std::string_view line, TextKind kind);
  std::unordered_map<std::string, std::uint64_t> counts_;
  std::uint64_t total_ = 0;
};

// The text of a file, decompressed when its name ends in .gz. Throws on failure.
std::string ReadTextFile(const std::string& path);

}  // namespace lx::freq
