// Test support for the parsers: collecting words, and a plain text control.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "host/ui/text_control.h"
#include "lxpack/parse/parsers.h"

namespace lx::testing {

// One reported word as all_words records it: the text, WordStart, IsAddress and SequenceBroken;
// the defaulted == lets EXPECT_EQ compare whole lists.
struct Found {
  std::string word;
  std::int32_t start;
  bool address;
  bool broken;
  bool operator==(const Found&) const = default;
};

// Lets gtest print a Found in failure messages.
inline std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{" << f.word << "@" << f.start << (f.address ? " addr" : "") << (f.broken ? " broken" : "") << "}";
}

// Reads until NextWord sets Finished and keeps nothing from that last call; the 10000 guard ends a
// parser that never finishes, so the case fails instead of hanging.
inline std::vector<Found> all_words(TParser& p) {
  std::vector<Found> out;
  std::string w;
  for (int guard = 0; guard < 10000; ++guard) {
    p.NextWord(w);
    if (p.Finished) break;
    out.push_back({w, p.WordStart, p.IsAddress, p.SequenceBroken});
  }
  return out;
}

inline std::vector<std::string> words_only(TParser& p) {
  std::vector<std::string> out;
  for (const Found& f : all_words(p)) out.push_back(f.word);
  return out;
}

// A text control over a string whose lines end with CR LF, each break counting two
// positions; a fixed 8-pixel character cell and 16-pixel lines.
class PlainTextControl : public ITextControl {
 public:
  explicit PlainTextControl(std::string text, TTextControlKind kind = TTextControlKind::Memo)
      : text_(std::move(text)), kind_(kind) {
    split();
  }
  TTextControlKind TextControlKind() const override { return kind_; }
  TextView Text() const override { return text_; }
  int TextLength() const override { return int(text_.size()); }
  int SelStart() const override { return sel_start_; }
  // Clamps to the text and clears the selection, so a caller sets the length after the start.
  void SetSelStart(int pos) override {
    sel_start_ = std::clamp(pos, 0, TextLength());
    sel_length_ = 0;
  }
  int SelLength() const override { return sel_length_; }
  // The length is clamped to what lies after the start.
  void SetSelLength(int length) override { sel_length_ = std::clamp(length, 0, TextLength() - sel_start_); }
  std::string SelText() const override { return text_.substr(std::size_t(sel_start_), std::size_t(sel_length_)); }
  // Leaves the caret after the new text with nothing selected, and rebuilds the line tables
  // because line breaks may have moved.
  void ReplaceSelection(std::string_view s) override {
    text_.replace(std::size_t(sel_start_), std::size_t(sel_length_), s);
    sel_start_ += int(s.size());
    sel_length_ = 0;
    split();
  }
  int LineCount() const override { return int(starts_.size()); }
  std::string_view Line(int i) const override { return lines_[std::size_t(i)]; }
  int LineIndex(int i) const override { return i >= 0 && i < LineCount() ? starts_[std::size_t(i)] : -1; }
  int LineFromChar(int pos) const override {
    return int(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
  }
  int FirstVisibleLine() const override { return first_visible; }
  // Keeps the top line between 0 and the last line.
  void ScrollLines(int n) override { first_visible = std::clamp(first_visible + n, 0, std::max(0, LineCount() - 1)); }
  // No point at or past the end of the text; otherwise 8 pixels per column and 16 per line,
  // counted from the first visible line.
  std::optional<TPoint> CharPoint(int pos) const override {
    if (pos < 0 || pos >= TextLength()) return std::nullopt;
    const int line = LineFromChar(pos);
    return TPoint{(pos - starts_[std::size_t(line)]) * 8, (line - first_visible) * 16};
  }
  // The client area sits at (100, 200) on screen, which the screen-position rectangles build on.
  TPoint ClientToScreen(TPoint p) const override { return {p.X + 100, p.Y + 200}; }
  int Width() const override { return 300; }
  int Height() const override { return 170; }
  int ClientHeight() const override { return client_height; }
  int DefaultFontHeight() const override { return 16; }
  TPoint ScreenSize() const override { return {1024, 768}; }

  int first_visible = 0;
  int client_height = 336;  // 21 lines: half a page is 10

 private:
  // Each CR LF ends a line and its two characters start none: "a\r\n" gives lines {"a", ""}
  // starting at {0, 3}. Text without a final break still gets its last line.
  void split() {
    lines_.clear();
    starts_.clear();
    std::size_t i = 0;
    for (;;) {
      const std::size_t end = text_.find("\r\n", i);
      starts_.push_back(int(i));
      lines_.push_back(text_.substr(i, end == std::string::npos ? std::string::npos : end - i));
      if (end == std::string::npos) break;
      i = end + 2;
    }
    // The loop always records one line, so empty text is reset to having none.
    if (text_.empty()) {
      lines_.clear();
      starts_.clear();
    }
  }
  std::string text_;
  TTextControlKind kind_;
  std::vector<std::string> lines_;
  std::vector<int> starts_;
  int sel_start_ = 0, sel_length_ = 0;
};

}  // namespace lx::testing
