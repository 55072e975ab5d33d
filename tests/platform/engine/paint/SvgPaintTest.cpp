// Inline SVG pictures painted into their viewport, read back by pixel: each shape,
// paths, groups and their transforms, paints and opacities, text, and pictures
// written to hurt.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Channel;
using painttest::Near;
using painttest::Picture;

namespace {

// A picture at the page's top left, on white.
CComPtr<Document> Svg(const std::u16string& content, const std::u16string& attributes = u"width=100 height=100") {
  // Both arguments are pasted into the markup as they stand, so content may hold several elements
  // and attributes need their own quotes. With no body margin and a block svg, pixel (x, y) of the
  // page is also (x, y) of the viewport, and shapes without a viewBox can be probed at their own
  // coordinates. The body's colour, #008000, is what currentColor gives when nothing nearer sets
  // one.
  return enginetest::Load(u"<body style='margin:0;background:#ffffff;color:#008000'><svg style='display:block' " +
                          attributes + u">" + content + u"</svg></body>");
}

// One pixel of the painted page and the colour expected there. A probe names the pixel's top left
// corner, so a shape covering 10 to 20 is hit by x 10 to 19 and missed by x 20.
struct Probe {
  int x, y;
  uint32_t color;  // 0xRRGGBB
};

// The strings are held as bare pointers: a case built from a std::u16string must keep that string
// alive until the case has been run.
struct Case {
  const char* what;
  const char16_t* content;
  std::vector<Probe> probes;
  // Last, so that most rows can leave it out. A row that gives it replaces the default whole,
  // which is why rows with a viewBox repeat width and height.
  const char16_t* attributes = u"width=100 height=100";
};

// Runs each row on a document and a picture of its own, so no row sees what another left behind.
// The checks are EXPECTs: a wrong pixel is reported with the row's name and place, and the
// remaining probes and rows still run.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    CComPtr<Document> doc = Svg(c.content, c.attributes);
    // Wider and taller than the usual 100 by 100 viewport, so that a probe such as (105, 50) can
    // show that nothing was drawn past its edge. Probes have to stay below x 220 and y 120, even
    // where the svg itself is taller.
    Picture pic(doc, 220, 120);
    // The tolerance of 2 lets blends round either way: half of 255 is 127.5, so both 0x7F and 0x80
    // pass where 0x80 is expected.
    for (const Probe& p : c.probes)
      EXPECT_TRUE(Near(pic.at(p.x, p.y), p.color, 2))
          << c.what << " at (" << p.x << "," << p.y << "): " << std::hex << pic.at(p.x, p.y) << " not " << p.color;
  }
}

// kGreen is the half-bright green that the helper pages also give the body as text colour. The
// full green of lime is a different value and is written out as 0x00FF00 where a probe wants it.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kBlack = 0x000000, kGreen = 0x008000;

}  // namespace

// Rows pair probes just inside a shape with probes just outside. The rounded rect's corner arc is
// centred on (30, 30) with radius 20; the middle of pixel (12, 12) lies 17.5 away both ways, about
// 24.7 in all, so it stays white, while (50, 11) on the straight edge is red.
TEST(SvgPaint, BasicShapes) {
  // A stroke is centred on its line: width 4 about y 50 covers rows 48 to 51, so 46 and 53 are
  // white. The open polyline is probed at (50, 50) because the way back from (90, 90) to (10, 10)
  // runs through it, and a closed shape would have a stroke there.
  ExpectCases({
      {"a rect", u"<rect x=10 y=20 width=30 height=40 fill='#ff0000'/>",
       {{25, 40, kRed}, {11, 21, kRed}, {45, 40, kWhite}, {25, 65, kWhite}}},
      {"a rect with rounded corners", u"<rect x=10 y=10 width=80 height=80 rx=20 fill='#ff0000'/>",
       {{12, 12, kWhite}, {87, 87, kWhite}, {50, 11, kRed}, {15, 50, kRed}}},
      {"ry alone rounds both ways", u"<rect x=10 y=10 width=80 height=80 ry=20 fill='#ff0000'/>",
       {{12, 12, kWhite}, {50, 50, kRed}}},
      {"a rect without a size shows nothing", u"<rect x=10 y=10 width=0 height=80 fill='#ff0000'/>",
       {{10, 50, kWhite}}},
      {"a circle", u"<circle cx=50 cy=50 r=20 fill=blue />",
       {{50, 50, kBlue}, {68, 50, kBlue}, {50, 32, kBlue}, {66, 66, kWhite}, {72, 50, kWhite}}},
      {"an ellipse", u"<ellipse cx=50 cy=50 rx=40 ry=10 fill=blue />",
       {{88, 50, kBlue}, {12, 50, kBlue}, {50, 58, kBlue}, {50, 63, kWhite}}},
      {"a line is stroked only", u"<line x1=0 y1=50 x2=100 y2=50 stroke='#0000ff' stroke-width=4 fill=red />",
       {{50, 48, kBlue}, {50, 51, kBlue}, {50, 53, kWhite}, {50, 46, kWhite}}},
      {"a line without a stroke shows nothing", u"<line x1=0 y1=50 x2=100 y2=50 />", {{50, 49, kWhite}, {50, 50, kWhite}}},
      {"a polyline stays open", u"<polyline points='10,10 90,10 90,90' fill=none stroke=red stroke-width=4 />",
       {{50, 10, kRed}, {90, 50, kRed}, {50, 50, kWhite}, {50, 90, kWhite}}},
      {"a polygon fills black by default", u"<polygon points='10 10 90 10 10 90' />",
       {{20, 20, kBlack}, {80, 80, kWhite}}},
      {"a polygon closes itself when stroked", u"<polygon points='10,10 90,10 10,90' fill=none stroke=red stroke-width=4 />",
       {{50, 50, kRed}, {30, 30, kWhite}}},
      {"an odd point is left out", u"<polygon points='10,10 90,10 10,90 90' fill='#0000ff' />",
       {{20, 20, kBlue}, {80, 80, kWhite}}},
  });
}

// Most outlines are filled, so one probe inside the area tells whether the commands led to the
// right points. Curves and arcs are also probed on the side they must not reach, which catches a
// wrong sweep or a control point mirrored the wrong way.
TEST(SvgPaint, PathCommands) {
  // In the run-together row a minus sign starts a new number: from (90,10), "l0-80 0,160-80,0"
  // goes to (90,-70), (90,90) and (10,90). For the quadratics, the control point (25,0) puts the
  // first curve's top at y 25, and its mirror (75,100) puts the second's lowest point at y 75,
  // hence probes at 35 and 65. The arcs join points 80 apart with radius 40, so each is a half
  // circle about (50,50), and radii of 1 must grow to 40 to reach.
  ExpectCases({
      {"absolute lines", u"<path d='M10 10 H90 V90 H10 Z' fill='#008000'/>", {{50, 50, kGreen}, {95, 50, kWhite}}},
      {"relative lines", u"<path d='m10 10 h80 v80 h-80 z' fill='#008000'/>", {{50, 50, kGreen}, {95, 95, kWhite}}},
      {"L and l with numbers run together", u"<path d='M10,10L90,10l0-80 0,160-80,0z' fill='#008000'/>",
       {{50, 50, kGreen}}},
      {"coordinates after a move are lines", u"<path d='M10 10 90 10 90 90 10 90z' fill='#008000'/>",
       {{50, 50, kGreen}}},
      {"a cubic curve", u"<path d='M10 90 C10 10 90 10 90 90 Z' fill='#008000'/>",
       {{50, 60, kGreen}, {50, 40, kGreen}, {12, 20, kWhite}}},
      // S mirrors the last control point: its bump goes down to y 87.5 at x 75.
      {"a smooth cubic", u"<path d='M0 50 C0 0 50 0 50 50 S100 100 100 50 Z' fill='#008000'/>",
       {{25, 35, kGreen}, {75, 80, kGreen}, {75, 35, kWhite}, {25, 65, kWhite}}},
      {"relative cubics", u"<path d='M0 50 c0 -50 50 -50 50 0 s50 50 50 0 z' fill='#008000'/>",
       {{25, 35, kGreen}, {75, 80, kGreen}, {75, 35, kWhite}}},
      // T mirrors the quadratic's control point: a bump down, without it a straight line.
      {"quadratic and smooth quadratic", u"<path d='M0 50 Q25 0 50 50 T100 50 Z' fill='#008000'/>",
       {{25, 35, kGreen}, {75, 65, kGreen}, {75, 35, kWhite}, {25, 65, kWhite}}},
      {"relative quadratics", u"<path d='M0 50 q25 -50 50 0 t50 0 z' fill='#008000'/>",
       {{25, 35, kGreen}, {75, 65, kGreen}}},
      {"an arc sweeping over the top", u"<path d='M10 50 A40 40 0 0 1 90 50 Z' fill='#008000'/>",
       {{50, 15, kGreen}, {50, 85, kWhite}}},
      {"an arc sweeping under", u"<path d='M10 50 A40 40 0 0 0 90 50 Z' fill='#008000'/>",
       {{50, 85, kGreen}, {50, 15, kWhite}}},
      {"a relative large arc", u"<path d='M50 10 a40 40 0 1 1 -1 0 z' fill='#008000'/>",
       {{50, 50, kGreen}, {15, 50, kGreen}, {85, 50, kGreen}, {50, 88, kGreen}}},
      {"flags written together", u"<path d='M10 50a40 40 0 0190 0z' fill='#008000'/>"  // 0 1 then 90: ends at (100,50)
       , {{55, 15, kGreen}, {55, 85, kWhite}}},
      {"radii too small grow to reach", u"<path d='M10 50 A1 1 0 0 1 90 50 Z' fill='#008000'/>",
       {{50, 15, kGreen}, {50, 85, kWhite}}},
      {"zero radii draw a line", u"<path d='M10 50 A0 10 0 0 1 90 50' stroke='#008000' stroke-width=4 fill=none/>",
       {{50, 50, kGreen}, {50, 15, kWhite}}},
      {"two subpaths", u"<path d='M10 10 h20 v20 h-20 z M60 60 h20 v20 h-20 z' fill='#008000'/>",
       {{20, 20, kGreen}, {70, 70, kGreen}, {45, 45, kWhite}}},
  });
}

// A wrong order or centre moves a shape somewhere else rather than hiding it, so rows also probe
// where it would stand untransformed or transformed in another order.
TEST(SvgPaint, GroupsAndTransforms) {
  // Rotating by 90 about (50,50) takes (x,y) to (100-y, x): the rect from x 50 to 90 and y 45 to
  // 55 lands on x 45 to 55 and y 50 to 90. In the list row the scale comes first, 0..10 to 0..20,
  // and the move then gives 50..70; the other way round it would start at x 100. The nested groups
  // take x 10..15 to 20..30 and then to 30..40.
  ExpectCases({
      {"translate", u"<g transform='translate(50,50)'><rect width=10 height=10 fill=red /></g>",
       {{55, 55, kRed}, {5, 5, kWhite}}},
      {"translate with x only", u"<g transform='translate(50)'><rect width=10 height=10 fill=red /></g>",
       {{55, 5, kRed}, {5, 5, kWhite}}},
      {"scale", u"<g transform='scale(2)'><rect x=10 y=10 width=10 height=10 fill=red /></g>",
       {{35, 35, kRed}, {15, 15, kWhite}, {45, 45, kWhite}}},
      {"scale by two factors", u"<g transform='scale(2 1)'><rect x=10 y=10 width=10 height=10 fill=red /></g>",
       {{35, 15, kRed}, {15, 15, kWhite}, {35, 25, kWhite}}},
      {"rotate about a point", u"<g transform='rotate(90 50 50)'><rect x=50 y=45 width=40 height=10 fill=red /></g>",
       {{50, 80, kRed}, {80, 50, kWhite}}},
      {"rotate about the origin", u"<rect transform='rotate(90)' x=10 y=-60 width=20 height=20 fill=red />",
       {{50, 20, kRed}, {20, 20, kWhite}}},
      {"matrix", u"<rect transform='matrix(2 0 0 2 10 0)' width=10 height=10 fill=red />",
       {{25, 15, kRed}, {5, 5, kWhite}, {35, 5, kWhite}}},
      {"a list applies right to left", u"<rect transform='translate(50 0) scale(2)' width=10 height=10 fill=red />",
       {{65, 15, kRed}, {15, 15, kWhite}}},
      {"nested groups compose", u"<g transform='translate(10,0)'><g transform='scale(2)'><rect x=10 width=5 height=5 fill=red /></g></g>",
       {{35, 5, kRed}, {25, 5, kWhite}, {45, 5, kWhite}}},
      {"a group passes its paint down", u"<g fill='#0000ff' stroke=red stroke-width=6><rect x=20 y=20 width=60 height=60 /></g>",
       {{50, 50, kBlue}, {20, 50, kRed}}},
      {"a child's own paint wins", u"<g fill='#0000ff'><rect x=20 y=20 width=60 height=60 fill=red /></g>", {{50, 50, kRed}}},
      {"the style attribute wins over attributes", u"<rect x=20 y=20 width=60 height=60 fill=red style='fill: #0000ff' />",
       {{50, 50, kBlue}}},
      {"the picture's own attributes reach its shapes", u"<rect x=20 y=20 width=60 height=60 />",
       {{50, 50, kBlue}}, u"width=100 height=100 fill='#0000ff'"},
  });
}

// Expected colours are blends over the white page: red at half opacity leaves green and blue at
// half of 255, giving 0xFF8080.
TEST(SvgPaint, PaintsAndOpacity) {
  // The two overlapping squares tell a group's opacity from its shapes' own: blended one by one,
  // black at a half would leave 0x404040 where they overlap at (45,45), but the group as one gives
  // 0x808080 throughout. In the scaled stroke row, width 5 doubles to 10 about the edge at y 20,
  // covering 15 to 25. A stroke on the viewport's own edge shows its inner half only, so "fill
  // none" probes row 1.
  ExpectCases({
      {"a colour by name", u"<rect width=50 height=50 fill=lime />", {{25, 25, 0x00FF00}}},
      {"three hex digits", u"<rect width=50 height=50 fill='#f0f' />", {{25, 25, 0xFF00FF}}},
      {"rgb()", u"<rect width=50 height=50 fill='rgb(0, 0, 255)' />", {{25, 25, kBlue}}},
      {"currentColor is the text colour", u"<rect width=50 height=50 fill=currentColor />", {{25, 25, kGreen}}},
      {"a color attribute sets currentColor", u"<g color='#0000ff'><rect width=50 height=50 fill=currentColor /></g>",
       {{25, 25, kBlue}}},
      {"fill none", u"<rect width=50 height=50 fill=none stroke=red stroke-width=4 />", {{25, 25, kWhite}, {25, 1, kRed}}},
      {"a stroke as wide as asked",
       u"<rect x=20 y=20 width=60 height=60 fill=none stroke='#0000ff' stroke-width=10 />",
       {{50, 16, kBlue}, {50, 24, kBlue}, {50, 13, kWhite}, {50, 27, kWhite}}},
      {"a stroke scales with its shape",
       u"<rect transform='scale(2)' x=10 y=10 width=30 height=30 fill=none stroke='#0000ff' stroke-width=5 />",
       {{50, 16, kBlue}, {50, 24, kBlue}, {50, 13, kWhite}, {50, 27, kWhite}}},
      {"fill-opacity", u"<rect width=50 height=50 fill='#ff0000' fill-opacity=0.5 />", {{25, 25, 0xFF8080}}},
      {"opacity", u"<rect width=50 height=50 fill='#ff0000' opacity=0.5 />", {{25, 25, 0xFF8080}}},
      {"a group's opacity blends its shapes as one",
       u"<g opacity=0.5><rect width=60 height=60 fill='#000000'/><rect x=30 y=30 width=60 height=60 fill='#000000'/></g>",
       {{15, 15, 0x808080}, {45, 45, 0x808080}, {75, 75, 0x808080}}},
      {"opacity 0 hides", u"<rect width=50 height=50 fill=red opacity=0 />", {{25, 25, kWhite}}},
  });
}

// Here the attributes of the svg vary and the shapes stay simple: a square of the viewBox's full
// size shows where the whole box has landed.
TEST(SvgPaint, ViewBoxMapsUserUnitsIntoTheViewport) {
  // A 10 by 10 viewBox in 200 by 100 takes the smaller scale, 10 rather than 20, so it is 100 wide
  // and centred at x 50 to 150; with xMin it lies at 0 to 100, and with none it is stretched to
  // all 200. Percentages are of the viewBox, not of pixels: 50% of 10 units is 5, which the scale
  // turns into 50 pixels.
  ExpectCases({
      {"scaled", u"<rect x=5 y=5 width=5 height=5 fill=red />", {{75, 75, kRed}, {25, 25, kWhite}},
       u"width=100 height=100 viewBox='0 0 10 10'"},
      {"moved by its origin", u"<rect x=10 y=10 width=5 height=5 fill=red />", {{25, 25, kRed}, {75, 75, kWhite}},
       u"width=100 height=100 viewBox='10 10 10 10'"},
      {"centred and whole by default", u"<rect width=10 height=10 fill=red />",
       {{40, 50, kWhite}, {60, 50, kRed}, {140, 50, kRed}, {160, 50, kWhite}},
       u"width=200 height=100 viewBox='0 0 10 10'"},
      {"at the start when asked", u"<rect width=10 height=10 fill=red />", {{40, 50, kRed}, {110, 50, kWhite}},
       u"width=200 height=100 viewBox='0 0 10 10' preserveAspectRatio='xMinYMid meet'"},
      {"stretched for none", u"<rect width=10 height=10 fill=red />", {{10, 50, kRed}, {190, 50, kRed}},
       u"width=200 height=100 viewBox='0 0 10 10' preserveAspectRatio='none'"},
      {"percentages of the viewBox", u"<rect width='50%' height='100%' fill=red />", {{20, 50, kRed}, {80, 50, kWhite}},
       u"width=100 height=100 viewBox='0 0 10 10'"},
      {"nothing outside the viewport", u"<rect x=-50 y=-50 width=300 height=300 fill=red />",
       {{50, 50, kRed}, {105, 50, kWhite}, {50, 105, kWhite}}},
  });
}

TEST(SvgPaint, ThePictureIsTransparentWhereNothingIsDrawn) {
  // The page's colour behind it shows through, as it would round a transparent image.
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#ffff00'><svg style='display:block' width=100 height=100>"
      u"<rect width=10 height=10 fill=red /></svg></body>");
  // The probe at (50, 50) is inside the svg's viewport but outside its rect, so the yellow there
  // can only come from the page. Both checks are exact, as neither pixel is on an edge or blended.
  Picture pic(doc, 120, 120);
  EXPECT_EQ(pic.at(5, 5), kRed);
  EXPECT_EQ(pic.at(50, 50), 0xFFFF00u);
}

// Glyph shapes depend on the font, so the checks count coloured pixels in areas and compare them
// loosely instead of probing single points.
TEST(SvgPaint, TextAtItsBaselineInItsSizeAndFill) {
  CComPtr<Document> doc = Svg(u"<text x=10 y=60 font-size=40 fill='#0000ff'>MM</text>", u"width=200 height=100");
  Picture pic(doc, 220, 120);
  // The four numbers are left, top, right and bottom, with right and bottom not counted: {0, 0,
  // 200, 100} holds exactly 200 * 100 pixels, as the checks further down rely on.
  int above = pic.count({10, 60, 200, 100}, kBlue);             // below the baseline: nothing of M
  int glyphs = pic.count({10, 25, 200, 60}, kBlue);              // M stands on the baseline
  EXPECT_GT(glyphs, 100);
  // A few pixels below the line are let through, since an outline may spill slightly past its
  // baseline.
  EXPECT_LE(above, 20);
  EXPECT_EQ(pic.count({0, 0, 9, 100}, kBlue), 0);               // it starts at x
  // Twice the size covers more; no fill draws nothing.
  CComPtr<Document> small = Svg(u"<text x=10 y=60 font-size=20 fill='#0000ff'>MM</text>", u"width=200 height=100");
  Picture smallPic(small, 220, 120);
  // Half the font size covers about a quarter of the area, so even doubled it comes to about half
  // of the large text's count. The factor 2 leaves room for edge pixels, which are blends and not
  // pure blue.
  EXPECT_LT(smallPic.count({0, 0, 200, 100}, kBlue) * 2, glyphs);
  CComPtr<Document> none = Svg(u"<text x=10 y=60 font-size=40 fill=none>MM</text>", u"width=200 height=100");
  Picture nonePic(none, 220, 120);
  // Counting exact white over the whole viewport leaves no room for a faint edge either: one
  // blended pixel would make the count fall short.
  EXPECT_EQ(nonePic.count({0, 0, 200, 100}, kWhite), 200 * 100);
  // Text keeps the order of drawing and blends with its opacity.
  CComPtr<Document> covered =
      Svg(u"<text x=10 y=60 font-size=40 fill='#0000ff'>MM</text><rect width=200 height=100 fill='#ff0000'/>",
          u"width=200 height=100");
  Picture coveredPic(covered, 220, 120);
  // The rect comes later in the markup and must hide the text completely. Text held back and drawn
  // after the shapes would show through here.
  EXPECT_EQ(coveredPic.count({0, 0, 200, 100}, kRed), 200 * 100);
  CComPtr<Document> faded = Svg(u"<text x=10 y=60 font-size=40 fill='#0000ff' opacity=0.5>MM</text>", u"width=200 height=100");
  Picture fadedPic(faded, 220, 120);
  // At half opacity even a pixel wholly inside a glyph is a blend, so no pure blue may remain. The
  // next check adds up both roundings of 127.5, since either can come out of the blending.
  EXPECT_EQ(fadedPic.count({0, 0, 200, 100}, kBlue), 0);
  EXPECT_GT(fadedPic.count({0, 0, 200, 100}, 0x8080FF) + fadedPic.count({0, 0, 200, 100}, 0x7F7FFF), 50);
}

// Bad input must cost only the thing it spoils. Where a shape is expected to vanish, a blue rect
// beside it at (70,10) often shows that drawing went on; where only a value is dropped, the shape
// must appear as if the attribute were not there.
TEST(SvgPaint, UnknownElementsAndBadValuesAreSkipped) {
  // rotate takes one number or three, so with two the whole transform is ignored and the square
  // stays where it was. A bad fill falls back to what is inherited, here the initial black, not to
  // no paint. The near singular row checks only the rect that follows, leaving open what becomes
  // of the shape itself.
  ExpectCases({
      {"an unknown element and what it holds", u"<foo><rect width=50 height=50 fill=red /></foo><rect x=60 width=20 height=20 fill=red />",
       {{25, 25, kWhite}, {70, 10, kRed}}},
      {"definitions are not drawn", u"<defs><rect width=50 height=50 fill=red /></defs>", {{25, 25, kWhite}}},
      {"an unreadable size", u"<rect width=abc height=50 fill=red /><circle cx=50 cy=50 r=-5 fill=red />",
       {{0, 25, kWhite}, {50, 50, kWhite}}},
      {"an unreadable paint keeps the inherited one", u"<rect width=50 height=50 fill=bogus />", {{25, 25, kBlack}}},
      {"an unreadable transform moves nothing", u"<rect transform='wobble(3)' width=50 height=50 fill=red />",
       {{25, 25, kRed}}},
      {"a transform with the wrong count of numbers", u"<rect transform='rotate(45 10)' width=50 height=50 fill=red />",
       {{25, 25, kRed}}},
      {"an unreadable opacity", u"<rect width=50 height=50 fill=red opacity=lots />", {{25, 25, kRed}}},
      // A flattening transform shows nothing of its shape, and what follows still shows.
      {"a singular transform", u"<g transform='scale(0)'><rect width=50 height=50 fill=red /></g><rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{25, 25, kWhite}, {70, 10, kBlue}}},
      {"a near singular transform", u"<rect transform='scale(1e-300)' width=50 height=50 fill=red /><rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{70, 10, kBlue}}},
      {"an unreadable viewBox is none", u"<rect width=50 height=50 fill=red />", {{25, 25, kRed}, {75, 75, kWhite}},
       u"width=100 height=100 viewBox='0 0 -10 abc'"},
  });
}

// A path is drawn up to its first error. The square is already complete when the error comes, so
// its green middle shows that the earlier segments were kept.
TEST(SvgPaint, HostilePathsDrawWhatTheyCanAndStopQuickly) {
  // A path that does not begin with a move has no point to start from and draws nothing at all.
  // The rows with huge numbers and garbage say nothing about how those paths look: they ask only
  // that loading and painting finish and that the blue rect after them still appears.
  ExpectCases({
      {"the segments before an error stay", u"<path d='M10 10 H90 V90 H10 Z L 50' fill='#008000'/>", {{50, 50, kGreen}}},
      {"a truncated command", u"<path d='M10 10 H90 V90 H10 C 20' fill='#008000'/>", {{50, 50, kGreen}}},
      {"an arc with a bad flag stops there", u"<path d='M10 10 H90 V90 H10 A 5 5 0 2 1 0 0' fill='#008000'/>",
       {{50, 50, kGreen}}},
      {"no move first: nothing", u"<path d='L10 10 H90 V90 H10 Z' fill='#008000'/>", {{50, 50, kWhite}}},
      {"an unknown command stops it", u"<path d='M10 10 H90 V90 H10 X 5 5 Z' fill='#008000'/>", {{50, 50, kGreen}}},
      {"huge numbers", u"<path d='M1e308 1e308 L-1e308 5 L 1e400 1e400 Z' fill=red /><rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{70, 10, kBlue}}},
      {"huge but readable numbers", u"<path d='M0 0 L9999999 0 L0 9999999 Z' fill='#008000' stroke=red stroke-width=1e7 />"
       u"<rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{70, 10, kBlue}}},
      {"huge arcs", u"<path d='M10 10 A9999999 1e-200 33 1 1 90 90 A1e7 1e7 0 0 0 10 90 Z' fill='#008000'/>"
       u"<rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{70, 10, kBlue}}},
      {"garbage", u"<path d='M,,,--..ee1 2 3'/><path d='M 5'/><path d=''/><rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{70, 10, kBlue}}},
  });

  // 100,000 segments zigzagging across the picture draw in reasonable time.
  std::u16string d = u"M0 10";
  // Odd steps go to x 100 and even ones back to 0, all along y 10. With width 4 the stroke covers
  // rows 8 to 11, so the pixel probed at (50, 10) is crossed again and again.
  for (int i = 0; i < 100000; ++i) d += i % 2 ? u" L100 10" : u" L0 10";
  std::u16string many = u"<path d='" + d + u"' stroke='#ff0000' stroke-width=4 fill=none /><rect x=50 y=50 width=20 height=20 fill='#0000ff'/>";
  // Started before the document is loaded, so that the limit covers reading the path as well as
  // painting it.
  auto start = std::chrono::steady_clock::now();
  CComPtr<Document> doc = Svg(many);
  Picture pic(doc, 220, 120);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(pic.at(50, 10), kRed);
  // The rect comes after the long path in the markup, so its colour shows that the path was not
  // merely abandoned together with the rest of the picture.
  EXPECT_EQ(pic.at(60, 60), kBlue);

  // Groups nested deeper than any stack would hold.
  std::u16string deep;
  // The groups are never closed here; the parser has to end them at the closing svg tag. The rect
  // sits in the innermost one, so red at (25, 25) means that the walk went down through all 20,000
  // levels.
  for (int i = 0; i < 20000; ++i) deep += u"<g>";
  deep += u"<rect width=50 height=50 fill=red />";
  CComPtr<Document> nested = Svg(deep);
  Picture nestedPic(nested, 220, 120);
  EXPECT_EQ(nestedPic.at(25, 25), kRed);
}

namespace {

// A picture on a page with a style sheet.
CComPtr<Document> Styled(const std::u16string& sheet, const std::u16string& content,
                         const std::u16string& attributes = u"width=100 height=100") {
  // The svg carries the class icon for sheets to select by. The style element comes first in the
  // markup, with nothing before it, so it ends up as the first child of the head; the test of
  // changes at the end of the file finds it by that place.
  return enginetest::Load(u"<style>" + sheet + u"</style><body style='margin:0;background:#ffffff;color:#008000'>"
                          u"<svg class=icon style='display:block' " + attributes + u">" + content + u"</svg></body>");
}

// The leftmost and rightmost columns holding a colour within rows top..bottom; -1 for none.
std::pair<int, int> Columns(const Picture& pic, uint32_t color, int top, int bottom, int width) {
  // Colours are compared exactly, so the blended pixels at a glyph's edge do not count, and the
  // columns found lie slightly inside the visible shape. Callers allow a few pixels for that.
  int left = -1, right = -1;
  for (int x = 0; x < width; ++x)
    for (int y = top; y < bottom; ++y)
      if (pic.at(x, y) == color) {
        // Columns are visited from left to right: the first hit fixes left, and each later one
        // moves right along. One matching pixel settles a column, hence the break.
        if (left < 0) left = x;
        right = x;
        break;
      }
  // Both ends are columns that hold the colour, so right is included, unlike the bottom row given.
  // The two are -1 together or not at all, so testing left is enough.
  return {left, right};
}

}  // namespace

// The cascade as seen by shapes: presentation attributes are weakest, then rules, then the style
// attribute. Most rows give the shape a competing attribute, so a rule that failed to reach it
// would show as the wrong colour.
TEST(SvgPaint, StyleSheetsReachTheShapes) {
  // Like Case, but with a sheet in place of the svg's attributes, which keep their default here.
  struct StyledCase {
    const char* what;
    const char16_t* sheet;
    const char16_t* content;
    std::vector<Probe> probes;
  } cases[] = {
      {"a rule beats the presentation attribute", u".icon rect { fill: #0000ff }",
       u"<rect width=50 height=50 fill=red />", {{25, 25, kBlue}}},
      {"the style attribute beats a rule", u"rect { fill: #0000ff }",
       u"<rect width=50 height=50 fill=red style='fill:#ff00ff' />", {{25, 25, 0xFF00FF}}},
      {"a class sets the stroke and its width", u".s { stroke: #ff0000; stroke-width: 10px; fill: none }",
       u"<rect class=s x=20 y=20 width=60 height=60 fill='#0000ff' />",
       {{50, 16, kRed}, {50, 24, kRed}, {50, 50, kWhite}, {50, 13, kWhite}}},
      {"a group's rule is inherited", u"g.x { fill: #0000ff }", u"<g class=x><rect width=50 height=50 /></g>",
       {{25, 25, kBlue}}},
      {"opacity through a rule", u"circle { opacity: 0.5 }", u"<circle cx=50 cy=50 r=20 fill='#000000' />",
       {{50, 50, 0x808080}}},
      {"var() from the page", u"svg { --tint: #ff00ff } rect { fill: var(--tint) }",
       u"<rect width=50 height=50 fill=red />", {{25, 25, 0xFF00FF}}},
      {"display none hides the shape", u".gone { display: none }",
       u"<rect class=gone width=50 height=50 fill=red /><rect x=60 width=20 height=20 fill='#0000ff' />",
       {{25, 25, kWhite}, {70, 10, kBlue}}},
      {"a rule's colour is currentColor", u".icon { color: #0000ff }", u"<rect width=50 height=50 fill=currentColor />",
       {{25, 25, kBlue}}},
      {"translucent currentColor", u".icon { color: rgba(0, 0, 255, 0.5) }",
       u"<rect width=50 height=50 fill=currentColor />", {{25, 25, 0x8080FF}}},
      {"stroke-opacity and round caps", u"line { stroke: #000000; stroke-width: 20; stroke-opacity: 0.5 }",
       u"<line x1=30 y1=50 x2=70 y2=50 stroke-linecap=round />", {{50, 50, 0x808080}, {25, 50, 0x808080}, {15, 50, kWhite}}},
      {"a nested viewport sized by a rule", u"svg svg { width: 50px; height: 50px }",
       u"<svg><rect width=100 height=100 fill=red /></svg>", {{25, 25, kRed}, {75, 75, kWhite}}},
      {"evenodd leaves the inner square open", u"path { fill-rule: evenodd }",
       u"<path d='M0 0H90V90H0Z M30 30H60V60H30Z' fill='#0000ff' />", {{10, 10, kBlue}, {45, 45, kWhite}}},
  };
  // The round cap adds half the stroke's width, 10, before x 30 and so reaches x 20: the pixel at
  // 25 is grey and the one at 15 white. In the evenodd row both squares run the same way round, so
  // the default nonzero rule would fill the inner one too; only evenodd leaves (45, 45) white.
  for (const auto& c : cases) {
    CComPtr<Document> doc = Styled(c.sheet, c.content);
    Picture pic(doc, 120, 120);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(Near(pic.at(p.x, p.y), p.color, 2))
          << c.what << " at (" << p.x << "," << p.y << "): " << std::hex << pic.at(p.x, p.y) << " not " << p.color;
  }
}

// Widths of glyphs are the font's, so places are checked through the columns each colour occupies,
// with a few pixels allowed for the blank space beside a glyph.
TEST(SvgPaint, TextAnchorsTspansAndTheirPlaces) {
  // middle and end place the text's width before x.
  for (auto [anchor, expectMiddle] : {std::pair{u"middle", true}, std::pair{u"end", false}}) {
    // A document for each anchor, with the same text and the same x, so that only the anchor can
    // move the glyphs.
    CComPtr<Document> doc = Svg(u"<text x=100 y=60 font-size=40 fill='#0000ff' text-anchor=" + std::u16string(anchor) +
                                    u">MM</text>",
                                u"width=200 height=100");
    Picture pic(doc, 220, 120);
    auto [left, right] = Columns(pic, kBlue, 20, 70, 220);
    // Stops the test when no blue was found: the -1 values would make the checks of the place
    // below meaningless.
    ASSERT_GE(left, 0) << enginetest::Narrow(anchor);
    // The middle of the inked columns stands for the middle of the text, which holds since the two
    // letters are the same.
    if (expectMiddle) EXPECT_NEAR((left + right) / 2.0, 100, 3) << left << ".." << right;
    else EXPECT_TRUE(right <= 100 && right >= 92) << left << ".." << right;  // the glyph's side bearing short of x
  }
  // A tspan's fill and place: its text follows the text's own, or starts where x and y say.
  CComPtr<Document> doc = Svg(u"<text x=10 y=40 font-size=30 fill='#0000ff'>MM<tspan fill='#ff0000'>MM</tspan>"
                              u"<tspan x=10 y=90 style='fill:#ff00ff'>M</tspan><tspan dx=40>M</tspan></text>",
                              u"width=200 height=100");
  // The colours keep the pieces apart: blue is the text's own, red and pink those of two tspans.
  // The baselines at 40 and 90 are far enough apart for rows 10 to 45 and 55 to 95 to see one line
  // each.
  Picture pic(doc, 220, 120);
  auto [blueLeft, blueRight] = Columns(pic, kBlue, 10, 45, 220);
  auto [redLeft, redRight] = Columns(pic, kRed, 10, 45, 220);
  ASSERT_GE(blueLeft, 0);
  ASSERT_GE(redLeft, 0);
  EXPECT_NEAR(blueLeft, 10, 3);
  // The red tspan has no x of its own, so it must go on where the blue letters end. Two columns of
  // overlap are allowed for.
  EXPECT_GT(redLeft, blueRight - 2);
  // Red must stay on the first line: the later tspan's y may not move the text before it.
  EXPECT_EQ(pic.count({0, 50, 200, 100}, kRed), 0);
  auto [pinkLeft, pinkRight] = Columns(pic, 0xFF00FF, 55, 95, 220);
  EXPECT_NEAR(pinkLeft, 10, 3);
  // The last tspan goes on in the text's blue after the pink M and 40 units more.
  auto [nextLeft, nextRight] = Columns(pic, kBlue, 55, 95, 220);
  // A gap of 40 is added to the end of the pink letter's advance, not to its ink; 35 leaves room
  // for the blank space beside the two glyphs.
  EXPECT_GT(nextLeft, pinkRight + 35);
}

// An inner svg sets up its own place, scale and clip, so rows probe inside it and past its edges
// on different sides.
TEST(SvgPaint, NestedViewports) {
  // In the first row 10 units over 50 pixels make a scale of 5, so the rect fills x 50 to 100 and
  // y 0 to 50. In the last, 50% of the inner viewBox's 10 units is 5, at 5 pixels a unit 25
  // pixels: red from x 50 to 75. Taken from the outer viewport the percentage would be 50 units,
  // and the pixel at 90 would be red.
  ExpectCases({
      {"placed and mapped through its viewBox",
       u"<svg x=50 y=0 width=50 height=50 viewBox='0 0 10 10'><rect width=10 height=10 fill=red /></svg>",
       {{75, 25, kRed}, {25, 25, kWhite}, {75, 75, kWhite}}},
      {"its content clipped to it", u"<svg width=50 height=50><rect width=100 height=100 fill=red /></svg>",
       {{25, 25, kRed}, {75, 75, kWhite}, {75, 25, kWhite}}},
      {"overflow visible shows past it",
       u"<svg width=50 height=50 overflow=visible><rect width=100 height=100 fill=red /></svg>", {{75, 75, kRed}}},
      {"percentages of the inner viewport",
       u"<svg x=50 width=50 height=100 viewBox='0 0 10 10' preserveAspectRatio=none>"
       u"<rect width='50%' height='100%' fill=red /></svg>",
       {{60, 50, kRed}, {90, 50, kWhite}}},
  });
}

// All gradients are drawn in one picture, spread out so that no shape touches another's probes,
// and are told apart by the colours at their ends.
TEST(SvgPaint, GradientsOfTheDefinitions) {
  // The same two stops serve several gradients, so that a difference in the result comes from the
  // geometry and units and not from the colours. The one named child has no stops and has to take
  // them through its href.
  const std::u16string redToBlue =
      u"<stop offset=0 stop-color='#ff0000'/><stop offset=1 stop-color='#0000ff'/>";
  CComPtr<Document> doc = Svg(
      u"<defs><linearGradient id=h>" + redToBlue + u"</linearGradient>"
      u"<linearGradient id=v x2=0 y2=1>" + redToBlue + u"</linearGradient>"
      u"<linearGradient id=user gradientUnits=userSpaceOnUse x1=0 x2=200>" + redToBlue + u"</linearGradient>"
      u"<linearGradient id=child href='#h' x1=1 x2=0 />"
      u"<radialGradient id=r>" + redToBlue + u"</radialGradient>"
      u"<linearGradient id=styled><stop offset='0%' style='stop-color:#00ff00'/>"
      u"<stop offset='100%' stop-color='#00ff00' stop-opacity=0 /></linearGradient></defs>"
      // row 1: across one box; across the shape's own box; in user space across the picture
      u"<rect width=100 height=20 fill='url(#h)'/><rect x=100 width=100 height=20 fill='url(#h)'/>"
      u"<rect y=20 width=100 height=20 fill='url(#user)'/>"
      // row 2: top to bottom; stops from the referenced gradient, reversed
      u"<rect y=40 width=40 height=40 fill='url(#v)'/><rect x=50 y=40 width=100 height=20 fill='url(#child)'/>"
      // a radial gradient, a stroke, a fallback, a missing one, stop-opacity
      u"<circle cx=180 cy=70 r=20 fill='url(#r)'/>"
      u"<rect x=5 y=125 width=190 height=10 fill=none stroke='url(#h)' stroke-width=10 />"
      u"<rect x=0 y=140 width=20 height=20 fill='url(#nowhere) #00ff00'/>"
      u"<rect x=30 y=140 width=20 height=20 fill='url(#nowhere)'/>"
      u"<rect x=60 y=140 width=100 height=20 fill='url(#styled)'/>",
      u"width=200 height=200");
  // The svg is 200 high here, so the picture is taller than the 120 used elsewhere.
  Picture pic(doc, 220, 220);
  // Each check has a tolerance of its own because a pixel's middle seldom falls exactly on a stop.
  // At the radial gradient's edge, (180, 51) is about 18.5 from the centre of a radius of 20, or
  // 92.5% of the way: some 19 of red is left, within the 30 allowed.
  struct Check {
    const char* what;
    int x, y;
    uint32_t color;
    int tolerance;
  } checks[] = {
      {"start", 0, 10, 0xFF0000, 4},         {"middle", 50, 10, 0x7F0080, 6},
      {"end", 99, 10, 0x0000FF, 4},          {"in its own box", 100, 10, 0xFF0000, 4},
      {"user space half way", 99, 30, 0x7F0080, 6},
      {"top", 20, 40, 0xFF0000, 4},          {"bottom", 20, 79, 0x0000FF, 4},
      {"inherited stops reversed", 51, 50, 0x0000FF, 4}, {"inherited end", 148, 50, 0xFF0000, 4},
      {"radial centre", 180, 70, 0xFF0000, 12}, {"radial edge", 180, 51, 0x0000FF, 30},
      {"stroke start", 2, 130, 0xFF0000, 8},  {"stroke end", 198, 130, 0x0000FF, 8},
      {"fallback", 10, 150, 0x00FF00, 0},    {"missing paints nothing", 40, 150, 0xFFFFFF, 0},
      {"stop-opacity", 61, 150, 0x00FF00, 6}, {"stop-opacity fades", 158, 150, 0xFFFFFF, 8},
  };
  // The stroke's gradient runs over the rect's own box, x 5 to 195, without the stroke's width.
  // The pixels at 2 and 198 lie beyond its ends and take the end colours. The fallback and the
  // missing gradient are checked with tolerance 0, as a flat colour or the bare page has nothing
  // to round.
  for (const auto& c : checks)
    EXPECT_TRUE(Near(pic.at(c.x, c.y), c.color, c.tolerance))
        << c.what << " at (" << c.x << "," << c.y << "): " << std::hex << pic.at(c.x, c.y);
}

// Only the start of the text can fall within 200 pixels, so the time should not grow with work
// done for the glyphs far outside.
TEST(SvgPaint, TextOfAnyLengthDrawsItsStartQuickly) {
  // 1 << 20 is 1,048,576 letters, used twice: in the text itself and in the tspan after it, which
  // starts only where that long run ends.
  std::u16string text(1 << 20, u'M');
  auto start = std::chrono::steady_clock::now();
  CComPtr<Document> doc = Svg(u"<text x=0 y=60 font-size=40 fill='#0000ff'>" + text + u"<tspan>" + text +
                                  u"</tspan></text>",
                              u"width=200 height=100");
  Picture pic(doc, 220, 120);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Speed must not come from dropping the text: its visible beginning still has to be there.
  EXPECT_GT(pic.count({0, 20, 200, 60}, kBlue), 200);
}

// Targets mostly stand in defs, where they are not drawn themselves, so that colour at the use's
// place can only come from the use; the spot where the target was defined is probed for white.
TEST(SvgPaint, UseShowsWhatItRefersTo) {
  // A use's transform and its x and y add up: x 30 and translate(0,30) put the square at (30,30),
  // and white at (35,5) shows that the transform was not lost. The symbol's 10 units fill the
  // use's 40 pixels, so it covers 10 to 50 both ways.
  ExpectCases({
      {"a use draws its target moved by x and y", u"<defs><rect id=r width=10 height=10 fill=red /></defs><use href='#r' x=50 y=50 />",
       {{55, 55, kRed}, {5, 5, kWhite}}},
      {"xlink:href, and the target drawn where it stands as well",
       u"<rect id=r width=10 height=10 fill='#0000ff' /><use xlink:href='#r' x=30 transform='translate(0,30)' />",
       {{5, 5, kBlue}, {35, 35, kBlue}, {35, 5, kWhite}}},
      {"the target inherits from the use", u"<defs><circle id=c cx=10 cy=10 r=8 /></defs><use href='#c' fill='#0000ff' x=40 y=40 />",
       {{50, 50, kBlue}, {10, 10, kWhite}}},
      {"a symbol is drawn in a viewport of the use's size",
       u"<symbol id=s viewBox='0 0 10 10'><rect width=10 height=10 fill=red /></symbol><use href='#s' x=10 y=10 width=40 height=40 />",
       {{12, 12, kRed}, {48, 48, kRed}, {52, 52, kWhite}, {5, 5, kWhite}}},
      {"a symbol alone is not drawn", u"<symbol><rect width=10 height=10 fill=red /></symbol>", {{5, 5, kWhite}}},
      {"a group used twice", u"<defs><g id=g><rect width=10 height=10 fill=red /><rect x=10 y=10 width=10 height=10 fill='#0000ff'/></g></defs>"
       u"<use href='#g' /><use href='#g' x=50 y=50 />",
       {{5, 5, kRed}, {15, 15, kBlue}, {55, 55, kRed}, {65, 65, kBlue}, {35, 35, kWhite}}},
      {"a missing target draws nothing", u"<use href='#nothing' /><use /><rect x=60 width=20 height=20 fill='#0000ff'/>",
       {{70, 10, kBlue}}},
  });
}

// Uses that refer to themselves, to each other, or multiply one another draw what
// they can and stop quickly.
TEST(SvgPaint, ReferencesThatNeverEndStopQuickly) {
  // Builds groups l0 to l8, each holding ten uses of the one before. Followed in full, the single
  // use of l8 would draw the rect of l0 10 to the power 8, or 100,000,000, times, though no
  // reference leads back to itself: detecting cycles alone would not stop it.
  std::u16string levels = u"<defs><rect id=l0 width=1 height=1 fill=red />";
  for (int level = 1; level <= 8; ++level) {
    // The id is made from a single digit character, so this works for levels up to 9.
    levels += u"<g id=l" + std::u16string(1, char16_t(u'0' + level)) + u">";
    for (int i = 0; i < 10; ++i) levels += u"<use href='#l" + std::u16string(1, char16_t(u'0' + level - 1)) + u"' />";
    levels += u"</g>";
  }
  levels += u"</defs><use href='#l8' /><rect x=60 width=20 height=20 fill='#0000ff'/>";
  // In order: a use of itself, two groups that use each other, a group holding a use of itself
  // moved by 5, and the multiplying levels. Each ends with the same blue rect outside the
  // references.
  const std::u16string pages[] = {
      u"<use id=u href='#u' /><rect x=60 width=20 height=20 fill='#0000ff'/>",
      u"<g id=a><use href='#b' /></g><g id=b><use href='#a' /></g><rect x=60 width=20 height=20 fill='#0000ff'/>",
      u"<g id=g><rect width=10 height=10 fill=red /><use href='#g' x=5 /></g><rect x=60 width=20 height=20 fill='#0000ff'/>",
      levels,
  };
  // The processor time of this thread (which loads and paints), not the wall clock: a busy
  // machine stretches the one but not the other. Following every reference would take hours.
  auto cpuSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Whole seconds and nanoseconds joined into one number, so that a plain subtraction gives the
    // time spent.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  };
  for (const std::u16string& content : pages) {
    const double start = cpuSeconds();
    CComPtr<Document> doc = Svg(content);
    Picture pic(doc, 220, 120);
    EXPECT_LT(cpuSeconds() - start, 20.0) << enginetest::Narrow(content);
    // The blue rect comes after the references, so whatever limit cuts them short must not cut off
    // the rest of the picture.
    EXPECT_EQ(pic.at(70, 10), kBlue) << enginetest::Narrow(content);
  }
}

// Most rows stroke the same horizontal line and probe along y 50, 10 pixels apart, so that
// alternating red and white shows the dashes directly.
TEST(SvgPaint, DashesCapsAndJoins) {
  // Deliberately left without its end: withLine adds the attributes under test and closes the tag.
  const char16_t* line = u"<line x1=0 y1=50 x2=100 y2=50 stroke='#ff0000' stroke-width=4 ";
  auto withLine = [&](const char16_t* rest) { return std::u16string(line) + rest + u" />"; };
  // Kept in named strings because the cases hold only pointers from c_str(); a temporary from
  // withLine would be gone before ExpectCases read it.
  const std::u16string dashed = withLine(u"stroke-dasharray='10 10'"), offset = withLine(u"stroke-dasharray='10,10' stroke-dashoffset=10"),
                       odd = withLine(u"stroke-dasharray=10"), negative = withLine(u"stroke-dasharray='10 -5'"),
                       percent = withLine(u"stroke-dasharray='10%'"), fine = withLine(u"stroke-dasharray='0.00001'"),
                       zero = withLine(u"stroke-dasharray='0 0'");
  // An offset of 10 starts the pattern 10 units in, so the line begins with a gap and (15,50) is
  // red. 10% is of the diagonal divided by the root of 2, which for 100 by 100 is 100, so the
  // dashes are 10 long. At 0.00001 the line would need millions of dashes and is drawn solid
  // instead. The mitred corner reaches out to (5,5) and covers (6,6); the bevel cuts from (5,110)
  // to (10,105) and leaves (6,106) white.
  ExpectCases({
      {"dashes from the start", dashed.c_str(), {{5, 50, kRed}, {15, 50, kWhite}, {25, 50, kRed}, {35, 50, kWhite}}},
      {"an offset moves them back", offset.c_str(), {{5, 50, kWhite}, {15, 50, kRed}, {25, 50, kWhite}}},
      {"an odd list is repeated", odd.c_str(), {{5, 50, kRed}, {15, 50, kWhite}, {25, 50, kRed}}},
      {"a negative length draws solid", negative.c_str(), {{5, 50, kRed}, {15, 50, kRed}, {25, 50, kRed}}},
      {"percentages of the viewport's diagonal", percent.c_str(), {{5, 50, kRed}, {15, 50, kWhite}}},
      {"dashes too fine for their path draw solid", fine.c_str(), {{5, 50, kRed}, {15, 50, kRed}}},
      {"dashes of nothing draw solid", zero.c_str(), {{5, 50, kRed}, {15, 50, kRed}}},
      {"dashes through a style sheet", u"<line x1=0 y1=50 x2=100 y2=50 stroke='#ff0000' stroke-width=4 style='stroke-dasharray: 10px 10px' />",
       {{5, 50, kRed}, {15, 50, kWhite}}},
      {"butt caps end at the ends", u"<line x1=20 y1=50 x2=80 y2=50 stroke='#ff0000' stroke-width=10 />",
       {{18, 50, kWhite}, {22, 50, kRed}}},
      {"square caps reach past them", u"<line x1=20 y1=50 x2=80 y2=50 stroke='#ff0000' stroke-width=10 stroke-linecap=square />",
       {{18, 50, kRed}, {13, 50, kWhite}}},
      {"miter joins keep the corner, bevels cut it",
       u"<polyline points='10,90 10,10 90,10' fill=none stroke='#ff0000' stroke-width=10 />"
       u"<polyline points='10,190 10,110 90,110' fill=none stroke='#0000ff' stroke-width=10 stroke-linejoin=bevel />",
       {{6, 6, kRed}, {6, 106, kWhite}, {12, 106, kBlue}}, u"width=100 height=200"},
  });
}

// Visibility is inherited but can be turned back on further down, so a hidden group must still be
// walked through for children that show. With display none, nothing below is drawn.
TEST(SvgPaint, HiddenShapesDrawNothing) {
  ExpectCases({
      {"visibility hidden", u"<rect width=50 height=50 fill=red visibility=hidden />", {{25, 25, kWhite}}},
      {"a hidden group's child made visible again",
       u"<g visibility=hidden><rect width=40 height=40 fill=red /><rect x=50 width=40 height=40 fill='#0000ff' visibility=visible /></g>",
       {{20, 20, kWhite}, {70, 20, kBlue}}},
      {"visibility through a style sheet's rule", u"<rect width=50 height=50 fill=red style='visibility:hidden' />",
       {{25, 25, kWhite}}},
      {"hidden text", u"<text x=0 y=40 font-size=40 fill=red visibility=hidden>MMMM</text>", {{10, 30, kWhite}, {20, 25, kWhite}}},
      {"display none on a use", u"<defs><rect id=r width=10 height=10 fill=red /></defs><use href='#r' display=none />",
       {{5, 5, kWhite}}},
      {"a collapsed shape beside a shown one",
       u"<rect width=40 height=40 fill=red visibility=collapse /><rect x=50 width=40 height=40 fill='#0000ff' />",
       {{20, 20, kWhite}, {70, 20, kBlue}}},
  });
}

// What a picture's elements set is read once per change of the page: a change of an
// attribute, of a style attribute, of a sheet's text or of the page's custom properties
// shows at the next paint, and the same picture painted twice unchanged looks the same.
TEST(SvgPaint, ChangesShowAtTheNextPaint) {
  // Two shapes for two ways in: the first rect is changed through its own attributes, the second
  // takes its fill from the sheet through a custom property set on the svg.
  CComPtr<Document> doc = Styled(u"svg { --tint: #00ff00 } .t { fill: var(--tint) }",
                                 u"<rect width=50 height=50 fill=red /><rect class=t x=60 width=20 height=20 />");
  // Index 1, because the list begins with the element asked about: the body is at 0 and the svg
  // follows. The same holds for the rect under the svg, and the assertion below checks both.
  Element* svg = enginetest::ElementsUnder(doc->body())[1];
  Element* rect = enginetest::ElementsUnder(svg)[1];
  ASSERT_TRUE(svg->localName() == u"svg" && rect->localName() == u"rect");
  // From the root to the head to its first child, the style element. This rests on the helper
  // putting the sheet first with no text before it; the assertion ends the test if that changes.
  Element* sheet = doc->documentElement()->firstChild()->firstChild()->asElement();
  ASSERT_TRUE(sheet && sheet->is(u"style"));
  // Paints the same document afresh at each call, so whatever is remembered from one paint to the
  // next is kept by the document and not by the picture.
  auto at = [&](int x, int y) { return Picture(doc, 120, 120).at(x, y); };
  EXPECT_TRUE(Near(at(25, 25), kRed, 2));
  EXPECT_TRUE(Near(at(25, 25), kRed, 2)) << "painted again unchanged";
  // The steps build on one another and their order matters: each starts from the page as the
  // earlier ones left it. The style attribute, for example, must win over the fill that the first
  // step set, and it is still there for the steps after.
  struct Step {
    const char* what;
    std::function<void()> change;
    Probe probe;
  } steps[] = {
      {"the presentation attribute", [&] { Document::SetAttribute(rect, u"fill", u"#0000ff"); }, {25, 25, kBlue}},
      {"the style attribute", [&] { Document::SetAttribute(rect, u"style", u"fill:#ff00ff"); }, {25, 25, 0xFF00FF}},
      {"a stroke from the style attribute",
       [&] { Document::SetAttribute(rect, u"style", u"fill:#ff00ff;stroke:#0000ff;stroke-width:8"); }, {49, 25, kBlue}},
      {"a geometry property", [&] { Document::SetAttribute(rect, u"style", u"fill:#ff00ff;width:10px"); },
       {25, 25, kWhite}},
      {"the sheet's text",
       [&] { Document::ReplaceData(sheet->firstChild(), 0, sheet->firstChild()->data().size(),
                                    u"svg { --tint: #0000ff } .t { fill: var(--tint) }"); },
       {70, 10, kBlue}},
      {"the picture's own custom property", [&] { Document::SetAttribute(svg, u"style", u"display:block;--tint:#ff0000"); },
       {70, 10, kRed}},
  };
  // A stroke of width 8 on the rect's edge at x 50 covers 46 to 54, so (49, 25) turns blue. The
  // next step replaces the whole style, dropping the stroke and narrowing the rect to 10, which
  // leaves (25, 25) white. The last one repeats display:block because it too replaces the
  // attribute whole, and its --tint must beat the one that the sheet gives the same svg.
  for (const Step& step : steps) {
    step.change();
    // Painting straight after the change, with no call between to lay out or refresh, is the
    // point: the paint itself has to notice what changed.
    const uint32_t got = at(step.probe.x, step.probe.y);
    EXPECT_TRUE(Near(got, step.probe.color, 2)) << step.what << ": " << std::hex << got;
  }
}
