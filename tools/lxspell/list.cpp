// lxspell list: every word the check stops at or replaces, with its place in the file.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>

#include "host/core/code_page.h"
#include "tools/lxspell/cli.h"
#include "tools/lxspell/collector.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/tex_filter.h"
#include "tools/lxspell/text_file.h"

namespace lx::lxspell {

namespace {

// Line and column of positions met in increasing order.
class LineCursor {
 public:
  explicit LineCursor(const std::string& text) : text_(text) {}
  void advance(std::size_t to) {
    while (pos_ < to) {
      const void* nl = std::memchr(text_.data() + pos_, '\n', to - pos_);
      if (!nl) {
        pos_ = to;
        break;
      }
      pos_ = std::size_t(static_cast<const char*>(nl) - text_.data()) + 1;
      ++line_;
      line_start_ = pos_;
    }
  }
  std::size_t line() const { return line_; }
  std::size_t column(std::size_t pos) const { return pos - line_start_ + 1; }

 private:
  const std::string& text_;
  std::size_t pos_ = 0, line_ = 1, line_start_ = 0;
};

// The list mode's line for a misspelt word. A typographic apostrophe ends a word for
// ispell and for the editors that read the list (Emacs looks each word up in the text
// and marks the word its own rules find at the word's end), so a word holding one is
// listed as its parts that are wrong on their own ("Zoë’s": "Zoë"), or whole when each
// part is right.
void list_word_parts(SpellSession& session, const FileText& file, std::size_t pos, std::size_t length,
                     std::ostream& out) {
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // [from, to) in the text
  std::size_t from = pos;
  for (std::size_t i = pos; i <= pos + length; ++i)
    if (i == pos + length || (file.text[i] == '\'' && file.source(i, 1) != "'")) {
      parts.emplace_back(from, i);
      from = i + 1;
    }
  bool listed = false;
  if (parts.size() > 1)
    for (const auto& [a, b] : parts) {
      bool acceptable = true;
      if (b > a) session.spell().WordAcceptable(file.text.substr(a, b - a), acceptable);
      if (acceptable) continue;
      out << file.display(a, b - a) << '\n';
      listed = true;
    }
  if (!listed) out << file.display(pos, length) << '\n';
}

// Lists one file's words; false when it could not be read.
bool list_file(SpellSession& session, const std::string& name, std::string bytes, const ListOptions& options,
               std::ostream& out, std::ostream& err, bool& found) {
  Detected d;
  try {
    d = DetectEncoding(bytes, name);
  } catch (const FileError& e) {
    err << "lxspell: " << e.what() << "\n";
    return false;
  }
  if (d.malformed > 0)
    err << "lxspell: " << name << ": " << d.malformed << (d.malformed == 1 ? " byte is" : " bytes are")
        << " not UTF-8, left out of words\n";
  FileText file(std::move(bytes), d);
  std::string& text = file.text;
  if (options.tex) BlankTexCommands(text);
  LineCursor cursor(text);
  std::string line;
  CheckText(session, text, [&](const Stop& s) {
    if (s.repeated && (!options.repeats || options.words_only)) return;
    found = true;
    if (options.words_only) {
      list_word_parts(session, file, s.pos, s.word.size(), out);
      return;
    }
    const std::string word = file.display(s.pos, s.word.size());
    cursor.advance(s.pos);
    line = name;
    line += ':' + std::to_string(cursor.line()) + ':' + std::to_string(cursor.column(s.pos)) + ": ";
    if (s.repeated) line += "repeated: ";
    line += word;
    line += '\n';
    out << line;
  });
  return true;
}

}  // namespace

int RunList(SpellSession& session, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
            std::ostream& err, const ListOptions& options, std::size_t max_bytes) {
  const auto too_large = [&](const std::string& name, std::uintmax_t size) {
    if (size <= max_bytes) return false;
    err << "lxspell: " << name << ": too large to check (" << size << " bytes; at most " << max_bytes << ")\n";
    return true;
  };
  TConfiguration& c = *session.spell().Configuration();
  const TSpellOptions saved_options = c.Options;
  c.Options.Exclude(soAutoSuggest);  // only places are listed: no suggestions made
  bool found = false, failed = false;
  for (const std::string& f : files) {
    std::string bytes;
    if (f == "-") {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (too_large(f, bytes.size())) {
        failed = true;
        continue;
      }
    } else {
      // Measured before reading, so that a file too large is never read at all.
      std::error_code ec;
      const std::uintmax_t size = std::filesystem::is_regular_file(f, ec) ? std::filesystem::file_size(f, ec) : 0;
      if (!ec && too_large(f, size)) {
        failed = true;
        continue;
      }
      try {
        bytes = ReadFileOrThrow(f);
      } catch (const FileError& e) {
        err << "lxspell: " << e.what() << "\n";
        failed = true;
        continue;
      }
    }
    if (!list_file(session, f, std::move(bytes), options, out, err, found)) failed = true;
  }
  out.flush();
  c.Options = saved_options;
  c.Modified = false;
  return failed ? 2 : found && !options.words_only ? 1 : 0;
}

}  // namespace lx::lxspell
