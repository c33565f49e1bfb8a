/*
 * Tests TMemo, TEdit and TRichEdit through their methods and through edit messages sent to their
 * windows: line breaks, selection rules, line queries, character positions, scrolling, typing,
 * undo, and edits arriving from a backend widget. The TextTest fixture puts one of each on a shown
 * form, so every control has a handle. Its ask helper checks that a message gives the same answer
 * through Perform as through SendMessage. Positions count bytes, and each line break counts as
 * two.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ui_fixture.h"

namespace lx {
namespace {

using testing::UiTest;

// A memo on a shown form, so that it has a window to send messages to.
class TextTest : public UiTest {
 protected:
  // Showing the form creates the windows that send and ask need.
  TextTest() {
    memo->SetParent(form.get());
    edit->SetParent(form.get());
    rich->SetParent(form.get());
    form->Show();
  }
  // A message through the window system.
  LRESULT send(TWinControl& c, std::uint32_t msg, WPARAM w = 0, LPARAM l = 0) {
    return SendMessage(c.Handle(), msg, w, l);
  }
  // A question both to the control directly and through the window system.
  LRESULT ask(TWinControl& c, std::uint32_t msg, WPARAM w = 0, LPARAM l = 0) {
    // Perform answers directly; the EXPECT checks that the window-system path gives the same
    // result.
    const LRESULT direct = c.Perform(msg, w, l);
    EXPECT_EQ(send(c, msg, w, l), direct) << "message " << msg;
    return direct;
  }

  // Members are initialised in declaration order, so form must come first: the controls below take
  // form.get() as their owner.
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TMemo* memo = new TMemo(form.get());
  TEdit* edit = new TEdit(form.get());
  TRichEdit* rich = new TRichEdit(form.get());
};

TEST_F(TextTest, AnEditEnteredAfterAFailedClickStillSelectsItsText) {
  edit->SetText("word");
  edit->OnClick = [](TObject*) { throw EInvalidOperation("click failed"); };
  ws.post_click(*edit);  // entered by a click: nothing selected; then the handler fails
  ws.post_focus(*memo);
  ws.post_focus(*edit);  // entered otherwise: all of the text selected
  Application().ProcessMessages();
  // The failing click handler's error is shown with a full stop added.
  EXPECT_EQ(message_texts(), std::vector<std::string>{"click failed."});
  // Entering by focus after the click still selects all 4 characters.
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 4);
}

TEST_F(TextTest, LineBreaksAreCrLfAndCountTwoPositions) {
  memo->SetText("a\nb\rc\r\n");
  // Each of LF, CR and CR LF is stored as CR LF.
  EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\n");
  // Four lines: the break at the end starts an empty last line.
  EXPECT_EQ(memo->LineCount(), 4);
  const std::vector<std::string> lines = {"a", "b", "c", ""};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(memo->Line(i), lines[std::size_t(i)]);
    // Each line is one character plus a two-byte break, so line i starts at 3 * i.
    EXPECT_EQ(memo->LineIndex(i), 3 * i);
  }
  EXPECT_EQ(memo->LineIndex(4), -1);
  struct {
    int pos, line;
  } from_char[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {8, 2}, {9, 3}, {100, 3}};
  for (const auto& c : from_char) EXPECT_EQ(memo->LineFromChar(c.pos), c.line) << c.pos;

  memo->SetSel(2, 5);  // both ends inside a break move to its start
  EXPECT_EQ(memo->SelStart(), 1);
  // 2 lies inside the first break and moves to 1, and 5 inside the second moves to 4, giving start
  // 1 and length 3.
  EXPECT_EQ(memo->SelLength(), 3);

  memo->SetText("");
  // An empty text still has one empty line.
  EXPECT_EQ(memo->LineCount(), 1);
  EXPECT_EQ(memo->Line(0), "");

  edit->SetText("a\r\nb");  // a single-line edit keeps every byte on one line
  EXPECT_EQ(edit->LineCount(), 1);
  EXPECT_EQ(edit->Line(0), "a\r\nb");
  EXPECT_EQ(send(*edit, EM_LINEINDEX, 1), -1);

  const std::string copy = edit->Text();  // the text reads as a string or as a view
  const std::string_view view = edit->Text();
  EXPECT_EQ(copy, view);
  // The view points into the control's own text rather than a copy.
  EXPECT_EQ(view.data(), edit->Text().data());
}

TEST_F(TextTest, SelectionFollowsTheSetSelectionRules) {
  edit->SetText("hello world");
  struct Case {
    int start, end, sel_start, sel_length;
  } cases[] = {
      {2, 5, 2, 3},      {5, 2, 2, 3}, {0, -1, 0, 11}, {3, 100, 3, 8},
      {100, 200, 11, 0}, {4, 7, 4, 3}, {-1, 0, 7, 0},  // no selection; the caret stays at the end last set
  };
  // Reversed ends are put in order, and an end of -1 selects to the end. Ends past the text clamp
  // to 11. A start of -1 clears the selection, leaving the caret at 7, the end set by the case
  // before.
  for (const Case& c : cases) {
    send(*edit, EM_SETSEL, WPARAM(std::intptr_t(c.start)), c.end);
    std::uint32_t s = 99, e = 99;
    // EM_GETSEL writes start and end through the two pointers and also returns them packed into
    // one value.
    const LRESULT packed = send(*edit, EM_GETSEL, WPARAM(&s), LPARAM(&e));
    EXPECT_EQ(edit->SelStart(), c.sel_start) << c.start << "," << c.end;
    EXPECT_EQ(edit->SelLength(), c.sel_length) << c.start << "," << c.end;
    EXPECT_EQ(s, std::uint32_t(c.sel_start));
    EXPECT_EQ(e, std::uint32_t(c.sel_start + c.sel_length));
    EXPECT_EQ(packed, make_long(c.sel_start, c.sel_start + c.sel_length));
  }
  edit->SetSelStart(50);
  // SelStart clamps to the text length.
  EXPECT_EQ(edit->SelStart(), 11);
  EXPECT_EQ(edit->SelText(), "");
}

TEST_F(TextTest, LineMessagesByNumber) {
  // Offsets: "one two" 0-6, break 7-8, "three" 9-13, break 14-15, an empty line at 16 with its
  // break 16-17, "four" 18-21, length 22. The selection 12..14 lies within "three".
  memo->SetText("one two\r\nthree\r\n\r\nfour");
  memo->SetSel(12, 14);
  struct Case {
    std::uint32_t msg;
    std::intptr_t wparam;
    LRESULT result;
  } cases[] = {
      {0x000E, 0, 22},                  // WM_GETTEXTLENGTH
      {0x00BA, 0, 4},                   // EM_GETLINECOUNT
      {0x00BB, 1, 9},                   // EM_LINEINDEX
      {0x00BB, 3, 18},                  //
      {0x00BB, 4, -1},                  // past the last line
      {0x00BB, -1, 9},                  // the caret's line
      {0x00C9, 9, 1},                   // EM_LINEFROMCHAR
      {0x00C9, 8, 0},                   // the LF of a break
      {0x00C9, 1000, 3},                // past the end: the last line
      {0x00C9, -1, 1},                  // the line of the selection start
      {0x00C1, 10, 5},                  // EM_LINELENGTH
      {0x00C1, 16, 0},                  // the empty line
      {0x00C1, 1000, 0},                // past the end
      {0x00C1, -1, 3},                  // unselected characters of the selected line: "thr" and ""
      {0x00CE, 0, 0},                   // EM_GETFIRSTVISIBLELINE
      {0x00D6, 4, make_long(24, 0)},    // EM_POSFROMCHAR: 6 pixels a character, 13 a line
      {0x00D6, 11, make_long(12, 13)},  //
      {0x00D6, 7, make_long(42, 0)},    // a line break: just after the line's last character
      {0x00D6, 22, -1},                 // the end of the text has no point
  };
  for (const Case& c : cases)
    EXPECT_EQ(ask(*memo, c.msg, WPARAM(c.wparam), 0), c.result) << "message " << c.msg << " with " << c.wparam;

  struct Line {
    int line;
    std::uint16_t size;
    const char* text;
  } gets[] = {{1, 100, "three"}, {1, 3, "thr"}, {2, 100, ""}, {9, 100, ""}};
  for (const Line& g : gets) {
    char buffer[100] = {};
    std::memcpy(buffer, &g.size, sizeof g.size);
    const LRESULT n = send(*memo, EM_GETLINE, WPARAM(g.line), LPARAM(buffer));
    EXPECT_EQ(std::string(buffer, std::size_t(n)), g.text) << g.line;
  }
}

TEST_F(TextTest, TheRichEditFillsPointRecordsUpToTheEnd) {
  // Offsets: a 0, b 1, break 2-3, c 4, d 5, end 6.
  rich->SetText("ab\r\ncd");
  EXPECT_EQ(rich->TextControlKind(), TTextControlKind::RichEdit);
  struct Case {
    int pos, x, y;
  } cases[] = {{0, 0, 0}, {5, 6, 13}, {6, 12, 13}, {100, 12, 13}};
  for (const Case& c : cases) {
    TPointL p{-1, -1};
    send(*rich, EM_POSFROMCHAR, WPARAM(&p), c.pos);
    EXPECT_EQ(p.X, c.x) << c.pos;
    EXPECT_EQ(p.Y, c.y) << c.pos;
  }
  TPointL at{7, 14};
  EXPECT_EQ(send(*rich, EM_CHARFROMPOS, 0, LPARAM(&at)), 5);
  memo->SetText("ab\r\ncd");
  EXPECT_EQ(send(*memo, EM_CHARFROMPOS, 0, make_long(7, 14)), make_long(5, 1));
  // The memo gives no point for the end of the text; the rich edit does.
  EXPECT_FALSE(memo->CharPoint(6).has_value());
  EXPECT_TRUE(rich->CharPoint(6).has_value());
}

TEST_F(TextTest, ScrollingStopsWhereTheLastLineIsInView) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  memo->SetText(text);  // 61 lines, the last empty
  memo->SetClientHeight(130);
  // 130 / 13 = 10 lines fit.
  EXPECT_EQ(memo->visible_lines(), 10);
  // Scrolling down 100 stops when the last line, 60, is the bottom one in view: 61 - 10 = 51.
  EXPECT_EQ(send(*memo, EM_LINESCROLL, 0, 100), 1);
  EXPECT_EQ(memo->FirstVisibleLine(), 51);
  send(*memo, EM_LINESCROLL, 0, -8);
  EXPECT_EQ(send(*memo, EM_GETFIRSTVISIBLELINE), 43);
  EXPECT_EQ(memo->CharPoint(memo->LineIndex(45))->Y, 26);
  EXPECT_EQ(memo->CharPoint(memo->LineIndex(42))->Y, -13);
  memo->SetSelStart(memo->LineIndex(5));
  // A caret above the view scrolls the view to the caret's line.
  send(*memo, EM_SCROLLCARET);
  EXPECT_EQ(memo->FirstVisibleLine(), 5);
  memo->SetSelStart(memo->LineIndex(58));
  // A caret below the view scrolls just enough to make its line the last visible one: 58 - 10 + 1
  // = 49.
  send(*memo, EM_SCROLLCARET);
  EXPECT_EQ(memo->FirstVisibleLine(), 49);
  memo->SetText("short");
  // New text resets the scroll position.
  EXPECT_EQ(memo->FirstVisibleLine(), 0);

  edit->SetText("one line");
  // A single-line edit does not scroll and returns 0.
  EXPECT_EQ(send(*edit, EM_LINESCROLL, 0, 5), 0);
  EXPECT_EQ(edit->FirstVisibleLine(), 0);
}

TEST_F(TextTest, TypingKeepsToMaxLengthAndReadOnlyAndReportsChanges) {
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->MaxLength = 4;
  ws.post_text(*edit, "abcdef");
  ws.process_all();
  // Typing stops at MaxLength 4. Each accepted character fires OnChange once, and the rejected
  // ones fire nothing.
  EXPECT_EQ(edit->Text(), "abcd");
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(edit->Modified());

  ws.post_text(*edit, "\b\bX");
  ws.process_all();
  // Two backspaces remove "cd" and X is added: three more changes, 7.
  EXPECT_EQ(edit->Text(), "abX");
  EXPECT_EQ(changes, 7);

  edit->SetReadOnly(true);
  ws.post_text(*edit, "zz\b");
  ws.process_all();
  // Typing into a read-only edit changes nothing.
  EXPECT_EQ(edit->Text(), "abX");
  edit->SetText("set from code, longer than MaxLength");
  edit->SetText("set from code, longer than MaxLength");  // the same text again: no change
  // Text set from code is not limited by MaxLength and clears Modified. Setting the same text
  // again fires no change, so only one is counted, 8.
  EXPECT_EQ(changes, 8);
  EXPECT_FALSE(edit->Modified());
  edit->SetSel(0, 3);
  // Replacing from code works despite ReadOnly, leaves the caret after the new text and fires
  // OnChange, 9.
  edit->ReplaceSelection("SET");
  EXPECT_EQ(edit->Text(), "SET from code, longer than MaxLength");
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(changes, 9);

  ws.post_text(*memo, "one\ntwo");
  ws.post_key(*memo, VK_HOME);
  // HOME puts the caret at 5, the start of "two". The backspace removes the whole two-byte break,
  // leaving the caret at 3.
  ws.post_typing("\b");  // joins the lines again
  ws.process_all();
  EXPECT_EQ(memo->Text(), "onetwo");
  EXPECT_EQ(memo->SelStart(), 3);
}

TEST_F(TextTest, AnEditSelectsAllWhenTabbedIntoButNotWhenClicked) {
  edit->SetText("word");
  memo->SetText("memo text");
  // Tab from the memo moves focus to the edit, which selects all 4 of its characters.
  ws.post_key(*memo, VK_TAB);
  ws.process_all();
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelLength(), 4);
  ws.post_focus(*memo);
  edit->SetSelStart(1);
  ws.post_click(*edit);
  ws.process_all();
  // Entering by a click leaves the caret without a selection.
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(memo->SelLength(), 0);  // a memo never selects all by itself
}

TEST_F(TextTest, EditsMadeByABackendsWidgetArriveAsUserInput) {
  int changes = 0;
  memo->OnChange = [&](TObject*) { ++changes; };
  memo->SetText("ab cd");
  // Replaces the 2 characters at 3 ("cd") with "x\ny", storing the LF as CR LF. It counts as a
  // user change, so it is undoable and sets Modified.
  memo->user_edit(3, 2, "x\ny");
  EXPECT_EQ(memo->Text(), "ab x\r\ny");
  EXPECT_TRUE(memo->CanUndo());
  EXPECT_TRUE(memo->Modified());
  // The two ends may come in either order: 7 and 3 give start 3, length 4.
  memo->user_select_text(7, 3);
  EXPECT_EQ(memo->SelStart(), 3);
  EXPECT_EQ(memo->SelLength(), 4);
  memo->SetReadOnly(true);
  // A read-only memo rejects the backend's edit, so only SetText and the first edit fired
  // OnChange.
  memo->user_edit(0, 1, "z");
  EXPECT_EQ(memo->Text(), "ab x\r\ny");
  EXPECT_EQ(changes, 2);
}

TEST_F(TextTest, UndoIsOneLevelAndOnlyForUndoableChanges) {
  memo->SetText("one two");
  memo->SetSel(4, 7);
  const char* three = "three";
  // wparam 1 makes the replacement undoable.
  send(*memo, EM_REPLACESEL, 1, LPARAM(three));
  EXPECT_EQ(memo->Text(), "one three");
  EXPECT_EQ(send(*memo, EM_GETMODIFY), 1);
  EXPECT_EQ(send(*memo, EM_CANUNDO), 1);
  EXPECT_EQ(send(*memo, EM_UNDO), 1);
  EXPECT_EQ(memo->Text(), "one two");
  send(*memo, EM_UNDO);  // undoing the undo
  EXPECT_EQ(memo->Text(), "one three");

  memo->SetSel(0, 3);
  // wparam 0 makes the change not undoable, and the earlier undo is gone too. EM_UNDO then returns
  // 0 and does nothing.
  send(*memo, EM_REPLACESEL, 0, LPARAM("ONE"));
  EXPECT_EQ(send(*memo, EM_CANUNDO), 0);
  EXPECT_EQ(send(*memo, EM_UNDO), 0);
  EXPECT_EQ(memo->Text(), "ONE three");
  memo->SetText("fresh");
  // SetText clears the modified flag.
  EXPECT_EQ(send(*memo, EM_GETMODIFY), 0);
}

// Every edit keeps the line table equal to a fresh split of the text.
TEST_F(TextTest, LineStartsStayRightThroughManyReplacements) {
  // The fixed seed makes every run take the same 400 steps.
  std::mt19937 random(7);
  // The pieces include lone CR and LF, so the loop also checks that they are stored as CR LF.
  const std::vector<std::string> pieces = {"", "x", "word ", "\r\n", "\n", "\r", "a\r\nb", "\r\n\r\n"};
  memo->SetText("start\r\nof\r\ntext");
  for (int step = 0; step < 400; ++step) {
    const int len = memo->TextLength();
    const int a = int(random() % std::uint32_t(len + 1)), b = int(random() % std::uint32_t(len + 1));
    // a and b may come in either order, and either may sit inside a break.
    memo->SetSel(a, b);
    memo->ReplaceSelection(pieces[random() % pieces.size()]);

    const std::string text(memo->Text());
    // Reference line starts: 0 and each position just after a CR LF.
    std::vector<int> starts{0};
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2))
      starts.push_back(int(i) + 2);
    ASSERT_EQ(memo->LineCount(), int(starts.size())) << step;
    for (int i = 0; i < memo->LineCount(); ++i) {
      ASSERT_EQ(memo->LineIndex(i), starts[std::size_t(i)]) << step;
      // A line ends 2 bytes before the next line's start; the last line ends at the end of the
      // text.
      const int end = i + 1 < memo->LineCount() ? starts[std::size_t(i) + 1] - 2 : int(text.size());
      ASSERT_EQ(memo->Line(i),
                text.substr(std::size_t(starts[std::size_t(i)]), std::size_t(end - starts[std::size_t(i)])));
    }
    for (std::size_t i = 0; i < text.size(); ++i) {  // no lone CR or LF
      if (text[i] == '\r') {
        ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << step;
      }
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << step;
      }
    }
  }
}

TEST_F(TextTest, ScreenPositionsOfTheTextControlOperations) {
  form->SetBounds(100, 50, 400, 300);
  memo->SetBounds(10, 20, 200, 100);
  memo->SetText("ab cd\r\nef");
  // 100 plus the form's 4, the memo's 10 and its 2-pixel border; 50 plus 24, 20 and 2.
  EXPECT_EQ(memo->ClientToScreen({0, 0}), (TPoint{100 + 4 + 10 + 2, 50 + 24 + 20 + 2}));
  // 100 high minus 2 pixels of border at top and bottom.
  EXPECT_EQ(memo->ClientHeight(), 96);
  EXPECT_EQ(memo->DefaultFontHeight(), 16);
  EXPECT_EQ(memo->ScreenSize(), (TPoint{1024, 768}));
  EXPECT_EQ(memo->CharPoint(8), (TPoint{6, 13}));
}

}  // namespace
}  // namespace lx
