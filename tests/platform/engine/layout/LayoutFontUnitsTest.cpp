// The font-relative units ch and ex measured in the faces text is drawn in: ch is the advance
// of "0", ex the face's x-height, each at the element's own font (CSS Values 4, 6.1.1).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

double WidthOf(LayoutView& view, Document* doc, const char16_t* id) {
  const RECT r = view.boundingClientRect(doc->elementById(id));
  return r.right - r.left;
}

}  // namespace

TEST(LayoutFontUnits, ChIsTheAdvanceOfZeroInTheElementsOwnFace) {
  // Each box of n ch is as wide as n zeros set in its font beside it, whatever the face.
  const char16_t* fonts[] = {u"16px sans-serif", u"13px monospace", u"20px serif", u"bold 15px sans-serif",
                             u"italic 24px monospace"};
  for (const char16_t* font : fonts) {
    SCOPED_TRACE(Narrow(font));
    std::u16string style = std::u16string(u"font:") + font;
    CComPtr<Document> doc = Load(u"<body style='margin:0'><div style='" + style +
                                 u"'><div id=box style='width:10ch;height:4px'></div>"
                                 u"<span id=zeros>0000000000</span></div></body>");
    LayoutView& view = doc->layout();
    const double zeros = WidthOf(view, doc, u"zeros");
    EXPECT_NEAR(WidthOf(view, doc, u"box"), zeros, 1.0);
  }
}

TEST(LayoutFontUnits, ExIsTheFacesXHeight) {
  struct Case {
    const char16_t* style;
    int width;  // ten x-heights, from the x-height the face states (OS/2 sxHeight)
  };
  // Liberation Sans states 1082 units of 2048, Liberation Serif 916, Noto Sans Mono 536 of 1000.
  const Case cases[] = {
      {u"font:16px sans-serif;width:10ex", 85}, {u"font:32px sans-serif;width:10ex", 169},
      {u"font:16px serif;width:10ex", 72},      {u"font:13px monospace;width:10ex", 70},
      // font-size in ex takes the parent's face: 2ex of 16px sans-serif.
      {u"font:16px sans-serif;width:10em;font-size:2ex", 169},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.style));
    CComPtr<Document> doc =
        Load(u"<body style='margin:0;font:16px sans-serif'><div id=box style='height:4px;" + std::u16string(c.style) + u"'></div></body>");
    EXPECT_NEAR(WidthOf(doc->layout(), doc, u"box"), c.width, 1.0);
  }
}

TEST(LayoutFontUnits, FixedMetricsKeepHalfAnEm) {
  // Layouts measured with the fixed metrics (the geometry tests') keep both at half an em.
  CComPtr<Document> doc = LoadFixedMetric(
      u"<body style='margin:0;font-size:20px'><div id=ch style='width:10ch'></div><div id=ex style='width:10ex'></div></body>");
  EXPECT_EQ(WidthOf(doc->layout(), doc, u"ch"), 100);
  EXPECT_EQ(WidthOf(doc->layout(), doc, u"ex"), 100);
}
