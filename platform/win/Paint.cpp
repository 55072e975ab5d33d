// Update regions, WM_PAINT, device contexts on the top-level surfaces.
#include "platform/win/Paint.h"

#include <cairo.h>

#include <algorithm>
#include <unordered_map>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Error.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace {

// Larger windows get no surface rather than an allocation that may not succeed.
constexpr int kMaxSurfaceSide = 16384;

// What is remembered about a DC from its making to EndDc. A null topLevel means that drawing on
// the DC reaches no window surface, so the display is told nothing on release.
struct DcRecord {
  HWND window = nullptr;
  HWND topLevel = nullptr;
  RECT damage{};  // top-level window coordinates
};

// Callers hold Lock() while they use the map. It is allocated once and not destroyed, so it stays
// usable while other statics are torn down at exit.
std::unordered_map<HDC, DcRecord>& Dcs() {
  static auto* dcs = new std::unordered_map<HDC, DcRecord>;
  return *dcs;
}

// Where DCs draw when there is nothing to draw on: the screen DC and zero-sized windows.
cairo_surface_t* ScratchSurface() {
  // One pixel shared by all such DCs. They are made with an empty clip, so nothing lands on it.
  static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  return scratch;
}

// The client area of `w` relative to `topOrigin`, which for a top-level window's corner means
// surface coordinates. A 200 by 80 client at screen (130, 150) in a window at (100, 100) gives
// {30, 50, 230, 130}.
RECT ClientRectIn(const Window& w, POINT topOrigin) {
  POINT origin = ClientOriginOnScreenLocked(w);
  int x = origin.x - topOrigin.x, y = origin.y - topOrigin.y;
  return RECT{x, y, x + (w.client.right - w.client.left), y + (w.client.bottom - w.client.top)};
}

// Makes a DC for `w`: either its client area or its whole window, clipped to every
// ancestor's client area and to `clip` (given in the DC's own coordinates).
HDC MakeDcLocked(Window& w, bool wholeWindow, const RECT* clip) {
  // Positions are worked out on the screen and then made relative to the top-level window's
  // corner, because that corner is pixel (0, 0) of the shared surface.
  Window* top = TopLevelOfLocked(w);
  POINT topOrigin = WindowOriginOnScreenLocked(*top);
  POINT origin;
  RECT area;
  if (wholeWindow) {
    POINT o = WindowOriginOnScreenLocked(w);
    origin = POINT{o.x - topOrigin.x, o.y - topOrigin.y};
    area = RECT{origin.x, origin.y, origin.x + (w.rect.right - w.rect.left),
                origin.y + (w.rect.bottom - w.rect.top)};
  } else {
    area = ClientRectIn(w, topOrigin);
    origin = POINT{area.left, area.top};
  }
  // Narrows the area by each ancestor's client area up to and including the top-level one. For a
  // top-level window the loop does not run, so a whole-window DC keeps its frame.
  for (Window* at = &w; at != top;) {
    Window* parent = FindLocked(at->parent);
    if (!parent) break;
    area = Region::IntersectRects(area, ClientRectIn(*parent, topOrigin));
    at = parent;
  }
  if (clip) {
    // The clip moves from DC to surface coordinates: with the origin at (30, 50), {10, 10, 60, 40}
    // becomes {40, 60, 90, 90}.
    RECT c{clip->left + origin.x, clip->top + origin.y, clip->right + origin.x,
           clip->bottom + origin.y};
    area = Region::IntersectRects(area, c);
  }
  // This may create the surface, as it is made when first asked for. Without one the DC is still
  // valid but clipped to nothing.
  cairo_surface_t* surface = SurfaceLocked(*top);
  if (!surface) {
    surface = ScratchSurface();
    area = RECT{0, 0, 0, 0};
  } else {
    area = Region::IntersectRects(area, RECT{0, 0, cairo_image_surface_get_width(surface),
                                             cairo_image_surface_get_height(surface)});
  }
  HDC dc = GdiCreateSurfaceDC(surface, origin, area);
  // The whole clipped area counts as damage, whatever is really drawn. The top-level handle is
  // stored only when a real surface exists, which keeps scratch drawing from being reported.
  if (dc) Dcs()[dc] = DcRecord{w.handle, top->surface ? top->handle : nullptr, area};
  return dc;
}

// Takes the record out under the lock, then releases the DC and tells the display with the lock
// free, since a backend may read the windows in turn. A DC that is not in the map, such as one
// already ended, is ignored.
void EndDc(HDC dc) {
  DcRecord record;
  {
    Guard guard(Lock());
    auto it = Dcs().find(dc);
    if (it == Dcs().end()) return;
    record = it->second;
    Dcs().erase(it);
  }
  GdiReleaseSurfaceDC(dc);
  if (record.topLevel && !Region::IsEmptyRect(record.damage))
    if (IDisplayBackend* backend = g_displayBackend.Get())
      backend->OnSurfaceDamaged(record.topLevel, record.damage);
}

// A pending erase alone is no reason to paint: it is set along with an invalid area and is used up
// by BeginPaint.
bool NeedsPaint(const Window& w) {
  return !w.update.IsEmpty() || w.internalPaint || w.frameNeeded;
}

HWND FindPaintInTreeLocked(Window& w, ThreadQueue& queue, HWND filter) {
  // A hidden or minimized window ends the search for its whole subtree, as its children do not
  // show either.
  if (!(w.style & WS_VISIBLE) || w.minimized) return nullptr;
  // A window of another queue, with redraw off or outside the filter is passed over itself, but
  // its children are still searched. A null filter matches any window.
  if (w.queue.get() == &queue && NeedsPaint(w) && !w.redrawOff && (!filter || filter == w.handle))
    return w.handle;
  // Parents paint before their children; among siblings the bottom one paints first so that
  // the ones above it end on top.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it)
    if (Window* child = FindLocked(*it))
      if (HWND found = FindPaintInTreeLocked(*child, queue, filter)) return found;
  return nullptr;
}

void InvalidateTreeLocked(Window& w, const RECT& clientArea, UINT flags, bool withChildren);

// `parentArea` is in the parent's client coordinates. Siblings share one surface, so painting `w`
// may overwrite those lying above it, and they have to be painted again.
void InvalidateSiblingsAboveLocked(Window& w, const RECT& parentArea) {
  Window* parent = FindLocked(w.parent);
  if (!parent) return;
  for (HWND sibling : parent->children) {
    // Children are listed from top to bottom, so the siblings from here on lie below `w` and are
    // left alone.
    if (sibling == w.handle) break;
    Window* s = FindLocked(sibling);
    if (!s || !(s->style & WS_VISIBLE)) continue;
    RECT overlap = Region::IntersectRects(parentArea, s->rect);
    if (Region::IsEmptyRect(overlap)) continue;
    // From the parent's client coordinates to the sibling's own. With the sibling at (50, 20) and
    // its client area inset by (2, 2), an overlap of {100, 30, 120, 60} becomes {48, 8, 68, 38}.
    // Overlap on the frame gives values outside the client area, which RDW_FRAME picks up.
    RECT local{overlap.left - s->rect.left - s->client.left,
               overlap.top - s->rect.top - s->client.top,
               overlap.right - s->rect.left - s->client.left,
               overlap.bottom - s->rect.top - s->client.top};
    InvalidateTreeLocked(*s, local, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME, true);
  }
}

// Applies the flags to `w` and, if asked, to the visible children that the area touches.
// `clientArea` may reach beyond the client area: the part inside goes to the update region, and
// the rest tells whether the frame is hit.
void InvalidateTreeLocked(Window& w, const RECT& clientArea, UINT flags, bool withChildren) {
  RECT client{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  RECT inside = Region::IntersectRects(clientArea, client);
  if (flags & RDW_INVALIDATE) {
    if (!Region::IsEmptyRect(inside)) {
      w.update.Add(inside);
      if (flags & RDW_ERASE) w.eraseNeeded = true;
    }
    // Part of the area on the frame: the frame is drawn again.
    if ((flags & RDW_FRAME) && (clientArea.left < 0 || clientArea.top < 0 ||
                                clientArea.right > client.right ||
                                clientArea.bottom > client.bottom))
      w.frameNeeded = true;
    // A paint request is state on the window rather than a queued message, so a thread sleeping on
    // the queue must be woken to look for it.
    if (w.queue) w.queue->wake.notify_all();
  }
  if (flags & RDW_VALIDATE) {
    w.update.Subtract(inside);
    // After a partial validation the erase stays pending for what is left, unless RDW_NOERASE
    // drops it.
    if (w.update.IsEmpty() || (flags & RDW_NOERASE)) w.eraseNeeded = false;
    if (flags & RDW_NOFRAME) w.frameNeeded = false;
  }
  if (flags & RDW_INTERNALPAINT) w.internalPaint = true;
  if (flags & RDW_NOINTERNALPAINT) w.internalPaint = false;
  if (!withChildren) return;
  for (HWND child : w.children) {
    Window* c = FindLocked(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    // The child's rectangle includes its frame and is in this window's client coordinates, the
    // same as `clientArea`.
    if (Region::IsEmptyRect(Region::IntersectRects(clientArea, c->rect))) continue;
    RECT local{clientArea.left - c->rect.left - c->client.left,
               clientArea.top - c->rect.top - c->client.top,
               clientArea.right - c->rect.left - c->client.left,
               clientArea.bottom - c->rect.top - c->client.top};
    // Children get RDW_FRAME even if the caller did not pass it: the parent's painting covers
    // their frames as well as their client areas.
    InvalidateTreeLocked(*c, local, flags | RDW_FRAME, true);
  }
}

}  // namespace

namespace winsys {

void InvalidateLocked(Window& w, const RECT* clientRect, UINT flags) {
  // Invalidating a window that does not show or has redraw off is dropped, not kept for later.
  // Validation and the internal paint flags still go through.
  if ((flags & RDW_INVALIDATE) && (!IsVisibleLocked(w) || w.redrawOff)) return;
  RECT client{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  RECT area = client;
  if (clientRect) area = *clientRect;
  // No rectangle together with RDW_FRAME means the whole window, in client coordinates. A 200 by
  // 100 window with its client area at (4, 24) gives {-4, -24, 196, 76}, and the negative edges
  // are what marks the frame for drawing.
  if ((flags & RDW_FRAME) && !clientRect)
    area = RECT{-w.client.left, -w.client.top, w.rect.right - w.rect.left - w.client.left,
                w.rect.bottom - w.rect.top - w.client.top};
  // A parent paints over its children's pixels (it cannot clip them out of the shared
  // surface), so invalidating a parent always invalidates the children it covers; validation
  // follows the caller's choice.
  bool children = (flags & RDW_INVALIDATE) ||
                  (flags & RDW_ALLCHILDREN) ||
                  (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
  InvalidateTreeLocked(w, area, flags, children);
  // The area is moved to the parent's client coordinates and cut to the window's own rectangle,
  // since `w` paints no further than that over its siblings.
  if ((flags & RDW_INVALIDATE) && IsChildStyle(w)) {
    RECT inParent{area.left + w.rect.left + w.client.left, area.top + w.rect.top + w.client.top,
                  area.right + w.rect.left + w.client.left,
                  area.bottom + w.rect.top + w.client.top};
    InvalidateSiblingsAboveLocked(w, Region::IntersectRects(inParent, w.rect));
  }
}

// Invalidates what lies in the parent under the rectangle of `w`, children included. `w.rect` is
// already in the parent's client coordinates and needs no conversion.
void InvalidateParentAreaLocked(Window& w) {
  Window* parent = FindLocked(w.parent);
  if (!parent) return;
  RECT area = w.rect;
  InvalidateLocked(*parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Drops the pixels and only notes that new ones are wanted: SurfaceLocked allocates them at the
// size the window has then, so several resizes in a row cost one allocation. The flag is set last
// because ReleaseSurfaceLocked clears it.
void ResizeSurfaceLocked(Window& w) {
  ReleaseSurfaceLocked(w);
  w.surfaceWanted = true;
}

cairo_surface_t* SurfaceLocked(Window& w) {
  if (w.surface || !w.surfaceWanted) return w.surface;
  // Cleared before the attempt, so a size that is refused or an allocation that fails is not tried
  // again until the next ResizeSurfaceLocked.
  w.surfaceWanted = false;
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo returns an error surface rather than null, and it is destroyed like any
    // other.
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Start white rather than black, like an unpainted window on most displays.
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  w.surface = surface;
  return surface;
}

// Also withdraws a pending request, so a later SurfaceLocked does not bring the surface back.
void ReleaseSurfaceLocked(Window& w) {
  w.surfaceWanted = false;
  if (w.surface) {
    cairo_surface_destroy(w.surface);
    w.surface = nullptr;
  }
}

HWND FindPaintWindowLocked(ThreadQueue& queue, HWND filter) {
  Window* desktop = FindLocked(DesktopLocked(), true);
  // Top-level windows have surfaces of their own, so unlike siblings within one window their order
  // does not affect the pixels.
  for (HWND top : desktop->children)
    if (Window* t = FindLocked(top))
      if (HWND found = FindPaintInTreeLocked(*t, queue, filter)) return found;
  return nullptr;
}

// Settles what may be left without a BeginPaint: the internal paint request, and a frame that
// needs drawing while the client area is valid. With an invalid client area the frame is left to
// BeginPaint.
void FinishPaintMessage(HWND hwnd) {
  bool frame = false;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return;
    w->internalPaint = false;
    frame = w->frameNeeded && w->update.IsEmpty();
    if (frame) w->frameNeeded = false;
  }
  // Sent with the lock released, as the window procedure runs arbitrary code.
  if (frame) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
}

}  // namespace winsys

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  RECT area{};
  bool erase = false, frame = false, caretHere = false;
  {
    // The pending state is copied and cleared before any message is sent. What the handlers below
    // invalidate therefore counts as new and leads to another paint.
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    area = w->update.Bounds();
    erase = w->eraseNeeded;
    frame = w->frameNeeded;
    w->update.Clear();
    w->eraseNeeded = false;
    w->frameNeeded = false;
    w->internalPaint = false;
    caretHere = Input().caretOwner == hwnd;
  }
  // A visible caret would be painted over. The flag travels in the caller's structure so that
  // EndPaint shows the caret again only if it was hidden here.
  if (caretHere && HideCaret(hwnd)) paint->rgbReserved[0] = 1;
  // The value 1 in place of a region asks for the entire frame.
  if (frame) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  HDC dc;
  {
    Guard guard(Lock());
    // Looked up again because the procedure may have destroyed the window while drawing its frame.
    Window* w = FindLocked(hwnd);
    if (!w) return nullptr;
    dc = MakeDcLocked(*w, false, &area);
  }
  paint->hdc = dc;
  paint->rcPaint = area;
  paint->fErase = FALSE;
  // fErase stays TRUE only when the procedure answers zero, which leaves the background to the
  // painter. With nothing to paint the message is not sent.
  if (erase && dc && !Region::IsEmptyRect(area))
    paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE
                                                                                         : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  // Ending the DC is what hands the painted area to the display, and it comes before the caret is
  // drawn again.
  if (paint->hdc) EndDc(paint->hdc);
  if (paint->rgbReserved[0]) ShowCaret(hwnd);
  return TRUE;
}

namespace {

HDC ScreenDc() {
  IDisplayBackend* backend = g_displayBackend.Get();
  HDC dc;
  if (backend) {
    // Most callers only read the resolution or measure text, which need no pixels: the screen
    // is copied when the DC's pixels are first drawn on or read, by the display then installed.
    // The backend composes it without the window system's lock: it reads the windows.
    dc = GdiCreateDeferredSurfaceDC(backend->GetScreenSize(), [] {
      IDisplayBackend* shown = g_displayBackend.Get();
      return shown ? shown->ScreenPicture() : nullptr;
    });
  } else {
    dc = GdiCreateSurfaceDC(ScratchSurface(), POINT{0, 0}, RECT{0, 0, 0, 0});
  }
  Guard guard(Lock());
  // An empty record lets ReleaseDC recognise the DC while EndDc finds no window to report as
  // damaged.
  if (dc) Dcs()[dc] = DcRecord{};
  return dc;
}

}  // namespace

HDC GetDC(HWND hwnd) {
  // Ahead of the guard, because ScreenDc calls the backend without the lock and takes the lock
  // itself afterwards.
  if (!hwnd) return ScreenDc();
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return MakeDcLocked(*w, false, nullptr);
}

// Like GetDC, but with the origin at the window's corner and the frame included.
HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return GetDC(nullptr);
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return MakeDcLocked(*w, true, nullptr);
}

// The DC alone identifies what to release, so the window argument is not used. An unknown DC
// answers 0.
int ReleaseDC(HWND, HDC dc) {
  {
    Guard guard(Lock());
    if (!Dcs().count(dc)) return 0;
  }
  EndDc(dc);
  return 1;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  RECT area{};
  const RECT* areaPointer = rect;
  // A region takes precedence over `rect`.
  if (region) {
    // The bounds stand for the region: painting a little more is harmless.
    if (GetRgnBox(region, &area) == ERROR) return FALSE;
    areaPointer = &area;
  }
  // A copy of the handles, since the window procedures called below may create or destroy windows
  // while it is walked.
  std::vector<HWND> targets;
  {
    Guard guard(Lock());
    if (!hwnd) {
      targets = FindLocked(DesktopLocked(), true)->children;
    } else {
      if (!FindLocked(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      targets.push_back(hwnd);
    }
    for (HWND target : targets)
      if (Window* w = FindLocked(target)) InvalidateLocked(*w, areaPointer, flags);
  }
  // Painting at once happens after the whole area is marked, with the lock taken afresh for each
  // step and free while WM_PAINT is handled.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    for (HWND target : targets) {
      // Paint the window, then its descendants that still need it, parents first.
      for (int guardCount = 0; guardCount < 10000; ++guardCount) {
        HWND next = nullptr;
        {
          Guard guard(Lock());
          Window* w = FindLocked(target);
          // Leaves the loop for this target when the window is gone or belongs to another thread,
          // whose windows are left to that thread.
          if (!w || !w->queue || w->threadId != CurrentThreadId()) break;
          if (NeedsPaint(*w) && IsVisibleLocked(*w) && !w->redrawOff) {
            next = target;
          } else {
            // Children are painted even under RDW_NOCHILDREN: the parent's paint covered
            // them, so they were invalidated with it.
            for (auto it = w->children.rbegin(); it != w->children.rend() && !next; ++it)
              if (Window* c = FindLocked(*it))
                next = FindPaintInTreeLocked(*c, *w->queue, nullptr);
          }
        }
        if (!next) break;
        SendMessageW(next, WM_PAINT, 0, 0);
        // A procedure that did not validate still must not be asked again forever.
        Guard guard(Lock());
        if (Window* p = FindLocked(next)) {
          p->update.Clear();
          p->eraseNeeded = p->frameNeeded = p->internalPaint = false;
        }
      }
    }
  }
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// RDW_NOCHILDREN keeps the children's own invalid areas, so they still get painted.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

// Only reports: the area stays invalid and no erase is triggered, as the last argument is not
// used.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) return FALSE;
  RECT bounds = w->update.Bounds();
  if (rect) *rect = bounds;
  return w->update.IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  // A null handle must stop here, since RedrawWindow would take it for all top-level windows.
  if (!IsWindow(hwnd)) return FALSE;
  // Neither invalidates nor validates, so only paints that are already pending are carried out.
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
}

// The surface stays the window's property: callers must not destroy it, and the pointer holds only
// until the window's surface is released or resized. Child windows answer null.
cairo_surface_t* GetWindowSurface(HWND topLevel) {
  Guard guard(Lock());
  Window* w = FindLocked(topLevel);
  return w && !IsChildStyle(*w) ? SurfaceLocked(*w) : nullptr;
}
