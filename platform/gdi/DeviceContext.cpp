/*
 * Keeps a DC's drawing state (selected objects, colours, modes, origins, clip) apart from the
 * cairo context that draws, and joins the two in Prepare. The entry points turn a handle into its
 * CDeviceContext and read or change that state. Retarget binds a DC to its surface: a given one, a
 * picture made on first use, or the selected bitmap's. A new surface or a restored state marks the
 * clip out of date for the next Prepare to rebuild, while the origins are applied on every
 * Prepare. Selected objects carry a use count that has to go up and down in pairs.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/gdi/Surface.h"

// Takes over the region, which is destroyed with its last holder. Saved states share it with the
// current one, so a clip has to be replaced, not changed in place.
GdiRegionPtr GdiMakeRegion(cairo_region_t* region) {
  return GdiRegionPtr(region, [](cairo_region_t* r) { cairo_region_destroy(r); });
}

void GdiSetSourceColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// The shared pointer keeps the DC alive for the caller even after its handle is removed, which
// DeleteDC depends on.
std::shared_ptr<CDeviceContext> GdiFindDC(HDC dc) {
  return CGdiHandleTable::Get().FindAs<CDeviceContext>(dc, GdiKind::DC);
}

namespace {

// Select and Restore read this count to keep a bitmap in one DC at a time. The object may be null:
// a surface DC has no bitmap.
void Track(const std::shared_ptr<CGdiObject>& object, int delta) {
  if (object) object->selectedIn += delta;
}

// Applied to the current state alone. States waiting in m_saved are not counted, which is why
// Restore has to look at a saved bitmap again.
void TrackAll(const GdiDcState& state, int delta) {
  Track(state.pen, delta);
  Track(state.brush, delta);
  Track(state.font, delta);
  Track(state.bitmap, delta);
  Track(state.palette, delta);
}

// Leaves the bitmap out, as only memory DCs have one; ForMemory sets it afterwards.
void DefaultSelections(GdiDcState& state) {
  state.pen = std::static_pointer_cast<CGdiPen>(GdiStockObject(BLACK_PEN));
  state.brush = std::static_pointer_cast<CGdiBrush>(GdiStockObject(WHITE_BRUSH));
  state.font = std::static_pointer_cast<CGdiFont>(GdiStockObject(SYSTEM_FONT));
  state.palette = std::static_pointer_cast<CGdiPalette>(GdiStockObject(DEFAULT_PALETTE));
}

}  // namespace

std::shared_ptr<CDeviceContext> CDeviceContext::ForSurface(cairo_surface_t* surface, POINT origin,
                                                           const RECT& clip) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  std::shared_ptr<CDeviceContext> dc(new CDeviceContext);
  dc->m_origin = POINT{GdiClampCoord(origin.x), GdiClampCoord(origin.y)};
  dc->m_baseClip = GdiClampRect(clip);
  // A rectangle turned inside out becomes an empty one, so the clip's width and height are not
  // negative later on.
  if (dc->m_baseClip.right < dc->m_baseClip.left) dc->m_baseClip.right = dc->m_baseClip.left;
  if (dc->m_baseClip.bottom < dc->m_baseClip.top) dc->m_baseClip.bottom = dc->m_baseClip.top;
  dc->Retarget(surface);
  DefaultSelections(dc->m_state);
  TrackAll(dc->m_state, +1);
  return dc;
}

// The picture is not made here but in the first Prepare. Until then the DC has no cairo context,
// and `size` serves for its bounds.
std::shared_ptr<CDeviceContext> CDeviceContext::ForDeferredSurface(SIZE size, std::function<cairo_surface_t*()> picture) {
  if (!picture) return nullptr;
  std::shared_ptr<CDeviceContext> dc(new CDeviceContext);
  dc->m_baseClip = GdiClampRect(RECT{0, 0, std::max<LONG>(size.cx, 0), std::max<LONG>(size.cy, 0)});
  dc->m_picture = std::move(picture);
  DefaultSelections(dc->m_state);
  TrackAll(dc->m_state, +1);
  return dc;
}

void CDeviceContext::MakePicture() {
  // The function is taken out of the member before it runs, so the picture is made once, even if
  // making it fails.
  cairo_surface_t* picture = std::exchange(m_picture, nullptr)();
  if (picture && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_get_type(picture) == CAIRO_SURFACE_TYPE_IMAGE) {
    // The picture's own size wins: the screen may have changed since the DC was made.
    m_baseClip = RECT{0, 0, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture)};
    Retarget(picture);
  } else {
    // Nothing to show: drawing still succeeds, on a pixel outside every clip.
    m_baseClip = RECT{0, 0, 0, 0};
    cairo_surface_t* nothing = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    Retarget(nothing);
    // Retarget holds its own reference, so the one from creation is given up here.
    cairo_surface_destroy(nothing);
  }
  if (picture) cairo_surface_destroy(picture);  // Retarget took its own reference
  m_dirty = true;
}

std::shared_ptr<CDeviceContext> CDeviceContext::ForMemory() {
  std::shared_ptr<CDeviceContext> dc(new CDeviceContext);
  dc->m_memory = true;
  dc->m_defaultBitmap = CGdiBitmap::Create(1, 1, false);
  if (!dc->m_defaultBitmap) return nullptr;
  dc->m_defaultBitmap->bitsPerPixel = 1;
  // Stock bitmaps are exempt from the rule of one DC at a time in Select and Restore.
  dc->m_defaultBitmap->MarkStock();
  // The bitmap needs a handle because SelectObject answers it when the program selects its first
  // own bitmap, and the program hands it back later.
  CGdiHandleTable::Get().Add(dc->m_defaultBitmap);
  DefaultSelections(dc->m_state);
  dc->m_state.bitmap = dc->m_defaultBitmap;
  dc->Retarget(dc->m_defaultBitmap->surface);
  TrackAll(dc->m_state, +1);
  return dc;
}

CDeviceContext::~CDeviceContext() {
  ReleaseSelections();
  if (m_cr) cairo_destroy(m_cr);
  if (m_target) cairo_surface_destroy(m_target);
  // ForMemory added this bitmap to the table for this DC alone, so its handle goes with the DC.
  if (m_defaultBitmap) CGdiHandleTable::Get().Remove(m_defaultBitmap->Handle());
}

// A second call changes nothing, since the emptied state has no objects left to count down.
// DeleteDC calls this at once, so that the objects are free even while someone still holds the DC,
// and the destructor calls it again.
void CDeviceContext::ReleaseSelections() {
  TrackAll(m_state, -1);
  m_state = GdiDcState{};
  m_saved.clear();
}

void CDeviceContext::Retarget(cairo_surface_t* surface) {
  // Take the new reference before dropping the old one: they may be the same surface.
  cairo_surface_reference(surface);
  if (m_cr) cairo_destroy(m_cr);
  if (m_target) cairo_surface_destroy(m_target);
  m_target = surface;
  m_cr = cairo_create(m_target);
  // With no context Prepare answers null and the drawing calls fail, instead of drawing into a
  // broken one.
  if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(m_cr);
    m_cr = nullptr;
  }
  // A new cairo context starts without a clip.
  m_dirty = true;
}

// Device coordinates count from the DC's origin, not the surface's corner: a base clip from 100 to
// 300 with an origin of 100 gives 0 to 200.
RECT CDeviceContext::DeviceBounds() const {
  if (m_memory) {
    const auto& bitmap = m_state.bitmap;
    return RECT{0, 0, bitmap ? bitmap->width : 0, bitmap ? bitmap->height : 0};
  }
  return RECT{m_baseClip.left - m_origin.x, m_baseClip.top - m_origin.y, m_baseClip.right - m_origin.x,
              m_baseClip.bottom - m_origin.y};
}

// The clip region is in device coordinates like the bounds, so the two can be intersected
// directly. No region means the whole bounds, while an empty region lets nothing through.
GdiRegionPtr CDeviceContext::EffectiveClip() const {
  const RECT bounds = DeviceBounds();
  cairo_rectangle_int_t box{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
  cairo_region_t* region = cairo_region_create_rectangle(&box);
  if (m_state.clip) cairo_region_intersect(region, m_state.clip.get());
  return GdiMakeRegion(region);
}

// With a window origin of 10 and a viewport origin of 100, logical 15 is device 105. The point is
// clamped before the sums, as SetOrigin clamps the origins.
POINT CDeviceContext::ToDevice(POINT p) const {
  p = POINT{GdiClampCoord(p.x), GdiClampCoord(p.y)};
  return POINT{p.x - m_state.windowOrg.x + m_state.viewportOrg.x, p.y - m_state.windowOrg.y + m_state.viewportOrg.y};
}

// The reverse of ToDevice: with the same origins, device 105 is logical 15 again.
POINT CDeviceContext::ToLogical(POINT p) const {
  p = POINT{GdiClampCoord(p.x), GdiClampCoord(p.y)};
  return POINT{p.x - m_state.viewportOrg.x + m_state.windowOrg.x, p.y - m_state.viewportOrg.y + m_state.windowOrg.y};
}

// To be called before each drawing. It answers a context in logical coordinates with an empty
// path, no antialiasing, OVER and solid lines, whatever the last drawing left behind, or null when
// there is nothing to draw on.
cairo_t* CDeviceContext::Prepare() {
  if (m_picture) MakePicture();
  // A cairo context that met an error refuses all further drawing: start a fresh one.
  if (m_cr && cairo_status(m_cr) != CAIRO_STATUS_SUCCESS && m_target) Retarget(m_target);
  if (!m_cr) return nullptr;
  if (m_dirty) {
    cairo_reset_clip(m_cr);
    // The clip rectangles are given in surface coordinates, so an earlier translation must be gone
    // first.
    cairo_identity_matrix(m_cr);
    cairo_new_path(m_cr);
    GdiRegionPtr clip = EffectiveClip();
    const int count = cairo_region_num_rectangles(clip.get());
    for (int i = 0; i < count; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(clip.get(), i, &r);
      // Adding the origin turns device coordinates into surface ones.
      cairo_rectangle(m_cr, r.x + m_origin.x, r.y + m_origin.y, r.width, r.height);
    }
    // An empty region must hide everything; a rectangle without area says so.
    if (count == 0) cairo_rectangle(m_cr, 0, 0, 0, 0);
    cairo_clip(m_cr);
    m_dirty = false;
  }
  // Set on each call, so a change of origin need not mark the clip out of date. The mapping is
  // that of ToDevice plus the DC's place on the surface.
  cairo_identity_matrix(m_cr);
  cairo_translate(m_cr, m_origin.x + m_state.viewportOrg.x - m_state.windowOrg.x,
                  m_origin.y + m_state.viewportOrg.y - m_state.windowOrg.y);
  cairo_new_path(m_cr);
  cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
  cairo_set_dash(m_cr, nullptr, 0, 0);
  return m_cr;
}

// Answers the object that was selected before, or null when the new one is refused; a refusal
// leaves the state and the counts alone.
std::shared_ptr<CGdiObject> CDeviceContext::Select(const std::shared_ptr<CGdiObject>& object) {
  std::shared_ptr<CGdiObject> previous;
  switch (object->Kind()) {
    case GdiKind::Pen:
      previous = m_state.pen;
      m_state.pen = std::static_pointer_cast<CGdiPen>(object);
      break;
    case GdiKind::Brush:
      previous = m_state.brush;
      m_state.brush = std::static_pointer_cast<CGdiBrush>(object);
      break;
    case GdiKind::Font:
      previous = m_state.font;
      m_state.font = std::static_pointer_cast<CGdiFont>(object);
      break;
    case GdiKind::Palette:
      previous = m_state.palette;
      m_state.palette = std::static_pointer_cast<CGdiPalette>(object);
      break;
    case GdiKind::Bitmap: {
      if (!m_memory) return nullptr;
      auto bitmap = std::static_pointer_cast<CGdiBitmap>(object);
      // Comes before the check below, which would refuse the bitmap because this very DC already
      // counts as its user.
      if (bitmap == m_state.bitmap) return bitmap;
      // A bitmap lives in one memory DC at a time.
      if (bitmap->selectedIn > 0 && !bitmap->IsStock()) return nullptr;
      previous = m_state.bitmap;
      m_state.bitmap = bitmap;
      Retarget(bitmap->surface);
      // The clip region belongs to the old bitmap's surface.
      m_state.clip.reset();
      break;
    }
    default:
      return nullptr;
  }
  // Refused objects have returned by now, so the counts move only for a real exchange.
  Swap(previous, object);
  return previous;
}

void CDeviceContext::Swap(std::shared_ptr<CGdiObject> from, std::shared_ptr<CGdiObject> to) {
  Track(from, -1);
  Track(to, +1);
}

// The answer is the level to give Restore, counting from 1.
int CDeviceContext::Save() {
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

bool CDeviceContext::Restore(int level) {
  const int depth = static_cast<int>(m_saved.size());
  // Negative levels count back from the latest: with three saved states, -1 is level 3 and -3 is
  // level 1, while -4 gives 0 and is refused.
  if (level < 0) level = depth + 1 + level;
  if (level < 1 || level > depth) return false;
  // Copied out first, because the next line drops this level along with those above it.
  GdiDcState restored = m_saved[level - 1];
  m_saved.resize(level - 1);
  // A bitmap saved with the state may since have gone to another DC.
  if (m_memory && restored.bitmap != m_state.bitmap && restored.bitmap && restored.bitmap->selectedIn > 0 &&
      !restored.bitmap->IsStock())
    restored.bitmap = m_state.bitmap;
  // Worked out while m_state still holds the old bitmap.
  const bool retarget = m_memory && restored.bitmap != m_state.bitmap;
  TrackAll(m_state, -1);
  TrackAll(restored, +1);
  m_state = std::move(restored);
  if (retarget) Retarget(m_state.bitmap->surface);
  // The clip may differ even when the surface stays the same.
  m_dirty = true;
  return true;
}

// ---- entry points ----

HDC GdiCreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT& clip) {
  auto dc = CDeviceContext::ForSurface(surface, origin, clip);
  return static_cast<HDC>(CGdiHandleTable::Get().Add(dc));
}

HDC GdiCreateDeferredSurfaceDC(SIZE size, std::function<cairo_surface_t*()> picture) {
  auto dc = CDeviceContext::ForDeferredSurface(size, std::move(picture));
  return dc ? static_cast<HDC>(CGdiHandleTable::Get().Add(dc)) : nullptr;
}

// Memory DCs are left alone; they end in DeleteDC.
void GdiReleaseSurfaceDC(HDC handle) {
  auto dc = GdiFindDC(handle);
  if (!dc || dc->IsMemory()) return;
  // Once the handle is gone no call finds the DC, and `dc` keeps it alive for the next line.
  CGdiHandleTable::Get().Remove(handle);
  dc->ReleaseSelections();
}

// A given DC must be live, but the new one takes nothing from it.
HDC CreateCompatibleDC(HDC other) {
  if (other && !GdiFindDC(other)) return nullptr;
  auto dc = CDeviceContext::ForMemory();
  return static_cast<HDC>(CGdiHandleTable::Get().Add(dc));
}

BOOL DeleteDC(HDC handle) {
  auto dc = GdiFindDC(handle);
  if (!dc) return FALSE;
  // Asked first, because the check below refuses a DC that is not a memory DC.
  if (GdiDeletePrinterDC(handle)) {
    CGdiHandleTable::Get().Remove(handle);
    dc->ReleaseSelections();
    return TRUE;
  }
  if (!dc->IsMemory()) return FALSE;
  CGdiHandleTable::Get().Remove(handle);
  dc->ReleaseSelections();
  return TRUE;
}

int SaveDC(HDC handle) {
  auto dc = GdiFindDC(handle);
  return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC handle, int level) {
  auto dc = GdiFindDC(handle);
  return dc && dc->Restore(level) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  auto dc = GdiFindDC(handle);
  auto target = CGdiHandleTable::Get().Find(object);
  if (!dc || !target) return nullptr;
  // A region becomes the clip, and the answer is the number SelectClipRgn gives, cast to a handle;
  // it must not be selected back as an object.
  if (target->Kind() == GdiKind::Region) {
    return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(object))));
  }
  auto previous = dc->Select(target);
  return previous ? previous->Handle() : nullptr;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  auto dc = GdiFindDC(handle);
  if (!dc) return nullptr;
  const GdiDcState& state = dc->State();
  std::shared_ptr<CGdiObject> object;
  switch (type) {
    case OBJ_PEN: object = state.pen; break;
    case OBJ_BRUSH: object = state.brush; break;
    case OBJ_FONT: object = state.font; break;
    case OBJ_BITMAP: object = state.bitmap; break;
    case OBJ_PAL: object = state.palette; break;
    default: break;
  }
  // Null for an unknown type too, and for the bitmap of a DC that has none.
  return object ? object->Handle() : nullptr;
}

// ---- colours and modes ----

namespace {

// A colour or mode of the DC replaced by `value`, answering the previous one, or `failure` for
// a stale handle.
template <class T>
T ExchangeState(HDC handle, T GdiDcState::*field, T value, T failure) {
  auto dc = GdiFindDC(handle);
  return dc ? std::exchange(dc->MutableState().*field, value) : failure;
}

template <class T>
T ReadState(HDC handle, T GdiDcState::*field, T failure) {
  auto dc = GdiFindDC(handle);
  return dc ? dc->State().*field : failure;
}

}  // namespace

COLORREF SetTextColor(HDC handle, COLORREF color) {
  // Dropping the top byte also keeps a stored colour from being equal to CLR_INVALID, so the
  // answer tells failure apart from a colour.
  return ExchangeState(handle, &GdiDcState::textColor, color & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC handle) { return ReadState(handle, &GdiDcState::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC handle, COLORREF color) {
  return ExchangeState(handle, &GdiDcState::bkColor, color & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC handle) { return ReadState(handle, &GdiDcState::bkColor, CLR_INVALID); }

int SetBkMode(HDC handle, int mode) {
  // Zero is no mode, so it can stand for an unknown mode as well as a stale handle.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return ExchangeState(handle, &GdiDcState::bkMode, mode, 0);
}
int GetBkMode(HDC handle) { return ReadState(handle, &GdiDcState::bkMode, 0); }

int SetPolyFillMode(HDC handle, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return ExchangeState(handle, &GdiDcState::polyFillMode, mode, 0);
}
int GetPolyFillMode(HDC handle) { return ReadState(handle, &GdiDcState::polyFillMode, 0); }

int SetStretchBltMode(HDC handle, int mode) {
  // The modes are consecutive numbers. Blits ask only whether the mode is HALFTONE.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return ExchangeState(handle, &GdiDcState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC handle) { return ReadState(handle, &GdiDcState::stretchMode, 0); }

// ---- coordinates ----

namespace {

BOOL SetOrigin(HDC handle, POINT GdiDcState::*field, int x, int y, bool relative, LPPOINT previous) {
  auto dc = GdiFindDC(handle);
  if (!dc) return FALSE;
  POINT& origin = dc->MutableState().*field;
  // Answered before the origin changes; with a stale handle it is not written.
  if (previous) *previous = origin;
  // The sum is made in 64 bits, so two origins of 2,000,000,000 are clamped and do not wrap to a
  // negative number.
  origin = relative ? POINT{GdiClampCoord(static_cast<long long>(origin.x) + x), GdiClampCoord(static_cast<long long>(origin.y) + y)}
                    : POINT{GdiClampCoord(x), GdiClampCoord(y)};
  return TRUE;
}

BOOL GetOrigin(HDC handle, POINT GdiDcState::*field, LPPOINT origin) {
  auto dc = GdiFindDC(handle);
  if (!dc || !origin) return FALSE;
  *origin = dc->State().*field;
  return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &GdiDcState::viewportOrg, x, y, false, previous);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
  return SetOrigin(dc, &GdiDcState::viewportOrg, dx, dy, true, previous);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return GetOrigin(dc, &GdiDcState::viewportOrg, origin); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return SetOrigin(dc, &GdiDcState::windowOrg, x, y, false, previous);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return GetOrigin(dc, &GdiDcState::windowOrg, origin); }

BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
  auto dc = GdiFindDC(handle);
  // A null array is accepted with a count of zero, which succeeds without doing anything.
  if (!dc || (!points && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i]);
  return TRUE;
}

// Converts the points in place, one by one, like LPtoDP.
BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
  auto dc = GdiFindDC(handle);
  if (!dc || (!points && count > 0) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i]);
  return TRUE;
}

// ---- palettes: the display is true-colour, so the default palette is all there is ----

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL) {
  auto dc = GdiFindDC(handle);
  auto object = CGdiHandleTable::Get().FindAs<CGdiPalette>(palette, GdiKind::Palette);
  if (!dc || !object) return nullptr;
  // Goes through Select like other objects, so the use counts stay right.
  auto previous = dc->Select(object);
  return previous ? static_cast<HPALETTE>(previous->Handle()) : nullptr;
}

// Zero says that no palette entries changed.
UINT RealizePalette(HDC handle) { return GdiFindDC(handle) ? 0 : GDI_ERROR; }
