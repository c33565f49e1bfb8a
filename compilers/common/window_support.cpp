/*
 * Holds the helpers both compiler windows share. A backend fills the launcher slot during static
 * initialisation, and OpenProgramWindow then runs the window only when a display is also named.
 * MessagePump lets a long walk keep the message loop running by handing it only every Every-th
 * call. The remaining functions name and place controls, append to log lists, and draw the banner
 * and 16 x 16 glyphs pixel by pixel with a few integer line, disc and rectangle routines.
 */
#include "compilers/common/window_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "host/core/application.h"
#include "host/core/text_functions.h"

namespace lx {

// A function-local static is constructed on first use, so a backend that registers from another
// file's static initialiser finds it ready whatever order the files initialise in.
WindowLauncher& program_window_launcher() {
  static WindowLauncher launcher;
  return launcher;
}

// A variable that is set but empty counts as absent.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int OpenProgramWindow(const char* program, bool asked_for_gui, const char* usage, const std::string& help_file,
                      const std::function<TCustomForm*()>& make) {
  // Both a linked backend and a display are needed; the help file is set before the window runs so
  // the form can use it.
  if (program_window_launcher() && DisplayAvailable()) {
    Application().HelpFile = help_file;
    return program_window_launcher()(make);
  }
  // Status 2 only when the window was asked for explicitly; a plain call with no command prints
  // the usage and succeeds.
  if (asked_for_gui) {
    std::cerr << program << ": no display to show the window on\n";
    return 2;
  }
  std::cout << usage;
  return 0;
}

void MessagePump::operator()() {
  // An Every of 0 or less is treated as 1, so every call runs the messages; with 256, calls 256,
  // 512, 768 and so on do.
  if (++calls_ % std::uint64_t(std::max(1, Every)) == 0) Application().ProcessMessages();
}

void set_up_window(TCustomForm& form, const char* name, const char* caption, TBorderStyle border, TBorderIcons icons,
                   int client_width, int client_height, int help_context) {
  form.SetName(name);
  form.SetCaption(caption);
  form.SetBorderStyle(border);
  form.SetBorderIcons(icons);
  form.SetPosition(poScreenCenter);
  form.SetClientWidth(client_width);
  form.SetClientHeight(client_height);
  form.HelpContext = help_context;
}

TLabel* named_label(TComponent* owner, TWinControl* parent, const char* name, int left, int top, const char* caption,
                    TWinControl* focus) {
  TLabel* l = named_control<TLabel>(owner, parent, name, left, top, 0, 0);
  l->SetCaption(caption);
  if (focus) l->SetFocusControl(focus);
  return l;
}

TTimer* named_timer(TComponent* owner, const char* name, int interval, TNotifyEvent on_timer) {
  TTimer* t = new TTimer(owner);
  t->SetName(name);
  // Kept off so that it cannot tick before its owner enables it.
  t->SetEnabled(false);
  t->SetInterval(interval);
  t->OnTimer = std::move(on_timer);
  return t;
}

TOpenDialog* existing_file_dialog(TComponent* owner, const char* title, const char* filter, const char* default_ext) {
  auto* d = new TOpenDialog(owner);
  d->SetName("OpenDialog1");
  d->Title = title;
  d->Filter = filter;
  d->DefaultExt = default_ext;
  d->Options = {ofHideReadOnly, ofPathMustExist, ofFileMustExist};
  return d;
}

void use_log_font(TControl& log) {
  TFont fixed;
  fixed.SetName("Courier New");
  fixed.SetPitch(fpFixed);
  log.SetFont(fixed);
}

void AppendLogLine(TListBox& log, std::string_view line) {
  const int index = log.Items().Add(std::string(line));
  log.SetItemIndex(index);
  // Both divisors are held at 1 or more so that a zero height cannot divide by zero. Example:
  // client height 200 and item height 16 give 12 rows; item 20 with top index 5 is below row 16,
  // so the top becomes 9 and the item sits on the last visible row. The list only ever scrolls
  // down here.
  const int rows = std::max(1, log.ClientHeight() / std::max(1, log.ItemHeight()));
  if (index >= log.TopIndex() + rows) log.SetTopIndex(index - rows + 1);
}

void ForEachFileLine(std::string_view bytes, const std::function<void(std::string_view)>& each) {
  // The line's offset from ForEachLine is dropped, and nothing after the end-of-file mark is read.
  ForEachLine(BeforeEofMark(bytes), [&](std::string_view line, std::size_t) { each(line); });
}

namespace {

// Pixels of this colour are the ones shown through.
constexpr TColor kClear = clFuchsia;  // the see-through colour of the glyphs

// Bresenham's integer line with both endpoints drawn; dy is kept negative so a single error term
// serves every octant.
void line(TBitmap& b, int x0, int y0, int x1, int y1, TColor c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  for (int err = dx + dy;;) {
    b.SetPixel(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// A pixel is inside when its squared distance d is at most r squared, and on the rim when d is at
// least (r-1) squared: for r = 4, d from 9 to 16 is rim and below 9 is fill.
void disc(TBitmap& b, int cx, int cy, int r, TColor fill, TColor rim) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const int d = x * x + y * y;
      if (d <= r * r) b.SetPixel(cx + x, cy + y, d >= (r - 1) * (r - 1) ? rim : fill);
    }
}

// Half-open: column x1 and row y1 are not painted.
void fill(TBitmap& b, int x0, int y0, int x1, int y1, TColor c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) b.SetPixel(x, y, c);
}

TBitmap glyph_canvas() {
  TBitmap b(16, 16, kClear);
  b.Transparent = true;
  b.TransparentColor = kClear;
  return b;
}

}  // namespace

TBitmap compiler_banner() {
  constexpr int w = 440, h = 67;
  // Each row's colour climbs with y: row 0 is (10, 30, 90), row 66 is (32, 96, 156).
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)  // night blue at the top to teal at the bottom
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(10 + y / 3, 30 + y, 90 + y));
  // A letter graph lying on its side: a root, two levels that fan out, and ends that
  // share their last nodes, as a minimised graph does.
  struct P {
    int x, y;
  };
  const P root{250, 33};
  const P first[] = {{290, 14}, {290, 33}, {290, 52}};
  const P second[] = {{335, 10}, {335, 26}, {335, 42}, {335, 57}};
  const P ends[] = {{385, 20}, {385, 46}};
  const TColor edge = RGB(150, 200, 230);
  for (const P& p : first) line(b, root.x, root.y, p.x, p.y, edge);
  // first[i * 3 / 4] gives parents 0, 0, 1, 2 and ends[i / 2] gives 0, 0, 1, 1, so pairs of
  // second-level nodes share an end.
  for (int i = 0; i < 4; ++i) {
    line(b, first[i * 3 / 4].x, first[i * 3 / 4].y, second[i].x, second[i].y, edge);
    line(b, second[i].x, second[i].y, ends[i / 2].x, ends[i / 2].y, edge);
  }
  line(b, first[1].x, first[1].y, second[2].x, second[2].y, edge);
  // The discs go on after all the lines so that they cover the edges' ends.
  disc(b, root.x, root.y, 6, RGB(255, 210, 90), RGB(255, 255, 255));
  for (const P& p : first) disc(b, p.x, p.y, 4, RGB(120, 190, 255), RGB(230, 245, 255));
  for (const P& p : second) disc(b, p.x, p.y, 4, RGB(120, 190, 255), RGB(230, 245, 255));
  for (const P& p : ends) disc(b, p.x, p.y, 5, RGB(255, 120, 90), RGB(255, 230, 220));
  // A thin light rule along the bottom.
  fill(b, 0, h - 2, w, h, RGB(90, 170, 190));
  return b;
}

TBitmap open_file_glyph() {
  TBitmap b = glyph_canvas();
  const TColor dark = RGB(128, 96, 0), body = RGB(240, 200, 80), lid = RGB(255, 230, 140);
  fill(b, 1, 4, 7, 6, body);  // the tab
  line(b, 1, 3, 6, 3, dark);
  fill(b, 1, 5, 13, 14, body);  // the folder
  line(b, 0, 4, 0, 14, dark);
  line(b, 0, 14, 13, 14, dark);
  line(b, 13, 5, 13, 14, dark);
  line(b, 7, 5, 13, 5, dark);
  // The flap narrows upward: row 8 spans x 6 to 12 and row 13 spans x 3 to 15.
  for (int y = 8; y < 14; ++y) line(b, 3 + (14 - y) / 2, y, 15 - (14 - y) / 2, y, lid);  // the open flap
  line(b, 3, 8, 15, 8, dark);
  line(b, 15, 8, 13, 14, dark);
  return b;
}

TBitmap compile_glyph() {
  TBitmap b = glyph_canvas();
  const TColor dark = RGB(40, 60, 110), body = RGB(110, 150, 220);
  for (int i = 0; i < 8; ++i) {  // eight teeth around a wheel
    // Teeth sit every 45 degrees at radius 6; i = 0 gives x 14, y 8, and fill paints x 13 to 14, y
    // 7 to 8.
    const double a = i * 3.14159265358979 / 4;
    const int x = 8 + int(std::lround(6 * std::cos(a))), y = 8 + int(std::lround(6 * std::sin(a)));
    fill(b, x - 1, y - 1, x + 1, y + 1, dark);
  }
  disc(b, 8, 8, 5, body, dark);
  // With r = 2 only the centre pixel (d = 0) gets the clear fill; the rest is rim, which leaves a
  // one-pixel hole.
  disc(b, 8, 8, 2, kClear, dark);
  return b;
}

}  // namespace lx
