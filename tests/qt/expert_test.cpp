// lxexpert on Qt: a caption edited in the grid shows in the spell dialog's preview, and
// the language module is saved back to its file.
#include <QAbstractButton>
#include <QLineEdit>

#include "../support/temp_dir.h"
#include "apps/lxexpert/expert_session.h"
#include "host/ui/buttons.h"
#include "host/ui/forms.h"
#include "host/ui/grids.h"
#include "lxpack/dialogs/spell_dialog.h"
#include "tests/qt/qt_fixture.h"

namespace lx::qt::test {
namespace {

TLorvexSpellDialog* spell_preview() {
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* d = dynamic_cast<TLorvexSpellDialog*>(Screen().Forms(i)); d && shown(d)) return d;
  return nullptr;
}

TEST_F(QtTest, ExpertCaptionEditedInTheGridShowsInTheSpellPreview) {
  lx::testing::TempDir dir;
  const std::string file = dir.file("francais.lmd");
  auto session = lxexpert::Session::language_files({file});
  TConfigExpert& e = session->form();
  Script script;
  script.when([&] { return shown(&e); },
              [&] {
                // Double-click the caption cell of "Change All Button" (row 5) and type.
                QWidget* grid = widget_of(*e.CaptionGrid);
                ASSERT_NE(grid, nullptr);
                const int x = 2 + e.CaptionGrid->ColWidths(0) + 1 + 20;
                const int y = 2 + 5 * (e.CaptionGrid->RowHeights(0) + 1) + 8;
                QTest::mouseDClick(grid, Qt::LeftButton, {}, QPoint(x, y));
                auto* editor = grid->findChild<QLineEdit*>();
                ASSERT_NE(editor, nullptr);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("Tout &changer"));
                // Enter ends the editing and stays in the grid: the form remains open.
                QTest::keyClick(editor, Qt::Key_Return);
              });
  script.when([&] { return e.CaptionGrid->Cells(1, 5) == "Tout &changer"; },
              [&] {
                EXPECT_TRUE(shown(&e));
                click(*e.SpellPreviewButton);
              });
  script.when([&] { return spell_preview() != nullptr; },
              [&] {
                TLorvexSpellDialog* d = spell_preview();
                auto* change_all = widget_of<QAbstractButton>(*d->ChangeAll);
                ASSERT_NE(change_all, nullptr);
                EXPECT_EQ(change_all->text(), QStringLiteral("Tout &changer"));
                click(*d->Cancel);
              });
  script.when([&] { return spell_preview() == nullptr; }, [&] { click(*e.OKButton); });
  session->run();
  EXPECT_TRUE(script.done());

  TLanguageModule saved;
  saved.LoadFromFile(file);
  EXPECT_EQ(saved.LanguageName, "francais");
  EXPECT_EQ(saved.Captions[capChangeAll], "Tout &changer");
}

}  // namespace
}  // namespace lx::qt::test
