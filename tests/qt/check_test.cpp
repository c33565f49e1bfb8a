// The spell checker and its stock dialog on an application's own Qt text widgets: the
// dialog shows as Qt widgets and is driven by clicks and typing on them.
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWindow>
#include <initializer_list>

#include "../support/dict_fixture.h"
#include "host/ui/buttons.h"
#include "host/ui/edit_controls.h"
#include "host/ui/list_controls.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_text_adapter.h"
#include "tests/qt/qt_fixture.h"
#include "tests/qt/spell_check_fixture.h"

namespace lx::qt::test {
namespace {

const std::vector<std::string> kWords = {"the", "cat", "sat", "on", "mat", "a", "dog", "and", "caf\xe9", "hat"};

TEST(TextAdapter, KindFollowsTheMostDerivedWidgetClass) {
  QLineEdit line;
  QPlainTextEdit plain;
  QTextEdit rich;
  QWidget other;
  EXPECT_EQ(make_text_adapter(&line)->TextControlKind(), TTextControlKind::Edit);
  EXPECT_EQ(make_text_adapter(&plain)->TextControlKind(), TTextControlKind::Memo);
  EXPECT_EQ(make_text_adapter(&rich)->TextControlKind(), TTextControlKind::RichEdit);
  EXPECT_EQ(make_text_adapter(&other), nullptr);
}

TEST(TextAdapter, PositionsAreTheWidgetsOwn) {
  QPlainTextEdit plain;
  plain.setPlainText(QString::fromUtf8("caf\xc3\xa9 au\nlait ok"));
  auto a = make_text_adapter(&plain);
  EXPECT_EQ(std::string(a->Text()), "caf\xe9 au\nlait ok");
  EXPECT_EQ(a->LineCount(), 2);
  EXPECT_EQ(a->Line(1), "lait ok");
  EXPECT_EQ(a->LineIndex(1), 8);
  EXPECT_EQ(a->LineIndex(2), -1);
  EXPECT_EQ(a->LineFromChar(9), 1);
  a->SetSelStart(8);
  a->SetSelLength(4);
  EXPECT_EQ(a->SelText(), "lait");
  a->ReplaceSelection("th\xe9");
  EXPECT_EQ(plain.toPlainText(), QString::fromUtf8("caf\xc3\xa9 au\nth\xc3\xa9 ok"));
  EXPECT_EQ(a->SelStart(), 11);
  EXPECT_EQ(a->SelLength(), 0);
  EXPECT_FALSE(a->CharPoint(a->TextLength()).has_value());
}

TEST(TextAdapter, ALineEditKeepsItsSelectionWhenTheFocusMovesAway) {
  QWidget window;
  auto* line = new QLineEdit(QStringLiteral("teh cta dgo"), &window);
  auto* button = new QPushButton(QStringLiteral("Check"), &window);
  window.show();
  line->setFocus();
  line->setSelection(4, 3);
  auto a = make_text_adapter(line);
  button->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(a->SelText(), "cta");
  a->ReplaceSelection("cat");
  EXPECT_EQ(line->text(), QStringLiteral("teh cat dgo"));
  EXPECT_EQ(a->SelStart(), 7);
  EXPECT_EQ(a->SelLength(), 0);
}

class CheckTest : public QtSpellTest {
 protected:
  CheckTest() : QtSpellTest(kWords) {}
  // Checks text in a plain-text editor on screen, the steps given before answering the
  // dialog; the text afterwards.
  QString check_plain_text(const QString& text) {
    QPlainTextEdit editor;
    editor.setPlainText(text);
    editor.show();
    auto adapter = make_text_adapter(&editor);
    spell->Check(adapter.get());
    EXPECT_TRUE(script.done());
    return editor.toPlainText();
  }
};

TEST_F(CheckTest, AWholeCheckOfAPlainTextEditEndsWithTheCorrectedText) {
  when("cta", [](TLorvexSpellDialog& d) {
    type_into(*d.WordEdit, QStringLiteral("cat"));
    EXPECT_EQ(d.WordEdit->Text(), "cat");
    click(*d.Change);
  });
  when("teh", [](TLorvexSpellDialog& d) {
    const int the = d.SuggestBox->Items().IndexOf("the");
    ASSERT_GE(the, 0);
    click_item(*d.SuggestBox, the);
    EXPECT_EQ(d.WordEdit->Text(), "the");
    click(*d.Change);
  });
  EXPECT_EQ(check_plain_text(QStringLiteral("the cta sat\non teh mat")), QStringLiteral("the cat sat\non the mat"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Spell Check Complete")));
}

TEST_F(CheckTest, AWidgetDestroyedWhileTheDialogWaitsEndsTheCheck) {
  auto* editor = new QPlainTextEdit;
  editor->setPlainText(QStringLiteral("the cta sat teh mat"));
  editor->show();
  auto adapter = make_text_adapter(editor);
  when("cta", [this, &editor](TLorvexSpellDialog& d) {
    delete editor;  // the user closes the document window
    editor = nullptr;
    EXPECT_EQ(spell->Parser(), nullptr);  // nothing touches the text again
    if (shown_dialog()) click(*d.Ignore);
  });
  spell->Check(adapter.get());
  EXPECT_TRUE(script.done());
  EXPECT_FALSE(spell->Checking());
  EXPECT_EQ(spell->Dialog(), nullptr);
  EXPECT_EQ(adapter->Text(), "");
}

TEST_F(CheckTest, CheckSelectedOnALineEditChecksOnlyTheSelection) {
  QLineEdit editor;
  editor.setText(QStringLiteral("teh cta dgo"));
  editor.show();
  editor.setSelection(4, 3);
  auto adapter = make_text_adapter(&editor);
  when("cta", [](TLorvexSpellDialog& d) {
    type_into(*d.WordEdit, QStringLiteral("cat"));
    click(*d.Change);
  });
  spell->CheckSelected(adapter.get());
  EXPECT_TRUE(script.done());
  EXPECT_EQ(editor.text(), QStringLiteral("teh cat dgo"));
}

TEST_F(CheckTest, ARichTextEditReportsWholeWordsFromItsStart) {
  QTextEdit editor;
  editor.setPlainText(QStringLiteral("teh cta"));
  editor.show();
  auto adapter = make_text_adapter(&editor);
  std::vector<std::string> seen;
  when("teh", [&](TLorvexSpellDialog& d) {
    seen.push_back("teh");
    click(*d.Ignore);
  });
  when("cta", [&](TLorvexSpellDialog& d) {
    seen.push_back("cta");
    click(*d.Ignore);
  });
  spell->Check(adapter.get());
  EXPECT_TRUE(script.done());
  EXPECT_EQ(seen, (std::vector<std::string>{"teh", "cta"}));
}

// A keyboard user checks a text without the mouse: the focus starts on the suggestions,
// Tab and Shift+Tab walk the dialog in its own tab order past what is disabled, a key
// picks a suggestion and Enter changes the word to it.
TEST_F(CheckTest, AWholeCheckByKeyboard) {
  when("cta", [](TLorvexSpellDialog& d) {
    const auto focused = [&d]() -> TControl* {
      for (TControl* c : std::initializer_list<TControl*>{d.ChangeAll, d.Change, d.IgnoreAll, d.Ignore, d.Add,
                                                          d.AutoCorrect, d.NotFound, d.WordEdit, d.SuggestBox,
                                                          d.Suggest, d.Start, d.UndoLast, d.Options, d.Help, d.Cancel})
        if (widget_of(*c)->hasFocus()) return c;
      return nullptr;
    };
    ASSERT_EQ(focused(), d.SuggestBox);
    std::vector<TControl*> order;
    for (int i = 0; i < 9; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<TControl*>{d.Options, d.Help, d.Cancel, d.IgnoreAll, d.Ignore, d.Add, d.NotFound,
                                             d.WordEdit, d.SuggestBox}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), d.WordEdit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // picks the first suggestion
    EXPECT_EQ(d.WordEdit->Text(), "cat");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_EQ(check_plain_text(QStringLiteral("the cta sat")), QStringLiteral("the cat sat"));
}

// Options opens the configuration dialog above the spell dialog, which stays on top of
// the other windows: the modal dialog stays on top too, as a window of the spell
// dialog's. Back from it, the word's commands still work without pressing Start.
TEST_F(CheckTest, OptionsOpensAboveTheSpellDialogWhichStaysAwake) {
  when("cta", [](TLorvexSpellDialog& d) {
    EXPECT_TRUE(widget_of(d)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    click(*d.Options);
  });
  script.when([this] { return spell->ConfigDialog() && shown(spell->ConfigDialog()); },
              [this] {
                auto* config = dynamic_cast<TConfigDialog*>(spell->ConfigDialog());
                ASSERT_NE(config, nullptr);
                QWidget* window = widget_of(*config);
                EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                ASSERT_NE(window->windowHandle(), nullptr);
                EXPECT_EQ(window->windowHandle()->transientParent(), widget_of(*spell->Dialog())->windowHandle());
                click(*config->CancelButton);
              });
  script.when([this] { return !spell->ConfigDialog() && shown_dialog(); },
              [this] {
                TLorvexSpellDialog& d = *shown_dialog();
                EXPECT_EQ(d.NotFound->Text(), "cta");
                EXPECT_TRUE(d.Ignore->Enabled());
                EXPECT_FALSE(d.Start->Enabled());
                click(*d.Ignore);
              });
  EXPECT_EQ(check_plain_text(QStringLiteral("the cta sat")), QStringLiteral("the cta sat"));
  // (A configuration never saved yet asks before the dialog closes without OK.)
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(messages.back().startsWith(QStringLiteral("Spell Check Complete")));

  // Opened from the application's own window, with nothing that stays on top on screen,
  // the configuration dialog is an ordinary window.
  script.when([this] { return spell->ConfigDialog() && shown(spell->ConfigDialog()); },
              [this] {
                auto* config = dynamic_cast<TConfigDialog*>(spell->ConfigDialog());
                EXPECT_FALSE(widget_of(*config)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                click(*config->CancelButton);
              });
  spell->Setup();
  EXPECT_TRUE(script.done());
}

// The entry points that name the parser take an adapter as they take the host's controls.
TEST_F(CheckTest, EntryPointsThatNameTheParserTakeAnAdapter) {
  QPlainTextEdit memo;
  memo.setPlainText(QStringLiteral("teh cta dgo"));
  memo.show();
  auto memo_adapter = make_text_adapter(&memo);
  std::vector<std::string> seen;
  when("cta", [&](TLorvexSpellDialog& d) {
    seen.push_back("cta");
    click(*d.Ignore);
  });
  spell->CheckCustomMemoPos(memo_adapter.get(), 4, 7);  // only the middle word
  EXPECT_TRUE(script.done());
  EXPECT_EQ(seen, std::vector<std::string>{"cta"});

  QLineEdit line;
  line.setText(QStringLiteral("the cta"));
  line.show();
  auto line_adapter = make_text_adapter(&line);
  when("cta", [](TLorvexSpellDialog& d) {
    type_into(*d.WordEdit, QStringLiteral("cat"));
    click(*d.Change);
  });
  spell->CheckCustomEdit(line_adapter.get());
  EXPECT_TRUE(script.done());
  EXPECT_EQ(line.text(), QStringLiteral("the cat"));
}

}  // namespace
}  // namespace lx::qt::test
