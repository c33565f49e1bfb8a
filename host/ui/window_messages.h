// Numbered window messages. Every control answers messages through Perform (delivered to
// the control object directly) and, once it has a window, through SendMessage to its
// handle (delivered through the window system); the text controls answer the standard
// edit-control messages by their numbers (textcontrols.h). PostMessage queues a message
// that the application's message loop delivers later.
#pragma once
#include <cstdint>

namespace lx {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
// A window: 0 is none.
using THandle = std::uintptr_t;

struct TMessage {
  std::uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Window text.
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;  // lParam: zero-terminated text
inline constexpr std::uint32_t WM_GETTEXT = 0x000D;  // wParam: buffer size, lParam: buffer
inline constexpr std::uint32_t WM_GETTEXTLENGTH = 0x000E;
// The first message number free for programs' own messages.
inline constexpr std::uint32_t WM_USER = 0x0400;

// Edit controls.
inline constexpr std::uint32_t EM_GETSEL = 0x00B0;
inline constexpr std::uint32_t EM_SETSEL = 0x00B1;
inline constexpr std::uint32_t EM_GETRECT = 0x00B2;
inline constexpr std::uint32_t EM_LINESCROLL = 0x00B6;
inline constexpr std::uint32_t EM_SCROLLCARET = 0x00B7;
inline constexpr std::uint32_t EM_GETMODIFY = 0x00B8;
inline constexpr std::uint32_t EM_SETMODIFY = 0x00B9;
inline constexpr std::uint32_t EM_GETLINECOUNT = 0x00BA;
inline constexpr std::uint32_t EM_LINEINDEX = 0x00BB;
inline constexpr std::uint32_t EM_LINELENGTH = 0x00C1;
inline constexpr std::uint32_t EM_REPLACESEL = 0x00C2;
inline constexpr std::uint32_t EM_GETLINE = 0x00C4;
inline constexpr std::uint32_t EM_LIMITTEXT = 0x00C5;
inline constexpr std::uint32_t EM_CANUNDO = 0x00C6;
inline constexpr std::uint32_t EM_UNDO = 0x00C7;
inline constexpr std::uint32_t EM_LINEFROMCHAR = 0x00C9;
inline constexpr std::uint32_t EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr std::uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr std::uint32_t EM_SETREADONLY = 0x00CF;
inline constexpr std::uint32_t EM_POSFROMCHAR = 0x00D6;
inline constexpr std::uint32_t EM_CHARFROMPOS = 0x00D7;

// Host-internal: a form asked to be freed once the current event is over.
inline constexpr std::uint32_t CM_RELEASE = 0xB000 + 33;

// Sends a message to a window and returns its answer; 0 when there is no such window.
LRESULT SendMessage(THandle window, std::uint32_t msg, WPARAM wparam, LPARAM lparam);
// Queues a message for the window; the message loop delivers it unless the window has
// gone by then. False when there is no such window.
bool PostMessage(THandle window, std::uint32_t msg, WPARAM wparam, LPARAM lparam);

// Packs two 16-bit values the way edit-control answers do: low word first.
constexpr LRESULT make_long(int low, int high) {
  return LRESULT(std::int32_t(std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16)));
}

}  // namespace lx
