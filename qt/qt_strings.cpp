#include "qt/qt_strings.h"

#include <QFontDatabase>

#include "host/core/code_page.h"
#include "host/ui/widgetset.h"
#include "qt/qt_scale.h"

namespace lx::qt {

QString to_qstring(std::string_view text) {
  const std::u16string u = Cp1252ToUtf16(text);
  return QString::fromUtf16(u.data(), qsizetype(u.size()));
}

std::string from_qstring(const QString& text) {
  return Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

QString to_qt_lines(std::string_view host_text) {
  std::string s;
  s.reserve(host_text.size());
  for (std::size_t i = 0; i < host_text.size(); ++i)
    if (!(host_text[i] == '\r' && i + 1 < host_text.size() && host_text[i + 1] == '\n')) s += host_text[i];
  return to_qstring(s);
}

std::string from_qt_lines(const QString& qt_text) {
  std::string s = from_qstring(qt_text);
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (const char c : s) {
    // Every LF gets a CR before it: "a\nb" becomes "a\r\nb".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Each '\n' before qt_pos adds one CR: in "ab\ncd", Qt position 4 is host position 5.
int qt_to_host_pos(const QString& qt_text, int qt_pos) {
  int breaks = 0;
  const int end = std::min(qt_pos, int(qt_text.size()));
  for (int i = 0; i < end; ++i)
    if (qt_text[i] == u'\n') ++breaks;
  return qt_pos + breaks;
}

int host_to_qt_pos(std::string_view host_text, int host_pos) {
  int crs = 0;
  const int end = std::min(host_pos, int(host_text.size()));
  // A CR counts only when its LF follows: in "ab\r\ncd", host position 5 is Qt position 4.
  for (int i = 0; i < end; ++i)
    if (host_text[std::size_t(i)] == '\r' && std::size_t(i) + 1 < host_text.size() &&
        host_text[std::size_t(i) + 1] == '\n')
      ++crs;
  return host_pos - crs;
}

QImage to_qimage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Pixel(x, y);
      const bool clear = bitmap.Transparent && c == bitmap.TransparentColor;
      image.setPixelColor(x, y, clear ? QColor(Qt::transparent) : to_qcolor(c));
    }
  return image;
}

QColor to_qcolor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  // After ColorToRGB, red is the low byte, then green, then blue.
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {

QString family_for(const std::string& name) {
  // Read once per process, so fonts installed later are not seen.
  static const QStringList installed = QFontDatabase::families();
  const auto pick = [](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (installed.contains(QString::fromLatin1(n))) return QString::fromLatin1(n);
    // When none of the faces is installed, the first name is still returned for Qt to substitute.
    return QString::fromLatin1(*names.begin());
  };
  if (name == "Courier New" || name == "Courier") return pick({"Liberation Mono", "DejaVu Sans Mono"});
  if (name == "Times New Roman") return pick({"Liberation Serif", "DejaVu Serif"});
  // The classic dialog faces stand for the application's face (qt_scale.h).
  if (name.empty() || name == "MS Sans Serif" || name == "Arial" || name == "Tahoma" || name == "MS Shell Dlg")
    return dialog_face();
  return to_qstring(name);
}

}  // namespace

QFont to_qfont(const TFont& font) {
  QFont f(family_for(font.Name()));
  // The pixel size never goes below 1.
  f.setPixelSize(std::max(1, to_device(font.pixel_height(), text_scale())));
  const TFontStyles st = font.Style();
  f.setBold(st.Contains(fsBold));
  f.setItalic(st.Contains(fsItalic));
  f.setUnderline(st.Contains(fsUnderline));
  f.setStrikeOut(st.Contains(fsStrikeOut));
  return f;
}

}  // namespace lx::qt
