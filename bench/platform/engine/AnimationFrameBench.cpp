// One frame of an animation on a real page (1 MB of the documentation pages, one paragraph
// animated): the layout brought to the clock's next moment and the view painted, beside the
// same frame when the moment makes every box anew (styles, boxes and layout of the whole
// page, as every frame did before frames restyled the animated elements alone), in one run.
// Animations that change only what painting reads (a colour; opacity and a transform), and
// one that changes the layout (a margin). Times are this thread's processor time, the median
// of the frames: the machine may be shared.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/RealPages.h"
#include "platform/base/Time.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"

using namespace engine;

namespace {

constexpr std::size_t kMB = 1u << 20;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kFrames = 15;

// The clock the animations read, moved a frame at a time. Read and set by the main thread only.
DWORD g_now = 1000;
DWORD FrameClock() { return g_now; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Frames {
  double frame = 0, anew = 0, paint = 0;
};

Frames Measure(const char16_t* rule) {
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(Document::DecodePage(benchpages::PageUtf8(kMB)));
  // The first paragraph of the page runs the animation.
  for (Node* n = doc->documentElement(); n; n = n->nextInTree(doc))
    if (Element* e = n->asElement(); e && e->is(u"p")) {
      e->setAttribute(u"id", u"qv-animated");
      break;
    }
  if (Element* body = doc->body()) body->insertAdjacentHtml(u"beforeEnd", std::u16string(u"<style>") + rule + u"</style>");
  LayoutView& view = doc->layout();
  view.setViewportSize(kWidth, kHeight);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  auto paint = [&] {
    HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, kWidth, kHeight});
    PaintPage(doc, dc);
    GdiReleaseSurfaceDC(dc);
  };
  view.update();
  paint();
  std::vector<double> frames, anew, paints;
  for (int i = 0; i < kFrames; ++i) {
    g_now += 16;
    const double layout = benchpages::TimeMs([&] { view.update(); });
    paints.push_back(benchpages::TimeMs(paint));
    frames.push_back(layout + paints.back());
    g_now += 16;
    anew.push_back(benchpages::TimeMs([&] {
      view.recalc(true);
      paint();
    }));
  }
  cairo_surface_destroy(surface);
  return {Median(frames), Median(anew), Median(paints)};
}

}  // namespace

int main() {
  const ScopedServiceOverride<TimeSource> clock(g_timeSource, &FrameClock);
  struct Kind {
    const char* what;
    const char16_t* rule;
  } kinds[] = {
      {"colour", u"@keyframes qvInk { to { color: #ff0000 } } #qv-animated { animation: qvInk 1s infinite }"},
      {"opacity", u"@keyframes qvFade { to { opacity: 0.3 } } #qv-animated { animation: qvFade 1s infinite }"},
      {"transform",
       u"@keyframes qvTurn { to { transform: rotate(20deg) } } #qv-animated { animation: qvTurn 1s infinite }"},
      {"margin", u"@keyframes qvPush { to { margin-left: 40px } } #qv-animated { animation: qvPush 1s infinite }"},
  };
  for (const Kind& k : kinds) {
    const Frames f = Measure(k.rule);
    std::printf("frame of a %s animation on 1 MB: %.2f ms, painting %.2f ms of it (every box made anew: %.2f ms, "
                "%.1fx)\n",
                k.what, f.frame, f.paint, f.anew, f.anew / f.frame);
  }
  return 0;
}
