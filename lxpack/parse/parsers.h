// Parsers: word iterators over a piece of text held by someone else (a character
// buffer, a string, an edit control, a memo, a rich edit), with selection,
// replacement, screen positions and an undo list of the changes made during a check.
#pragma once
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/geometry.h"

namespace lx {

class ITextControl;

enum TParseType : std::uint8_t { pBuffer, pString, pCustomRichEdit, pAPIEditor, pCustomEdit, pCustomMemo };

enum TLiveAction : std::uint8_t {
  lsaChangeAll,
  lsaChange,
  lsaDeleteRepeated,
  lsaIgnoreAll,
  lsaIgnore,
  lsaAdd,
  lsaAutoCorrect,
};

class TParser;

// One change (or one word dealt with) during a check.
struct TUndo {
  TUndo(std::int32_t column, std::int32_t line, std::int32_t word_start, std::int32_t word_length)
      : Column(column), Line(line), WordStart(word_start), WordLength(word_length) {}

  TLiveAction Action = lsaChange;  // filled in when reported to a listener
  std::int32_t ActionCode = -1;    // the dialog command that dealt with the word; -1: none
  std::int32_t Column, Line, WordStart, WordLength;
  std::string OldText, NewText;
  // For a deleted repeated word: the text just before and just after the place it was
  // deleted from, as it stood then. Undo puts the word back only while the place still
  // lies between them. None when the parser cannot read its text back.
  struct Neighbours {
    std::string before, after;
  };
  std::optional<Neighbours> Around;
};

// Sender, the parser's Source, what was done, and the record describing it.
using TLiveActionEvent = std::function<void(TParser* Sender, void* EditControl, TLiveAction Action, TUndo* Undo)>;

// Action codes with a meaning of their own for undo.
inline constexpr std::int32_t kActionChangeAll = 4;
inline constexpr std::int32_t kActionDeleteRepeated = 5;
inline constexpr std::int32_t kActionDeleteRepeatedAndBlank = 105;
inline constexpr std::int32_t kActionIgnoreAll = 6;
inline constexpr std::int32_t kActionIgnore = 7;
inline constexpr std::int32_t kActionAdd = 8;
inline constexpr std::int32_t kActionAutoCorrect = 9;
inline constexpr std::int32_t kActionAutoReplace = 12;

inline constexpr char kDefaultCharSet[] = "abcdefghijklmnopqrstuvwxyz'ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890&";

TLiveAction LiveActionOfCode(std::int32_t code);

// The word characters for text decoded from Unicode (lxspell, live spelling): char_set
// with every letter of the code page and kUnmappedLetter added, so that a run of letters
// of any script is one word, which the dictionaries then find or not.
std::string UnicodeTextCharSet(std::string_view char_set);

class TParser {
 public:
  explicit TParser(void* Source);
  virtual ~TParser();
  TParser(const TParser&) = delete;
  TParser& operator=(const TParser&) = delete;

  virtual void SetHTML(bool Value) { HTML = Value; }
  virtual void SetCharSet(std::string_view Value);
  virtual void FireLiveActionEvent(const TLiveActionEvent& Event, TUndo* Undo);
  virtual void SetBounds(std::int32_t StartPos, std::int32_t EndPos);
  virtual void SetLargeBounds(std::int32_t StartPos, std::int32_t EndPos, std::int32_t Extra1, std::int32_t Extra2);
  virtual void StartAtCursor() {}
  virtual void EndAtSelection() {}
  virtual void NextWord(std::string& Word) { (void)Word; }
  virtual void SelectWord() {}
  virtual void ReplaceWord(std::string_view NewWord);
  virtual void GetPosition(TRect& R) { R.Left = -1; }
  virtual void GetSelPosition(TRect& R) { R.Left = -1; }
  virtual void CenterLine() {}
  virtual void AdjustToWord() {}
  virtual void Init() {}
  virtual bool DeleteSpace();
  virtual void InsertSpace();
  virtual std::string SelectedText() { return CurrentWord; }
  virtual void RegisterUndoAction(std::int32_t Code);
  virtual void RegisterUndoChange(std::string_view NewWord);
  virtual void PrepareForUndo(TUndo* Undo) { (void)Undo; }
  virtual void AddUndo();
  // Replays the last action on the text; the caller owns the record returned (or none).
  virtual std::unique_ptr<TUndo> Undo();
  virtual bool CanUndo() { return UndoList.size() > 1; }
  // Up to length characters of the text now at offset characters from the current word's
  // place (before it when offset is negative), cut to the text (to the word's line for a
  // parser that reads lines), so that Undo writes only where its record left the text as
  // it was. None when the parser cannot read its text back (the base: a parser of an
  // application's own replays as before).
  virtual std::optional<std::string> text_near_word(std::int32_t offset, std::int32_t length) const {
    (void)offset;
    (void)length;
    return std::nullopt;
  }

  bool IsWordChar(char c) const { return word_chars_[static_cast<std::uint8_t>(c)]; }
  const std::string& CharSet() const { return char_set_; }

  void* Source;
  std::int32_t Column = 1;
  std::int32_t Line = 1;
  std::int32_t WordStart = 0;
  std::int32_t WordLength = 0;
  std::int32_t StartBound = 0;
  std::int32_t EndBound = 0;
  std::string CurrentWord;
  bool Finished = false;
  std::vector<std::unique_ptr<TUndo>> UndoList;  // newest last
  std::int32_t UndoLimit = 20;
  bool Replaying = false;
  bool IsAddress = false;
  bool SequenceBroken = false;
  bool HTML = false;
  bool Internet = true;
  // With Internet: addresses of today are recognised too (https:// and the other common
  // schemes followed by "://", mailto:, and host names beginning with "www."), and every
  // parser knows http, ftp and news. False keeps the classic rule alone: http, ftp and
  // news followed by ":" (the buffer parser: http only).
  bool ModernAddresses = true;
  bool Quoted = false;
  std::string QuoteChars = ">";
  TLiveActionEvent OnAction;
  TLiveActionEvent OnUndo;

 protected:
  // Takes the current word's record (into current) and the record below it off the
  // undo list and puts the parser back at the latter's word, with WordLength 0; returns
  // that record. Only when CanUndo.
  std::unique_ptr<TUndo> step_back(std::unique_ptr<TUndo>& current);
  // The characters of text from index (counted from 0, may be negative) up to index +
  // length, cut to the text.
  static std::string text_span(std::string_view text, std::int64_t index, std::int32_t length);

 private:
  // Whether the text at r's place is still as r left it (or cannot be read back).
  bool place_unchanged(const TUndo& r) const;

  std::string char_set_;
  std::bitset<256> word_chars_;
};

// A component that sets a parser's scanning options (HTML tags, addresses, quoted lines)
// from its own settings: the spell component.
class IParserOptions {
 public:
  virtual ~IParserOptions() = default;
  virtual void apply_options(TParser& parser) const = 0;
};

// A zero-terminated buffer, positions from 0. The parser knows the buffer's capacity
// (its size in bytes, terminator included) and refuses a replacement that would not
// fit, leaving the text as it was. Without a capacity the text may not grow beyond its
// length at creation.
class TBufferParser : public TParser {
 public:
  explicit TBufferParser(char* buffer, std::size_t capacity = 0);
  void NextWord(std::string& Word) override;
  void ReplaceWord(std::string_view NewWord) override;
  void AdjustToWord() override;
  bool DeleteSpace() override;
  void InsertSpace() override;
  std::optional<std::string> text_near_word(std::int32_t offset, std::int32_t length) const override;

  char* Buffer() const { return buffer_; }
  std::size_t Capacity() const { return capacity_; }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t length_;  // kept in step with every change made through the parser
};

// A string variable, positions from 1.
class TStringParser : public TParser {
 public:
  explicit TStringParser(std::string* text);
  void NextWord(std::string& Word) override;
  void ReplaceWord(std::string_view NewWord) override;
  void AdjustToWord() override;
  bool DeleteSpace() override;
  void InsertSpace() override;
  std::optional<std::string> text_near_word(std::int32_t offset, std::int32_t length) const override;

 private:
  std::string* text_;
};

// What the edit and memo parsers share: the word is selected, replaced and read through
// the control's selection, and the position reported is the control's screen rectangle.
class ControlParser : public TParser {
 public:
  explicit ControlParser(ITextControl* control);
  void SelectWord() override;
  void ReplaceWord(std::string_view NewWord) override;
  void GetPosition(TRect& R) override;
  std::string SelectedText() override;
  std::optional<std::string> text_near_word(std::int32_t offset, std::int32_t length) const override;
  ITextControl* Control() const { return control_; }

  std::int32_t LineHeight;

 protected:
  ITextControl* control_;
};

// A single-line edit control, positions from 1.
class TCustomEditParser : public ControlParser {
 public:
  explicit TCustomEditParser(ITextControl* control);
  void StartAtCursor() override;
  void EndAtSelection() override;
  void NextWord(std::string& Word) override;
  void AdjustToWord() override;
  void GetSelPosition(TRect& R) override;
  bool DeleteSpace() override;
};

// A memo, walked line by line; honours quoted lines.
class TCustomMemoParser : public ControlParser {
 public:
  explicit TCustomMemoParser(ITextControl* control);
  void SetBounds(std::int32_t StartPos, std::int32_t EndPos) override;
  void StartAtCursor() override;
  void EndAtSelection() override;
  void NextWord(std::string& Word) override;
  void AdjustToWord() override;
  void GetSelPosition(TRect& R) override;
  void CenterLine() override;
  bool DeleteSpace() override;

  std::int32_t HalfPage;

 protected:
  // Client point of a character as the control's edit form reports it.
  virtual TPoint sel_point(std::int32_t pos) const;
};

class TCustomRichEditParser : public TCustomMemoParser {
 public:
  explicit TCustomRichEditParser(ITextControl* control) : TCustomMemoParser(control) {}

 protected:
  TPoint sel_point(std::int32_t pos) const override;
};

// Creates the parser for a kind of text: pBuffer takes a char* (zero-terminated),
// pString a std::string*, the control kinds an ITextControl*, pAPIEditor a TWinControl*
// that answers the edit-control messages (api_editor_parser.h). None for anything else.
std::unique_ptr<TParser> GetParser(TParseType Kind, void* Source);
// A buffer parser that knows the capacity of the caller's buffer.
std::unique_ptr<TParser> GetBufferParser(char* Buffer, std::size_t Capacity);
// Picks the parser from the control's kind, rich edit before memo before edit.
std::unique_ptr<TParser> GetGenericParser(ITextControl* Control);
inline void FreeParser(std::unique_ptr<TParser>& Parser) { Parser.reset(); }

}  // namespace lx
