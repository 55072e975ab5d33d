// The markers of list items outside them, where browsers draw them: bullets as shapes a third
// of the font's ascent across, their left edge eight pixels and two thirds of the ascent (plus
// one) before the text, standing two pixels above the baseline; numbers with a space's width
// between them and the text. The page's sans-serif face has an ascent of 14 px at 16 px.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

namespace {

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; right < 0: none
};

// The box of the pixels of [x0, x1) × [y0, y1) darker than half (any not white when `faint`).
Ink InkIn(const painttest::Picture& picture, int x0, int x1, int y0, int y1, bool faint = false) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t pixel = picture.at(x, y);
      if (faint ? pixel == 0xFFFFFFu : (pixel & 0xFF) >= 0x80) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

CComPtr<engine::Document> List(const std::u16string& list, const std::u16string& style) {
  return enginetest::Load(u"<!DOCTYPE html><body style='margin:0;background:#ffffff;color:#000000;"
                          u"font:16px sans-serif;line-height:24px'><" + list + u" style='margin:0;padding-left:40px;" +
                          style + u"'><li>Item</li></" + list + u"></body>");
}

}  // namespace

TEST(ListBulletPaint, BulletsAreShapesOfTheBrowsersSizeAndPlace) {
  const struct {
    const char16_t* style;
    int left, right;  // the bullet's ink across, faint edges included for the circle
    bool hollow;
  } cases[] = {
      {u"list-style:disc", 24, 28, false},
      {u"list-style:square", 24, 28, false},
      {u"list-style:circle", 23, 29, true},
  };
  for (const auto& c : cases) {
    CComPtr<engine::Document> doc = List(u"ul", c.style);
    painttest::Picture picture(doc, 120, 30);
    const Ink text = InkIn(picture, 40, 44, 0, 30);  // the I of the item's text
    const Ink bullet = InkIn(picture, 0, 40, 0, 30, c.hollow);
    const std::string what = enginetest::Narrow(c.style);
    ASSERT_GE(text.right, 0) << what;
    EXPECT_EQ(bullet.left, c.left) << what;
    EXPECT_EQ(bullet.right, c.right) << what;
    // Its bottom (the square's, for a circle within its stroke) two pixels above the baseline.
    EXPECT_EQ(bullet.bottom, text.bottom - (c.hollow ? 1 : 2)) << what;
    EXPECT_EQ(bullet.bottom - bullet.top, bullet.right - bullet.left) << what << ": as tall as wide";
    const int middleX = (bullet.left + bullet.right) / 2, middleY = (bullet.top + bullet.bottom) / 2;
    if (c.hollow) EXPECT_EQ(picture.at(middleX, middleY), 0xFFFFFFu) << what << ": a ring";
    else EXPECT_EQ(picture.at(middleX, middleY), 0x000000u) << what << ": filled";
  }
}

TEST(ListBulletPaint, NumbersEndASpaceBeforeTheText) {
  CComPtr<engine::Document> doc = List(u"ol", u"");
  painttest::Picture picture(doc, 120, 30);
  // "1. " is 8.9 + 4.45 + 4.45 px wide: the 1 starts 17.8 px before the text, its ink a pixel in.
  const Ink number = InkIn(picture, 0, 40, 0, 30);
  ASSERT_GE(number.right, 0);
  EXPECT_EQ(number.left, 40 - 18 + 1);
  EXPECT_EQ(number.right, 40 - 7) << "the full stop a space before the text";
}

// ::marker rules colour the marker, bullet or number, and not the item's text; a rule for
// other items leaves the marker in the item's colour.
TEST(ListBulletPaint, MarkerRulesColourTheMarker) {
  const struct {
    const char16_t* list;
    const char16_t* sheet;
    uint32_t marker;
  } cases[] = {
      {u"ul", u"li::marker{color:#ff0000}", 0xFF0000},
      {u"ol", u"li::marker{color:rgb(0,0,255)}", 0x0000FF},
      {u"ul", u".other::marker{color:#ff0000}", 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enginetest::Narrow(c.sheet));
    CComPtr<engine::Document> doc = enginetest::Load(
        u"<!DOCTYPE html><style>" + std::u16string(c.sheet) + u"</style><body style='margin:0;background:#ffffff;"
        u"color:#000000;font:16px sans-serif;line-height:24px'><" + c.list + u" style='margin:0;padding-left:40px'>"
        u"<li>Item</li></" + c.list + u"></body>");
    painttest::Picture pic(doc, 120, 30);
    // The darkest pixel of the marker's room, and of the item's text.
    auto darkest = [&](int x0, int x1) {
      uint32_t best = 0xFFFFFF;
      int bestSum = 3 * 255;
      for (int y = 0; y < 24; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint32_t p = pic.at(x, y);
          const int sum = painttest::Channel(p, 0) + painttest::Channel(p, 8) + painttest::Channel(p, 16);
          if (sum < bestSum) bestSum = sum, best = p;
        }
      return best;
    };
    EXPECT_TRUE(painttest::Near(darkest(10, 38), c.marker, 60)) << std::hex << darkest(10, 38);
    EXPECT_TRUE(painttest::Near(darkest(40, 80), 0x000000, 60)) << std::hex << darkest(40, 80);
  }
}
