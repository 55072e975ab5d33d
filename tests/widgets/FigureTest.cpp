// Vector glyphs: placement of figures and their children from worked examples, the outlines of
// every glyph class, and their fills and rims on pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/FigureShapes.h"

namespace {

std::vector<Gdiplus::PointF> PathPoints(const CFigure& f) { return f.path.Points(); }

// Points are compared in drawing order, so a path that starts at another corner fails even if its
// shape is the same. The size is asserted first because the loop indexes by the expected list; a
// failure there leaves only this helper, and the calling test goes on.
void ExpectPoints(const CFigure& f, std::initializer_list<std::pair<float, float>> expected, float tolerance = 1e-4f) {
  const auto points = PathPoints(f);
  ASSERT_EQ(points.size(), expected.size());
  int i = 0;
  for (const auto& e : expected) {
    EXPECT_NEAR(points[i].X, e.first, tolerance) << "point " << i;
    EXPECT_NEAR(points[i].Y, e.second, tolerance) << "point " << i;
    ++i;
  }
}

Gdiplus::RectF Bounds(const CFigure& f) {
  Gdiplus::RectF r;
  f.path.GetBounds(&r);
  return r;
}

// Takes the right and bottom edges, not a width and height, and adds up the rectangle that
// GetBounds gives to compare them.
void ExpectBounds(const CFigure& f, float left, float top, float right, float bottom, const char* what) {
  const Gdiplus::RectF r = Bounds(f);
  EXPECT_NEAR(r.X, left, 1e-3) << what;
  EXPECT_NEAR(r.Y, top, 1e-3) << what;
  EXPECT_NEAR(r.X + r.Width, right, 1e-3) << what;
  EXPECT_NEAR(r.Y + r.Height, bottom, 1e-3) << what;
}

// The lowest red value in the box [left, right) x [top, bottom).
int Darkest(const WidgetCanvas& canvas, int left, int top, int right, int bottom) {
  // Starts at white, so an empty box gives 255. Red alone is enough for the black to white rim it
  // is used on.
  int darkest = 255;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) darkest = std::min<int>(darkest, GetRValue(canvas.At(x, y)));
  return darkest;
}

}  // namespace

TEST(FigurePlacementTest, ArrowFromTheUnitSquare) {
  CArrowFigure arrow;
  arrow.Place(MyPointF(50.0f, 50.0f), MySizeF(20, 10), 0, 0);
  // The box runs from 40 to 60 and from 45 to 55. The tip comes first, at the middle of the right
  // edge, and the shoulders lie a tenth of the length behind it: 60 - 0.1 * 20 = 58.
  ExpectPoints(arrow, {{60, 50}, {58, 55}, {40, 55}, {40, 45}, {58, 45}});
  // Turned inside its square before scaling: the tip points down.
  arrow.Place(MyPointF(50.0f, 50.0f), MySizeF(20, 10), 0, 90);
  // The quarter turn happens in the unit square, so the box stays 20 wide and 10 high and the tip
  // lands on its bottom edge, at 50 + 5 = 55. Turning after scaling would have put it at y = 60.
  const auto points = PathPoints(arrow);
  EXPECT_NEAR(points[0].X, 50, 1e-4);
  EXPECT_NEAR(points[0].Y, 55, 1e-4);
  // A tip of 0 outlines the whole square.
  CArrowFigure square;
  square.tip = 0;
  square.Place(MyPointF(0.5f, 0.5f), MySizeF(1, 1), 0, 0);
  ExpectPoints(square, {{1, 0.5f}, {1, 1}, {0, 1}, {0, 0}, {1, 0}});
}

TEST(FigurePlacementTest, FreshFigureAndRepeatablePlacement) {
  CFigure plain;
  plain.Place(MyPointF(10.0f, 10.0f), MySizeF(4, 2), 0, 0);
  EXPECT_EQ(plain.path.GetPointCount(), 0);

  C2ArrowFigure twice;
  twice.Place(MyPointF(30.0f, 20.0f), MySizeF(40, 10), 30, 90);
  const auto first = PathPoints(*twice.Child(1));
  const MyPointF firstOrigin = twice.Child(2)->origin;
  // The same placement again must give the same points. A child worked out from its last position
  // instead of its place in the parent's square would drift with each call.
  twice.Place(MyPointF(30.0f, 20.0f), MySizeF(40, 10), 30, 90);
  const auto second = PathPoints(*twice.Child(1));
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_FLOAT_EQ(first[i].X, second[i].X);
    EXPECT_FLOAT_EQ(first[i].Y, second[i].Y);
  }
  EXPECT_FLOAT_EQ(twice.Child(2)->origin.x, firstOrigin.x);
  EXPECT_FLOAT_EQ(twice.Child(2)->origin.y, firstOrigin.y);

  CArrowFigure again;
  again.shapeAngle = 0;
  again.SetBounds(MyRectF(0, 0, 16, 16));
  // Takes no arguments and works from what SetBounds stored: the rectangle 0 to 16 becomes the
  // centre (8, 8) and a size of 16.
  again.PlaceAgain();
  EXPECT_FLOAT_EQ(again.origin.x, 8);
  EXPECT_FLOAT_EQ(again.origin.y, 8);
  EXPECT_FLOAT_EQ(again.size.width, 16);
  ExpectBounds(again, 0, 0, 16, 16, "placed again");
}

// The child's centre in the unit square is (0.875, 0.5), so x = 80 + 0.875 * 40 = 115. A quarter
// turn moves that centre to (0.5, 0.875), so y = 90 + 0.875 * 20 = 107.5. The size is taken before
// the turn, 0.25 * 40 by 0.5 * 20, and is 10 by 10 in both cases.
TEST(FigurePlacementTest, ChildLaidOutInTheParentsSquare) {
  const struct {
    float shapeAngle, x, y, angle;
  } cases[] = {{0, 115, 100, 0}, {90, 100, 107.5f, 90}};
  for (const auto& c : cases) {
    CFigure parent;
    auto* child = new CRectangleFigure;
    parent.AddChild(child);
    child->SetBounds(MyRectF(0.75f, 0.25f, 1, 0.75f));
    parent.Place(MyPointF(100.0f, 100.0f), MySizeF(40, 20), 0, c.shapeAngle);
    EXPECT_NEAR(child->origin.x, c.x, 1e-4) << c.shapeAngle;
    EXPECT_NEAR(child->origin.y, c.y, 1e-4) << c.shapeAngle;
    EXPECT_FLOAT_EQ(child->size.width, 10);
    EXPECT_FLOAT_EQ(child->size.height, 10);
    EXPECT_FLOAT_EQ(child->angle, c.angle);
  }
}

TEST(FigureCopyTest, CloneAndBrushClones) {
  C2ArrowFigure arrow;
  arrow.Place(MyPointF(20.0f, 20.0f), MySizeF(30, 10), 0, 0);
  arrow.SetBrush(new Gdiplus::SolidBrush(Gdiplus::Color(0xFF0000FF)));
  arrow.SetPen(new Gdiplus::Pen(Gdiplus::Color(0xFF000000), 1));
  std::unique_ptr<CFigure> clone(arrow.Clone());
  // A clone is a plain CFigure whatever it was made from: it keeps the outlines and the placed
  // children but neither the class nor the brush and pen.
  EXPECT_EQ(typeid(*clone), typeid(CFigure));
  EXPECT_FALSE(clone->brush);
  EXPECT_FALSE(clone->pen);
  ASSERT_EQ(clone->ChildCount(), 3);
  EXPECT_EQ(PathPoints(*clone->Child(1)).size(), PathPoints(*arrow.Child(1)).size());
  EXPECT_FLOAT_EQ(clone->Child(2)->origin.x, arrow.Child(2)->origin.x);

  // Two children and a grandchild: three clones, each owned by its figure.
  CFigure root;
  auto* a = new CFigure;
  auto* b = new CFigure;
  auto* grand = new CFigure;
  root.AddChild(a);
  root.AddChild(b);
  a->AddChild(grand);
  auto* brush = new Gdiplus::SolidBrush(Gdiplus::Color(0xFF00FF00));
  // The root takes over the very brush passed in and every figure below gets its own clone. Four
  // distinct pointers matter because each figure deletes the brush it holds, so a shared one would
  // be deleted twice.
  root.SetBrushAll(brush);
  EXPECT_EQ(root.brush.Get(), brush);
  std::set<Gdiplus::Brush*> distinct{root.brush.Get(), a->brush.Get(), b->brush.Get(), grand->brush.Get()};
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_EQ(distinct.count(nullptr), 0u);
  // Replacing a brush deletes the one held before (the sanitizer build reports a leak otherwise).
  for (int i = 0; i < 3; ++i) root.SetFadeBrush(0xFF102030);
}

TEST(GlyphShapeTest, OutlinesOfTheGlyphClasses) {
  const MyPointF unitCentre(0.5f, 0.5f);
  const MySizeF unit(1, 1);
  CReverseLFigure reverseL;
  reverseL.Place(unitCentre, unit, 0, 0);
  ExpectPoints(reverseL, {{0.8f, 0.8f}, {0.2293f, 0.8f}, {0.2293f, 0.7f}, {0.6586f, 0.7f},
                          {0.6586f, 0.2707f}, {0.7586f, 0.2707f}, {0.7586f, 0.8414f}},
               1e-3f);

  // The bars reach from 0.025 to 0.975 and are 0.05 thick round the middle, which puts their edges
  // at 0.475 and 0.525. The minus below is the horizontal bar alone.
  CPlusFigure plus;
  plus.Place(unitCentre, unit, 0, 0);
  const auto plusPoints = PathPoints(plus);
  ASSERT_EQ(plusPoints.size(), 12u);
  EXPECT_NEAR(plusPoints[0].X, 0.025, 1e-6);
  EXPECT_NEAR(plusPoints[0].Y, 0.475, 1e-6);
  ExpectBounds(plus, 0.025f, 0.025f, 0.975f, 0.975f, "plus");

  CMinusFigure minus;
  minus.Place(unitCentre, unit, 0, 0);
  ExpectPoints(minus, {{0.025f, 0.475f}, {0.975f, 0.475f}, {0.975f, 0.525f}, {0.025f, 0.525f}});

  CTriangleFigure triangle;
  triangle.Place(MyPointF(10.0f, 10.0f), MySizeF(10, 10), 0, 0);
  ExpectPoints(triangle, {{15, 10}, {5, 15}, {5, 5}});

  // The corner percentage is truncated: 0.105 draws as 10 per cent.
  CRoundRectFigure round;
  round.cornerRatio = 0.105f;
  round.Place(unitCentre, unit, 0, 0);
  // The expected outline is built with the path's own AddRoundRect, so the test depends on the
  // percentage passed and not on how corners are approximated.
  CMyPath tenPercent;
  tenPercent.AddRoundRect(0, 0, 1, 1, 10);
  ASSERT_EQ(round.path.GetPointCount(), tenPercent.GetPointCount());
  for (int i = 0; i < tenPercent.GetPointCount(); ++i) {
    EXPECT_NEAR(round.path.Points()[i].X, tenPercent.Points()[i].X, 1e-6);
    EXPECT_NEAR(round.path.Points()[i].Y, tenPercent.Points()[i].Y, 1e-6);
  }
}

// The parts are checked at full scale. For the double arrow, 100 by 20, each head takes a quarter
// of the length and half of the height, and the shaft is the middle half at a fifth of the height:
// 4 pixels, from 48 to 52.
TEST(GlyphShapeTest, CompositeGlyphsPlaceTheirParts) {
  C2ArrowFigure arrow;
  arrow.Place(MyPointF(50.0f, 50.0f), MySizeF(100, 20), 0, 0);
  EXPECT_EQ(arrow.path.GetPointCount(), 0);
  ExpectBounds(*arrow.Child(0), 0, 45, 25, 55, "left head");
  EXPECT_NEAR(PathPoints(*arrow.Child(0))[0].X, 0, 1e-4);  // the tip
  EXPECT_NEAR(PathPoints(*arrow.Child(0))[0].Y, 50, 1e-4);
  ExpectBounds(*arrow.Child(2), 25, 48, 75, 52, "shaft");
  ExpectBounds(*arrow.Child(1), 75, 45, 100, 55, "right head");
  EXPECT_NEAR(PathPoints(*arrow.Child(1))[0].X, 100, 1e-4);

  C4ArrowHeadFig heads;
  // The second round repeats the placement to show that it reuses the four heads instead of adding
  // more.
  for (int round = 0; round < 2; ++round) {
    heads.Place(MyPointF(50.0f, 50.0f), MySizeF(100, 100), 0, 0);
    ASSERT_EQ(heads.ChildCount(), 4);
    // Each row holds the head's centre and then its tip, in the order right, bottom, left, top.
    // The tips touch the edges of the 100 by 100 box.
    const float expected[4][4] = {{85, 50, 100, 50}, {50, 85, 50, 100}, {15, 50, 0, 50}, {50, 15, 50, 0}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(heads.Child(k)->origin.x, expected[k][0], 1e-3) << k;
      EXPECT_NEAR(heads.Child(k)->origin.y, expected[k][1], 1e-3) << k;
      EXPECT_NEAR(PathPoints(*heads.Child(k))[0].X, expected[k][2], 1e-3) << "tip " << k;
      EXPECT_NEAR(PathPoints(*heads.Child(k))[0].Y, expected[k][3], 1e-3) << "tip " << k;
    }
  }

  CDialFigure dial;
  dial.Place(MyPointF(20.0f, 20.0f), MySizeF(40, 40), 0, 0);
  // The handle's centre lies 0.35 of the dial's width from the middle: 20 + 0.35 * 40 = 34. It is
  // a tenth of the width across, 4 pixels, hence 32 to 36 below.
  EXPECT_NEAR(dial.Child(0)->origin.x, 34, 1e-4);
  EXPECT_NEAR(dial.Child(0)->origin.y, 20, 1e-4);
  EXPECT_NEAR(dial.Child(0)->size.width, 4, 1e-4);
  ExpectBounds(*dial.Child(0), 32, 18, 36, 22, "handle");
  dial.Place(MyPointF(20.0f, 20.0f), MySizeF(40, 40), 0, 90);  // the handle goes to the bottom
  EXPECT_NEAR(dial.Child(0)->origin.x, 20, 1e-4);
  EXPECT_NEAR(dial.Child(0)->origin.y, 34, 1e-4);

  // The first angle is the middle of the slice, not its start: 45 with a sweep of 90 covers 0 to
  // 90. As y grows downwards, that is the lower right quarter, with radius 5.
  CPieFigure pie(45, 90, MyPointF(10.0f, 10.0f), MySizeF(10, 10));
  ExpectBounds(pie, 10, 10, 15, 15, "quarter pie, lower right");
}

TEST(GlyphPaintTest, FillsRimsAndFadesOnPixels) {
  WidgetCanvas canvas(200, 60);
  {
    Gdiplus::Graphics g(canvas.dc);
    // A double arrow's own path is empty: Fill alone draws nothing, FillAll draws its parts.
    C2ArrowFigure arrow;
    // The arrow covers x 10 to 90, with heads 20 long and a shaft from y = 13 to 17, which is
    // where the sample points below come from.
    arrow.Place(MyPointF(50.0f, 15.0f), MySizeF(80, 20), 0, 0);
    arrow.SetBrushAll(new Gdiplus::SolidBrush(Gdiplus::Color(0xFF000000)));
    arrow.Fill(g);
    EXPECT_EQ(canvas.Ink(0, 0, 100, 30), 0);
    arrow.FillAll(g);
    EXPECT_FALSE(canvas.IsWhite(15, 15));  // left head
    EXPECT_FALSE(canvas.IsWhite(50, 15));  // shaft
    EXPECT_FALSE(canvas.IsWhite(85, 15));  // right head
    EXPECT_TRUE(canvas.IsWhite(50, 9));    // above the shaft, between the heads

    // The dial's rim runs from white at the top left to black at the bottom right.
    CDialFigure dial;
    dial.Place(MyPointF(140.0f, 30.0f), MySizeF(50, 50), 0, 0);
    dial.SetRimGradient();
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    dial.DrawRims(g);
    // The rim has radius 25 round (140, 30), so its diagonal points lie 17.7 from the centre along
    // each axis, near (157.7, 47.7) and (122.3, 12.3). The boxes surround these; in the light one
    // even the darkest pixel must stay above 200.
    EXPECT_LT(Darkest(canvas, 154, 44, 160, 50), 90);   // lower right of the rim: dark
    EXPECT_GT(Darkest(canvas, 120, 10, 126, 16), 200);  // upper left: light
    EXPECT_FALSE(canvas.IsWhite(165, 30));           // the handle's rim

    // A faded arrow: opaque at its point, nearly clear at its tail.
    CArrowFigure faded;
    // Moves the drawing down by 40, so the arrow centred on y = 8 appears at y = 48 on the canvas
    // and spans x 0 to 80.
    g.TranslateTransform(0, 40);
    faded.DrawFaded(g, MyPointF(40.0f, 8.0f), MySizeF(80, 12), 0xFF0000FF);
  }
  // Blue has no red and the white canvas has 255, so the red value shows how much of the canvas
  // comes through: little near the tip, nearly all at the tail.
  EXPECT_LT(GetRValue(canvas.At(76, 48)), 80);
  EXPECT_GT(GetRValue(canvas.At(2, 48)), 220);
  EXPECT_TRUE(canvas.WritePng("glyph_paint.png"));
}

TEST(GlyphPaintTest, PictureOfEveryGlyphClass) {
  WidgetCanvas canvas(12 * 50, 50);
  {
    Gdiplus::Graphics g(canvas.dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    std::vector<std::unique_ptr<CFigure>> glyphs;
    glyphs.emplace_back(new CArrowFigure);
    glyphs.emplace_back(new CTriangleFigure);
    glyphs.emplace_back(new CRectangleFigure);
    glyphs.emplace_back(new C2ArrowFigure);
    glyphs.emplace_back(new C4ArrowHeadFig);
    glyphs.emplace_back(new CReverseLFigure);
    auto* plus = new CPlusFigure;
    plus->thickness = 0.2f;
    glyphs.emplace_back(plus);
    auto* minus = new CMinusFigure;
    // With the thickness of 0.05 seen in the outline test, the bar would cover about 38 by 2 = 76
    // pixels, fewer than the 100 required at the end. At 0.2 it is 8 pixels thick.
    minus->thickness = 0.2f;
    glyphs.emplace_back(minus);
    auto* capsule = new CRoundRectFigure;
    capsule->cornerRatio = 0.5f;
    glyphs.emplace_back(capsule);
    glyphs.emplace_back(new CDialHandle);
    glyphs.emplace_back(new CDialFigure);
    glyphs.emplace_back(new CPieFigure(45, 90, MyPointF(0.5f, 0.5f), MySizeF(1, 1)));
    for (size_t i = 0; i < glyphs.size(); ++i) {
      CFigure& f = *glyphs[i];
      // Cells are 50 wide and glyphs 40, so a margin of 5 on each side keeps one glyph's ink out
      // of the next cell's count. This also moves the pie, which was constructed in the unit
      // square.
      f.Place(MyPointF(25.0f + 50 * i, 25.0f), MySizeF(40, 40), 0, 0);
      // A new brush for every glyph, because the figure takes ownership of the one it is given.
      f.SetBrushAll(new Gdiplus::SolidBrush(Gdiplus::Color(0xFF3060C0)));
      f.FillAll(g);
      if (auto* dial = dynamic_cast<CDialFigure*>(&f)) {
        dial->SetRimGradient();
        dial->DrawRims(g);
      }
    }
  }
  // Every glyph left ink in its own cell.
  for (int i = 0; i < 12; ++i) EXPECT_GT(canvas.Ink(50 * i, 0, 50 * i + 50, 50), 100) << i;
  EXPECT_TRUE(canvas.WritePng("glyph_classes.png"));
}
