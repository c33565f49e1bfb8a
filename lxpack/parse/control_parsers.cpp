// Parsers over text controls: they select each word in the control, replace it through
// the control's selection, scroll memos so the word is in view and report where the
// word is on screen. Positions count from 1; the control's own from 0.
#include "host/ui/controls.h"
#include "host/ui/text_control.h"
#include "lxpack/parse/api_editor_parser.h"
#include "lxpack/parse/word_scan.h"

namespace lx {

namespace {
// The edit form of a character's client point: a position without a point (the very
// end of the text) reads as the largest 16-bit coordinates.
TPoint edit_point(const ITextControl& c, std::int32_t pos) { return c.CharPoint(pos).value_or(TPoint{0xFFFF, 0xFFFF}); }
}  // namespace

// ---- Either control -------------------------------------------------------------------

ControlParser::ControlParser(ITextControl* control)
    : TParser(control), LineHeight(control->DefaultFontHeight()), control_(control) {}

// WordStart counts from 1 and the control's selection from 0, hence the minus one: WordStart 5
// with WordLength 3 selects control characters 4 to 6.
void ControlParser::SelectWord() {
  control_->SetSelStart(WordStart - 1);
  control_->SetSelLength(WordLength);
}

void ControlParser::ReplaceWord(std::string_view NewWord) {
  // The base call runs first because it uses the old WordLength to move EndBound and to record the
  // undo change; only afterwards is the length set to the new word's.
  TParser::ReplaceWord(NewWord);
  control_->ReplaceSelection(NewWord);
  WordLength = std::int32_t(NewWord.size());
}

void ControlParser::GetPosition(TRect& R) {
  const TPoint p = control_->ClientToScreen(TPoint{0, 0});
  R = TRect{p.X, p.Y, p.X + control_->Width(), p.Y + control_->Height()};
}

std::string ControlParser::SelectedText() { return control_->SelText(); }

std::optional<std::string> ControlParser::text_near_word(std::int32_t offset, std::int32_t length) const {
  // The word's 0-based index plus offset; text_span cuts the span to the text's ends.
  return text_span(control_->Text(), std::int64_t(WordStart) - 1 + offset, length);
}

// ---- Single-line edit -----------------------------------------------------------------

TCustomEditParser::TCustomEditParser(ITextControl* control) : ControlParser(control) {
  WordStart = 1;
  // EndBound is the 1-based position of the last character, which equals the text length.
  EndBound = std::int32_t(control->Text().size());
}

void TCustomEditParser::StartAtCursor() {
  WordStart = control_->SelStart();
  AdjustToWord();
}

// The selection's 0-based exclusive end equals the 1-based position of its last character:
// SelStart 2 and SelLength 3 cover positions 3 to 5, so EndBound is 5.
void TCustomEditParser::EndAtSelection() { EndBound = control_->SelStart() + control_->SelLength(); }

void TCustomEditParser::NextWord(std::string& Word) {
  // Scans the whole text with positions from 1 and the All scheme set, where the buffer parser
  // uses HttpOnly.
  scan::NextWordIn(*this, scan::ViewText{control_->Text(), 1}, scan::Schemes::All, Word);
}

void TCustomEditParser::AdjustToWord() { scan::AdjustToWordIn(*this, scan::ViewText{control_->Text(), 1}, 1); }

void TCustomEditParser::GetSelPosition(TRect& R) {
  const int start = control_->SelStart();
  const TPoint a = control_->ClientToScreen(edit_point(*control_, start));
  R.Left = a.X;
  R.Top = a.Y;
  TPoint b = control_->ClientToScreen(edit_point(*control_, start + control_->SelLength()));
  // A selection ending at the end of the text has no point and comes back as 0xFFFF coordinates
  // beyond the screen; such a coordinate falls back to the start's, so the rectangle shrinks onto
  // the start.
  const TPoint screen = control_->ScreenSize();
  if (b.X > screen.X) b.X = R.Left;
  if (b.Y > screen.Y) b.Y = R.Top;
  R.Right = b.X;
  R.Bottom = b.Y + LineHeight;
}

bool TCustomEditParser::DeleteSpace() {
  const std::string_view text = control_->Text();
  // These checks keep the index WordStart - 1 inside the text, so a WordStart of 0 or past the end
  // answers false without reading it.
  if (WordStart < 1 || std::size_t(WordStart) > text.size() || text[std::size_t(WordStart - 1)] != ' ') return false;
  return TParser::DeleteSpace();
}

// ---- Memo -----------------------------------------------------------------------------

TCustomMemoParser::TCustomMemoParser(ITextControl* control) : ControlParser(control) {
  // A control without a measurable font has no half page rather than a division by zero.
  HalfPage = LineHeight > 0 ? control->ClientHeight() / LineHeight / 2 : 0;
  WordStart = 0;
  EndBound = control->TextLength();
  Line = 0;
  Column = 1;
}

void TCustomMemoParser::SetBounds(std::int32_t StartPos, std::int32_t EndPos) {
  StartBound = StartPos;
  WordStart = StartPos;
  EndBound = EndPos;
  Line = control_->LineFromChar(StartPos);
  // Column is StartPos's offset within its line: a line starting at character 10 and StartPos 13
  // give Column 3.
  Column = WordStart - control_->LineIndex(Line);
  AdjustToWord();
}

void TCustomMemoParser::StartAtCursor() { SetBounds(control_->SelStart(), EndBound); }

// Keeps the current WordStart and takes the selection's end; going through SetBounds recomputes
// Line and Column.
void TCustomMemoParser::EndAtSelection() { SetBounds(WordStart, control_->SelStart() + control_->SelLength()); }

namespace {
std::string_view line_text(const ITextControl& c, std::int32_t line) {
  // A line outside the control's range reads as empty, so AdjustToWord and DeleteSpace see no text
  // there instead of asking for a missing line.
  return line >= 0 && line < c.LineCount() ? c.Line(line) : std::string_view();
}
}  // namespace

void TCustomMemoParser::AdjustToWord() { scan::AdjustToWordInLine(*this, line_text(*control_, Line)); }

void TCustomMemoParser::NextWord(std::string& Word) {
  IsAddress = false;
  SequenceBroken = false;
  const std::int32_t lines = control_->LineCount();
  // With no lines, or Line past the last, the scan ends and Word is left as the caller passed it.
  if (lines == 0 || Line >= lines) {
    Finished = true;
    return;
  }
  scan::NextWordInLines(
      *this, lines, [this](std::int32_t n) { return control_->Line(n); },
      [this](std::int32_t n) { return control_->LineIndex(n); }, [](std::int32_t) {}, Word);
}

// The memo takes the edit form, where the end of the text reads as 0xFFFF coordinates; the rich
// edit overrides this with a zero point.
TPoint TCustomMemoParser::sel_point(std::int32_t pos) const { return edit_point(*control_, pos); }

// The rich edit fills a point record, which stays zero where the control has no point.
TPoint TCustomRichEditParser::sel_point(std::int32_t pos) const { return control_->CharPoint(pos).value_or(TPoint{}); }

void TCustomMemoParser::GetSelPosition(TRect& R) {
  const int start = control_->SelStart();
  const TPoint a = control_->ClientToScreen(sel_point(start));
  R.Left = a.X;
  R.Top = a.Y;
  const TPoint b = control_->ClientToScreen(sel_point(start + control_->SelLength()));
  R.Right = b.X;
  R.Bottom = b.Y + LineHeight;
}

void TCustomMemoParser::CenterLine() {
  control_->ScrollLines(control_->LineFromChar(control_->SelStart()) - HalfPage - control_->FirstVisibleLine());
}

bool TCustomMemoParser::DeleteSpace() {
  // Only a blank at Column of an existing line is deleted; the base then removes that one
  // character through the selection.
  if (Line >= control_->LineCount() || !scan::BlankAtColumn(*this, line_text(*control_, Line))) return false;
  return TParser::DeleteSpace();
}

// ---- Factories ------------------------------------------------------------------------

std::unique_ptr<TParser> GetParser(TParseType Kind, void* Source) {
  // Source is cast by Kind alone; only the API editor kind refuses a null Source, and an unknown
  // kind gives no parser.
  switch (Kind) {
    case pBuffer: return std::make_unique<TBufferParser>(static_cast<char*>(Source));
    case pString: return std::make_unique<TStringParser>(static_cast<std::string*>(Source));
    case pCustomRichEdit: return std::make_unique<TCustomRichEditParser>(static_cast<ITextControl*>(Source));
    case pCustomEdit: return std::make_unique<TCustomEditParser>(static_cast<ITextControl*>(Source));
    case pCustomMemo: return std::make_unique<TCustomMemoParser>(static_cast<ITextControl*>(Source));
    case pAPIEditor:
      if (!Source) return nullptr;
      return std::make_unique<TWinAPIEditorSpellParser>(static_cast<TWinControl*>(Source));
    default: return nullptr;
  }
}

std::unique_ptr<TParser> GetBufferParser(char* Buffer, std::size_t Capacity) {
  return std::make_unique<TBufferParser>(Buffer, Capacity);
}

std::unique_ptr<TParser> GetGenericParser(ITextControl* Control) {
  if (!Control) return nullptr;
  // The parser is chosen by the kind the control reports; a null control gives none.
  switch (Control->TextControlKind()) {
    case TTextControlKind::RichEdit: return std::make_unique<TCustomRichEditParser>(Control);
    case TTextControlKind::Memo: return std::make_unique<TCustomMemoParser>(Control);
    case TTextControlKind::Edit: return std::make_unique<TCustomEditParser>(Control);
  }
  return nullptr;
}

}  // namespace lx
