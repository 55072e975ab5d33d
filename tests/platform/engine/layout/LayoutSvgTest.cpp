// Inline SVG pictures are replaced boxes of their own size, with the fixed-metric
// text measurer: each case is a page and the offset rectangles (left, top, width,
// height) its pictures and what follows them get. The shapes, text and groups inside
// answer their bounding boxes mapped to the page, as browsers give them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// The expected numbers follow from the measurer's 8 px per character and 16 px line, with 13 px of
// it above the baseline. In the first case "ab" ends at 16, the 24 px picture puts the baseline at
// 24, so "c" starts at 16+24=40 with its top at 24-13=11. In the last case 1.5em of 20 px is 30,
// 12pt is 16 and 1in is 96, whose 10 by 5 viewBox gives a height of 48; the tops add up as 0, 20
// and 20+16=36.
const enginetest::LayoutCase kLayoutSvgCases[] = {
    {"width and height attributes size the picture, which sits on the line's baseline",
     u"<p style='margin:0'>ab<svg id=s width=24 height=24><circle cx=12 cy=12 r=10 /></svg><span id=t>c</span></p>",
     {{u"s", "16,0,24,24"}, {u"t", "40,11,8,16"}}},
    {"a viewBox gives the proportions for the size the style sets",
     u"<div><svg id=s viewBox='0 0 10 5' style='width:200px'><rect width=10 height=5 /></svg></div>",
     {{u"s", "0,0,200,100"}}},
    {"a viewBox and one attribute give the other",
     u"<div><svg id=s height=30 viewBox='0,0,20,10'></svg></div>",
     {{u"s", "0,0,60,30"}}},
    {"without sizes it is 300 by 150; nested pictures and shapes take no room of their own",
     u"<div id=d><svg id=s><svg width=1000 height=1000></svg><text>words</text></svg></div>",
     {{u"s", "0,0,300,150"}}},
    {"unreadable sizes are none",
     u"<div><svg id=s width=-5 height=abc viewBox='0 0 0 1'></svg></div>",
     {{u"s", "0,0,300,150"}}},
    {"as a block it stands on its own line",
     u"<div>a<svg id=s width=50 height=10 style='display:block'></svg><span id=t>b</span></div>",
     {{u"s", "0,16,50,10"}, {u"t", "0,26,8,16"}}},
    {"sizes in ems of the text, points and inches",
     u"<div style='font-size:20px'><svg id=a width=1em height=1em style='display:block'></svg>"
     u"<svg id=b width=1.5em height=12pt style='display:block'></svg><svg id=c width=1in viewBox='0 0 10 5' style='display:block'></svg></div>",
     {{u"a", "0,0,20,20"}, {u"b", "0,20,30,16"}, {u"c", "0,36,96,48"}}},
};

TEST(LayoutSvg, PicturesAreReplacedBoxesOfTheirOwnSize) {
  for (const enginetest::LayoutCase& c : kLayoutSvgCases) enginetest::ExpectPlaces(c);
}

// Only the picture takes part in layout as a box. A shape inside answers null from boxOf, so the
// rectangles the later tests read for shapes can't come from a box of their own.
TEST(LayoutSvg, ShapesInsideHaveNoBoxes) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(u"<svg id=s width=20 height=20><rect id=r width=5 height=5 /></svg>");
  LayoutView& view = doc->layout();
  EXPECT_NE(view.boxOf(doc->elementById(u"s")), nullptr);
  EXPECT_EQ(view.boxOf(doc->elementById(u"r")), nullptr);
}

// getBoundingClientRect as "left,top,right,bottom", and how many rectangles getClientRects gives.
std::string ClientRect(Document* doc, const char16_t* id, long* count = nullptr) {
  Element* e = doc->elementById(id);
  // A missing id comes back as text that equals no expected rectangle, so the comparison in the
  // calling test fails with a readable value instead of a null dereference here.
  if (!e) return "no element";
  CComPtr<IHTMLRect> rect;
  static_cast<IHTMLElement*>(e)->getBoundingClientRect(&rect);
  LONG l = 0, t = 0, r = 0, b = 0;
  rect->get_left(&l), rect->get_top(&t), rect->get_right(&r), rect->get_bottom(&b);
  // The count is asked for only when the caller passes a pointer. It comes from a second call,
  // getClientRects, because an all-zero bounding rectangle alone doesn't tell an element without
  // rectangles from one with an empty rectangle at the origin.
  if (count) {
    CComPtr<IHTMLRectCollection> rects;
    static_cast<IHTMLElement*>(e)->getClientRects(&rects);
    // Starting at -1 keeps a length that was never written from passing for an empty collection.
    LONG n = -1;
    rects->get_length(&n);
    *count = n;
  }
  // The four values are edges, not a position and a size: a 10 by 5 shape at 30,40 reads
  // "30,40,40,45".
  return enginetest::RectText(RECT{l, t, r, b});
}

// One page with a single picture and the element inside it to ask about. The test sets the body's
// margin to 0 and makes the picture a block, so the picture's own coordinates are also the page's.
struct BoxCase {
  const char* what;
  const char16_t* svg;  // attributes of a picture at the page's top left
  const char16_t* content;
  // The element measured, which may be a shape, a group, a use, a text or something that is never
  // drawn.
  const char16_t* id;
  const char* expected;  // "left,top,right,bottom"; "0,0,0,0" for no rectangle
};

// Edges are rounded to whole pixels. The first circle is scaled by 48/24=2, so its centre is at 24
// and its radius 20: 4 to 44. A meeting viewBox takes the smaller scale, min(20,10)=10, and halves
// the 100 px left over, hence left 50; slice takes the larger, 20. The square turned by 45 degrees
// spans 50±7.07 across and 50 to 64.14 down. The curve peaks halfway, at (60+0+0+60)/8=15. Three
// characters are 24 px wide, so anchoring them in the middle at 10 starts them at -2.
const BoxCase kBoxCases[] = {
    {"a circle through the viewBox", u"width=48 height=48 viewBox='0 0 24 24'", u"<circle id=x cx=12 cy=12 r=10 />",
     u"x", "4,4,44,44"},
    {"the stroke is no part of the box", u"width=100 height=100",
     u"<rect id=x x=10 y=10 width=20 height=30 stroke=red stroke-width=10 />", u"x", "10,10,30,40"},
    {"the viewBox is centred where it meets", u"width=200 height=100 viewBox='0 0 10 10'",
     u"<rect id=x width=10 height=10 />", u"x", "50,0,150,100"},
    {"a sliced viewBox reaches past the picture", u"width=200 height=100 viewBox='0 0 10 10' preserveAspectRatio='xMinYMin slice'",
     u"<rect id=x width=10 height=10 />", u"x", "0,0,200,200"},
    {"a group's transform and its child's", u"width=100 height=100",
     u"<g transform='translate(10,20)'><rect id=x width=10 height=10 transform='scale(2)' /></g>", u"x", "10,20,30,40"},
    {"a group is the union of its children", u"width=100 height=100",
     u"<g id=x transform='translate(10 20)'><rect width=10 height=10 /><circle cx=50 cy=50 r=5 /><defs><rect width=500 height=500 /></defs></g>",
     u"x", "10,20,65,75"},
    {"a turned box gives the box around it", u"width=100 height=100",
     u"<g transform='translate(50,50)'><rect id=x width=10 height=10 transform='rotate(45)' /></g>", u"x", "43,50,57,64"},
    {"a curve's box is the curve's, not its control points'", u"width=100 height=100",
     u"<path id=x d='M0,60 C0,0 100,0 100,60' fill=none stroke=red />", u"x", "0,15,100,60"},
    {"a nested picture places and scales its content", u"width=100 height=100",
     u"<svg x=10 y=20 width=40 height=40 viewBox='0 0 4 4'><rect id=x x=1 y=1 width=2 height=2 /></svg>", u"x",
     "20,30,40,50"},
    {"a use is what it refers to, moved", u"width=100 height=100",
     u"<defs><rect id=r width=10 height=5 /></defs><use id=x href='#r' x=30 y=40 />", u"x", "30,40,40,45"},
    {"xlink:href refers as well", u"width=100 height=100",
     u"<defs><rect id=r width=10 height=5 /></defs><use id=x xlink:href='#r' x=30 y=40 transform='translate(1,1)' />",
     u"x", "31,41,41,46"},
    {"a used symbol fills the use's size", u"width=100 height=100",
     u"<symbol id=s viewBox='0 0 10 10'><rect width=10 height=10 /></symbol><use id=x href='#s' x=10 y=10 width=20 height=20 />",
     u"x", "10,10,30,30"},
    {"text from its start, its line's ascent above the baseline to its descent below", u"width=100 height=100",
     u"<text id=x x=10 y=50>abc</text>", u"x", "10,37,34,53"},
    {"text anchored in its middle", u"width=100 height=100", u"<text id=x x=10 y=50 text-anchor=middle>abc</text>",
     u"x", "-2,37,22,53"},
    {"a shape in the definitions is not drawn", u"width=100 height=100", u"<defs><rect id=x width=10 height=5 /></defs>",
     u"x", "0,0,0,0"},
    {"nor one not displayed", u"width=100 height=100", u"<g style='display:none'><rect id=x width=10 height=5 /></g>",
     u"x", "0,0,0,0"},
    {"nor a gradient's stop", u"width=100 height=100",
     u"<linearGradient><stop id=x offset=0 /></linearGradient>", u"x", "0,0,0,0"},
    {"a use without a target", u"width=100 height=100", u"<use id=x href='#nothing' />", u"x", "0,0,0,0"},
};

TEST(LayoutSvg, InnerElementsAnswerTheirBoundingBoxes) {
  for (const BoxCase& c : kBoxCases) {
    // The first literal is made a std::u16string because two plain literals can't be joined with
    // +. The case's attributes land inside the svg start tag, its content between the tags.
    CComPtr<Document> doc = enginetest::LoadFixedMetric(std::u16string(u"<body style='margin:0'><svg style='display:block' ") +
                                                        c.svg + u">" + c.content + u"</svg></body>");
    // ClientRect leaves the count alone when the id isn't found, and -1 then matches neither of
    // the two counts accepted below.
    long count = -1;
    EXPECT_EQ(ClientRect(doc, c.id, &count), c.expected) << c.what;
    // An element that isn't drawn must give an empty collection as well as zeros; each other case
    // must give exactly one rectangle, even for a group of several shapes.
    EXPECT_EQ(count, std::string(c.expected) == "0,0,0,0" ? 0 : 1) << c.what;
  }
}

// The shapes of the layout comparison page where the browser put them (its
// .rects.txt gives left, top, width and height), by the comparison's measure: each
// within 2 px or 5 %. The picture's place in the page's flow comes from the layout,
// the rest from the pictures' geometry.
TEST(LayoutSvg, ShapesOfTheComparisonPageWhereTheBrowserPutsThem) {
  CComPtr<Document> doc = Document::Create();
  // The rest needs the loaded page, so a fixture that can't be read ends the test here.
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(std::string(QV_LAYOUT_FIXTURES) + "/apart/svg-visibility.html")));
  enginetest::FixedMetricLayout(doc, 1024, 768);
  // The id names the picture, but the four numbers belong to the first element inside it. They are
  // a position and a size, unlike the edges getBoundingClientRect returns.
  struct Browser {
    const char16_t* svg;
    LONG left, top, width, height;
  };
  const Browser browser[] = {
      {u"i1", 74, 18, 20, 20}, {u"i2", 13, 63, 90, 40}, {u"i3", 8, 110, 200, 100}, {u"i4", 8, 212, 10, 10}};
  // The 2 px rule decides up to a value of 40, and 5 % beyond it: a width of 200 may be off by 10,
  // a left of 13 only by 2. Positions go through the same rule, so the room grows with the
  // distance from the page's origin.
  auto near = [](LONG ours, LONG theirs) { return std::abs(ours - theirs) <= 2 || std::abs(ours - theirs) <= 0.05 * std::abs(theirs); };
  for (const Browser& b : browser) {
    // White space in the markup can make the first child a text node, so the loop steps on to the
    // first element.
    Node* shape = doc->elementById(b.svg)->firstChild();
    while (shape && !shape->isElement()) shape = shape->nextSibling();
    // A fatal failure leaves the whole test, so the pictures after this one are not compared
    // either.
    ASSERT_NE(shape, nullptr);
    CComPtr<IHTMLRect> rect;
    static_cast<IHTMLElement*>(shape->asElement())->getBoundingClientRect(&rect);
    LONG l = 0, t = 0, r = 0, bottom = 0;
    rect->get_left(&l), rect->get_top(&t), rect->get_right(&r), rect->get_bottom(&bottom);
    // Right and bottom are turned into width and height before they are compared with the
    // browser's.
    EXPECT_TRUE(near(l, b.left) && near(t, b.top) && near(r - l, b.width) && near(bottom - t, b.height))
        << enginetest::Narrow(b.svg) << ": " << l << "," << t << " " << r - l << "x" << bottom - t;
  }
}

// References round to themselves, to each other, or multiplying one another answer
// quickly, with the part that can be drawn.
TEST(LayoutSvg, ReferencesThatNeverEndAnswerQuickly) {
  // A use that leads back to itself adds nothing, so the second page answers its rectangle alone,
  // 0 to 10, and not 0 to 15 with a copy moved by 5. The pure loops hold no shape and give zeros.
  // In the fourth page the huge and the NaN offsets must not spoil the union. In the last each
  // copy lies on the same unit square, so "0,0,1,1" is right however many of them are visited.
  const std::pair<const char16_t*, const char*> pages[] = {
      {u"<use id=x href='#x' />", "0,0,0,0"},
      {u"<g id=x><rect width=10 height=10 /><use href='#x' x=5 /></g>", "0,0,10,10"},
      {u"<g id=a><use id=x href='#b' /></g><g id=b><use href='#a' /></g>", "0,0,0,0"},
      {u"<g id=x><rect width=10 height=10 /><use href='#x' x='1e308' y=NaN /></g>", "0,0,10,10"},
      // each level ten of the one before: ten to the power of eight if nothing bounds them
      {u"<defs><rect id=l0 width=1 height=1 />"
      u"<g id=l1><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/><use href='#l0'/></g>"
      u"<g id=l2><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/><use href='#l1'/></g>"
      u"<g id=l3><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/><use href='#l2'/></g>"
      u"<g id=l4><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/><use href='#l3'/></g>"
      u"<g id=l5><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/><use href='#l4'/></g>"
      u"<g id=l6><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/><use href='#l5'/></g>"
      u"<g id=l7><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/><use href='#l6'/></g>"
      u"</defs><use id=x href='#l7' />",
       "0,0,1,1"},
  };
  for (const auto& [content, expected] : pages) {
    // The picture is inline here, yet still starts at 0,0: at 100 px it is taller than the text's
    // ascent and sets the top of its line.
    CComPtr<Document> doc =
        enginetest::LoadFixedMetric(std::u16string(u"<body style='margin:0'><svg width=100 height=100>") + content + u"</svg></body>");
    // The clock starts once the page is loaded, so parsing isn't counted. The limit is checked
    // after ClientRect returns: it reports a slow answer but can't interrupt one.
    auto start = std::chrono::steady_clock::now();
    std::string rect = ClientRect(doc, u"x");
    // Unbounded, the last page would take hours; a minute leaves room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << enginetest::Narrow(content);
    // Being quick isn't enough: giving up on the whole element would lose the shapes outside the
    // loop, which the second and fourth pages expect.
    EXPECT_EQ(rect, expected) << enginetest::Narrow(content);
  }
}

}  // namespace
