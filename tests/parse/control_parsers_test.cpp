/*
 * Runs the edit and memo parser cases through ITextControl on two kinds of control: the plain test
 * control and the host's TEdit, TMemo and TRichEdit, chosen by the OnControls parameter. Each case
 * builds a control with make, places the caret or selection, constructs a parser over it and
 * checks the word positions, selections, replacements and scrolling the parser produces. The
 * screen-position case runs only on the plain control, whose geometry is fixed. The last case
 * checks how the factory functions choose and free parsers.
 */
#include <gtest/gtest.h>

#include "host/ui/edit_controls.h"
#include "parse_helpers.h"

namespace lx {
namespace {

using testing::PlainTextControl;
using testing::words_only;
using V = std::vector<std::string>;

// The parser cases run on the plain test control and on the host's own edit, memo and
// rich edit.
struct ControlMaker {
  // Becomes the suffix of each instantiated test's name.
  const char* name;
  // Builds a control of the given kind holding the text; the case owns the result.
  std::unique_ptr<ITextControl> (*make)(std::string text, TTextControlKind kind);
};

std::unique_ptr<ITextControl> plain_control(std::string text, TTextControlKind kind) {
  return std::make_unique<PlainTextControl>(std::move(text), kind);
}

// Creates the host control with no owner and sets its text; the switch covers the three kinds the
// cases use.
std::unique_ptr<ITextControl> host_control(std::string text, TTextControlKind kind) {
  std::unique_ptr<TCustomEdit> control;
  switch (kind) {
    case TTextControlKind::Edit: control = std::make_unique<TEdit>(nullptr); break;
    case TTextControlKind::Memo: control = std::make_unique<TMemo>(nullptr); break;
    case TTextControlKind::RichEdit: control = std::make_unique<TRichEdit>(nullptr); break;
  }
  control->SetText(text);
  return control;
}

class OnControls : public ::testing::TestWithParam<ControlMaker> {
 protected:
  std::unique_ptr<ITextControl> make(std::string text, TTextControlKind kind = TTextControlKind::Memo) {
    return GetParam().make(std::move(text), kind);
  }
  // Sets the visible height on either control type by trying each cast in turn; a control that is
  // neither is left alone.
  static void set_client_height(ITextControl& control, int height) {
    if (auto* plain = dynamic_cast<PlainTextControl*>(&control))
      plain->client_height = height;
    else if (auto* host = dynamic_cast<TControl*>(&control))
      host->SetClientHeight(height);
  }
};

INSTANTIATE_TEST_SUITE_P(Controls, OnControls,
                         ::testing::Values(ControlMaker{"plain", plain_control}, ControlMaker{"host", host_control}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Positions differ in base here: with the caret at 6, StartAtCursor reports WordStart 5 for "two",
// which begins at offset 4, while SelectWord selects from offset 4 for three characters.
TEST_P(OnControls, EditParserCaretAndSelectionBounds) {
  const auto control = make("one two", TTextControlKind::Edit);
  ITextControl& edit = *control;
  edit.SetSelStart(6);  // after "tw"
  TCustomEditParser p(&edit);
  p.StartAtCursor();
  EXPECT_EQ(p.WordStart, 5);
  std::string w;
  p.NextWord(w);
  EXPECT_EQ(w, "two");
  p.SelectWord();
  EXPECT_EQ(edit.SelStart(), 4);
  EXPECT_EQ(edit.SelLength(), 3);
  p.ReplaceWord("too");
  EXPECT_EQ(edit.Text(), "one too");

  // A new parser from caret 0 starts at the beginning, so it reads both words, including the one
  // just replaced.
  edit.SetSelStart(0);
  TCustomEditParser q(&edit);
  q.StartAtCursor();
  EXPECT_EQ(q.WordStart, 0);
  EXPECT_EQ(words_only(q), (V{"one", "too"}));

  // The length is set after the start because setting the start clears the selection;
  // EndAtSelection then puts the end bound at 0 + 3, so only "one" is read.
  edit.SetSelStart(0);
  edit.SetSelLength(3);
  TCustomEditParser r(&edit);
  r.StartAtCursor();
  r.EndAtSelection();
  EXPECT_EQ(r.EndBound, 3);
  EXPECT_EQ(words_only(r), V{"one"});
}

// On the plain control the client origin maps to (100, 200) and the control is 300 by 170, which
// gives the whole-control rectangle; for the selection at 1 with length 2 the start lies at 1 * 8
// + 100 = 108 and the end at 3 * 8 + 100 = 124, one 16-pixel line tall.
TEST(EditParser, ScreenPositions) {
  PlainTextControl edit("ab cd", TTextControlKind::Edit);
  TCustomEditParser p(&edit);
  TRect r;
  p.GetPosition(r);
  EXPECT_EQ(r, (TRect{100, 200, 400, 370}));
  edit.SetSelStart(1);
  edit.SetSelLength(2);
  p.GetSelPosition(r);
  EXPECT_EQ(r, (TRect{108, 200, 124, 216}));
  edit.SetSelStart(3);
  edit.SetSelLength(2);  // up to the end of the text: no point there
  // The end, at offset 5, has no point, so the rectangle shrinks to the start's point at 3 * 8 +
  // 100 = 124.
  p.GetSelPosition(r);
  EXPECT_EQ(r, (TRect{124, 200, 124, 216}));
}

// Quoted skips the line that begins with ">", HTML skips a tag even when it spans a line break, an
// address stays one word, and blank lines or empty text give no words.
TEST_P(OnControls, MemoParserLinesQuotesTagsAndAddresses) {
  struct Case {
    const char* text;
    bool quoted, html;
    V want;
  } cases[] = {
      {"first line\r\n> quoted text\r\nlast", true, false, {"first", "line", "last"}},
      {"first line\r\n> quoted text\r\nlast", false, false, {"first", "line", "quoted", "text", "last"}},
      {"a <tag\r\nmore> word", false, true, {"a", "word"}},
      {"x john@a.b\r\nnext", false, false, {"x", "john@a.b", "next"}},
      {"see http://a.b/c\r\nd", false, false, {"see", "http://a.b/c", "d"}},
      {"\r\n\r\nlonely\r\n", false, false, {"lonely"}},
      {"", false, false, {}},
  };
  for (const Case& c : cases) {
    const auto memo = make(c.text);
    TCustomMemoParser p(memo.get());
    p.Quoted = c.quoted;
    p.HTML = c.html;
    EXPECT_EQ(words_only(p), c.want) << c.text;
  }
  const auto memo = make("a <tag\r\nmore> word");
  TCustomMemoParser p(memo.get());
  p.HTML = true;
  std::string w;
  p.NextWord(w);
  // The word after the skipped tag is flagged as breaking the sequence; the first word is not.
  EXPECT_FALSE(p.SequenceBroken);
  p.NextWord(w);
  EXPECT_TRUE(p.SequenceBroken);
  EXPECT_EQ(p.Line, 1);
  EXPECT_EQ(p.WordStart, 8 + 7);  // line 1 starts at 8, "word" at its column 7
}

TEST_P(OnControls, MemoParserStartsAtTheCaretAndReplacesThroughTheSelection) {
  const auto control = make("ab teh\r\nteh x");
  ITextControl& memo = *control;
  memo.SetSelStart(8);  // the start of line 1: column 0
  TCustomMemoParser p(&memo);
  p.StartAtCursor();
  EXPECT_EQ(p.Line, 1);
  EXPECT_EQ(p.Column, 0);
  std::string w;
  p.NextWord(w);
  EXPECT_EQ(w, "teh");
  EXPECT_EQ(p.WordStart, 9);
  p.SelectWord();
  p.ReplaceWord("the");
  EXPECT_EQ(memo.Text(), "ab teh\r\nthe x");
  p.NextWord(w);
  EXPECT_EQ(w, "x");

  memo.SetSelStart(5);  // inside "teh" on line 0
  TCustomMemoParser q(&memo);
  // A fresh parser over the changed text: from a caret inside "teh", StartAtCursor moves back to
  // the word, giving WordStart and Column 4, and reading goes on through both lines.
  q.StartAtCursor();
  EXPECT_EQ(q.WordStart, 4);
  EXPECT_EQ(q.Column, 4);
  EXPECT_EQ(words_only(q), (V{"teh", "the", "x"}));
}

TEST_P(OnControls, MemoParserCenterLineScrollsTheCaretToMidView) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line\r\n";
  const auto control = make(text);
  ITextControl& memo = *control;
  set_client_height(memo, 336);  // 21 lines of the default font: half a page is 10
  TCustomMemoParser p(&memo);
  EXPECT_EQ(p.HalfPage, 10);
  memo.SetSelStart(memo.LineIndex(40));
  p.CenterLine();
  EXPECT_EQ(memo.FirstVisibleLine(), 30);
}

// GetGenericParser chooses by the control's kind and gives null for no control; the memo's parser
// is also checked not to be a rich-edit parser.
TEST_P(OnControls, FactoryPicksTheParserByKind) {
  const auto rich = make("x", TTextControlKind::RichEdit), memo = make("x"), edit = make("x", TTextControlKind::Edit);
  EXPECT_NE(dynamic_cast<TCustomRichEditParser*>(GetGenericParser(rich.get()).get()), nullptr);
  auto m = GetGenericParser(memo.get());
  EXPECT_NE(dynamic_cast<TCustomMemoParser*>(m.get()), nullptr);
  EXPECT_EQ(dynamic_cast<TCustomRichEditParser*>(m.get()), nullptr);
  EXPECT_NE(dynamic_cast<TCustomEditParser*>(GetGenericParser(edit.get()).get()), nullptr);
  EXPECT_EQ(GetGenericParser(nullptr), nullptr);
  std::string s = "x";
  // A parse type past pCustomMemo yields no parser.
  EXPECT_EQ(GetParser(TParseType(pCustomMemo + 1), &s), nullptr);
  EXPECT_NE(dynamic_cast<TStringParser*>(GetParser(pString, &s).get()), nullptr);
  auto p = GetParser(pString, &s);
  // FreeParser also clears the caller's pointer.
  FreeParser(p);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
}  // namespace lx
