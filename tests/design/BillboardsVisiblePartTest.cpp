// A selected block among many siblings gets a label for each, most of them beyond what a paint
// shows: those are neither measured nor drawn, yet the part that is shown holds the very pixels
// a paint of every label gives, and the work of a paint stays with what is visible.
#include <cstring>
#include <string>
#include <vector>

#include "design/Billboards.h"
#include "platform/gdi/Gdi.h"
#include "tests/design/OverlayFixture.h"

using namespace designtest;

namespace {

// A white picture as wide as the grid of labels, painted whole or through a band of it.
struct VisiblePartCanvas {
  VisiblePartCanvas(int width, int height, const RECT* clip) : width(width), height(height) {
    BITMAPINFO info = TopDownDibInfo(width, height);
    dc = ::CreateCompatibleDC(nullptr);
    bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = ::SelectObject(dc, bitmap);
    std::memset(bits, 0xFF, static_cast<size_t>(width) * height * 4);
    if (clip) ::IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
  }
  ~VisiblePartCanvas() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  VisiblePartCanvas(const VisiblePartCanvas&) = delete;
  VisiblePartCanvas& operator=(const VisiblePartCanvas&) = delete;
  uint32_t At(int x, int y) const { return bits[y * width + x] & 0xFFFFFF; }
  int width, height;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
};

std::string VisiblePartSiblings(int count) {
  std::string html;
  for (int i = 0; i < count; ++i) html += "<p id=\"p" + std::to_string(i) + "\">段落 " + std::to_string(i) + "</p>";
  return html;
}

int VisiblePartPlacedLabels(const CBillboards& boards) {
  int placed = 0;
  for (int i = 0; i < boards.GetSize(); ++i) placed += !boards.GetAt(i).m_hitRect.IsRectEmpty();
  return placed;
}

class BillboardsVisiblePart : public OverlayPage {};

TEST_F(BillboardsVisiblePart, ABandOfTheGridHoldsThePixelsOfAPaintOfEveryLabel) {
  // The first block's labels run down the view and then in columns far to its right; the
  // siblings' tails come up from the whole length of the page.
  Show(VisiblePartSiblings(300));
  constexpr int kGridWidth = 1700, kGridHeight = 480;
  const RECT band{0, 160, kGridWidth, 320};

  CBillboards boards;
  boards.Build(El(u"p0"));
  ASSERT_GE(boards.GetSize(), 300);
  VisiblePartCanvas part(kGridWidth, kGridHeight, &band);
  boards.PaintAll(part.dc);
  const int placedInBand = VisiblePartPlacedLabels(boards);
  // The selected block's label sits at the view's corner, above the band: not yet shown, it is
  // not under the mouse there, though every label not yet placed has an empty rectangle there.
  EXPECT_EQ(boards.HitTest(POINT{0, 0}), -1);
  EXPECT_EQ(boards.IsOver(POINT{0, 0}), 0);

  boards.Build(El(u"p0"));
  VisiblePartCanvas whole(kGridWidth, kGridHeight, nullptr);
  boards.PaintAll(whole.dc);
  // The whole paint drew every label (each has its place), the band only some.
  ASSERT_EQ(VisiblePartPlacedLabels(boards), boards.GetSize());
  EXPECT_EQ(boards.HitTest(POINT{0, 0}), 0);
  EXPECT_GT(placedInBand, 0);
  EXPECT_LT(placedInBand, boards.GetSize() * 3 / 4);

  int labelsAbove = 0, labelsInside = 0, labelsBelow = 0;
  for (int i = 0; i < boards.GetSize(); ++i) {
    const RECT& r = boards.GetAt(i).m_hitRect;
    labelsAbove += r.bottom < band.top;
    labelsBelow += r.top > band.bottom;
    labelsInside += r.top >= band.top && r.bottom <= band.bottom;
  }
  EXPECT_GT(labelsAbove, 10);
  EXPECT_GT(labelsInside, 10);
  EXPECT_GT(labelsBelow, 10);

  int differing = 0, drawnOutside = 0, inked = 0;
  for (int y = 0; y < kGridHeight; ++y)
    for (int x = 0; x < kGridWidth; ++x) {
      const bool inside = y >= band.top && y < band.bottom;
      if (inside) {
        differing += part.At(x, y) != whole.At(x, y);
        inked += part.At(x, y) != 0xFFFFFF;
      } else {
        drawnOutside += part.At(x, y) != 0xFFFFFF;
      }
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(drawnOutside, 0);
  EXPECT_GT(inked, 1000) << "the band crosses labels and tails";
}

TEST_F(BillboardsVisiblePart, TenThousandSiblingsCostAPaintOnlyTheLabelsInView) {
  Show(VisiblePartSiblings(10000));
  // The first block stacks its labels down the view and then in columns to its right; the
  // siblings' tails come up from below the view to the columns, far beside it.
  CBillboards boards;
  boards.Build(El(u"p0"));
  ASSERT_GE(boards.GetSize(), 10000);
  VisiblePartCanvas view(640, 480, nullptr);
  boards.PaintAll(view.dc);
  const int placed = VisiblePartPlacedLabels(boards);
  EXPECT_FALSE(boards.GetAt(0).m_hitRect.IsRectEmpty()) << "the selected block's own label is in view";
  // A view of 480 rows holds 24 rows of labels in at most seven columns, and a label just
  // beyond its edges may still be measured.
  EXPECT_GT(placed, 100);
  EXPECT_LE(placed, 300);
  // A second paint of the same view places the same labels.
  boards.PaintAll(view.dc);
  EXPECT_EQ(VisiblePartPlacedLabels(boards), placed);
}

}  // namespace
