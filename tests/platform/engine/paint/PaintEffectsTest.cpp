// The painting of rounded corners, shadows, gradients, opacity, transforms and
// outlines, read back by pixel from pages of known geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/engine/paint/BoxEffects.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Channel;
using painttest::Near;
using painttest::Picture;

namespace {


CComPtr<Document> Page(const std::u16string& box) {
  return enginetest::Load(u"<body style='margin:0;background:#ffffff'>" + box + u"</body>");
}

}  // namespace

TEST(PaintEffects, RoundedCornersShowThePageAndClipTheBorder) {
  CComPtr<Document> doc = Page(
      u"<div style='margin:10px;width:80px;height:60px;background:#ff0000;border:4px solid #0000ff;"
      u"border-radius:20px'></div>");
  Picture pic(doc, 140, 100);
  // The border box runs from (10,10) to (98,78); the corners' outer parts are the page's.
  EXPECT_EQ(pic.at(10, 10), 0xFFFFFFu);
  EXPECT_EQ(pic.at(97, 10), 0xFFFFFFu);
  EXPECT_EQ(pic.at(10, 77), 0xFFFFFFu);
  EXPECT_EQ(pic.at(97, 77), 0xFFFFFFu);
  // Along the straight edges the border, inside the background.
  EXPECT_EQ(pic.at(50, 11), 0x0000FFu);
  EXPECT_EQ(pic.at(11, 44), 0x0000FFu);
  EXPECT_EQ(pic.at(50, 40), 0xFF0000u);
  // The border follows the curve: on the diagonal of the corner, between the curves, it is blue.
  // The corner's centre is (30,30); 18 px from it towards the corner is on the border.
  int d = static_cast<int>(std::lround(30 - 18 / std::sqrt(2.0)));
  EXPECT_EQ(pic.at(d, d), 0x0000FFu);
  // The inner edge is curved too: (17,17) lay in the padding box of a square border and is
  // on the border now, between the inner curve (radius 16) and the outer one (radius 20).
  EXPECT_EQ(pic.at(17, 17), 0x0000FFu);
}

TEST(PaintEffects, EllipticalAndPercentRadii) {
  CComPtr<Document> doc = Page(
      u"<div style='width:100px;height:50px;background:#00ff00;border-radius:50%'></div>");
  Picture pic(doc, 120, 60);
  // An ellipse filling the box: its centre and the middles of its sides are green, the corners white.
  EXPECT_EQ(pic.at(50, 25), 0x00FF00u);
  EXPECT_EQ(pic.at(1, 25), 0x00FF00u);
  EXPECT_EQ(pic.at(50, 1), 0x00FF00u);
  EXPECT_EQ(pic.at(8, 5), 0xFFFFFFu);
  EXPECT_EQ(pic.at(92, 45), 0xFFFFFFu);
}

TEST(PaintEffects, BoxShadowOffsetSpreadAndInset) {
  CComPtr<Document> doc = Page(
      u"<div style='position:absolute;left:20px;top:20px;width:40px;height:40px;background:#ffffff;"
      u"box-shadow:10px 5px 0 3px #000000'></div>"
      u"<div style='position:absolute;left:120px;top:20px;width:40px;height:40px;background:#ffffff;"
      u"box-shadow:inset 0 0 0 6px rgb(0,0,255)'></div>");
  Picture pic(doc, 200, 100);
  // The shadow is the box moved by (10,5) and grown by 3: (27,22) to (73,68).
  EXPECT_EQ(pic.at(72, 40), 0x000000u);
  EXPECT_EQ(pic.at(74, 40), 0xFFFFFFu);
  EXPECT_EQ(pic.at(40, 67), 0x000000u);
  EXPECT_EQ(pic.at(40, 69), 0xFFFFFFu);
  // Not left of x 27, and never over the box itself.
  EXPECT_EQ(pic.at(26, 64), 0xFFFFFFu);
  EXPECT_EQ(pic.at(40, 40), 0xFFFFFFu);
  // The inset shadow: a 6 px blue band inside the edges.
  EXPECT_EQ(pic.at(121, 40), 0x0000FFu);
  EXPECT_EQ(pic.at(125, 40), 0x0000FFu);
  EXPECT_EQ(pic.at(127, 40), 0xFFFFFFu);
  EXPECT_EQ(pic.at(119, 40), 0xFFFFFFu);
}

TEST(PaintEffects, BlurredShadowFadesAcrossTheEdge) {
  CComPtr<Document> doc = Page(
      u"<div style='position:absolute;left:20px;top:20px;width:40px;height:40px;background:#ffffff;"
      u"box-shadow:0 0 20px #000000'></div>");
  Picture pic(doc, 100, 100);
  // Section 7.2: at the shape's edge about half dark, darker inside, fading out by the blur radius.
  int atEdge = Channel(pic.at(61, 40), 0), outside = Channel(pic.at(70, 40), 0), far = Channel(pic.at(82, 40), 0);
  EXPECT_GT(atEdge, 60);
  EXPECT_LT(atEdge, 200);
  EXPECT_GT(outside, atEdge);
  EXPECT_GT(far, 245);
}

TEST(PaintEffects, LinearGradientEndsAndMiddle) {
  CComPtr<Document> doc = Page(
      u"<div style='width:200px;height:20px;background:linear-gradient(to right, #ff0000, #0000ff)'></div>"
      u"<div style='width:200px;height:20px;background-image:linear-gradient(#000000 50%, #ffffff 50%)'></div>"
      u"<div style='width:200px;height:20px;"
      u"background:repeating-linear-gradient(90deg, #00ff00 0, #00ff00 10px, #000000 10px, #000000 20px)'></div>");
  Picture pic(doc, 200, 60);
  EXPECT_TRUE(Near(pic.at(0, 10), 0xFF0000, 4));
  EXPECT_TRUE(Near(pic.at(199, 10), 0x0000FF, 4));
  EXPECT_TRUE(Near(pic.at(100, 10), 0x800080, 4));
  // A hard stop at the middle, downwards by default.
  EXPECT_EQ(pic.at(50, 29), 0x000000u);
  EXPECT_EQ(pic.at(50, 30), 0xFFFFFFu);
  // Stripes of 10 px repeating.
  EXPECT_EQ(pic.at(5, 50), 0x00FF00u);
  EXPECT_EQ(pic.at(15, 50), 0x000000u);
  EXPECT_EQ(pic.at(125, 50), 0x00FF00u);
  EXPECT_EQ(pic.at(135, 50), 0x000000u);
}

TEST(PaintEffects, RadialGradientAndLayersWithSizes) {
  CComPtr<Document> doc = Page(
      u"<div style='width:100px;height:100px;background:radial-gradient(circle closest-side, #ff0000, #0000ff)'>"
      u"</div>"
      u"<div style='width:100px;height:40px;background-color:#00ff00;"
      u"background-image:linear-gradient(#ff0000, #ff0000), linear-gradient(#0000ff, #0000ff);"
      u"background-size:20px 20px, 50px 40px;background-repeat:no-repeat;background-position:right top, 0 0'></div>");
  Picture pic(doc, 100, 140);
  EXPECT_TRUE(Near(pic.at(50, 50), 0xFF0000, 6));  // the centre
  EXPECT_TRUE(Near(pic.at(50, 1), 0x0000FF, 12));  // near the circle's edge at the closest side
  EXPECT_TRUE(Near(pic.at(0, 0), 0x0000FF, 1));    // beyond it the last colour
  EXPECT_TRUE(Near(pic.at(75, 50), 0x800080, 12)); // half way
  // The first layer on top, in its corner; the second under it on the left half; the colour beneath.
  EXPECT_EQ(pic.at(90, 105), 0xFF0000u);
  EXPECT_EQ(pic.at(10, 120), 0x0000FFu);
  EXPECT_EQ(pic.at(70, 130), 0x00FF00u);
}

TEST(PaintEffects, OpacityBlendsTheBoxAndItsContent) {
  CComPtr<Document> doc = Page(
      u"<div style='opacity:0.5;width:40px;height:40px;background:#000000'>"
      u"<div style='width:20px;height:20px;background:#ff0000'></div></div>"
      u"<div style='opacity:0;width:40px;height:40px;background:#000000'></div>");
  Picture pic(doc, 60, 90);
  EXPECT_TRUE(Near(pic.at(30, 30), 0x808080, 2));
  // The child blends as part of the group: half red over white, not red over half black.
  EXPECT_TRUE(Near(pic.at(10, 10), 0xFF8080, 2));
  EXPECT_EQ(pic.at(20, 60), 0xFFFFFFu);
}

TEST(PaintEffects, RotatedBoxCornersAndHitTesting) {
  CComPtr<Document> doc = Page(
      u"<div id=r style='position:absolute;left:40px;top:40px;width:40px;height:40px;background:#0000ff;"
      u"transform:rotate(45deg)'></div>"
      u"<div style='position:absolute;left:100px;top:10px;width:20px;height:10px;background:#ff0000;"
      u"transform:translate(10px, 20px) scale(2)'></div>");
  Picture pic(doc, 200, 120);
  // Rotated about its centre (60,60): its corners are now at the middles of the sides,
  // 28 px from the centre, and the old corners are page.
  EXPECT_EQ(pic.at(60, 60), 0x0000FFu);
  EXPECT_EQ(pic.at(60, 35), 0x0000FFu);
  EXPECT_EQ(pic.at(34, 60), 0x0000FFu);
  EXPECT_EQ(pic.at(60, 85), 0x0000FFu);
  EXPECT_EQ(pic.at(42, 42), 0xFFFFFFu);
  EXPECT_EQ(pic.at(78, 78), 0xFFFFFFu);
  // Layout is unchanged by a transform; hit testing follows the picture.
  RECT r = doc->layout().offsetRect(doc->elementById(u"r"));
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.right, 80);
  EXPECT_EQ(doc->layout().elementFromPoint(60, 35), doc->elementById(u"r"));  // a turned corner
  EXPECT_NE(doc->layout().elementFromPoint(42, 42), doc->elementById(u"r"));  // an old corner
  // translate then scale about the centre (110,15): 40 x 20 around (120,35); the edges
  // are sampled between pixels, so the test looks a pixel in and out.
  EXPECT_EQ(pic.at(101, 26), 0xFF0000u);
  EXPECT_EQ(pic.at(138, 43), 0xFF0000u);
  EXPECT_EQ(pic.at(98, 35), 0xFFFFFFu);
  EXPECT_EQ(pic.at(141, 35), 0xFFFFFFu);
}

TEST(PaintEffects, AFadedOrTurnedBoxKeepsWhatItsLinesPaintPastItsBorderBox) {
  // A 10 px box whose one line runs 60 px to the right (a SPAN of blue behind spaces that do
  // not wrap): the picture of a faded or turned box must hold its lines wherever they reach.
  struct Case {
    const char16_t* effect;
    int x;          // where the line shows
    uint32_t color;
  } cases[] = {
      {u"transform:translate(0px)", 150, 0x0000FFu},
      {u"opacity:0.5", 150, 0x8080FFu},
      // Turned about the box's centre (105): the line now runs from 50 to 110.
      {u"transform:rotate(180deg)", 60, 0x0000FFu},
  };
  for (const Case& c : cases) {
    CComPtr<Document> doc = Page(std::u16string(u"<div style='position:absolute;left:100px;top:10px;width:10px;"
                                                u"height:20px;white-space:nowrap;font-size:16px;line-height:20px;") +
                                 c.effect + u"'><span style='background:#0000ff'>" + std::u16string(20, u'\u00A0') +
                                 u"</span></div>");
    Picture pic(doc, 200, 40);
    EXPECT_TRUE(Near(pic.at(c.x, 20), c.color, 2)) << std::hex << pic.at(c.x, 20);
  }
}

TEST(PaintEffects, OutlineOutsideTheBorderWithOffset) {
  CComPtr<Document> doc = Page(
      u"<div style='position:absolute;left:20px;top:20px;width:40px;height:40px;border:2px solid #0000ff;"
      u"outline:3px solid #ff0000'></div>"
      u"<div style='position:absolute;left:100px;top:20px;width:40px;height:40px;"
      u"outline:2px dashed #00ff00;outline-offset:4px'></div>");
  Picture pic(doc, 160, 90);
  // The border box is (20,20)-(64,64); the outline (17,17)-(67,67).
  EXPECT_EQ(pic.at(21, 40), 0x0000FFu);
  EXPECT_EQ(pic.at(18, 40), 0xFF0000u);
  EXPECT_EQ(pic.at(16, 40), 0xFFFFFFu);
  EXPECT_EQ(pic.at(65, 40), 0xFF0000u);
  // Offset by 4: from 94 to 146 wide, 2 px thick, starting with a dash at the corner.
  EXPECT_EQ(pic.at(94, 15), 0x00FF00u);
  EXPECT_EQ(pic.at(99, 15), 0x00FF00u);
  EXPECT_EQ(pic.at(101, 15), 0xFFFFFFu);
  EXPECT_EQ(pic.at(106, 15), 0x00FF00u);
  EXPECT_EQ(pic.at(120, 13), 0xFFFFFFu);
}

TEST(PaintEffects, TextShadowDrawsTheTextAgainOffset) {
  CComPtr<Document> doc = Page(
      u"<div style='font-size:40px;line-height:50px;color:#ffffff;text-shadow:30px 0 #ff0000'>"
      u"<span>I</span></div>");
  Picture pic(doc, 120, 60);
  // White text on white: only its shadow shows, somewhere right of the glyph.
  EXPECT_GT(pic.count({20, 0, 120, 60}, 0xFF0000), 20);
  EXPECT_EQ(pic.count({0, 0, 12, 60}, 0xFF0000), 0);
}

TEST(PaintEffects, ValuesThatAreWrongPaintNothingExtra) {
  // Bad values are dropped as a whole and the box paints as without them.
  CComPtr<Document> doc = Page(
      u"<div style='width:40px;height:40px;background:#ff0000;border-radius:-5px;box-shadow:10px;"
      u"transform:rotate(fish);opacity:abc;outline:3px solid;outline-style:none;"
      u"background-image:linear-gradient(nonsense)'></div>");
  Picture pic(doc, 60, 60);
  EXPECT_EQ(pic.at(0, 0), 0xFF0000u);
  EXPECT_EQ(pic.at(39, 39), 0xFF0000u);
  EXPECT_EQ(pic.at(45, 20), 0xFFFFFFu);
}

TEST(PaintEffects, ParsingTable) {
  LengthContext ctx;
  struct Case {
    const char16_t* text;
    bool ok;
    size_t functions;
  } transforms[] = {
      {u"none", true, 0},          {u"rotate(90deg)", true, 1},       {u"translate(1px, 2%) scale(2)", true, 2},
      {u"matrix(1,0,0,1,5,5)", true, 1}, {u"rotate(10)", false, 0},   {u"skew(10deg, 5deg)", true, 1},
      {u"scale(1 2)", false, 0},   {u"rotate(1turn", false, 0},
  };
  for (const auto& c : transforms) {
    std::vector<TransformFunction> out;
    EXPECT_EQ(ParseCssTransform(c.text, ctx, out), c.ok) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (c.ok) EXPECT_EQ(out.size(), c.functions);
  }
  Gradient g;
  EXPECT_TRUE(ParseCssGradient(u"linear-gradient(45deg, red, blue 80%)", ctx, g));
  EXPECT_DOUBLE_EQ(g.angle, 45);
  EXPECT_EQ(g.stops.size(), 2u);
  EXPECT_TRUE(ParseCssGradient(u"radial-gradient(ellipse 20px 10px at left top, red, blue)", ctx, g));
  EXPECT_EQ(g.extent, Gradient::Extent::Explicit);
  EXPECT_EQ(g.center[0].value, 0);
  EXPECT_FALSE(ParseCssGradient(u"linear-gradient(red)", ctx, g));
  EXPECT_FALSE(ParseCssGradient(u"conic-gradient(red, blue)", ctx, g));
  EXPECT_FALSE(ParseCssGradient(u"radial-gradient(circle 10% , red, blue)", ctx, g));
  // Stop positions: missing ones spread evenly, none before an earlier one.
  Gradient stops;
  ASSERT_TRUE(ParseCssGradient(u"linear-gradient(#000000, #ff0000 80%, #00ff00 20%, #0000ff)", ctx, stops));
  const GradientLine line(stops, 100);
  EXPECT_EQ(line.colorAt(90), 0xFF008080u);  // the third stop moved up to 80
  EXPECT_EQ(line.colorAt(100) & 0xFFFFFF, 0x0000FFu);
}

TEST(PaintEffects, RadiiThatOverlapAreScaledTogether) {
  RoundedRect r{0, 0, 100, 50};
  for (int i = 0; i < 4; ++i) r.rx[i] = r.ry[i] = 100;
  r.fitRadii();
  // Section 5.5: the factor is the smallest of side / sum of radii: 50 / 200.
  EXPECT_DOUBLE_EQ(r.rx[0], 25);
  EXPECT_DOUBLE_EQ(r.ry[2], 25);
  EXPECT_FALSE(r.contains(1, 1));
  EXPECT_TRUE(r.contains(50, 25));
}

TEST(PaintEffects, APixelsCoverageIsTheShareOfItsSamplesInsideTheShape) {
  // Shapes whose curves reach into pixels from every side: round and elliptic corners, a
  // square one beside curved ones, edges between pixels, and radii of a whole side.
  struct Shape {
    const char* what;
    RoundedRect r;
  };
  const Shape shapes[] = {
      {"round corners", {2, 3, 40, 30, {8, 8, 8, 8}, {8, 8, 8, 8}}},
      {"elliptic corners, edges between pixels", {1.25, 0.5, 37.75, 22.4, {12, 3, 6.5, 0}, {5, 9, 6.5, 0}}},
      {"one square corner", {0, 0, 24, 24, {0, 10, 10, 10}, {0, 10, 10, 10}}},
      {"radii of a whole side", {3, 3, 23, 13, {10, 10, 10, 10}, {5, 5, 5, 5}}},
      {"no radius", {0.5, 0.5, 9.5, 6.5, {}, {}}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    for (int y = -2; y < 34; ++y)
      for (int x = -2; x < 44; ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) inside += shape.r.contains(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
        ASSERT_EQ(shape.r.coverage(x, y), inside / 16.0f) << "pixel " << x << ", " << y;
      }
    // The columns said to be covered whole are.
    for (int y = -2; y < 34; ++y) {
      int from = 0, to = 0;
      shape.r.wholeColumns(y, from, to);
      for (int x = from; x < to; ++x) ASSERT_EQ(shape.r.coverage(x, y), 1.0f) << "pixel " << x << ", " << y;
    }
  }
}

TEST(PaintEffects, FixturePageShowsEveryEffect) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(QV_FIXTURES "/layout/effects.html"), S_OK);
  Picture pic(doc, 540, 420);
  cairo_surface_write_to_png(pic.surface, QV_OUTPUT_DIR "/effects.png");
  EXPECT_EQ(pic.at(21, 21), 0xF4F4F4u);                   // the rounded box's corner is the page's
  EXPECT_EQ(pic.at(80, 60), 0x3070C0u);                   // its middle its background
  EXPECT_TRUE(Near(pic.at(440, 60), 0x800080, 6));        // the gradient's middle
  EXPECT_TRUE(Near(pic.at(490, 220), 0xC494C4, 3));       // purple at 0.4 over the page
  EXPECT_EQ(pic.at(328, 290), 0xD02020u);                 // the outline 3 px outside the border
  EXPECT_LT(Channel(pic.at(325, 60), 0), 0xF4);           // the shadow right of the white box
}

TEST(PaintEffects, BodyGradientCoversTheCanvas) {
  // Only 20 px of content, yet the gradient spans the whole view below it as well.
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:linear-gradient(#000000, #000000 50%, #ffffff 50%)'>"
      u"<div style='height:20px'></div></body>");
  Picture pic(doc, 50, 100);
  EXPECT_EQ(pic.at(10, 40), 0x000000u);
  EXPECT_EQ(pic.at(10, 60), 0xFFFFFFu);
}

TEST(PaintEffects, InlineElementsTakeRoundedGradientBackgrounds) {
  CComPtr<Document> doc = Page(
      u"<div style='font-size:20px;line-height:40px'><span id=s style='padding:5px 20px;"
      u"background:linear-gradient(#00ff00, #00ff00);border-radius:10px'>&nbsp;</span></div>");
  RECT r = doc->layout().clientRects(doc->elementById(u"s")).at(0);
  Picture pic(doc, 200, 60);
  EXPECT_EQ(pic.at((r.left + r.right) / 2, (r.top + r.bottom) / 2), 0x00FF00u);
  EXPECT_EQ(pic.at(r.left, r.top), 0xFFFFFFu);  // the rounded corner
}

TEST(PaintEffects, HostileValuesPaintWithoutHarm) {
  // Enormous, degenerate and flattening values: the page paints, the plain box next to them too.
  const char16_t* styles[] = {
      u"box-shadow:1e30px 1e30px 1e30px 1e30px red",
      u"box-shadow:0 0 50000px red, inset 0 0 0 -50000px blue",
      u"transform:scale(0)",
      u"transform:matrix(1e300,0,0,1e300,1e300,1e300)",
      u"transform:skewX(90deg) rotate(1e300deg)",
      u"border-radius:1e9px / 1px",
      u"background:repeating-linear-gradient(red 0, blue 0)",
      u"background:repeating-radial-gradient(circle 0px, red, blue 1px)",
      u"background:linear-gradient(red, blue);background-size:1px 1px",
      u"outline:100000px solid red;outline-offset:-100000px",
      u"text-shadow:0 0 100000px red",
      u"opacity:-3",
  };
  for (const char16_t* style : styles) {
    CComPtr<Document> doc = Page(std::u16string(u"<div style='width:30px;height:30px;") + style +
                                 u"'>x</div><div style='width:30px;height:30px;background:#00ff00'></div>");
    Picture pic(doc, 60, 80);
    EXPECT_EQ(pic.at(15, 45), 0x00FF00u) << std::string(style, style + std::char_traits<char16_t>::length(style));
    doc->layout().elementFromPoint(10, 10);
  }
}

TEST(PaintEffects, TallPagesStillTurnAndFadeTheirBoxes) {
  // A view taller than any layer: the effects keep to the box itself.
  CComPtr<Document> doc = Page(
      u"<div style='height:9000px'></div>"
      u"<div style='width:40px;height:40px;background:#000000;opacity:0.5'></div>"
      u"<div style='width:40px;height:20px;background:#0000ff;transform:rotate(90deg)'></div>");
  Picture pic(doc, 60, 9100);
  EXPECT_TRUE(Near(pic.at(20, 9020), 0x808080, 2));
  // Turned about its centre (20,9050): 20 wide and 40 tall now.
  EXPECT_EQ(pic.at(20, 9033), 0x0000FFu);
  EXPECT_EQ(pic.at(5, 9050), 0xFFFFFFu);
}

TEST(PaintEffects, BackgroundShorthandKeepsEveryLayer) {
  struct Case {
    const char16_t* value;
    const char* image;
    const char* repeat;
    const char* position;
    const char* size;
    const char* color;
  } cases[] = {
      {u"url(a.png) no-repeat 10px 20px / 50% auto, linear-gradient(red, blue) #00ff00",
       "url(a.png), linear-gradient(red, blue)", "no-repeat, repeat", "10px 20px, 0% 0%", "50% auto, auto", "#00ff00"},
      {u"#ffffff url(a.png) repeat-x", "url(a.png)", "repeat-x", "0% 0%", "auto", "#ffffff"},
      {u"center/cover url(a.png)", "url(a.png)", "repeat", "center", "cover", "transparent"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> parts;
    for (const auto& p : ExpandShorthand(PropertyKey(u"background"), c.value))
      parts[enginetest::Narrow(p.name)] = enginetest::Narrow(p.value);
    EXPECT_EQ(parts["background-image"], c.image) << enginetest::Narrow(c.value);
    EXPECT_EQ(parts["background-repeat"], c.repeat) << enginetest::Narrow(c.value);
    EXPECT_EQ(parts["background-position"], c.position) << enginetest::Narrow(c.value);
    EXPECT_EQ(parts["background-size"], c.size) << enginetest::Narrow(c.value);
    EXPECT_EQ(parts["background-color"], c.color) << enginetest::Narrow(c.value);
  }
  // A colour before the last layer, or a '/' without a size, makes the value invalid.
  EXPECT_TRUE(ExpandShorthand(PropertyKey(u"background"), u"red url(a.png), url(b.png)").empty());
  EXPECT_TRUE(ExpandShorthand(PropertyKey(u"background"), u"url(a.png) 0 0 /").empty());

  // Painted: the striped top layer over the left half only, the bottom layer beside it.
  CComPtr<Document> doc = Page(
      u"<div style='width:160px;height:40px;background:linear-gradient(#ff0000, #ff0000) 0 0 / 50% 100% no-repeat,"
      u" linear-gradient(#0000ff, #0000ff)'></div>");
  Picture pic(doc, 200, 50);
  EXPECT_EQ(pic.at(10, 20), 0xFF0000u);
  EXPECT_EQ(pic.at(79, 20), 0xFF0000u);
  EXPECT_EQ(pic.at(81, 20), 0x0000FFu);
  EXPECT_EQ(pic.at(150, 20), 0x0000FFu);
}

TEST(PaintEffects, RoundedDoubleAndDashedBordersKeepTheirStyle) {
  CComPtr<Document> doc = Page(
      u"<div style='position:absolute;left:10px;top:10px;width:100px;height:60px;background:#ffff00;"
      u"border:9px double #0000ff;border-radius:30px'></div>"
      u"<div style='position:absolute;left:150px;top:10px;width:100px;height:60px;background:#ffff00;"
      u"border:4px dashed #ff0000;border-radius:20px'></div>");
  Picture pic(doc, 280, 100);
  // Across the top side of the double border: three rows of blue, three open, three of blue.
  for (int y = 10; y < 13; ++y) EXPECT_EQ(pic.at(69, y), 0x0000FFu) << y;
  for (int y = 13; y < 16; ++y) EXPECT_EQ(pic.at(69, y), 0xFFFF00u) << y;
  for (int y = 16; y < 19; ++y) EXPECT_EQ(pic.at(69, y), 0x0000FFu) << y;
  // The gap follows the curve: on the corner's diagonal, between the two rings, the background shows.
  // The corner's centre is (40,40), the outer curve 30 px from it, the gap 24 to 27 px.
  int d = static_cast<int>(std::lround(40 - 25.5 / std::sqrt(2.0)));
  EXPECT_EQ(pic.at(d, d), 0xFFFF00u);
  d = static_cast<int>(std::lround(40 - 28.5 / std::sqrt(2.0)));
  EXPECT_EQ(pic.at(d, d), 0x0000FFu);
  // The dashed side breaks into dashes and gaps of three widths each.
  int red = 0, runs = 0;
  bool inRun = false;
  for (int x = 172; x < 236; ++x) {
    bool isRed = pic.at(x, 11) == 0xFF0000u;
    red += isRed;
    if (isRed && !inRun) ++runs;
    inRun = isRed;
  }
  EXPECT_GE(runs, 3);
  EXPECT_NEAR(red, 32, 6);
}

TEST(PaintEffects, RoundedDashesFollowTheCurve) {
  // A ring whose middle line is 80 px long per side: four dashes of 10 and four gaps
  // of 10 on each side, measured along the curve, however steep it runs.
  const double middle = 160 / M_PI;  // the middle line's radius
  const double outerRadius = middle + 3, c = 60;
  RoundedRect outer{c - outerRadius, c - outerRadius, c + outerRadius, c + outerRadius};
  for (int i = 0; i < 4; ++i) outer.rx[i] = outer.ry[i] = outerRadius;
  outer.fitRadii();
  const int widths[4] = {6, 6, 6, 6}, dashes[4] = {10, 10, 10, 10};
  const uint32_t colors[4] = {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 120);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 120, 120});
  PaintRoundedBorders(dc, outer, PaddingShape(outer, widths), colors, widths, RECT{0, 0, 120, 120}, dashes);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_flush(surface);
  auto red = [&](double x, double y) {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  static_cast<int>(y) * cairo_image_surface_get_stride(surface));
    return (row[static_cast<int>(x)] >> 24) > 128;
  };
  // Runs of dash and gap round the middle line, in steps of a tenth of a pixel, from
  // the middle of a dash near the top so that no run is cut by the start.
  const double step = 0.1 / middle;
  std::vector<std::pair<bool, double>> runs;
  for (double a = 0; a < 2 * M_PI; a += step) {
    double angle = -M_PI / 2 + a;
    bool on = red(c + middle * std::cos(angle), c + middle * std::sin(angle));
    if (runs.empty() || runs.back().first != on) runs.push_back({on, 0});
    runs.back().second += 0.1;
  }
  cairo_surface_destroy(surface);
  // The first and last pieces are one run cut by the start.
  if (runs.size() > 1 && runs.front().first == runs.back().first) {
    runs.front().second += runs.back().second;
    runs.pop_back();
  }
  int dashCount = 0;
  for (const auto& [on, length] : runs) {
    dashCount += on;
    EXPECT_NEAR(length, 10, 2.5) << (on ? "dash" : "gap");
  }
  EXPECT_EQ(dashCount, 16);
}

TEST(PaintEffects, FadedBoxKeepsWhatItPaintsOutsideItself) {
  // The group a box with opacity fades holds all it paints, wherever that lands: content that
  // overflows it on any side, its outline and its shadow; also in a view taller than any
  // layer, as when a whole page is drawn at once.
  struct Case {
    const char16_t* what;
    std::u16string page;
    int height;
    POINT outside;  // beyond the faded box's border box, painted black through it
  };
  const std::u16string overflowing =
      u"<div style='opacity:0.5;width:40px;height:20px'>"
      u"<div style='width:100px;height:60px;background:#000000'></div></div>";
  const Case cases[] = {
      {u"overflow right and down", overflowing, 100, {80, 40}},
      {u"overflow left and up",
       u"<div style='opacity:0.5;width:40px;height:20px;margin:40px 0 0 60px'>"
       u"<div style='width:20px;height:20px;margin:-30px 0 0 -50px;background:#000000'></div></div>",
       100, {15, 15}},
      {u"outline", u"<div style='opacity:0.5;width:20px;height:20px;margin:20px;outline:10px solid #000000'></div>", 100,
       {15, 30}},
      {u"shadow", u"<div style='opacity:0.5;width:20px;height:20px;box-shadow:50px 0 0 #000000'></div>", 100, {60, 10}},
      {u"overflow in a tall view", u"<div style='height:9000px'></div>" + overflowing, 9100, {80, 9040}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what, c.what + std::char_traits<char16_t>::length(c.what)));
    CComPtr<Document> doc = Page(c.page);
    Picture pic(doc, 120, c.height);
    EXPECT_TRUE(Near(pic.at(c.outside.x, c.outside.y), 0x808080, 2)) << std::hex << pic.at(c.outside.x, c.outside.y);
  }
}

// A picture of 40 x 20 px, its left half red and its right half blue, in a 100 x 100 px box
// of a green background, as object-fit sizes it and object-position places it; the page
// beside the box stays white, whatever of the picture runs over.
TEST(PaintEffects, PicturesFitTheirBoxesAsObjectFitAsks) {
  const std::u16string picture =
      u"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJ0lEQVR42mP4z8BANqJA63+GUYtHLR61"
      u"eNTiUYtHLR61eNTikWMxAGDtHQ7V1k7XAAAAAElFTkSuQmCC";
  struct Point {
    int x, y;
    uint32_t rgb;
  };
  const uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, white = 0xFFFFFF;
  const struct {
    const char16_t* style;
    std::vector<Point> points;
  } cases[] = {
      {u"", {{5, 5, red}, {95, 95, blue}, {60, 50, blue}}},
      {u"object-fit:fill", {{5, 5, red}, {95, 95, blue}}},
      {u"object-fit:contain", {{50, 10, green}, {50, 90, green}, {10, 50, red}, {90, 50, blue}}},
      {u"object-fit:cover", {{10, 5, red}, {90, 95, blue}, {105, 50, white}}},
      {u"object-fit:none", {{20, 50, green}, {35, 45, red}, {65, 55, blue}, {50, 35, green}}},
      {u"object-fit:scale-down", {{20, 50, green}, {35, 45, red}, {65, 55, blue}}},
      {u"object-fit:none;object-position:left top", {{5, 5, red}, {35, 15, blue}, {50, 50, green}}},
      {u"object-fit:cover;object-position:0 0", {{5, 5, red}, {95, 95, red}, {105, 50, white}}},
      {u"object-fit:none;object-position:100% 100%", {{65, 90, red}, {85, 90, blue}, {50, 90, green}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.style));
    CComPtr<Document> doc = Page(u"<img src='" + picture + u"' style='display:block;width:100px;height:100px;"
                                 u"background:#00ff00;" + c.style + u"'>");
    Picture pic(doc, 120, 110);
    for (const Point& p : c.points)
      EXPECT_TRUE(Near(pic.at(p.x, p.y), p.rgb, 40)) << p.x << "," << p.y << ": " << std::hex << pic.at(p.x, p.y);
  }
}
