// Bitmaps, DIB sections, reading their bits, and copying pixels between DCs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/BitmapCopy.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ShapePaint.h"

namespace {

// Takes a null bitmap too, so a failed CGdiBitmap::Create reaches the program as a null handle
// with no check in between.
HBITMAP Register(std::shared_ptr<CGdiBitmap> bitmap) {
  return bitmap ? static_cast<HBITMAP>(CGdiHandleTable::Get().Add(std::move(bitmap))) : nullptr;
}

// Row `y` of the picture (0 = top) in the bitmap's memory.
std::uint32_t* Row(const CGdiBitmap& bitmap, int y) {
  // In a bottom-up bitmap 10 high, row 0 is memory row 9 and row 9 is memory row 0. Rows follow
  // each other with no padding, width * 4 bytes each, which the whole-row copies below rely on.
  const int memoryRow = bitmap.bottomUp ? bitmap.height - 1 - y : y;
  return reinterpret_cast<std::uint32_t*>(bitmap.bits + static_cast<size_t>(memoryRow) * bitmap.width * 4);
}

}  // namespace

// Works on the surface's memory instead of drawing, so it needs an image surface with 32-bit
// pixels. The result is 0x00RRGGBB, which is not the byte order of a COLORREF. On failure `pixel`
// is left as it was.
bool GdiReadSurfacePixel(cairo_surface_t* surface, int x, int y, std::uint32_t* pixel) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  double ox, oy, sx, sy;
  cairo_surface_get_device_offset(surface, &ox, &oy);
  cairo_surface_get_device_scale(surface, &sx, &sy);
  // The middle of the pixel is mapped, not its corner, so that a negative scale lands on the right
  // row. With a scale of -1 and an offset of 10, row 0 gives floor(-0.5 + 10) = 9; its corner
  // would give 10, one row outside.
  const int mx = static_cast<int>(std::floor((x + 0.5) * sx + ox));
  const int my = static_cast<int>(std::floor((y + 0.5) * sy + oy));
  if (mx < 0 || my < 0 || mx >= cairo_image_surface_get_width(surface) || my >= cairo_image_surface_get_height(surface))
    return false;
  // Drawing that cairo still holds back has to reach the memory before it is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return false;
  std::uint32_t value;
  std::memcpy(&value, data + static_cast<size_t>(my) * cairo_image_surface_get_stride(surface) + mx * 4, 4);
  if (format == CAIRO_FORMAT_ARGB32) {
    // Premultiplied: bring the colour back to full strength.
    const unsigned alpha = value >> 24;
    // Nothing can be recovered from a fully transparent pixel, and the division below needs an
    // alpha above zero.
    if (alpha == 0) {
      value = 0;
    } else if (alpha < 255) {
      // Half the alpha is added to round to nearest: a stored 64 at alpha 128 gives (64 * 255 +
      // 64) / 128 = 128.
      auto channel = [&](int shift) { return (((value >> shift) & 0xFF) * 255 + alpha / 2) / alpha; };
      value = (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
  *pixel = value & 0x00FFFFFF;
  return true;
}

// The DC only has to exist; its kind and its selected bitmap have no influence on the result.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!GdiFindDC(dc) || width < 0 || height < 0) return nullptr;
  // An empty size is no failure: the caller gets a 1 x 1 monochrome bitmap it can select and
  // delete like another.
  if (width == 0 || height == 0) {
    auto bitmap = CGdiBitmap::Create(1, 1, false);
    if (bitmap) bitmap->bitsPerPixel = 1;
    return Register(bitmap);
  }
  return Register(CGdiBitmap::Create(width, height, false));
}

// The memory holds 32 bits a pixel for either depth; bitsPerPixel only records what was asked for,
// and GdiCopyBitmap goes by it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  auto bitmap = CGdiBitmap::Create(width, height, false);
  if (!bitmap) return nullptr;
  bitmap->bitsPerPixel = static_cast<int>(bitsPerPixel);
  if (bits) {
    // Device-dependent rows are padded to 16 bits.
    const auto* source = static_cast<const unsigned char*>(bits);
    // A monochrome row of 20 pixels takes (20 + 15) / 16 = 2 words, so 4 bytes; a 32-bit row of 5
    // pixels takes 20 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const unsigned char* in = source + y * stride;
      std::uint32_t* out = Row(*bitmap, y);
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1. A set bit becomes
        // white and a clear one black.
        if (bitsPerPixel == 1) {
          out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0x00FFFFFF : 0;
        } else {
          std::memcpy(&out[x], in + x * 4, 4);
        }
      }
    }
    // The pixels were written behind cairo's back, so it must be told to drop what it may have
    // cached of them.
    cairo_surface_mark_dirty(bitmap->surface);
  }
  return Register(bitmap);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before the checks, so that each failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  // Only 32-bit pixels in the program's own memory: that is what cairo can draw on directly.
  if (!info || section || usage != DIB_RGB_COLORS) return nullptr;
  // A null DC is accepted. One that is given must be live, but nothing is taken from it.
  if (dc && !GdiFindDC(dc)) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32) return nullptr;
  if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return nullptr;
  if (header.biCompression == BI_BITFIELDS) {
    // The masks stand right after the 40-byte header, which is also where the longer V4 and V5
    // headers have them. Just the layout that BI_RGB uses at 32 bits is taken, so the pixels need
    // no conversion.
    const auto* masks = reinterpret_cast<const DWORD*>(info->bmiColors);
    if (masks[0] != 0x00FF0000 || masks[1] != 0x0000FF00 || masks[2] != 0x000000FF) return nullptr;
  }
  // INT32_MIN is refused because negating it on the next line would overflow. The sign of the
  // height tells the row order: positive is bottom-up, negative top-down.
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) return nullptr;
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  auto bitmap = CGdiBitmap::Create(header.biWidth, height, header.biHeight > 0);
  if (!bitmap) return nullptr;
  bitmap->dibSection = true;
  bitmap->header = header;
  // Only the plain header was copied, so a larger size from a V4 or V5 caller must not stay in it.
  // The image size is worked out here whatever the caller wrote: 10 by -5 gives 10 * 4 * 5 = 200.
  bitmap->header.biSize = sizeof(BITMAPINFOHEADER);
  bitmap->header.biSizeImage = static_cast<DWORD>(header.biWidth) * 4 * static_cast<DWORD>(height);
  // This is the bitmap's own memory, the same that Row reads, so what the program writes there is
  // the picture itself.
  if (bits) *bits = bitmap->bits;
  return Register(bitmap);
}

// Works in two ways: without `bits` it fills in the header and answers the bitmap's height, with
// `bits` it copies scan lines and answers how many. Zero means failure in both.
int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  auto bitmap = CGdiHandleTable::Get().FindAs<CGdiBitmap>(handle, GdiKind::Bitmap);
  if (!bitmap || !info || usage != DIB_RGB_COLORS || (dc && !GdiFindDC(dc))) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (!bits) {
    // Describe the bitmap: 32-bit, bottom-up, uncompressed.
    if (header.biBitCount == 0) {
      header.biWidth = bitmap->width;
      header.biHeight = bitmap->height;
      header.biPlanes = 1;
      header.biBitCount = 32;
      header.biCompression = BI_RGB;
      header.biClrUsed = 0;
      header.biClrImportant = 0;
    }
    // Also set when the header came with a bit count; its other members then stay as the caller
    // wrote them, and the size is still that of the whole bitmap.
    header.biSizeImage = static_cast<DWORD>(bitmap->width) * 4 * static_cast<DWORD>(bitmap->height);
    return bitmap->height;
  }
  // Rows are copied whole, so the width must match exactly; the height may differ and is cut to
  // the bitmap's below.
  if (header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth != bitmap->width ||
      header.biHeight == 0 || header.biHeight == INT32_MIN)
    return 0;
  const bool topDown = header.biHeight < 0;
  const UINT height = static_cast<UINT>(std::min(topDown ? -header.biHeight : header.biHeight, bitmap->height));
  // The numbers are unsigned: without this check `height - start` would wrap round to a huge
  // count.
  if (start >= height) return 0;
  lines = std::min(lines, height - start);
  cairo_surface_flush(bitmap->surface);
  auto* out = static_cast<unsigned char*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    // Scan line numbers count from the bottom of a bottom-up picture.
    const UINT line = start + i;
    const int y = topDown ? static_cast<int>(line) : static_cast<int>(height - 1 - line);
    const std::uint32_t* row = Row(*bitmap, y);
    auto* target = reinterpret_cast<std::uint32_t*>(out + static_cast<size_t>(i) * bitmap->width * 4);
    if (bitmap->dibSection) {
      // A DIB section's fourth byte belongs to the program and goes out unchanged.
      std::memcpy(target, row, static_cast<size_t>(bitmap->width) * 4);
    } else {
      // A device-dependent bitmap has no alpha: its fourth byte reads as zero.
      for (int x = 0; x < bitmap->width; ++x) target[x] = row[x] & 0x00FFFFFF;
    }
  }
  return static_cast<int>(lines);
}

// ---- copies ----

namespace {

// `pixels` (top row first, `fromWidth` wide) filtered to `width` x `height`. Every byte is
// filtered alike, so alpha scales with the colours. Pixels that carry no alpha at all are
// filtered as opaque and come back with a zero fourth byte, as they went in.
std::vector<std::uint32_t> Scale(std::vector<std::uint32_t> pixels, int fromWidth, int fromHeight, int width,
                                 int height) {
  // Cairo takes ARGB32 as premultiplied, where a colour may not exceed its alpha, so colours with
  // a zero fourth byte have to be made opaque first. A single pixel with some alpha is enough to
  // have the picture filtered as it is.
  const bool noAlpha = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0; });
  if (noAlpha)
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
  std::vector<std::uint32_t> scaled(static_cast<size_t>(width) * height);
  cairo_surface_t* from = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                              CAIRO_FORMAT_ARGB32, fromWidth, fromHeight, fromWidth * 4);
  cairo_surface_t* to = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(scaled.data()),
                                                            CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(to);
  cairo_scale(cr, static_cast<double>(width) / fromWidth, static_cast<double>(height) / fromHeight);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // At the borders the filter reaches past the picture; repeating the edge pixels keeps the
  // borders from fading into transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishing completes the drawing into `scaled` and ends cairo's use of the vector's memory, so
  // it must come before the pixels are read below.
  cairo_surface_finish(to);
  cairo_surface_destroy(to);
  cairo_surface_finish(from);
  cairo_surface_destroy(from);
  if (noAlpha)
    for (std::uint32_t& p : scaled) p &= 0x00FFFFFFu;
  return scaled;
}

}  // namespace

// The picture is lifted out top row first, scaled if the size differs, and written back through
// Row, so source and copy may store their rows in different orders.
HBITMAP GdiCopyBitmap(HBITMAP handle, int width, int height, bool dibSection) {
  auto source = CGdiHandleTable::Get().FindAs<CGdiBitmap>(handle, GdiKind::Bitmap);
  if (!source || width < 0 || height < 0) return nullptr;
  if (width == 0) width = source->width;
  if (height == 0) height = source->height;
  // The copy is top-down in two cases: when it is no DIB section, and when the source is a
  // top-down DIB section itself.
  const bool bottomUp = dibSection && !(source->dibSection && !source->bottomUp);
  auto copy = CGdiBitmap::Create(width, height, bottomUp);
  if (!copy) return nullptr;
  if (dibSection) {
    copy->dibSection = true;
    // The negative height records top-down rows, as in the header given to CreateDIBSection: a 16
    // x 16 top-down copy has height -16 and 1024 bytes.
    copy->header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, bottomUp ? height : -height, 1, 32, BI_RGB,
                                    static_cast<DWORD>(width) * 4 * static_cast<DWORD>(height), 0, 0, 0, 0};
  } else {
    // Taking over a depth of 1 is what turns on the two-colour step at the end.
    copy->bitsPerPixel = source->bitsPerPixel;
  }

  cairo_surface_flush(source->surface);
  std::vector<std::uint32_t> pixels(static_cast<size_t>(source->width) * source->height);
  for (int y = 0; y < source->height; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * source->width], Row(*source, y), static_cast<size_t>(source->width) * 4);
  // A device-dependent bitmap has no alpha, whatever its memory holds.
  if (!source->dibSection)
    for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;
  // At an unchanged size the filter is skipped, so the bytes stay exact.
  if (width != source->width || height != source->height)
    pixels = Scale(std::move(pixels), source->width, source->height, width, height);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = Row(*copy, y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      // A monochrome bitmap has two colours.
      if (copy->bitsPerPixel == 1) {
        // Filtering a monochrome picture makes greys, which are split at an average of 128. (200,
        // 100, 90) adds up to 390, at least 384, and turns white; (127, 127, 127) gives 381 and
        // turns black.
        const unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        p = sum >= 3 * 128 ? 0x00FFFFFFu : 0;
      }
      out[x] = p;
    }
  }
  cairo_surface_mark_dirty(copy->surface);
  return Register(copy);
}

// ---- blits ----

namespace {

// Covers the operations that need no source. Prepare has set the origins, so the rectangle is in
// logical coordinates.
BOOL FillOperation(CDeviceContext& dc, int x, int y, int width, int height, DWORD rop) {
  cairo_t* cr = dc.Prepare();
  if (!cr) return FALSE;
  cairo_rectangle(cr, x, y, width, height);
  if (rop == PATCOPY) {
    // Without a brush, or with one that gives no source, nothing is painted and the call still
    // succeeds.
    const CGdiBrush* brush = dc.State().brush.get();
    if (brush && GdiSetBrushSource(cr, dc, *brush)) cairo_fill(cr);
  } else {
    GdiSetSourceColor(cr, rop == WHITENESS ? RGB(255, 255, 255) : RGB(0, 0, 0));
    cairo_fill(cr);
  }
  // A skipped fill leaves the rectangle in the path, where it would join the next shape.
  cairo_new_path(cr);
  return TRUE;
}

// Both blits end here. The fills come before the source lookup because they may be called with a
// null source DC.
BOOL Blit(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
          int sourceWidth, int sourceHeight, DWORD rop) {
  auto dest = GdiFindDC(destHandle);
  if (!dest) return FALSE;
  if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY) return FillOperation(*dest, x, y, width, height, rop);
  if (rop != SRCCOPY) return FALSE;
  auto source = GdiFindDC(sourceHandle);
  if (!source || sourceWidth == 0 || sourceHeight == 0) return FALSE;
  if (width == 0 || height == 0) return TRUE;
  // Prepare can move a deferred DC to another surface, so it runs before the source's target is
  // asked for; the two may be one DC.
  cairo_t* cr = dest->Prepare();
  cairo_surface_t* pixels = source->Target();
  if (!cr || !pixels) return FALSE;

  // The source rectangle in the source surface's own coordinates.
  const POINT device = source->ToDevice(POINT{sourceX, sourceY});
  const int sx = device.x + source->SurfaceOrigin().x;
  const int sy = device.y + source->SurfaceOrigin().y;

  // Only the part of the source that exists can be copied.
  double ox = 0, oy = 0, scaleX = 1, scaleY = 1;
  const bool image = cairo_surface_get_type(pixels) == CAIRO_SURFACE_TYPE_IMAGE;
  // A negative extent reaches to the left of its start or above it, so the edges are sorted; 64
  // bits keep the sums from overflowing.
  long long partLeft = std::min<long long>(sx, static_cast<long long>(sx) + sourceWidth);
  long long partTop = std::min<long long>(sy, static_cast<long long>(sy) + sourceHeight);
  long long partRight = std::max<long long>(sx, static_cast<long long>(sx) + sourceWidth);
  long long partBottom = std::max<long long>(sy, static_cast<long long>(sy) + sourceHeight);
  if (image) {
    cairo_surface_get_device_offset(pixels, &ox, &oy);
    cairo_surface_get_device_scale(pixels, &scaleX, &scaleY);
    partLeft = std::max(partLeft, 0LL);
    partTop = std::max(partTop, 0LL);
    // The surface's size is in memory pixels and the part in scaled units: 200 pixels at a scale
    // of 2 are 100 units. The scale may be negative, hence the absolute value.
    partRight = std::min<long long>(partRight, static_cast<long long>(cairo_image_surface_get_width(pixels) / std::abs(scaleX)));
    partBottom = std::min<long long>(partBottom, static_cast<long long>(cairo_image_surface_get_height(pixels) / std::abs(scaleY)));
    // A source rectangle wholly outside its surface has nothing to copy, which counts as success.
    if (partRight <= partLeft || partBottom <= partTop) return TRUE;
  }

  // Reading and writing one surface at once is not safe: copy the source part first.
  cairo_surface_t* snapshot = nullptr;
  // The copy holds just the part, shifted so that its corner lies at 0, 0; the same corner is
  // added back when it becomes the source below.
  if (image && pixels == dest->Target()) {
    snapshot = cairo_surface_create_similar_image(pixels, CAIRO_FORMAT_RGB24, static_cast<int>(partRight - partLeft),
                                                  static_cast<int>(partBottom - partTop));
    cairo_t* copy = cairo_create(snapshot);
    cairo_set_source_surface(copy, pixels, static_cast<double>(-partLeft), static_cast<double>(-partTop));
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_paint(copy);
    cairo_destroy(copy);
  }

  // The destination rectangle, cut to what can show, limits the drawing.
  const RECT target = GdiCutToDevice(*dest, RECT{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                                                 std::max(y, y + height)}, 16);
  if (target.right <= target.left || target.bottom <= target.top) {
    if (snapshot) cairo_surface_destroy(snapshot);
    return TRUE;
  }
  cairo_save(cr);
  cairo_rectangle(cr, target.left, target.top, target.right - target.left, target.bottom - target.top);
  cairo_clip(cr);
  // Map the source rectangle onto the destination one; negative extents mirror.
  cairo_translate(cr, x, y);
  // With x = 10, sx = 5, a width of 100 and a source width of 50 the scale is 2: source 5 lands on
  // 10 and source 55 on 110. With x = 110 and a width of -100 they land on 110 and 10.
  cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
  cairo_translate(cr, -sx, -sy);
  if (image) {
    // Pixels outside the source are left alone, not painted black.
    cairo_rectangle(cr, static_cast<double>(partLeft), static_cast<double>(partTop), static_cast<double>(partRight - partLeft),
                    static_cast<double>(partBottom - partTop));
    cairo_clip(cr);
  }
  if (snapshot) {
    cairo_set_source_surface(cr, snapshot, static_cast<double>(partLeft), static_cast<double>(partTop));
  } else {
    cairo_set_source_surface(cr, pixels, 0, 0);
  }
  // Filtering needs both HALFTONE and a change of size; otherwise nearest pixels keep the source's
  // exact colours.
  const bool smooth = dest->State().stretchMode == HALFTONE && (width != sourceWidth || height != sourceHeight);
  cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // SOURCE replaces what is there instead of blending with it.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  // The DC keeps this cairo context and Prepare sets the clip again only when it is marked out of
  // date, so the clips made here must be undone or they would cut later drawing.
  cairo_restore(cr);
  if (snapshot) cairo_surface_destroy(snapshot);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  x = GdiClampCoord(x), y = GdiClampCoord(y), width = GdiClampCoord(width), height = GdiClampCoord(height);
  sourceX = GdiClampCoord(sourceX), sourceY = GdiClampCoord(sourceY);
  // Both rectangles move together, so a negative extent does not mirror here: x = 50 with width
  // -20 becomes x = 30 with width 20, and sourceX moves back by 20 as well.
  if (width < 0) x += width, sourceX += width, width = -width;
  if (height < 0) y += height, sourceY += height, height = -height;
  // An empty source makes Blit fail while an empty destination succeeds; passing 1 for 0 lets an
  // empty BitBlt with a valid source succeed.
  return Blit(dest, x, y, width, height, source, sourceX, sourceY, width == 0 ? 1 : width, height == 0 ? 1 : height,
              rop);
}

// Signs are left for Blit to handle: the picture is mirrored along an axis where just one of the
// two extents is negative.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  x = GdiClampCoord(x), y = GdiClampCoord(y), width = GdiClampCoord(width), height = GdiClampCoord(height);
  sourceX = GdiClampCoord(sourceX), sourceY = GdiClampCoord(sourceY);
  sourceWidth = GdiClampCoord(sourceWidth), sourceHeight = GdiClampCoord(sourceHeight);
  return Blit(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}
