/*
 * Keeps what the display needs to show layered top-level windows: either an alpha and colour key
 * for the whole window, or a ready-made picture of premultiplied pixels. The two setters check the
 * window, update its record under one lock, and report damage to the display backend once the lock
 * is free. A record filled one way refuses the other for as long as it lives. GetLayeredLook is
 * the reading end and hands out its own reference to the picture.
 */
#include "platform/win/LayeredWindow.h"

#include <cairo.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Error.h"
#include "platform/win/Window.h"

namespace {

// A record never has both attributes and a picture. With a picture, key and alpha keep their
// defaults, since its pixels already have both worked in.
struct Record {
  bool attributes = false;  // set by SetLayeredWindowAttributes
  DWORD flags = 0;
  COLORREF key = 0;
  BYTE alpha = 255;
  cairo_surface_t* picture = nullptr;  // set by UpdateLayeredWindow
};

// Records of live layered windows; any thread may use them under the lock. Records of
// windows that are gone are dropped as new ones are made, since handles are never reused.
std::mutex& RecordLock() {
  static std::mutex lock;
  return lock;
}

// Callers hold RecordLock. The map is never deleted, so threads still running at exit don't find
// it destroyed.
std::unordered_map<HWND, Record>& Records() {
  static auto* records = new std::unordered_map<HWND, Record>;
  return *records;
}

// The caller holds the lock, which is not recursive. The record's own reference to a picture is
// released here; one handed out by GetLayeredLook keeps the surface alive.
void DropDeadLocked() {
  for (auto it = Records().begin(); it != Records().end();) {
    if (IsWindow(it->first)) {
      ++it;
      continue;
    }
    if (it->second.picture) cairo_surface_destroy(it->second.picture);
    it = Records().erase(it);
  }
}

bool IsLayeredTopLevel(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  if (!(exStyle & WS_EX_LAYERED) || (style & WS_CHILD)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// The rectangle is relative to the window: one at 100,50 to 500,350 damages 0,0 to 400,300. Called
// without the lock, so a backend that calls GetLayeredLook at once doesn't deadlock.
void Damage(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (IDisplayBackend* backend = g_displayBackend.Get())
    backend->OnSurfaceDamaged(hwnd, RECT{0, 0, r.right - r.left, r.bottom - r.top});
}

}  // namespace

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  if (!IsLayeredTopLevel(hwnd)) return FALSE;
  // A colour key the display cannot cut out would show its pixels as they are.
  if (IDisplayBackend* backend = g_displayBackend.Get(); backend && (flags & LWA_COLORKEY) && !backend->CanCutColourKey()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> guard(RecordLock());
    DropDeadLocked();
    Record& record = Records()[hwnd];
    if (record.picture) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    record.attributes = true;
    record.flags = flags & (LWA_COLORKEY | LWA_ALPHA);
    record.key = key & 0x00FFFFFF;
    record.alpha = alpha;
  }
  Damage(hwnd);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  if (!IsLayeredTopLevel(hwnd)) return FALSE;
  std::lock_guard<std::mutex> guard(RecordLock());
  auto it = Records().find(hwnd);
  // A record made by UpdateLayeredWindow has no attributes to answer, so it fails like a missing
  // one.
  if (it == Records().end() || !it->second.attributes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = it->second.key;
  if (alpha) *alpha = it->second.alpha;
  if (flags) *flags = it->second.flags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  if (!IsLayeredTopLevel(hwnd)) return FALSE;
  RECT window{};
  GetWindowRect(hwnd, &window);
  const SIZE extent = size ? *size : SIZE{window.right - window.left, window.bottom - window.top};
  if (extent.cx <= 0 || extent.cy <= 0 || (blend && blend->BlendOp != AC_SRC_OVER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  cairo_surface_t* picture = nullptr;
  if (source) {
    // The source bitmap's pixels as 32-bit rows from the top, the fourth byte included.
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(source, OBJ_BITMAP));
    BITMAP info{};
    const POINT from = sourcePoint ? *sourcePoint : POINT{0, 0};
    // The wanted part must lie wholly in the bitmap, or the copy below would read past its rows:
    // from x 20 in a bitmap 100 wide, 80 columns fit and 81 fail.
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || from.x < 0 || from.y < 0 ||
        from.x + extent.cx > info.bmWidth || from.y + extent.cy > info.bmHeight) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::vector<std::uint32_t> rows(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    BITMAPINFO request = TopDownDibInfo(info.bmWidth, info.bmHeight);
    if (GetDIBits(source, bitmap, 0, static_cast<UINT>(info.bmHeight), rows.data(), &request, DIB_RGB_COLORS) == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, extent.cx, extent.cy);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(picture);
      return FALSE;
    }
    const bool perPixel = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
    const unsigned constant = (flags & ULW_ALPHA) && blend ? blend->SourceConstantAlpha : 255;
    // A COLORREF has red in its low byte, the rows have blue there: 0x000080FF becomes 0x00FF8000.
    const std::uint32_t keyPixel = (std::uint32_t{GetRValue(key)} << 16) | (std::uint32_t{GetGValue(key)} << 8) | GetBValue(key);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < extent.cy; ++y) {
      auto* target = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
      const std::uint32_t* row = rows.data() + static_cast<size_t>(from.y + y) * info.bmWidth + from.x;
      for (int x = 0; x < extent.cx; ++x) {
        // Without per-pixel alpha the fourth byte is ignored and the pixel made opaque.
        std::uint32_t p = perPixel ? row[x] : (row[x] | 0xFF000000);
        // A colour key cuts its pixels out; BGR order is the DIB's, the key is a COLORREF.
        if ((flags & ULW_COLORKEY) && (row[x] & 0xFFFFFF) == keyPixel)
          p = 0;
        // Premultiplied colour has to shrink along with its alpha, so all four bytes are scaled.
        // With a constant of 128, 255 becomes (32640 + 127) / 255 = 128.
        if (constant != 255) {
          auto scale = [constant](std::uint32_t v) { return (v * constant + 127) / 255; };
          p = (scale(p >> 24) << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
        }
        target[x] = p;
      }
    }
    // Cairo has to be told about pixels written directly into its memory.
    cairo_surface_mark_dirty(picture);
  }
  {
    std::lock_guard<std::mutex> guard(RecordLock());
    DropDeadLocked();
    Record& record = Records()[hwnd];
    if (record.attributes) {
      if (picture) cairo_surface_destroy(picture);
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Without a source the old picture stays and just the flags, place or size change.
    if (picture) {
      if (record.picture) cairo_surface_destroy(record.picture);
      record.picture = picture;
    }
    record.flags = flags;
  }
  // Done outside the lock, as moving a window can run its window procedure, which may call back
  // into these functions.
  if (position || size)
    SetWindowPos(hwnd, nullptr, position ? position->x : window.left, position ? position->y : window.top, extent.cx,
                 extent.cy, SWP_NOZORDER | SWP_NOACTIVATE | (position ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE));
  Damage(hwnd);
  return TRUE;
}

LayeredLook GetLayeredLook(HWND hwnd) {
  LayeredLook look;
  if ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return look;
  look.layered = true;
  std::lock_guard<std::mutex> guard(RecordLock());
  auto it = Records().find(hwnd);
  if (it == Records().end()) return look;
  look.set = true;
  look.flags = it->second.flags;
  look.key = it->second.key;
  look.alpha = it->second.alpha;
  // Taken under the lock, so another thread's UpdateLayeredWindow can't free the picture first.
  if (it->second.picture) look.picture = cairo_surface_reference(it->second.picture);
  return look;
}
