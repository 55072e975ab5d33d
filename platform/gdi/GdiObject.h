#pragma once
// The objects behind drawing handles, and the table that maps handles to them. Private to the
// drawing layer (it includes cairo).
#include <cairo.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/GdiTypes.h"

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette, DC };

class CGdiObject {
 public:
  explicit CGdiObject(GdiKind kind) : m_kind(kind) {}
  virtual ~CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  GdiKind Kind() const { return m_kind; }
  HGDIOBJ Handle() const { return m_handle; }
  // Stock objects survive DeleteObject.
  bool IsStock() const { return m_stock; }
  void MarkStock() { m_stock = true; }

  // How many device contexts have this object currently selected. A selected object cannot be
  // deleted, and a bitmap can be selected into one DC at a time.
  std::atomic<int> selectedIn{0};

 private:
  friend class CGdiHandleTable;
  GdiKind m_kind;
  HGDIOBJ m_handle = nullptr;
  bool m_stock = false;
};

// Handles are never reused, so a handle of a deleted object stays invalid for ever. Handle
// values start well above 31 so that "system colour + 1" brushes can never collide with them.
class CGdiHandleTable {
 public:
  static CGdiHandleTable& Get();

  HGDIOBJ Add(std::shared_ptr<CGdiObject> object);
  std::shared_ptr<CGdiObject> Find(HGDIOBJ handle) const;
  std::shared_ptr<CGdiObject> Remove(HGDIOBJ handle);

  template <class T>
  std::shared_ptr<T> FindAs(HGDIOBJ handle, GdiKind kind) const {
    auto object = Find(handle);
    if (!object || object->Kind() != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
  }

 private:
  mutable std::mutex m_lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<CGdiObject>> m_objects;
  std::uintptr_t m_next = 1;
};

class CGdiPen : public CGdiObject {
 public:
  explicit CGdiPen(const LOGPEN& log) : CGdiObject(GdiKind::Pen), log(log) {}
  LOGPEN log;
  UINT Style() const { return log.lopnStyle & PS_STYLE_MASK; }
  int Width() const { return log.lopnWidth.x < 1 ? 1 : log.lopnWidth.x; }
};

class CGdiBitmap;

class CGdiBrush : public CGdiObject {
 public:
  explicit CGdiBrush(const LOGBRUSH& log) : CGdiObject(GdiKind::Brush), log(log) {}
  LOGBRUSH log;
  std::shared_ptr<CGdiBitmap> pattern;  // BS_PATTERN only
};

class CGdiRegion : public CGdiObject {
 public:
  CGdiRegion() : CGdiObject(GdiKind::Region), region(cairo_region_create()) {}
  explicit CGdiRegion(const RECT& r);
  ~CGdiRegion() override { cairo_region_destroy(region); }
  cairo_region_t* region;
};

class CGdiPalette : public CGdiObject {
 public:
  CGdiPalette() : CGdiObject(GdiKind::Palette) {}
};

// A bitmap is a cairo image surface. GDI ignores the fourth byte of a pixel, so colour bitmaps
// use CAIRO_FORMAT_RGB24. A bottom-up DIB section keeps its rows bottom-up in memory, as its
// owner expects, and carries a flipping device transform so that drawing lands upright.
class CGdiBitmap : public CGdiObject {
 public:
  CGdiBitmap() : CGdiObject(GdiKind::Bitmap) {}
  ~CGdiBitmap() override;

  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;  // what GetObject reports: 1 for a monochrome bitmap
  bool dibSection = false;
  bool bottomUp = false;
  BITMAPINFOHEADER header{};  // DIB sections only
  unsigned char* bits = nullptr;  // the memory the surface draws on

  // A bitmap of the given size, zero-filled; null when the size is not sane.
  static std::shared_ptr<CGdiBitmap> Create(int width, int height, bool bottomUp);
};

// Objects created by the drawing layer itself.
std::shared_ptr<CGdiObject> GdiStockObject(int index);
std::shared_ptr<CGdiBrush> GdiSysColorBrushObject(int index);

// Coordinates are held to +-2^27 on the way in: sums and differences of a few of them then
// stay inside 32 bits, and cairo could not place anything farther out anyway.
constexpr int kGdiCoordLimit = 1 << 27;
inline int GdiClampCoord(long long value) {
  return static_cast<int>(value < -kGdiCoordLimit ? -kGdiCoordLimit : value > kGdiCoordLimit ? kGdiCoordLimit : value);
}
inline RECT GdiClampRect(const RECT& r) {
  return RECT{GdiClampCoord(r.left), GdiClampCoord(r.top), GdiClampCoord(r.right), GdiClampCoord(r.bottom)};
}

// Upper bound for any bitmap side, so that hostile sizes fail instead of exhausting memory.
constexpr int kGdiMaxBitmapSide = 16384;
