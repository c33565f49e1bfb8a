#include "qt/qt_live_spelling.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <type_traits>

#include "host/core/code_page.h"
#include "host/core/scoped_flag.h"
#include "host/ui/text_control.h"
#include "lxpack/parse/parsers.h"
#include "lxpack/spell/spell_component.h"
#include "qt/qt_scale.h"
#include "qt/qt_strings.h"
#include "qt/qt_text_adapter.h"

namespace lx::qt {

namespace {
constexpr int kInTag = 1;  // block state: the block ends inside an HTML tag
}  // namespace

// Underlines a text document block by block: Qt calls it for each block whose text
// changed (and the blocks after it while their starting state changes).
class TQtLiveSpelling::Highlighter : public QSyntaxHighlighter {
 public:
  explicit Highlighter(TQtLiveSpelling& live) : QSyntaxHighlighter(static_cast<QObject*>(&live)), live_(live) {}

 protected:
  void highlightBlock(const QString& text) override {
    bool in_tag = previousBlockState() == kInTag;
    const Ranges words = live_.check_line(text, true, in_tag);
    setCurrentBlockState(in_tag ? kInTag : 0);
    const int offset = currentBlock().position();
    for (const auto& [start, length] : words)
      if (!live_.still_typed(offset + start, length)) setFormat(start, length, live_.underline_);
  }

 private:
  TQtLiveSpelling& live_;
};

// The key under which the editor listens to the component; it also hears when the
// component is freed.
class TQtLiveSpelling::Listener : public TComponent {
 public:
  explicit Listener(TQtLiveSpelling& live) : TComponent(nullptr), live_(live) {}
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove && component == live_.spell_) live_.spell_freed();
    TComponent::Notification(component, operation);
  }

 private:
  TQtLiveSpelling& live_;
};

TQtLiveSpelling::TQtLiveSpelling(TLorvexSpell& spell, QWidget* editor)
    : QObject(editor), spell_(&spell), editor_(editor), listener_(std::make_unique<Listener>(*this)) {
  underline_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  underline_.setUnderlineColor(Qt::red);
  spell.AddActionListener(listener_.get(), [this](TObject*, std::int32_t, TUndo*) {
    if (!announcing_) schedule_recheck();
  });
  // Loaded here, where a message about a missing dictionary may show; later loads wait
  // for the event loop.
  if (!spell.DictionariesLoaded() && !spell.MainDictionaries().empty()) spell.Load();

  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  pause_->setInterval(kTypingPause);
  connect(pause_, &QTimer::timeout, this, [this] { typing_done(); });
  if (QLineEdit* le = line_edit()) {
    le->installEventFilter(this);
    connect(le, &QLineEdit::textChanged, this, [this] { update_line_edit(); });
    connect(le, &QLineEdit::cursorPositionChanged, this, [this] { caret_moved(); });
    update_line_edit();
  } else if (QTextDocument* doc = document()) {
    editor->installEventFilter(this);  // the keyboard's context-menu key, typing
    on_text_edit(editor, [this](auto* e) {
      e->viewport()->installEventFilter(this);
      connect(e, &std::remove_pointer_t<decltype(e)>::cursorPositionChanged, this, [this] { caret_moved(); });
    });
    highlighter_ = new Highlighter(*this);
    highlighter_->setDocument(doc);
    highlighter_->rehighlight();
  }
}

TQtLiveSpelling::~TQtLiveSpelling() {
  if (spell_) {
    // A check started from the menu may still run on the adapter that goes now: end it.
    if (adapter_ && spell_->Checking() && spell_->Parser() &&
        spell_->Parser()->Source == static_cast<void*>(static_cast<ITextControl*>(adapter_.get())))
      spell_->CompleteCheck(true);
    spell_->RemoveActionListener(listener_.get());
  }
  delete highlighter_.data();  // takes its underlines off the document
  if (QLineEdit* le = line_edit(); le && !line_marks_.empty()) {
    line_marks_.clear();
    send_line_formats();
  }
}

QLineEdit* TQtLiveSpelling::line_edit() const { return qobject_cast<QLineEdit*>(editor_.data()); }

QTextDocument* TQtLiveSpelling::document() const {
  return on_text_edit(editor_.data(), [](auto* e) { return e->document(); });
}

void TQtLiveSpelling::spell_freed() {
  spell_ = nullptr;
  adapter_.reset();
  schedule_recheck();  // nothing to judge with any more: the underlines go
}

void TQtLiveSpelling::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  recheck();
}

void TQtLiveSpelling::clearIgnoredWords() {
  ignored_.clear();
  recheck();
}

// ---- Judging words -----------------------------------------------------------------------

bool TQtLiveSpelling::ready() {
  if (!enabled_ || !spell_ || spell_->MainDictionaries().empty()) return false;
  if (spell_->DictionariesLoaded()) return true;
  // A check that ended unloaded them: load them again once Qt is back in its loop.
  request_load();
  return false;
}

void TQtLiveSpelling::request_load() {
  if (load_pending_) return;
  load_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    load_pending_ = false;
    if (!spell_ || spell_->DictionariesLoaded() || spell_->MainDictionaries().empty() || spell_->Checking()) return;
    spell_->Load();
    if (spell_ && spell_->DictionariesLoaded()) recheck();
  });
}

void TQtLiveSpelling::schedule_recheck() {
  // Several reports in a row (a check replacing many words, say) make one pass.
  if (recheck_pending_) return;
  recheck_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    recheck_pending_ = false;
    recheck();
  });
}

void TQtLiveSpelling::recheck() {
  if (highlighter_)
    highlighter_->rehighlight();
  else if (line_edit())
    update_line_edit();
}

namespace {
// Text as live spelling scans it: one byte per UTF-16 unit, and a letter the code page
// lacks stays inside its word (kUnmappedLetter), which is then underlined whole.
std::string scanned_text(const QString& text) {
  return Utf16ToCp1252Letters(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}
}  // namespace

void TQtLiveSpelling::scan_line(const QString& line, bool lines, bool& in_tag, const WordFound& found) {
  std::string text = scanned_text(line);
  TStringParser parser(&text);
  spell_->InitializeParser(parser);  // the component's character set and options, as in a check
  parser.SetCharSet(UnicodeTextCharSet(parser.CharSet()));
  std::size_t from = 0;
  if (!parser.HTML) {
    in_tag = false;
  } else if (in_tag) {  // a tag opened on an earlier line ends at the first '>'
    const std::size_t end = text.find('>');
    if (end == std::string::npos) return;
    from = end + 1;
    in_tag = false;
  }
  if (lines && parser.Quoted && !text.empty() && parser.QuoteChars.find(text[0]) != std::string::npos) return;

  parser.WordStart = std::int32_t(from) + 1;  // the string parser counts from 1
  std::size_t tail = from;
  std::string word;
  for (parser.NextWord(word); !parser.Finished; parser.NextWord(word)) {
    tail = std::size_t(parser.WordStart - 1 + parser.WordLength);
    if (!parser.IsAddress) found(word, parser.WordStart - 1, parser.WordLength);
  }
  // Whether a tag left open after the last word runs on into the next line.
  if (parser.HTML)
    for (std::size_t i = tail; i < text.size(); ++i)
      if (text[i] == '<') {
        i = text.find('>', i);
        if (i == std::string::npos) {
          in_tag = true;
          break;
        }
      }
}

TQtLiveSpelling::Ranges TQtLiveSpelling::check_line(const QString& line, bool lines, bool& in_tag) {
  Ranges out;
  if (!ready()) {
    in_tag = false;
    return out;
  }
  scan_line(line, lines, in_tag, [&](const std::string& word, int start, int length) {
    if (ignored_.count(word)) return;
    bool acceptable = true;
    spell_->WordAcceptable(word, acceptable);
    if (!acceptable) out.emplace_back(start, length);
  });
  return out;
}

TQtLiveSpelling::Ranges TQtLiveSpelling::check_block_at(int pos) {
  if (QLineEdit* le = line_edit()) {
    bool in_tag = false;
    return check_line(le->text(), false, in_tag);
  }
  QTextDocument* doc = document();
  if (!doc) return {};
  const QTextBlock block = doc->findBlock(pos);
  if (!block.isValid()) return {};
  bool in_tag = block.previous().isValid() && block.previous().userState() == kInTag;
  Ranges words = check_line(block.text(), true, in_tag);
  for (auto& w : words) w.first += block.position();
  return words;
}

// ---- The word being typed -------------------------------------------------------------------

int TQtLiveSpelling::caret() const {
  if (QLineEdit* le = line_edit()) return le->cursorPosition();
  return on_text_edit(editor_.data(), [](auto* e) { return e->textCursor().position(); });
}

bool TQtLiveSpelling::still_typed(int start, int length) {
  if (!typing_) return false;
  const int at = caret();
  if (at < start || at > start + length) return false;
  held_back_ = {start, length};
  return true;
}

void TQtLiveSpelling::caret_moved() {
  if (!typing_ || held_back_.first < 0) return;
  const int at = caret();
  if (at < held_back_.first || at > held_back_.first + held_back_.second) typing_done();
}

void TQtLiveSpelling::typing_done() {
  typing_ = false;
  pause_->stop();
  const int held = held_back_.first;
  held_back_ = {-1, 0};
  if (held < 0) return;
  if (line_edit()) {
    update_line_edit();
  } else if (QTextDocument* doc = document(); doc && highlighter_) {
    const QTextBlock block = doc->findBlock(held);
    if (block.isValid()) highlighter_->rehighlightBlock(block);
  }
}

// ---- Line edits ----------------------------------------------------------------------------

void TQtLiveSpelling::update_line_edit() {
  QLineEdit* le = line_edit();
  if (!le) return;
  bool in_tag = false;
  // A password is nobody's spelling.
  line_marks_ = le->echoMode() == QLineEdit::Normal ? check_line(le->text(), false, in_tag) : Ranges{};
  std::erase_if(line_marks_, [this](const auto& w) { return still_typed(w.first, w.second); });
  send_line_formats();
}

// A line edit has no highlighter; it draws the text formats an input method sends it
// (their starts relative to the cursor), so the underlines travel as such an event.
void TQtLiveSpelling::send_line_formats() {
  QLineEdit* le = line_edit();
  if (!le || composing_) return;  // an event now would end the composition
  QList<QInputMethodEvent::Attribute> formats;
  const int cursor = le->cursorPosition();
  for (const auto& [start, length] : line_marks_)
    formats.append(QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start - cursor, length, underline_));
  QInputMethodEvent event(QString(), formats);
  ScopedFlag sending(sending_);
  QCoreApplication::sendEvent(le, &event);
}

std::vector<std::pair<int, int>> TQtLiveSpelling::misspelt() const {
  if (line_edit()) return line_marks_;
  Ranges out;
  const QTextDocument* doc = document();
  if (!doc || !highlighter_) return out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (!b.layout()) continue;
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
      if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
        out.emplace_back(b.position() + r.start, r.length);
  }
  return out;
}

// ---- Events --------------------------------------------------------------------------------

bool TQtLiveSpelling::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == editor_) {
    // A key that types or deletes: the word it changes is not underlined while the caret
    // stays in it, until the user pauses.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
      typing_ = true;
      pause_->start();
    }
  }
  if (event->type() == QEvent::InputMethod && !sending_ && watched == line_edit()) {
    // Text being composed by an input method: leave its formats alone until it ends.
    const bool was = composing_;
    composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    if (was && !composing_) QTimer::singleShot(0, this, [this] { send_line_formats(); });
  } else if (event->type() == QEvent::ContextMenu) {
    if (context_menu(static_cast<QWidget*>(watched), static_cast<QContextMenuEvent*>(event))) {
      event->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

namespace {
// The position of the character under point p of a text edit's viewport.
template <class Edit>
int char_under(Edit* edit, QPoint p) {
  QTextCursor c = edit->cursorForPosition(p);
  int pos = c.position();
  // The nearest caret position is after the character when p is on its right half.
  if (p.x() < edit->cursorRect(c).x() && pos > c.block().position()) --pos;
  return pos;
}
}  // namespace

bool TQtLiveSpelling::context_menu(QWidget* watched, QContextMenuEvent* event) {
  QWidget* editor = editor_;
  if (!enabled_ || !editor || !spell_ || spell_->Checking()) return false;
  QLineEdit* le = line_edit();
  if ((le && le->isReadOnly()) || on_text_edit(editor, [](auto* e) { return e->isReadOnly(); })) return false;

  // A check that ended may have unloaded the dictionaries; the menu needs them now.
  if (!spell_->DictionariesLoaded() && !spell_->MainDictionaries().empty()) spell_->Load();
  const QPointer<TQtLiveSpelling> alive(this);  // a message about a missing dictionary may run events
  if (!alive || !editor_ || !spell_) return true;

  // The word under the mouse, or at the caret for the keyboard's menu key.
  const bool by_mouse = event->reason() == QContextMenuEvent::Mouse;
  int pos = 0;
  bool end_counts = true;  // a caret just after a word is at that word
  if (le) {
    pos = by_mouse ? le->cursorPositionAt(event->pos()) : le->cursorPosition();
  } else if (by_mouse) {
    pos = on_text_edit(editor, [&](auto* e) { return char_under(e, e->viewport()->mapFrom(watched, event->pos())); });
    end_counts = false;
  } else {
    pos = on_text_edit(editor, [](auto* e) { return e->textCursor().position(); });
  }
  const Ranges words = check_block_at(pos);
  const auto hit = std::find_if(words.begin(), words.end(), [&](const auto& w) {
    return w.first <= pos && (pos < w.first + w.second || (end_counts && pos == w.first + w.second));
  });
  if (hit == words.end()) return false;
  const auto [start, length] = *hit;

  QPoint at = event->globalPos();
  if (!by_mouse) at = editor->mapToGlobal(editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft());

  const QString full = le ? le->text() : document()->toPlainText();
  const std::string original = scanned_text(full.mid(start, length));  // as the underlines found it
  std::string word = original;
  TSpellPopupActions actions{spmIgnore, spmDialog};
  // User dictionaries and the ignore and change lists hold code-page text: a word with
  // letters the code page lacks ("Dvořák") would go there with a stand-in byte, so only
  // Ignore (for this editor) is offered for it.
  if (original.find_first_of(std::string{kUnmappedChar, kUnmappedLetter}) == std::string::npos) {
    actions.Include(spmIgnoreAll);
    actions.Include(spmChangeAll);
    if (spell_->CurrentUserDictionary()) {
      actions.Include(spmAdd);
      actions.Include(spmAutoCorrect);
    }
  }
  const TPoint menu_at = to_design(at);  // the host's screen positions are design pixels
  const TSpellPopupResult result =
      spell_->SpellPopup(listener_.get(), actions, menu_at.X, menu_at.Y, word, 255, rankedSuggestions);
  if (!alive || !editor_ || !spell_) return true;

  switch (result) {
    case spmReplace:
    case spmAutoCorrect:
    case spmChangeAll: {
      // The text cannot change while the menu is open, but be sure the word is still there.
      const QString now = le ? le->text() : document()->toPlainText();
      if (now.mid(start, length) != full.mid(start, length)) break;
      replace(result == spmChangeAll ? occurrences(original) : Ranges{{start, length}}, to_qstring(word));
      // Listeners hear of every replacement, a plain suggestion's too (as a change).
      announce(result == spmChangeAll   ? kActionChangeAll
               : result == spmAutoCorrect ? kActionAutoCorrect
                                          : 0,
               start, original, word);
      break;
    }
    case spmIgnore:
      ignored_.insert(original);
      recheck();
      break;
    case spmIgnoreAll:
    case spmAdd:
      recheck();
      announce(result == spmAdd ? kActionAdd : kActionIgnoreAll, start, original, original);
      break;
    case spmDialog: check_from(start); break;
    default: break;
  }
  return true;
}

TQtLiveSpelling::Ranges TQtLiveSpelling::occurrences(const std::string& word) {
  Ranges out;
  if (!spell_) return out;
  const auto scan = [&](const QString& line, int offset, bool lines, bool in_tag) {
    scan_line(line, lines, in_tag, [&](const std::string& w, int start, int length) {
      if (w == word) out.emplace_back(offset + start, length);
    });
  };
  if (QLineEdit* le = line_edit()) {
    scan(le->text(), 0, false, false);
  } else if (QTextDocument* doc = document()) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      scan(b.text(), b.position(), true, b.previous().isValid() && b.previous().userState() == kInTag);
  }
  return out;
}

// Replaces the ranges (in text order) by one text, as one step of the widget's undo.
void TQtLiveSpelling::replace(const Ranges& ranges, const QString& replacement) {
  if (ranges.empty()) return;
  if (QLineEdit* le = line_edit()) {
    // One insertion over the stretch from the first range to the end of the last.
    const QString text = le->text();
    const int first = ranges.front().first;
    const int end = ranges.back().first + ranges.back().second;
    QString stretch;
    int at = first;
    for (const auto& [start, length] : ranges) {
      stretch += text.mid(at, start - at) + replacement;
      at = start + length;
    }
    const int caret = le->cursorPosition();
    const int grown = int(stretch.size()) - (end - first);
    le->setSelection(first, end - first);
    le->insert(stretch);
    le->setCursorPosition(caret >= end ? caret + grown : caret > first ? first + int(stretch.size()) : caret);
    return;
  }
  QTextDocument* doc = document();
  if (!doc) return;
  QTextCursor c(doc);
  c.beginEditBlock();
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    c.setPosition(it->first + 1);  // the replacement takes the look of the word's first letter
    const QTextCharFormat format = c.charFormat();
    c.setPosition(it->first);
    c.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
    c.insertText(replacement, format);
  }
  c.endEditBlock();
}

void TQtLiveSpelling::check_from(int pos) {
  if (!spell_ || spell_->Checking()) return;
  if (!adapter_) adapter_ = make_text_adapter(editor_);
  if (!adapter_) return;
  adapter_->SetSelStart(pos);
  spell_->CheckFromCursor(adapter_.get());
}

void TQtLiveSpelling::announce(std::int32_t action_code, int start, const std::string& word,
                               const std::string& replacement) {
  if (!spell_) return;
  TUndo record(0, 0, start, std::int32_t(word.size()));
  record.ActionCode = action_code;
  record.Action = LiveActionOfCode(action_code);
  record.OldText = word;
  record.NewText = replacement;
  ScopedFlag announcing(announcing_);  // this editor is up to date already
  spell_->FireActionEvent(1, &record);
}

}  // namespace lx::qt
