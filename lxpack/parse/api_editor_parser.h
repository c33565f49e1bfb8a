// A parser for an editor the library has no parser class of its own for: any windowed
// control that answers the standard edit-control messages. Every step is a message to
// that control (some delivered to the control object itself, the rest through its
// window), and two messages of the library's own let the editor follow the scan.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/ui/window_messages.h"
#include "lxpack/parse/parsers.h"

namespace lx {

class TComponent;
class TWinControl;

// Sent directly to the editor: the column and line of the word just found, or -1, -1
// when the scan has finished. The answer is ignored.
inline constexpr std::uint32_t kScanPositionMessage = WM_USER + 0x1234;
// Sent directly to the editor: 0, the line the scan is leaving. The answer is ignored.
inline constexpr std::uint32_t kLineLeftMessage = WM_USER + 0x1235;

// Characters a line read can hold; longer lines are seen cut to this length.
inline constexpr std::size_t kEditorLineBuffer = 4096;

// Positions as in the memo parser: Line from 0, Column from 1, WordStart =
// EM_LINEINDEX(Line) + Column, EndBound inclusive in the same numbering.
class TWinAPIEditorSpellParser : public TParser {
 public:
  explicit TWinAPIEditorSpellParser(TWinControl* Control);

  void SetBounds(std::int32_t StartPos, std::int32_t EndPos) override;
  void StartAtCursor() override;
  void EndAtSelection() override;
  void NextWord(std::string& Word) override;
  void SelectWord() override;
  void ReplaceWord(std::string_view NewWord) override;
  void AdjustToWord() override;
  void GetPosition(TRect& R) override;
  void GetSelPosition(TRect& R) override;
  void CenterLine() override;
  void Init() override;
  bool DeleteSpace() override;
  std::string SelectedText() override;
  std::optional<std::string> text_near_word(std::int32_t offset, std::int32_t length) const override;

  // Returns the parser to its just-constructed state for a new check, with the default
  // word characters and undo limit, and takes the scanning options from Component, which
  // must configure parsers (the spell component); otherwise EInvalidCast is raised after
  // the state has been reset. The events stay as they are.
  void Reset(TComponent* Component);

  TWinControl* Control() const { return control_; }

  std::int32_t LineHeight;
  std::int32_t HalfPage;

 protected:
  // To the control object's own message handler.
  LRESULT direct(std::uint32_t msg, WPARAM wparam, LPARAM lparam) const;
  // Through the window system; 0 when the control has no window.
  LRESULT through_window(std::uint32_t msg, WPARAM wparam, LPARAM lparam) const;

 private:
  struct Selection {
    std::int32_t start, end;
  };
  Selection selection() const;
  std::int32_t line_count() const;
  // Line n as the editor gives it, through the line buffer; the last line read is kept
  // until forget_line, which every public operation that reads lines starts with.
  std::string_view line(std::int32_t n) const;
  void forget_line() const { cached_line_ = -1; }
  TPoint client_point(std::int32_t pos, bool& found) const;
  void scan_position(std::int32_t column, std::int32_t line) const;

  TWinControl* control_;
  mutable std::array<char, kEditorLineBuffer> buffer_{};
  mutable std::int32_t cached_line_ = -1;
  mutable std::size_t cached_length_ = 0;
};

// For editors that undo their own edits: Undo only moves the parser back to the word of
// the record and reports it; the text is left to the editor.
class TWinAPINoUndoParser : public TWinAPIEditorSpellParser {
 public:
  using TWinAPIEditorSpellParser::TWinAPIEditorSpellParser;
  std::unique_ptr<TUndo> Undo() override;
};

}  // namespace lx
