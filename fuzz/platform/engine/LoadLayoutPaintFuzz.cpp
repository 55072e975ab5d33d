// libFuzzer target for the engine's whole path from bytes to pixels: the input is decoded
// as a page file is, parsed, laid out in a small view, painted and hit-tested at a few points.
// The first few elements of the body run an animation, and the clock moves on before the
// painting and again before the hit tests and the element questions, so that each meets a new
// moment of it. The load and layout alone, with the page's serialising, have a target of their
// own (LoadLayoutFuzz) that runs about twice as many inputs a second; markup inserted into a
// page has one too (FragmentFuzz).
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

// A clock that stands while the page loads and is first laid out, and then moves on a
// millisecond twice. Every question asked at a new moment brings the animated elements to it:
// moving at every reading, the clock made the twenty questions of a run twenty restyles and
// layouts, nine tenths of a run's time. Read and set on libFuzzer's one thread.
DWORD g_now = 0;
DWORD SteppedClock() { return g_now; }

// Elements that run an animation: the first in tree order inside BODY. The first two fade
// (each box whose opacity is below one paints through a layer, one inside the other when the
// second stands in the first); the others move. A new moment restyles the animated elements
// and lays out again what they move: animating the root and BODY as well made each moment a
// restyle and layout of the whole page, and a run two and a half times as long. A few reach
// the same code.
constexpr int kFadingElements = 2;
constexpr int kAnimatedElements = 6;
// Short names: the sheet is read twice a run (its rules, then its keyframes and font faces).
constexpr char16_t kAnimationSheet[] =
    u"@keyframes F{from{opacity:0;margin-left:3px}}@keyframes M{from{margin-left:3px}}"
    u"[qvf=f]{animation:F 1s infinite}[qvf=m]{animation:M 1s infinite}";

// The view. Small, so that a layer's pixels (cleared, painted, read back and blended on
// every paint) stay in blocks the sanitizer's allocator keeps for reuse: a layer of a
// 320 x 240 view (300 KB) is mapped, faulted in and unmapped afresh each time, which was
// most of a run. Pages still wrap, scroll and overflow in it.
constexpr int kViewWidth = 160, kViewHeight = 120;

// Inputs past this are left alone: layout costs grow with the page, and what a larger
// input reaches a page of this size reaches too.
constexpr size_t kLargestInput = 16 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return 0;
  const ScopedServiceOverride<TimeSource> clock(g_timeSource, &SteppedClock);
  const std::u16string html = engine::Document::DecodePage(std::string_view(reinterpret_cast<const char*>(data), size));
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  if (engine::Element* root = doc->documentElement()) {
    int marked = 0;
    engine::Element* body = doc->body();
    for (engine::Node* n = body ? body->firstChild() : nullptr; n && marked < kAnimatedElements; n = n->nextInTree(body))
      if (n->isElement()) n->asElement()->setAttribute(u"qvf", marked++ < kFadingElements ? u"f" : u"m");
    // The sheet that animates them, made as nodes: parsing it as markup each run cost a
    // tenth of a small page's run, and the fixed text taught the search nothing.
    CComPtr<engine::Element> style = doc->createElement(u"style");
    engine::Document::InsertNode(style, doc->createTextNode(kAnimationSheet), nullptr);
    engine::Document::InsertNode(root, style, nullptr);
  }
  engine::LayoutView& view = doc->layout();
  view.setViewportSize(kViewWidth, kViewHeight);
  view.update();
  // One picture for every run: the painter covers the whole view first, and a fresh
  // picture per run cost more (mapping, first touches, unmapping under the sanitizer)
  // than painting into it. Runs are on libFuzzer's one thread.
  static cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, kViewWidth, kViewHeight});
  ++g_now;
  engine::PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  ++g_now;
  for (int y = 0; y < kViewHeight; y += kViewHeight / 4) {
    view.elementFromPoint(y, y);
    engine::Boundary at;
    engine::CaretPlace place;
    if (view.positionFromPoint(y, y, at, &place)) view.positionOnAdjacentLine(place, true, -1, at, nullptr);
  }
  int asked = 0;
  for (engine::Node* n = doc->documentElement(); n && asked < 8; n = n->nextInTree(doc))
    if (n->isElement()) view.offsetRect(n->asElement()), ++asked;
  return 0;
}
