// Bitmaps, icons and cursors made from the registered PNG resources.
#include "platform/win/Resource.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/Error.h"
#include "platform/win/PngBitmap.h"
#include "platform/win/Window.h"

namespace {

// Shared icons by (type, id, width, height).
using SharedKey = std::tuple<UINT, UINT, int, int>;

// The lock guards the map. LoadImageW looks up and adds entries under it, and
// AfxForgetSharedImages empties the map under it. Keys hold the size as requested, before
// LoadIconImage resolves a 0, so asking for 0 x 0 and for the same size spelled out makes two
// entries.
struct SharedIcons {
  std::mutex lock;
  std::map<SharedKey, HICON> icons;
};

SharedIcons& Shared() {
  static SharedIcons shared;
  return shared;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The mask of a premultiplied 32-bit picture: white (transparent) where alpha is 0.
HBITMAP MaskOfAlpha(HBITMAP picture, int width, int height) {
  BITMAPINFO info{};
  // The negative height asks for top-down rows, so pixels[0] is the top left pixel and the mask
  // rows below come out in the same order.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  if (GetDIBits(nullptr, picture, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) != height)
    return nullptr;
  // CreateBitmap expects each one-bit row padded to 16 bits: a width of 16 takes 2 bytes, a width
  // of 17 takes 4.
  const size_t stride = ((static_cast<size_t>(width) + 15) / 16) * 2;
  std::vector<BYTE> bits(stride * static_cast<size_t>(height), 0);
  // The leftmost pixel of a byte is its highest bit: x = 10 sets 0x20 in the second byte of the
  // row.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pixels[static_cast<size_t>(y) * width + x] >> 24) == 0)
        bits[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  return CreateBitmap(width, height, 1, 1, bits.data());
}

HANDLE LoadBitmapImage(UINT id, int cx, int cy, UINT flags) {
  const BYTE* png = nullptr;
  size_t size = 0;
  if (!AfxFindImageResource(RT_BITMAP, id, &png, &size)) return Fail(ERROR_FILE_NOT_FOUND);
  HBITMAP decoded = AfxBitmapFromPng(png, size);
  if (!decoded) return Fail(ERROR_INVALID_PARAMETER);
  // Only LR_CREATEDIBSECTION is passed on. The copy is a bitmap of its own, so the decoded one is
  // deleted whether or not the copy succeeded.
  HANDLE bitmap = CopyImage(decoded, IMAGE_BITMAP, cx, cy, flags & LR_CREATEDIBSECTION);
  DeleteObject(decoded);
  return bitmap;
}

// Builds the icon at the picture's own size first, then copies it to the requested size if that
// differs.
HICON LoadIconImage(UINT type, UINT id, int cx, int cy, UINT flags) {
  const bool cursor = type == IMAGE_CURSOR;
  const BYTE* png = nullptr;
  size_t size = 0;
  if (!AfxFindImageResource(cursor ? RT_CURSOR : RT_ICON, id, &png, &size)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HBITMAP color = AfxBitmapFromPng(png, size);
  BITMAP picture{};
  if (!color || !GetObjectW(color, sizeof picture, &picture)) {
    if (color) DeleteObject(color);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP mask = MaskOfAlpha(color, picture.bmWidth, picture.bmHeight);
  ICONINFO info{cursor ? FALSE : TRUE, 0, 0, mask, color};
  HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
  // CreateIconIndirect copies both bitmaps, so they are released here on success and on failure
  // alike.
  DeleteObject(color);
  if (mask) DeleteObject(mask);
  if (!icon) return nullptr;
  // Each axis is settled separately: a 32 x 32 picture asked for with cx 16, cy 0 and no
  // LR_DEFAULTSIZE becomes 16 x 32.
  if (cx == 0) cx = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON) : picture.bmWidth;
  if (cy == 0) cy = (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON) : picture.bmHeight;
  if (cx == picture.bmWidth && cy == picture.bmHeight) return icon;
  HICON sized = static_cast<HICON>(CopyImage(icon, type, cx, cy, 0));
  DestroyIcon(icon);
  return sized;
}

}  // namespace

HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!IS_INTRESOURCE(name) || cx < 0 || cy < 0 || (flags & ~(LR_DEFAULTSIZE | LR_CREATEDIBSECTION | LR_SHARED)) != 0)
    return Fail(ERROR_INVALID_PARAMETER);
  const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
  if (type == IMAGE_BITMAP) {
    // A shared bitmap could not be kept from DeleteObject.
    if (flags & LR_SHARED) return Fail(ERROR_INVALID_PARAMETER);
    return LoadBitmapImage(id, cx, cy, flags);
  }
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) return Fail(ERROR_INVALID_PARAMETER);
  if (!(flags & LR_SHARED)) return LoadIconImage(type, id, cx, cy, flags);

  SharedIcons& shared = Shared();
  // Held while loading too, so two threads asking for one key cannot both build an icon. A failed
  // load is not stored, and the next call tries again.
  std::lock_guard<std::mutex> guard(shared.lock);
  const SharedKey key{type, id, cx, cy};
  auto it = shared.icons.find(key);
  if (it != shared.icons.end()) return it->second;
  HICON icon = LoadIconImage(type, id, cx, cy, flags);
  if (!icon) return nullptr;
  MarkIconShared(icon);
  shared.icons.emplace(key, icon);
  return icon;
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const BYTE* png = nullptr;
  size_t size = 0;
  if (!AfxFindImageResource(RT_BITMAP, static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)), &png,
                            &size))
    return nullptr;
  return AfxBitmapFromPng(png, size);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
  // Size 0 with LR_DEFAULTSIZE selects the system icon size, and LR_SHARED makes repeated calls
  // return the same handle.
  return static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

// Drops the cached handles without destroying the icons here; the next shared request for a key
// builds a new one.
void AfxForgetSharedImages() {
  SharedIcons& shared = Shared();
  std::lock_guard<std::mutex> guard(shared.lock);
  shared.icons.clear();
}
