// The operations a text control (single-line edit, memo, rich edit) offers to the code
// that checks its text. Positions count from 0 and count a line break as the control
// itself does; the headless controls and the Qt adapters both implement this.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/core/geometry.h"

namespace lx {

enum class TTextControlKind { Edit, Memo, RichEdit };

// A view of a control's text that also converts to a string, so that both
// `std::string_view v = edit.Text();` (no copy) and `std::string s = edit.Text();`
// (a copy) read naturally.
class TextView : public std::string_view {
 public:
  using std::string_view::string_view;
  TextView(std::string_view view) : std::string_view(view) {}
  TextView(const std::string& text) : std::string_view(text) {}
  operator std::string() const { return std::string(data(), size()); }
};

class ITextControl {
 public:
  virtual ~ITextControl() = default;

  // The most derived kind of control: a rich edit is also a memo, a memo also an edit.
  virtual TTextControlKind TextControlKind() const = 0;

  // The whole text; the view stays valid until the text changes.
  virtual TextView Text() const = 0;
  virtual int TextLength() const = 0;
  virtual int SelStart() const = 0;
  virtual void SetSelStart(int pos) = 0;  // also empties the selection
  virtual int SelLength() const = 0;
  virtual void SetSelLength(int length) = 0;
  virtual std::string SelText() const = 0;
  virtual void ReplaceSelection(std::string_view text) = 0;  // caret after the new text

  // Lines without their line breaks; a view stays valid until the text changes.
  virtual int LineCount() const = 0;
  virtual std::string_view Line(int index) const = 0;
  virtual int LineIndex(int line) const = 0;  // position of the line's first character, -1 past the last
  virtual int LineFromChar(int pos) const = 0;
  virtual int FirstVisibleLine() const = 0;
  virtual void ScrollLines(int count) = 0;  // down when positive

  // Client coordinates of the top-left of character pos; none past the end of the text.
  virtual std::optional<TPoint> CharPoint(int pos) const = 0;
  virtual TPoint ClientToScreen(TPoint point) const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int ClientHeight() const = 0;
  virtual int DefaultFontHeight() const = 0;  // one line of the control's default font
  virtual TPoint ScreenSize() const = 0;
};

}  // namespace lx
