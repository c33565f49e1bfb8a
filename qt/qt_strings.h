// Text at the edge between the host's Windows-1252 strings and Qt's UTF-16 strings: one
// UTF-16 unit is one byte of the code page, so positions carry over unchanged. The
// host's edit controls count a line break as CR LF; Qt's text widgets count one '\n'.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>
#include <string_view>

#include "host/ui/graphics.h"

namespace lx::qt {

QString to_qstring(std::string_view text);
std::string from_qstring(const QString& text);

// The host's CR LF text as Qt shows it ('\n' breaks) and back.
QString to_qt_lines(std::string_view host_text);
std::string from_qt_lines(const QString& qt_text);
// Positions between the two forms of the same text.
int qt_to_host_pos(const QString& qt_text, int qt_pos);
int host_to_qt_pos(std::string_view host_text, int host_pos);

// A host caption as a Qt caption: both use "&" for an accelerator and "&&" for "&".
inline QString to_qt_caption(std::string_view caption) { return to_qstring(caption); }

QColor to_qcolor(TColor color);
// A bitmap's pixels; the transparent colour (when set) becomes see-through.
QImage to_qimage(const TBitmap& bitmap);
// The Qt font for a host font: the classic dialog faces become the application's face
// (or a metric-compatible stand-in), other faces map to fonts Debian ships, and the size
// follows the application's font (qt_scale.h).
QFont to_qfont(const TFont& font);

}  // namespace lx::qt
