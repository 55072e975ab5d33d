// letter-spacing (CSS Text 3, 8.2): every character advances by the spacing beyond its glyph,
// the last of a run too; a letter with its combining marks is one character; the length is
// computed in the font of the element that sets it and inherited as that length. Expectations
// are Chromium's rectangles at 1000 px (scripts/browser-facts).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

TEST(LayoutLetterSpacing, EveryCharacterAdvancesByTheSpacing) {
  CComPtr<Document> doc = Load(
      u"<body style='margin:0;font:16px sans-serif'>"
      u"<div><span id=px style='letter-spacing:2px'>letters</span></div>"
      u"<div><span id=em style='letter-spacing:0.1em'>letters</span></div>"
      u"<div><span id=negative style='letter-spacing:-1px'>letters spaced</span></div>"
      u"<div><span id=outer style='letter-spacing:3px'>AB<span id=inner style='letter-spacing:normal'>CD</span></span></div>"
      u"<div style='letter-spacing:0.5em;font-size:10px'><span id=inherited style='font-size:20px'>ab</span></div>"
      u"<div id=wraps style='width:100px;letter-spacing:4px'>aaaa bbbb cccc dddd</div>"
      u"<div><span id=marks style='letter-spacing:5px'>e\u0301e\u0301</span></div></body>");
  LayoutView& view = doc->layout();
  view.setViewportSize(1000, 800);
  struct Case {
    const char16_t* id;
    double left, top, width, height;  // Chromium's
  };
  const Case cases[] = {
      {u"px", 0, 0, 57.58, 17},         {u"em", 0, 18, 54.78, 17},      {u"negative", 0, 36, 85.61, 17},
      {u"outer", 0, 54, 50.45, 17},     {u"inner", 27.34, 54, 23.11, 17}, {u"inherited", 0, 72, 32.25, 22},
      {u"wraps", 0, 95, 100, 72},       {u"marks", 0, 167, 27.8, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.id));
    const RECT r = view.boundingClientRect(doc->elementById(c.id));
    EXPECT_NEAR(r.left, c.left, 1);
    EXPECT_NEAR(r.top, c.top, 1);
    EXPECT_NEAR(r.right - r.left, c.width, 1);
    EXPECT_NEAR(r.bottom - r.top, c.height, 1);
  }
}
