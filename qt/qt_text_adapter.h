// Adapters that let the spell checker and the thesaurus work on an application's own Qt
// text widgets: a component with the text-control operations over a QLineEdit (an
// edit), a QPlainTextEdit (a memo) or a QTextEdit (a rich edit). Positions are the
// widget's own: one UTF-16 unit is one character of the code page, and a line break is
// one character, as the widget counts it.
//
//   auto adapter = lx::qt::make_text_adapter(ui->editor);
//   spell->Check(adapter.get());
#pragma once
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "host/core/components.h"
#include "host/ui/text_control.h"

class QLineEdit;

namespace lx::qt {

// Calls f with widget as a QPlainTextEdit or as a QTextEdit, which offer the same cursor
// and document operations without a common base class. For any other widget f is not
// called and the result is a value-initialised one (nothing for void).
template <class F>
auto on_text_edit(QWidget* widget, F&& f) {
  using R = decltype(f(static_cast<QTextEdit*>(nullptr)));
  if (auto* pe = qobject_cast<QPlainTextEdit*>(widget)) return R(f(pe));
  if (auto* te = qobject_cast<QTextEdit*>(widget)) return R(f(te));
  return R();
}

class TQtTextAdapter : public TComponent, public ITextControl {
 public:
  TQtTextAdapter(TComponent* owner, QWidget* widget, TTextControlKind kind);
  ~TQtTextAdapter() override;

  QWidget* widget() const { return widget_; }

  TTextControlKind TextControlKind() const override { return kind_; }
  TextView Text() const override;
  int TextLength() const override { return int(Text().size()); }
  int SelStart() const override;
  void SetSelStart(int pos) override;
  int SelLength() const override;
  void SetSelLength(int length) override;
  std::string SelText() const override;
  void ReplaceSelection(std::string_view text) override;
  int LineCount() const override;
  std::string_view Line(int index) const override;
  int LineIndex(int line) const override;
  int LineFromChar(int pos) const override;
  int FirstVisibleLine() const override;
  void ScrollLines(int count) override;
  std::optional<TPoint> CharPoint(int pos) const override;
  TPoint ClientToScreen(TPoint point) const override;
  int Width() const override;
  int Height() const override;
  int ClientHeight() const override;
  int DefaultFontHeight() const override;
  TPoint ScreenSize() const override;

 private:
  QLineEdit* line_edit() const;
  // The widget that shows the text (a text edit's viewport, else the widget).
  QWidget* view() const;
  void select(int anchor, int caret);
  void refresh() const;
  void track_line_selection();

  // A QLineEdit drops its selection when the focus moves elsewhere in its window (to a
  // push button, say); the edits the checker was written for keep it. The adapter keeps
  // the line edit's last selection, so a check started from a button or a Change pressed
  // in the dialog still works on the selected text.
  struct LineSelection {
    int start = 0;
    int length = 0;
    int caret = 0;
  };
  LineSelection kept_;

  QPointer<QWidget> widget_;
  TTextControlKind kind_;
  std::vector<QMetaObject::Connection> connections_;
  mutable bool stale_ = true;
  mutable std::string text_;
  mutable std::vector<int> line_starts_;
};

// The adapter for a widget, by its most derived kind: a QTextEdit (or a class derived
// from it) is a rich edit, a QPlainTextEdit a memo, a QLineEdit an edit; null for any
// other widget.
std::unique_ptr<TQtTextAdapter> make_text_adapter(QWidget* widget, TComponent* owner = nullptr);

}  // namespace lx::qt
