#pragma once
// Icons and cursors made from bitmaps, copies of images, and drawing icons.
//
// An icon keeps its own copies of a colour bitmap (a 32-bit DIB section, so that its alpha
// survives) and of a mask (white where the icon is transparent). Handles are never reused, so
// a destroyed icon's handle stays unknown for ever. HCURSOR is the same handle type: a cursor
// is an icon whose fIcon is FALSE.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

struct ICONINFO {
  BOOL fIcon;       // TRUE for an icon, FALSE for a cursor
  DWORD xHotspot;   // a cursor's hot spot; an icon's is its centre
  DWORD yHotspot;
  HBITMAP hbmMask;  // white where transparent
  HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

// Image types of CopyImage and LoadImage.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;

// Flags of CopyImage and LoadImage. The others (LR_MONOCHROME, LR_COPYRETURNORG,
// LR_COPYDELETEORG, LR_LOADFROMFILE, LR_LOADTRANSPARENT…) are not carried out: a call that
// asks for one fails.
constexpr UINT LR_DEFAULTCOLOR = 0x00000000;
constexpr UINT LR_DEFAULTSIZE = 0x00000040;      // icons and cursors: 0 means the system size
constexpr UINT LR_CREATEDIBSECTION = 0x00002000;  // bitmaps: a DIB section, not a device bitmap
constexpr UINT LR_SHARED = 0x00008000;           // LoadImage of icons and cursors only

// DrawIconEx flags.
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_COMPAT = 0x0004;
constexpr UINT DI_DEFAULTSIZE = 0x0008;

// The caller keeps its bitmaps; the icon holds copies. Both bitmaps are required and must be
// of one size (icons from a monochrome mask alone are not made).
HICON CreateIconIndirect(PICONINFO info);
BOOL DestroyIcon(HICON icon);
// Fills `info` with fresh copies of the icon's bitmaps, which the caller owns and deletes.
BOOL GetIconInfo(HICON icon, PICONINFO info);

// A new image copied from `image` at cx x cy (0: the image's own size, or the system size for
// icons and cursors with LR_DEFAULTSIZE). IMAGE_BITMAP copies a bitmap (a DIB section with
// LR_CREATEDIBSECTION, keeping its alpha); IMAGE_ICON and IMAGE_CURSOR copy an icon. The
// caller owns the copy; null on failure.
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);

// Draws the icon at (x, y) stretched to cx x cy (0: its own size, or the system size with
// DI_DEFAULTSIZE). An icon whose colour bitmap carries alpha is blended by it; otherwise the
// mask decides which pixels are drawn. With a brush, the rectangle is filled with it first.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background, UINT flags);

// For the class library's resource loader: a shared icon (LoadIcon, LR_SHARED) lives as long
// as the program and DestroyIcon leaves it alone.
BOOL MarkIconShared(HICON icon);
