// The editor parser: the memo parser's walk, done entirely by edit-control messages to a
// windowed control, so that it works for any editor that answers them.
#include "lxpack/parse/api_editor_parser.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "host/core/errors.h"
#include "host/ui/controls.h"
#include "host/ui/edit_controls.h"
#include "lxpack/parse/word_scan.h"

namespace lx {

namespace {
WPARAM as_wparam(std::int32_t v) { return WPARAM(std::intptr_t(v)); }
std::int32_t as_int(LRESULT r) { return std::int32_t(r); }
}  // namespace

TWinAPIEditorSpellParser::TWinAPIEditorSpellParser(TWinControl* Control) : TParser(Control), control_(Control) {
  const TFontMetrics m = WidgetSet().SystemFontMetrics();
  LineHeight = m.Height + m.ExternalLeading;
  // A font without a height gives no half page rather than a division by zero.
  HalfPage = LineHeight > 0 ? control_->ClientHeight() / LineHeight / 2 : 0;
  WordStart = 0;
  Column = 1;
  Line = 0;
  EndBound = as_int(direct(WM_GETTEXTLENGTH, 0, 0));
}

LRESULT TWinAPIEditorSpellParser::direct(std::uint32_t msg, WPARAM wparam, LPARAM lparam) const {
  return control_->Perform(msg, wparam, lparam);
}

LRESULT TWinAPIEditorSpellParser::through_window(std::uint32_t msg, WPARAM wparam, LPARAM lparam) const {
  return control_->HandleAllocated() ? SendMessage(control_->Handle(), msg, wparam, lparam) : 0;
}

TWinAPIEditorSpellParser::Selection TWinAPIEditorSpellParser::selection() const {
  std::uint32_t start = 0, end = 0;
  direct(EM_GETSEL, WPARAM(&start), LPARAM(&end));
  return {std::int32_t(start), std::int32_t(end)};
}

std::int32_t TWinAPIEditorSpellParser::line_count() const {
  if (!control_->HandleAllocated()) return 0;
  const std::int32_t n = as_int(through_window(EM_GETLINECOUNT, 0, 0));
  // An empty editor still reports one (empty) line: that is no line to scan.
  if (n == 1 && as_int(through_window(EM_LINELENGTH, 0, 0)) == 0 && direct(WM_GETTEXTLENGTH, 0, 0) == 0) return 0;
  return std::max(n, 0);
}

std::string_view TWinAPIEditorSpellParser::line(std::int32_t n) const {
  if (n != cached_line_) {
    const auto size = std::uint16_t(kEditorLineBuffer);
    std::memcpy(buffer_.data(), &size, sizeof size);
    const LRESULT copied = through_window(EM_GETLINE, as_wparam(n), LPARAM(buffer_.data()));
    cached_length_ = std::size_t(std::clamp<LRESULT>(copied, 0, LRESULT(kEditorLineBuffer)));
    cached_line_ = n;
  }
  return {buffer_.data(), cached_length_};
}

void TWinAPIEditorSpellParser::scan_position(std::int32_t column, std::int32_t line) const {
  direct(kScanPositionMessage, as_wparam(column), LPARAM(line));
}

void TWinAPIEditorSpellParser::SetBounds(std::int32_t StartPos, std::int32_t EndPos) {
  StartBound = StartPos;
  WordStart = StartPos;
  EndBound = EndPos;
  Line = as_int(through_window(EM_LINEFROMCHAR, as_wparam(StartPos), 0));
  Column = WordStart - as_int(through_window(EM_LINEINDEX, as_wparam(Line), 0));
  AdjustToWord();
}

void TWinAPIEditorSpellParser::StartAtCursor() { SetBounds(selection().start, EndBound); }

void TWinAPIEditorSpellParser::EndAtSelection() { SetBounds(WordStart, selection().end); }

void TWinAPIEditorSpellParser::AdjustToWord() {
  forget_line();
  scan::AdjustToWordInLine(*this, line(Line));
}

void TWinAPIEditorSpellParser::NextWord(std::string& Word) {
  forget_line();
  IsAddress = false;
  SequenceBroken = false;
  Word.clear();
  const std::int32_t lines = line_count();
  if (lines == 0 || Line >= lines)
    Finished = true;
  else
    scan::NextWordInLines(
        *this, lines, [this](std::int32_t n) { return line(n); },
        [this](std::int32_t n) { return as_int(through_window(EM_LINEINDEX, as_wparam(n), 0)); },
        [this](std::int32_t n) { direct(kLineLeftMessage, 0, LPARAM(n)); }, Word);
  if (Finished)
    scan_position(-1, -1);
  else if (!IsAddress)
    scan_position(Column, Line);
}

void TWinAPIEditorSpellParser::SelectWord() {
  direct(EM_SETSEL, as_wparam(WordStart - 1), LPARAM(WordStart + WordLength - 1));
}

void TWinAPIEditorSpellParser::ReplaceWord(std::string_view NewWord) {
  TParser::ReplaceWord(NewWord);
  const std::string text(NewWord);  // zero-terminated for the message
  direct(EM_REPLACESEL, 1, LPARAM(text.c_str()));
  WordLength = std::int32_t(NewWord.size());
}

void TWinAPIEditorSpellParser::GetPosition(TRect& R) {
  const TPoint p = control_->ClientToScreen(TPoint{0, 0});
  R = TRect{p.X, p.Y, p.X + control_->Width(), p.Y + control_->Height()};
}

// The editor fills a point record (the rich-edit form). An editor that answers with the
// point packed into the result instead (a plain edit or memo, which took the record's
// address for a position) is asked again in its own form; found is false when it has
// no point for the position (the end of the text).
TPoint TWinAPIEditorSpellParser::client_point(std::int32_t pos, bool& found) const {
  TPointL p;
  const LRESULT answer = through_window(EM_POSFROMCHAR, WPARAM(&p), LPARAM(pos));
  found = true;
  if (answer == 0) return TPoint{p.X, p.Y};
  const LRESULT packed = through_window(EM_POSFROMCHAR, as_wparam(pos), 0);
  if (packed == -1) {
    found = false;
    return TPoint{};
  }
  const auto v = std::uint32_t(packed);
  return TPoint{std::int16_t(v & 0xFFFF), std::int16_t(v >> 16)};
}

void TWinAPIEditorSpellParser::GetSelPosition(TRect& R) {
  const Selection sel = selection();
  bool found = false;
  const TPoint a = control_->ClientToScreen(client_point(sel.start, found));
  R.Left = a.X;
  R.Top = a.Y;
  TPoint b = client_point(sel.end, found);
  b = found ? control_->ClientToScreen(b) : a;
  R.Right = b.X;
  R.Bottom = b.Y + LineHeight;
}

void TWinAPIEditorSpellParser::CenterLine() {
  const Selection sel = selection();
  const std::int32_t line = as_int(through_window(EM_LINEFROMCHAR, as_wparam(sel.start), 0));
  const std::int32_t first = as_int(through_window(EM_GETFIRSTVISIBLELINE, 0, 0));
  through_window(EM_LINESCROLL, 0, LPARAM(line - HalfPage - first));
}

void TWinAPIEditorSpellParser::Init() {
  WordLength = 0;
  Finished = false;
}

bool TWinAPIEditorSpellParser::DeleteSpace() {
  forget_line();
  if (Line >= line_count() || !scan::BlankAtColumn(*this, line(Line))) return false;
  return TParser::DeleteSpace();
}

std::string TWinAPIEditorSpellParser::SelectedText() {
  forget_line();
  const Selection sel = selection();
  if (sel.end <= sel.start) return {};
  const std::int32_t first = as_int(direct(EM_LINEFROMCHAR, as_wparam(sel.start), 0));
  const std::int32_t last = as_int(direct(EM_LINEFROMCHAR, as_wparam(sel.end), 0));
  std::string out;
  for (std::int32_t n = first; n <= last; ++n) {
    const std::string_view s = line(n);
    const std::int32_t index = as_int(direct(EM_LINEINDEX, as_wparam(n), 0));
    const std::int32_t from = n == first ? sel.start - index : 0;
    const std::int32_t to = n == last ? sel.end - index : std::int32_t(s.size());
    const auto a = std::size_t(std::clamp(from, 0, std::int32_t(s.size())));
    const auto b = std::size_t(std::clamp(to, 0, std::int32_t(s.size())));
    if (b > a) out.append(s.substr(a, b - a));
    if (n < last) out += "\r\n";
  }
  return out;
}

// The text now near the word's place in its line, for Undo to see whether the editor's
// text was changed meanwhile; none without a window to ask. A line that is no longer
// there holds nothing.
std::optional<std::string> TWinAPIEditorSpellParser::text_near_word(std::int32_t offset, std::int32_t length) const {
  if (!control_->HandleAllocated()) return std::nullopt;
  forget_line();
  if (Line < 0 || Line >= line_count()) return std::string();
  return text_span(line(Line), std::int64_t(Column) - 1 + offset, length);
}

void TWinAPIEditorSpellParser::Reset(TComponent* Component) {
  SetCharSet(kDefaultCharSet);
  UndoLimit = 20;
  Column = 1;
  Line = 0;
  WordStart = 0;
  WordLength = 0;
  StartBound = 0;
  EndBound = INT32_MAX;
  CurrentWord.clear();
  Finished = false;
  Replaying = false;
  IsAddress = false;
  SequenceBroken = false;
  Quoted = false;
  UndoList.clear();
  const auto* options = dynamic_cast<const IParserOptions*>(Component);
  if (!options) throw EInvalidCast("Invalid class typecast");
  options->apply_options(*this);
}

std::unique_ptr<TUndo> TWinAPINoUndoParser::Undo() {
  if (!CanUndo()) return nullptr;
  std::unique_ptr<TUndo> current;
  std::unique_ptr<TUndo> r = step_back(current);
  FireLiveActionEvent(OnUndo, r.get());
  return r;
}

}  // namespace lx
