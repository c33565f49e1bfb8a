// Text controls: the single-line edit, the memo and the rich edit.
//
// They behave as the platform's edit controls do and offer the text-control operations
// (textcontrol.h) the parsers use. Positions count from 0; a line break is CR LF and
// counts two positions, in all three controls (a memo given a lone CR or LF stores CR
// LF). Lines are the lines of the text: there is no soft wrapping.
//
// They also answer the edit-control messages by number, through Perform or SendMessage
// to their handle, as an edit control of another program would:
//   WM_GETTEXTLENGTH, WM_GETTEXT, WM_SETTEXT;
//   EM_GETSEL (addresses of two 32-bit values, either may be 0; answer: start and end
//     packed in 16 bits each, or -1 when either exceeds 65535),
//   EM_SETSEL (start, end; a negative start removes the selection, a negative end means
//     the end of the text, positions past the end mean the end, start may exceed end),
//   EM_REPLACESEL (undoable flag, zero-terminated text),
//   EM_LINEFROMCHAR (position, or -1 for the line of the selection start),
//   EM_LINEINDEX (line, or -1 for the caret's line; -1 past the last line),
//   EM_GETLINE (line; buffer whose first 16-bit word holds its size; answer: characters
//     copied, without a terminator), EM_GETLINECOUNT (an empty control has one line),
//   EM_LINELENGTH (a position's line; -1: the unselected characters of the selected
//     lines; 0 past the end), EM_GETFIRSTVISIBLELINE, EM_LINESCROLL (0, lines),
//   EM_SCROLLCARET, EM_GETMODIFY, EM_SETMODIFY, EM_LIMITTEXT, EM_CANUNDO, EM_UNDO,
//   EM_EMPTYUNDOBUFFER, EM_SETREADONLY, EM_GETRECT (address of a TRect),
//   EM_POSFROMCHAR: edit and memo take the position and answer x and y packed in 16
//     bits each, or -1 for a position at or past the end of the text; the rich edit
//     takes the address of a TPointL and the position and fills the point (a position
//     past the end gives the point after the last character),
//   EM_CHARFROMPOS: edit and memo take x and y packed in lParam and answer the
//     position and its line packed in 16 bits each; the rich edit takes the address of
//     a TPointL and answers the position.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/ui/controls.h"
#include "host/ui/text_control.h"
#include "host/ui/text_lines.h"

namespace lx {

// The point record of the rich-edit form of EM_POSFROMCHAR and EM_CHARFROMPOS.
struct TPointL {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomEdit : public TWinControl, public ITextControl {
 public:
  explicit TCustomEdit(TComponent* owner) : TCustomEdit(owner, false) {}

  // ---- text-control operations
  TTextControlKind TextControlKind() const override { return TTextControlKind::Edit; }
  TextView Text() const override { return lines_.text(); }
  int TextLength() const override { return lines_.length(); }
  int SelStart() const override;
  void SetSelStart(int pos) override { SetSel(pos, pos); }
  int SelLength() const override;
  void SetSelLength(int length) override;
  std::string SelText() const override;
  // Replaces the selection; the change cannot be undone with Undo.
  void ReplaceSelection(std::string_view text) override { replace_selection(text, false); }
  int LineCount() const override { return lines_.line_count(); }
  std::string_view Line(int index) const override { return lines_.line(index); }
  int LineIndex(int line) const override { return lines_.line_start(line); }
  int LineFromChar(int pos) const override { return lines_.line_of(pos); }
  int FirstVisibleLine() const override { return first_visible_; }
  void ScrollLines(int count) override;
  std::optional<TPoint> CharPoint(int pos) const override;
  TPoint ClientToScreen(TPoint point) const override { return TControl::ClientToScreen(point); }
  int Width() const override { return TControl::Width(); }
  int Height() const override { return TControl::Height(); }
  int ClientHeight() const override { return TControl::ClientHeight(); }
  int DefaultFontHeight() const override;
  TPoint ScreenSize() const override;

  // ---- the edit control's own
  // Selects from start to end as EM_SETSEL does.
  void SetSel(int start, int end);
  void SelectAll() { SetSel(0, -1); }
  void ClearSelection() { replace_selection("", false); }
  void SetSelText(std::string_view text) { ReplaceSelection(text); }
  // The caret: the end of the selection the user or EM_SETSEL moved last.
  int caret() const { return caret_; }
  // Lines that fit in the client area (at least one).
  int visible_lines() const;
  // The position nearest a client point.
  int char_at(TPoint point) const;

  // Most characters the user can type in; 0: no limit. Text set from code may exceed it.
  int MaxLength = 0;
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  // Set by every change of the text other than setting the whole text.
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  // Select the whole text when the control is focused other than by a click.
  bool AutoSelect = true;
  TBorderStyle BorderStyle = bsSingle;

  // Single-level undo of the last undoable change (typing, EM_REPLACESEL with its flag);
  // undoing twice redoes.
  bool CanUndo() const { return undo_.has_value(); }
  void Undo();
  void ClearUndo() { undo_.reset(); }

  TNotifyEvent OnChange;

  TControlFrame frame_kind() const override {
    return BorderStyle == bsSingle ? TControlFrame::Sunken : TControlFrame::None;
  }
  void user_click() override;
  void declare_properties(PropertyList& props) override;

  // Input from a backend whose widget edits the text itself: the user replaced removed
  // characters at start with inserted (an undoable change that fires OnChange), moved
  // the selection, or scrolled.
  void user_edit(int start, int removed, std::string_view inserted);
  void user_select_text(int anchor, int caret);
  void user_scroll(int first_visible_line);

 protected:
  TCustomEdit(TComponent* owner, bool multi_line);

  const std::string& get_text() const override { return lines_.text(); }
  void set_text(const std::string& value) override;
  void WndProc(TMessage& message) override;
  void char_typed(char c) override;
  bool handle_key(std::uint16_t key, TShiftState shift) override;
  void DoEnter() override;
  void Change();
  // Replaces the selection with text and puts the caret after it.
  void replace_selection(std::string_view text, bool undoable);
  // The user types text over the selection, within MaxLength and ReadOnly.
  void type_text(std::string_view text);
  // The rich edit's form of EM_POSFROMCHAR and EM_CHARFROMPOS.
  virtual bool rich_form() const { return false; }
  // Client coordinates of the top-left of character pos (0 … the text's length).
  TPoint point_of_char(int pos) const;

  TextLines lines_;

 private:
  struct UndoRecord {
    int start;
    int length;          // of the text now there
    std::string before;  // the text it replaced
  };
  void replace(int start, int length, std::string_view text, bool undoable);
  void clamp_scroll();
  void move_caret(int pos, bool keep_anchor);

  int anchor_ = 0;
  int caret_ = 0;
  int first_visible_ = 0;
  bool read_only_ = false;
  bool modified_ = false;
  bool clicking_ = false;
  std::optional<UndoRecord> undo_;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* owner);
  // Keeps the height one line of the font plus the border.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);

 protected:
  void font_changed() override;

 private:
  void adjust_height();
  bool auto_size_ = true;
};

class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* owner);

  TTextControlKind TextControlKind() const override { return TTextControlKind::Memo; }
  TScrollStyle ScrollBars() const { return scroll_bars_; }
  void SetScrollBars(TScrollStyle value);
  // Kept for the backends; the headless memo does not wrap lines.
  bool WordWrap = true;
  bool WantReturns = true;
  bool WantTabs = false;
  TAlignment Alignment = taLeftJustify;

  // Appends line as the last line of the text.
  void add_line(std::string_view line);

  bool has_vertical_scroll_bar() const override { return scroll_bars_ == ssVertical || scroll_bars_ == ssBoth; }
  bool has_horizontal_scroll_bar() const override { return scroll_bars_ == ssHorizontal || scroll_bars_ == ssBoth; }

 protected:
  bool handle_key(std::uint16_t key, TShiftState shift) override;

 private:
  TScrollStyle scroll_bars_ = ssNone;
};

class TMemo : public TCustomMemo {
 public:
  using TCustomMemo::TCustomMemo;
};

// A memo whose EM_POSFROMCHAR and EM_CHARFROMPOS take point records, and whose
// character point exists up to the end of the text. Text attributes are not kept.
class TRichEdit : public TCustomMemo {
 public:
  using TCustomMemo::TCustomMemo;
  TTextControlKind TextControlKind() const override { return TTextControlKind::RichEdit; }
  std::optional<TPoint> CharPoint(int pos) const override;
  bool PlainText = false;

 protected:
  bool rich_form() const override { return true; }
};

}  // namespace lx
