// Values of modern documentation pages as the layout computes them: rem, calc() and
// its relatives, custom properties, viewport units, logical properties and
// currentColor; and hostile values that must fall back without harm.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/CustomProperties.h"

using namespace engine;
using namespace enginetest;

namespace {

const BoxStyle& StyleOf(LayoutView& view, Document* doc, const char16_t* id) {
  Element* e = doc->elementById(id);
  EXPECT_NE(e, nullptr) << Narrow(id);
  static BoxStyle none;
  const BoxStyle* s = e ? view.styleOf(e) : nullptr;
  return s ? *s : none;
}

constexpr uint32_t StyleValuesRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace

// The pattern of documentation sites: the root at 62.5% so that 1rem is 10 pixels,
// text sized in rem. Sizing against the initial 16 pixels made text 1.6 times too large.
TEST(StyleValues, RemFollowsTheRootFontSize) {
  auto doc = LoadFixedMetric(
      u"<html style='font-size:62.5%'><body style='font-size:1.6rem'>"
      u"<div id=a style='font-size:2em'><p id=b style='font-size:1.4rem;margin:2rem 0'>x</p>"
      u"<p id=c style='font-size:calc(1rem + 50%)'>y</p></div></body></html>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"a").fontSizePx, 32);
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"b").fontSizePx, 14);
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"b").margin[0].value, 20);
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"c").fontSizePx, 10 + 16);
  // rem in the root's own size refers to the initial size.
  auto root = LoadFixedMetric(u"<html style='font-size:2rem'><body id=b style='width:10rem'>x</body></html>");
  LayoutView& rootView = FixedMetricLayout(root);
  EXPECT_DOUBLE_EQ(StyleOf(rootView, root, u"b").fontSizePx, 32);
  EXPECT_DOUBLE_EQ(StyleOf(rootView, root, u"b").width.value, 320);
}

TEST(StyleValues, CalcMixesUnitsAndResolvesPercentagesAgainstTheContainingBlock) {
  struct Case {
    const char* name;
    const char16_t* style;
    const char* rect;  // offset rectangle of #t inside a 400-pixel-wide parent
  };
  const Case cases[] = {
      {"percent minus pixels", u"width:calc(100% - 40px);height:10px", "0,0,360,10"},
      {"nested with em", u"width:calc((50% + 2em) * 2);height:10px;font-size:10px", "0,0,440,10"},
      {"min of percent and px", u"width:min(50%, 150px);height:10px", "0,0,150,10"},
      {"max of percent and px", u"width:max(50%, 150px);height:10px", "0,0,200,10"},
      {"clamp", u"width:clamp(100px, 10%, 300px);height:10px", "0,0,100,10"},
      {"margin and padding", u"margin-left:calc(10% + 5px);padding-right:calc(5% - 10px);width:50px;height:10px",
       "45,0,60,10"},
      {"division", u"width:calc(100% / 4);height:calc(30px / 3)", "0,0,100,10"},
      {"webkit prefix", u"width:-webkit-calc(25% + 1px);height:10px", "0,0,101,10"},
  };
  for (const auto& c : cases) {
    std::u16string html = u"<body style='margin:0'><div style='width:400px'><div id=t style='" +
                          std::u16string(c.style) + u"'></div></div></body>";
    auto doc = LoadFixedMetric(html);
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(OffsetRectText(view, doc->elementById(u"t")), c.rect) << c.name;
  }
}

TEST(StyleValues, CalcRefusesWhatIsNoLength) {
  LengthContext context;
  for (const char16_t* text : {u"calc(10px * 5px)", u"calc(10px / 0)", u"calc(10px / 2px)", u"calc(1 + 1)",
                               u"calc(10px + 1)", u"calc(10px", u"calc()", u"clamp(1px, 2px)", u"min()",
                               u"calc(10px + )", u"calc(5furlong)", u"calc(10px) x", u"min(10px, 2)"}) {
    Length out;
    EXPECT_FALSE(ParseCssLength(text, context, out)) << Narrow(text);
  }
  Length out;
  EXPECT_FALSE(ParseCssLength(u"calc(50% + 1px)", context, out, false));  // where percentages are not allowed
  ASSERT_TRUE(ParseCssLength(u"calc(2 * (3px + 1em))", context, out));
  EXPECT_EQ(out.kind, Length::Kind::Px);
  EXPECT_DOUBLE_EQ(out.value, 38);
  ASSERT_TRUE(ParseCssLength(u"CALC(50% - 1EM)", context, out));
  EXPECT_EQ(out.kind, Length::Kind::Calc);
  EXPECT_EQ(out.resolve(200), 84);
  EXPECT_EQ(out.resolve(200, 7, false), 7);  // an unknown base gives the fallback
}

// A bad value in a hostile page must be refused quickly, without exhausting the stack.
TEST(StyleValues, HostileValuesAreRefusedWithoutHarm) {
  LengthContext context;
  std::u16string deep;
  for (int i = 0; i < 10000; ++i) deep += u"calc(";
  deep += u"1px";
  for (int i = 0; i < 10000; ++i) deep += u")";
  Length out;
  EXPECT_FALSE(ParseCssLength(deep, context, out));
  std::u16string parens = u"calc(" + std::u16string(10000, u'(') + u"1px" + std::u16string(10000, u')') + u")";
  EXPECT_FALSE(ParseCssLength(parens, context, out));
  EXPECT_FALSE(ParseCssLength(u"calc(1e308px * 1e308)", context, out));
  // Huge but finite numbers are kept, and clamped where they become pixels.
  ASSERT_TRUE(ParseCssLength(u"calc(99999999999999999999px * 1000)", context, out));
  EXPECT_EQ(out.resolve(0), 10000000);
  // Pages with them lay out.
  std::u16string html = u"<body><div style='width:" + deep + u";--a:var(--b);--b:var(--a);margin:var(--a)'>x</div>" +
                        u"<div style='width:calc(100% * 99999999999999999999)'>y</div>" +
                        u"<div id=neg style='width:calc(10% - 1000px);height:calc(-5px);padding:calc(1% - 50px)'>z</div></body>";
  auto doc = LoadFixedMetric(html);
  LayoutView& view = FixedMetricLayout(doc);
  // Negative results of a calc() are taken as nothing, never as negative boxes.
  RECT neg = view.offsetRect(doc->elementById(u"neg"));
  EXPECT_GE(neg.right - neg.left, 0);
  EXPECT_GE(neg.bottom - neg.top, 0);
}

TEST(StyleValues, CustomPropertiesInheritFallBackAndBreakCycles) {
  auto doc = LoadFixedMetric(
      u"<style>:root{--brand:#336699;--gap:12px;--size:1.25rem}"
      u".card{--gap:4px;--pad:calc(var(--gap) * 2)}"
      u".loop{--a:var(--b);--b:var(--a);--c:var(--a, red)}</style>"
      u"<body style='margin:0'>"
      u"<div class=card id=card style='color:var(--brand);padding:var(--pad);font-size:var(--size)'>"
      u"<p id=inherits style='margin:0;padding-left:var(--gap);border:var(--width, 3px) solid var(--brand)'>x</p></div>"
      u"<p id=fallback style='color:var(--missing, var(--also-missing, green));margin:0'>y</p>"
      u"<p id=invalid style='color:var(--missing);width:var(--missing);margin:0'>z</p>"
      u"<div id=loop class=loop style='color:var(--a, blue);background-color:var(--c, yellow)'>w</div>"
      u"<p id=unclosed style='color:var(--brand'>u</p></body>");
  LayoutView& view = FixedMetricLayout(doc);
  const BoxStyle& card = StyleOf(view, doc, u"card");
  EXPECT_EQ(card.color, StyleValuesRgb(0x33, 0x66, 0x99));
  EXPECT_DOUBLE_EQ(card.padding[0].value, 8);  // its own --gap, doubled
  EXPECT_DOUBLE_EQ(card.fontSizePx, 20);
  const BoxStyle& inner = StyleOf(view, doc, u"inherits");
  EXPECT_DOUBLE_EQ(inner.padding[3].value, 4);  // inherited from the card
  EXPECT_EQ(inner.border[0].width, 3);
  EXPECT_EQ(inner.border[0].color, StyleValuesRgb(0x33, 0x66, 0x99));
  EXPECT_EQ(StyleOf(view, doc, u"fallback").color, StyleValuesRgb(0, 0x80, 0));
  // Invalid at computed-value time: colour inherits, width is auto.
  EXPECT_EQ(StyleOf(view, doc, u"invalid").color, 0u);
  EXPECT_TRUE(StyleOf(view, doc, u"invalid").width.isAuto());
  // A cycle makes every property on it invalid, so the fallbacks apply; --c is not
  // on the cycle and takes its own fallback.
  EXPECT_EQ(StyleOf(view, doc, u"loop").color, StyleValuesRgb(0, 0, 255));
  EXPECT_EQ(StyleOf(view, doc, u"loop").backgroundColor, StyleValuesRgb(255, 0, 0));
  EXPECT_EQ(StyleOf(view, doc, u"unclosed").color, 0u);
}

TEST(StyleValues, CustomPropertiesChangeWithTheirRules) {
  auto doc = LoadFixedMetric(u"<body><div id=d style='--w:100px;width:var(--w)'>x</div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"d").width.value, 100);
  doc->elementById(u"d")->setAttribute(u"style", u"--w:50px;width:var(--w)");
  view.update();
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"d").width.value, 50);
}

TEST(StyleValues, SubstitutionIsBoundedAgainstDoublingReferences) {
  // Each property doubles the one before: without a bound the text grows to 2^40.
  std::vector<std::pair<std::u16string, std::u16string>> own = {{u"--p0", u"xxxxxxxxxxxxxxxx"}};
  for (int i = 1; i <= 40; ++i) {
    std::u16string prev = u"var(--p" + Utf8ToUtf16(std::to_string(i - 1)) + u")";
    own.push_back({u"--p" + Utf8ToUtf16(std::to_string(i)), prev + u" " + prev});
  }
  auto map = ComputeCustomProperties(own, nullptr);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->count(u"--p40"), 0u);
  EXPECT_EQ(map->count(u"--p1"), 1u);
}

TEST(StyleValues, ViewportUnitsFollowTheViewsSize) {
  auto doc = LoadFixedMetric(u"<body style='margin:0'><div id=d style='width:50vw;height:10vh;font-size:2vmin'>x</div></body>",
                             800, 600);
  LayoutView& view = FixedMetricLayout(doc, 800, 600);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"d")), "0,0,400,60");
  EXPECT_DOUBLE_EQ(StyleOf(view, doc, u"d").fontSizePx, 12);
  view.setViewportSize(1000, 400);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"d")), "0,0,500,40");
}

TEST(StyleValues, LogicalPropertiesMapToTheSidesOfHorizontalWriting) {
  struct Case {
    const char* name;
    const char16_t* style;
    const char* rect;  // offset rectangle of #t inside a 400 × 400 positioned parent
  };
  const Case cases[] = {
      {"margin-inline-start", u"margin-inline-start:30px;width:10px;height:10px", "30,0,10,10"},
      {"margin-inline two values", u"margin-inline:auto 0;width:100px;height:10px", "300,0,100,10"},
      {"margin-block", u"margin-block:20px 0;display:inline-block;width:10px;height:10px", "0,20,10,10"},
      {"padding-inline and block", u"padding-inline:5px 15px;padding-block-start:7px;width:10px;height:10px",
       "0,0,30,17"},
      {"inset", u"position:absolute;inset:10px 20px;", "20,10,360,380"},
      {"inset-inline-end", u"position:absolute;inset-inline-end:0;inset-block-start:5px;width:10px;height:10px",
       "390,5,10,10"},
      {"inline and block size", u"inline-size:120px;block-size:30px;max-inline-size:100px", "0,0,100,30"},
      {"border-inline", u"border-inline:2px solid red;border-block-end-width:3px;border-block-end-style:solid;"
                        u"width:10px;height:10px",
       "0,0,14,13"},
      {"later physical wins", u"margin-inline-start:30px;margin-left:5px;width:10px;height:10px", "5,0,10,10"},
      {"with var()", u"--m:12px 4px;margin-inline:var(--m);width:10px;height:10px", "12,0,10,10"},
  };
  for (const auto& c : cases) {
    std::u16string html = u"<body style='margin:0'><div style='position:relative;width:400px;height:400px'>"
                          u"<div id=t style='" +
                          std::u16string(c.style) + u"'></div></div></body>";
    auto doc = LoadFixedMetric(html);
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(OffsetRectText(view, doc->elementById(u"t")), c.rect) << c.name;
  }
}

TEST(StyleValues, CurrentColorWhereverAColourGoes) {
  auto doc = LoadFixedMetric(
      u"<body style='color:#102030'><div id=d style='color:currentColor;background-color:currentcolor;"
      u"border:1px solid;outline:1px solid currentColor'><span id=s style='color:red;border-color:currentColor;"
      u"border-style:solid'>x</span></div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  const BoxStyle& d = StyleOf(view, doc, u"d");
  EXPECT_EQ(d.color, StyleValuesRgb(0x10, 0x20, 0x30));
  EXPECT_TRUE(d.hasBackground);
  EXPECT_EQ(d.backgroundColor, StyleValuesRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(d.border[2].color, StyleValuesRgb(0x10, 0x20, 0x30));
  EXPECT_EQ(StyleOf(view, doc, u"s").border[0].color, StyleValuesRgb(255, 0, 0));
}

// A unitless line height passes down as the factor: a heading under a body of
// "line-height:1.5" gets lines 1.5 times its own size, not the body's pixels.
TEST(StyleValues, UnitlessLineHeightInheritsAsAFactor) {
  auto doc = LoadFixedMetric(
      u"<body style='font-size:16px;line-height:1.5'><h1 id=h style='font-size:32px'>x</h1>"
      u"<div id=px style='line-height:20px'><p id=p style='font-size:32px'>y</p></div>"
      u"<div id=pc style='line-height:150%;font-size:10px'><p id=q style='font-size:20px'>z</p></div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(StyleOf(view, doc, u"h").lineHeight, 48);
  EXPECT_EQ(StyleOf(view, doc, u"p").lineHeight, 20);  // a length inherits as pixels
  EXPECT_EQ(StyleOf(view, doc, u"q").lineHeight, 15);  // so does a percentage
}

// Many properties each at the bound of one value must not add up without end either.
TEST(StyleValues, CustomPropertiesOfOneElementAreBoundedTogether) {
  std::vector<std::pair<std::u16string, std::u16string>> own = {{u"--p0", std::u16string(8000, u'x')}};
  for (int i = 1; i <= 200; ++i)
    own.push_back({u"--p" + Utf8ToUtf16(std::to_string(i)), u"var(--p" + Utf8ToUtf16(std::to_string(i - 1)) + u")"});
  auto map = ComputeCustomProperties(own, nullptr);
  size_t total = 0;
  for (const auto& [name, value] : *map) total += name.size() + value.size();
  EXPECT_LE(total, 128u * 1024);
  EXPECT_EQ(map->count(u"--p1"), 1u);  // the first ones keep their values
  EXPECT_EQ(map->count(u"--p200"), 0u);
}

// Values that hold a math function among other words: its blanks stay inside it.
TEST(StyleValues, MathFunctionsAmongOtherWords) {
  auto doc = LoadFixedMetric(
      u"<body><div id=d style='border:calc(1px + 2px) solid red;border-spacing:calc(2px * 3) 1px;"
      u"background-position:calc(10px + 5%) top'>x</div>"
      u"<div id=m style='border-top:min(4px, 10px) solid;border-top-color:blue'>y</div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  const BoxStyle& d = StyleOf(view, doc, u"d");
  EXPECT_EQ(d.border[0].width, 3);
  EXPECT_EQ(d.border[0].color, StyleValuesRgb(255, 0, 0));
  EXPECT_EQ(d.borderSpacing, 6);
  EXPECT_EQ(d.backgroundPosition[0].resolve(200), 20);
  EXPECT_EQ(d.backgroundPosition[1].resolve(200), 0);
  EXPECT_EQ(StyleOf(view, doc, u"m").border[0].width, 4);
}

// A page zoomed small, as the preview shows it to fit: a border that scales below one pixel
// keeps one, so a table's border="1" still shows; none stays none and wider ones still scale.
TEST(StyleValues, ABorderZoomedBelowOnePixelKeepsOne) {
  auto doc = LoadFixedMetric(
      u"<body style='zoom:30%'><table id=t border=1><tr><td id=c>x</td></tr></table>"
      u"<div id=two style='border:2px solid'>a</div><div id=zero style='border:0 solid'>b</div>"
      u"<div id=ten style='border:10px solid'>c</div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  const struct {
    const char16_t* id;
    int width;
  } cases[] = {{u"t", 1}, {u"c", 1}, {u"two", 1}, {u"zero", 0}, {u"ten", 3}};
  for (const auto& c : cases) EXPECT_EQ(StyleOf(view, doc, c.id).border[0].width, c.width) << Narrow(c.id);
}
