// Faces a page brings with its @font-face rules (CSS Fonts 4, 4): text is measured in the first
// source of a rule the font library reads (WOFF2, WOFF, TrueType; an embedded OpenType or a
// missing file is passed over), relative to its sheet; a rule of no readable source leaves the
// list's next family; and the faces serve the page that declares them alone. Expectations are
// the rectangles Chromium gives the fixture at 1000 px (scripts/browser-facts).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

std::string Page() { return std::string(QV_ENGINE_TEST_PAGES) + "/layout/webfonts/faces.html"; }

// An @font-face rule giving the family the fixed-pitch face the fixture names too.
std::u16string MonoFace(const char16_t* family) {
  return std::u16string(u"@font-face { font-family: '") + family +
         u"'; src: url(file:///usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf) }";
}

}  // namespace

TEST(LayoutWebFonts, TextIsMeasuredInThePagesOwnFaces) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(Page())));
  LayoutView& view = doc->layout();
  view.setViewportSize(1000, 800);
  struct Case {
    const char16_t* id;
    int left, top, width, height;  // Chromium's, rounded
  };
  const Case cases[] = {
      {u"woff2", 0, 0, 50, 16},    // three icons of the WOFF2 face, its eot source passed over
      {u"woff", 0, 18, 50, 16},    // the same face from WOFF
      {u"ttf", 0, 36, 96, 19},     // a TrueType file after a missing one; the family named in other case
      {u"missing", 0, 55, 96, 22}, // no source at all: the next family of the list
      {u"tall", 0, 77, 1000, 44},  // a line of the icon face's own height
      {u"after", 0, 137, 1000, 18},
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

TEST(LayoutWebFonts, AnotherPageNamingTheFamilyDoesNotGetTheFaces) {
  CComPtr<Document> owner = Document::Create();
  ASSERT_TRUE(SUCCEEDED(owner->loadFromFile(Page())));
  owner->layout().boundingClientRect(owner->elementById(u"ttf"));
  // The same family name without the rules falls back as a name no face has.
  CComPtr<Document> other = Load(
      u"<body style='margin:0;font:16px serif'><span id=named style=\"font-family:'Mono Face',serif\">mmmmmmmmmm</span>"
      u"<br><span id=plain style=\"font-family:'No Such Face',serif\">mmmmmmmmmm</span></body>");
  const RECT named = other->layout().boundingClientRect(other->elementById(u"named"));
  const RECT plain = other->layout().boundingClientRect(other->elementById(u"plain"));
  // Serif m's (12.4 px each), not the owner's fixed-pitch ones (9.6 px).
  EXPECT_NEAR(named.right - named.left, plain.right - plain.left, 1) << RectText(named) << " " << RectText(plain);
  EXPECT_GT(named.right - named.left, 110);
}

// An @font-face rule inside @media blocks gives its face only while their media apply: a
// print sheet's face leaves the screen's text in the list's next family, and one asking about
// the view's width follows a resize.
TEST(LayoutWebFonts, AFaceInsideMediaServesOnlyWhereTheMediaApply) {
  CComPtr<Document> doc = Load(
      u"<style>@media print { " + MonoFace(u"Print Mono") + u" } @media screen { @media (min-width: 1px) { " +
      MonoFace(u"Screen Mono") + u" } } @media (min-width: 500px) { " + MonoFace(u"Wide Mono") + u" }"
      u"</style><body style='margin:0;font:16px serif'>"
      u"<span id=print style=\"font-family:'Print Mono',serif\">mmmmmmmmmm</span><br>"
      u"<span id=screen style=\"font-family:'Screen Mono',serif\">mmmmmmmmmm</span><br>"
      u"<span id=wide style=\"font-family:'Wide Mono',serif\">mmmmmmmmmm</span><br>"
      u"<span id=plain style=\"font-family:'No Such Face',serif\">mmmmmmmmmm</span></body>");
  LayoutView& view = doc->layout();
  auto width = [&](const char16_t* id) {
    const RECT r = view.boundingClientRect(doc->elementById(id));
    return r.right - r.left;
  };
  view.setViewportSize(1000, 800);
  const long serif = width(u"plain");
  EXPECT_GT(serif, 110);  // serif m's, 12.4 px each
  EXPECT_EQ(width(u"print"), serif);
  EXPECT_NEAR(width(u"screen"), 96, 1);  // the fixed-pitch face's, 9.6 px each
  EXPECT_NEAR(width(u"wide"), 96, 1);
  view.setViewportSize(400, 800);
  EXPECT_EQ(width(u"wide"), serif);
  EXPECT_NEAR(width(u"screen"), 96, 1);
}
