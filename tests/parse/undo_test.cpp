/*
 * Exercises the parsers' undo list: AddUndo records the parser's place at the current word,
 * ReplaceWord and DeleteSpace edit the text, RegisterUndoAction tags the newest record with an
 * action code, and Undo takes the last change back and tells the OnUndo and OnAction listeners.
 * The plain cases run on a string parser wrapped in Checked, whose listeners record what they
 * hear. EditedMeanwhile repeats the change and the repeated-word deletion on each parser type
 * while text is also inserted from outside. The last case checks how action codes map to live
 * actions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "parse_helpers.h"

namespace lx {
namespace {

// What a listener heard: the live action, the record's action code and, from OnUndo only, its old
// and new text.
struct Heard {
  TLiveAction action;
  std::int32_t code;
  std::string old_text, new_text;
};

// A string parser with listeners that record what they hear.
struct Checked {
  // text is declared before p, so it already exists when p takes its address; the listeners
  // capture this and check they are called with that parser and string.
  explicit Checked(std::string s) : text(std::move(s)), p(&text) {
    p.OnUndo = [this](TParser* sender, void* control, TLiveAction a, TUndo* u) {
      EXPECT_EQ(sender, &p);
      EXPECT_EQ(control, &text);
      undos.push_back({a, u->ActionCode, u->OldText, u->NewText});
    };
    // OnAction keeps only the action and the code.
    p.OnAction = [this](TParser*, void*, TLiveAction a, TUndo* u) { actions.push_back({a, u->ActionCode, "", ""}); };
  }
  std::string next() {
    std::string w;
    p.NextWord(w);
    // An empty string marks the end, which lets loops stop on it.
    return p.Finished ? "" : w;
  }
  std::string text;
  TStringParser p;
  std::vector<Heard> undos, actions;
};

TEST(Undo, NothingToUndoAtFirst) {
  Checked c("one");
  EXPECT_FALSE(c.p.CanUndo());
  // With no records, Undo returns null.
  EXPECT_EQ(c.p.Undo(), nullptr);
  c.next();
  c.p.AddUndo();
  EXPECT_FALSE(c.p.CanUndo());  // the one record is the current word's
}

// With a limit of 2 the oldest record, for "a", is dropped, leaving "b" at 3 and "c" at 5 counted
// from 1; a negative limit empties the list on the next AddUndo.
TEST(Undo, LimitKeepsTheNewestRecords) {
  Checked c("a b c");
  c.p.UndoLimit = 2;
  for (int i = 0; i < 3; ++i) {
    c.next();
    c.p.AddUndo();
  }
  ASSERT_EQ(c.p.UndoList.size(), 2u);
  EXPECT_EQ(c.p.UndoList[0]->WordStart, 3);
  EXPECT_EQ(c.p.UndoList[1]->WordStart, 5);
  c.p.UndoLimit = -1;
  c.p.AddUndo();
  EXPECT_TRUE(c.p.UndoList.empty());
}

// Records "a", replaces it with "B", records the place at "next", then undoes: the text returns to
// its start and the returned record holds both texts. Only the record for "x", when present,
// stays, and WordLength 0 makes the next read return the restored "a".
TEST(Undo, ChangeIsTakenBack) {
  for (bool with_x : {true, false}) {
    Checked c(with_x ? "x a next" : "a next");
    if (with_x) {
      c.next();
      c.p.AddUndo();
    }
    EXPECT_EQ(c.next(), "a");
    c.p.AddUndo();
    c.p.ReplaceWord("B");
    EXPECT_EQ(c.next(), "next");
    c.p.AddUndo();
    auto r = c.p.Undo();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(c.text, with_x ? "x a next" : "a next");
    EXPECT_EQ(r->OldText, "a");
    EXPECT_EQ(r->NewText, "B");
    EXPECT_EQ(c.p.UndoList.size(), with_x ? 1u : 0u);
    EXPECT_EQ(c.p.WordLength, 0);
    EXPECT_EQ(c.next(), "a");  // the restored word comes again
    // A listener hears only while records remain.
    ASSERT_EQ(c.undos.size(), with_x ? 1u : 0u);
    if (with_x) {
      EXPECT_EQ(c.undos[0].action, lsaChange);
    }
  }
}

// Undoing right after an automatic replacement also takes back the change-all record before it, so
// both edits revert, the list empties and the record returned is the earlier one, for "teh".
TEST(Undo, AutomaticReplacementGoesBackWithTheActionBefore) {
  Checked c("teh adn cat");
  c.next();
  c.p.AddUndo();
  c.p.ReplaceWord("the");
  c.p.RegisterUndoAction(kActionChangeAll);
  c.next();
  c.p.AddUndo();
  c.p.ReplaceWord("and");
  c.p.RegisterUndoAction(kActionAutoReplace);
  c.next();
  c.p.AddUndo();
  ASSERT_EQ(c.text, "the and cat");
  auto r = c.p.Undo();
  EXPECT_EQ(c.text, "teh adn cat");
  EXPECT_EQ(r->OldText, "teh");
  EXPECT_TRUE(c.p.UndoList.empty());
  // OnAction was heard twice, the change-all first.
  ASSERT_EQ(c.actions.size(), 2u);
  EXPECT_EQ(c.actions[0].action, lsaChangeAll);

  Checked d("adn cat");  // nothing before the automatic replacement
  d.next();
  d.p.AddUndo();
  d.p.ReplaceWord("and");
  d.p.RegisterUndoAction(kActionAutoReplace);
  d.next();
  d.p.AddUndo();
  // With no record before it, Undo returns the automatic replacement's own record.
  r = d.p.Undo();
  EXPECT_EQ(d.text, "adn cat");
  EXPECT_EQ(r->ActionCode, kActionAutoReplace);
}

// Ignore and Add change no text: undoing them only moves the parser back to "wrd" at 3 and reports
// the matching live action.
TEST(Undo, IgnoreAndAddOnlyRestoreThePosition) {
  for (std::int32_t code : {kActionIgnore, kActionAdd}) {
    Checked c("x wrd next");
    c.next();
    c.p.AddUndo();
    c.next();
    c.p.AddUndo();
    c.p.RegisterUndoAction(code);
    c.next();
    c.p.AddUndo();
    auto r = c.p.Undo();
    EXPECT_EQ(c.text, "x wrd next");
    EXPECT_EQ(c.p.WordStart, 3);
    ASSERT_EQ(c.undos.size(), 1u);
    EXPECT_EQ(c.undos[0].action, code == kActionIgnore ? lsaIgnore : lsaAdd);
  }
}

TEST(Undo, RepeatedWordDeletionIsRestoredExactly) {
  // The dialog deletes a repeated word by writing a blank over it, then deleting that
  // blank and the one after the word, if any.
  for (const char* original : {"the the cat", "say the the", "no the  the  x"}) {
    Checked c(original);
    std::string w, prev;
    // Records each word until one equals the word before it; an empty word means the text ran out
    // without a repeat.
    while (!(w = c.next()).empty() && w != prev) {
      c.p.AddUndo();
      prev = w;
    }
    ASSERT_FALSE(w.empty()) << original;
    c.p.AddUndo();
    c.p.ReplaceWord(" ");
    // The first DeleteSpace removes the blank written over the word; whether a second one succeeds
    // chooses the action code.
    c.p.DeleteSpace();
    const bool second = c.p.DeleteSpace();
    c.p.RegisterUndoAction(second ? kActionDeleteRepeatedAndBlank : kActionDeleteRepeated);
    // With no word length, the next read goes on from the place of the deleted word.
    c.p.WordLength = 0;
    c.next();
    c.p.AddUndo();
    EXPECT_NE(c.text, original);
    // One undo restores both the word and the blanks around it.
    c.p.Undo();
    EXPECT_EQ(c.text, original);
    ASSERT_EQ(c.undos.size(), 1u);
    EXPECT_EQ(c.undos[0].action, lsaDeleteRepeated);
  }
}

// A text the user also edits while a check waits, under each kind of parser: an undo
// record whose place no longer holds what it wrote (a change), or no longer lies between
// the same text (a deleted repeated word), is dropped, not written over the user's
// text; an edit elsewhere leaves undo working.
class EditedMeanwhile : public ::testing::TestWithParam<TParseType> {
 protected:
  // Each case starts from "qza cat qzb"; the deletion cases call make again with their own text.
  void SetUp() override { make("qza cat qzb"); }
  // A buffer is filled by snprintf and the parser is given its full 64 bytes, a string is parsed
  // in place, and any other type gets a plain control of the matching kind. Calling make again
  // replaces both the text and the parser.
  void make(const std::string& start) {
    switch (GetParam()) {
      case pBuffer:
        std::snprintf(buffer, sizeof buffer, "%s", start.c_str());
        parser = GetBufferParser(buffer, sizeof buffer);
        break;
      case pString:
        str = start;
        parser = GetParser(pString, &str);
        break;
      default:
        control = std::make_unique<testing::PlainTextControl>(
            start, GetParam() == pCustomEdit     ? TTextControlKind::Edit
                   : GetParam() == pCustomRichEdit ? TTextControlKind::RichEdit
                                                   : TTextControlKind::Memo);
        parser = GetParser(GetParam(), control.get());
    }
  }
  std::string text() const {
    if (GetParam() == pBuffer) return buffer;
    if (GetParam() == pString) return str;
    return std::string(control->Text());
  }
  // An edit made outside the parser.
  void insert(std::size_t at, const std::string& s) {
    // The buffer is rewritten through a std::string copy without the parser taking part.
    if (GetParam() == pBuffer) {
      std::string t = buffer;
      t.insert(at, s);
      std::snprintf(buffer, sizeof buffer, "%s", t.c_str());
    } else if (GetParam() == pString) {
      str.insert(at, s);
    } else {
      // On a control the insertion goes through the selection, as typing would.
      control->SetSelStart(int(at));
      control->ReplaceSelection(s);
    }
  }
  // "qza" changed to "hello", the check then waiting at "qzb".
  void change_first_word() {
    std::string w;
    parser->NextWord(w);
    ASSERT_EQ(w, "qza");
    parser->AddUndo();
    parser->SelectWord();
    parser->ReplaceWord("hello");
    // Reading on past "cat" to "qzb" means the last record is taken at "qzb", after the change.
    parser->NextWord(w);  // cat
    parser->NextWord(w);
    ASSERT_EQ(w, "qzb");
    parser->AddUndo();
    ASSERT_EQ(text(), "hello cat qzb");
  }
  // The repeated "the" deleted as the spell dialog does it, the check then waiting at
  // "qzb"; with a blank after the word (code 105) or a full stop (code 5).
  struct Deletion {
    const char* start;
    const char* deleted;
    std::int32_t code;
  };
  static constexpr Deletion kDeletions[] = {
      {"the the cat qzb", "the cat qzb", kActionDeleteRepeatedAndBlank},
      {"say the the. qzb", "say the . qzb", kActionDeleteRepeated},
  };
  // The dialog's deletion steps, checked at each stage: the duplicate is found, its action code
  // matches the table entry and the text reads as d.deleted.
  void delete_repeated_word(const Deletion& d) {
    make(d.start);
    std::string w, prev;
    for (parser->NextWord(w); w != prev; parser->NextWord(w)) {
      ASSERT_FALSE(parser->Finished);
      parser->AddUndo();
      prev = w;
    }
    parser->AddUndo();
    parser->SelectWord();
    parser->ReplaceWord(" ");
    parser->DeleteSpace();
    const bool blank_after = parser->DeleteSpace();
    parser->RegisterUndoAction(blank_after ? kActionDeleteRepeatedAndBlank : kActionDeleteRepeated);
    ASSERT_EQ(parser->UndoList.back()->ActionCode, d.code);
    parser->WordLength = 0;
    // Reads on until "qzb", where the last record is taken.
    do parser->NextWord(w);
    while (w != "qzb" && !parser->Finished);
    ASSERT_EQ(w, "qzb");
    parser->AddUndo();
    ASSERT_EQ(text(), d.deleted);
  }

  // Zero-filled, so it is a valid empty string before make writes it.
  char buffer[64] = {};
  std::string str;
  std::unique_ptr<testing::PlainTextControl> control;
  // Declared after the text it works on, so it is destroyed first.
  std::unique_ptr<TParser> parser;
};

// Text inserted before the change means the record's place no longer holds "hello": Undo returns
// null, writes nothing, empties the list and calls no listener.
TEST_P(EditedMeanwhile, TypedOverPlaceDropsTheRecord) {
  change_first_word();
  insert(0, "Dear ");
  int heard = 0;
  parser->OnUndo = [&](TParser*, void*, TLiveAction, TUndo*) { ++heard; };
  EXPECT_EQ(parser->Undo(), nullptr);
  EXPECT_EQ(text(), "Dear hello cat qzb");
  EXPECT_FALSE(parser->CanUndo());
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(parser->WordLength, 0);
}

// An insertion after the changed word leaves the record valid; a buffer is skipped because its
// length is the parser's own.
TEST_P(EditedMeanwhile, EditAfterThePlaceStillUndoes) {
  if (GetParam() == pBuffer) GTEST_SKIP() << "a buffer's length is the parser's own to keep";
  change_first_word();
  insert(text().size(), " end");
  auto r = parser->Undo();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->OldText, "qza");
  EXPECT_EQ(text(), "qza cat qzb end");
}

// Text inserted before the deleted word shifts what lies around its place, so the deletion's
// records are dropped while the check still has words to read.
TEST_P(EditedMeanwhile, TextTypedBeforeADeletedWordDropsTheRecords) {
  for (const Deletion& d : kDeletions) {
    SCOPED_TRACE(d.start);
    delete_repeated_word(d);
    insert(0, "Dear ");
    int heard = 0;
    parser->OnUndo = [&](TParser*, void*, TLiveAction, TUndo*) { ++heard; };
    EXPECT_EQ(parser->Undo(), nullptr);
    EXPECT_EQ(text(), "Dear " + std::string(d.deleted));  // not "Dear the" + "the ..."
    EXPECT_FALSE(parser->CanUndo());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(parser->WordLength, 0);
    std::string w;
    parser->NextWord(w);
    EXPECT_FALSE(parser->Finished);  // the check goes on from where it stood
  }
}

TEST_P(EditedMeanwhile, TextTypedAtADeletedWordsPlaceDropsTheRecords) {
  for (const Deletion& d : kDeletions) {
    SCOPED_TRACE(d.start);
    delete_repeated_word(d);
    const std::string deleted = d.deleted;
    // The place where the word was, just after "the ": 4 in "the cat qzb" and 8 in "say the .
    // qzb".
    const std::size_t place = deleted.find("the ") + 4;
    insert(place, "X");
    EXPECT_EQ(parser->Undo(), nullptr);
    EXPECT_EQ(text(), deleted.substr(0, place) + "X" + deleted.substr(place));
  }
}

// With no edit, or one only after the place, Undo brings the text back exactly, lsaDeleteRepeated
// is heard once and the restored "the" is read again.
TEST_P(EditedMeanwhile, ADeletedWordComesBackUnlessEditedBefore) {
  for (const Deletion& d : kDeletions) {
    SCOPED_TRACE(d.start);
    for (bool edit_after : {false, true}) {
      if (edit_after && GetParam() == pBuffer) continue;  // a buffer's length is the parser's own
      delete_repeated_word(d);
      if (edit_after) insert(text().size(), " end");
      int heard = 0;
      parser->OnUndo = [&](TParser*, void*, TLiveAction a, TUndo*) {
        EXPECT_EQ(a, lsaDeleteRepeated);
        ++heard;
      };
      auto r = parser->Undo();
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->ActionCode, d.code);
      EXPECT_EQ(text(), std::string(d.start) + (edit_after ? " end" : ""));
      EXPECT_EQ(heard, 1);
      std::string w;
      parser->NextWord(w);
      EXPECT_EQ(w, "the");  // the restored word comes again
    }
  }
}

// The name is found by indexing with the enum's value, so this array has to follow the order of
// TParseType.
std::string kind_name(const ::testing::TestParamInfo<TParseType>& param) {
  static const char* const names[] = {"Buffer", "String", "RichEdit", "API", "Edit", "Memo"};
  return names[param.param];
}

INSTANTIATE_TEST_SUITE_P(Kinds, EditedMeanwhile, ::testing::Values(pBuffer, pString, pCustomEdit, pCustomMemo, pCustomRichEdit),
                         kind_name);

TEST(Undo, ActionCodesMapToLiveActions) {
  // Both repeated-word codes, 5 and 105, map to lsaDeleteRepeated, while -1, 3 and 12 all map to
  // lsaChange.
  const std::pair<std::int32_t, TLiveAction> table[] = {
      {-1, lsaChange}, {4, lsaChangeAll}, {5, lsaDeleteRepeated}, {105, lsaDeleteRepeated}, {6, lsaIgnoreAll},
      {7, lsaIgnore},  {8, lsaAdd},       {9, lsaAutoCorrect},    {12, lsaChange},          {3, lsaChange}};
  for (auto [code, action] : table) EXPECT_EQ(LiveActionOfCode(code), action) << code;
}

}  // namespace
}  // namespace lx
