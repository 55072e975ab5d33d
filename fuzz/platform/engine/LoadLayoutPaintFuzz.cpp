// libFuzzer target for the engine's whole path from bytes to pixels: the input is decoded
// as a page file is, parsed, laid out in a small view, painted, hit-tested at a few points
// and serialised. Every element runs an animation, and the clock moves on at every reading,
// so that each question the painter and the queries ask meets a new moment of it.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Time.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"

namespace {

// A clock that stands while the page loads and is first laid out (else every question of the
// load would make the boxes anew) and from then on is a millisecond further on at every
// reading. Both read and set on libFuzzer's one thread.
bool g_clockRuns = false;
DWORD g_now = 0;
DWORD RunningClock() { return g_clockRuns ? ++g_now : g_now; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const ScopedServiceOverride<TimeSource> clock(g_timeSource, &RunningClock);
  g_clockRuns = false;
  const std::u16string html = engine::Document::DecodePage(std::string_view(reinterpret_cast<const char*>(data), size));
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  if (engine::Element* root = doc->documentElement())
    root->insertAdjacentHtml(u"beforeEnd", u"<style>@keyframes qvFuzzPulse{from{opacity:0;margin-left:3px}}"
                                           u" *{animation:qvFuzzPulse 1s infinite}</style>");
  engine::LayoutView& view = doc->layout();
  view.setViewportSize(320, 240);
  view.update();
  g_clockRuns = true;
  // One picture for every run: the painter covers the whole view first, and a fresh 300 KB
  // picture per run cost more (mapping, first touches, unmapping under the sanitizer)
  // than painting into it. Runs are on libFuzzer's one thread.
  static cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 240);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 320, 240});
  engine::PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  for (int y = 0; y < 240; y += 60) {
    view.elementFromPoint(y, y);
    engine::Boundary at;
    engine::CaretPlace place;
    if (view.positionFromPoint(y, y, at, &place)) view.positionOnAdjacentLine(place, true, -1, at, nullptr);
  }
  // Each question on the running clock lays the page out anew: a few of them suffice.
  int asked = 0;
  for (engine::Node* n = doc->documentElement(); n && asked < 8; n = n->nextInTree(doc))
    if (n->isElement()) view.offsetRect(n->asElement()), ++asked;
  if (engine::Element* root = doc->documentElement()) root->outerHtml();
  return 0;
}
