/*
 * Stores edit text together with a vector holding the start of each line. Line lookups
 * binary-search that vector instead of scanning the text. Replacements patch the vector around the
 * edited lines rather than rebuilding it.
 */
#include "host/ui/text_lines.h"

#include <algorithm>

namespace lx {

std::string TextLines::normalized(std::string_view text) const {
  // Single-line text, and text with no CR or LF, is copied unchanged.
  if (!multi_line_ || text.find_first_of("\r\n") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      // CR LF is copied as one break, and a lone CR becomes CR LF as well.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

void TextLines::rebuild() {
  starts_.assign(1, 0);
  if (!multi_line_) return;
  // Each CR LF starts a new line just after its LF.
  for (std::size_t i = text_.find("\r\n"); i != std::string::npos; i = text_.find("\r\n", i + 2))
    starts_.push_back(int(i + 2));
}

void TextLines::assign(std::string_view text) {
  text_ = normalized(text);
  rebuild();
}

std::string TextLines::replace(int start, int length, std::string_view text) {
  std::string inserted = normalized(text);
  if (!multi_line_) {
    text_.replace(std::size_t(start), std::size_t(length), inserted);
    return inserted;
  }
  const int first = line_of(start);
  const int last = line_of(start + length);
  const int delta = int(inserted.size()) - length;
  // The starts up to the first edited line are kept, breaks inside the inserted text are added,
  // and later starts are shifted by delta. Inserting "x\ny" at 1 into "ab\r\ncd" gives starts 0,
  // 4, 8.
  std::vector<int> starts(starts_.begin(), starts_.begin() + first + 1);
  for (std::size_t i = inserted.find("\r\n"); i != std::string::npos; i = inserted.find("\r\n", i + 2))
    starts.push_back(start + int(i) + 2);
  for (std::size_t j = std::size_t(last) + 1; j < starts_.size(); ++j) starts.push_back(starts_[j] + delta);
  text_.replace(std::size_t(start), std::size_t(length), inserted);
  starts_ = std::move(starts);
  return inserted;
}

int TextLines::line_start(int line) const { return line >= 0 && line < line_count() ? starts_[std::size_t(line)] : -1; }

int TextLines::line_of(int pos) const {
  if (pos <= 0) return 0;
  return int(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
}

std::string_view TextLines::line(int index) const {
  if (index < 0 || index >= line_count()) return {};
  const std::size_t begin = std::size_t(starts_[std::size_t(index)]);
  // Subtracting 2 drops the CR LF that ends every line but the last.
  const std::size_t end = index + 1 < line_count() ? std::size_t(starts_[std::size_t(index) + 1]) - 2 : text_.size();
  return std::string_view(text_).substr(begin, end - begin);
}

int TextLines::snap(int pos) const {
  pos = std::clamp(pos, 0, length());
  if (multi_line_ && pos > 0 && pos < length() && text_[std::size_t(pos)] == '\n' &&
      text_[std::size_t(pos) - 1] == '\r')
    --pos;
  return pos;
}

}  // namespace lx
