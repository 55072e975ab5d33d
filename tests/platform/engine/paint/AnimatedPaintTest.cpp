// Painting and walking the boxes of a page while its animations run: the clock moves on at
// every reading, so that each question asked in the middle of a walk meets a new moment of
// the animation, which gives the animated boxes new styles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Time.h"
#include "platform/engine/style/PaintEffects.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;

namespace {

// A clock that stands until run() and from then on is a millisecond further on at every
// reading: the page is loaded and first laid out on a still clock (on a running one every
// question of the load would make the boxes anew).
class RunningClock {
 public:
  RunningClock() { Running() = false; }
  void run() { Running() = true; }
  static DWORD Now() { return Running() ? ++Now_() : Now_(); }

 private:
  // Both read on the test's thread only.
  static DWORD& Now_() {
    static DWORD now = 5000;
    return now;
  }
  static bool& Running() {
    static bool running = false;
    return running;
  }
  ScopedServiceOverride<TimeSource> m_override{g_timeSource, &RunningClock::Now};
};

// The animation runs through every reading of the clock the tests make (a layout reads it
// hundreds of times); the positioned box stands outside it, opaque.
constexpr std::u16string_view kAnimatedPage =
    u"<style>@keyframes fadeIn{from{opacity:0}to{opacity:1}} section *{animation:fadeIn .6s infinite}"
    u" #moved{position:absolute;left:40px;top:30px;width:50px;height:20px;background:#0000ff}</style>"
    u"<body style='margin:0'><section><p id=text>Some <b id=bold>text</b> that fades in</p>"
    u"<table><tr><td id=cell>cell</td></tr></table></section><div id=moved></div></body>";

}  // namespace

TEST(AnimatedPaint, PaintingWhileAnAnimationRunsKeepsTheBoxesItPaints) {
  RunningClock clock;
  CComPtr<Document> doc = enginetest::Load(kAnimatedPage);
  doc->layout().setViewportSize(200, 100);
  doc->layout().update();
  clock.run();
  // Each question the painter asks (where the root stands, the layers, their clips) reads a
  // later moment; a painter whose boxes were made anew under it reads freed memory.
  painttest::Picture picture(doc, 200, 100);
  EXPECT_EQ(picture.at(60, 40), 0x0000FFu);
}

TEST(AnimatedPaint, AHeldTreeStaysUntilTheHoldEnds) {
  RunningClock clock;
  CComPtr<Document> doc = enginetest::Load(kAnimatedPage);
  LayoutView& view = doc->layout();
  view.update();
  clock.run();
  LayoutBox* root = nullptr;
  uint64_t layouts = 0;
  Element* text = doc->elementById(u"text");
  auto opacity = [&] { return view.boxOf(text)->style->effects ? view.boxOf(text)->style->effects->opacity : 1.0; };
  double held = 0;
  {
    const LayoutView::Hold hold = view.settle();
    root = view.root();
    layouts = view.fullLayoutCount();
    held = opacity();
    // Questions under the hold answer from the tree as it stands.
    EXPECT_EQ(view.boxOf(doc->elementById(u"moved"))->style->position, Position::Absolute);
    EXPECT_EQ(view.pagePosition(view.boxOf(doc->elementById(u"moved"))).x, 40);
    EXPECT_EQ(view.root(), root);
    EXPECT_EQ(opacity(), held);
    EXPECT_EQ(view.fullLayoutCount(), layouts);
  }
  // Once it ends, the next moment of the animation is shown, by the boxes that were there.
  EXPECT_NE(opacity(), held);
  EXPECT_EQ(view.root(), root);
  EXPECT_EQ(view.fullLayoutCount(), layouts);
}

TEST(AnimatedPaint, QueriesThatWalkBoxesAnswerAsWithAStillClock) {
  // Each query walks several boxes (an element's, its ancestors', the lines of a block) and
  // asks the view about them on the way.
  const std::vector<std::pair<const char*, std::function<std::vector<int>(Document*)>>> queries = {
      {"offsetRect", [](Document* d) {
         RECT r = d->layout().offsetRect(d->elementById(u"cell"));
         return std::vector<int>{r.left, r.top, r.right, r.bottom};
       }},
      {"offsetParent", [](Document* d) {
         return std::vector<int>{d->layout().offsetParent(d->elementById(u"cell")) != nullptr};
       }},
      {"clientRects", [](Document* d) {
         std::vector<int> out;
         for (const RECT& r : d->layout().clientRects(d->elementById(u"bold"))) out.insert(out.end(), {r.left, r.top, r.right});
         return out;
       }},
      {"elementFromPoint", [](Document* d) {
         return std::vector<int>{d->layout().elementFromPoint(60, 40) == d->elementById(u"moved")};
       }},
      {"positionFromPoint", [](Document* d) {
         Boundary b;
         CaretPlace place;
         bool found = d->layout().positionFromPoint(10, 8, b, &place);
         return std::vector<int>{found, place.x, place.top};
       }},
      {"placeOf and the line below", [](Document* d) {
         // A place names a box: the caller holds the tree from one question to the next.
         const LayoutView::Hold held = d->layout().settle();
         Element* text = d->elementById(u"text");
         CaretPlace place, below;
         Boundary at{text->firstChild(), 2}, out;
         bool placed = d->layout().placeOf(at, place);
         bool moved = d->layout().positionOnAdjacentLine(place, true, -1, out, &below);
         return std::vector<int>{placed, place.x, moved, below.top};
       }},
  };
  for (const auto& [name, query] : queries) {
    SCOPED_TRACE(name);
    std::vector<int> still, running;
    {
      painttest::ManualClock clock;
      CComPtr<Document> doc = enginetest::Load(kAnimatedPage);
      doc->layout().setViewportSize(200, 100);
      still = query(doc);
    }
    {
      RunningClock clock;
      CComPtr<Document> doc = enginetest::Load(kAnimatedPage);
      doc->layout().setViewportSize(200, 100);
      doc->layout().update();
      clock.run();
      running = query(doc);
    }
    EXPECT_EQ(running, still);
  }
}
