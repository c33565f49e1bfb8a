// The configuration dialog and the thesaurus dialog under the Qt widgetset, driven by
// clicks on their widgets; and the stock dialogs' layouts as Qt draws them, in English
// and in the German language module: every caption whole, no widgets overlapping, no
// accelerator key marked twice.
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <algorithm>

#include "../support/dict_fixture.h"
#include "../thesaurus/thes_fixture.h"
#include "host/core/files.h"
#include "host/ui/buttons.h"
#include "host/ui/containers.h"
#include "host/ui/edit_controls.h"
#include "host/ui/list_controls.h"
#include "lxpack/dialogs/config_dialog.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "lxpack/lang/language_module.h"
#include "lxpack/spell/spell_component.h"
#include "lxpack/thesaurus/thesaurus.h"
#include "lxpack/thesaurus/thesaurus_dialog.h"
#include "qt/qt_scale.h"
#include "qt/qt_strings.h"
#include "qt/qt_text_adapter.h"
#include "tests/qt/layout_check.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {
namespace {

// "teh" is missing from this list, so the spell dialog stops on it, and "cat" is present, so "cat
// cat" stops only as a repeat.
const std::vector<std::string> kWords = {"the", "cat", "sat", "on", "mat", "a", "was", "work"};

// quick, fast and speedy are adjectives of one another; fast is also a verb.
const std::string kThesaurus = lx::testing::source({
    "quick",
    "*Part of speech:ADJECTIVE",
    "fast",
    "speedy",
    "rapid",
    "#",
    "fast",
    "*Part of speech:ADJECTIVE",
    "quick",
    "speedy",
    "*Part of speech:VERB",
    "diet",
    "starve",
    "#",
    "speedy",
    "*Part of speech:ADJECTIVE",
    "quick",
    "fast",
    "#",
});

// The bit mask is handed to FromBits as it stands and given to VisibleOptions in SetUp.
const TSpellOptions kAllOptions = TSpellOptions::FromBits(0x3FFF);

// The German module is read from the data directory named at build time by LX_DATA_DIR.
std::string german_module_path() { return std::string(LX_DATA_DIR) + "/lang/deutsch.lmd"; }

// ---- Driving modal dialogs ------------------------------------------------------------

// A click on a check box's square, where a user toggles it.
void click_box(const TCheckBox& box) {
  // The check box's Qt widget must exist and be on screen, or the click below would land nowhere.
  auto* w = widget_of<QCheckBox>(box);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  QStyleOptionButton opt;
  opt.initFrom(w);
  // The style gives the indicator's rectangle, so the click hits the square itself rather than the
  // caption.
  const QRect square = w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, w);
  QTest::mouseClick(w, Qt::LeftButton, {}, square.center());
}

// Returns the first QTabBar under the page control's widget, or null when the control has no
// widget.
QTabBar* tab_bar(const TPageControl& pages) {
  QWidget* w = widget_of(pages);
  return w ? w->findChild<QTabBar*>() : nullptr;
}

void click_tab(const TPageControl& pages, const std::string& caption) {
  QTabBar* bar = tab_bar(pages);
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < bar->count(); ++i)
    if (layout_detail::shown_text(bar->tabText(i)) == layout_detail::shown_text(to_qstring(caption))) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
      return;
    }
  // Reached only when no tab matched; the test then fails but goes on.
  ADD_FAILURE() << "no tab " << caption;
}

QMessageBox* message_box() {
  // Only the widgetset's active modal counts, and only when it is a QMessageBox that is visible;
  // anything else gives null.
  auto* box = qt_widgetset() ? qobject_cast<QMessageBox*>(qt_widgetset()->active_modal()) : nullptr;
  return box && box->isVisible() ? box : nullptr;
}

void answer(QMessageBox::StandardButton which) {
  QMessageBox* box = message_box();
  ASSERT_NE(box, nullptr);
  // A box without the wanted button fails here instead of crashing on a null button.
  ASSERT_NE(box->button(which), nullptr);
  box->button(which)->click();
}

// known: problems of a stored caption table that the layout cannot mend.
void expect_sound_layout(const TControl& form, const std::string& what, const std::vector<Covered>& covered = {},
                         const std::vector<std::string>& known = {}) {
  QWidget* w = widget_of(form);
  ASSERT_NE(w, nullptr);
  // A problem is ignored only when its text equals an entry in known. Covered widget pairs are
  // handed to the check itself.
  for (const std::string& problem : layout_problems(w, covered))
    if (std::find(known.begin(), known.end(), problem) == known.end()) ADD_FAILURE() << what << ": " << problem;
}

// ---- The layout check itself --------------------------------------------------------------

// Each fault is found in a window that is otherwise sound.
TEST(LayoutCheck, FindsCutCaptionsOverlapsStrayWidgetsAndSharedAccelerators) {
  // Longer than any widget in the window below can show, so each widget given it reports "needs".
  const QString long_text = QStringLiteral("A caption far too long for its widget");
  const struct {
    const char* name;
    // Each case spoils one thing in a window that is otherwise sound, and the first problem
    // reported must contain the found text.
    std::function<void(QWidget& window)> spoil;  // none: the sound window
    const char* found;                           // part of the problem reported
  } cases[] = {
      {"sound", nullptr, nullptr},
      {"button", [&](QWidget& w) { w.findChild<QPushButton*>()->setText(long_text); }, "needs"},
      {"check box", [&](QWidget& w) { w.findChild<QCheckBox*>()->setText(long_text); }, "needs"},
      {"label", [&](QWidget& w) { w.findChild<QLabel*>()->setText(long_text); }, "needs"},
      {"group title", [&](QWidget& w) { w.findChild<QGroupBox*>()->setTitle(long_text + long_text); }, "needs"},
      {"overlap", [](QWidget& w) { w.findChild<QPushButton*>()->move(12, 14); }, "overlaps"},
      {"outside", [](QWidget& w) { w.findChild<QCheckBox*>()->move(150, 20); }, "reaches outside"},
      {"title covered", [](QWidget& w) { w.findChild<QCheckBox*>()->move(8, 0); }, "covers the title"},
      {"accelerator twice", [](QWidget& w) { w.findChild<QCheckBox*>()->setText(QStringLiteral("&Rest")); },
       "share the accelerator r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same window is rebuilt for every case, so one spoil cannot leak into the next.
    QWidget window;
    window.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("Word:"), &window);
    label->setGeometry(8, 8, 80, 20);
    auto* button = new QPushButton(QStringLiteral("&Replace"), &window);
    button->setGeometry(8, 40, 100, 28);
    auto* group = new QGroupBox(QStringLiteral(" Ignore: "), &window);
    group->setGeometry(8, 80, 200, 100);
    auto* box = new QCheckBox(QStringLiteral("&Numbers"), group);
    box->setGeometry(8, 40, 150, 20);
    if (c.spoil) c.spoil(window);
    window.show();
    const std::vector<std::string> problems = layout_problems(&window);
    if (!c.found) {
      // The sound window must report nothing. The message shows the first problem only if it
      // fails.
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // A spoiled window must report at least one problem, and the first one must name the fault.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.found), std::string::npos) << problems.front();
  }
}

// ---- The spell component's dialogs ------------------------------------------------------

// A spell component over a small dictionary in a scratch program directory, in English
// or with the German language module.
class SpellDialogsTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    // The program name is placed in the scratch directory, so english.dct compiled there sits
    // beside it.
    Application().set_exe_name(dir.file("app"));
    lx::testing::compile_words(dir, kWords, "english.dct");
    // root owns the spell component created with it as owner, so resetting root in TearDown
    // destroys both.
    root = std::make_unique<TComponent>(nullptr);
    spell = new TLorvexSpell(root.get());
    // Background suggestions are turned off, and every option is made visible, before Initialize
    // runs.
    spell->BackgroundSuggestions = false;
    spell->VisibleOptions = kAllOptions;
    spell->Initialize();
  }
  void TearDown() override {
    // The components are destroyed before the Qt fixture tears down, and the program name is
    // cleared afterwards.
    root.reset();
    QtTest::TearDown();
    Application().set_exe_name("");
  }
  void use_german() {
    auto german = std::make_unique<TLanguageModule>();
    // The module must load as Deutsch with a full caption table before it is used.
    german->LoadFromFile(german_module_path());
    ASSERT_EQ(german->LanguageName, "Deutsch");
    ASSERT_EQ(german->Captions.Count(), kCaptionCount);
    spell->Languages().Modules.push_back(std::move(german));
    // Index 1 is the module just pushed after the one already present.
    spell->SetFLangIndex(1);
  }
  // The module at the component's current language index, whose captions the dialogs are expected
  // to show.
  const TLanguageModule& module() const { return *spell->Languages().Modules[std::size_t(spell->LanguageIndex())]; }
  TConfigDialog* config_dialog() const { return dynamic_cast<TConfigDialog*>(spell->ConfigDialog()); }
  // The options as the configuration file holds them now.
  TSpellOptions saved_options() const {
    const TConfiguration* c = spell->Configuration();
    // A new configuration is built from the same file, key and defaults, so its Options show what
    // is stored rather than what is in memory.
    TConfiguration again(c->FileName, c->Key, c->DefaultMain, c->DefaultUser, c->DefaultOptions);
    return again.Options;
  }
  std::string config_file_text() const {
    const std::string path = spell->Configuration()->FileName;
    // An empty string when no file exists, so "not yet saved" compares equal before and after.
    return FileExists(path) ? ReadFileBytes(path) : "";
  }

  lx::testing::TempDir dir;
  std::unique_ptr<TComponent> root;
  TLorvexSpell* spell = nullptr;
  Script script;
};

TEST_F(SpellDialogsTest, ConfigurationDialogSwitchesPagesByItsTabsAndOkSavesAClickedOption) {
  // The option's state before the test, so the click can be checked to flip it whatever the
  // default is.
  const bool upcase = spell->Configuration()->Options.Contains(soUpcase);
  script.when([this] { return shown(config_dialog()); },
              [this, upcase] {
                TConfigDialog& d = *config_dialog();
                EXPECT_TRUE(widget_of(d)->isWindow());
                EXPECT_EQ(widget_of(d)->windowTitle(), QStringLiteral("Spell Check Configuration"));
                // The Dictionaries sheet opens first, and only the active sheet is visible.
                EXPECT_EQ(d.PageControl->ActivePage(), d.DictSheet);
                EXPECT_TRUE(widget_of(*d.DictSheet)->isVisible());
                EXPECT_FALSE(widget_of(*d.OptionsSheet)->isVisible());
                click_tab(*d.PageControl, "Options");
                EXPECT_EQ(d.PageControl->ActivePage(), d.OptionsSheet);
                EXPECT_TRUE(widget_of(*d.OptionsSheet)->isVisible());
                EXPECT_FALSE(widget_of(*d.DictSheet)->isVisible());
                EXPECT_EQ(tab_bar(*d.PageControl)->currentIndex(), 1);

                // The first ignore box is the one tied to soUpcase, which its Tag of option plus
                // one confirms.
                TCheckBox& box = *d.OptionsSheet->IgnoreBoxes[0];  // soUpcase
                ASSERT_EQ(box.Tag, soUpcase + 1);
                click_box(box);
                // The click must flip the control, its Qt check box, and the dialog's working copy
                // all alike.
                EXPECT_NE(box.Checked(), upcase);
                EXPECT_EQ(widget_of<QCheckBox>(box)->isChecked(), box.Checked());
                EXPECT_EQ(d.working_copy()->Options.Contains(soUpcase), !upcase);

                click_tab(*d.PageControl, "Dictionaries");
                EXPECT_EQ(d.PageControl->ActivePage(), d.DictSheet);
                EXPECT_TRUE(widget_of(*d.DictSheet)->isVisible());
                // OK ends the modal dialog, so Setup below returns.
                click(*d.OKButton);
              });
  // Setup shows the dialog modally and returns only after the script has clicked OK.
  spell->Setup();
  EXPECT_TRUE(script.done());
  // The dialog is gone after closing, the option is changed in memory and in the file, and no
  // message box is left open.
  EXPECT_EQ(spell->ConfigDialog(), nullptr);
  EXPECT_EQ(spell->Configuration()->Options.Contains(soUpcase), !upcase);
  EXPECT_EQ(saved_options().Contains(soUpcase), !upcase);
  EXPECT_EQ(message_box(), nullptr);
}

// Leaving without OK, after a change and a confirmation, hands nothing back.
TEST_F(SpellDialogsTest, ConfigurationDialogLeftWithoutOkChangesNothing) {
  // Three ways to leave the dialog, each after a change that the test then confirms to abandon.
  const struct {
    const char* name;
    std::function<void(TConfigDialog&)> leave;
  } cases[] = {
      {"Cancel button", [](TConfigDialog& d) { click(*d.CancelButton); }},
      {"close box", [](TConfigDialog& d) { widget_of(d)->close(); }},
      {"Escape key", [](TConfigDialog& d) { QTest::keyClick(widget_of(d), Qt::Key_Escape); }},
  };
  const TSpellOptions before = spell->Configuration()->Options;
  const std::string file_before = config_file_text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    // The script is given fresh steps on each pass, so each case opens its own dialog.
    script.when([this] { return shown(config_dialog()); },
                [this, &c] {
                  TConfigDialog& d = *config_dialog();
                  click_tab(*d.PageControl, "Options");
                  // The second ignore box is changed, so the working copy is modified and leaving
                  // must ask first.
                  click_box(*d.OptionsSheet->IgnoreBoxes[1]);  // soNumbers
                  EXPECT_TRUE(d.working_copy()->Modified);
                  c.leave(d);
                });
    // The confirmation box comes up after leave runs, and Yes discards the change.
    script.when([] { return message_box() != nullptr; },
                [&asked] {
                  asked = true;
                  EXPECT_EQ(message_box()->text(), QStringLiteral("Exit without saving configuration?"));
                  answer(QMessageBox::Yes);
                });
    spell->Setup();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(asked);
    EXPECT_EQ(spell->ConfigDialog(), nullptr);
    // Neither the options in memory nor the file's bytes may differ from before.
    EXPECT_EQ(spell->Configuration()->Options, before);
    EXPECT_EQ(config_file_text(), file_before);
  }
}

TEST_F(SpellDialogsTest, ConfigurationDialogAnsweredNoStaysOpenUntilOk) {
  script.when([this] { return shown(config_dialog()); },
              [this] {
                TConfigDialog& d = *config_dialog();
                click_tab(*d.PageControl, "Options");
                click_box(*d.OptionsSheet->IgnoreBoxes[0]);
                click(*d.CancelButton);
              });
  // No to the question keeps the dialog open with the change still pending.
  script.when([] { return message_box() != nullptr; }, [] { answer(QMessageBox::No); });
  // Waits until the question is gone and the dialog is still shown, then OK saves the change that
  // was kept.
  script.when([this] { return shown(config_dialog()) && !message_box(); },
              [this] {
                TConfigDialog& d = *config_dialog();
                EXPECT_TRUE(d.working_copy()->Modified);
                click(*d.OKButton);
              });
  const bool upcase = spell->Configuration()->Options.Contains(soUpcase);
  spell->Setup();
  EXPECT_TRUE(script.done());
  // The option kept after No is saved by OK.
  EXPECT_EQ(spell->Configuration()->Options.Contains(soUpcase), !upcase);
}

// ---- Layouts in each language -------------------------------------------------------------

// A language, and the application's font: Qt's default, or a larger one to which the
// dialogs grow, perhaps in a face that sets wider than the classic one.
struct LayoutCase {
  // Whether the German module is loaded in SetUp.
  bool german;
  int font_points;           // 0: the default size
  const char* face = nullptr;  // null: the default face
};

class LanguageLayoutTest : public SpellDialogsTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    SpellDialogsTest::SetUp();
    if (GetParam().german) use_german();
  }
  // The font is set when the fixture is built, so it is in force before SetUp and before any
  // dialog is created.
  ScopedAppFont font{GetParam().font_points, GetParam().face ? QString::fromLatin1(GetParam().face) : QString()};
};

// Both states of the dialog: a word not found, and a repeated word (another label, and
// Delete in place of Change).
TEST_P(LanguageLayoutTest, SpellDialogShowsEveryCaptionWhole) {
  // Repeated-word checking is turned on so that "cat cat" brings the dialog's second state.
  spell->Configuration()->Options.Include(soRepeated);
  QLineEdit editor;
  editor.setText(QStringLiteral("teh cat cat"));
  editor.show();
  // The adapter lets the spell component read and change the line edit's text.
  auto adapter = make_text_adapter(&editor);
  const auto dialog = [this] { return dynamic_cast<TLorvexSpellDialog*>(spell->Dialog()); };
  // Builds a condition: the dialog is shown with this word and with the caption at this index of
  // the current module's table as its error label.
  const auto showing = [this, dialog](const char* word, int label) {
    return [this, dialog, word, label] {
      TLorvexSpellDialog* d = dialog();
      return d && shown(d) && d->NotFound->Text() == word && d->ErrorLabel->Caption() == module().Captions[label];
    };
  };
  // The suggestion label lies beneath the Suggest button, which covers it.
  const auto covered = [](TLorvexSpellDialog& d) {
    // This pair is reported to the layout check as an intended covering, not an overlap.
    return std::vector<Covered>{{widget_of(*d.SuggestLabel), widget_of(*d.Suggest)}};
  };
  // The first stop is the unknown "teh". Ignore moves on.
  script.when(showing("teh", 17), [this, dialog, covered, &editor] {
    TLorvexSpellDialog& d = *dialog();
    EXPECT_EQ(d.ChangeAll->Caption(), module().Captions[4]);
    EXPECT_EQ(d.ActionLabel->Caption(), module().Captions[19]);
    expect_sound_layout(d, "spell dialog", covered(d));
    // The dialog and its text grow with the application's font, and it is still placed
    // clear of the word, whose place the engine learns in design pixels.
    QWidget* w = widget_of(d);
    // Scale against a 9-point base. At 16 pt it is 16 / 9 ≈ 1.778, and at the default size it is
    // 1.
    const double scale = GetParam().font_points ? GetParam().font_points / 9.0 : 1.0;
    EXPECT_NEAR(text_scale(), scale, 0.01);
    // Widgets may grow by more than the text does, never by less.
    EXPECT_GE(ui_scale(), text_scale());
    EXPECT_EQ(w->size(), QSize(to_device(d.ClientWidth()), to_device(d.ClientHeight())));
    // Eleven pixels at the base size. At 16 pt, int(11 * 1.778 + 0.5) = int(20.06) = 20.
    EXPECT_EQ(QFontInfo(widget_of(*d.Change)->font()).pixelSize(), int(11 * scale + 0.5));
    // The word's area is taken from the editor's global top-left, as wide as "teh" plus 8 pixels
    // and as tall as the editor.
    const QRect word(editor.mapToGlobal(QPoint(0, 0)),
                     QSize(QFontMetrics(editor.font()).horizontalAdvance(QStringLiteral("teh")) + 8, editor.height()));
    EXPECT_FALSE(w->frameGeometry().intersects(word)) << "dialog at " << w->frameGeometry().x() << ","
                                                     << w->frameGeometry().y();
    click(*d.Ignore);
  });
  // The second stop is the repeated "cat", with another label and a differently captioned Change
  // button.
  script.when(showing("cat", 18), [this, dialog, covered] {
    TLorvexSpellDialog& d = *dialog();
    EXPECT_EQ(d.Change->Caption(), module().Captions[14]);
    expect_sound_layout(d, "spell dialog, repeated word", covered(d));
    click(*d.Cancel);
  });
  // Check runs modally and returns after Cancel on the second stop.
  spell->Check(adapter.get());
  EXPECT_TRUE(script.done());
}

TEST_P(LanguageLayoutTest, ConfigurationDialogShowsEveryCaptionWholeOnBothPages) {
  bool checked = false;
  script.when([this] { return shown(config_dialog()); },
              [this, &checked] {
                TConfigDialog& d = *config_dialog();
                checked = true;
                EXPECT_EQ(d.OKButton->Caption(), module().Captions[25]);
                // The captions are compared against the module's table, so the same test serves
                // English and German.
                EXPECT_EQ(d.OptionsSheet->GeneralBoxes[2]->Caption(), module().Captions[49]);
                expect_sound_layout(d, "dictionaries page");
                // The Options tab is found by the module's own caption, so the German tab text is
                // matched as well.
                click_tab(*d.PageControl, module().Captions[24]);
                ASSERT_EQ(d.PageControl->ActivePage(), d.OptionsSheet);
                // The English table gives Help and the primary-dictionary option the same key; the
                // German one does not.
                const std::vector<std::string> known = {
                    R"("Hel&p" and "From &Primary Dictionary Only" share the accelerator p)"};
                // Only the English table's known clash is accepted. In German, any clash fails.
                expect_sound_layout(d, "options page", {}, GetParam().german ? std::vector<std::string>{} : known);
                click(*d.OKButton);
              });
  spell->Setup();
  EXPECT_TRUE(checked);
}

// Default and 16 pt in each language, and German at 12 pt in a wider face.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageLayoutTest,
                         ::testing::Values(LayoutCase{false, 0}, LayoutCase{true, 0}, LayoutCase{false, 16},
                                           LayoutCase{true, 16}, LayoutCase{true, 12, "DejaVu Sans"}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) {
                           // Gives the names English, German, EnglishLargeFont, GermanLargeFont
                           // and GermanWideFaceLargeFont, one for each case.
                           return std::string(p.param.german ? "German" : "English") +
                                  (p.param.face ? "WideFace" : "") + (p.param.font_points ? "LargeFont" : "");
                         });

// ---- The thesaurus --------------------------------------------------------------------------

class ThesaurusDialogTest : public QtTest {
 protected:
  void SetUp() override {
    QtTest::SetUp();
    Application().set_exe_name(dir.file("app"));
    // The thesaurus is compiled under this name beside the program name set above.
    lx::testing::compile_source(dir, kThesaurus, "LORVEX.THR");
    root = std::make_unique<TComponent>(nullptr);
    // Owned by root, like the spell component in the other fixture.
    thes = new TThesaurus(root.get());
  }
  void TearDown() override {
    root.reset();
    // Lets events queued while root was destroyed run before the Qt fixture tears down.
    settle();
    QtTest::TearDown();
    Application().set_exe_name("");
  }
  bool dialog_shown() const { return shown(thes->Dialog()); }

  lx::testing::TempDir dir;
  std::unique_ptr<TComponent> root;
  TThesaurus* thes = nullptr;
  Script script;
};

// An application's own text widgets, each with the caret inside "Quick".
struct TextWidgetCase {
  // The text is "That was\nQuick work.", where "Quick" starts at index 9.
  const char* name;
  std::function<std::unique_ptr<QWidget>(const QString& text)> make;
  std::function<QString(QWidget&)> text;
};

std::vector<TextWidgetCase> text_widgets() {
  return {
      {"QPlainTextEdit",
       [](const QString& text) {
         auto w = std::make_unique<QPlainTextEdit>();
         w->setPlainText(text);
         QTextCursor c = w->textCursor();
         // The caret goes to index 9 + 2 = 11, between "Qu" and "ick". The int cast matches
         // setPosition's parameter.
         c.setPosition(int(text.indexOf(QStringLiteral("Quick"))) + 2);
         w->setTextCursor(c);
         return std::unique_ptr<QWidget>(std::move(w));
       },
       [](QWidget& w) { return static_cast<QPlainTextEdit&>(w).toPlainText(); }},
      {"QLineEdit",
       [](const QString& text) {
         auto w = std::make_unique<QLineEdit>(text);
         // The same caret position as in the plain text edit, set through the line edit's own
         // call.
         w->setCursorPosition(int(text.indexOf(QStringLiteral("Quick"))) + 2);
         return std::unique_ptr<QWidget>(std::move(w));
       },
       [](QWidget& w) { return static_cast<QLineEdit&>(w).text(); }},
  };
}

TEST_F(ThesaurusDialogTest, ClicksChooseAMeaningAndASynonymAndReplaceTheWord) {
  for (const TextWidgetCase& c : text_widgets()) {
    SCOPED_TRACE(c.name);
    // The word under the caret is capitalised in the text but looked up in lower case.
    auto editor = c.make(QStringLiteral("That was\nQuick work."));
    editor->show();
    auto adapter = make_text_adapter(editor.get());
    script.when([this] { return dialog_shown(); },
                [this] {
                  TThesaurusDialog& d = *thes->Dialog();
                  EXPECT_TRUE(widget_of(d)->isWindow());
                  EXPECT_EQ(widget_of<QLineEdit>(*d.WordEdit)->text(), QStringLiteral("quick"));
                  EXPECT_EQ(d.Lookup->Items().ToVector(),
                            (std::vector<std::string>{"quick  (Context)", "fast  (Adj.)", "speedy  (Adj.)"}));
                  // "quick" has only adjectives: their tab, the first shown, is the open one.
                  auto* tabs = widget_of(*d.PageControl)->findChild<QTabBar*>();
                  ASSERT_NE(tabs, nullptr);
                  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Adj"));
                  EXPECT_TRUE(widget_of(*d.LB3)->isVisible());
                  EXPECT_FALSE(widget_of(*d.LB1)->isVisible());
                  // The meaning "speedy": its adjectives are shown on their tab.
                  click_item(*d.Lookup, "speedy  (Adj.)");
                  EXPECT_EQ(d.LB3->Items().ToVector(), (std::vector<std::string>{"quick", "fast"}));
                  EXPECT_EQ(d.PageControl->ActivePage(), d.Sheet3);
                  EXPECT_TRUE(widget_of(*d.LB3)->isVisible());
                  // The synonym "fast" becomes the word and is looked up in turn.
                  click_item(*d.LB3, "fast");
                  EXPECT_EQ(widget_of<QLineEdit>(*d.WordEdit)->text(), QStringLiteral("fast"));
                  EXPECT_EQ(d.LB2->Items().ToVector(), (std::vector<std::string>{"diet", "starve"}));
                  click(*d.ReplaceButton);
                });
    // Lookup shows the dialog modally and returns after the script clicks Replace.
    thes->Lookup(adapter.get());
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(thes->DialogOpen());
    // The replacement takes the capital of the word it replaces, so "Quick" becomes "Fast".
    EXPECT_EQ(c.text(*editor), QStringLiteral("That was\nFast work."));
  }
}

TEST_F(ThesaurusDialogTest, CancelClosesTheDialogAndLeavesTheTextAlone) {
  for (const TextWidgetCase& c : text_widgets()) {
    SCOPED_TRACE(c.name);
    auto editor = c.make(QStringLiteral("That was\nQuick work."));
    editor->show();
    auto adapter = make_text_adapter(editor.get());
    script.when([this] { return dialog_shown(); },
                [this] {
                  TThesaurusDialog& d = *thes->Dialog();
                  click_tab(*d.PageControl, "Adj");
                  click_item(*d.LB3, "rapid");
                  // Clicking a synonym puts it in the word field, but Cancel must keep it out of
                  // the text.
                  EXPECT_EQ(d.WordEdit->Text(), "rapid");
                  click(*d.CancelButton);
                });
    thes->Lookup(adapter.get());
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(thes->DialogOpen());
    // The dialog is closed at once but deleted later, so events run before Dialog() is expected to
    // be null.
    settle();
    EXPECT_EQ(thes->Dialog(), nullptr);
    EXPECT_EQ(c.text(*editor), QStringLiteral("That was\nQuick work."));
  }
}

// A word with two parts of speech, and a word not found, for which all four tabs show.
TEST_F(ThesaurusDialogTest, DialogShowsEveryCaptionWhole) {
  // "fast" at the default size and at 16 pt, and the unknown "zzz", which shows every tab.
  for (const auto& [word, points] : {std::pair{"fast", 0}, std::pair{"zzz", 0}, std::pair{"fast", 16}}) {
    SCOPED_TRACE(std::string(word) + " at " + std::to_string(points) + " pt");
    // The font applies to this pass only and is set before the dialog is built.
    const ScopedAppFont font(points);
    QPlainTextEdit editor;
    editor.setPlainText(QString::fromLatin1(word));
    editor.show();
    auto adapter = make_text_adapter(&editor);
    bool checked = false;
    script.when([this] { return dialog_shown(); },
                [this, &checked] {
                  TThesaurusDialog& d = *thes->Dialog();
                  checked = true;
                  // Only Sheet3 and Sheet2 are opened and checked in turn.
                  for (TTabSheet* sheet : {d.Sheet3, d.Sheet2}) {
                    d.PageControl->SetActivePage(sheet);
                    expect_sound_layout(d, "thesaurus dialog, page " + sheet->Caption());
                  }
                  click(*d.CancelButton);
                });
    thes->Lookup(adapter.get());
    // The script's action ran for this pass, so the layout was actually checked.
    EXPECT_TRUE(checked);
  }
}

}  // namespace
}  // namespace lx::qt::test
