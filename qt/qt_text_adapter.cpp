/*
 * Lets the spelling engine read and edit a QLineEdit, QPlainTextEdit or QTextEdit through the
 * host's text-control interface. Text is read lazily: change signals only mark the cache stale,
 * and refresh rebuilds the Windows-1252 text and its line starts on the next query. For a line
 * edit the last selection is kept in kept_, because losing the focus clears it. Positions and
 * sizes go out in design pixels; make_text_adapter picks the control kind from the widget's class.
 */
#include "qt/qt_text_adapter.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>
#include <cstdlib>

#include "qt/qt_scale.h"
#include "qt/qt_strings.h"

namespace lx::qt {

TQtTextAdapter::TQtTextAdapter(TComponent* owner, QWidget* widget, TTextControlKind kind)
    : TComponent(owner), widget_(widget), kind_(kind) {
  // A widget destroyed while a check or lookup works on it (its window closed) is gone
  // for the components that watch this adapter too.
  connections_.push_back(QObject::connect(widget, &QObject::destroyed, [this] {
    stale_ = true;
    NotifyGone();
  }));
  // Edits only mark the cache; the rebuild waits until something asks for the text.
  const auto mark = [this] { stale_ = true; };
  if (auto* le = line_edit()) {
    connections_.push_back(QObject::connect(le, &QLineEdit::textChanged, mark));
    track_line_selection();
  } else if (QTextDocument* doc = on_text_edit(widget, [](auto* e) { return e->document(); })) {
    connections_.push_back(QObject::connect(doc, &QTextDocument::contentsChanged, mark));
  }
}

TQtTextAdapter::~TQtTextAdapter() {
  // The connections run lambdas holding this adapter, and the widget may outlive it, so they are
  // cut here.
  for (const auto& c : connections_) QObject::disconnect(c);
}

void TQtTextAdapter::track_line_selection() {
  QLineEdit* le = line_edit();
  const auto update = [this, le](bool text_changed) {
    const bool selected = le->hasSelectedText();
    const int caret = le->cursorPosition();
    // Losing the focus clears the selection and leaves the caret and text as they were:
    // keep the selection.
    if (!text_changed && !selected && !le->hasFocus() && kept_.length > 0 && caret == kept_.caret) return;
    // Example: with the text "hello world" and "world" selected with the caret at its end, kept_
    // holds start 6, length 5, caret 11.
    kept_ = selected ? LineSelection{le->selectionStart(), int(le->selectedText().size()), caret}
                     : LineSelection{caret, 0, caret};
  };
  update(true);
  const auto moved = [update] { update(false); };
  connections_.push_back(QObject::connect(le, &QLineEdit::selectionChanged, moved));
  connections_.push_back(QObject::connect(le, &QLineEdit::cursorPositionChanged, moved));
  connections_.push_back(QObject::connect(le, &QLineEdit::textChanged, [update] { update(true); }));
}

QLineEdit* TQtTextAdapter::line_edit() const { return qobject_cast<QLineEdit*>(widget_.data()); }

QWidget* TQtTextAdapter::view() const {
  if (QWidget* viewport = on_text_edit(widget_, [](auto* e) { return e->viewport(); })) return viewport;
  return widget_;
}

void TQtTextAdapter::refresh() const {
  if (!stale_) return;
  stale_ = false;
  if (auto* le = line_edit())
    text_ = from_qstring(le->text());
  else
    text_ = on_text_edit(widget_, [](auto* e) { return from_qstring(e->toPlainText()); });
  // Starts are offsets in the Qt text, where each break is one '\n': "ab\ncd" gives {0, 3}.
  line_starts_.assign(1, 0);
  for (std::size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\n') line_starts_.push_back(int(i + 1));
}

TextView TQtTextAdapter::Text() const {
  refresh();
  return text_;
}

int TQtTextAdapter::SelStart() const {
  // Kept against the text length, so a shorter text never yields a start past its end.
  if (line_edit()) return std::min(kept_.start, TextLength());
  return on_text_edit(widget_, [](auto* e) { return e->textCursor().selectionStart(); });
}

int TQtTextAdapter::SelLength() const {
  // Clamped so start plus length never runs past the text's end.
  if (line_edit()) return std::clamp(TextLength() - SelStart(), 0, kept_.length);
  return on_text_edit(widget_, [](auto* e) {
    const QTextCursor c = e->textCursor();
    return c.selectionEnd() - c.selectionStart();
  });
}

void TQtTextAdapter::select(int anchor, int caret) {
  const int n = TextLength();
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  if (auto* le = line_edit()) {
    if (anchor == caret)
      le->setCursorPosition(caret);
    else
      le->setSelection(anchor, caret - anchor);
    // Set directly: collapsing an unfocused line edit to its old caret would otherwise look like
    // lost focus and keep the old selection.
    kept_ = {std::min(anchor, caret), std::abs(caret - anchor), caret};
    return;
  }
  on_text_edit(widget_, [&](auto* e) {
    QTextCursor c = e->textCursor();
    c.setPosition(anchor);
    // The anchor is placed first and the caret moved with KeepAnchor, so a backward selection
    // keeps its direction.
    c.setPosition(caret, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
  });
}

void TQtTextAdapter::SetSelStart(int pos) { select(pos, pos); }

void TQtTextAdapter::SetSelLength(int length) {
  const int start = SelStart();
  // A negative length becomes an empty selection at the start.
  select(start, start + std::max(0, length));
}

std::string TQtTextAdapter::SelText() const {
  const int start = SelStart();
  return std::string(Text().substr(std::size_t(start), std::size_t(SelLength())));
}

void TQtTextAdapter::ReplaceSelection(std::string_view text) {
  const QString q = to_qt_lines(text);
  if (auto* le = line_edit()) {
    // Restores a selection the lost focus cleared, so insert replaces the word instead of adding
    // text at the caret.
    if (!le->hasSelectedText() && kept_.length > 0) le->setSelection(SelStart(), SelLength());
    le->insert(q);
  } else
    on_text_edit(widget_, [&](auto* e) { e->insertPlainText(q); });
  // Marks the cache, so the next query rereads the text with the replacement.
  stale_ = true;
}

int TQtTextAdapter::LineCount() const {
  refresh();
  return int(line_starts_.size());
}

std::string_view TQtTextAdapter::Line(int index) const {
  refresh();
  if (index < 0 || index >= int(line_starts_.size())) return {};
  const std::size_t start = std::size_t(line_starts_[std::size_t(index)]);
  const std::size_t end =
      index + 1 < int(line_starts_.size()) ? std::size_t(line_starts_[std::size_t(index) + 1]) - 1 : text_.size();
  return std::string_view(text_).substr(start, end - start);
}

int TQtTextAdapter::LineIndex(int line) const {
  refresh();
  if (line < 0 || line >= int(line_starts_.size())) return -1;
  return line_starts_[std::size_t(line)];
}

int TQtTextAdapter::LineFromChar(int pos) const {
  refresh();
  const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), std::max(0, pos));
  return int(it - line_starts_.begin()) - 1;
}

int TQtTextAdapter::FirstVisibleLine() const {
  return on_text_edit(widget_, [](auto* e) { return e->cursorForPosition(QPoint(0, 0)).blockNumber(); });
}

void TQtTextAdapter::ScrollLines(int count) {
  if (auto* pe = qobject_cast<QPlainTextEdit*>(widget_.data())) {
    // QPlainTextEdit's scroll bar steps in lines, QTextEdit's in pixels, so the latter is scaled
    // by the line spacing.
    pe->verticalScrollBar()->setValue(pe->verticalScrollBar()->value() + count);
  } else if (auto* te = qobject_cast<QTextEdit*>(widget_.data())) {
    const int line = QFontMetrics(te->font()).lineSpacing();
    te->verticalScrollBar()->setValue(te->verticalScrollBar()->value() + count * line);
  }
}

std::optional<TPoint> TQtTextAdapter::CharPoint(int pos) const {
  const int n = TextLength();
  // The position just past the text is valid only for the RichEdit kind.
  if (pos < 0 || pos > n || (pos == n && kind_ != TTextControlKind::RichEdit)) return std::nullopt;
  if (auto* le = line_edit()) {
    const QMargins m = le->textMargins();
    // The x offset is the width of the text before pos in the line edit's font.
    const int x = QFontMetrics(le->font()).horizontalAdvance(le->text().left(pos));
    const QRect content = le->contentsRect();
    return to_design(QPoint(content.left() + m.left() + 2 + x, content.top() + m.top() + 1));
  }
  const QRect r = on_text_edit(widget_, [pos](auto* e) {
    QTextCursor c(e->document());
    c.setPosition(pos);
    return e->cursorRect(c);
  });
  // cursorRect is relative to the viewport, so it is mapped into the widget before conversion.
  return to_design(view()->mapTo(widget_, r.topLeft()));
}

// The engine's positions and sizes are design pixels (qt_scale.h), as for the host's
// own controls, so it places its dialogs by the word at any scale.
TPoint TQtTextAdapter::ClientToScreen(TPoint point) const {
  // Without a widget the point comes back unchanged.
  if (!widget_) return point;
  return to_design(widget_->mapToGlobal(to_device(point)));
}

int TQtTextAdapter::Width() const { return widget_ ? to_design(widget_->width()) : 0; }
int TQtTextAdapter::Height() const { return widget_ ? to_design(widget_->height()) : 0; }
int TQtTextAdapter::ClientHeight() const { return view() ? to_design(view()->height()) : 0; }
int TQtTextAdapter::DefaultFontHeight() const {
  // Rounded up as a measure, so room made for a line of text holds it once scaled back.
  return widget_ ? to_design_measure(QFontMetrics(widget_->font()).height()) : 0;
}

TPoint TQtTextAdapter::ScreenSize() const {
  const QScreen* s = widget_ ? widget_->screen() : QGuiApplication::primaryScreen();
  // With no screen at all, a fixed size is reported.
  if (!s) return {1024, 768};
  return to_design(QPoint(s->geometry().width(), s->geometry().height()));
}

std::unique_ptr<TQtTextAdapter> make_text_adapter(QWidget* widget, TComponent* owner) {
  if (qobject_cast<QTextEdit*>(widget))
    return std::make_unique<TQtTextAdapter>(owner, widget, TTextControlKind::RichEdit);
  if (qobject_cast<QPlainTextEdit*>(widget))
    return std::make_unique<TQtTextAdapter>(owner, widget, TTextControlKind::Memo);
  if (qobject_cast<QLineEdit*>(widget)) return std::make_unique<TQtTextAdapter>(owner, widget, TTextControlKind::Edit);
  // Any other widget gets no adapter, which attach reports as false.
  return nullptr;
}

}  // namespace lx::qt
