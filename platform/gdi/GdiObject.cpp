/*
 * Creates pens, brushes, regions, bitmaps and the stock objects, and answers the calls that
 * describe or delete them by handle. Creation calls check and normalise the caller's structure,
 * wrap it in a shared object and add that to the handle table as the last step, so a refused
 * request leaves no handle behind. Later calls look the handle up again and branch on the object's
 * kind. Stock objects and system colour brushes are built together on first use, marked as stock
 * and held in static arrays, and DeleteObject leaves them alone.
 */
#include "platform/gdi/GdiObject.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFont.h"

CGdiRegion::CGdiRegion(const RECT& r) : CGdiObject(GdiKind::Region) {
  cairo_rectangle_int_t box{r.left, r.top, r.right - r.left, r.bottom - r.top};
  // An inverted rectangle gives an empty region: left 10 and right 5 make a width of -5, so the
  // box becomes 0 by 0.
  if (box.width < 0 || box.height < 0) box = {0, 0, 0, 0};
  region = cairo_region_create_rectangle(&box);
}

CGdiBitmap::~CGdiBitmap() {
  if (surface) {
    // Finishing comes before the pixels are freed: another holder of a reference can keep the
    // surface alive past the destroy below, and cairo must no longer touch `bits` by then.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }
  std::free(bits);
}

// Returns null for a side outside 1 to kGdiMaxBitmapSide or when memory or the surface fails; the
// destructor then releases whatever was already made. The pixels start zeroed, which is black in
// RGB24.
std::shared_ptr<CGdiBitmap> CGdiBitmap::Create(int width, int height, bool bottomUp) {
  if (width < 1 || height < 1 || width > kGdiMaxBitmapSide || height > kGdiMaxBitmapSide) return nullptr;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  // Rows must be packed at four bytes a pixel, the same figure DescribeBitmap reports as the row
  // size of a DIB section. Cairo answers -1 for a width it cannot handle, which also ends here.
  if (stride != width * 4) return nullptr;
  auto bitmap = std::make_shared<CGdiBitmap>();
  bitmap->bits = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(stride), static_cast<size_t>(height)));
  if (!bitmap->bits) return nullptr;
  bitmap->surface = cairo_image_surface_create_for_data(bitmap->bits, CAIRO_FORMAT_RGB24, width, height, stride);
  if (cairo_surface_status(bitmap->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  if (bottomUp) {
    // Row 0 of the picture is the last row in memory: flip y for everything drawn on it and
    // for everything read from it.
    cairo_surface_set_device_scale(bitmap->surface, 1, -1);
    // With the scale of -1 this maps y to height - y. At height 10, picture row 0 spans device y 9
    // to 10, which is memory row 9.
    cairo_surface_set_device_offset(bitmap->surface, 0, height);
  }
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bottomUp = bottomUp;
  return bitmap;
}

// ---- stock objects ----

namespace {

LOGFONTW StockFont(LONG height, const char16_t* face) {
  LOGFONTW log{};
  log.lfHeight = height;
  log.lfCharSet = SHIFTJIS_CHARSET;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) log.lfFaceName[i] = face[i];
  return log;
}

std::shared_ptr<CGdiObject> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return std::make_shared<CGdiBrush>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
    case LTGRAY_BRUSH: return std::make_shared<CGdiBrush>(LOGBRUSH{BS_SOLID, RGB(192, 192, 192), 0});
    case GRAY_BRUSH: return std::make_shared<CGdiBrush>(LOGBRUSH{BS_SOLID, RGB(128, 128, 128), 0});
    case DKGRAY_BRUSH: return std::make_shared<CGdiBrush>(LOGBRUSH{BS_SOLID, RGB(64, 64, 64), 0});
    case BLACK_BRUSH: return std::make_shared<CGdiBrush>(LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0});
    case NULL_BRUSH: return std::make_shared<CGdiBrush>(LOGBRUSH{BS_NULL, 0, 0});
    case WHITE_PEN: return std::make_shared<CGdiPen>(LOGPEN{PS_SOLID, {0, 0}, RGB(255, 255, 255)});
    case BLACK_PEN: return std::make_shared<CGdiPen>(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)});
    case NULL_PEN: return std::make_shared<CGdiPen>(LOGPEN{PS_NULL, {0, 0}, RGB(0, 0, 0)});
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
    case DEVICE_DEFAULT_FONT: return std::make_shared<CGdiFont>(StockFont(16, u"ＭＳ ゴシック"));
    case ANSI_VAR_FONT: return std::make_shared<CGdiFont>(StockFont(-12, u"ＭＳ Ｐゴシック"));
    case SYSTEM_FONT: return std::make_shared<CGdiFont>(StockFont(16, u"ＭＳ Ｐゴシック"));
    case DEFAULT_GUI_FONT: return std::make_shared<CGdiFont>(StockFont(-12, u"MS UI Gothic"));
    case DEFAULT_PALETTE: return std::make_shared<CGdiPalette>();
    default: return nullptr;
  }
}

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;
constexpr int kSysColorCount = COLOR_MENUBAR + 1;

}  // namespace

// The first call builds the whole table, fonts included, and C++ makes other threads wait for that
// initialisation. The array's own references keep the objects alive for the rest of the program.
std::shared_ptr<CGdiObject> GdiStockObject(int index) {
  static const std::array<std::shared_ptr<CGdiObject>, kStockCount> stock = [] {
    std::array<std::shared_ptr<CGdiObject>, kStockCount> objects;
    for (int i = 0; i < kStockCount; ++i) {
      objects[i] = MakeStock(i);
      // Indexes that MakeStock has no case for stay null and get no handle.
      if (!objects[i]) continue;
      objects[i]->MarkStock();
      CGdiHandleTable::Get().Add(objects[i]);
    }
    return objects;
  }();
  if (index < 0 || index >= kStockCount) return nullptr;
  return stock[index];
}

// Each brush keeps the colour GetSysColor gave when the table was first built; a later change of
// colour does not reach it.
std::shared_ptr<CGdiBrush> GdiSysColorBrushObject(int index) {
  static const std::array<std::shared_ptr<CGdiBrush>, kSysColorCount> brushes = [] {
    std::array<std::shared_ptr<CGdiBrush>, kSysColorCount> objects;
    for (int i = 0; i < kSysColorCount; ++i) {
      objects[i] = std::make_shared<CGdiBrush>(LOGBRUSH{BS_SOLID, GetSysColor(i), 0});
      objects[i]->MarkStock();
      CGdiHandleTable::Get().Add(objects[i]);
    }
    return objects;
  }();
  if (index < 0 || index >= kSysColorCount) return nullptr;
  return brushes[index];
}

HGDIOBJ GetStockObject(int index) {
  auto object = GdiStockObject(index);
  return object ? object->Handle() : nullptr;
}

HBRUSH GetSysColorBrush(int index) {
  auto brush = GdiSysColorBrushObject(index);
  return brush ? static_cast<HBRUSH>(brush->Handle()) : nullptr;
}

// ---- pens and brushes ----

HPEN CreatePenIndirect(const LOGPEN* log) {
  // Only the style bits are compared, so other flags in lopnStyle do not cause a refusal; they are
  // dropped below.
  if (!log || (log->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
  LOGPEN pen = *log;
  pen.lopnStyle &= PS_STYLE_MASK;
  pen.lopnWidth.y = 0;
  if (pen.lopnWidth.x < 0) pen.lopnWidth.x = 0;
  pen.lopnColor &= 0x00FFFFFF;
  return static_cast<HPEN>(CGdiHandleTable::Get().Add(std::make_shared<CGdiPen>(pen)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  const LOGPEN log{static_cast<UINT>(style), POINT{width, 0}, color};
  // The sign is tested on the int because masking would hide it: -16 has its low four bits clear
  // and would pass as PS_SOLID.
  return style < 0 ? nullptr : CreatePenIndirect(&log);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  const LOGBRUSH log{BS_SOLID, color & 0x00FFFFFF, 0};
  return CreateBrushIndirect(&log);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  const LOGBRUSH log{BS_HATCHED, color & 0x00FFFFFF, static_cast<ULONG_PTR>(hatch)};
  return hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS ? nullptr : CreateBrushIndirect(&log);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  // The bitmap's handle travels in lbHatch, where CreateBrushIndirect reads it back for
  // BS_PATTERN.
  const LOGBRUSH log{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  return CreateBrushIndirect(&log);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* log) {
  if (!log) return nullptr;
  LOGBRUSH copy = *log;
  copy.lbColor &= 0x00FFFFFF;
  auto brush = std::make_shared<CGdiBrush>(copy);
  switch (log->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
      // Solid and null brushes have no use for lbHatch, so it is cleared and GetObjectW does not
      // hand back the caller's leftover value.
      brush->log.lbHatch = 0;
      break;
    case BS_HATCHED:
      // The comparison is unsigned, so a negative hatch cast to ULONG_PTR becomes huge and is
      // refused too.
      if (log->lbHatch > static_cast<ULONG_PTR>(HS_DIAGCROSS)) return nullptr;
      break;
    case BS_PATTERN:
      // The brush keeps the pixels alive even if the bitmap handle is deleted afterwards.
      brush->pattern = CGdiHandleTable::Get().FindAs<CGdiBitmap>(reinterpret_cast<HGDIOBJ>(log->lbHatch), GdiKind::Bitmap);
      if (!brush->pattern) return nullptr;
      break;
    default:
      return nullptr;
  }
  return static_cast<HBRUSH>(CGdiHandleTable::Get().Add(brush));
}

// ---- objects in general ----

BOOL DeleteObject(HGDIOBJ handle) {
  // The order of the tests matters: a stock object answers TRUE even while it is selected.
  auto object = CGdiHandleTable::Get().Find(handle);
  if (!object || object->Kind() == GdiKind::DC) return FALSE;
  if (object->IsStock()) return TRUE;
  if (object->selectedIn > 0) return FALSE;
  return CGdiHandleTable::Get().Remove(handle) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  auto object = CGdiHandleTable::Get().Find(handle);
  if (!object) return 0;
  switch (object->Kind()) {
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::Region: return OBJ_REGION;
    case GdiKind::Palette: return OBJ_PAL;
    case GdiKind::DC: return std::static_pointer_cast<CDeviceContext>(object)->IsMemory() ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

namespace {

// A null buffer asks for the size needed. A buffer that is too small gets nothing and 0 is
// returned, never a partial structure; a larger one is filled only up to sizeof(T).
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (!buffer) return sizeof(T);
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(buffer, &value, sizeof(T));
  return sizeof(T);
}

BITMAP DescribeBitmap(const CGdiBitmap& bitmap) {
  BITMAP info{};
  info.bmWidth = bitmap.width;
  info.bmHeight = bitmap.height;
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bitmap.bitsPerPixel);
  if (bitmap.dibSection) {
    info.bmWidthBytes = bitmap.width * 4;
    info.bmBits = bitmap.bits;
  } else {
    // Rows are rounded up to whole 16-bit words: 5 pixels at 24 bits are 120 bits, (120 + 15) / 16
    // gives 8 words, so 16 bytes. bmBits stays null here, so the caller gets no pointer to the
    // pixels.
    info.bmWidthBytes = ((bitmap.width * bitmap.bitsPerPixel + 15) / 16) * 2;
  }
  return info;
}

}  // namespace

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = CGdiHandleTable::Get().Find(handle);
  if (!object || size < 0) return 0;
  switch (object->Kind()) {
    case GdiKind::Pen: return CopyOut(std::static_pointer_cast<CGdiPen>(object)->log, size, buffer);
    case GdiKind::Brush: return CopyOut(std::static_pointer_cast<CGdiBrush>(object)->log, size, buffer);
    case GdiKind::Font: return CopyOut(std::static_pointer_cast<CGdiFont>(object)->log, size, buffer);
    // A palette answers with a single WORD instead of a structure.
    case GdiKind::Palette: return CopyOut(WORD{20}, size, buffer);
    case GdiKind::Bitmap: {
      const auto& bitmap = *std::static_pointer_cast<CGdiBitmap>(object);
      // Only a DIB section fills the larger structure; a device-dependent bitmap answers the
      // BITMAP part alone and leaves the rest of the caller's buffer as it was.
      if (bitmap.dibSection && (!buffer || size >= static_cast<int>(sizeof(DIBSECTION)))) {
        DIBSECTION dib{};
        dib.dsBm = DescribeBitmap(bitmap);
        dib.dsBmih = bitmap.header;
        return CopyOut(dib, size, buffer);
      }
      // A DIB section also comes here when the buffer is smaller than DIBSECTION, so a caller
      // passing just a BITMAP is served for both sorts of bitmap.
      return CopyOut(DescribeBitmap(bitmap), size, buffer);
    }
    default: return 0;
  }
}
