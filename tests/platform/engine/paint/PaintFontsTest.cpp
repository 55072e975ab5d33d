#include "platform/engine/paint/PaintFonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

PageFontRequest Face(double size) {
  PageFontRequest request;
  request.families = u"sans-serif";
  request.sizePx = size;
  return request;
}

bool Alive(HFONT font) { return GetObjectType(font) == OBJ_FONT; }

TEST(PaintFonts, ThePaintsOfAThreadShareTheirFonts) {
  HFONT first = nullptr;
  {
    PaintFonts::Pass pass;
    first = pass.font(Face(13));
    ASSERT_TRUE(Alive(first));
    EXPECT_EQ(pass.font(Face(13)), first);
    PageFontRequest underlined = Face(13);
    underlined.underline = true;
    EXPECT_NE(pass.font(underlined), first);
    // Sizes differ by fractions of a pixel.
    EXPECT_NE(pass.font(Face(13.33)), first);
  }
  PaintFonts::Pass next;
  EXPECT_TRUE(Alive(first));
  EXPECT_EQ(next.font(Face(13)), first);
}

TEST(PaintFonts, ManyFacesAreLetGoBetweenPaintsNeverDuringOne) {
  std::vector<HFONT> made;
  {
    PaintFonts::Pass outer;
    for (int height = 100; height < 200; ++height) made.push_back(outer.font(Face(height)));
    {
      // A paint within the paint keeps the fonts the outer one may have selected.
      PaintFonts::Pass inner;
      EXPECT_EQ(inner.font(Face(100)), made.front());
    }
    for (HFONT font : made) EXPECT_TRUE(Alive(font));
  }
  // The next paint starts afresh: a hundred faces are more than are kept.
  PaintFonts::Pass next;
  for (HFONT font : made) EXPECT_FALSE(Alive(font));
  EXPECT_TRUE(Alive(next.font(Face(100))));
}

}  // namespace
}  // namespace engine
