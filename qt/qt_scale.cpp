#include "qt/qt_scale.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace lx::qt {

namespace {

constexpr double kDesignFontPixels = 12.0;  // Qt's default 9-point font at 96 dots per inch

double font_pixels(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return font.pointSizeF() > 0 ? font.pointSizeF() * dpi / 72.0 : QFontInfo(font).pixelSize();
}

QString classic_face() {
  static const QString face = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))
                                  ? QStringLiteral("Liberation Sans")
                                  : QStringLiteral("DejaVu Sans");
  return face;
}

// A family that names no face of its own: the classic face stands in for it.
bool generic(const QString& family) {
  static const QStringList names = {QStringLiteral("Sans Serif"), QStringLiteral("sans-serif"),
                                    QStringLiteral("sans"), QStringLiteral("SansSerif"), QString()};
  return names.contains(family, Qt::CaseInsensitive);
}

// How much wider a face sets text than the classic face, at the same size: the larger of
// the ratios for small letters (most of a caption) and for capitals.
double width_ratio(const QString& face) {
  if (face == classic_face()) return 1.0;
  QFont a(face), b(classic_face());
  a.setPixelSize(100);
  b.setPixelSize(100);
  double ratio = 1.0;
  for (const QString& sample : {QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")})
    if (const double classic = QFontMetricsF(b).horizontalAdvance(sample); classic > 0)
      ratio = std::max(ratio, QFontMetricsF(a).horizontalAdvance(sample) / classic);
  return ratio;
}

struct Scales {
  double ui = 1.0;
  double text = 1.0;
  QString face;
};

const Scales& scales() {
  // Asked for every control's geometry: worked out again only when the font changed.
  static QFont last;
  static Scales s;
  static bool known = false;
  const QFont font = QApplication::font();
  if (!known || !(font == last) || font.pointSizeF() != last.pointSizeF() || font.family() != last.family()) {
    last = font;
    known = true;
    s.face = generic(font.family()) ? classic_face() : font.family();
    s.text = std::max(1.0, font_pixels(font) / kDesignFontPixels);
    s.ui = s.text * std::max(1.0, width_ratio(s.face));
  }
  return s;
}

}  // namespace

double ui_scale() { return qApp ? scales().ui : 1.0; }
double text_scale() { return qApp ? scales().text : 1.0; }
QString dialog_face() { return qApp ? scales().face : QStringLiteral("Liberation Sans"); }

int to_design_measure(int v, double s) {
  if (s == 1.0) return v;
  return int(std::ceil(v / s - 1e-9));
}

QRect to_device(int left, int top, int width, int height, double s) {
  if (s == 1.0) return {left, top, width, height};
  const int l = to_device(left, s), t = to_device(top, s);
  return {l, t, to_device(left + width, s) - l, to_device(top + height, s) - t};
}

}  // namespace lx::qt
