/*
 * Answers the tester's questions about a compiled dictionary without a window: whether a word
 * exists, which suggestions it gives, what a timed run over a word list logs, and what the file
 * header holds. Each function stands alone and takes the dictionary or the file path it needs;
 * none keeps state between calls. The time test is measured in ticks of a quarter second, and the
 * header is read straight from the file's first bytes without loading the dictionary.
 */
#include "dictcompiler/dictionary_tester.h"

#include "host/core/streams.h"
#include "host/core/string_list.h"

namespace lx::dictc {

std::string LookupLine(const TDictionary& dict, std::string_view word) {
  return std::string(word) + (dict.exists(word) ? " Exists." : " Not Found.");
}

std::vector<std::string> TesterSuggestions(const TDictionary& dict, std::string_view word) {
  TStringList list;
  dict.SuggestInOrder(word, list, kOrdinalOrder);
  return list.ToVector();
}

std::vector<std::string> TimeTestLog(std::uint64_t words, std::uint64_t ticks) {
  std::vector<std::string> lines;
  // A tick is a quarter second, so the remainder gives hundredths: 6 ticks print as "1.50 seconds"
  // (6 / 4 = 1, 6 % 4 * 25 = 50).
  lines.push_back("Checked " + std::to_string(words) + " Words in " + std::to_string(ticks / 4) + "." +
                  std::to_string(ticks % 4 * 25) + " seconds.");
  // Under one tick the rate cannot be measured; say what is known instead of dividing by 0.
  if (ticks == 0)
    lines.push_back("More than " + std::to_string(words * 4) + " words per second.");
  else
    lines.push_back(std::to_string(words / ticks * 4) + " words per second.");
  return lines;
}

namespace {
std::string trimmed(const std::string& bytes, std::size_t offset, std::size_t size) {
  // A file too short to reach the field gives an empty field rather than a substr exception.
  if (bytes.size() <= offset) return "";
  std::string s = bytes.substr(offset, size);
  // An all-space field gives npos, which wraps to 0 here and so erases everything.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
}  // namespace

HeaderInfo ReadHeader(const std::string& path) {
  TFileStream f(path, fmOpenRead);
  std::string bytes(dct::kHeaderSize, '\0');
  // Shrinks to what was actually read, so a short file leaves the fields past its end empty.
  bytes.resize(f.Read(bytes.data(), bytes.size()));
  HeaderInfo info;
  if (bytes.size() > 7) info.version = bytes[7];
  if (info.version == '1') {  // previous format: a 40-character comment, no name
    info.comment = bytes.size() > dct::kNameOffset ? bytes.substr(dct::kNameOffset, 40) : "";
  } else {
    info.name = trimmed(bytes, dct::kNameOffset, dct::kNameSize);
    info.comment = trimmed(bytes, dct::kCommentOffset, dct::kCommentSize);
    info.date = trimmed(bytes, dct::kDateOffset, dct::kDateSize);
  }
  return info;
}

}  // namespace lx::dictc
