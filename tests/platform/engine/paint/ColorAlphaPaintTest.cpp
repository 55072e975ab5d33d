// Colours with an alpha (rgba(), hsla(), #rgba, #rrggbbaa, transparent) painted over
// what lies below them in backgrounds, borders, text, shadows, gradients and outlines,
// read back by pixel; and what the style objects report of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/dom/Element.h"
#include "platform/engine/style/CurrentStyle.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Channel;
using painttest::Near;
using painttest::Picture;

namespace {

CComPtr<Document> OnWhite(const std::u16string& body) {
  return enginetest::Load(u"<body style='margin:0;background:#ffffff'>" + body + u"</body>");
}

// The darkest pixel of a rectangle by its green channel (text drawn in black or grey).
uint32_t Darkest(const Picture& pic, const RECT& r) {
  uint32_t best = 0xFFFFFF;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (Channel(pic.at(x, y), 8) < Channel(best, 8)) best = pic.at(x, y);
  return best;
}

}  // namespace

TEST(ColorAlphaPaint, TranslucentBackgroundsBlendOverWhatIsBelow) {
  // Each colour over a red box: half of it lets the red through.
  struct Case {
    const char16_t* color;
    uint32_t expected;
  } cases[] = {
      {u"rgba(0, 0, 255, 0.5)", 0x800080},
      {u"rgb(0 0 255 / 50%)", 0x800080},
      {u"hsla(240, 100%, 50%, 0.5)", 0x800080},
      {u"#0000ff80", 0x7F0080},
      {u"#00f8", 0x770088},
      {u"rgba(0, 0, 255, 1)", 0x0000FF},
      {u"rgba(0, 0, 255, 0)", 0xFF0000},
      {u"transparent", 0xFF0000},
  };
  for (const auto& c : cases) {
    CComPtr<Document> doc = OnWhite(u"<div style='background:#ff0000;padding:10px'><div style='height:20px;background:" +
                                    std::u16string(c.color) + u"'></div></div>");
    Picture pic(doc, 100, 50);
    EXPECT_TRUE(Near(pic.at(50, 20), c.expected, 2)) << enginetest::Narrow(c.color) << ": " << std::hex << pic.at(50, 20);
    EXPECT_EQ(pic.at(50, 5), 0xFF0000u) << enginetest::Narrow(c.color);  // the red around it
  }
}

TEST(ColorAlphaPaint, TranslucentAndTransparentBorders) {
  CComPtr<Document> doc = OnWhite(
      // A transparent border shows the page, not the text's colour.
      u"<div style='position:absolute;left:10px;top:10px;width:40px;height:40px;color:#ff0000;"
      u"border:10px solid transparent'></div>"
      // A translucent border over black: grey on every side, corners no darker than the sides.
      u"<div style='position:absolute;left:100px;top:0px;width:100px;height:100px;background:#000000'>"
      u"<div style='margin:20px;width:40px;height:40px;border:10px solid rgba(255,255,255,0.5)'></div></div>"
      // currentColor takes the text's alpha.
      u"<div style='position:absolute;left:10px;top:120px;width:40px;height:40px;color:rgba(0,0,255,0.5);"
      u"border:10px solid'></div>"
      // Rounded corners keep the alpha of each side.
      u"<div style='position:absolute;left:100px;top:120px;width:60px;height:40px;"
      u"border:10px solid rgba(0,128,0,0.5);border-radius:15px'></div>");
  Picture pic(doc, 220, 200);
  EXPECT_EQ(pic.at(15, 30), 0xFFFFFFu);
  EXPECT_EQ(pic.at(30, 15), 0xFFFFFFu);
  for (auto [x, y] : {std::pair{145, 25}, {175, 60}, {145, 75}, {125, 60}, {125, 25}, {175, 75}})
    EXPECT_TRUE(Near(pic.at(x, y), 0x808080, 2)) << x << "," << y << ": " << std::hex << pic.at(x, y);
  EXPECT_EQ(pic.at(150, 50), 0x000000u);
  EXPECT_TRUE(Near(pic.at(15, 140), 0x8080FF, 2)) << std::hex << pic.at(15, 140);
  EXPECT_TRUE(Near(pic.at(140, 125), 0x80C080, 2)) << std::hex << pic.at(140, 125);
  EXPECT_TRUE(Near(pic.at(105, 140), 0x80C080, 2)) << std::hex << pic.at(105, 140);
  EXPECT_EQ(pic.at(101, 121), 0xFFFFFFu);  // outside the curve
}

TEST(ColorAlphaPaint, TranslucentTextShadowsGradientsAndOutlines) {
  CComPtr<Document> doc = OnWhite(
      u"<div id=half style='position:absolute;left:0;top:0;font-size:40px;line-height:50px;"
      u"color:rgba(0,0,0,0.5)'>MMM</div>"
      u"<div id=gone style='position:absolute;left:0;top:60px;font-size:40px;line-height:50px;color:transparent'>"
      u"MMM<span>MMM</span></div>"
      u"<div style='position:absolute;left:0;top:120px;font-size:40px;line-height:50px;color:transparent;"
      u"text-shadow:0 0 0 #0000ff'>MMM</div>"
      u"<div style='position:absolute;left:250px;top:10px;width:40px;height:40px;"
      u"box-shadow:10px 10px 0 0 rgba(0,0,0,0.25)'></div>"
      u"<div style='position:absolute;left:250px;top:100px;width:60px;height:20px;"
      u"background:linear-gradient(to right, rgba(255,0,0,0.5), rgba(255,0,0,0.5))'></div>"
      u"<div style='position:absolute;left:250px;top:140px;width:40px;height:20px;"
      u"outline:6px solid hsla(120, 100%, 25%, 0.5)'></div>");
  Picture pic(doc, 340, 180);
  // Half-transparent black text is grey at its darkest, not black.
  uint32_t darkest = Darkest(pic, {0, 0, 200, 50});
  EXPECT_NEAR(Channel(darkest, 8), 128, 12) << std::hex << darkest;
  // Transparent text, and what inherits it, draws nothing; its shadow still shows.
  EXPECT_EQ(Darkest(pic, {0, 60, 240, 110}), 0xFFFFFFu);
  EXPECT_GT(pic.count({0, 120, 200, 170}, 0x0000FF), 100);
  // The box shadow's alpha over white; the box itself is transparent.
  EXPECT_TRUE(Near(pic.at(295, 55), 0xBFBFBF, 2)) << std::hex << pic.at(295, 55);
  EXPECT_EQ(pic.at(270, 30), 0xFFFFFFu);
  EXPECT_TRUE(Near(pic.at(280, 110), 0xFF8080, 2)) << std::hex << pic.at(280, 110);
  EXPECT_TRUE(Near(pic.at(247, 150), 0x80C080, 2)) << std::hex << pic.at(247, 150);
}

TEST(ColorAlphaPaint, TheCanvasTakesATranslucentBodyColourOverWhite) {
  CComPtr<Document> doc = enginetest::Load(u"<body style='background:rgba(0,0,255,0.5)'><p>x</p></body>");
  Picture pic(doc, 100, 100);
  EXPECT_TRUE(Near(pic.at(90, 90), 0x8080FF, 2)) << std::hex << pic.at(90, 90);
}

TEST(ColorAlphaPaint, StyleObjectsKeepTheAlphaAsWritten) {
  CComPtr<Document> doc = enginetest::Load(
      u"<style>#a { background-color: rgba(255, 0, 0, 0.5); color: #0000ff80 }</style>"
      u"<div id=a style='border-color:hsla(0, 0%, 0%, .25)'>a</div>");
  Element* a = doc->elementById(u"a");
  CComPtr<CurrentStyle> current = CurrentStyle::ForElement(a);
  EXPECT_EQ(current->value(u"background-color"), u"rgba(255, 0, 0, 0.5)");
  EXPECT_EQ(current->value(u"color"), u"#0000ff80");
  EXPECT_EQ(current->value(u"border-top-color"), u"hsla(0, 0%, 0%, .25)");
  // The computed style's colours are COLORREFs: red, green and blue, the background there.
  CComPtr<ComputedStyle> computed = ComputedStyle::ForElement(a);
  DWORD color = 0;
  VARIANT_BOOL has = VARIANT_FALSE;
  ASSERT_EQ(computed->get_backgroundColor(&color), S_OK);
  EXPECT_EQ(color, RGB(255, 0, 0));
  ASSERT_EQ(computed->get_hasBgColor(&has), S_OK);
  EXPECT_EQ(has, VARIANT_TRUE);
  ASSERT_EQ(computed->get_textColor(&color), S_OK);
  EXPECT_EQ(color, RGB(0, 0, 255));
}

TEST(ColorAlphaPaint, TranslucentDecorationLines) {
  CComPtr<Document> doc = OnWhite(
      u"<div style='font-size:56px;line-height:80px;color:#ffffff;"
      u"text-decoration:underline rgba(255, 0, 0, 0.5)'>MMMM</div>");
  Picture pic(doc, 300, 90);
  // The line is pink where it runs over white, and nowhere the opaque red.
  EXPECT_GT(pic.count({0, 0, 300, 90}, 0xFF8080) + pic.count({0, 0, 300, 90}, 0xFF7F7F), 100);
  EXPECT_EQ(pic.count({0, 0, 300, 90}, 0xFF0000), 0);
}
