/*
 * Turns a cursor's colour and mask bitmaps into one premultiplied ARGB picture. Both bitmaps are
 * read into 32-bit pixel arrays of equal size, so one index addresses the same pixel in each. The
 * caller's image is written only after everything has succeeded.
 */
#include "platform/display/CursorImage.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/Icon.h"

namespace {

bool ReadPixels(HBITMAP bitmap, int width, int height, std::vector<std::uint32_t>& pixels) {
  BITMAPINFO info{};
  // The negative height asks for rows from the top down; a positive one would deliver the picture
  // upside down.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == height;
}

}  // namespace

bool ReadCursorImage(HCURSOR cursor, CursorImage* image) {
  ICONINFO info{};
  if (!cursor || !image || !GetIconInfo(cursor, &info)) return false;
  BITMAP shape{};
  bool ok = GetObjectW(info.hbmColor, sizeof shape, &shape) == sizeof shape && shape.bmWidth > 0 &&
            shape.bmHeight > 0 && shape.bmWidth <= 256 && shape.bmHeight <= 256;
  std::vector<std::uint32_t> colour, mask;
  if (ok) ok = ReadPixels(info.hbmColor, shape.bmWidth, shape.bmHeight, colour);
  if (ok) ok = ReadPixels(info.hbmMask, shape.bmWidth, shape.bmHeight, mask);
  // GetIconInfo creates these bitmaps for the caller, so they are deleted on success and failure
  // alike, before the early return.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (!ok) return false;
  bool anyAlpha = false;
  // A single pixel with alpha makes the whole picture use its own alpha; the mask counts only when
  // every alpha byte is zero.
  for (std::uint32_t pixel : colour) anyAlpha = anyAlpha || (pixel >> 24) != 0;
  for (size_t i = 0; i < colour.size(); ++i) {
    std::uint32_t alpha = colour[i] >> 24;
    if (!anyAlpha) alpha = (mask[i] & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
    // Premultiplying scales each channel by alpha: red 200 at alpha 128 becomes 200 * 128 / 255 =
    // 100.
    const std::uint32_t r = ((colour[i] >> 16) & 0xFF) * alpha / 255;
    const std::uint32_t g = ((colour[i] >> 8) & 0xFF) * alpha / 255;
    const std::uint32_t b = (colour[i] & 0xFF) * alpha / 255;
    colour[i] = alpha << 24 | r << 16 | g << 8 | b;
  }
  image->width = shape.bmWidth;
  image->height = shape.bmHeight;
  image->hotX = static_cast<int>(info.xHotspot);
  image->hotY = static_cast<int>(info.yHotspot);
  image->argb = std::move(colour);
  return true;
}
