// Media queries are a browser's on a screen of the view's size: the rules of a media list
// apply when one of its queries is met, and are gathered again when the view is resized.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;

namespace {

// The left margin the element #t takes: 1 when the query's rule applies, 0 when not.
int Applies(const std::u16string& media, int width, int height = 800) {
  CComPtr<Document> doc = enginetest::Load(u"<style>#t{margin-left:0} @media " + media +
                                           u"{#t{margin-left:1px}}</style><p id=t>x</p>");
  doc->layout().setViewportSize(width, height);
  doc->layout().update();
  const BoxStyle* s = doc->layout().styleOf(doc->elementById(u"t"));
  return s ? static_cast<int>(s->margin[3].value) : -1;
}

}  // namespace

TEST(MediaQuery, QueriesAreMetAsOnAScreenOfTheViewsSize) {
  struct Case {
    const char16_t* media;
    int width;
    int applies;
  } cases[] = {
      {u"screen", 1000, 1},
      {u"print", 1000, 0},
      {u"all", 1000, 1},
      {u"not print", 1000, 1},
      {u"not screen", 1000, 0},
      {u"only screen and (max-width: 600px)", 1000, 0},
      {u"only screen and (max-width: 600px)", 500, 1},
      {u"(min-width: 1000px)", 1000, 1},
      {u"(min-width: 1001px)", 1000, 0},
      {u"(max-width: 5in), (max-device-width: 5in)", 1000, 0},
      {u"(max-width: 5in), (max-device-width: 5in)", 400, 1},
      {u"screen and (min-width: 40em)", 1000, 1},
      {u"screen and (min-width: 40em)", 600, 0},
      {u"(orientation: landscape)", 1000, 1},
      {u"(orientation: portrait)", 1000, 0},
      {u"(prefers-color-scheme: dark)", 1000, 0},
      {u"(prefers-color-scheme: light)", 1000, 1},
      {u"(-webkit-min-device-pixel-ratio: 2)", 1000, 0},
      {u"(no-such-feature: 1)", 1000, 0},
      {u"print, screen and (min-width: 100px)", 1000, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Applies(c.media, c.width), c.applies) << enginetest::Narrow(c.media) << " at " << c.width;
}

TEST(MediaQuery, ResizingTheViewGathersTheRulesAgain) {
  CComPtr<Document> doc =
      enginetest::Load(u"<style>@media (max-width: 600px) {#t{margin-left:1px}}</style><p id=t>x</p>");
  LayoutView& view = doc->layout();
  view.setViewportSize(1000, 800);
  view.update();
  EXPECT_EQ(view.styleOf(doc->elementById(u"t"))->margin[3].value, 0);
  view.setViewportSize(500, 800);
  view.update();
  EXPECT_EQ(view.styleOf(doc->elementById(u"t"))->margin[3].value, 1);
  view.setViewportSize(1000, 800);
  view.update();
  EXPECT_EQ(view.styleOf(doc->elementById(u"t"))->margin[3].value, 0);
}

// An @media block inside another applies where both lists do, a list of two queries or a
// "not" in the outer one included; its rules and its @keyframes alike.
TEST(MediaQuery, NestedBlocksApplyWhereBothListsDo) {
  struct Case {
    const char16_t* outer;
    const char16_t* inner;
    int width;
    int applies;
  } cases[] = {
      {u"screen, print", u"(max-width: 100px)", 1000, 0},
      {u"not print", u"(max-width: 100px)", 1000, 0},
      {u"screen, print", u"(max-width: 600px)", 500, 1},
      {u"not print", u"screen", 1000, 1},
      {u"screen", u"(min-width: 500px), print", 1000, 1},
      {u"screen", u"(min-width: 500px), print", 400, 0},
      {u"print", u"screen", 1000, 0},
  };
  painttest::ManualClock clock;
  for (const Case& c : cases) {
    CComPtr<Document> doc = enginetest::Load(
        std::u16string(u"<style>#t{margin-left:0} #box{width:100px;animation:W 10s infinite} @media ") + c.outer +
        u" { @media " + c.inner + u" { #t{margin-left:1px} @keyframes W { from, to { width: 10px } } } }"
        u"</style><p id=t>x</p><div id=box></div>");
    LayoutView& view = doc->layout();
    view.setViewportSize(c.width, 800);
    view.update();
    clock.advance(100);
    view.update();
    const std::string row = enginetest::Narrow(c.outer) + " / " + enginetest::Narrow(c.inner) + " at " +
                            std::to_string(c.width);
    EXPECT_EQ(view.styleOf(doc->elementById(u"t"))->margin[3].value, c.applies) << row;
    EXPECT_EQ(view.styleOf(doc->elementById(u"box"))->width.value, c.applies ? 10 : 100) << row;
  }
}
