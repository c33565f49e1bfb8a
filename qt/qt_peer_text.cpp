// Peers of the edit, memo and rich edit: QLineEdit, QPlainTextEdit and QTextEdit (plain
// text). The widget edits the text itself; each change reaches the control as the
// user's edit (the span that differs), each move of the selection as the user's
// selection, so the control's text, selection and events stay those of the widget.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "host/ui/edit_controls.h"
#include "qt/qt_peer.h"
#include "qt/qt_strings.h"

namespace lx::qt {

namespace {

// The span where new differs from old: start, characters removed, text inserted.
void deliver_difference(TCustomEdit& edit, const std::string& now) {
  // The common prefix and suffix are stripped, and only the middle is reported. The suffix scan is
  // bounded by each length minus the prefix, so the two never overlap. Example: old "abc", now
  // "abXc" gives pre 2, suf 1, and user_edit(2, 0, "X").
  const std::string_view old = edit.Text();
  std::size_t pre = 0;
  while (pre < old.size() && pre < now.size() && old[pre] == now[pre]) ++pre;
  std::size_t suf = 0;
  while (suf < old.size() - pre && suf < now.size() - pre && old[old.size() - 1 - suf] == now[now.size() - 1 - suf])
    ++suf;
  // Never split a CR LF pair.
  if (pre > 0 && pre < old.size() && old[pre - 1] == '\r' && old[pre] == '\n') --pre;
  const int removed = int(old.size() - pre - suf);
  const std::string inserted = now.substr(pre, now.size() - pre - suf);
  // Identical texts produce no edit at all.
  if (removed || !inserted.empty()) edit.user_edit(int(pre), removed, inserted);
}

class EditPeer : public QtPeer {
 public:
  explicit EditPeer(TEdit& edit) : QtPeer(edit, new QLineEdit(parent_widget(edit))), edit_(edit) {
    // textEdited fires only for the user's typing, not for setText, so update's own setText does
    // not come back here as an edit.
    QObject::connect(le(), &QLineEdit::textEdited, this, [this](const QString& t) {
      deliver([&] { deliver_difference(edit_, from_qstring(t)); }, TPeerChange::Text);
    });
    // Both signals feed selection_moved, which skips the delivery when the widget already matches
    // the control.
    QObject::connect(le(), &QLineEdit::selectionChanged, this, [this] { selection_moved(); });
    QObject::connect(le(), &QLineEdit::cursorPositionChanged, this, [this] { selection_moved(); });
  }

 protected:
  QLineEdit* le() const { return static_cast<QLineEdit*>(widget()); }
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Text:
      case TPeerChange::Caption: {
        const QString t = to_qstring(edit_.Text());
        // setText runs only when the text differs, since it would otherwise reset the cursor and
        // selection for no reason.
        if (le()->text() != t) le()->setText(t);
        update(TPeerChange::Selection);
        break;
      }
      case TPeerChange::Selection: {
        const int start = edit_.SelStart(), len = edit_.SelLength();
        // When the control's caret is at the start of its selection, a negative length selects
        // backwards, so Qt's cursor also lands at the start.
        if (edit_.caret() == start && len)
          le()->setSelection(start + len, -len);
        else if (len)
          le()->setSelection(start, len);
        else
          le()->setCursorPosition(start);
        break;
      }
      case TPeerChange::ReadOnly: le()->setReadOnly(edit_.ReadOnly()); break;
      case TPeerChange::Style:
      case TPeerChange::Border:
        le()->setFrame(edit_.BorderStyle != bsNone);
        // A MaxLength of 0 or less means no host limit, and QLineEdit's usual maximum of 32767 is
        // used.
        le()->setMaxLength(edit_.MaxLength > 0 ? edit_.MaxLength : 32767);
        break;
      default: break;
    }
  }

 private:
  void selection_moved() {
    if (pushing_) return;
    // Without a selection, anchor and caret are both the cursor position. With one, the anchor is
    // the end opposite the cursor: selecting 2 to 5 with the cursor at 2 gives anchor 5.
    int anchor = le()->cursorPosition(), caret = anchor;
    if (le()->hasSelectedText()) {
      const int s = le()->selectionStart(), n = int(le()->selectedText().size());
      anchor = caret == s ? s + n : s;
    }
    // The control's anchor is SelStart plus SelLength when its caret sits at SelStart, else
    // SelStart. Nothing is delivered when both ends already agree.
    if (anchor == edit_.SelStart() + (caret == edit_.SelStart() ? edit_.SelLength() : 0) && caret == edit_.caret())
      return;
    // Resynchronising the focus here would pull it back: a line edit the focus leaves
    // drops its selection before the next widget has told the form it has the focus.
    deliver([=, this] { edit_.user_select_text(anchor, caret); }, TPeerChange::ReadOnly);
  }

  TEdit& edit_;
};

// The memo and the rich edit over a QPlainTextEdit or QTextEdit; W is the widget class.
template <class W>
class MemoPeer : public QtPeer {
 public:
  explicit MemoPeer(TCustomMemo& memo) : QtPeer(memo, new W(parent_widget(memo))), memo_(memo) {
    // A QTextEdit takes only plain text, so pasted formatting never enters the document.
    if constexpr (std::is_same_v<W, QTextEdit>) te()->setAcceptRichText(false);
    QObject::connect(te()->document(), &QTextDocument::contentsChanged, this, [this] {
      // contentsChanged also fires for update's own setPlainText; pushing_ stops that from
      // returning to the control as an edit.
      if (pushing_) return;
      // The whole plain text is converted with from_qt_lines before diffing against the control's
      // text.
      deliver([&] { deliver_difference(memo_, from_qt_lines(te()->toPlainText())); }, TPeerChange::ReadOnly);
    });
    QObject::connect(te(), &W::cursorPositionChanged, this, [this] { selection_moved(); });
    QObject::connect(te(), &W::selectionChanged, this, [this] { selection_moved(); });
    QObject::connect(te()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
      if (pushing_) return;
      const int line = first_visible_line();
      // Only a scroll that changes the top line reaches the control.
      if (line != memo_.FirstVisibleLine()) deliver([this, line] { memo_.user_scroll(line); }, TPeerChange::ReadOnly);
    });
  }

 protected:
  W* te() const { return static_cast<W*>(widget()); }
  void update(TPeerChange what) override {
    switch (what) {
      case TPeerChange::Text:
      case TPeerChange::Caption: {
        const QString t = to_qt_lines(memo_.Text());
        if (te()->toPlainText() != t) te()->setPlainText(t);
        update(TPeerChange::Selection);
        break;
      }
      case TPeerChange::Selection: {
        const std::string_view text = memo_.Text();
        const int start = memo_.SelStart(), end = start + memo_.SelLength();
        const bool caret_at_start = memo_.caret() == start;
        QTextCursor c = te()->textCursor();
        // The anchor is placed first and the caret second with KeepAnchor. Positions go through
        // host_to_qt_pos because offsets in the control's text differ from Qt's document
        // positions.
        c.setPosition(host_to_qt_pos(text, caret_at_start ? end : start));
        c.setPosition(host_to_qt_pos(text, caret_at_start ? start : end), QTextCursor::KeepAnchor);
        te()->setTextCursor(c);
        break;
      }
      case TPeerChange::Scroll: {
        const QTextBlock b = te()->document()->findBlockByNumber(memo_.FirstVisibleLine());
        if (b.isValid()) {
          QTextCursor c(b);
          const int y = int(te()->document()->documentLayout()->blockBoundingRect(b).top());
          // QTextEdit's vertical bar counts pixels, so the block's top y is used; QPlainTextEdit's
          // bar counts lines, so the line number is used directly.
          if constexpr (std::is_same_v<W, QTextEdit>)
            te()->verticalScrollBar()->setValue(y);
          else
            te()->verticalScrollBar()->setValue(memo_.FirstVisibleLine());
        }
        break;
      }
      case TPeerChange::ReadOnly: te()->setReadOnly(memo_.ReadOnly()); break;
      case TPeerChange::Style:
      case TPeerChange::Border: {
        const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded; };
        te()->setVerticalScrollBarPolicy(policy(memo_.has_vertical_scroll_bar()));
        te()->setHorizontalScrollBarPolicy(policy(memo_.has_horizontal_scroll_bar()));
        // Word wrap applies only when there is no horizontal scroll bar; with one, lines never
        // wrap.
        te()->setLineWrapMode(memo_.WordWrap && !memo_.has_horizontal_scroll_bar() ? W::WidgetWidth : W::NoWrap);
        // Tab moves the focus unless the memo wants tabs as text.
        te()->setTabChangesFocus(!memo_.WantTabs);
        te()->setFrameShape(memo_.BorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
        break;
      }
      default: break;
    }
  }

 private:
  int first_visible_line() const {
    // The block under a point just inside the viewport's top-left corner is the first line shown.
    const QTextCursor c = te()->cursorForPosition(QPoint(2, 2));
    return c.blockNumber();
  }
  void selection_moved() {
    if (pushing_) return;
    const QTextCursor c = te()->textCursor();
    const QString t = te()->toPlainText();
    // Both ends are converted to host offsets against the current plain text before being compared
    // with the control's selection.
    const int anchor = qt_to_host_pos(t, c.anchor()), caret = qt_to_host_pos(t, c.position());
    const int start = memo_.SelStart(), end = start + memo_.SelLength();
    const int model_anchor = memo_.caret() == start ? end : start;
    if (anchor == model_anchor && caret == memo_.caret()) return;
    deliver([=, this] { memo_.user_select_text(anchor, caret); }, TPeerChange::ReadOnly);
  }

  TCustomMemo& memo_;
};

}  // namespace

std::unique_ptr<QtPeer> make_text_peer(TControl& control) {
  if (!parent_widget(control)) return nullptr;
  // The rich edit is tested first, so it gets a QTextEdit; any other memo gets a QPlainTextEdit
  // and a plain edit a QLineEdit. Any other control, or one without a parent widget, gets nullptr.
  if (auto* r = dynamic_cast<TRichEdit*>(&control)) return std::make_unique<MemoPeer<QTextEdit>>(*r);
  if (auto* m = dynamic_cast<TCustomMemo*>(&control)) return std::make_unique<MemoPeer<QPlainTextEdit>>(*m);
  if (auto* e = dynamic_cast<TEdit*>(&control)) return std::make_unique<EditPeer>(*e);
  return nullptr;
}

}  // namespace lx::qt
