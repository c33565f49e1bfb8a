#include <gtest/gtest.h>

#include "parse_helpers.h"

namespace lx {
namespace {

struct Heard {
  TLiveAction action;
  std::int32_t code;
  std::string old_text, new_text;
};

// A string parser with listeners that record what they hear.
struct Checked {
  explicit Checked(std::string s) : text(std::move(s)), p(&text) {
    p.OnUndo = [this](TParser* sender, void* control, TLiveAction a, TUndo* u) {
      EXPECT_EQ(sender, &p);
      EXPECT_EQ(control, &text);
      undos.push_back({a, u->ActionCode, u->OldText, u->NewText});
    };
    p.OnAction = [this](TParser*, void*, TLiveAction a, TUndo* u) { actions.push_back({a, u->ActionCode, "", ""}); };
  }
  std::string next() {
    std::string w;
    p.NextWord(w);
    return p.Finished ? "" : w;
  }
  std::string text;
  TStringParser p;
  std::vector<Heard> undos, actions;
};

TEST(Undo, NothingToUndoAtFirst) {
  Checked c("one");
  EXPECT_FALSE(c.p.CanUndo());
  EXPECT_EQ(c.p.Undo(), nullptr);
  c.next();
  c.p.AddUndo();
  EXPECT_FALSE(c.p.CanUndo());  // the one record is the current word's
}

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
  ASSERT_EQ(c.actions.size(), 2u);
  EXPECT_EQ(c.actions[0].action, lsaChangeAll);

  Checked d("adn cat");  // nothing before the automatic replacement
  d.next();
  d.p.AddUndo();
  d.p.ReplaceWord("and");
  d.p.RegisterUndoAction(kActionAutoReplace);
  d.next();
  d.p.AddUndo();
  r = d.p.Undo();
  EXPECT_EQ(d.text, "adn cat");
  EXPECT_EQ(r->ActionCode, kActionAutoReplace);
}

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
    while (!(w = c.next()).empty() && w != prev) {
      c.p.AddUndo();
      prev = w;
    }
    ASSERT_FALSE(w.empty()) << original;
    c.p.AddUndo();
    c.p.ReplaceWord(" ");
    c.p.DeleteSpace();
    const bool second = c.p.DeleteSpace();
    c.p.RegisterUndoAction(second ? kActionDeleteRepeatedAndBlank : kActionDeleteRepeated);
    c.p.WordLength = 0;
    c.next();
    c.p.AddUndo();
    EXPECT_NE(c.text, original);
    c.p.Undo();
    EXPECT_EQ(c.text, original);
    ASSERT_EQ(c.undos.size(), 1u);
    EXPECT_EQ(c.undos[0].action, lsaDeleteRepeated);
  }
}

TEST(Undo, ActionCodesMapToLiveActions) {
  const std::pair<std::int32_t, TLiveAction> table[] = {
      {-1, lsaChange}, {4, lsaChangeAll}, {5, lsaDeleteRepeated}, {105, lsaDeleteRepeated}, {6, lsaIgnoreAll},
      {7, lsaIgnore},  {8, lsaAdd},       {9, lsaAutoCorrect},    {12, lsaChange},          {3, lsaChange}};
  for (auto [code, action] : table) EXPECT_EQ(LiveActionOfCode(code), action) << code;
}

}  // namespace
}  // namespace lx
