/*
 * Implements colour lookup, fonts, bitmaps and the recording canvas. Each TFont setter changes one
 * field of its data and calls OnChange only when the value actually changes. A bitmap stores its
 * pixels row by row in one vector and can be loaded from a program-wide map of named resources
 * keyed in upper case. Each canvas drawing call appends one TCanvasOp holding the brush, pen and
 * font colours in effect, and text is measured through the widgetset.
 */
#include "host/ui/graphics.h"

#include <algorithm>

#include "host/core/code_page.h"
#include "host/ui/widgetset.h"

namespace lx {

// System colours, those with the top bit set, are resolved by the widgetset; RGB values pass
// through unchanged.
TColor ColorToRGB(TColor color) { return is_system_color(color) ? WidgetSet().SystemColor(color) : color; }

// ---- Font -------------------------------------------------------------------------------

TFont& TFont::operator=(const TFont& other) {
  // Copies only the data and keeps this font's own OnChange, which is called only when the data
  // differs.
  if (this != &other && !(data_ == other.data_)) {
    data_ = other.data_;
    changed();
  }
  return *this;
}

void TFont::changed() {
  if (OnChange) OnChange(*this);
}

void TFont::SetName(const std::string& name) {
  if (name == data_.name) return;
  data_.name = name;
  changed();
}

// Points and pixels convert with rounding, as 96 pixels make an inch of 72 points.
int TFont::Size() const {
  const int px = pixel_height();
  // Rounds to the nearest point: a Height of -11 gives (11*72+48)/96 = 8. A negative Height yields
  // a positive Size, and a positive Height yields a negative Size.
  const int pt = (px * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
  return data_.height < 0 ? pt : -pt;
}

void TFont::SetSize(int points) {
  // The reverse rounding adds half of 72: a Size of 8 gives (8*96+36)/72 = 11, so Height becomes
  // -11. A negative Size gives a positive Height.
  const int magnitude = ((points < 0 ? -points : points) * kPixelsPerInch + 36) / 72;
  SetHeight(points < 0 ? magnitude : -magnitude);
}

void TFont::SetHeight(int pixels) {
  if (pixels == data_.height) return;
  data_.height = pixels;
  changed();
}

void TFont::SetColor(TColor color) {
  if (color == data_.color) return;
  data_.color = color;
  changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == data_.style) return;
  data_.style = style;
  changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == data_.pitch) return;
  data_.pitch = pitch;
  changed();
}

void TFont::SetCharset(int charset) {
  if (charset == data_.charset) return;
  data_.charset = charset;
  changed();
}

void TFont::Assign(const TPersistent& source) {
  if (const auto* f = dynamic_cast<const TFont*>(&source)) {
    *this = *f;
    return;
  }
  TPersistent::Assign(source);
}

// ---- Bitmap -----------------------------------------------------------------------------

namespace {
std::map<std::string, TBitmap>& bitmap_resources() {
  static std::map<std::string, TBitmap> resources;
  return resources;
}
}  // namespace

TBitmap::TBitmap(int width, int height, TColor fill) {
  SetSize(width, height);
  // SetSize fills every pixel with white first; the fill colour then overwrites all of them.
  std::fill(pixels_.begin(), pixels_.end(), fill);
}

void TBitmap::SetSize(int width, int height) {
  // Negative sizes become 0. The old pixels are discarded, not kept or scaled, and every pixel is
  // reset to white.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(std::size_t(width_) * std::size_t(height_), clWhite);
}

TColor TBitmap::Pixel(int x, int y) const {
  // Reads outside the grid give clNone; writes outside it are ignored below.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
  return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = color;
}

void TBitmap::LoadFromResourceName(const std::string& name) {
  // Names are upper-cased both when registered and when looked up, so the lookup ignores case.
  const auto it = bitmap_resources().find(AnsiUpperCase(name));
  if (it == bitmap_resources().end()) throw EResNotFound("Resource " + name + " not found");
  *this = it->second;
  resource_ = name;
}

void TBitmap::Assign(const TPersistent& source) {
  if (const auto* b = dynamic_cast<const TBitmap*>(&source)) {
    *this = *b;
    return;
  }
  TPersistent::Assign(source);
}

void register_bitmap_resource(const std::string& name, const TBitmap& bitmap) {
  // Registering a name again replaces the earlier bitmap.
  bitmap_resources()[AnsiUpperCase(name)] = bitmap;
}

// ---- Canvas -----------------------------------------------------------------------------

TCanvasOp TCanvas::op(TCanvasOpKind kind) const {
  // Every operation starts from the struct's defaults, clNone colours and empty text, before its
  // own fields are set.
  TCanvasOp o{};
  o.Kind = kind;
  return o;
}

void TCanvas::FillRect(const TRect& r) {
  TCanvasOp o = op(TCanvasOpKind::FillRect);
  o.Rect = r;
  o.BrushColor = Brush.Color;
  ops_.push_back(std::move(o));
}

void TCanvas::FrameRect(const TRect& r) {
  TCanvasOp o = op(TCanvasOpKind::FrameRect);
  o.Rect = r;
  o.BrushColor = Brush.Color;
  ops_.push_back(std::move(o));
}

void TCanvas::Rectangle(const TRect& r) {
  TCanvasOp o = op(TCanvasOpKind::Rectangle);
  o.Rect = r;
  // A clear brush or pen is recorded as clNone, meaning no fill or no outline.
  o.BrushColor = Brush.Style == bsClear ? clNone : Brush.Color;
  o.PenColor = Pen.Style == psClear ? clNone : Pen.Color;
  o.PenWidth = Pen.Width;
  ops_.push_back(std::move(o));
}

void TCanvas::LineTo(int x, int y) {
  TCanvasOp o = op(TCanvasOpKind::Line);
  o.Point = PenPos;
  o.To = {x, y};
  o.PenColor = Pen.Color;
  o.PenWidth = Pen.Width;
  ops_.push_back(std::move(o));
  // The pen ends at the line's end, so consecutive LineTo calls chain into a polyline.
  PenPos = {x, y};
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  TCanvasOp o = op(TCanvasOpKind::TextOut);
  o.Point = {x, y};
  o.Text = std::string(text);
  // The recorded rect spans the measured text, and the pen then moves to the text's right end at
  // the same y.
  o.Rect = {x, y, x + TextWidth(text), y + TextHeight(text)};
  o.BrushColor = Brush.Style == bsClear ? clNone : Brush.Color;
  o.FontColor = Font.Color();
  ops_.push_back(std::move(o));
  PenPos = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& clip, int x, int y, std::string_view text) {
  // Unlike TextOut, TextRect leaves the pen position unchanged.
  TCanvasOp o = op(TCanvasOpKind::TextRect);
  o.Rect = clip;
  o.Point = {x, y};
  o.Text = std::string(text);
  o.BrushColor = Brush.Style == bsClear ? clNone : Brush.Color;
  o.FontColor = Font.Color();
  ops_.push_back(std::move(o));
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  TCanvasOp o = op(TCanvasOpKind::Draw);
  o.Point = {x, y};
  o.Rect = {x, y, x + bitmap.Width(), y + bitmap.Height()};
  o.Bitmap = bitmap.ResourceName();
  // The bitmap is copied, so the record keeps the picture as it was drawn even if the bitmap
  // changes later.
  o.Image = std::make_shared<const TBitmap>(bitmap);
  ops_.push_back(std::move(o));
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  TCanvasOp o = op(TCanvasOpKind::StretchDraw);
  o.Rect = r;
  o.Point = {r.Left, r.Top};
  o.Bitmap = bitmap.ResourceName();
  o.Image = std::make_shared<const TBitmap>(bitmap);
  ops_.push_back(std::move(o));
}

int TCanvas::TextWidth(std::string_view text) const { return WidgetSet().TextWidth(Font, text); }

// The height depends on the font alone; the text is ignored.
int TCanvas::TextHeight(std::string_view) const { return WidgetSet().TextHeight(Font); }

}  // namespace lx
