// Colours, fonts, pens, brushes, bitmaps and the canvas controls draw on.
//
// A canvas records what is drawn on it, operation by operation, with the colours in
// effect: tests read the record, and a windowed backend replays it on a real surface.
// Text is measured through the widgetset (widgetset.h), so the headless widgetset's
// fixed metrics and a real backend's font metrics both reach layout code the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/components.h"
#include "host/core/enum_set.h"
#include "host/core/geometry.h"

namespace lx {

// An RGB colour (red in the low byte) or, with the top bit set, a system colour whose
// value the widgetset supplies.
using TColor = std::int32_t;

constexpr TColor RGB(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr TColor system_color(int index) { return TColor(0x80000000u | unsigned(index)); }
constexpr bool is_system_color(TColor c) { return (std::uint32_t(c) & 0x80000000u) != 0; }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clGreen = RGB(0, 128, 0);
inline constexpr TColor clOlive = RGB(128, 128, 0);
inline constexpr TColor clNavy = RGB(0, 0, 128);
inline constexpr TColor clPurple = RGB(128, 0, 128);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clGray = RGB(128, 128, 128);
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clLime = RGB(0, 255, 0);
inline constexpr TColor clYellow = RGB(255, 255, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clFuchsia = RGB(255, 0, 255);
inline constexpr TColor clAqua = RGB(0, 255, 255);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor clWindow = system_color(5);
inline constexpr TColor clWindowText = system_color(8);
inline constexpr TColor clHighlight = system_color(13);
inline constexpr TColor clHighlightText = system_color(14);
inline constexpr TColor clBtnFace = system_color(15);
inline constexpr TColor clBtnShadow = system_color(16);
inline constexpr TColor clGrayText = system_color(17);
inline constexpr TColor clBtnText = system_color(18);
inline constexpr TColor clBtnHighlight = system_color(20);
inline constexpr TColor cl3DDkShadow = system_color(21);
inline constexpr TColor cl3DLight = system_color(22);

// The RGB value of a colour; system colours are asked of the widgetset.
TColor ColorToRGB(TColor color);

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle, std::uint8_t>;
enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

inline constexpr int kPixelsPerInch = 96;

// A font. Size is in points; Height in pixels, negative for the height of the characters
// themselves (as stored forms give it): Size 8 is Height -11 at 96 pixels per inch.
class TFont : public TPersistent {
 public:
  TFont() = default;
  TFont(const TFont& other) : TPersistent(), data_(other.data_) {}
  TFont& operator=(const TFont& other);

  const std::string& Name() const { return data_.name; }
  void SetName(const std::string& name);
  int Size() const;
  void SetSize(int points);
  int Height() const { return data_.height; }
  void SetHeight(int pixels);
  TColor Color() const { return data_.color; }
  void SetColor(TColor color);
  TFontStyles Style() const { return data_.style; }
  void SetStyle(TFontStyles style);
  TFontPitch Pitch() const { return data_.pitch; }
  void SetPitch(TFontPitch pitch);
  int Charset() const { return data_.charset; }
  void SetCharset(int charset);

  // Height of the characters in pixels (the magnitude of Height).
  int pixel_height() const { return data_.height < 0 ? -data_.height : data_.height; }

  void Assign(const TPersistent& source) override;
  bool operator==(const TFont& other) const { return data_ == other.data_; }

  // Called after every change.
  std::function<void(TFont&)> OnChange;

 private:
  struct Data {
    std::string name = "MS Sans Serif";
    int height = -11;
    TColor color = clWindowText;
    TFontStyles style;
    TFontPitch pitch = fpDefault;
    int charset = 1;
    bool operator==(const Data&) const = default;
  };
  void changed();
  Data data_;
};

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psClear };
struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

// A picture: a grid of colours, row by row from the top. A bitmap can come from the
// program's named resources (register_bitmap_resource); an image that holds several
// pictures side by side is cut by the control that shows it (a speed button's glyphs).
class TBitmap : public TPersistent {
 public:
  TBitmap() = default;
  TBitmap(int width, int height, TColor fill = clWhite);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  void SetSize(int width, int height);
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  // The colour drawn as see-through, when Transparent is set.
  bool Transparent = false;
  TColor TransparentColor = clNone;
  // The resource it was loaded from, if any.
  const std::string& ResourceName() const { return resource_; }

  // Loads a registered resource; EResNotFound when there is none of that name.
  void LoadFromResourceName(const std::string& name);
  void Assign(const TPersistent& source) override;

 private:
  int width_ = 0, height_ = 0;
  std::vector<TColor> pixels_;
  std::string resource_;
};

// A named picture resource of the program (names compared without regard to case).
void register_bitmap_resource(const std::string& name, const TBitmap& bitmap);

class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

enum class TCanvasOpKind : std::uint8_t { FillRect, FrameRect, Rectangle, Line, TextOut, TextRect, Draw, StretchDraw };

// One recorded drawing operation with the colours in effect when it was drawn.
struct TCanvasOp {
  TCanvasOpKind Kind;
  TRect Rect;    // the area filled, framed, clipped or drawn into
  TPoint Point;  // text origin, line start, or bitmap origin
  TPoint To;     // line end
  std::string Text;
  TColor BrushColor = clNone;  // clNone: not filled
  TColor PenColor = clNone;
  int PenWidth = 0;
  TColor FontColor = clNone;
  std::string Bitmap;                    // resource name of the bitmap drawn
  std::shared_ptr<const TBitmap> Image;  // the bitmap drawn, as it was then
};

class TCanvas : public TPersistent {
 public:
  TFont Font;
  TBrush Brush;
  TPen Pen;
  TPoint PenPos;

  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);  // a one-pixel frame in the brush colour
  void Rectangle(const TRect& r);  // outline with the pen, filled with the brush
  void Rectangle(int x1, int y1, int x2, int y2) { Rectangle(TRect{x1, y1, x2, y2}); }
  void MoveTo(int x, int y) { PenPos = {x, y}; }
  void LineTo(int x, int y);
  void TextOut(int x, int y, std::string_view text);
  void TextRect(const TRect& clip, int x, int y, std::string_view text);
  void Draw(int x, int y, const TBitmap& bitmap);
  void StretchDraw(const TRect& r, const TBitmap& bitmap);

  int TextWidth(std::string_view text) const;
  int TextHeight(std::string_view text) const;

  // What was drawn since the last clear, in order.
  const std::vector<TCanvasOp>& Operations() const { return ops_; }
  void clear_operations() { ops_.clear(); }

 private:
  TCanvasOp op(TCanvasOpKind kind) const;
  std::vector<TCanvasOp> ops_;
};

}  // namespace lx
