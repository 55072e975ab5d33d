#include "platform/engine/paint/PagePrinter.h"

#include <cairo.h>

#include <algorithm>

#include "platform/base/MulDiv.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/DevMode.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/gdi/Surface.h"

namespace engine {

namespace {

// The page is laid out in screen pixels, so the printer is asked for that resolution: its
// pages then take the painting as it is, and stay vector graphics.
constexpr int kScreenDpi = 96;
// 2 cm.
constexpr int kMargin = 76;
// A page that would print thousands of sheets is cut off there rather than fill a spooler.
constexpr int kMaxPages = 2000;

// Gives the view its size and scroll position back, however printing ends.
class ViewState {
 public:
  explicit ViewState(LayoutView& view) : m_view(view), m_size(view.viewportSize()), m_scroll(view.documentScroll()) {}
  ~ViewState() {
    m_view.setViewportSize(m_size.cx, m_size.cy);
    m_view.scrollDocumentTo(m_scroll.x, m_scroll.y);
  }

 private:
  LayoutView& m_view;
  SIZE m_size;
  POINT m_scroll;
};

// A large picture is decoded on a worker and paints as an empty placeholder until it comes,
// which a sheet once printed cannot wait for. A painting of the whole page onto a one-pixel
// surface asks for every picture it draws (backgrounds are asked for only when painted), and
// the print waits for them. True when it waited.
bool AwaitPictures(Document* document, int width, int extent) {
  constexpr int kPicturePatienceMs = 60000;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  HDC dc = GdiCreateSurfaceDC(scratch, POINT{0, 0}, RECT{0, 0, width, extent});
  PaintPage(document, dc);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_destroy(scratch);
  LayoutView& view = document->layout();
  if (!view.picturesPending()) return false;
  view.waitForPictures(kPicturePatienceMs);
  return true;
}

}  // namespace

HRESULT PrintDocument(Document* document) {
  if (!document) return E_POINTER;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PRINTQUALITY;
  mode.dmPrintQuality = kScreenDpi;
  HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, &mode);
  if (!dc) return E_FAIL;
  const int width = GetDeviceCaps(dc, PHYSICALWIDTH) - 2 * kMargin;
  const int height = GetDeviceCaps(dc, PHYSICALHEIGHT) - 2 * kMargin;

  DOCINFOW info{};
  info.cbSize = sizeof info;
  bool ok = width > 0 && height > 0 && StartDocW(dc, &info) > 0;
  if (ok) {
    LayoutView& view = document->layout();
    ViewState restore(view);
    view.setViewportSize(width, height);
    view.scrollDocumentTo(0, 0);
    // The whole page in one viewport: each sheet shows its slice of it.
    int extent = std::max(height, static_cast<int>(view.documentExtent().cy));
    view.setViewportSize(width, extent);
    if (AwaitPictures(document, width, extent)) {
      // A picture that could not be decoded after all is laid out as one that cannot be read.
      extent = std::max(height, static_cast<int>(view.documentExtent().cy));
      view.setViewportSize(width, extent);
    }
    const int pages = std::min(kMaxPages, (extent + height - 1) / height);
    for (int page = 0; ok && page < pages; ++page) {
      if (StartPage(dc) <= 0) {
        ok = false;
        break;
      }
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, kMargin, kMargin, kMargin + width, kMargin + height);
      SetViewportOrgEx(dc, kMargin, kMargin - page * height, nullptr);
      PaintPage(document, dc);
      RestoreDC(dc, saved);
      ok = EndPage(dc) > 0;
    }
    if (ok) ok = EndDoc(dc) > 0;
    else AbortDoc(dc);
  }
  DeleteDC(dc);
  return ok ? S_OK : E_FAIL;
}

}  // namespace engine
