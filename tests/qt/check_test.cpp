// The spell checker and its stock dialog on an application's own Qt text widgets: the
// dialog shows as Qt widgets and is driven by clicks and typing on them.
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "../support/dict_fixture.h"
#include "host/ui/buttons.h"
#include "host/ui/edit_controls.h"
#include "host/ui/list_controls.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_text_adapter.h"
#include "tests/qt/qt_fixture.h"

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

class CheckTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    Application().set_exe_name(dir.file("app"));
    lx::testing::compile_words(dir, kWords, "english.dct");
    root = std::make_unique<TComponent>(nullptr);
    spell = new TLorvexSpell(root.get());
    spell->BackgroundSuggestions = false;
    spell->Initialize();
    // A message box on screen is answered with its default button.
    script.each_poll = [this] {
      auto* box = qobject_cast<QMessageBox*>(ws->active_modal());
      if (!box || !box->isVisible()) return false;
      messages.push_back(box->text());
      QTimer::singleShot(0, box->defaultButton(), &QPushButton::click);
      return true;
    };
  }
  void TearDown() override {
    root.reset();
    QtTest::TearDown();
  }
  TLorvexSpellDialog* shown_dialog() const {
    auto* d = dynamic_cast<TLorvexSpellDialog*>(spell->Dialog());
    return shown(d) ? d : nullptr;
  }
  // A step run once the dialog shows the word it expects.
  void when(const std::string& word, std::function<void(TLorvexSpellDialog&)> action) {
    script.when([this, word] { return shown_dialog() && shown_dialog()->NotFound->Text() == word; },
                [this, action] { action(*shown_dialog()); });
  }

  lx::testing::TempDir dir;
  std::unique_ptr<TComponent> root;
  TLorvexSpell* spell = nullptr;
  Script script;
  std::vector<QString> messages;
};

TEST_F(CheckTest, AWholeCheckOfAPlainTextEditEndsWithTheCorrectedText) {
  QPlainTextEdit editor;
  editor.setPlainText(QStringLiteral("the cta sat\non teh mat"));
  editor.show();
  auto adapter = make_text_adapter(&editor);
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
  spell->Check(adapter.get());
  EXPECT_TRUE(script.done());
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("the cat sat\non the mat"));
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
