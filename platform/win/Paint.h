#pragma once
// Invalid regions and painting. Every top-level window owns a surface the size of its window;
// child windows paint into their top-level window's surface, clipped and offset to themselves.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Styles.h"
#include "platform/win/WinTypes.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;     // TRUE when WM_ERASEBKGND left the background to the painter
  RECT rcPaint;    // bounds of the area to paint, client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// GetDC(NULL) gives a DC on a picture of the screen as the display shows it when the DC's
// pixels are first drawn on or read (GetPixel reads the colour there; the resolution and text
// measurement take no picture), or on nothing when the display cannot tell; drawing on it
// shows nowhere.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
