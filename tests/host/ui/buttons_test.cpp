/*
 * Tests button and drawing controls on the UiTest fixture: the stock kinds of TBitBtn, close and
 * help actions, TSpeedButton glyph halves and grouping, TPaintBox painting, and a group box
 * accelerator. Clicks and accelerators are posted and take effect when the queued messages are
 * processed. Each test therefore parents its controls and shows its form before posting.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace lx {
namespace {

using testing::UiTest;
using V = std::vector<std::string>;

TEST_F(UiTest, StockButtonKindsBringTheirCaptionResultAndRole) {
  TForm form(nullptr);
  struct Case {
    TBitBtnKind kind;
    const char* caption;
    TModalResult result;
    bool is_default, is_cancel;
  } cases[] = {
      {bkOK, "OK", mrOk, true, false},         {bkCancel, "Cancel", mrCancel, false, true},
      {bkYes, "&Yes", mrYes, true, false},     {bkNo, "&No", mrNo, false, true},
      {bkHelp, "&Help", mrNone, false, false}, {bkAbort, "Abort", mrAbort, false, false},
  };
  // Setting a kind fills caption, ModalResult, Default, Cancel and a 16-pixel glyph together;
  // bkHelp has no modal result.
  for (const Case& c : cases) {
    TBitBtn b(&form);
    b.SetKind(c.kind);
    EXPECT_EQ(b.Caption(), c.caption);
    EXPECT_EQ(b.ModalResult, c.result);
    EXPECT_EQ(b.Default(), c.is_default);
    EXPECT_EQ(b.Cancel(), c.is_cancel);
    EXPECT_EQ(b.Glyph().Width(), 16);
  }
  TBitBtn cancel(&form);
  cancel.SetKind(bkCancel);
  EXPECT_EQ(cancel.Glyph().ResourceName(), "bitbtn_cancel");
  cancel.SetCaption("Abbrechen");  // a language's caption keeps the kind
  EXPECT_EQ(cancel.Kind(), bkCancel);
  cancel.SetGlyph(TBitmap(16, 16));  // a glyph of one's own makes it a custom button
  EXPECT_EQ(cancel.Kind(), bkCustom);
}

TEST_F(UiTest, ACloseButtonClosesAndAHelpButtonShowsItsTopic) {
  Application().HelpFile = "compiler.hlp";
  TForm form(nullptr);
  TBitBtn close(&form), help(&form);
  close.SetParent(&form);
  help.SetParent(&form);
  close.SetKind(bkClose);
  help.SetKind(bkHelp);
  help.HelpContext = 101;
  form.Show();
  // Both clicks are queued and handled in order when processed. The help button reports its
  // HelpContext 101, and the close button hides the form.
  ws.post_click(help);
  ws.post_click(close);
  ws.process_all();
  // The ASSERT keeps the indexing below from running on an empty record.
  ASSERT_EQ(ws.help.size(), 1u);
  EXPECT_EQ(ws.help[0].context, 101);
  EXPECT_FALSE(form.Visible());
}

// A 32 x 16 picture holding an arrow and its greyed form side by side.
TBitmap two_glyphs() {
  // Olive background with one row of red across the left half and grey across the right, at row 8.
  TBitmap b(32, 16, clOlive);
  for (int i = 0; i < 16; ++i) {
    b.SetPixel(i, 8, clRed);
    b.SetPixel(16 + i, 8, clGray);
  }
  // Registered as "TEST_UP" but loaded as "test_up", so the name lookup ignores case. The loaded
  // bitmap carries the name it was loaded by, as the draw operations show.
  register_bitmap_resource("TEST_UP", b);
  TBitmap loaded;
  loaded.LoadFromResourceName("test_up");
  return loaded;
}

TEST_F(UiTest, ASpeedButtonShowsItsDisabledGlyphWhenDisabled) {
  TForm form(nullptr);
  TSpeedButton up(&form);
  up.SetParent(&form);
  up.SetBounds(8, 16, 23, 23);
  up.SetGlyph(two_glyphs());
  // A 32 by 16 picture counts as two square glyphs.
  EXPECT_EQ(up.NumGlyphs(), 2);
  form.Show();
  up.Repaint();
  // Returns the first Draw operation on the canvas, or an empty one if none was recorded.
  auto drawn = [&] {
    for (const TCanvasOp& op : up.Canvas().Operations())
      if (op.Kind == TCanvasOpKind::Draw) return op;
    return TCanvasOp{};
  };
  EXPECT_EQ(drawn().Bitmap, "test_up#0");
  // The 16-pixel glyph is centred in the 23-pixel button: (23 - 16) / 2 = 3, so it spans 3 to 19.
  EXPECT_EQ(drawn().Rect, (TRect{3, 3, 19, 19}));
  up.SetEnabled(false);
  up.Repaint();
  // Disabled, the button draws the second glyph, "#1", the grey half.
  EXPECT_EQ(drawn().Bitmap, "test_up#1");
  EXPECT_EQ(up.glyph_image(1).Pixel(0, 8), clGray);

  EXPECT_THROW(TBitmap().LoadFromResourceName("NO_SUCH_PICTURE"), EResNotFound);
}

TEST_F(UiTest, SpeedButtonsOfAGroupStayDownOneAtATime) {
  TForm form(nullptr);
  TSpeedButton a(&form), b(&form);
  for (TSpeedButton* s : {&a, &b}) {
    s->SetParent(&form);
    s->GroupIndex = 1;
  }
  int clicks = 0;
  b.OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  // Clicking a puts it down, and clicking b puts b down and a up. The second click on b leaves it
  // down yet still fires OnClick, hence 2.
  ws.post_click(a);
  ws.post_click(b);
  ws.post_click(b);  // the last one down stays down
  ws.process_all();
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, APaintBoxPaintsWhenShownAndWhenInvalidated) {
  register_bitmap_resource("LOGO", TBitmap(40, 10));
  TBitmap logo;
  logo.LoadFromResourceName("LOGO");
  TForm form(nullptr);
  TPanel panel(&form);
  panel.SetParent(&form);
  panel.SetAlign(alTop);
  panel.SetHeight(67);
  TPaintBox box(&form);
  box.SetParent(&panel);
  box.SetAlign(alClient);
  int paints = 0;
  box.OnPaint = [&](TObject*) {
    ++paints;
    box.Canvas().StretchDraw(box.ClientRect(), logo);
  };
  Application().ProcessMessages();
  EXPECT_EQ(paints, 0);  // not shown yet
  form.Show();
  Application().ProcessMessages();
  EXPECT_EQ(paints, 1);
  // Two invalidations before processing are merged into one paint, so the count rises by one.
  box.Invalidate();
  box.Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(paints, 2);
  // The canvas log holds only the last paint's operation.
  ASSERT_EQ(box.Canvas().Operations().size(), 1u);
  EXPECT_EQ(box.Canvas().Operations()[0].Kind, TCanvasOpKind::StretchDraw);
  // The box fills the top-aligned panel, so its client rect is the form's client width by the
  // panel's 67.
  EXPECT_EQ(box.Canvas().Operations()[0].Rect, (TRect{0, 0, form.ClientWidth(), 67}));
  EXPECT_EQ(box.Canvas().Operations()[0].Bitmap, "LOGO");
}

TEST_F(UiTest, AGroupBoxAcceleratorFocusesItsFirstControl) {
  TForm form(nullptr);
  TEdit outside(&form);
  outside.SetParent(&form);
  TGroupBox group(&form);
  group.SetParent(&form);
  group.SetCaption(" &Main Dictionaries: ");
  TListBox list(&form);
  list.SetParent(&group);
  list.SetAlign(alClient);
  EXPECT_EQ(list.Top(), 13);  // below the caption
  form.Show();
  // The caption's accelerator passes focus to the first control inside the group, the list.
  ws.post_accelerator(form, 'm');
  ws.process_all();
  EXPECT_TRUE(list.Focused());
}

}  // namespace
}  // namespace lx
