// Test support: checks a form as the Qt widgetset shows it. Every caption must fit its
// widget whole (measured with the widget's own font, after the room the widget's style
// keeps for frames, indicators, icons and padding), the widgets that share a parent
// must neither overlap one another nor reach outside that parent, and no two captions
// shown mark the same accelerator key. Only what is shown is checked: a hidden page is
// checked once it is made the active one.
#pragma once
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

namespace lx::qt::test {

namespace layout_detail {

// The text a caption shows: "&" marks the accelerator, "&&" stands for "&".
inline QString shown_text(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

inline std::string describe(const QWidget* w) {
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    text = b->text();
  else if (auto* l = qobject_cast<const QLabel*>(w))
    text = l->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w))
    text = g->title();
  const QRect r = w->geometry();
  return std::string(w->metaObject()->className()) + (text.isEmpty() ? "" : " \"" + text.toStdString() + "\"") +
         " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

inline void too_narrow(std::vector<std::string>& out, const QWidget* w, const QString& shown, int need, int room) {
  if (need <= room) return;
  out.push_back(describe(w) + ": \"" + shown.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                std::to_string(room));
}

inline QStyleOptionGroupBox group_box_option(const QGroupBox* g) {
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = g->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame;
  if (!g->title().isEmpty()) opt.subControls |= QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  return opt;
}

// The caption of one widget against the room its style leaves for it.
inline void check_caption(std::vector<std::string>& out, const QWidget* w) {
  const QFontMetrics fm(w->font());
  QStyle* style = w->style();
  if (auto* b = qobject_cast<const QPushButton*>(w)) {
    if (b->text().isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    too_narrow(out, w, shown_text(b->text()), fm.horizontalAdvance(shown_text(b->text())) + icon, room.width());
  } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
    auto* box = static_cast<const QAbstractButton*>(w);
    if (box->text().isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    const auto element =
        qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    const QRect room = style->subElementRect(element, &opt, box);
    // The contents start after the indicator and the style's spacing to it.
    too_narrow(out, w, shown_text(box->text()), fm.horizontalAdvance(shown_text(box->text())), room.width());
  } else if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (l->text().isEmpty() || l->wordWrap()) return;
    // Without a buddy a label shows its text as it is, "&" included.
    const QString shown = l->buddy() ? shown_text(l->text()) : l->text();
    const int room = l->contentsRect().width() - 2 * std::max(0, l->margin()) - std::max(0, l->indent());
    too_narrow(out, w, shown, fm.horizontalAdvance(shown), room);
  } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    if (g->title().isEmpty()) return;
    const QStyleOptionGroupBox opt = group_box_option(g);
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const int need = QFontMetrics(g->font()).horizontalAdvance(shown_text(g->title()));
    too_narrow(out, w, shown_text(g->title()), std::max(need, label.width()), g->width() - std::max(0, label.left()));
  } else if (auto* t = qobject_cast<const QTabBar*>(w)) {
    // Each tab whole, within the part of the bar its parent shows.
    const int visible_right =
        std::min(t->width(), t->parentWidget() ? t->parentWidget()->width() - t->x() : t->width());
    for (int i = 0; i < t->count(); ++i) {
      const QRect r = t->tabRect(i);
      if (r.isEmpty() || r.right() + 1 > visible_right)
        out.push_back(describe(w) + ": tab \"" + shown_text(t->tabText(i)).toStdString() + "\" ends at " +
                      std::to_string(r.right() + 1) + ", the bar shows up to " + std::to_string(visible_right));
      else
        too_narrow(out, w, shown_text(t->tabText(i)), fm.horizontalAdvance(shown_text(t->tabText(i))), r.width());
    }
  }
}

// The area of a parent that its children may use: a group box's title is not theirs.
inline QRect title_of(const QWidget* parent) {
  auto* g = qobject_cast<const QGroupBox*>(parent);
  if (!g || g->title().isEmpty()) return {};
  const QStyleOptionGroupBox opt = group_box_option(g);
  return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

// A widget that lies beneath another by design (a label a button covers): the pair
// may overlap as long as the one beneath is stacked below the other.
struct Covered {
  const QWidget* beneath;
  const QWidget* over;
};

// Where two siblings may meet: a tab bar's tabs reach into the page below them by the
// style's base overlap, as in any tab widget.
inline QRect footprint(const QWidget* w) {
  QRect r = w->geometry();
  if (auto* t = qobject_cast<const QTabBar*>(w))
    r.setBottom(r.bottom() - t->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, t));
  return r;
}

inline void check_overlap(std::vector<std::string>& out, const QWidget* a, const QWidget* b,
                          const std::vector<Covered>& covered) {
  if (!footprint(a).intersects(footprint(b))) return;
  for (const Covered& c : covered) {
    if (!((c.beneath == a && c.over == b) || (c.beneath == b && c.over == a))) continue;
    const QObjectList& stack = a->parentWidget()->children();  // bottom to top
    if (stack.indexOf(const_cast<QWidget*>(c.beneath)) > stack.indexOf(const_cast<QWidget*>(c.over)))
      out.push_back(describe(c.beneath) + " is drawn over " + describe(c.over) + ", which should cover it");
    return;
  }
  out.push_back(describe(a) + " overlaps " + describe(b));
}

inline void check_children(std::vector<std::string>& out, const QWidget* parent, const std::vector<Covered>& covered) {
  std::vector<const QWidget*> shown;
  for (const QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow() && c->isVisible()) shown.push_back(c);
  const QRect inside = parent->rect();
  const QRect title = title_of(parent);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const QWidget* c = shown[i];
    check_caption(out, c);
    if (!inside.contains(c->geometry())) out.push_back(describe(c) + " reaches outside its parent " + describe(parent));
    if (!title.isEmpty() && title.intersects(c->geometry()))
      out.push_back(describe(c) + " covers the title of " + describe(parent));
    for (std::size_t j = i + 1; j < shown.size(); ++j) check_overlap(out, c, shown[j], covered);
    check_children(out, c, covered);
  }
}

// The accelerator a caption marks (the character after a single "&"), lower case; null
// when it marks none.
inline QChar accelerator(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toLower();
    ++i;
  }
  return {};
}

// The captions with accelerators among the widgets shown inside parent.
inline void collect_accelerators(const QWidget* parent, std::vector<std::pair<QChar, QString>>& out) {
  for (const QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isWindow() || !c->isVisible()) continue;
    QStringList captions;
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
      captions << b->text();
    else if (auto* l = qobject_cast<const QLabel*>(c); l && l->buddy())
      captions << l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(c))
      captions << g->title();
    else if (auto* t = qobject_cast<const QTabBar*>(c))
      for (int i = 0; i < t->count(); ++i) captions << t->tabText(i);
    for (const QString& caption : captions)
      if (const QChar a = accelerator(caption); !a.isNull()) out.emplace_back(a, caption);
    collect_accelerators(c, out);
  }
}

inline void check_accelerators(std::vector<std::string>& out, const QWidget* window) {
  std::vector<std::pair<QChar, QString>> keys;
  collect_accelerators(window, keys);
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j)
      if (keys[i].first == keys[j].first)
        out.push_back(QStringLiteral("\"%1\" and \"%2\" share the accelerator %3")
                          .arg(keys[i].second, keys[j].second, QString(keys[i].first))
                          .toStdString());
}

}  // namespace layout_detail

using layout_detail::Covered;

// Every fault of the shown widgets inside window, one line each; empty when the layout
// is sound. covered names the pairs that overlap by design.
inline std::vector<std::string> layout_problems(const QWidget* window, const std::vector<Covered>& covered = {}) {
  std::vector<std::string> out;
  if (!window) return out;
  layout_detail::check_children(out, window, covered);
  layout_detail::check_accelerators(out, window);
  return out;
}

}  // namespace lx::qt::test
