// Text decorations painted in their styles and colours: the rows and runs of the
// decoration's colour found under, over and through a line of text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Picture;

namespace {

struct Rows {
  std::vector<int> full;     // rows (from the line's top) the colour crosses nearly whole
  std::vector<int> touched;  // rows holding the colour at all
  int longestRun = 0;        // the longest horizontal run of the colour
  int runs = 0;              // how many runs on the most touched row
};

Rows Scan(const Picture& pic, const RECT& r, uint32_t color) {
  Rows out;
  int bestCount = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    int count = 0, run = 0, runs = 0;
    for (int x = r.left; x < r.right; ++x) {
      if (pic.at(x, y) == color) {
        ++count;
        if (run++ == 0) ++runs;
        out.longestRun = std::max(out.longestRun, run);
      } else {
        run = 0;
      }
    }
    if (count > 0) out.touched.push_back(y - r.top);
    if (count >= (r.right - r.left) * 9 / 10) out.full.push_back(y - r.top);
    if (count > bestCount) bestCount = count, out.runs = runs;
  }
  return out;
}

// The page's one span, styled, with its text's box.
struct Line {
  CComPtr<Document> doc;
  RECT box{};
};

Line Decorated(const std::u16string& style) {
  Line l;
  l.doc = enginetest::Load(u"<body style='margin:10px;background:#ffffff;font-size:28px;line-height:40px'>"
                           u"<span id=s style='color:#000000;" + style + u"'>MMMMMMMM</span></body>");
  l.doc->layout().setViewportSize(400, 80);
  auto rects = l.doc->layout().clientRects(l.doc->elementById(u"s"));
  if (!rects.empty()) l.box = rects.front();
  l.box.bottom += 8;  // lines below the text may reach past its box
  return l;
}

}  // namespace

TEST(TextDecorationPaint, StylesAndPlaces) {
  const uint32_t blue = 0x0000FF;
  struct Case {
    const char* name;
    const char16_t* style;
    int fullRows;   // -1: some
    bool lowHalf;   // the lines lie in the lower half of the text box (else upper half or middle)
  } cases[] = {
      {"solid underline", u"text-decoration: underline #0000ff", -1, true},
      {"longhands", u"text-decoration-line: underline; text-decoration-color: #0000ff", -1, true},
      {"double", u"text-decoration: underline double #0000ff", -1, true},
      {"overline", u"text-decoration: overline solid #0000ff", -1, false},
  };
  for (const auto& c : cases) {
    Line l = Decorated(c.style);
    ASSERT_GT(l.box.right - l.box.left, 20) << c.name;
    Picture pic(l.doc, 400, 80);
    Rows rows = Scan(pic, l.box, blue);
    ASSERT_FALSE(rows.full.empty()) << c.name;
    int middle = (l.box.bottom - 8 - l.box.top) / 2;
    for (int y : rows.full) EXPECT_EQ(y > middle, c.lowHalf) << c.name << " row " << y;
    // The text keeps its own colour.
    EXPECT_EQ(Scan(pic, l.box, blue).touched.size(), rows.touched.size()) << c.name;
    EXPECT_GT(pic.count(l.box, 0x000000), 20) << c.name;
  }
  // Double: two separate bands.
  Line d = Decorated(u"text-decoration: underline double #0000ff");
  Picture dp(d.doc, 400, 80);
  Rows dr = Scan(dp, d.box, blue);
  ASSERT_GE(dr.full.size(), 2u);
  EXPECT_GT(dr.full.back() - dr.full.front(), static_cast<int>(dr.full.size()) - 1) << "a gap between the lines";
}

TEST(TextDecorationPaint, BrokenAndWavyLines) {
  const uint32_t red = 0xFF0000;
  Line dotted = Decorated(u"text-decoration: underline dotted #ff0000");
  Line dashed = Decorated(u"text-decoration: underline dashed #ff0000");
  Line wavy = Decorated(u"text-decoration: underline wavy #ff0000");
  Picture dp(dotted.doc, 400, 80), hp(dashed.doc, 400, 80), wp(wavy.doc, 400, 80);
  Rows d = Scan(dp, dotted.box, red), h = Scan(hp, dashed.box, red), w = Scan(wp, wavy.box, red);
  // Broken lines: many runs, none crossing the text; dashes longer than dots.
  EXPECT_TRUE(d.full.empty());
  EXPECT_TRUE(h.full.empty());
  EXPECT_GT(d.runs, 10);
  EXPECT_GT(h.runs, 5);
  EXPECT_GT(h.longestRun, d.longestRun);
  // A wave rises and falls over several rows without one straight row.
  EXPECT_TRUE(w.full.empty());
  EXPECT_GE(w.touched.size(), 4u);
  EXPECT_GT(wp.count(wavy.box, red), (wavy.box.right - wavy.box.left));
}

TEST(TextDecorationPaint, LineThroughAboveTheTextAndAncestorsLinesGoOn) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:10px;background:#ffffff;font-size:28px;line-height:40px'>"
      u"<p style='margin:0;text-decoration:underline #ff0000'>MMMM"
      u"<span id=s style='text-decoration:line-through #0000ff;color:#00ff00'>MMMMMM</span></p></body>");
  doc->layout().setViewportSize(400, 80);
  RECT box = doc->layout().clientRects(doc->elementById(u"s")).front();
  box.bottom += 8;
  Picture pic(doc, 400, 80);
  Rows through = Scan(pic, box, 0x0000FF);
  Rows under = Scan(pic, box, 0xFF0000);
  ASSERT_FALSE(through.full.empty());
  ASSERT_FALSE(under.full.empty());
  // The paragraph's red underline runs under the span's text, the span's blue line through its middle.
  EXPECT_GT(under.full.front(), through.full.back());
  int height = box.bottom - box.top;
  EXPECT_GT(through.full.front(), height / 4);
  EXPECT_LT(through.full.back(), height * 3 / 4);
  // "none" on a descendant does not take an ancestor's line away.
  CComPtr<Document> none = enginetest::Load(
      u"<body style='margin:10px;background:#ffffff;font-size:28px'><p style='margin:0;text-decoration:underline #ff0000'>"
      u"<span id=s style='text-decoration:none'>MMMMMM</span></p></body>");
  none->layout().setViewportSize(400, 80);
  RECT nb = none->layout().clientRects(none->elementById(u"s")).front();
  Picture np(none, 400, 80);
  EXPECT_FALSE(Scan(np, nb, 0xFF0000).full.empty());
}
