// text-overflow: ellipsis, read back by pixel: a line of capitals runs past a 100 px box
// whose right part then shows either the cut capitals (clip) or an ellipsis, whose three dots
// stand low on the line and leave its upper half blank.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Picture;

namespace {

// Whether anything but the white page is painted in x0..x1 - 1, y0..y1 - 1.
bool Inked(const Picture& pic, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pic.at(x, y) != 0xFFFFFFu) return true;
  return false;
}

}  // namespace

TEST(TextOverflowPaint, ALineRunningPastItsBoxEndsInAnEllipsis) {
  const struct {
    const char* name;
    const char16_t* style;
    const char16_t* text;
    bool upperEdge;  // ink in the upper half of the line just before the box's edge
    bool dots;       // ink in the lower part there
    bool beyond;     // ink past the box's edge
  } cases[] = {
      {"ellipsis", u"overflow:hidden;text-overflow:ellipsis", u"MMMMMMMMMMMMMMMMMMMM", false, true, false},
      {"clip", u"overflow:hidden;text-overflow:clip", u"MMMMMMMMMMMMMMMMMMMM", true, true, false},
      {"a box that shows its overflow is never cut", u"text-overflow:ellipsis", u"MMMMMMMMMMMMMMMMMMMM", true,
       true, true},
      {"a line that fits keeps its end", u"overflow:hidden;text-overflow:ellipsis", u"M", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = enginetest::Load(
        u"<body style='margin:0;background:#ffffff'><div style='width:100px;white-space:nowrap;font:16px sans-serif;"
        u"line-height:20px;color:#000000;" + std::u16string(c.style) + u"'>" + c.text + u"</div></body>");
    Picture pic(doc, 200, 20);
    EXPECT_EQ(Inked(pic, 88, 100, 2, 9), c.upperEdge);
    EXPECT_EQ(Inked(pic, 88, 100, 12, 18), c.dots);
    EXPECT_EQ(Inked(pic, 101, 200, 0, 20), c.beyond);
  }
}
