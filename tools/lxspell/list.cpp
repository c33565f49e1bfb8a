// lxspell list: every word the check stops at or replaces, with its place in the file.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

#include "host/core/code_page.h"
#include "tools/lxspell/cli.h"
#include "tools/lxspell/collector.h"
#include "tools/lxspell/session.h"
#include "tools/lxspell/tex_filter.h"
#include "tools/lxspell/text_file.h"

namespace lx::lxspell {

namespace {

// Line and column of positions met in increasing order, in a piece of a file that
// begins on line `line`, `column` characters into it.
class LineCursor {
 public:
  LineCursor(const std::string& text, std::size_t line, std::size_t column)
      : text_(text), line_(line), column_(column) {}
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
      column_ = 0;
    }
  }
  std::size_t line() const { return line_; }
  std::size_t column(std::size_t pos) const { return column_ + pos - line_start_ + 1; }

 private:
  const std::string& text_;
  std::size_t line_, column_, pos_ = 0, line_start_ = 0;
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

// Where a file's listing stands between its pieces.
struct ListPlace {
  std::size_t line = 1, column = 0;  // where the next piece begins
  std::size_t malformed = 0;         // bytes of UTF-8 pieces that are no UTF-8
  bool first = true;                 // the next piece is the file's first (its mark)
};

// Lists the words of one piece of a file; false when it is no text.
bool list_piece(SpellSession& session, const std::string& name, std::string bytes, const ListOptions& options,
                ListPlace& place, std::ostream& out, std::ostream& err, bool& found) {
  Detected d;
  try {
    d = DetectEncoding(bytes, name);
  } catch (const FileError& e) {
    err << "lxspell: " << e.what() << "\n";
    return false;
  }
  if (!place.first && d.bom) d.bom = false;  // only a file's start carries a mark
  place.first = false;
  place.malformed += d.malformed;
  FileText file(std::move(bytes), d);
  std::string& text = file.text;
  if (options.tex) BlankTexCommands(text);
  LineCursor cursor(text, place.line, place.column);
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
  cursor.advance(text.size());
  place.line = cursor.line();
  place.column = cursor.column(text.size()) - 1;
  out.flush();  // what was found is out before the next piece is read
  return true;
}

// Where a piece of at most `limit` bytes ends: after its last line end, or, in a line
// longer than that, after its last ASCII character that is no letter or digit (never
// inside a word or a UTF-8 sequence); all of it when nothing better is found.
std::size_t piece_end(std::string_view buffer, std::size_t limit) {
  const std::string_view head = buffer.substr(0, limit);
  if (const std::size_t nl = head.find_last_of('\n'); nl != std::string_view::npos) return nl + 1;
  for (std::size_t i = head.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(head[i]);
    if (c < 0x80 && !std::isalnum(c) && c != '\'' && c != '-') return i + 1;
  }
  return head.size();
}

// Lists one file (or standard input) piece by piece; false when it could not be read.
bool list_stream(SpellSession& session, const std::string& name, std::istream& in, const ListOptions& options,
                 std::size_t piece_bytes, std::ostream& out, std::ostream& err, bool& found) {
  ListPlace place;
  std::string buffer;
  std::vector<char> block(std::min<std::size_t>(piece_bytes, std::size_t(1) << 20));
  bool ended = false;
  while (!ended || !buffer.empty()) {
    while (!ended && buffer.size() < piece_bytes) {
      in.read(block.data(), std::streamsize(std::min(block.size(), piece_bytes - buffer.size())));
      buffer.append(block.data(), std::size_t(in.gcount()));
      if (in.bad()) {
        err << "lxspell: " << name << ": read error\n";
        return false;
      }
      ended = in.eof() || in.gcount() == 0;
    }
    const std::size_t end = ended && buffer.size() <= piece_bytes ? buffer.size() : piece_end(buffer, piece_bytes);
    std::string piece = buffer.substr(0, end);
    buffer.erase(0, end);
    if (!list_piece(session, name, std::move(piece), options, place, out, err, found)) return false;
  }
  if (place.malformed > 0)
    err << "lxspell: " << name << ": " << place.malformed << (place.malformed == 1 ? " byte is" : " bytes are")
        << " not UTF-8, left out of words\n";
  return true;
}

}  // namespace

int RunList(SpellSession& session, const std::vector<std::string>& files, std::istream& in, std::ostream& out,
            std::ostream& err, const ListOptions& options, std::size_t piece_bytes) {
  piece_bytes = std::max<std::size_t>(piece_bytes, 1);
  TConfiguration& c = *session.spell().Configuration();
  const TSpellOptions saved_options = c.Options;
  c.Options.Exclude(soAutoSuggest);  // only places are listed: no suggestions made
  bool found = false, failed = false;
  for (const std::string& f : files) {
    if (f == "-") {
      if (!list_stream(session, f, in, options, piece_bytes, out, err, found)) failed = true;
      continue;
    }
    std::ifstream file;
    try {
      OpenFileOrThrow(f, file);
    } catch (const FileError& e) {
      err << "lxspell: " << e.what() << "\n";
      failed = true;
      continue;
    }
    if (!list_stream(session, f, file, options, piece_bytes, out, err, found)) failed = true;
  }
  out.flush();
  c.Options = saved_options;
  c.Modified = false;
  return failed ? 2 : found && !options.words_only ? 1 : 0;
}

}  // namespace lx::lxspell
