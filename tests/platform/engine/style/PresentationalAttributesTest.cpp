// What old pages ask of their look through attributes: colours of BODY's links,
// borders of pictures, rules, and blocks centred by CENTER and align. They count
// below every rule of the page.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"

using namespace engine;
using namespace enginetest;

namespace {

constexpr uint32_t PresentationalAttributesRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace

TEST(PresentationalAttributes, BodyLinkColourAndPictureBorders) {
  auto doc = LoadFixedMetric(
      u"<style>.mine{color:#00ff00}</style><body link=#cc0000 text=navy>"
      u"<a id=link href=x>a</a><a id=anchor name=n>b</a><a id=ruled class=mine href=y>c</a>"
      u"<a href=z><img id=framed src=none.png width=10 height=10 border=2></a>"
      u"<img id=plain src=none.png width=10 height=10 border=0>"
      u"<img id=styled src=none.png width=10 height=10 border=3 style='border-width:1px'></body>");
  LayoutView& view = FixedMetricLayout(doc);
  auto style = [&](const char16_t* id) { return view.styleOf(doc->elementById(id)); };
  EXPECT_EQ(style(u"link")->color, PresentationalAttributesRgb(0xcc, 0, 0));
  EXPECT_EQ(style(u"anchor")->color, PresentationalAttributesRgb(0, 0, 0x80));  // no href: the body's text colour
  EXPECT_EQ(style(u"ruled")->color, PresentationalAttributesRgb(0, 0xff, 0));   // a rule of the page wins
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(style(u"framed")->border[side].width, 2);
    EXPECT_EQ(style(u"framed")->border[side].color, PresentationalAttributesRgb(0xcc, 0, 0));  // the link's colour
    EXPECT_EQ(style(u"plain")->border[side].width, 0);
    EXPECT_EQ(style(u"styled")->border[side].width, 1);
  }
  std::string framed = OffsetRectText(view, doc->elementById(u"framed"));
  EXPECT_EQ(framed.substr(framed.size() - 6), ",14,14") << framed;
  // currentStyle shows the hints where no rule sets the property.
  EXPECT_EQ(doc->cascade().currentValue(doc->elementById(u"framed"), u"border-top-width"), u"2px");
}

TEST(PresentationalAttributes, RulesTakeSizeWidthShadeAndAlignment) {
  struct Case {
    const char* name;
    const char16_t* attributes;
    const char* rect;  // offset rectangle in a 400-pixel body
  };
  const Case cases[] = {
      {"default", u"", "0,8,400,2"},
      {"size", u"size=6", "0,8,400,6"},
      {"size 1 drops the bottom border", u"size=1", "0,8,400,1"},
      // the width is the rule's content; its borders come on top, as browsers draw it
      {"width in pixels, centred", u"width=100", "149,8,102,2"},
      {"width in percent", u"width=50%", "99,8,202,2"},
      {"align left", u"width=100 align=left", "0,8,102,2"},
      {"align right", u"width=100 align=right", "298,8,102,2"},
      {"a rule of the page wins", u"width=100 align=left style='margin-left:auto;margin-right:0'", "298,8,102,2"},
      {"bad size", u"size=huge", "0,8,400,2"},
  };
  for (const auto& c : cases) {
    std::u16string html = u"<body style='margin:0;width:400px'><hr id=r " + std::u16string(c.attributes) + u"></body>";
    auto doc = LoadFixedMetric(html);
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(OffsetRectText(view, doc->elementById(u"r")), c.rect) << c.name;
  }
  auto doc = LoadFixedMetric(u"<body><hr id=r noshade size=4></body>");
  LayoutView& view = FixedMetricLayout(doc);
  const BoxStyle* s = view.styleOf(doc->elementById(u"r"));
  EXPECT_EQ(s->border[0].style, BorderStyle::Solid);
  EXPECT_EQ(s->border[0].color, PresentationalAttributesRgb(0x80, 0x80, 0x80));
  EXPECT_TRUE(s->hasBackground);
  EXPECT_EQ(s->backgroundColor, PresentationalAttributesRgb(0x80, 0x80, 0x80));
}

// CENTER and align=center on DIV and cells centre the tables and blocks of a given
// width inside them, not only their text; align on a paragraph moves only text, and
// a text-align of the page's own ends the legacy centring.
TEST(PresentationalAttributes, LegacyCentringPlacesNarrowBlocks) {
  struct Case {
    const char* name;
    const char16_t* html;
    const char* rect;  // offset rectangle of #t in a 400-pixel body
  };
  const Case cases[] = {
      {"center", u"<center><table id=t width=100><tr><td>x</td></tr></table></center>", "150,0,100,22"},
      {"nested in center", u"<center><div><div id=t style='width:100px'>x</div></div></center>", "150,0,100,16"},
      {"div align", u"<div align=center><div id=t style='width:100px'>x</div></div>", "150,0,100,16"},
      {"div align right", u"<div align=right><div id=t style='width:100px'>x</div></div>", "300,0,100,16"},
      {"p align", u"<p align=center style='margin:0'><span id=t>x</span></p>", "196,0,8,16"},
      {"page's text-align ends it", u"<center><div style='text-align:left'><div id=t style='width:100px'>x</div></div></center>",
       "0,0,100,16"},
      {"own margins stay", u"<center><div id=t style='width:100px;margin-left:20px'>x</div></center>", "160,0,100,16"},
      {"table align", u"<table id=t align=center width=100><tr><td>x</td></tr></table>", "150,0,100,22"},
      {"table width includes its border", u"<table id=t border=4 width=100><tr><td>x</td></tr></table>", "0,0,100,32"},
  };
  for (const auto& c : cases) {
    std::u16string html = u"<body style='margin:0;width:400px'>" + std::u16string(c.html) + u"</body>";
    auto doc = LoadFixedMetric(html);
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(OffsetRectText(view, doc->elementById(u"t")), c.rect) << c.name;
  }
}

// Width and height attributes are read by HTML's rules for dimension values: the leading
// number, a percentage when '%' follows it, pixels whatever else follows.
TEST(PresentationalAttributes, DimensionsAreTheirLeadingNumber) {
  struct Case {
    const char16_t* value;
    const char16_t* css;  // the width the cell is given; "" for none
  } cases[] = {
      {u"22", u"22px"},     {u"22px", u"22px"}, {u"150 px", u"150px"}, {u"12.5", u"12.5px"},
      {u"50%", u"50%"},     {u"50%x", u"50%"},  {u"7em", u"7px"},      {u"abc", u""},
      {u"", u""},           {u"-3", u""},
  };
  for (const Case& c : cases) {
    CComPtr<Document> doc = enginetest::Load(std::u16string(u"<table><tr><td id=c width='") + c.value +
                                             u"'>x</td></tr></table>");
    EXPECT_EQ(doc->cascade().currentValue(doc->elementById(u"c"), u"width"), c.css) << enginetest::Narrow(c.value);
  }
}
