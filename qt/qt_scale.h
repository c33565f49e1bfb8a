// The host's forms are laid out in design pixels, for text 11 pixels high in a face as
// wide as the classic dialog face (Liberation Sans stands in for it), which is how they
// look beside Qt's default application font (9 points, 12 pixels at 96 dots per inch).
// The Qt backend shows them in the application's font: its size, and its face when the
// application names one (a generic "Sans Serif" keeps the classic face). Text is drawn
// at the application font's size; every control, gap and caption's room is scaled so
// that the text has the room the design gave it: by the font's size, and by how much
// wider its face is than the classic one. So a form laid out from measured text widths
// and a form of fixed sizes both stay unclipped. The scales are never below 1.
//
// Host coordinates (controls, forms, the screen, text positions told to the engine) are
// design pixels; Qt's widgets, events and painters work in device pixels. Edges are
// rounded one by one, so controls that touch in the design touch on screen.
#pragma once
#include <QPoint>
#include <QRect>
#include <QString>

#include "host/ui/graphics.h"

namespace lx::qt {

// Device pixels per design pixel for the application's current font (1 for Qt's default).
double ui_scale();
// How much larger than designed the text is drawn (the application font's size).
double text_scale();
// The face that stands for the classic dialog faces.
QString dialog_face();

inline int to_device(int v, double s = ui_scale()) { return int(v * s + (v < 0 ? -0.5 : 0.5)); }
// A device position in design pixels (rounded to the nearest).
inline int to_design(int v, double s = ui_scale()) { return int(v / s + (v < 0 ? -0.5 : 0.5)); }
// A device measure (a text's width) in design pixels, rounded up so the room made for it
// holds it whole once scaled back.
int to_design_measure(int v, double s = ui_scale());

QRect to_device(int left, int top, int width, int height, double s = ui_scale());
inline QRect to_device(const TRect& r, double s = ui_scale()) { return to_device(r.Left, r.Top, r.Width(), r.Height(), s); }
inline QPoint to_device(TPoint p, double s = ui_scale()) { return {to_device(p.X, s), to_device(p.Y, s)}; }
inline TPoint to_design(QPoint p, double s = ui_scale()) { return {to_design(p.x(), s), to_design(p.y(), s)}; }

}  // namespace lx::qt
