// Check-as-you-type for an application's own Qt text widgets: the words the spell
// component does not accept get a red wavy underline while the user types (the word
// being typed once the caret leaves it or typing pauses), and a
// right-click on one of them offers the component's spelling menu (suggestions, Ignore,
// Ignore All, Add, Change All, Auto Correct, Spelling...).
//
//   new lx::qt::TQtLiveSpelling(*spell, ui->editor);  // a child of the editor, dies with it
//
// Works on a QLineEdit, a QPlainTextEdit or a QTextEdit (and classes derived from them).
// Words are found as a check of the same widget finds them (the component's character
// set and its HTML, address and quoted-line options); addresses are never underlined.
// The component's dictionaries are loaded when needed and kept loaded. The spelling
// menu is a pop-up menu of the installed widgetset, so a Qt program installs the Qt
// widgetset (TQtWidgetSet::install()) first.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QContextMenuEvent;
class QLineEdit;
class QTimer;
class QTextDocument;
class QWidget;

namespace lx {
class TComponent;
class TLorvexSpell;
}  // namespace lx

namespace lx::qt {

class TQtTextAdapter;

// How long typing must rest before the word being typed is judged (milliseconds).
inline constexpr int kTypingPause = 800;

class TQtLiveSpelling : public QObject {
 public:
  // Parented to editor. An editor of another kind gets no underlines and no menu.
  TQtLiveSpelling(TLorvexSpell& spell, QWidget* editor);
  ~TQtLiveSpelling() override;

  QWidget* editor() const { return editor_; }
  TLorvexSpell* spell() const { return spell_; }

  // Off: no underlines and the widget's own context menu everywhere.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);

  // The menu's suggestions come from the ranked suggestion engine, the likeliest first
  // (on by default); off, they are the component's own, sorted.
  bool rankedSuggestions = true;

  // The underlined words as start and length in the widget's positions (a line break
  // counts one), in text order.
  std::vector<std::pair<int, int>> misspelt() const;

  // Checks the whole text again at once (the component's listeners do this by
  // themselves after a change of configuration, Ignore All, Add or an undo).
  void recheck();

  // Words this editor no longer underlines (the menu's Ignore), exact spelling, in the
  // code page of the component.
  const std::set<std::string>& ignoredWords() const { return ignored_; }
  void clearIgnoredWords();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Highlighter;
  class Listener;
  using Ranges = std::vector<std::pair<int, int>>;

  QLineEdit* line_edit() const;
  QTextDocument* document() const;

  // True when words can be judged now: switched on, with loaded dictionaries. Asks for
  // the dictionaries to be loaded later when they are not.
  bool ready();
  void request_load();
  void schedule_recheck();
  void spell_freed();

  // Every word of one line of text as a check finds it, addresses left out: the word
  // and its start and length (from 0 in the line). in_tag says whether the line starts
  // inside an HTML tag, and receives whether it ends in one; lines: the text is a line
  // of a multi-line text, where quoted lines are skipped.
  using WordFound = std::function<void(const std::string& word, int start, int length)>;
  void scan_line(const QString& line, bool lines, bool& in_tag, const WordFound& found);
  // The words of one line that are not accepted, nor ignored in this editor.
  Ranges check_line(const QString& line, bool lines, bool& in_tag);
  // The misspelt words of the text block (paragraph) that holds pos.
  Ranges check_block_at(int pos);
  void update_line_edit();
  void send_line_formats();

  // The word the user is typing is underlined only once the caret leaves it or the user
  // pauses: a half-typed word is no misspelling yet.
  int caret() const;
  // Whether the misspelt word at start (widget positions) is held back as being typed.
  bool still_typed(int start, int length);
  void caret_moved();
  void typing_done();

  bool context_menu(QWidget* watched, QContextMenuEvent* event);
  void replace(const Ranges& ranges, const QString& replacement);
  // Every occurrence of word in the text, as a check would find it.
  Ranges occurrences(const std::string& word);
  void check_from(int pos);
  // Tells every listener of the component (other editors too) that the user's choice
  // changed what is accepted.
  void announce(std::int32_t action_code, int start, const std::string& word, const std::string& replacement);

  TLorvexSpell* spell_;
  QPointer<QWidget> editor_;
  std::unique_ptr<Listener> listener_;
  QPointer<Highlighter> highlighter_;
  std::unique_ptr<TQtTextAdapter> adapter_;
  QTextCharFormat underline_;
  std::set<std::string> ignored_;
  Ranges line_marks_;                     // what a line edit shows
  QTimer* pause_ = nullptr;               // runs out when the user pauses typing
  bool typing_ = false;                   // a key typed or deleted, and no pause since
  std::pair<int, int> held_back_{-1, 0};  // the misspelt word left without underline
  bool enabled_ = true;
  bool load_pending_ = false;
  bool recheck_pending_ = false;
  bool announcing_ = false;
  bool sending_ = false;    // a format event of ours is on its way to the line edit
  bool composing_ = false;  // an input method is composing text in the line edit
};

}  // namespace lx::qt
