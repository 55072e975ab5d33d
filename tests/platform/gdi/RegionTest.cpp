/*
 * Exercises region arithmetic, the lifetime of surface DCs, text drawing on several threads and
 * coordinates at the limits of int. Region results are judged by the returned complexity, the
 * bounding box and sample points, drawing by the pixels of a SurfaceCanvas. Bad handles, modes and
 * null pointers must come back as an error value. The handles made here are deleted by the tests
 * themselves, after being deselected where a DC used them.
 */
#include <thread>
#include <vector>

#include "GdiTestSupport.h"

namespace {

RECT Box(HRGN region) {
  RECT box{};
  GetRgnBox(region, &box);
  return box;
}

TEST(GdiRegions, CombineModesGiveTheExpectedAreas) {
  // Two overlapping squares: (0,0)-(10,10) and (5,5)-(15,15).
  struct Case {
    int mode;
    // One rectangle is SIMPLEREGION; the L shape left by RGN_DIFF and the stepped outline of
    // RGN_OR need several and are COMPLEXREGION.
    int complexity;
    RECT box;
    POINT inside;
    // Where possible a point inside the box but not in the region: (12, 2) is within the box of
    // RGN_OR yet in neither square, which shows that the result is more than its box.
    POINT outside;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {7, 7}, {12, 12}},
  };
  for (const Case& c : cases) {
    // Names the combine mode in the message of a failure, since the cases share these lines.
    SCOPED_TRACE(c.mode);
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.complexity);
    const RECT box = Box(result);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    EXPECT_TRUE(PtInRegion(result, c.inside.x, c.inside.y));
    EXPECT_FALSE(PtInRegion(result, c.outside.x, c.outside.y));
    // The destination may also be a source.
    EXPECT_EQ(CombineRgn(a, a, b, c.mode), c.complexity);
    // Combining in place must give the same area as combining into a third region.
    EXPECT_TRUE(EqualRgn(a, result));
    for (HRGN r : {a, b, result}) DeleteObject(r);
  }
}

TEST(GdiRegions, EmptyInvertedAndInvalidRegions) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(20, 20, 30, 30);
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // The squares do not meet, so the destination becomes empty.
  EXPECT_EQ(CombineRgn(empty, a, b, RGN_AND), NULLREGION);
  EXPECT_EQ(GetRgnBox(empty, nullptr), ERROR);
  HRGN inverted = CreateRectRgn(10, 10, 0, 0);
  // Swapped corners are put in order: (10, 10)-(0, 0) is the same area as (0, 0)-(10, 10).
  // Compared before a is moved below.
  EXPECT_TRUE(EqualRgn(inverted, a));
  // Moves a to (5, -5)-(15, 5).
  EXPECT_EQ(OffsetRgn(a, 5, -5), SIMPLEREGION);
  EXPECT_EQ(Box(a).left, 5);
  EXPECT_EQ(Box(a).top, -5);
  // Shares only column 14, rows 0 and 1, with the moved region; touching by so little is enough.
  const RECT probe{14, 0, 20, 2};
  EXPECT_TRUE(RectInRegion(a, &probe));
  EXPECT_EQ(CombineRgn(a, a, b, 42), ERROR);
  // A live handle of another kind is refused just like an unknown mode.
  EXPECT_EQ(CombineRgn(a, a, reinterpret_cast<HRGN>(GetStockObject(WHITE_BRUSH)), RGN_OR), ERROR);
  DeleteObject(b);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), ERROR);  // b is gone
  for (HRGN r : {a, empty, inverted}) EXPECT_TRUE(DeleteObject(r));
}

TEST(GdiSurfaceDc, SurfaceStaysAliveUntilTheDcIsReleased) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 20, 20});
  ASSERT_NE(dc, nullptr);
  // Gives up the test's reference. The DC must hold one of its own, or the drawing below would use
  // freed memory.
  cairo_surface_destroy(surface);  // the window system let go first
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
  GdiReleaseSurfaceDC(dc);
  // The released handle no longer names a DC, so the call fails without reaching the surface.
  EXPECT_FALSE(Rectangle(dc, 0, 0, 10, 10));
  GdiReleaseSurfaceDC(dc);  // twice is harmless
  EXPECT_EQ(GdiCreateSurfaceDC(nullptr, POINT{0, 0}, RECT{0, 0, 1, 1}), nullptr);
}

TEST(GdiThreads, DcsOnSeveralThreadsDrawTextWithOneSharedFont) {
  HFONT font = CreateFontW(-14, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"ＭＳ Ｐゴシック");
  // Each thread writes only its own element and the vector never grows meanwhile, so no lock is
  // needed.
  std::vector<int> ink(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, font, &ink] {
      for (int round = 0; round < 5; ++round) {
        // A canvas and DC for each round: the font is the only GDI object the threads share.
        SurfaceCanvas canvas(120, 20);
        HGDIOBJ old = SelectObject(canvas.dc, font);
        TextOutW(canvas.dc, 0, 0, u"並行して描く文字", 8);
        SIZE size;
        GetTextExtentPoint32W(canvas.dc, u"並行", 2, &size);
        SelectObject(canvas.dc, old);
        // Only the last round reports, and only if measuring worked too; otherwise the slot keeps
        // its 0.
        if (round == 4 && size.cx > 0) ink[t] = canvas.Ink(0, 0, 120, 20);
      }
    });
  }
  // All threads must have ended before the slots are read and the font is deleted.
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < 4; ++t) EXPECT_EQ(ink[t], ink[0]);
  EXPECT_GT(ink[0], 100);
  EXPECT_TRUE(DeleteObject(font));
}

}  // namespace

namespace {

// Many results depend on how huge values are clamped, so several calls only have to return. Plain
// int arithmetic would already fail on the first box, whose width kMax - kMin is 4294967295.
TEST(GdiCoordinates, ExtremeCoordinatesNeitherOverflowNorCrash) {
  SurfaceCanvas canvas(20, 20);
  constexpr int kMin = INT32_MIN;
  constexpr int kMax = INT32_MAX;
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(canvas.dc, red);
  EXPECT_TRUE(Rectangle(canvas.dc, kMin, kMin, kMax, kMax));
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_TRUE(Ellipse(canvas.dc, kMin, 0, kMax, 10));
  EXPECT_TRUE(RoundRect(canvas.dc, kMin, kMin, kMax, kMax, kMax, kMin));
  const RECT huge{kMin, kMin, kMax, kMax};
  EXPECT_NE(FillRect(canvas.dc, &huge, red), 0);
  EXPECT_NE(FrameRect(canvas.dc, &huge, red), 0);
  MoveToEx(canvas.dc, kMin, kMin, nullptr);
  EXPECT_TRUE(LineTo(canvas.dc, kMax, kMax));
  const POINT points[] = {{kMin, kMin}, {kMax, 0}, {0, kMax}};
  EXPECT_TRUE(Polygon(canvas.dc, points, 3));
  // Together with the offset below the origin would be 2 * kMax, beyond the range of int.
  SetViewportOrgEx(canvas.dc, kMax, kMax, nullptr);
  OffsetViewportOrgEx(canvas.dc, kMax, kMax, nullptr);
  SetWindowOrgEx(canvas.dc, kMin, kMin, nullptr);
  EXPECT_TRUE(TextOutW(canvas.dc, kMax, kMin, u"x", 1));
  RECT text = huge;
  DrawTextW(canvas.dc, u"長い\n文字列", -1, &text, DT_WORDBREAK | DT_END_ELLIPSIS | DT_CENTER);
  text = huge;
  DrawTextW(canvas.dc, u"x", -1, &text, DT_CALCRECT);
  // The two advances add up to more than an int holds.
  const INT dx[] = {kMax, kMax};
  EXPECT_TRUE(ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &huge, u"ab", 2, dx));
  EXPECT_NE(IntersectClipRect(canvas.dc, kMin, kMin, kMax, kMax), ERROR);
  EXPECT_NE(ExcludeClipRect(canvas.dc, kMin, kMin, kMax, kMax), ERROR);
  SetPixel(canvas.dc, kMin, kMax, kRed);
  EXPECT_EQ(GetPixel(canvas.dc, kMax, kMin), CLR_INVALID);
  EXPECT_TRUE(BitBlt(canvas.dc, kMin, kMin, kMax, kMax, canvas.dc, kMax, kMin, SRCCOPY));
  StretchBlt(canvas.dc, kMax, kMin, kMin, kMax, canvas.dc, kMin, kMax, kMax, kMin, SRCCOPY);
  HRGN region = CreateRectRgn(kMin, kMin, kMax, kMax);
  EXPECT_NE(OffsetRgn(region, kMax, kMax), ERROR);
  RECT box;
  EXPECT_NE(GetRgnBox(region, &box), ERROR);
  // An offset that wrapped round could leave the left edge to the right of the right one.
  EXPECT_LE(box.left, box.right);
  // red has been selected since the start and must leave the DC before it can be deleted.
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(region);
  DeleteObject(red);
}

}  // namespace
