/*
 * Keeps each picture in one cairo image surface, which Adopt installs and the Image destructor
 * releases. Constructors cannot return a status, so a failed one leaves the surface null and the
 * reason in m_last, to be read through GetLastStatus. Code that touches pixel memory directly
 * flushes the surface first and marks it dirty after writing, so cairo's view stays in step.
 * LockBits hands out a separate converted buffer, and UnlockBits must follow to store the changes
 * and free it.
 */
#include "platform/gdi/GdiPlusImage.h"

#include <cairo.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/base/Utf.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/wic/WicImage.h"

namespace Gdiplus {

namespace {

// Adding 127 before the division rounds to nearest. 0x80FF0000 has alpha 128, so its red becomes
// (255 * 128 + 127) / 255 = 128 and the result is 0x80800000.
std::uint32_t Premultiply(ARGB c) {
  const unsigned a = c >> 24;
  auto scale = [a](unsigned v) { return (v * a + 127) / 255; };
  return (a << 24) | (scale((c >> 16) & 0xFF) << 16) | (scale((c >> 8) & 0xFF) << 8) | scale(c & 0xFF);
}

// Alpha 0 returns early because dividing by it is impossible and no colour is left to recover. The
// cap at 255 covers channels larger than their alpha. 0x80800000 comes back as 0x80FF0000, but low
// alphas lose detail: a channel of 100 at alpha 1 is stored as 0.
ARGB Unpremultiply(std::uint32_t p) {
  const unsigned a = p >> 24;
  if (a == 0) return 0;
  auto scale = [a](unsigned v) { return std::min(255u, (v * 255 + a / 2) / a); };
  return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

bool HasAlpha(PixelFormat format) { return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB; }

// Returns a surface the caller owns, or null for a side that is not positive or exceeds the limit,
// or when cairo fails.
cairo_surface_t* NewSurface(INT width, INT height, PixelFormat format) {
  if (width <= 0 || height <= 0 || width > kGdiMaxBitmapSide || height > kGdiMaxBitmapSide) return nullptr;
  cairo_surface_t* surface =
      cairo_image_surface_create(HasAlpha(format) ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  // Cairo reports failure through an error surface rather than a null pointer, so the status has
  // to be asked for.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// The stride counts bytes, so the row offset is added before the cast to pixels. The caller checks
// that y is in range.
std::uint32_t* ImageRow(cairo_surface_t* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                          static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}

}  // namespace

Image::~Image() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

// Ok never clears an earlier failure; only GetLastStatus does, by resetting the status as it reads
// it.
Status Image::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

Status Image::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

// The old surface is released first, so the new one must not be the surface already held. Null
// leaves the image empty.
void Image::Adopt(cairo_surface_t* surface, PixelFormat format) {
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = surface;
  m_format = format;
}

void Image::Load(const WCHAR* filename) {
  if (!filename) {
    m_last = InvalidParameter;
    return;
  }
  const std::string path = Utf16ToUtf8(std::u16string_view(filename));
  WicImage picture;
  if (!WicDecodeFile(path, picture)) {
    // A failed decode does not say why, so opening the file tells a missing or unreadable one from
    // one that is no known picture.
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe) std::fclose(probe);
    m_last = probe ? UnknownImageFormat : FileNotFound;
    return;
  }
  cairo_surface_t* surface = NewSurface(picture.width, picture.height, PixelFormat32bppARGB);
  if (!surface) {
    m_last = OutOfMemory;
    return;
  }
  cairo_surface_flush(surface);
  for (int y = 0; y < picture.height; ++y) {
    std::uint32_t* row = ImageRow(surface, y);
    // The decoded pixels are packed without row padding: at width 4, the pixel at x 1, y 2 is
    // element 9. The surface has its own stride, hence ImageRow.
    for (int x = 0; x < picture.width; ++x) row[x] = Premultiply(picture.pixels[static_cast<size_t>(y) * picture.width + x]);
  }
  cairo_surface_mark_dirty(surface);
  Adopt(surface, PixelFormat32bppARGB);
}

Image* Image::FromFile(const WCHAR* filename, BOOL) { return Bitmap::FromFile(filename); }

Image* Image::Clone() const {
  // A failed image has size 0 by 0, so its clone is an empty bitmap with InvalidParameter as its
  // status. The caller owns the result in either case.
  auto* copy = new Bitmap(static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()), m_format);
  if (m_surface && copy->m_surface) {
    cairo_t* cr = cairo_create(copy->m_surface);
    // The source operator copies pixels, alpha included, instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  return copy;
}

UINT Image::GetWidth() const { return m_surface ? static_cast<UINT>(cairo_image_surface_get_width(m_surface)) : 0; }
UINT Image::GetHeight() const { return m_surface ? static_cast<UINT>(cairo_image_surface_get_height(m_surface)) : 0; }

Status Image::GetBounds(RectF* bounds, Unit* unit) const {
  if (!bounds || !unit) return Keep(InvalidParameter);
  *bounds = RectF(0, 0, static_cast<REAL>(GetWidth()), static_cast<REAL>(GetHeight()));
  *unit = UnitPixel;
  // A failed image still gets a 0 by 0 rectangle written before WrongState is returned.
  return m_surface ? Ok : Keep(WrongState);
}

// ---- bitmaps ----

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB &&
      format != PixelFormat24bppRGB) {
    m_last = InvalidParameter;
    return;
  }
  cairo_surface_t* surface = NewSurface(width, height, format);
  if (!surface) {
    // NewSurface gives null for several reasons. A side of 0 or less is the caller's mistake;
    // positive sides that are too large count as lack of memory.
    m_last = width > 0 && height > 0 ? OutOfMemory : InvalidParameter;
    return;
  }
  Adopt(surface, format);
}

// The stride plays no part, since the surface sets its own. With a scan0, the surface just made is
// dropped again and NotImplemented replaces the status.
Bitmap::Bitmap(INT width, INT height, INT, PixelFormat format, BYTE* scan0) : Bitmap(width, height, format) {
  if (scan0) {
    Adopt(nullptr, format);
    m_last = NotImplemented;
  }
}

Bitmap::Bitmap(const WCHAR* filename, BOOL) { Load(filename); }

// A file that fails to load still yields an object, so callers check its status, not the pointer.
Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL) { return new Bitmap(filename); }

Image* Bitmap::Clone() const { return Image::Clone(); }

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  if (!color || !m_surface) return Keep(InvalidParameter);
  if (x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight()))
    return Keep(InvalidParameter);
  cairo_surface_flush(m_surface);
  // The top byte of an RGB24 pixel carries no meaning, so formats without alpha are reported as
  // opaque.
  const std::uint32_t p = ImageRow(m_surface, y)[x];
  *color = Color(HasAlpha(m_format) ? Unpremultiply(p) : (p | 0xFF000000));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!m_surface || x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight()))
    return Keep(InvalidParameter);
  cairo_surface_flush(m_surface);
  // Without alpha in the bitmap, the colour's own alpha is dropped: 0x40112233 is stored as
  // 0xFF112233.
  ImageRow(m_surface, y)[x] = HasAlpha(m_format) ? Premultiply(color.GetValue()) : (color.GetValue() | 0xFF000000);
  cairo_surface_mark_dirty_rectangle(m_surface, x, y, 1, 1);
  return Ok;
}

// Fills a new buffer whatever the flags say; they matter only in UnlockBits. A null rect means the
// whole bitmap, and a given one must lie fully inside it.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  if (!data || !m_surface) return Keep(InvalidParameter);
  // A buffer that is not null is the mark of an open lock.
  if (m_lock.buffer) return Keep(WrongState);
  if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB)
    return Keep(InvalidParameter);
  const Rect whole(0, 0, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()));
  const Rect area = rect ? *rect : whole;
  if (area.Width <= 0 || area.Height <= 0 || area.X < 0 || area.Y < 0 || area.GetRight() > whole.Width ||
      area.GetBottom() > whole.Height)
    return Keep(InvalidParameter);
  const size_t stride = static_cast<size_t>(area.Width) * 4;
  BYTE* buffer = new (std::nothrow) BYTE[stride * area.Height];
  if (!buffer) return Keep(OutOfMemory);
  cairo_surface_flush(m_surface);
  for (INT y = 0; y < area.Height; ++y) {
    const std::uint32_t* source = ImageRow(m_surface, area.Y + y) + area.X;
    auto* target = reinterpret_cast<std::uint32_t*>(buffer + y * stride);
    for (INT x = 0; x < area.Width; ++x) {
      const std::uint32_t p = HasAlpha(m_format) ? source[x] : (source[x] | 0xFF000000);
      // Straight ARGB is unpremultiplied, while 32bppRGB keeps the premultiplied channels and only
      // forces alpha, as if the picture lay on black: 0x80800000 becomes 0xFF800000.
      target[x] = format == PixelFormat32bppARGB ? Unpremultiply(p) : format == PixelFormat32bppRGB ? (p | 0xFF000000) : p;
    }
  }
  m_lock = Lock{area, flags, format, buffer};
  *data = BitmapData{static_cast<UINT>(area.Width), static_cast<UINT>(area.Height), static_cast<INT>(stride), format,
                     buffer, 0};
  return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
  // Scan0 must still be the pointer LockBits gave out, which ties the data to the open lock.
  if (!data || !m_lock.buffer || data->Scan0 != m_lock.buffer) return Keep(InvalidParameter);
  // Without the write flag, changes made in the buffer are discarded.
  if (m_lock.flags & ImageLockModeWrite) {
    const Rect& area = m_lock.rect;
    const size_t stride = static_cast<size_t>(area.Width) * 4;
    cairo_surface_flush(m_surface);
    for (INT y = 0; y < area.Height; ++y) {
      std::uint32_t* target = ImageRow(m_surface, area.Y + y) + area.X;
      const auto* source = reinterpret_cast<const std::uint32_t*>(m_lock.buffer + y * stride);
      for (INT x = 0; x < area.Width; ++x) {
        // The reverse of the conversion in LockBits. PARGB input is stored as it comes, so the
        // caller must supply channels already multiplied by alpha.
        std::uint32_t p = m_lock.format == PixelFormat32bppARGB ? Premultiply(source[x])
                          : m_lock.format == PixelFormat32bppRGB ? (source[x] | 0xFF000000)
                                                                 : source[x];
        target[x] = HasAlpha(m_format) ? p : (p | 0xFF000000);
      }
    }
    cairo_surface_mark_dirty(m_surface);
  }
  delete[] m_lock.buffer;
  // Clearing the lock lets LockBits run again and makes a second unlock fail instead of freeing
  // the buffer twice.
  m_lock = Lock{};
  data->Scan0 = nullptr;
  return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) const {
  if (!bitmap || !m_surface) return Keep(InvalidParameter);
  *bitmap = nullptr;
  const INT width = static_cast<INT>(GetWidth()), height = static_cast<INT>(GetHeight());
  BITMAPINFO info = TopDownDibInfo(width, height);
  void* bits = nullptr;
  HBITMAP result = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!result || !bits) return Keep(OutOfMemory);
  // The picture over the background, kept premultiplied as 32-bit device pictures are.
  cairo_surface_t* over = cairo_image_surface_create_for_data(static_cast<unsigned char*>(bits), CAIRO_FORMAT_ARGB32,
                                                              width, height, width * 4);
  cairo_t* cr = cairo_create(over);
  // The background replaces the pixels, its alpha included, and the picture is then blended over
  // it. Half-transparent red, 0x80800000, over opaque white ends as 0xFFFF7F7F.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.GetR() / 255.0, background.GetG() / 255.0, background.GetB() / 255.0,
                        background.GetA() / 255.0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, m_surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishing ends cairo's use of the bits, which belong to the DIB section and live on in the
  // returned handle.
  cairo_surface_finish(over);
  cairo_surface_destroy(over);
  // The pixels were written through another surface over the same memory, so the bitmap's own
  // surface has to be told.
  if (auto object = CGdiHandleTable::Get().FindAs<CGdiBitmap>(result, GdiKind::Bitmap))
    cairo_surface_mark_dirty(object->surface);
  *bitmap = result;
  return Ok;
}

}  // namespace Gdiplus
