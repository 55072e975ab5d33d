// A paint that shows only part of the page (a strip scrolled in, a window uncovered) draws
// exactly the pixels a full paint draws there, and every label still knows where it is.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "tests/design/OverlayFixture.h"

using namespace designtest;

namespace {

constexpr int kWidth = 800, kHeight = 600;

// A white picture the labels are painted on, clipped to `clip` unless told otherwise.
struct Canvas {
  explicit Canvas(const RECT& clip, bool clipped = true) {
    BITMAPINFO info = TopDownDibInfo(kWidth, kHeight);
    dc = ::CreateCompatibleDC(nullptr);
    bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    old = ::SelectObject(dc, bitmap);
    std::memset(bits, 0xFF, static_cast<size_t>(kWidth) * kHeight * 4);
    if (clipped) ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  }
  ~Canvas() {
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
  }
  uint32_t At(int x, int y) const {
    return bits[y * kWidth + x] & 0xFFFFFF;
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
};

// The same colour, but for the smoothing of an edge that the clip's own edge cuts: the drawing
// layer rasterises such an edge a little differently.
bool Alike(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
  return true;
}

class BillboardsClippedPaint : public OverlayPage {};

TEST_F(BillboardsClippedPaint, APartOfThePageGetsTheFullPaintsPixelsAndEveryLabelItsPlace) {
  Attach(El(u"target"));
  CBillboards& boards = behave->GetBillboards();
  ASSERT_GE(boards.GetSize(), 5);

  Canvas full(RECT{}, false);
  boards.PaintAll(full.dc);
  std::vector<RECT> places;
  for (int i = 0; i < boards.GetSize(); ++i) places.push_back(boards.GetAt(i).m_hitRect);

  // Strips across the labels, across the tails only, over nothing, and none at all.
  const RECT strips[] = {{0, 120, kWidth, 160}, {60, 150, 90, 230}, {200, 170, 300, 200}, {500, 400, 700, 500},
                         {10, 10, 10, 10}};
  for (const RECT& strip : strips) {
    for (int i = 0; i < boards.GetSize(); ++i) boards.GetAt(i).m_hitRect = CMyRect();
    Canvas part(strip);
    boards.PaintAll(part.dc);
    for (int i = 0; i < boards.GetSize(); ++i) {
      const RECT& r = boards.GetAt(i).m_hitRect;
      EXPECT_TRUE(r.left == places[i].left && r.top == places[i].top && r.right == places[i].right &&
                  r.bottom == places[i].bottom)
          << "label " << i << " in strip " << strip.left << "," << strip.top;
    }
    int differing = 0, drawnOutside = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= strip.left && x < strip.right && y >= strip.top && y < strip.bottom;
        if (inside) {
          differing += !Alike(part.At(x, y), full.At(x, y));
          inked += part.At(x, y) != 0xFFFFFF;
        } else {
          drawnOutside += part.At(x, y) != 0xFFFFFF;
        }
      }
    EXPECT_EQ(differing, 0) << "strip " << strip.left << "," << strip.top;
    EXPECT_EQ(drawnOutside, 0) << "strip " << strip.left << "," << strip.top;
    if (strip.top == 120) EXPECT_GT(inked, 100) << "the strip across the labels shows them";
  }
}

}  // namespace
