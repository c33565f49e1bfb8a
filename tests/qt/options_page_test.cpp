// The options page an application puts in its own settings dialog: the configuration
// dialog's pages inside the application's window, changes held back until apply() and
// thrown away by discard(), saved to the same configuration file as the dialog's.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "host/ui/containers.h"
#include "host/ui/forms.h"
#include "lxpack/config/configuration.h"
#include "lxpack/dialogs/config_pages.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_options_page.h"
#include "qt/qt_scale.h"
#include "qt/qt_spelling.h"
#include "tests/qt/layout_check.h"
#include "tests/qt/front_door_fixture.h"

namespace lx::qt::test {
namespace {

// An application's settings dialog: a field of the application's, the page, and an OK
// button after it.
class OptionsPageTest : public FrontDoorTest {
 protected:
  void SetUp() override {
    FrontDoorTest::SetUp();
    spelling = std::make_unique<Spelling>(config_path());
    dialog = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(dialog.get());
    field = new QLineEdit(dialog.get());
    layout->addWidget(field);
    page = spelling->createOptionsPage(dialog.get());
    layout->addWidget(page);
    ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    layout->addWidget(ok);
    QObject::connect(page, &OptionsPage::changed, [this] { ++changes; });
    dialog->show();
    settle();
  }
  void TearDown() override {
    dialog.reset();
    spelling.reset();
    FrontDoorTest::TearDown();
  }
  // Focus on w, then the key pressed there, each given time to take effect.
  void key_from(QWidget* w, Qt::Key key) {
    w->setFocus(Qt::OtherFocusReason);
    settle();
    QTest::keyClick(w, key);
    settle();
  }
  // The configuration as its file holds it now.
  std::unique_ptr<TConfiguration> saved() const {
    return std::make_unique<TConfiguration>(dir.file("config/editor.cfg"), spelling->spell().ConfigKey(), "", "",
                                            TSpellOptions());
  }
  TCheckBox* box_of(TSpellOption option) const {
    for (TCheckBox* b : page->optionsSheet()->IgnoreBoxes)
      if (b->Tag == int(option) + 1) return b;
    return nullptr;
  }
  void show_page(int index) {
    auto* tabs = widget_of(*page->pageControl())->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    settle();
  }
  void click_option(TSpellOption option) {
    TCheckBox* box = box_of(option);
    ASSERT_NE(box, nullptr);
    click(*box);
    settle();
  }

  std::unique_ptr<Spelling> spelling;
  std::unique_ptr<QDialog> dialog;
  QLineEdit* field = nullptr;
  OptionsPage* page = nullptr;
  QPushButton* ok = nullptr;
  int changes = 0;
};

TEST_F(OptionsPageTest, ShowsBothPagesInsideTheApplicationsWindow) {
  QWidget* form = widget_of(*page->pageControl())->window();
  EXPECT_EQ(form, dialog.get());  // no window of its own
  EXPECT_TRUE(page->isAncestorOf(widget_of(*page->pageControl())));
  EXPECT_GE(page->width(), page->sizeHint().width());
  ASSERT_EQ(page->pageControl()->PageCount(), 2);
  EXPECT_EQ(page->pageControl()->ActivePage(), page->dictionariesSheet());
  for (const std::string& problem : layout_problems(page)) ADD_FAILURE() << "dictionaries: " << problem;
  show_page(1);
  EXPECT_EQ(page->pageControl()->ActivePage(), page->optionsSheet());
  for (const std::string& problem : layout_problems(page)) ADD_FAILURE() << "options: " << problem;
  // Made larger by the application, the pages fill the room.
  dialog->resize(dialog->width() + 100, dialog->height() + 80);
  settle();
  EXPECT_EQ(widget_of(*page->pageControl())->width(), page->width());
  EXPECT_FALSE(page->hasChanges());
  EXPECT_EQ(changes, 0);
}

// Changes wait for apply(), which saves them to the file the configuration dialog uses
// and hands them to the component; discard() shows the component's settings again.
TEST_F(OptionsPageTest, ApplySavesTheChangesAndDiscardForgetsThem) {
  show_page(1);
  const bool upcase = spelling->spell().Configuration()->Options.Contains(soUpcase);
  click_option(soUpcase);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(page->hasChanges());
  EXPECT_EQ(spelling->spell().Configuration()->Options.Contains(soUpcase), upcase);
  EXPECT_EQ(saved()->Options.Contains(soUpcase), upcase);

  page->discard();
  settle();
  EXPECT_FALSE(page->hasChanges());
  ASSERT_NE(box_of(soUpcase), nullptr);
  EXPECT_EQ(box_of(soUpcase)->Checked(), upcase);
  EXPECT_EQ(page->pageControl()->ActivePage(), page->optionsSheet());  // the page the user was on
  EXPECT_EQ(saved()->Options.Contains(soUpcase), upcase);

  click_option(soUpcase);
  click_option(soNumbers);
  EXPECT_EQ(changes, 3);
  const bool numbers = spelling->spell().Configuration()->Options.Contains(soNumbers);
  page->apply();
  EXPECT_FALSE(page->hasChanges());
  EXPECT_EQ(spelling->spell().Configuration()->Options.Contains(soUpcase), !upcase);
  EXPECT_EQ(saved()->Options.Contains(soUpcase), !upcase);
  EXPECT_EQ(saved()->Options.Contains(soNumbers), !numbers);
  ASSERT_NE(box_of(soUpcase), nullptr);
  EXPECT_EQ(box_of(soUpcase)->Checked(), !upcase);
  page->apply();  // nothing more to hand over
  EXPECT_EQ(saved()->Options.Contains(soUpcase), !upcase);
}

// The component moved to another configuration file while the page was open: the
// choices go to the configuration in force, not to the one the page was made from.
TEST_F(OptionsPageTest, ApplyGoesToTheConfigurationInForce) {
  show_page(1);
  const bool upcase = spelling->spell().Configuration()->Options.Contains(soUpcase);
  click_option(soUpcase);
  const std::string other = dir.file("config/other.cfg");
  spelling->spell().SetFileName(other);
  ASSERT_EQ(spelling->spell().Configuration()->FileName, other);
  page->apply();
  EXPECT_EQ(spelling->spell().Configuration()->FileName, other);
  EXPECT_EQ(TConfiguration(other, spelling->spell().ConfigKey(), "", "", {}).Options.Contains(soUpcase), !upcase);
  EXPECT_EQ(saved()->Options.Contains(soUpcase), upcase);  // the first file as it was
}

// A dictionary switched off from the keyboard is in force after apply(), announced as a
// change of the dictionaries.
TEST_F(OptionsPageTest, DictionarySwitchedOffIsAppliedAndAnnounced) {
  int announced = 0;
  QObject::connect(spelling.get(), &Spelling::dictionariesChanged, [&] { ++announced; });
  TListBox& list = *page->dictionariesSheet()->MainList;
  ASSERT_EQ(list.Count(), 1);
  list.SetItemIndex(0);
  widget_of(list)->setFocus();
  QTest::keyClick(widget_of(list), Qt::Key_Space);
  settle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(spelling->spell().MainDictionaries().size(), 1u);
  EXPECT_EQ(announced, 0);
  page->apply();
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(spelling->spell().MainDictionaries().empty());
  ASSERT_EQ(saved()->Mains.size(), 1u);
  EXPECT_FALSE(saved()->Mains[0]->Active);
}

// Tab goes through the pages' own order and then on to the application's widgets,
// and Shift+Tab comes back.
TEST_F(OptionsPageTest, TabLeavesThePageForTheApplicationsWidgets) {
  const std::vector<TWinControl*> order = GetParentForm(page->pageControl())->tab_order_list();
  TWinControl* last = nullptr;
  for (TWinControl* c : order)
    if (c->CanFocus() && c->TabStop()) last = c;
  ASSERT_NE(last, nullptr);
  widget_of(*last)->setFocus(Qt::TabFocusReason);
  settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Backtab);
  settle();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()));
}

// Tab from the application's widget before the page lands on the page's first control in
// its own order, and Shift+Tab from the one after it on its last, on either page.
TEST_F(OptionsPageTest, FocusEnteringThePageGoesToItsFirstOrLastControl) {
  const auto holds_focus = [](const TWinControl* c) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* w = c ? widget_of(*c) : nullptr;
    return focus && w && (focus == w || w->isAncestorOf(focus) || w->focusProxy() == focus);
  };
  for (const int index : {0, 1, 0}) {
    SCOPED_TRACE(index);
    show_page(index);
    const TCustomForm* form = GetParentForm(page->pageControl());
    {  // the page's widgets follow the page in the window's focus chain, then the OK button
      QWidget* w = page->nextInFocusChain();
      while (w && page->isAncestorOf(w)) w = w->nextInFocusChain();
      EXPECT_EQ(w, ok);
    }
    TWinControl* first = form->FindNextControl(nullptr, true, true);
    TWinControl* last = form->FindNextControl(nullptr, false, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, last);
    key_from(field, Qt::Key_Tab);
    EXPECT_TRUE(holds_focus(first));
    EXPECT_EQ(form->ActiveControl(), first);
    key_from(ok, Qt::Key_Backtab);
    EXPECT_TRUE(holds_focus(last));
    EXPECT_EQ(form->ActiveControl(), last);
    // On from the first control, Tab follows the page's order.
    first->SetFocus();
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(holds_focus(form->FindNextControl(first, true, true)));
    page->discard();  // the page's controls made again, after the application's
    settle();
  }
  // An order of the page's own that is not the order its controls were made in.
  const TCustomForm* form = GetParentForm(page->pageControl());
  TWinControl* made_last = form->FindNextControl(nullptr, false, true);
  ASSERT_NE(made_last, nullptr);
  made_last->SetTabOrder(0);
  TWinControl* last = form->FindNextControl(nullptr, false, true);
  ASSERT_NE(last, made_last);
  key_from(ok, Qt::Key_Backtab);
  EXPECT_TRUE(holds_focus(last));
}

// Under Qt's own event loop alone (an application's, with no host loop running), the
// lists the pages draw themselves are drawn when Qt paints them.
TEST_F(OptionsPageTest, ListsAreDrawnUnderQtsOwnLoop) {
  QDialog other;
  auto* layout = new QVBoxLayout(&other);
  OptionsPage* fresh = spelling->createOptionsPage(&other);
  layout->addWidget(fresh);
  other.show();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  TListBox& list = *fresh->dictionariesSheet()->MainList;
  ASSERT_EQ(list.Count(), 1);
  widget_of(list)->grab();  // paints it now
  const auto& ops = list.control_canvas()->Operations();
  EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const TCanvasOp& op) {
    return op.Kind == TCanvasOpKind::TextOut && op.Text == list.Items()[0];
  }));
}

TEST_F(OptionsPageTest, PageOutlivingTheComponentDoesNothing) {
  show_page(1);
  click_option(soUpcase);
  spelling.reset();
  settle();
  EXPECT_FALSE(page->hasChanges());
  page->apply();
  page->discard();
}

TEST_F(OptionsPageTest, GrowsWithTheApplicationFont) {
  const QSize before = page->sizeHint();
  const ScopedAppFont font(16);
  page->discard();  // built afresh in the new font
  settle();
  EXPECT_GT(page->sizeHint().width(), before.width() * 3 / 2);
  dialog->adjustSize();
  settle();
  for (const int index : {0, 1}) {
    show_page(index);
    for (const std::string& problem : layout_problems(page)) ADD_FAILURE() << index << ": " << problem;
  }
}

}  // namespace
}  // namespace lx::qt::test
