// Live spelling on the three kinds of Qt text widget: what is underlined as text is set
// and typed, refreshes when the component reports a change, and the spelling menu of a
// right-click.
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <filesystem>
#include <tuple>

#include "../support/dict_fixture.h"
#include "host/ui/edit_controls.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/spell/dialog_control.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_live_spelling.h"
#include "qt/qt_strings.h"
#include "qt/qt_text_adapter.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {
namespace {

// The dictionary's letters are the only word characters: "p" for addresses, "é" for the
// code page.
const std::vector<std::string> kWords = {"the", "cat", "sat", "on", "mat", "a", "dog", "and", "caf\xe9", "hat", "top"};

enum class Kind { Line, Plain, Rich };
const Kind kKinds[] = {Kind::Line, Kind::Plain, Kind::Rich};

const char* name_of(Kind kind) {
  switch (kind) {
    case Kind::Line: return "QLineEdit";
    case Kind::Plain: return "QPlainTextEdit";
    default: return "QTextEdit";
  }
}

using Words = std::vector<std::string>;

class LiveSpellingTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    Application().set_exe_name(dir.file("app"));
    lx::testing::compile_words(dir, kWords, "english.dct");
    fresh_spell();
  }
  // A new component, with an empty user dictionary.
  void fresh_spell() {
    root.reset();
    std::filesystem::remove(dir.file("default.udt"));
    root = std::make_unique<TComponent>(nullptr);
    spell = new TLorvexSpell(root.get());
    spell->BackgroundSuggestions = false;
    spell->EndShowMessage = emNever;
    spell->ExtraCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // capitals are word characters too
    spell->Initialize();
  }
  void TearDown() override {
    editors.clear();
    root.reset();
    QtTest::TearDown();
  }

  // An editor of the kind holding text, shown, with live spelling attached.
  QWidget* editor(Kind kind, QString text) {
    QWidget* w = nullptr;
    if (kind == Kind::Line) text.replace(u'\n', u' ');
    switch (kind) {
      case Kind::Line: w = new QLineEdit(text); break;
      case Kind::Plain: w = new QPlainTextEdit(text); break;
      case Kind::Rich: {
        auto* te = new QTextEdit;
        te->setPlainText(text);
        w = te;
        break;
      }
    }
    editors.emplace_back(w);
    w->resize(400, 120);
    w->show();
    new TQtLiveSpelling(*spell, w);
    return w;
  }
  static TQtLiveSpelling& live(QWidget* w) {
    for (QObject* o : w->children())
      if (auto* found = dynamic_cast<TQtLiveSpelling*>(o)) return *found;
    throw std::logic_error("no live spelling");
  }
  static QString text_of(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return pe->toPlainText();
    return qobject_cast<QTextEdit*>(w)->toPlainText();
  }
  static QTextDocument* document_of(QWidget* w) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return pe->document();
    if (auto* te = qobject_cast<QTextEdit*>(w)) return te->document();
    return nullptr;
  }
  // The underlined words as the widget shows them: a document's block formats, else
  // what the live spelling reports. Each must be one of the widget's words.
  static Words underlined(QWidget* w) {
    std::vector<std::pair<int, int>> ranges;
    if (QTextDocument* doc = document_of(w)) {
      for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
          EXPECT_EQ(r.format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
          EXPECT_EQ(r.format.underlineColor(), QColor(Qt::red));
          ranges.emplace_back(b.position() + r.start, r.length);
        }
      EXPECT_EQ(ranges, live(w).misspelt());
    } else {
      ranges = live(w).misspelt();
    }
    Words words;
    const QString text = text_of(w);
    for (const auto& [start, length] : ranges) words.push_back(from_qstring(text.mid(start, length)));
    return words;
  }
  // Whether a widget without live spelling shows no underline (a line edit: no red).
  static bool live_less_underlines(QWidget* w) {
    if (QTextDocument* doc = document_of(w)) {
      for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (!b.layout()->formats().isEmpty()) return false;
      return true;
    }
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (reddish(image.pixelColor(x, y))) return false;
    return true;
  }
  static bool reddish(QColor c) { return c.red() - std::max(c.green(), c.blue()) > 50; }  // allowing for smoothing
  // The word's place in the widget's text (its nth occurrence).
  static std::pair<int, int> place(QWidget* w, const QString& word, int nth = 0) {
    int at = -1;
    for (int i = 0; i <= nth; ++i) at = int(text_of(w).indexOf(word, at + 1));
    return {at, int(word.size())};
  }

  // Right-clicks the middle of the word's first letter and picks the menu items at path
  // ("Change All", "cat"); an empty path closes the menu. Returns the top menu's items.
  QStringList right_click(QWidget* w, const QString& word, QStringList path, int nth = 0) {
    const int pos = place(w, word, nth).first;
    QWidget* target = w;
    QPoint point;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
      const TPoint p = *make_text_adapter(le)->CharPoint(pos);
      point = QPoint(p.X + 2, le->height() / 2);
    } else {
      QTextCursor c(document_of(w));
      c.setPosition(pos);
      if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        target = pe->viewport();
        point = pe->cursorRect(c).center() + QPoint(2, 0);
      } else {
        auto* te = qobject_cast<QTextEdit*>(w);
        target = te->viewport();
        point = te->cursorRect(c).center() + QPoint(2, 0);
      }
    }
    QStringList items;
    later([path, &items] { pick(path, &items); });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QCoreApplication::sendEvent(target, &event);
    settle();
    return items;
  }
  // A caption without its accelerator mark and shortcut.
  static QString plain(QString caption) { return caption.remove(u'&').section(u'\t', 0, 0); }
  static void pick(QStringList path, QStringList* items) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    if (items) {
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) items->append(plain(a->text()));
    }
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
      if (!path.isEmpty() && plain(a->text()) == path.front()) chosen = a;
    if (!chosen) {
      menu->close();
      return;
    }
    menu->setActiveAction(chosen);
    path.pop_front();
    if (path.isEmpty()) {
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      QTest::keyClick(menu, Qt::Key_Right);
      later([path] { pick(path, nullptr); });
    }
  }

  lx::testing::TempDir dir;
  std::unique_ptr<TComponent> root;
  TLorvexSpell* spell = nullptr;
  std::vector<std::unique_ptr<QWidget>> editors;
};

// ---- What is underlined --------------------------------------------------------------------

TEST_F(LiveSpellingTest, UnderlinesExactlyTheWordsTheComponentRejects) {
  // Capitals, the code page's own letters and addresses as a check sees them; digits
  // are no word characters of this dictionary, while a letter it lacks ("x") stays in
  // its word.
  const QString text = to_qstring(
      "The cta sat on teh mat\na dgo and caf\xe9 ate 1999 dgo@mat.com catxdgo https://cta.com www.cta.com top TAC");
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, text);
    EXPECT_EQ(underlined(w), (Words{"cta", "teh", "dgo", "ate", "catxdgo", "TAC"}));
  }
}

// A run of letters is one word even where the code page lacks a letter (a surrogate
// pair's too): it is underlined whole, never in pieces.
TEST_F(LiveSpellingTest, WordsWithLettersBeyondTheCodePageAreUnderlinedWhole) {
  const QString text = QString::fromUtf8("cat Dvo\u0159\u00e1k dog \U0001D400bc \u65e5\u672c\u2192mat");
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, text);
    EXPECT_EQ(live(w).misspelt(), (std::vector<std::pair<int, int>>{place(w, QString::fromUtf8("Dvo\u0159\u00e1k")),
                                                                    place(w, QString::fromUtf8("\U0001D400bc")),
                                                                    place(w, QString::fromUtf8("\u65e5\u672c"))}));
  }
}

TEST_F(LiveSpellingTest, ALineEditDrawsItsUnderlinesInRed) {
  auto* le = static_cast<QLineEdit*>(editor(Kind::Line, QStringLiteral("cat cta mat")));
  le->clearFocus();
  const auto x_of = [adapter = make_text_adapter(le)](int pos) { return adapter->CharPoint(pos)->X; };
  const QImage image = le->grab().toImage();
  const auto red_columns = [&](int from, int to) {
    int n = 0;
    for (int x = x_of(from); x < x_of(to); ++x)
      for (int y = 0; y < image.height(); ++y) {
        if (reddish(image.pixelColor(x, y))) {
          ++n;
          break;
        }
      }
    return n;
  };
  EXPECT_EQ(red_columns(0, 3), 0);   // cat
  EXPECT_GT(red_columns(4, 7), 5);   // cta
  EXPECT_EQ(red_columns(8, 11), 0);  // mat
}

TEST_F(LiveSpellingTest, TypingAFixRemovesTheUnderlineAndTypingAMisspellingAddsOne) {
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, QStringLiteral("the cta sat\non a mat"));
    const int after_cta = place(w, QStringLiteral("cta")).first + 3;
    if (auto* le = qobject_cast<QLineEdit*>(w))
      le->setCursorPosition(after_cta);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
      QTextCursor c = pe->textCursor();
      c.setPosition(after_cta);
      pe->setTextCursor(c);
    } else {
      auto* te = qobject_cast<QTextEdit*>(w);
      QTextCursor c = te->textCursor();
      c.setPosition(after_cta);
      te->setTextCursor(c);
    }
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClicks(w, QStringLiteral("at"));
    EXPECT_EQ(underlined(w), Words{});
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, QStringLiteral(" hta"));
    EXPECT_EQ(underlined(w), Words{});  // still being typed: the caret is in it
    QTest::keyClick(w, Qt::Key_Home);   // the caret leaves it
    EXPECT_EQ(underlined(w), Words{"hta"});
    // A word typed at the end is underlined once the typing pauses; the word typed
    // before it, as soon as the caret left it for the next one.
    QTest::keyClick(w, Qt::Key_End);
    QTest::keyClicks(w, QStringLiteral(" dgo ewe"));
    EXPECT_EQ(underlined(w), (Words{"hta", "dgo"}));
    ASSERT_TRUE(wait_for([&] { return underlined(w) == Words{"hta", "dgo", "ewe"}; }));
  }
}

TEST_F(LiveSpellingTest, WordsFollowTheComponentsParserOptions) {
  struct Case {
    TSpellOptions options;
    std::string quote_characters;
    std::string text;
    Words expected;
  };
  const Case cases[] = {
      // A tag (even one across lines) holds no words.
      {{soHTML}, "", "<a\nthe=cta>teh</a> dgo", {"teh", "dgo"}},
      {{}, "", "<a\nthe=cta>teh</a> dgo", {"cta", "teh", "dgo"}},
      // Addresses are words of their own only with soInternet.
      {{}, "", "a dgo@mat.com", {"dgo", "com"}},
      // Quoted lines are skipped.
      {{soQuoted}, ">", "> cta\nteh", {"teh"}},
      // Capitals and digits as the options say.
      {{soUpcase}, "", "TEH teh", {"teh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    spell->SetCurrentOptions(c.options);
    spell->QuoteCharacters = c.quote_characters;
    QWidget* w = editor(Kind::Plain, to_qstring(c.text));
    EXPECT_EQ(underlined(w), c.expected);
  }
}

// ---- Reports of the component ----------------------------------------------------------------

TEST_F(LiveSpellingTest, IgnoreAllAddAndAChangeOfOptionsReportedByTheComponentRecheck) {
  std::vector<QWidget*> shown;
  for (Kind kind : kKinds) shown.push_back(editor(kind, QStringLiteral("cta teh dgo TAC")));
  const auto all_show = [&](const Words& expected) {
    for (QWidget* w : shown) EXPECT_EQ(underlined(w), expected) << w->metaObject()->className();
  };
  all_show({"cta", "teh", "dgo", "TAC"});

  TUndo record(1, 1, 1, 3);
  spell->AddIgnoreAll("cta");
  spell->FireActionEvent(1, &record);
  settle();
  all_show({"teh", "dgo", "TAC"});

  ASSERT_NE(spell->CurrentUserDictionary(), nullptr);
  spell->AddToUserDictionary("teh");
  spell->FireActionEvent(1, &record);
  settle();
  all_show({"dgo", "TAC"});

  TSpellOptions options = spell->GetCurrentOptions();
  options.Include(soUpcase);
  spell->SetCurrentOptions(options);
  spell->FireActionEvent(0, nullptr);
  settle();
  all_show({"dgo"});
}

TEST_F(LiveSpellingTest, SwitchedOffItUnderlinesNothingAndKeepsTheWidgetsMenu) {
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, QStringLiteral("the cta"));
    live(w).setEnabled(false);
    EXPECT_EQ(underlined(w), Words{});
    EXPECT_FALSE(right_click(w, QStringLiteral("cta"), {}).contains(QStringLiteral("Ignore All")));
    live(w).setEnabled(true);
    EXPECT_EQ(underlined(w), Words{"cta"});
  }
}

TEST_F(LiveSpellingTest, AfterACheckUnloadedTheDictionariesTheyAreLoadedAgain) {
  QWidget* w = editor(Kind::Plain, QStringLiteral("the cta"));
  spell->Unload();
  ASSERT_FALSE(spell->DictionariesLoaded());
  QTest::keyClicks(w, QStringLiteral(" "));
  settle();
  EXPECT_TRUE(spell->DictionariesLoaded());
  EXPECT_EQ(underlined(w), Words{"cta"});

  spell->Unload();  // and for the menu at once
  EXPECT_TRUE(right_click(w, QStringLiteral("cta"), {}).contains(QStringLiteral("Ignore All")));
}

// ---- The spelling menu -----------------------------------------------------------------------

// The component's listeners (lx::qt::Spelling's wordReplaced) hear of the change.
TEST_F(LiveSpellingTest, ASuggestionReplacesTheWordAsOneUndoStep) {
  TComponent listener(nullptr);
  std::vector<std::tuple<TLiveAction, std::string, std::string>> heard;
  spell->AddActionListener(&listener, [&](TObject*, std::int32_t action, TUndo* record) {
    if (action == 1 && record) heard.emplace_back(record->Action, record->OldText, record->NewText);
  });
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    heard.clear();
    QWidget* w = editor(kind, QStringLiteral("the cta sat"));
    if (auto* le = qobject_cast<QLineEdit*>(w)) {  // typed, so that the widget has undo steps
      le->clear();
      le->setFocus();
      QTest::keyClicks(le, QStringLiteral("the cta sat"));
    }
    const QStringList items = right_click(w, QStringLiteral("cta"), {QStringLiteral("cat")});
    EXPECT_TRUE(items.contains(QStringLiteral("Ignore All")));
    EXPECT_TRUE(items.contains(QStringLiteral("Add")));
    EXPECT_EQ(text_of(w), QStringLiteral("the cat sat"));
    EXPECT_EQ(underlined(w), Words{});
    EXPECT_EQ(heard, (std::vector<std::tuple<TLiveAction, std::string, std::string>>{{lsaChange, "cta", "cat"}}));
    if (auto* le = qobject_cast<QLineEdit*>(w))
      le->undo();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
      pe->undo();
    else
      qobject_cast<QTextEdit*>(w)->undo();
    EXPECT_EQ(text_of(w), QStringLiteral("the cta sat"));
  }
}

// A word with letters the code page lacks cannot go to the user dictionary or the
// ignore and change lists, which hold code-page text: only Ignore is offered for it.
TEST_F(LiveSpellingTest, AWordBeyondTheCodePageIsOnlyIgnored) {
  QWidget* w = editor(Kind::Plain, QStringLiteral("the Dvo\u0159\u00E1k cta"));
  const QStringList items = right_click(w, QStringLiteral("Dvo\u0159\u00E1k"), {QStringLiteral("Ignore")});
  EXPECT_TRUE(items.contains(QStringLiteral("Ignore"))) << items.join(u',').toStdString();
  for (const char* refused : {"Ignore All", "Add", "Change All", "Auto Correct"})
    EXPECT_FALSE(items.contains(QString::fromUtf8(refused))) << refused;
  EXPECT_EQ(underlined(w), Words{"cta"});
  EXPECT_TRUE(right_click(w, QStringLiteral("cta"), {}).contains(QStringLiteral("Add")));
}

// The menu's suggestions: the ranked engine's, the likeliest first ("j" is next to "h"
// and "m" on the keyboard), or the component's own in sorted order.
TEST_F(LiveSpellingTest, MenuListsTheLikeliestSuggestionFirst) {
  QWidget* w = editor(Kind::Plain, QStringLiteral("the jat"));
  QStringList items = right_click(w, QStringLiteral("jat"), {});
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.front(), QStringLiteral("hat"));
  EXPECT_LE(items.indexOf(QStringLiteral("Ignore")), 6);  // five suggestions at most, a separator
  live(w).rankedSuggestions = false;
  items = right_click(w, QStringLiteral("jat"), {});
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items.front(), QStringLiteral("cat"));
}

TEST_F(LiveSpellingTest, MenuChoicesActOnTheWordUnderTheMouse) {
  struct Case {
    QStringList path;
    QString after;
    Words underlined;
  };
  const Case cases[] = {
      {{QStringLiteral("Change All"), QStringLiteral("cat")}, QStringLiteral("cat teh cat"), {"teh"}},
      {{QStringLiteral("Ignore")}, QStringLiteral("cta teh cta"), {"teh"}},
      {{QStringLiteral("Ignore All")}, QStringLiteral("cta teh cta"), {"teh"}},
      {{QStringLiteral("Add")}, QStringLiteral("cta teh cta"), {"teh"}},
      {{QStringLiteral("Auto Correct"), QStringLiteral("cat")}, QStringLiteral("cta teh cat"), {"cta", "teh"}},
      {{}, QStringLiteral("cta teh cta"), {"cta", "teh", "cta"}},
  };
  for (Kind kind : kKinds)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name_of(kind)) + " " + c.path.join(u'/').toStdString());
      fresh_spell();  // nothing ignored or added by an earlier case
      QWidget* w = editor(kind, QStringLiteral("cta teh cta"));
      right_click(w, QStringLiteral("cta"), c.path, 1);
      EXPECT_EQ(text_of(w), c.after);
      EXPECT_EQ(underlined(w), c.underlined);
      editors.clear();
    }
}

TEST_F(LiveSpellingTest, IgnoreAllInOneEditorReachesTheOthers) {
  QWidget* first = editor(Kind::Plain, QStringLiteral("cta teh"));
  QWidget* second = editor(Kind::Line, QStringLiteral("teh cta"));
  right_click(first, QStringLiteral("cta"), {QStringLiteral("Ignore All")});
  EXPECT_EQ(underlined(first), Words{"teh"});
  EXPECT_EQ(underlined(second), Words{"teh"});
  right_click(first, QStringLiteral("teh"), {QStringLiteral("Ignore")});
  EXPECT_EQ(underlined(first), Words{});
  EXPECT_EQ(underlined(second), Words{"teh"});
}

TEST_F(LiveSpellingTest, ARightClickOffTheUnderlinesKeepsTheWidgetsOwnMenu) {
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, QStringLiteral("the cta"));
    const QStringList items = right_click(w, QStringLiteral("the"), {});
    EXPECT_FALSE(items.isEmpty());
    EXPECT_FALSE(items.contains(QStringLiteral("Ignore All")));
    EXPECT_TRUE(items.contains(QStringLiteral("Copy"))) << items.join(u',').toStdString();
  }
}

TEST_F(LiveSpellingTest, SpellingStartsADialogCheckAtTheWord) {
  QWidget* w = editor(Kind::Rich, QStringLiteral("teh cat cta dgo"));
  std::vector<std::string> seen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = dynamic_cast<TLorvexSpellDialog*>(spell->Dialog());
    if (!d || !spell->Checking() || !shown(d)) return;
    if (!seen.empty() && seen.back() == d->NotFound->Text()) return;
    seen.push_back(d->NotFound->Text());
    later([d] { d->DC->Ignore(); });
  });
  poll.start(5);
  right_click(w, QStringLiteral("cta"), {QStringLiteral("Spelling...")});
  EXPECT_EQ(seen, (Words{"cta", "dgo"}));
  EXPECT_FALSE(spell->Checking());
}

TEST_F(LiveSpellingTest, TheMenuKeyOffersTheMenuForTheWordAtTheCaret) {
  for (Kind kind : kKinds) {
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, QStringLiteral("the cta"));
    auto adapter = make_text_adapter(w);
    adapter->SetSelStart(int(text_of(w).size()));  // just after the word
    later([] { pick({QStringLiteral("cat")}, nullptr); });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), w->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(w, &event);
    settle();
    EXPECT_EQ(text_of(w), QStringLiteral("the cat"));
  }
}

TEST_F(LiveSpellingTest, AnEditorFreedDuringACheckFromItsMenuEndsTheCheck) {
  QWidget* w = editor(Kind::Plain, QStringLiteral("teh cat cta dgo"));
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = dynamic_cast<TLorvexSpellDialog*>(spell->Dialog());
    if (d && spell->Checking() && shown(d) && !editors.empty()) editors.clear();
  });
  poll.start(5);
  right_click(w, QStringLiteral("cta"), {QStringLiteral("Spelling...")});
  EXPECT_TRUE(editors.empty());
  EXPECT_FALSE(spell->Checking());
}

TEST_F(LiveSpellingTest, AnEditorFreedOrAComponentFreedFirstLeavesNothingBehind) {
  for (Kind kind : kKinds) {  // freed on its own, it takes its underlines with it
    SCOPED_TRACE(name_of(kind));
    QWidget* w = editor(kind, QStringLiteral("the cta"));
    delete &live(w);
    EXPECT_TRUE(live_less_underlines(w));
  }
  QWidget* w = editor(Kind::Plain, QStringLiteral("the cta"));
  editors.clear();  // the editor, and its live spelling with it, go first
  TUndo record(1, 1, 1, 3);
  spell->FireActionEvent(1, &record);  // no listener left to call
  settle();

  w = editor(Kind::Rich, QStringLiteral("the cta"));
  root.reset();  // the component goes first
  settle();
  EXPECT_EQ(underlined(w), Words{});
  EXPECT_FALSE(right_click(w, QStringLiteral("cta"), {}).contains(QStringLiteral("Ignore All")));
}

}  // namespace
}  // namespace lx::qt::test
