// The text of an edit control with the start of every line, kept up to date through
// replacements, so that a line, the start of a line and the line of a position are
// found without walking the text.
//
// A multi-line text breaks lines with CR LF only: a lone CR or LF given to it becomes
// CR LF, and a position between the CR and the LF of a break is moved to the CR. A
// single-line text keeps every byte and is one line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lx {

class TextLines {
 public:
  explicit TextLines(bool multi_line) : multi_line_(multi_line) {}

  bool multi_line() const { return multi_line_; }
  const std::string& text() const { return text_; }
  int length() const { return int(text_.size()); }

  void assign(std::string_view text);
  // Replaces length characters at start (both within the text) with text; returns the
  // text inserted (line breaks made CR LF).
  std::string replace(int start, int length, std::string_view text);

  // At least one line: an empty text is one empty line.
  int line_count() const { return int(starts_.size()); }
  // Position of the first character of line, or -1 outside the lines.
  int line_start(int line) const;
  // The line holding position pos (positions before the text: line 0; after it: the
  // last line). A line break belongs to the line it ends.
  int line_of(int pos) const;
  // The text of line without its break; empty outside the lines.
  std::string_view line(int index) const;

  // pos within 0 … length, and not between the CR and LF of a break.
  int snap(int pos) const;
  // The text with every lone CR or LF made CR LF (multi-line texts only).
  std::string normalized(std::string_view text) const;

 private:
  void rebuild();

  bool multi_line_;
  std::string text_;
  std::vector<int> starts_{0};
};

}  // namespace lx
