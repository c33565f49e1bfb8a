// The parser contract shared by every kind of text: bounds, replacement bookkeeping and
// the undo list with its live-action events.
#include <algorithm>

#include "host/core/code_page.h"
#include "lxpack/parse/parsers.h"

namespace lx {

TLiveAction LiveActionOfCode(std::int32_t code) {
  switch (code) {
    case kActionChangeAll: return lsaChangeAll;
    case kActionDeleteRepeated:
    case kActionDeleteRepeatedAndBlank: return lsaDeleteRepeated;
    case kActionIgnoreAll: return lsaIgnoreAll;
    case kActionIgnore: return lsaIgnore;
    case kActionAdd: return lsaAdd;
    case kActionAutoCorrect: return lsaAutoCorrect;
    default: return lsaChange;
  }
}

std::string UnicodeTextCharSet(std::string_view char_set) {
  std::string out(char_set);
  for (int b = 1; b < 256; ++b) {
    const char c = char(b);
    const bool digit = c >= '0' && c <= '9';
    if (!digit && IsUnicodeWordChar(Cp1252ToUnicode(std::uint8_t(b))) && out.find(c) == std::string::npos) out += c;
  }
  if (out.find(kUnmappedLetter) == std::string::npos) out += kUnmappedLetter;
  return out;
}

TParser::TParser(void* source) : Source(source) { TParser::SetCharSet(kDefaultCharSet); }

TParser::~TParser() = default;

void TParser::SetCharSet(std::string_view Value) {
  char_set_ = std::string(Value);
  word_chars_.reset();
  for (char c : char_set_) word_chars_[static_cast<std::uint8_t>(c)] = true;
}

void TParser::FireLiveActionEvent(const TLiveActionEvent& Event, TUndo* Undo) {
  if (!Event || UndoList.empty()) return;
  Undo->Action = LiveActionOfCode(Undo->ActionCode);
  Event(this, Source, Undo->Action, Undo);
}

void TParser::SetBounds(std::int32_t StartPos, std::int32_t EndPos) {
  StartBound = StartPos;
  WordStart = StartPos;
  EndBound = EndPos;
  AdjustToWord();
}

void TParser::SetLargeBounds(std::int32_t StartPos, std::int32_t EndPos, std::int32_t, std::int32_t) {
  SetBounds(StartPos, EndPos);
}

void TParser::ReplaceWord(std::string_view NewWord) {
  EndBound += std::int32_t(NewWord.size()) - WordLength;
  RegisterUndoChange(NewWord);
}

bool TParser::DeleteSpace() {
  WordLength = 1;
  Replaying = true;
  SelectWord();
  ReplaceWord("");
  Replaying = false;
  return true;
}

void TParser::InsertSpace() {
  WordLength = 1;
  Replaying = true;
  SelectWord();
  std::string spaced(1, ' ');
  spaced += SelectedText();
  ReplaceWord(spaced);
  Replaying = false;
}

namespace {
bool IsDeletion(std::int32_t code) { return LiveActionOfCode(code) == lsaDeleteRepeated; }

// How much text on either side of a deleted word's place Undo compares: enough to tell
// an edit before the place (which moves the text under it) from none.
constexpr std::int32_t kNeighbourLength = 16;
}  // namespace

void TParser::RegisterUndoAction(std::int32_t Code) {
  if (UndoList.empty()) return;
  UndoList.back()->ActionCode = Code;
  if (IsDeletion(Code)) {
    // The word is gone and the parser stands at its place: remember what lies around it.
    std::optional<std::string> before = text_near_word(-kNeighbourLength, kNeighbourLength);
    std::optional<std::string> after = text_near_word(0, kNeighbourLength);
    if (before && after) UndoList.back()->Around = TUndo::Neighbours{std::move(*before), std::move(*after)};
  }
  if (OnAction) FireLiveActionEvent(OnAction, UndoList.back().get());
}

void TParser::RegisterUndoChange(std::string_view NewWord) {
  if (Replaying || UndoList.empty()) return;
  UndoList.back()->OldText = CurrentWord;
  UndoList.back()->NewText = std::string(NewWord);
}

void TParser::AddUndo() {
  auto record = std::make_unique<TUndo>(Column, Line, WordStart, WordLength);
  record->OldText = CurrentWord;
  record->NewText = CurrentWord;
  UndoList.push_back(std::move(record));
  const std::size_t limit = UndoLimit < 0 ? 0 : std::size_t(UndoLimit);
  if (UndoList.size() > limit) UndoList.erase(UndoList.begin(), UndoList.end() - std::ptrdiff_t(limit));
}

std::string TParser::text_span(std::string_view text, std::int64_t index, std::int32_t length) {
  const auto size = std::int64_t(text.size());
  const std::int64_t from = std::clamp<std::int64_t>(index, 0, size);
  const std::int64_t to = std::clamp<std::int64_t>(index + std::max(length, 0), 0, size);
  return from < to ? std::string(text.substr(std::size_t(from), std::size_t(to - from))) : std::string();
}

std::unique_ptr<TUndo> TParser::step_back(std::unique_ptr<TUndo>& current) {
  current = std::move(UndoList.back());
  UndoList.pop_back();
  std::unique_ptr<TUndo> r = std::move(UndoList.back());
  UndoList.pop_back();
  Column = r->Column;
  Line = r->Line;
  WordStart = r->WordStart;
  WordLength = 0;
  return r;
}

bool TParser::place_unchanged(const TUndo& r) const {
  if (IsDeletion(r.ActionCode)) {
    if (!r.Around) return true;
    const auto before_length = std::int32_t(r.Around->before.size());
    const std::optional<std::string> before = text_near_word(-before_length, before_length);
    const std::optional<std::string> after = text_near_word(0, std::int32_t(r.Around->after.size()));
    return before == r.Around->before && after == r.Around->after;
  }
  if (r.NewText == r.OldText) return true;
  const std::optional<std::string> there = text_near_word(0, std::int32_t(r.NewText.size()));
  return !there || *there == r.NewText;
}

std::unique_ptr<TUndo> TParser::Undo() {
  if (!CanUndo()) return nullptr;
  std::unique_ptr<TUndo> current;  // the word now shown
  std::unique_ptr<TUndo> r = step_back(current);
  if (!place_unchanged(*r)) {
    // The text was edited meanwhile (typed over, or moved by typing before the place,
    // while the dialog waited): the records no longer describe it, so they are dropped
    // instead of written over the user's text. The check goes on at the word shown, with
    // nothing left to undo.
    UndoList.clear();
    Column = current->Column;
    Line = current->Line;
    WordStart = current->WordStart;
    WordLength = 0;
    return nullptr;
  }
  if (IsDeletion(r->ActionCode)) InsertSpace();
  if (r->ActionCode == kActionDeleteRepeatedAndBlank) InsertSpace();
  if (r->NewText != r->OldText) {
    WordLength = std::int32_t(r->NewText.size());
    Replaying = true;
    PrepareForUndo(r.get());
    SelectWord();
    ReplaceWord(r->OldText);
    Replaying = false;
    WordLength = 0;
  }
  FireLiveActionEvent(OnUndo, r.get());
  if (r->ActionCode == kActionAutoReplace && !UndoList.empty()) {
    // An automatic replacement goes back together with the action before it.
    UndoList.push_back(std::move(r));
    return Undo();
  }
  return r;
}

}  // namespace lx
