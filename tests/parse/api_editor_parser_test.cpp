#include "lxpack/parse/api_editor_parser.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "host/core/errors.h"
#include "host/ui/toolkit.h"
#include "parse_helpers.h"

namespace lx {
namespace {

// One message an editor received.
struct Received {
  std::uint32_t msg;
  std::int32_t wparam;
  std::int32_t lparam;
  bool operator==(const Received&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Received& r) {
  return os << "{0x" << std::hex << r.msg << std::dec << ", " << r.wparam << ", " << r.lparam << "}";
}

// An editor of its own kind (no edit control of the host's) with a window: it records
// every message it receives and answers the edit-control messages from a memo it keeps
// out of sight. With answer_lines false it answers no line read.
class RecordingEditor : public TWinControl {
 public:
  explicit RecordingEditor(std::string text) : TWinControl(nullptr), memo_(nullptr) {
    memo_.SetText(std::move(text));
    SetBounds(0, 0, 200, 21 * 16);
  }
  void open_window() { HandleNeeded(); }

  std::vector<Received> received;
  // The size word found at the start of each line buffer.
  std::vector<std::uint16_t> buffer_sizes;
  bool answer_lines = true;
  TMemo& memo() { return memo_; }

  // The library's two messages among those received.
  std::vector<Received> scan_messages() const {
    std::vector<Received> out;
    for (const Received& r : received)
      if (r.msg == kScanPositionMessage || r.msg == kLineLeftMessage) out.push_back(r);
    return out;
  }

 protected:
  bool is_top_level() const override { return true; }
  void WndProc(TMessage& m) override {
    received.push_back({m.Msg, std::int32_t(std::intptr_t(m.WParam)), std::int32_t(m.LParam)});
    if (m.Msg == kScanPositionMessage || m.Msg == kLineLeftMessage) return;
    if (m.Msg == EM_GETLINE) {
      std::uint16_t size = 0;
      std::memcpy(&size, reinterpret_cast<const void*>(m.LParam), sizeof size);
      buffer_sizes.push_back(size);
      if (!answer_lines) return;
    }
    m.Result = memo_.Perform(m.Msg, m.WParam, m.LParam);
  }

 private:
  TMemo memo_;
};

Received scan_at(std::int32_t column, std::int32_t line) { return {kScanPositionMessage, column, line}; }
Received left(std::int32_t line) { return {kLineLeftMessage, 0, line}; }

// A component that sets parsers' options as the spell component does.
class OptionsComponent : public TComponent, public IParserOptions {
 public:
  OptionsComponent() : TComponent(nullptr) {}
  void apply_options(TParser& p) const override {
    p.SetHTML(true);
    p.Internet = false;
    p.Quoted = true;
    p.QuoteChars = "|";
  }
};

class ApiEditorTest : public ::testing::Test {
 protected:
  ApiEditorTest() : ws(THeadlessWidgetSet::install()) {
    form->SetBounds(0, 0, 600, 500);
    for (TCustomEdit* c : {static_cast<TCustomEdit*>(memo), static_cast<TCustomEdit*>(rich)}) {
      c->SetParent(form.get());
      c->SetBounds(10, 10, 300, 200);
      c->SetClientHeight(336);
    }
    form->Show();
  }
  ~ApiEditorTest() override { Application().reset(); }

  THeadlessWidgetSet& ws;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TMemo* memo = new TMemo(form.get());
  TRichEdit* rich = new TRichEdit(form.get());
};

TEST_F(ApiEditorTest, TheEditorFollowsTheScan) {
  RecordingEditor editor("one two\r\nthree");
  editor.open_window();
  TWinAPIEditorSpellParser p(&editor);
  std::string w;
  std::vector<std::string> words;
  for (p.NextWord(w); !p.Finished; p.NextWord(w)) words.push_back(w);
  EXPECT_EQ(w, "");  // emptied when the scan finishes
  EXPECT_EQ(words, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(editor.scan_messages(),
            (std::vector<Received>{scan_at(1, 0), scan_at(5, 0), left(0), scan_at(1, 1), left(1), scan_at(-1, -1)}));
  // Every line read hands the editor a buffer whose first word holds its size.
  ASSERT_FALSE(editor.buffer_sizes.empty());
  for (std::uint16_t size : editor.buffer_sizes) EXPECT_EQ(size, 4096);
}

TEST_F(ApiEditorTest, LibraryMessagesForAddressesEmptyAndSilentEditors) {
  struct Case {
    const char* text;
    bool answer_lines;
    std::vector<std::string> words;
    std::vector<Received> messages;
  } cases[] = {
      // An address is taken as a word but not announced.
      {"mail me@here.org now",
       true,
       {"mail", "me@here.org", "now"},
       {scan_at(1, 0), scan_at(18, 0), left(0), scan_at(-1, -1)}},
      // One empty line in an empty editor is no line.
      {"", true, {}, {scan_at(-1, -1)}},
      // An editor that answers no line read shows empty lines, left one by one.
      {"a\r\nb\r\nc", false, {}, {left(0), left(1), left(2), scan_at(-1, -1)}},
  };
  for (const Case& c : cases) {
    RecordingEditor editor(c.text);
    editor.answer_lines = c.answer_lines;
    editor.open_window();
    TWinAPIEditorSpellParser p(&editor);
    EXPECT_EQ(testing::words_only(p), c.words) << c.text;
    EXPECT_EQ(editor.scan_messages(), c.messages) << c.text;
  }
}

TEST_F(ApiEditorTest, AnEditorWithoutAWindowIsEmptyAndGetsOnlyDirectMessages) {
  RecordingEditor editor("words here");  // no window opened
  TWinAPIEditorSpellParser p(&editor);
  EXPECT_EQ(p.EndBound, 10);
  std::string w = "before";
  p.NextWord(w);
  EXPECT_TRUE(p.Finished);
  EXPECT_EQ(w, "");
  EXPECT_EQ(editor.received, (std::vector<Received>{{WM_GETTEXTLENGTH, 0, 0}, scan_at(-1, -1)}));
  EXPECT_FALSE(editor.HandleAllocated());
}

// The editor parser walks a memo exactly as the memo parser does, through messages.
TEST_F(ApiEditorTest, ScansAndPositionsMatchTheMemoParser) {
  struct Case {
    const char* text;
    bool html, quoted;
    std::int32_t start = -1, end = -1;  // bounds from the caret and the selection's end
  } cases[] = {
      {"hello linne\r\n> quoted eror\r\nthat", false, true},
      {"hello linne\r\n> quoted eror\r\nthat", false, false},
      {"one <b\r\nclass=x>two\r\nthree", true, false},
      {"last line ends with me@host.org\r\nnext", false, false},
      {"\r\n\r\n  spaced   out \r\n\r\nend", false, false},
      {"alpha beta\r\ngamma delta\r\nepsilon", false, false, 8, 20},
      {"alpha beta\r\ngamma delta", false, false, 12, -1},  // caret at the start of a line
      {"unclosed <tag\r\nnever", true, false},
  };
  for (TCustomEdit* control : {static_cast<TCustomEdit*>(memo), static_cast<TCustomEdit*>(rich)}) {
    for (const Case& c : cases) {
      control->SetText(c.text);
      TCustomMemoParser memo_parser(control);
      TWinAPIEditorSpellParser api(control);
      EXPECT_EQ(api.EndBound, memo_parser.EndBound);
      EXPECT_EQ(api.LineHeight, memo_parser.LineHeight);
      EXPECT_EQ(api.HalfPage, memo_parser.HalfPage);
      for (TParser* p : {static_cast<TParser*>(&memo_parser), static_cast<TParser*>(&api)}) {
        p->SetHTML(c.html);
        p->Quoted = c.quoted;
        if (c.start >= 0) {
          control->SetSel(c.start, c.end >= 0 ? c.end : c.start);
          p->StartAtCursor();
          if (c.end >= 0) p->EndAtSelection();
        }
      }
      EXPECT_EQ(api.WordStart, memo_parser.WordStart) << c.text;
      EXPECT_EQ(api.Column, memo_parser.Column) << c.text;
      EXPECT_EQ(api.EndBound, memo_parser.EndBound) << c.text;
      std::string a, b;
      for (int guard = 0; guard < 100; ++guard) {
        memo_parser.NextWord(a);
        api.NextWord(b);
        ASSERT_EQ(api.Finished, memo_parser.Finished) << c.text << " after " << a;
        if (api.Finished) break;
        EXPECT_EQ(b, a) << c.text;
        EXPECT_EQ(api.WordStart, memo_parser.WordStart) << c.text << " " << a;
        EXPECT_EQ(api.Line, memo_parser.Line) << c.text << " " << a;
        EXPECT_EQ(api.Column, memo_parser.Column) << c.text << " " << a;
        EXPECT_EQ(api.IsAddress, memo_parser.IsAddress) << c.text << " " << a;
        EXPECT_EQ(api.SequenceBroken, memo_parser.SequenceBroken) << c.text << " " << a;
        // The word is selected and its place on screen reported as the memo parser does.
        api.SelectWord();
        EXPECT_EQ(control->SelText(), a);
        TRect ra{}, rm{};
        api.GetSelPosition(ra);
        memo_parser.GetSelPosition(rm);
        if (std::size_t(control->SelStart() + control->SelLength()) < control->Text().size()) {
          EXPECT_EQ(ra, rm) << c.text << " " << a;
        } else {  // at the very end a plain memo has no point: the rectangle ends at its start
          EXPECT_EQ(ra.Left, rm.Left);
          EXPECT_EQ(ra.Top, rm.Top);
        }
      }
    }
  }
  TRect ra{}, rm{};
  TWinAPIEditorSpellParser(memo).GetPosition(ra);
  TCustomMemoParser(memo).GetPosition(rm);
  EXPECT_EQ(ra, rm);
}

TEST_F(ApiEditorTest, LongLinesAreSeenCutTo4096Characters) {
  std::string line(4093, ' ');
  line += "abcdefgh tail";  // "abcdefgh" starts at column 4094
  memo->SetText(line + "\r\nnext");
  TWinAPIEditorSpellParser p(memo);
  std::vector<testing::Found> found = testing::all_words(p);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].word, "abc");
  EXPECT_EQ(found[0].start, 4094);
  EXPECT_EQ(found[1].word, "next");
  EXPECT_EQ(found[1].start, std::int32_t(line.size()) + 3);
}

TEST_F(ApiEditorTest, SelectedText) {
  struct Case {
    const char* text;
    int start, end;
    const char* selected;
  } cases[] = {
      {"ab cd", 3, 5, "cd"},
      {"first line\r\nsecond line", 6, 18, "line\r\nsecond"},
      {"one\r\ntwo\r\nthree", 1, 14, "ne\r\ntwo\r\nthre"},
      {"one\r\nlast", 6, 9, "ast"},  // a selection on the last line ends after it
      {"ab cd", 2, 2, ""},
  };
  for (const Case& c : cases) {
    memo->SetText(c.text);
    memo->SetSel(c.start, c.end);
    TWinAPIEditorSpellParser p(memo);
    EXPECT_EQ(p.SelectedText(), c.selected) << c.text;
  }
}

// The spell dialog's deletion of a repeated word: a blank written over the word, then two
// blanks deleted; then Undo Last.
void delete_repeated(TParser& p) {
  p.SelectWord();
  p.ReplaceWord(" ");
  const bool second = (p.DeleteSpace(), p.DeleteSpace());
  p.RegisterUndoAction(second ? kActionDeleteRepeatedAndBlank : kActionDeleteRepeated);
}

TEST_F(ApiEditorTest, UndoOfARepeatedWordWithAndWithoutTheEditorsOwnUndo) {
  for (bool editor_undoes : {false, true}) {
    memo->SetText("the the cat\r\nsat");
    std::unique_ptr<TWinAPIEditorSpellParser> p =
        editor_undoes ? std::make_unique<TWinAPINoUndoParser>(memo) : std::make_unique<TWinAPIEditorSpellParser>(memo);
    int undo_events = 0;
    p->OnUndo = [&](TParser*, void* source, TLiveAction action, TUndo*) {
      EXPECT_EQ(source, static_cast<TWinControl*>(memo));
      EXPECT_EQ(action, lsaDeleteRepeated);
      ++undo_events;
    };
    std::string w;
    p->NextWord(w);
    p->AddUndo();
    p->NextWord(w);
    ASSERT_EQ(w, "the");
    p->AddUndo();
    delete_repeated(*p);
    EXPECT_EQ(memo->Text(), "the cat\r\nsat");
    p->NextWord(w);
    EXPECT_EQ(w, "cat");
    p->AddUndo();
    const std::unique_ptr<TUndo> r = p->Undo();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(undo_events, 1);
    EXPECT_EQ(p->WordStart, 5);
    EXPECT_EQ(p->Column, 5);
    EXPECT_EQ(p->WordLength, 0);
    // The parser's own undo puts the word back; the other leaves the text to the editor.
    EXPECT_EQ(memo->Text(), editor_undoes ? "the cat\r\nsat" : "the the cat\r\nsat");
  }
}

TEST_F(ApiEditorTest, UndoOfAChangeGoesThroughTheEditor) {
  RecordingEditor editor("teh cat");
  editor.open_window();
  TWinAPIEditorSpellParser p(&editor);
  std::string w;
  p.NextWord(w);
  p.AddUndo();
  p.SelectWord();
  p.ReplaceWord("the");
  EXPECT_EQ(editor.memo().Text(), "the cat");
  EXPECT_TRUE(editor.memo().CanUndo());  // replaced as a change the editor may undo
  p.NextWord(w);
  p.AddUndo();
  ASSERT_NE(p.Undo(), nullptr);
  EXPECT_EQ(editor.memo().Text(), "teh cat");
  // Typed over meanwhile: the records are dropped rather than written over the text.
  p.NextWord(w);
  p.AddUndo();
  p.SelectWord();
  p.ReplaceWord("the");
  p.NextWord(w);
  p.AddUndo();
  editor.memo().SetText("THE cat");
  EXPECT_EQ(p.Undo(), nullptr);
  EXPECT_EQ(editor.memo().Text(), "THE cat");
}

// The editor's text edited while the check waits: before a deleted word's place, at a
// changed word's place, or by taking away the line the record is on. Undo drops the
// records and leaves the text as the user left it.
TEST_F(ApiEditorTest, UndoLeavesTextEditedMeanwhile) {
  struct Case {
    bool deletion;
    const char* edited;
  };
  const Case cases[] = {
      {true, "Dear the cat\r\nsat"},  // typed before the place
      {true, "the"},                  // the place's line cut short
      {true, ""},                     // every line gone
      {false, "teh cat\r\nsat"},      // typed over the change
      {false, "teh cat"},             // the changed word's line gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    memo->SetText(c.deletion ? "the the cat\r\nsat" : "teh cat\r\nsat");
    TWinAPIEditorSpellParser p(memo);
    std::string w;
    p.NextWord(w);
    p.AddUndo();
    p.NextWord(w);
    if (c.deletion) {
      p.AddUndo();
      delete_repeated(p);
      p.WordLength = 0;
      p.NextWord(w);
    } else {
      p.NextWord(w);
      ASSERT_EQ(w, "sat");
      p.AddUndo();
      p.SelectWord();
      p.ReplaceWord("set");
    }
    p.AddUndo();
    memo->SetText(c.edited);
    EXPECT_EQ(p.Undo(), nullptr);
    EXPECT_EQ(memo->Text(), std::string(c.edited));
    EXPECT_FALSE(p.CanUndo());
  }
}

TEST_F(ApiEditorTest, ResetStartsAFreshCheckWithTheComponentsOptions) {
  memo->SetText("alpha\r\n|quoted\r\n<b>gamma");
  TWinAPIEditorSpellParser p(memo);
  p.SetCharSet("xyz");
  p.UndoLimit = 3;
  std::string w;
  while (!p.Finished) {
    p.NextWord(w);
    p.AddUndo();
  }
  OptionsComponent options;
  p.Reset(&options);
  EXPECT_EQ(p.EndBound, INT32_MAX);
  EXPECT_EQ(p.UndoLimit, 20);
  EXPECT_TRUE(p.UndoList.empty());
  EXPECT_TRUE(p.IsWordChar('a') && p.IsWordChar('&') && p.IsWordChar('7'));
  EXPECT_TRUE(p.HTML && p.Quoted && !p.Internet);
  EXPECT_EQ(p.QuoteChars, "|");
  EXPECT_EQ(testing::words_only(p), (std::vector<std::string>{"alpha", "gamma"}));

  // Anything that does not configure parsers is refused, after the state was reset and
  // before any option is taken.
  TComponent plain(nullptr);
  EXPECT_THROW(p.Reset(&plain), EInvalidCast);
  EXPECT_FALSE(p.Finished);
  EXPECT_EQ(p.Line, 0);
  EXPECT_EQ(p.Column, 1);
  EXPECT_FALSE(p.Quoted);
  EXPECT_TRUE(p.HTML);
  EXPECT_THROW(p.Reset(nullptr), EInvalidCast);
}

TEST_F(ApiEditorTest, CenterLineAndInitThroughMessages) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line\r\n";
  memo->SetText(text);
  memo->SetClientHeight(336);  // 21 lines of the default font: half a page is 10
  TWinAPIEditorSpellParser p(memo);
  ASSERT_EQ(p.HalfPage, 10);
  memo->SetSelStart(memo->LineIndex(40));
  p.CenterLine();
  EXPECT_EQ(memo->FirstVisibleLine(), 30);
  // A finished parser is usable again after Init.
  std::string w;
  p.SetBounds(memo->LineIndex(59), p.EndBound);
  while (!p.Finished) p.NextWord(w);
  p.SetBounds(0, p.EndBound);
  p.Init();
  p.NextWord(w);
  EXPECT_FALSE(p.Finished);
  EXPECT_EQ(w, "line");
}

TEST_F(ApiEditorTest, FactoryMakesTheEditorParser) {
  auto p = GetParser(pAPIEditor, static_cast<TWinControl*>(memo));
  ASSERT_NE(dynamic_cast<TWinAPIEditorSpellParser*>(p.get()), nullptr);
  EXPECT_EQ(p->Source, static_cast<void*>(static_cast<TWinControl*>(memo)));
  EXPECT_EQ(GetParser(pAPIEditor, nullptr), nullptr);
}

}  // namespace
}  // namespace lx
