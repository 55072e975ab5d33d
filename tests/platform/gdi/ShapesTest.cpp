/*
 * Pins down, pixel by pixel, how shapes, lines, clipping, origins, saved states and object handles
 * behave on a surface DC. A typical test makes a canvas, selects its pens and brushes through a
 * guard in an inner block, draws, and reads pixels back with At and Ink. The block ends before the
 * objects are deleted, because a selected object refuses deletion. Expected values follow the GDI
 * rule that right and bottom edges lie outside a box. The device test changes metrics shared by
 * all DCs and has to put them back.
 */
#include "GdiTestSupport.h"
#include "platform/gdi/ScreenMetrics.h"

namespace {

// Selects `object` for the lifetime of the guard and puts the old one back.
class Selected {
 public:
  // SelectObject returns the object it replaces, which is all the destructor needs. Guards in one
  // block are undone in reverse order, so the DC ends as it began.
  Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(m_dc, m_old); }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

TEST(GdiShapes, FillRectCoversBoxWithoutRightAndBottomEdges) {
  SurfaceCanvas canvas(40, 30);
  HBRUSH red = CreateSolidBrush(kRed);
  // Covers columns 5 to 14 and rows 6 to 19, hence 10 * 14 = 140 pixels.
  const RECT box{5, 6, 15, 20};
  EXPECT_NE(FillRect(canvas.dc, &box, red), 0);
  EXPECT_EQ(canvas.At(5, 6), kRed);
  EXPECT_EQ(canvas.At(14, 19), kRed);
  EXPECT_EQ(canvas.At(15, 19), kWhite);
  EXPECT_EQ(canvas.At(14, 20), kWhite);
  EXPECT_EQ(canvas.At(4, 6), kWhite);
  EXPECT_EQ(canvas.Ink(0, 0, 40, 30), 10 * 14);
  EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiShapes, FillRectTakesSystemColourPlusOneAsBrush) {
  SurfaceCanvas canvas(10, 10);
  const RECT box{0, 0, 10, 10};
  // In place of a handle a brush may be a small number, the system colour's index plus one. The
  // one added keeps index 0 apart from a null handle.
  FillRect(canvas.dc, &box, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST(GdiShapes, LineLeavesOutItsLastPixel) {
  SurfaceCanvas canvas(30, 30);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  {
    Selected use(canvas.dc, pen);
    // From x = 2 to x = 20 paints the 18 pixels 2 to 19; the end point is left for a following
    // line to start on.
    MoveToEx(canvas.dc, 2, 10, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc, 20, 10));
    MoveToEx(canvas.dc, 25, 2, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc, 25, 12));
  }
  for (int x = 2; x < 20; ++x) EXPECT_EQ(canvas.At(x, 10), kBlue) << x;
  EXPECT_EQ(canvas.At(20, 10), kWhite);
  EXPECT_EQ(canvas.At(1, 10), kWhite);
  // The rows above and below stay empty, so the pen is exactly one pixel wide. The boxes stop at
  // column 24 to leave out the vertical line at 25.
  EXPECT_EQ(canvas.Ink(0, 9, 24, 10), 0);
  EXPECT_EQ(canvas.Ink(0, 11, 24, 12), 0);
  for (int y = 2; y < 12; ++y) EXPECT_EQ(canvas.At(25, y), kBlue) << y;
  EXPECT_EQ(canvas.At(25, 12), kWhite);
  // The position is the end point of the last line, although that pixel was not painted.
  POINT position;
  GetCurrentPositionEx(canvas.dc, &position);
  EXPECT_EQ(position.x, 25);
  EXPECT_EQ(position.y, 12);
  DeleteObject(pen);
}

TEST(GdiShapes, RectangleOutlinesWithPenAndFillsWithBrush) {
  SurfaceCanvas canvas(30, 30);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  {
    Selected usePen(canvas.dc, pen);
    Selected useBrush(canvas.dc, brush);
    // The outline takes columns 5 and 14 and rows 5 and 11, the brush the 8 x 5 pixels between
    // them.
    EXPECT_TRUE(Rectangle(canvas.dc, 5, 5, 15, 12));
  }
  EXPECT_EQ(canvas.At(5, 5), kBlue);
  EXPECT_EQ(canvas.At(14, 11), kBlue);
  EXPECT_EQ(canvas.At(14, 8), kBlue);
  EXPECT_EQ(canvas.At(10, 11), kBlue);
  EXPECT_EQ(canvas.At(6, 6), kRed);
  EXPECT_EQ(canvas.At(13, 10), kRed);
  EXPECT_EQ(canvas.At(15, 8), kWhite);
  EXPECT_EQ(canvas.At(10, 12), kWhite);
  // Outline and filling together cover the box once, 70 pixels, with no gap between them.
  EXPECT_EQ(canvas.Ink(0, 0, 30, 30), 10 * 7);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiShapes, RectangleWithNullPenFillsOnePixelShort) {
  SurfaceCanvas canvas(30, 30);
  HBRUSH brush = CreateSolidBrush(kRed);
  {
    Selected usePen(canvas.dc, GetStockObject(NULL_PEN));
    Selected useBrush(canvas.dc, brush);
    // With no outline the filling ends one pixel earlier on the right and at the bottom: columns 5
    // to 13 and rows 5 to 10.
    Rectangle(canvas.dc, 5, 5, 15, 12);
  }
  EXPECT_EQ(canvas.At(5, 5), kRed);
  EXPECT_EQ(canvas.At(13, 10), kRed);
  EXPECT_EQ(canvas.At(14, 10), kWhite);
  EXPECT_EQ(canvas.At(13, 11), kWhite);
  DeleteObject(brush);
}

TEST(GdiShapes, EllipseStaysInsideItsBox) {
  SurfaceCanvas canvas(60, 40);
  HBRUSH brush = CreateSolidBrush(kRed);
  {
    Selected useBrush(canvas.dc, brush);
    EXPECT_TRUE(Ellipse(canvas.dc, 10, 5, 50, 35));
  }
  // Ink only inside the box, touching all four sides, corners left white, centre filled.
  EXPECT_EQ(canvas.Ink(0, 0, 60, 5), 0);
  EXPECT_EQ(canvas.Ink(0, 35, 60, 40), 0);
  EXPECT_EQ(canvas.Ink(0, 0, 10, 40), 0);
  EXPECT_EQ(canvas.Ink(50, 0, 60, 40), 0);
  // One-pixel strips along the inside of each edge: the curve must reach all of them, not merely
  // stay within the box.
  EXPECT_GT(canvas.Ink(10, 5, 11, 35), 0);
  EXPECT_GT(canvas.Ink(49, 5, 50, 35), 0);
  EXPECT_GT(canvas.Ink(10, 5, 50, 6), 0);
  EXPECT_GT(canvas.Ink(10, 34, 50, 35), 0);
  EXPECT_EQ(canvas.At(10, 5), kWhite);
  EXPECT_EQ(canvas.At(49, 34), kWhite);
  EXPECT_EQ(canvas.At(30, 20), kRed);
  EXPECT_EQ(canvas.At(30, 5), kBlack);  // the default pen outlines it
  DeleteObject(brush);
}

TEST(GdiShapes, HollowBrushDrawsOnlyTheOutline) {
  SurfaceCanvas canvas(40, 40);
  // A hollow brush is still a real object with a handle, unlike a null HBRUSH.
  const LOGBRUSH hollow{BS_NULL, 0, 0};
  HBRUSH brush = CreateBrushIndirect(&hollow);
  ASSERT_NE(brush, nullptr);
  {
    Selected useBrush(canvas.dc, brush);
    Ellipse(canvas.dc, 5, 5, 35, 35);
  }
  EXPECT_EQ(canvas.At(20, 20), kWhite);
  EXPECT_EQ(canvas.At(20, 5), kBlack);
  DeleteObject(brush);
}

TEST(GdiShapes, PolygonAndPolylineFollowTheirPoints) {
  SurfaceCanvas canvas(40, 40);
  HBRUSH brush = CreateSolidBrush(kRed);
  const POINT triangle[] = {{5, 5}, {35, 5}, {5, 35}};
  {
    Selected useBrush(canvas.dc, brush);
    EXPECT_TRUE(Polygon(canvas.dc, triangle, 3));
  }
  // The long side runs from (35, 5) to (5, 35), where x + y = 40: (10, 10) lies inside with 20,
  // (30, 30) outside with 60.
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(30, 30), kWhite);
  EXPECT_EQ(canvas.At(20, 5), kBlack);
  // A single point has no edge to draw and is refused.
  EXPECT_FALSE(Polygon(canvas.dc, triangle, 1));

  SurfaceCanvas lines(40, 40);
  const POINT corner[] = {{2, 2}, {20, 2}, {20, 20}};
  EXPECT_TRUE(Polyline(lines.dc, corner, 3));
  EXPECT_EQ(lines.At(10, 2), kBlack);
  EXPECT_EQ(lines.At(20, 10), kBlack);
  // A polyline is left open, so like LineTo it omits its last pixel, and it fills nothing between
  // its lines.
  EXPECT_EQ(lines.At(20, 20), kWhite);
  EXPECT_EQ(lines.At(10, 10), kWhite);
  DeleteObject(brush);
}

TEST(GdiShapes, DottedPenLeavesGapsInTransparentMode) {
  SurfaceCanvas canvas(40, 10);
  HPEN pen = CreatePen(PS_DOT, 1, kBlack);
  // In transparent mode the gaps keep what was there; in opaque mode they would take the
  // background colour.
  SetBkMode(canvas.dc, TRANSPARENT);
  {
    Selected use(canvas.dc, pen);
    MoveToEx(canvas.dc, 0, 5, nullptr);
    LineTo(canvas.dc, 40, 5);
  }
  const int inked = canvas.Ink(0, 5, 40, 6);
  // Of 40 pixels some must be dots and some gaps; the wide bounds leave the exact dot length open.
  EXPECT_GT(inked, 10);
  EXPECT_LT(inked, 30);
  DeleteObject(pen);
}

TEST(GdiShapes, ClipRectanglesLimitDrawing) {
  SurfaceCanvas canvas(40, 40);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT all{0, 0, 40, 40};

  EXPECT_EQ(IntersectClipRect(canvas.dc, 10, 10, 20, 20), SIMPLEREGION);
  FillRect(canvas.dc, &all, red);
  // The fill asks for the whole canvas, but only the 10 x 10 clip is painted.
  EXPECT_EQ(canvas.Ink(0, 0, 40, 40), 100);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(20, 20), kWhite);

  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 20);

  // Two separate rectangles make a complex clip region.
  HRGN left = CreateRectRgn(0, 0, 5, 40);
  HRGN right = CreateRectRgn(35, 0, 40, 40);
  EXPECT_EQ(CombineRgn(left, left, right, RGN_OR), COMPLEXREGION);
  // Replaces the earlier clip instead of narrowing it: column 2 was outside the old rectangle and
  // is painted below.
  EXPECT_EQ(SelectClipRgn(canvas.dc, left), COMPLEXREGION);
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(canvas.dc, &all, blue);
  EXPECT_EQ(canvas.At(2, 30), kBlue);
  EXPECT_EQ(canvas.At(37, 30), kBlue);
  // Still red from the first fill, because the gap between the two strips is now clipped away.
  EXPECT_EQ(canvas.At(15, 15), kRed);
  EXPECT_EQ(canvas.At(25, 30), kWhite);

  // The DC took a copy: changing the region afterwards changes nothing.
  SetRectRgn(left, 0, 0, 40, 40);
  FillRect(canvas.dc, &all, blue);
  EXPECT_EQ(canvas.At(25, 30), kWhite);

  // Cuts the top 20 rows off both strips, which leaves two separate pieces.
  EXPECT_EQ(ExcludeClipRect(canvas.dc, 0, 0, 40, 20), COMPLEXREGION);
  // A null region removes the clip, leaving the whole surface as one rectangle.
  EXPECT_EQ(SelectClipRgn(canvas.dc, nullptr), SIMPLEREGION);
  FillRect(canvas.dc, &all, blue);
  EXPECT_EQ(canvas.At(25, 30), kBlue);
  for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(blue), HGDIOBJ(left), HGDIOBJ(right)}) EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiShapes, SurfaceDcDrawsAtItsOriginAndOnlyInsideItsClip) {
  // A child window at (20, 10) of its top-level surface, partly covered: only (20,10)-(40,25) shows.
  SurfaceCanvas canvas(60, 40, POINT{20, 10}, RECT{20, 10, 40, 25});
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT all{-100, -100, 100, 100};
  FillRect(canvas.dc, &all, red);
  // The fill reaches far beyond the window on every side, so the count equals the clip, 20 x 15 =
  // 300 pixels.
  EXPECT_EQ(canvas.Ink(0, 0, 60, 40), 20 * 15);
  EXPECT_EQ(canvas.At(20, 10), kRed);
  EXPECT_EQ(canvas.At(39, 24), kRed);
  EXPECT_EQ(canvas.At(40, 24), kWhite);

  // Logical (0, 0) is the window's corner, surface pixel (20, 10).
  SetPixel(canvas.dc, 0, 0, kBlue);
  EXPECT_EQ(canvas.At(20, 10), kBlue);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kBlue);
  EXPECT_EQ(GetPixel(canvas.dc, 30, 0), CLR_INVALID);  // outside the clip
  RECT box;
  GetClipBox(canvas.dc, &box);
  // The clip box is told relative to the origin: 40 - 20 = 20 and 25 - 10 = 15.
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 15);
  DeleteObject(red);
}

TEST(GdiShapes, OriginsMoveLogicalCoordinates) {
  SurfaceCanvas canvas(40, 40);
  POINT previous;
  SetViewportOrgEx(canvas.dc, 10, 10, nullptr);
  SetWindowOrgEx(canvas.dc, 5, 0, &previous);
  EXPECT_EQ(previous.x, 0);
  // Reports the origin before the move, so y is 10 here and 12 afterwards.
  OffsetViewportOrgEx(canvas.dc, 1, 2, &previous);
  EXPECT_EQ(previous.y, 10);
  // Device = logical - window origin + viewport origin: x is 5 - 5 + 11 = 11 and y is 0 - 0 + 12 =
  // 12.
  SetPixel(canvas.dc, 5, 0, kRed);  // device (11, 12)
  EXPECT_EQ(canvas.At(11, 12), kRed);
  POINT p{5, 0};
  LPtoDP(canvas.dc, &p, 1);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 12);
  DPtoLP(canvas.dc, &p, 1);
  EXPECT_EQ(p.x, 5);
  // A clip rectangle is given in logical units and kept in device pixels.
  IntersectClipRect(canvas.dc, 5, 0, 10, 5);
  // With both origins back at 0 logical and device units agree, so the box read below shows where
  // the clip was kept: it starts at (11, 12), not at (5, 0).
  SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
  SetWindowOrgEx(canvas.dc, 0, 0, nullptr);
  RECT box;
  GetClipBox(canvas.dc, &box);
  EXPECT_EQ(box.left, 11);
  EXPECT_EQ(box.top, 12);
}

TEST(GdiShapes, SaveAndRestoreBringBackColoursOriginsClipAndObjects) {
  SurfaceCanvas canvas(40, 40);
  HPEN pen = CreatePen(PS_SOLID, 3, kRed);
  const HGDIOBJ defaultPen = GetCurrentObject(canvas.dc, OBJ_PEN);
  // Saved states are numbered from 1, and the number can be given to RestoreDC later.
  const int level = SaveDC(canvas.dc);
  EXPECT_EQ(level, 1);
  SelectObject(canvas.dc, pen);
  SetTextColor(canvas.dc, kBlue);
  SetBkMode(canvas.dc, TRANSPARENT);
  SetViewportOrgEx(canvas.dc, 7, 7, nullptr);
  IntersectClipRect(canvas.dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(canvas.dc), 2);
  SetTextColor(canvas.dc, kRed);
  // -1 undoes the latest save only: the text colour goes back to blue, while the changes made
  // after the first save remain.
  EXPECT_TRUE(RestoreDC(canvas.dc, -1));
  EXPECT_EQ(GetTextColor(canvas.dc), kBlue);
  // The pen is still selected: it cannot be deleted yet.
  EXPECT_FALSE(DeleteObject(pen));
  // Goes back to the state before any change, which also deselects the pen, so that its deletion
  // succeeds at the end.
  EXPECT_TRUE(RestoreDC(canvas.dc, level));
  EXPECT_EQ(GetTextColor(canvas.dc), kBlack);
  EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), defaultPen);
  POINT origin;
  GetViewportOrgEx(canvas.dc, &origin);
  EXPECT_EQ(origin.x, 0);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 40);
  EXPECT_FALSE(RestoreDC(canvas.dc, 1));  // nothing saved any more
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, StaleAndWrongHandlesAreRefused) {
  SurfaceCanvas canvas(10, 10);
  HBRUSH brush = CreateSolidBrush(kRed);
  ASSERT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  // A deleted handle is refused wherever it is used: it cannot be selected, painted with or
  // described.
  EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);
  const RECT box{0, 0, 10, 10};
  EXPECT_EQ(FillRect(canvas.dc, &box, brush), 0);
  EXPECT_EQ(canvas.Ink(0, 0, 10, 10), 0);
  LOGBRUSH log;
  EXPECT_EQ(GetObject(brush, sizeof(log), &log), 0);

  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  // The pen is alive, so the handle's kind has to be checked and not only its existence.
  EXPECT_EQ(FillRect(canvas.dc, &box, reinterpret_cast<HBRUSH>(pen)), 0);  // a pen is not a brush
  EXPECT_FALSE(Rectangle(reinterpret_cast<HDC>(pen), 0, 0, 5, 5));           // nor a DC
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  DeleteObject(pen);

  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(memory));
  EXPECT_FALSE(DeleteDC(memory));
  EXPECT_FALSE(LineTo(memory, 1, 1));
  EXPECT_FALSE(DeleteDC(canvas.dc));  // a surface DC goes back to the window system instead
}

TEST(GdiObjects, StockObjectsSurviveDeleteAndDescribeThemselves) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  ASSERT_NE(white, nullptr);
  // Deleting a stock object reports success but does nothing; the handle still describes a white
  // brush below.
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  LOGBRUSH brush;
  // Returns the number of bytes written, the full size of the structure.
  ASSERT_EQ(GetObject(white, sizeof(brush), &brush), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(brush.lbColor, kWhite);
  EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT), GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), OBJ_PEN);
  // The stock numbers have a gap at 9, and a negative number is out of range.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);

  HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
  LOGPEN log;
  ASSERT_EQ(GetObject(pen, sizeof(log), &log), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(log.lopnStyle, PS_DOT);
  EXPECT_EQ(log.lopnColor, RGB(1, 2, 3));
  // Two bytes cannot hold a LOGPEN, so the answer is 0 instead of a part of it.
  EXPECT_EQ(GetObject(pen, 2, &log), 0);  // too small a buffer
  DeleteObject(pen);

  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  // Both names stand for the same colour index, so they share one brush.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_3DFACE));
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST(GdiObjects, HatchedBrushPaintsItsLinesAndBackground) {
  SurfaceCanvas canvas(16, 16);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlue);
  ASSERT_NE(hatch, nullptr);
  // The gaps between hatch lines take the DC's background colour, as the DC is in its default
  // opaque mode.
  SetBkColor(canvas.dc, kRed);
  const RECT box{0, 0, 16, 16};
  FillRect(canvas.dc, &box, hatch);
  int blue = 0, red = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (canvas.At(x, y) == kBlue) ++blue;
      if (canvas.At(x, y) == kRed) ++red;
    }
  // A tile has 8 + 8 - 1 = 15 line pixels, the crossing counted once, and a 16 x 16 box holds 4
  // tiles. The remaining 196 pixels are background.
  EXPECT_EQ(blue, 4 * 15);  // one row and one column in each 8 x 8 tile
  EXPECT_EQ(red, 256 - 60);
  EXPECT_EQ(CreateHatchBrush(17, kBlue), nullptr);
  DeleteObject(hatch);
}

TEST(GdiDeviceCaps, ScreenResolutionIsNinetySixUnlessTheDisplaySaysOtherwise) {
  SurfaceCanvas canvas(4, 4);
  HDC memory = CreateCompatibleDC(canvas.dc);
  EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(canvas.dc, BITSPIXEL), 32);
  EXPECT_GT(GetDeviceCaps(canvas.dc, HORZRES), 0);
  EXPECT_GT(GetDeviceCaps(canvas.dc, VERTRES), 0);

  // The metrics are shared by every DC, so they are kept here and put back before the test ends;
  // otherwise later tests would see 144 dpi.
  const GdiScreenMetrics saved = GdiGetScreenMetrics();
  GdiScreenMetrics high = saved;
  high.dpiX = high.dpiY = 144;
  high.width = 2880;
  ASSERT_TRUE(GdiSetScreenMetrics(high));
  // DCs made before the change report the new values, so they are looked up at each call and not
  // stored in the DC.
  EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 144);
  EXPECT_EQ(GetDeviceCaps(memory, HORZRES), 2880);
  // A resolution of 0 is refused.
  GdiScreenMetrics wrong = saved;
  wrong.dpiX = 0;
  EXPECT_FALSE(GdiSetScreenMetrics(wrong));
  ASSERT_TRUE(GdiSetScreenMetrics(saved));
  EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
  DeleteDC(memory);
}

}  // namespace
