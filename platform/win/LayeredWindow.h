#pragma once
// Layered top-level windows: a whole-window alpha and colour key (SetLayeredWindowAttributes)
// or a picture with its own per-pixel alpha (UpdateLayeredWindow). The display composes them
// over the windows beneath.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;

constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// Both fail for a window without WS_EX_LAYERED, and for a window whose picture came from
// UpdateLayeredWindow (and the other way round), as the two ways exclude each other.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
// Takes the window's picture from `source` (a memory DC; its bitmap's fourth byte is the
// premultiplied alpha with AC_SRC_ALPHA) at `sourcePoint`, moves and sizes the window to
// `position` and `size` when given. `screenDc` is not used.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screenDc, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

// How the display shows a top-level window.
struct LayeredLook {
  bool layered = false;
  bool set = false;  // attributes or a picture were given; until then a layered window shows nothing
  DWORD flags = 0;  // LWA_* for attributes, ULW_* for a picture
  COLORREF key = 0;
  BYTE alpha = 255;
  // The picture of UpdateLayeredWindow, premultiplied ARGB (a new reference the caller
  // releases), or null when the window shows its ordinary surface.
  cairo_surface_t* picture = nullptr;
};
LayeredLook GetLayeredLook(HWND hwnd);
