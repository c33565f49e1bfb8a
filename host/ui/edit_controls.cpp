/*
 * Keeps an edit control's text in TextLines, with a selection held as an anchor and a caret in
 * either order. Changes other than a whole-text set go through replace. replace records
 * single-level undo, sets Modified, keeps the scroll in range, tells the peer the replaced span
 * and fires OnChange. Keys, typed characters, backend input and edit-control messages arrive
 * through handle_key, char_typed, the user_ methods and WndProc. All of them end in SetSel,
 * move_caret, replace or ScrollLines. The memo adds Return and Tab handling, and the rich edit
 * changes only its message forms and CharPoint.
 */
#include "host/ui/edit_controls.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/core/properties.h"
#include "host/core/scoped_flag.h"
#include "host/ui/forms.h"

namespace lx {
namespace {

// A message parameter read as a signed position or count.
int param_int(std::intptr_t value) {
  // Pointer-sized parameters are clamped rather than truncated, so a huge count becomes INT_MAX
  // while -1 stays -1, which several messages read as "the selection" or "the end".
  return int(std::clamp<std::intptr_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// WPARAM is unsigned; going through intptr_t first turns an all-ones value back into -1 before
// clamping.
int wparam_int(WPARAM value) { return param_int(std::intptr_t(value)); }

}  // namespace

TCustomEdit::TCustomEdit(TComponent* owner, bool multi_line) : TWinControl(owner), lines_(multi_line) {
  SetTabStop(true);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

// Anchor 7 and caret 3 give SelStart 3 and SelLength 4.
int TCustomEdit::SelStart() const { return std::min(anchor_, caret_); }

int TCustomEdit::SelLength() const { return std::max(anchor_, caret_) - std::min(anchor_, caret_); }

void TCustomEdit::SetSelLength(int length) {
  // The selection restarts at SelStart with the caret at its end, so a backward selection becomes
  // a forward one.
  const int start = SelStart();
  SetSel(start, start + length);
}

std::string TCustomEdit::SelText() const {
  return lines_.text().substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TCustomEdit::SetSel(int start, int end) {
  if (start < 0) {
    // A negative start collapses the selection onto the caret, and end is ignored.
    anchor_ = caret_;  // no selection; the caret stays
  } else {
    // A negative end means the text's end, so SetSel(0, -1) selects everything; start may exceed
    // end, leaving the caret before the anchor.
    if (end < 0) end = lines_.length();
    anchor_ = lines_.snap(start);
    caret_ = lines_.snap(end);
  }
  changed(TPeerChange::Selection);
}

void TCustomEdit::move_caret(int pos, bool keep_anchor) {
  // keep_anchor extends the selection, as Shift does; otherwise the selection collapses to the
  // caret.
  caret_ = lines_.snap(pos);
  if (!keep_anchor) anchor_ = caret_;
  changed(TPeerChange::Selection);
}

int TCustomEdit::visible_lines() const {
  const int h = WidgetSet().TextHeight(Font());
  // A client height of 100 with a 16-pixel font gives 6 lines; a zero font height or a smaller
  // client area gives 1.
  return h > 0 ? std::max(1, ClientHeight() / h) : 1;
}

void TCustomEdit::clamp_scroll() {
  const int max_first = lines_.multi_line() ? std::max(0, LineCount() - visible_lines()) : 0;
  first_visible_ = std::clamp(first_visible_, 0, max_first);
}

void TCustomEdit::ScrollLines(int count) {
  const int old = first_visible_;
  first_visible_ += count;
  clamp_scroll();
  // The peer hears only of a real change, so scrolling past either end is silent.
  if (first_visible_ != old) changed(TPeerChange::Scroll);
}

TPoint TCustomEdit::point_of_char(int pos) const {
  const int line = lines_.line_of(pos);
  const std::string_view s = lines_.line(line);
  // A position on a line's CR LF is capped to the line's end. Lines above the first visible one
  // give a negative y.
  const int column = std::min(pos - lines_.line_start(line), int(s.size()));
  return TPoint{WidgetSet().TextWidth(Font(), s.substr(0, std::size_t(column))),
                (line - first_visible_) * WidgetSet().TextHeight(Font())};
}

std::optional<TPoint> TCustomEdit::CharPoint(int pos) const {
  // Here the text's length itself has no point, which EM_POSFROMCHAR answers with -1.
  if (pos < 0 || pos >= lines_.length()) return std::nullopt;
  return point_of_char(pos);
}

int TCustomEdit::char_at(TPoint point) const {
  const int h = WidgetSet().TextHeight(Font());
  // A point below the last line picks the last line.
  const int line = std::clamp(first_visible_ + (h > 0 ? point.Y / h : 0), 0, LineCount() - 1);
  const std::string_view s = lines_.line(line);
  int column = 0;
  // Columns advance while the prefix that includes the next character still fits within x: with
  // 8-pixel characters and x 20, the column is 2.
  while (column < int(s.size()) &&
         WidgetSet().TextWidth(Font(), s.substr(0, std::size_t(column) + 1)) <= std::max(0, point.X))
    ++column;
  return lines_.line_start(line) + column;
}

int TCustomEdit::DefaultFontHeight() const { return WidgetSet().SystemFontMetrics().Height; }

TPoint TCustomEdit::ScreenSize() const { return WidgetSet().ScreenSize(); }

void TCustomEdit::SetReadOnly(bool value) {
  if (value == read_only_) return;
  read_only_ = value;
  changed(TPeerChange::ReadOnly);
}

void TCustomEdit::Change() {
  if (OnChange && !in_teardown()) OnChange(this);
}

void TCustomEdit::set_text(const std::string& value) {
  // Setting the same text changes nothing and fires no OnChange.
  if (value == lines_.text()) return;
  lines_.assign(value);
  // A whole-text set resets the selection, scroll, undo and Modified, unlike replace.
  anchor_ = caret_ = 0;
  first_visible_ = 0;
  undo_.reset();
  modified_ = false;
  changed(TPeerChange::Text);
  Change();
}

void TCustomEdit::replace(int start, int length, std::string_view text, bool undoable) {
  // The replaced text is copied before lines_ changes, for the undo record.
  std::string before = lines_.text().substr(std::size_t(start), std::size_t(length));
  // The returned string, not text, gives the lengths, since it is what the lines now hold.
  const std::string inserted = lines_.replace(start, length, text);
  if (undoable)
    undo_ = UndoRecord{start, int(inserted.size()), std::move(before)};
  else
    undo_.reset();
  anchor_ = caret_ = start + int(inserted.size());
  modified_ = true;
  clamp_scroll();
  // There may be no peer yet; the peer gets the old span and the new text, not the whole text.
  if (TControlPeer* peer = Peer()) peer->TextReplaced(start, length, inserted);
  Change();
}

void TCustomEdit::replace_selection(std::string_view text, bool undoable) {
  replace(SelStart(), SelLength(), text, undoable);
}

void TCustomEdit::Undo() {
  if (!undo_) return;
  const UndoRecord record = *undo_;
  // The undo is itself undoable, so a second Undo redoes. Typing "ab" over "x" at 3 leaves {3, 2,
  // "x"}; Undo restores "x", selects 3 … 4 and leaves {3, 1, "ab"}.
  replace(record.start, record.length, record.before, true);
  anchor_ = record.start;
  caret_ = record.start + int(record.before.size());
}

void TCustomEdit::type_text(std::string_view text) {
  if (read_only_) return;
  // The limit counts the text after the selection is replaced: 10 characters with 3 selected and 1
  // typed gives 8. Text over the limit is rejected whole.
  if (MaxLength > 0 && TextLength() - SelLength() + int(text.size()) > MaxLength) return;
  replace_selection(text, true);
}

void TCustomEdit::char_typed(char c) {
  // Characters below space are dropped here; Return, Tab and Backspace arrive through handle_key.
  if (static_cast<unsigned char>(c) < ' ') return;
  type_text(std::string_view(&c, 1));
}

bool TCustomEdit::handle_key(std::uint16_t key, TShiftState shift) {
  const bool extend = shift.Contains(ssShift);
  const std::string& text = lines_.text();
  // A CR LF pair is stepped over as one unit, so keys never put the caret between CR and LF.
  const auto break_before = [&](int pos) { return pos >= 2 && text.compare(std::size_t(pos) - 2, 2, "\r\n") == 0; };
  const auto break_at = [&](int pos) {
    return pos + 2 <= int(text.size()) && text.compare(std::size_t(pos), 2, "\r\n") == 0;
  };
  switch (key) {
    case VK_BACK:
    case VK_DELETE: {
      // A read-only control still reports the key as handled.
      if (read_only_) return true;
      if (SelLength() == 0) {
        // With no selection, the character or CR LF pair next to the caret is selected first, then
        // removed as one undoable change. At either end of the text nothing happens.
        if (key == VK_BACK && caret_ > 0)
          anchor_ = caret_ - (break_before(caret_) ? 2 : 1);
        else if (key == VK_DELETE && caret_ < int(text.size()))
          anchor_ = caret_ + (break_at(caret_) ? 2 : 1);
        else
          return true;
      }
      replace_selection("", true);
      return true;
    }
    case VK_LEFT: move_caret(caret_ - (break_before(caret_) ? 2 : 1), extend); return true;
    case VK_RIGHT: move_caret(caret_ + (break_at(caret_) ? 2 : 1), extend); return true;
    // Home goes to the start of the caret's line, and End to that start plus the line's length.
    case VK_HOME: move_caret(LineIndex(LineFromChar(caret_)), extend); return true;
    case VK_END: {
      const int line = LineFromChar(caret_);
      move_caret(LineIndex(line) + int(Line(line).size()), extend);
      return true;
    }
    default: return false;
  }
}

void TCustomEdit::user_edit(int start, int removed, std::string_view inserted) {
  // Backend edits are ignored when the control does not accept input or is read-only. A negative
  // removed count removes nothing.
  if (!accepts_input() || read_only_) return;
  start = lines_.snap(start);
  const int end = lines_.snap(start + std::max(0, removed));
  replace(start, end - start, inserted, true);
}

void TCustomEdit::user_select_text(int anchor, int caret) {
  // Selecting is allowed in a read-only control.
  if (!accepts_input()) return;
  anchor_ = lines_.snap(anchor);
  caret_ = lines_.snap(caret);
  changed(TPeerChange::Selection);
}

void TCustomEdit::user_scroll(int first_visible_line) {
  // The backend's absolute line becomes a relative count, so ScrollLines clamps it and notifies.
  if (accepts_input()) ScrollLines(first_visible_line - first_visible_);
}

void TCustomEdit::user_click() {
  // clicking_ is raised through ScopedFlag while the base click runs, so focus gained by that
  // click skips AutoSelect in DoEnter.
  ScopedFlag clicking(clicking_);
  TWinControl::user_click();
}

void TCustomEdit::DoEnter() {
  if (AutoSelect && !clicking_ && !lines_.multi_line()) SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case EM_GETSEL: {
      const int start = SelStart(), end = SelStart() + SelLength();
      if (m.WParam) *reinterpret_cast<std::uint32_t*>(m.WParam) = std::uint32_t(start);
      if (m.LParam) *reinterpret_cast<std::uint32_t*>(m.LParam) = std::uint32_t(end);
      // Each half holds 16 bits, so -1 is answered past 65535; the addressed values still get full
      // positions.
      m.Result = start > 0xFFFF || end > 0xFFFF ? -1 : make_long(start, end);
      return;
    }
    case EM_SETSEL: SetSel(wparam_int(m.WParam), param_int(m.LParam)); return;
    case EM_REPLACESEL:
      // A null text deletes the selection; WParam is the undoable flag.
      replace_selection(m.LParam ? std::string_view(reinterpret_cast<const char*>(m.LParam)) : std::string_view(),
                        m.WParam != 0);
      return;
    case EM_LINEFROMCHAR: {
      const int pos = wparam_int(m.WParam);
      m.Result = LineFromChar(pos == -1 ? SelStart() : pos);
      return;
    }
    case EM_LINEINDEX: {
      const int line = wparam_int(m.WParam);
      m.Result = LineIndex(line == -1 ? LineFromChar(caret_) : line);
      return;
    }
    case EM_GETLINE: {
      if (m.LParam == 0) return;
      // A single-line control ignores the line number.
      const int line = lines_.multi_line() ? wparam_int(m.WParam) : 0;
      const std::string_view s = Line(line);
      char* buffer = reinterpret_cast<char*>(m.LParam);
      std::uint16_t size = 0;
      // The size word is copied out because the buffer may be unaligned, and the text then
      // overwrites it. With size 5, "Hello world" copies "Hello" and answers 5.
      std::memcpy(&size, buffer, sizeof size);
      const std::size_t n = std::min<std::size_t>(s.size(), size);
      if (n > 0) std::memcpy(buffer, s.data(), n);  // an empty line's data() may be null
      m.Result = LRESULT(n);
      return;
    }
    case EM_GETLINECOUNT: m.Result = LineCount(); return;
    case EM_LINELENGTH: {
      const int pos = wparam_int(m.WParam);
      if (pos == -1) {
        const int start = SelStart(), end = start + SelLength();
        const int first = LineFromChar(start), last = LineFromChar(end);
        // A line "abcdef" at 0 with 2 … 4 selected gives 2 + (6 − 4) = 4.
        m.Result = (start - LineIndex(first)) + (LineIndex(last) + int(Line(last).size()) - end);
      } else if (pos < 0 || pos > TextLength()) {
        m.Result = 0;
      } else {
        m.Result = LRESULT(Line(LineFromChar(pos)).size());
      }
      return;
    }
    case EM_GETFIRSTVISIBLELINE: m.Result = first_visible_; return;
    case EM_LINESCROLL:
      if (!lines_.multi_line()) return;
      // Only the vertical count in lParam is used.
      ScrollLines(param_int(m.LParam));
      m.Result = 1;
      return;
    case EM_SCROLLCARET: {
      const int line = LineFromChar(caret_);
      if (line < first_visible_)
        ScrollLines(line - first_visible_);
      else if (line >= first_visible_ + visible_lines())
        ScrollLines(line - first_visible_ - visible_lines() + 1);
      m.Result = 1;
      return;
    }
    case EM_GETMODIFY: m.Result = modified_ ? 1 : 0; return;
    case EM_SETMODIFY: modified_ = m.WParam != 0; return;
    case EM_LIMITTEXT: MaxLength = wparam_int(m.WParam); return;
    case EM_CANUNDO: m.Result = CanUndo() ? 1 : 0; return;
    case EM_UNDO:
      // The result tells whether there was anything to undo before undoing.
      m.Result = CanUndo() ? 1 : 0;
      Undo();
      return;
    case EM_EMPTYUNDOBUFFER: ClearUndo(); return;
    case EM_SETREADONLY:
      SetReadOnly(m.WParam != 0);
      m.Result = 1;
      return;
    case EM_GETRECT:
      if (m.LParam) *reinterpret_cast<TRect*>(m.LParam) = ClientRect();
      return;
    case EM_POSFROMCHAR:
      // The rich form reads the point's address from WParam and the position from LParam, and
      // writes nothing when there is no point.
      if (rich_form()) {
        if (m.WParam == 0) return;
        if (const auto p = CharPoint(param_int(m.LParam))) *reinterpret_cast<TPointL*>(m.WParam) = TPointL{p->X, p->Y};
        return;
      }
      if (const auto p = CharPoint(wparam_int(m.WParam)))
        m.Result = make_long(p->X, p->Y);
      else
        m.Result = -1;
      return;
    case EM_CHARFROMPOS: {
      if (rich_form()) {
        if (m.LParam == 0) return;
        const TPointL p = *reinterpret_cast<const TPointL*>(m.LParam);
        m.Result = char_at({p.X, p.Y});
        return;
      }
      const auto packed = std::uint32_t(m.LParam);
      // The halves are read as signed 16-bit values, so negative coordinates survive.
      const TPoint p{std::int16_t(packed & 0xFFFF), std::int16_t(packed >> 16)};
      const int pos = char_at(p);
      m.Result = make_long(pos, LineFromChar(pos));
      return;
    }
    default: TWinControl::WndProc(m);
  }
}

void TCustomEdit::declare_properties(PropertyList& props) {
  TWinControl::declare_properties(props);
  auto p = props.of<TCustomEdit>();
  // Setting goes through SetText, so a loaded Text resets selection, undo and Modified.
  p.string(
       "Text", [](const TCustomEdit& e) { return e.lines_.text(); },
       [](TCustomEdit& e, const std::string& v) { e.SetText(v); })
      .default_value("");
  p.integer("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::MaxLength).default_value(0);
  p.boolean("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).default_value(false);
}

// ---- TEdit -------------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) { adjust_height(); }

void TEdit::SetAutoSize(bool value) {
  auto_size_ = value;
  adjust_height();
}

void TEdit::font_changed() {
  TCustomEdit::font_changed();
  adjust_height();
}

void TEdit::adjust_height() {
  // One font line plus 8 for the border; turning AutoSize off keeps the current height.
  if (auto_size_) SetHeight(WidgetSet().TextHeight(Font()) + 8);
}

// ---- TCustomMemo -------------------------------------------------------------------------

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner, true) { SetBounds(0, 0, 185, 89); }

void TCustomMemo::SetScrollBars(TScrollStyle value) {
  if (value == scroll_bars_) return;
  scroll_bars_ = value;
  changed(TPeerChange::Style);
}

void TCustomMemo::add_line(std::string_view line) {
  const int length = TextLength();
  // No break goes before the first line of an empty memo. The old selection is lost, and any undo
  // record is dropped.
  const bool needs_break = length > 0;
  SetSel(length, length);
  std::string text = needs_break ? "\r\n" : "";
  text += line;
  replace_selection(text, false);
}

bool TCustomMemo::handle_key(std::uint16_t key, TShiftState shift) {
  // Return and Tab go through type_text, so ReadOnly and MaxLength apply; when unwanted, the base
  // handler does not handle them.
  if (key == VK_RETURN && WantReturns) {
    type_text("\r\n");
    return true;
  }
  if (key == VK_TAB && WantTabs) {
    type_text("\t");
    return true;
  }
  return TCustomEdit::handle_key(key, shift);
}

// ---- TRichEdit ---------------------------------------------------------------------------

std::optional<TPoint> TRichEdit::CharPoint(int pos) const {
  if (pos < 0) return std::nullopt;
  // Positions past the end give the point after the last character; negative positions still give
  // none.
  return point_of_char(std::min(pos, TextLength()));
}

}  // namespace lx
