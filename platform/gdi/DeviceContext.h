#pragma once
// A device context: a cairo context plus the drawing state (selected objects, colours, modes,
// origins, current position, clip region). Private to the drawing layer.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/GdiFont.h"
#include "platform/gdi/GdiObject.h"

using GdiRegionPtr = std::shared_ptr<cairo_region_t>;
GdiRegionPtr GdiMakeRegion(cairo_region_t* region);  // takes ownership

struct GdiDcState {
  std::shared_ptr<CGdiPen> pen;
  std::shared_ptr<CGdiBrush> brush;
  std::shared_ptr<CGdiFont> font;
  std::shared_ptr<CGdiBitmap> bitmap;  // memory DCs only
  std::shared_ptr<CGdiPalette> palette;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT position{0, 0};
  // Device pixels. Never changed in place: saved states may share it.
  GdiRegionPtr clip;
};

class CDeviceContext : public CGdiObject {
 public:
  static std::shared_ptr<CDeviceContext> ForSurface(cairo_surface_t* surface, POINT origin, const RECT& clip);
  static std::shared_ptr<CDeviceContext> ForMemory();
  // A surface DC whose surface `picture` makes when its pixels are first needed (Surface.h).
  static std::shared_ptr<CDeviceContext> ForDeferredSurface(SIZE size, std::function<cairo_surface_t*()> picture);
  ~CDeviceContext() override;

  bool IsMemory() const { return m_memory; }
  const GdiDcState& State() const { return m_state; }
  // Every change of origins or clip goes through here so that the cairo state follows.
  GdiDcState& MutableState() {
    m_dirty = true;
    return m_state;
  }

  // The cairo context set up for drawing in logical coordinates, clipped, with a fresh path;
  // null when the device cannot be drawn on.
  cairo_t* Prepare();

  // Returns the previously selected object of the same kind, or null when `object` cannot be
  // selected here.
  std::shared_ptr<CGdiObject> Select(const std::shared_ptr<CGdiObject>& object);
  int Save();
  bool Restore(int level);
  void ReleaseSelections();

  POINT ToDevice(POINT logical) const;
  POINT ToLogical(POINT device) const;
  // The whole drawable area in device pixels, before any clip region.
  RECT DeviceBounds() const;
  // The area drawing may touch, in device pixels: the device bounds cut by the clip region.
  GdiRegionPtr EffectiveClip() const;

  // The surface drawn on and read from; a deferred surface is made here first.
  cairo_surface_t* Target() {
    if (m_picture) MakePicture();
    return m_target;
  }
  POINT SurfaceOrigin() const { return m_origin; }

 private:
  CDeviceContext() : CGdiObject(GdiKind::DC) {}
  void Retarget(cairo_surface_t* surface);
  void MakePicture();
  static void Swap(std::shared_ptr<CGdiObject> from, std::shared_ptr<CGdiObject> to);

  bool m_memory = false;
  cairo_surface_t* m_target = nullptr;
  cairo_t* m_cr = nullptr;
  POINT m_origin{0, 0};
  RECT m_baseClip{0, 0, 0, 0};  // surface pixels; surface DCs only
  bool m_dirty = true;
  GdiDcState m_state;
  std::vector<GdiDcState> m_saved;
  std::shared_ptr<CGdiBitmap> m_defaultBitmap;  // the 1 x 1 bitmap of a fresh memory DC
  std::function<cairo_surface_t*()> m_picture;   // a deferred surface not made yet
};

// The DC behind a handle, or null for a stale or foreign handle.
std::shared_ptr<CDeviceContext> GdiFindDC(HDC dc);

// Colour helpers shared by the drawing files.
void GdiSetSourceColor(cairo_t* cr, COLORREF color);
