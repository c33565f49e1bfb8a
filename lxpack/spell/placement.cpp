// Where the spell dialog goes: placed once per check by InitialPosition, then moved out
// of the way of each word by SelectionBehavior, always wholly on the screen.
#include "host/ui/forms.h"
#include "lxpack/spell/spell_component.h"

namespace lx {

namespace {
constexpr int kGap = 2;  // between the form and what it keeps clear of
}

void TLorvexSpell::SetBoundsInScreen(const TRect& r) {
  if (dialog_) lx::SetBoundsInScreen(*dialog_, r);
}

// Tests only the selection's four corners against the dialog, half-open on the right and bottom,
// so a corner lying exactly on d.Right or d.Bottom counts as outside.
bool TLorvexSpell::BlockingSel() {
  if (!dialog_ || !parser_) return false;
  TRect s;
  parser_->GetSelPosition(s);
  const TRect d = dialog_->BoundsRect();
  const auto inside = [&d](int x, int y) { return x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom; };
  return inside(s.Left, s.Top) || inside(s.Right, s.Top) || inside(s.Left, s.Bottom) || inside(s.Right, s.Bottom);
}

void TLorvexSpell::MoveDialog() {
  if (!dialog_ || !parser_) return;
  TRect s;
  parser_->GetSelPosition(s);
  // A selection position with Left below 1 leaves the dialog where it is, whatever the behavior.
  if (s.Left < 1) return;
  // sbNone never moves the form; the avoid modes move it only when BlockingSel reports a covered
  // corner; sbMove, sbMoveUpDown and any other value always move it.
  switch (SelectionBehavior) {
    case sbNone: return;
    case sbAvoid:
    case sbAvoidUpDown:
      if (!BlockingSel()) return;
      break;
    default: break;
  }
  const int w = dialog_->Width(), h = dialog_->Height();
  // Only sbAvoid and sbMove line the left edge up with the selection; the UpDown modes keep the
  // dialog's current left and change only its top.
  const bool sideways = SelectionBehavior == sbAvoid || SelectionBehavior == sbMove;
  const int left = sideways ? s.Left : dialog_->Left();
  // Below the selection when it fits, else above: with a screen 1080 high and h 300, a selection
  // bottom of 700 gives top 702, while a bottom of 800 puts the form at s.Top - 302.
  const int top = Screen().Height() > h + s.Bottom ? s.Bottom + kGap : s.Top - h - kGap;
  SetBoundsInScreen(TRect{left, top, w, h});
}

void TLorvexSpell::PositionDialog() {
  if (!dialog_ || !parser_) return;
  const TInitialPos remembered = InitialPosition;
  TRect p;
  parser_->GetPosition(p);
  TInitialPos rule = p.Left < 0 ? ipScreenCenter : InitialPosition;
  const int w = dialog_->Width(), h = dialog_->Height();
  const auto centre = [&] { dialog_->SetBounds(Screen().Width() / 2 - w / 2, Screen().Height() / 2 - h / 2, w, h); };
  const auto move_as = [&](TSelBehavior behavior) {
    const TSelBehavior saved = SelectionBehavior;
    SelectionBehavior = behavior;
    MoveDialog();
    SelectionBehavior = saved;
  };
  // A user-defined position with no handler assigned falls back to centring.
  if (rule == ipUserDefined && !OnPositionDialog) rule = ipScreenCenter;
  switch (rule) {
    case ipScreenCenter: centre(); break;
    case ipUnderSelection: move_as(sbMove); break;
    case ipAvoidControl:
      // Tries below, right of, above and left of the control, in that order, taking the first side
      // with room.
      if (Screen().Height() > h + p.Bottom)
        SetBoundsInScreen(TRect{p.Left, p.Bottom + kGap, w, h});
      else if (Screen().Width() > w + p.Right)
        SetBoundsInScreen(TRect{p.Right + kGap, p.Top, w, h});
      else if (p.Top - h > 0)
        SetBoundsInScreen(TRect{p.Left, p.Top - h - kGap, w, h});
      else if (p.Left - w > 0)
        SetBoundsInScreen(TRect{p.Left - w - kGap, p.Top, w, h});
      else {
        TRect s;
        parser_->GetSelPosition(s);
        if (s.Left < 0)
          centre();
        else
          move_as(sbMove);
      }
      break;
    case ipUserDefined: {
      TCustomForm* f = dialog_;
      OnPositionDialog(this, f);
      break;
    }
    case ipIgnore: break;
  }
  InitialPosition = remembered;
}

}  // namespace lx
