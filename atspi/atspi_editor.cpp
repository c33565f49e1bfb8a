// The stand-in control for another program's text field: each edit-control message is
// answered by the field's Text, EditableText and Component interfaces on the
// accessibility bus.
#include "atspi/atspi_editor.h"

#include <atspi/atspi.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "host/core/code_page.h"
#include "host/ui/edit_controls.h"
#include "host/ui/widgetset.h"

namespace lx::atspi {

namespace {

// Calls on the bus wait at most this long, so a program that hangs does not hang us.
constexpr int kCallTimeoutMs = 3000;
// Text read from the field is reused this long: one parser step sends several messages.
constexpr auto kTextFresh = std::chrono::milliseconds(100);
// A search of the desktop gives up after this many objects.
constexpr int kSearchLimit = 20000;

bool init() {
  static const bool ok = [] {
    if (atspi_init() < 0) return false;
    atspi_set_timeout(kCallTimeoutMs, kCallTimeoutMs);
    return true;
  }();
  return ok;
}

// Frees a GError, telling whether there was one.
bool failed(GError*& error) {
  if (!error) return false;
  g_error_free(error);
  error = nullptr;
  return true;
}

std::string take_string(gchar* s) {
  std::string out = s ? s : "";
  g_free(s);
  return out;
}

bool has_state(AtspiAccessible* a, AtspiStateType state) {
  AtspiStateSet* set = atspi_accessible_get_state_set(a);
  if (!set) return false;
  const bool has = atspi_state_set_contains(set, state);
  g_object_unref(set);
  return has;
}

bool has_text(AtspiAccessible* a) {
  AtspiText* t = atspi_accessible_get_text_iface(a);
  if (!t) return false;
  g_object_unref(t);
  return true;
}

// A text field: an object with the Text interface. Whether its text can be changed is
// asked later (Editable), so that a read-only field is found, and refused by name.
bool is_text_field(AtspiAccessible* a) { return has_text(a); }

// Walks the applications of the desktop other than this process, depth first over
// showing objects; returns the first object match accepts (with a reference), and the
// name of its application.
AtspiAccessible* search(const std::function<bool(AtspiAccessible*)>& app_matches,
                        const std::function<bool(AtspiAccessible*)>& match, std::string& app_name) {
  if (!init()) return nullptr;
  GError* error = nullptr;
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return nullptr;
  atspi_accessible_clear_cache(desktop);
  int visited = 0;
  std::function<AtspiAccessible*(AtspiAccessible*, int)> walk = [&](AtspiAccessible* a, int depth) -> AtspiAccessible* {
    if (++visited > kSearchLimit || depth > 64) return nullptr;
    if (match(a)) return static_cast<AtspiAccessible*>(g_object_ref(a));
    const int n = atspi_accessible_get_child_count(a, &error);
    if (failed(error)) return nullptr;
    for (int i = 0; i < n; ++i) {
      AtspiAccessible* c = atspi_accessible_get_child_at_index(a, i, &error);
      if (failed(error) || !c) continue;
      AtspiAccessible* found = has_state(c, ATSPI_STATE_SHOWING) ? walk(c, depth + 1) : nullptr;
      g_object_unref(c);
      if (found) return found;
    }
    return nullptr;
  };
  AtspiAccessible* found = nullptr;
  const int apps = atspi_accessible_get_child_count(desktop, &error);
  if (failed(error)) {
    g_object_unref(desktop);
    return nullptr;
  }
  for (int i = 0; i < apps && !found; ++i) {
    AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
    if (failed(error) || !app) continue;
    const guint pid = atspi_accessible_get_process_id(app, &error);
    const bool own = !failed(error) && pid == guint(::getpid());
    if (!own && app_matches(app)) {
      const int n = atspi_accessible_get_child_count(app, &error);
      for (int k = 0; !failed(error) && k < n && !found; ++k) {
        AtspiAccessible* window = atspi_accessible_get_child_at_index(app, k, &error);
        if (failed(error) || !window) continue;
        found = walk(window, 0);
        g_object_unref(window);
      }
      if (found) app_name = take_string(atspi_accessible_get_name(app, &error));
      failed(error);
    }
    g_object_unref(app);
  }
  g_object_unref(desktop);
  return found;
}

}  // namespace

bool Available() {
  if (!init()) return false;
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return false;
  GError* error = nullptr;
  atspi_accessible_get_child_count(desktop, &error);
  g_object_unref(desktop);
  return !failed(error);
}

struct AtspiEditor::Impl {
  explicit Impl(AtspiAccessible* a, std::string app)
      : object(a),
        text(atspi_accessible_get_text_iface(a)),
        editable(atspi_accessible_get_editable_text_iface(a)),
        component(atspi_accessible_get_component_iface(a)),
        app_name(std::move(app)) {
    GError* error = nullptr;
    if (AtspiAccessible* program = atspi_accessible_get_application(a, &error)) {
      qt = take_string(atspi_accessible_get_toolkit_name(program, &error)) == "Qt";
      g_object_unref(program);
    }
    failed(error);
  }
  ~Impl() {
    for (void* p : {static_cast<void*>(text), static_cast<void*>(editable), static_cast<void*>(component)})
      if (p) g_object_unref(p);
    g_object_unref(object);
  }

  // The field's text now: chars as the program holds them, bytes one per character.
  void refresh() {
    const auto now = std::chrono::steady_clock::now();
    if (fresh && now - fetched < kTextFresh) return;
    chars.clear();
    bytes.clear();
    starts.assign(1, 0);
    GError* error = nullptr;
    const std::string utf8 = text ? take_string(atspi_text_get_text(text, 0, -1, &error)) : std::string();
    if (failed(error)) gone = true;
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t cp = 0;
      const std::size_t used = DecodeUtf8(utf8, i, cp);
      if (used == 0) cp = 0xFFFD;  // a malformed byte: one character that is no letter
      i += std::max<std::size_t>(used, 1);
      chars.push_back(cp);
      bytes.push_back(Cp1252CharOrLetter(cp));
      if (cp == U'\n') starts.push_back(int(bytes.size()));
    }
    fresh = true;
    fetched = now;
  }
  void forget() { fresh = false; }

  int length() { return (refresh(), int(bytes.size())); }
  int line_count() { return (refresh(), gone ? 0 : int(starts.size())); }
  int line_of(int pos) {
    refresh();
    pos = std::clamp(pos, 0, int(bytes.size()));
    return int(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
  }
  int line_start(int line) {
    return (refresh(), line >= 0 && line < int(starts.size()) ? starts[std::size_t(line)] : -1);
  }
  std::string_view line(int n) {
    const int start = line_start(n);
    if (start < 0) return {};
    int end = n + 1 < int(starts.size()) ? starts[std::size_t(n + 1)] - 1 : int(bytes.size());
    return std::string_view(bytes).substr(std::size_t(start), std::size_t(end - start));
  }

  std::pair<int, int> selection() {
    GError* error = nullptr;
    if (!text) return {0, 0};
    int start = -1, end = -1;
    if (atspi_text_get_n_selections(text, &error) > 0 && !failed(error)) {
      AtspiRange* r = atspi_text_get_selection(text, 0, &error);
      if (!failed(error) && r) {
        start = std::min(r->start_offset, r->end_offset);
        end = std::max(r->start_offset, r->end_offset);
      }
      g_free(r);
    }
    failed(error);
    if (start < 0 || start == end) {
      start = end = atspi_text_get_caret_offset(text, &error);
      if (failed(error) || start < 0) start = end = 0;
    }
    return {start, end};
  }

  void select(int start, int end) {
    if (!text) return;
    const int n = length();
    if (start < 0) {  // no selection; the caret stays
      const int caret = selection().second;
      start = end = caret;
    }
    if (end < 0 || end > n) end = n;
    start = std::min(start, n);
    GError* error = nullptr;
    const int selections = atspi_text_get_n_selections(text, &error);
    failed(error);
    if (start == end) {
      for (int i = selections - 1; i >= 0; --i) {
        atspi_text_remove_selection(text, i, &error);
        failed(error);
      }
      atspi_text_set_caret_offset(text, start, &error);
    } else if (selections > 0) {
      atspi_text_set_selection(text, 0, std::min(start, end), std::max(start, end), &error);
    } else {
      atspi_text_add_selection(text, std::min(start, end), std::max(start, end), &error);
    }
    failed(error);
  }

  bool editable_now() {
    atspi_accessible_clear_cache(object);
    return editable && has_state(object, ATSPI_STATE_EDITABLE) && !has_state(object, ATSPI_STATE_READ_ONLY);
  }

  void replace_selection(std::string_view replacement) {
    forget();                     // whatever happens, the text is read afresh next
    if (!editable_now()) return;  // a read-only (or vanished) field is never changed
    refresh();
    const auto [start, end] = selection();
    const int n = int(bytes.size());
    const int a = std::clamp(start, 0, n), b = std::clamp(end, a, n);
    // Text with stand-in bytes is remembered as the program held it, so that putting
    // it back (Undo Last) writes the characters themselves.
    std::string removed = bytes.substr(std::size_t(a), std::size_t(b - a));
    if (removed.find_first_of(std::string{kUnmappedChar, kUnmappedLetter}) != std::string::npos)
      originals[removed] = chars.substr(std::size_t(a), std::size_t(b - a));
    std::string utf8;
    const auto original = originals.find(std::string(replacement));
    if (original != originals.end()) {
      for (char32_t cp : original->second) AppendUtf8(utf8, cp);
    } else {
      utf8 = Cp1252ToUtf8(replacement);
    }
    GError* error = nullptr;
    if (b > a) atspi_editable_text_delete_text(editable, a, b, &error);
    failed(error);
    // The length of the text inserted: the bus says bytes, and GTK takes it so, but Qt
    // cuts (or pads with zeros) to that many UTF-16 units.
    std::size_t units = 0;
    for (const char c : utf8) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    const int length = int(qt ? units : utf8.size());
    if (!utf8.empty()) atspi_editable_text_insert_text(editable, a, utf8.c_str(), length, &error);
    failed(error);
    forget();
    const int caret = a + int(replacement.size());
    atspi_text_set_caret_offset(text, caret, &error);
    failed(error);
  }

  // The bus tells screen positions in the desktop's pixels; the host's controls (the
  // dialog placed beside the word) may be laid out in pixels of their own.
  static TPoint to_host(int x, int y) { return WidgetSet().FromDesktopPixels(TPoint{x, y}); }

  TRect screen_extents() {
    TRect r{};
    if (!component) return r;
    GError* error = nullptr;
    AtspiRect* e = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    if (!failed(error) && e) {
      const TPoint a = to_host(e->x, e->y), b = to_host(e->x + e->width, e->y + e->height);
      r = TRect{a.X, a.Y, b.X, b.Y};
    }
    g_free(e);
    return r;
  }

  // Screen point of the top-left of character pos; the end of the text is after the last
  // character.
  TPoint char_point(int pos) {
    const int n = length();
    const TRect field = screen_extents();
    if (!text || n == 0) return {field.Left, field.Top};
    const bool after_end = pos >= n;
    GError* error = nullptr;
    AtspiRect* e = atspi_text_get_character_extents(text, std::clamp(pos, 0, n - 1), ATSPI_COORD_TYPE_SCREEN, &error);
    TPoint p{field.Left, field.Top};
    if (!failed(error) && e) p = to_host(e->x + (after_end ? e->width : 0), e->y);
    g_free(e);
    return p;
  }

  AtspiAccessible* object;
  AtspiText* text;
  AtspiEditableText* editable;
  AtspiComponent* component;
  std::string app_name;
  bool qt = false;  // the program is a Qt program
  std::u32string chars;
  std::string bytes;
  std::vector<int> starts;  // of the lines
  bool fresh = false;
  bool gone = false;
  std::chrono::steady_clock::time_point fetched;
  std::map<std::string, std::u32string> originals;
};

std::unique_ptr<AtspiEditor> AtspiEditor::Focused() {
  std::string app;
  AtspiAccessible* a =
      search([](AtspiAccessible*) { return true; },
             [](AtspiAccessible* x) { return has_state(x, ATSPI_STATE_FOCUSED) && is_text_field(x); }, app);
  if (!a) return nullptr;
  return std::unique_ptr<AtspiEditor>(new AtspiEditor(std::make_unique<Impl>(a, app)));
}

std::unique_ptr<AtspiEditor> AtspiEditor::Find(std::string_view app_name, std::string_view field) {
  std::string app;
  GError* error = nullptr;
  AtspiAccessible* a = search(
      [&](AtspiAccessible* x) {
        return app_name.empty() || take_string(atspi_accessible_get_name(x, &error)) == app_name || failed(error);
      },
      [&](AtspiAccessible* x) {
        const bool named = take_string(atspi_accessible_get_name(x, &error)) == field;
        return !failed(error) && named && is_text_field(x);
      },
      app);
  if (!a) return nullptr;
  return std::unique_ptr<AtspiEditor>(new AtspiEditor(std::make_unique<Impl>(a, app)));
}

AtspiEditor::AtspiEditor(std::unique_ptr<Impl> impl) : TWinControl(nullptr), impl_(std::move(impl)) {
  const TRect r = impl_->screen_extents();
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  HandleNeeded();
}

AtspiEditor::~AtspiEditor() = default;

bool AtspiEditor::Alive() const {
  GError* error = nullptr;
  atspi_accessible_clear_cache(impl_->object);
  atspi_accessible_get_role(impl_->object, &error);
  return !failed(error) && !has_state(impl_->object, ATSPI_STATE_DEFUNCT);
}

bool AtspiEditor::Editable() const { return impl_->editable_now(); }

std::string AtspiEditor::Utf8Text() const {
  impl_->forget();
  impl_->refresh();
  std::string out;
  for (char32_t cp : impl_->chars) AppendUtf8(out, cp);
  return out;
}

std::string AtspiEditor::Description() const {
  GError* error = nullptr;
  std::string name = take_string(atspi_accessible_get_name(impl_->object, &error));
  failed(error);
  return impl_->app_name + ": " + (name.empty() ? "text field" : name);
}

TPoint AtspiEditor::ClientOrigin() const {
  const TRect r = impl_->screen_extents();
  return {r.Left, r.Top};
}

namespace {
int int_of(WPARAM w) { return int(std::intptr_t(w)); }
int int_of(LPARAM l) { return int(l); }
}  // namespace

void AtspiEditor::WndProc(TMessage& m) {
  Impl& f = *impl_;
  switch (m.Msg) {
    case WM_GETTEXTLENGTH: m.Result = f.length(); return;
    case EM_GETSEL: {
      const auto [start, end] = f.selection();
      if (m.WParam) *reinterpret_cast<std::uint32_t*>(m.WParam) = std::uint32_t(start);
      if (m.LParam) *reinterpret_cast<std::uint32_t*>(m.LParam) = std::uint32_t(end);
      m.Result = start > 0xFFFF || end > 0xFFFF ? -1 : make_long(start, end);
      return;
    }
    case EM_SETSEL: f.select(int_of(m.WParam), int_of(m.LParam)); return;
    case EM_REPLACESEL:
      f.replace_selection(m.LParam ? std::string_view(reinterpret_cast<const char*>(m.LParam)) : std::string_view());
      return;
    case EM_LINEFROMCHAR: {
      const int pos = int_of(m.WParam);
      m.Result = f.line_of(pos == -1 ? f.selection().first : pos);
      return;
    }
    case EM_LINEINDEX: {
      const int line = int_of(m.WParam);
      m.Result = f.line_start(line == -1 ? f.line_of(f.selection().second) : line);
      return;
    }
    case EM_GETLINE: {
      if (m.LParam == 0) return;
      const std::string_view s = f.line(int_of(m.WParam));
      char* buffer = reinterpret_cast<char*>(m.LParam);
      std::uint16_t size = 0;
      std::memcpy(&size, buffer, sizeof size);
      const std::size_t n = std::min<std::size_t>(s.size(), size);
      if (n > 0) std::memcpy(buffer, s.data(), n);
      m.Result = LRESULT(n);
      return;
    }
    case EM_GETLINECOUNT: m.Result = f.line_count(); return;
    case EM_LINELENGTH: {
      const int pos = int_of(m.WParam);
      m.Result = pos < 0 || pos > f.length() ? 0 : LRESULT(f.line(f.line_of(pos)).size());
      return;
    }
    case EM_GETFIRSTVISIBLELINE: m.Result = 0; return;
    case EM_LINESCROLL: {
      // The program scrolls the selected word into view itself, where it can.
      if (!f.text) return;
      const auto [start, end] = f.selection();
      GError* error = nullptr;
      atspi_text_scroll_substring_to(f.text, start, end, ATSPI_SCROLL_ANYWHERE, &error);
      failed(error);
      m.Result = 1;
      return;
    }
    case EM_POSFROMCHAR: {  // the point record form
      if (m.WParam == 0) return;
      const TPoint p = ScreenToClient(f.char_point(int_of(m.LParam)));
      *reinterpret_cast<TPointL*>(m.WParam) = TPointL{p.X, p.Y};
      return;
    }
    default: TWinControl::WndProc(m);
  }
}

}  // namespace lx::atspi
