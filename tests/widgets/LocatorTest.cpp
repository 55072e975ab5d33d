// The position locators: percentages of the free point, the keyword cells, and both on pixels.
#include <gtest/gtest.h>

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/OwnerWindow.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyA_Locator.h"

namespace {

void Click(CMyArea& area, HWND owner, UINT message, int x, int y) {
  area.DispatchMouse(owner, message, 0, MAKELPARAM(x, y), x, y);
}

}  // namespace

TEST(LocatorTest, FreePointAsPercentages) {
  OwnerWindow owner;
  CMyA_Locator free;
  free.Create(3, 119, 103, 219, nullptr);
  free.SetOwnerWnd(owner.hwnd);
  Click(free, owner.hwnd, WM_LBUTTONDOWN, 28, 159);
  EXPECT_EQ(free.pos.x, 25);
  EXPECT_EQ(free.pos.y, 40);
  EXPECT_EQ(free.GetPositionText(), CString(u"at 25% 40%"));
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{61}));
  Click(free, owner.hwnd, WM_LBUTTONDOWN, 103, 219);  // the right and bottom edge pixels
  EXPECT_EQ(free.GetPositionText(), CString(u"at 100% 100%"));
  Click(free, owner.hwnd, WM_MOUSEMOVE, 50, 150);  // moves do nothing
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{61}));

  const struct {
    int width, setX, posX, readX;
  } cases[] = {{100, 33, 33, 33}, {150, 33, 49, 32}, {150, 100, 150, 100}, {30, 50, 15, 50}};
  for (const auto& c : cases) {
    CMyA_Locator locator;
    locator.Create(0, 0, c.width, 100, nullptr);
    locator.SetPercent(c.setX, 67);
    int x = 0, y = 0;
    locator.GetPercent(x, y);
    EXPECT_EQ(locator.pos.x, c.posX) << c.width;
    EXPECT_EQ(x, c.readX) << c.width;
    EXPECT_EQ(y, 67);
  }
}

TEST(LocatorTest, KeywordCells) {
  OwnerWindow owner;
  CMyA_LimLocator keywords;
  keywords.Create(106, 119, 206, 219, nullptr);
  keywords.SetOwnerWnd(owner.hwnd);
  EXPECT_EQ(keywords.GetPositionText(), CString(u"at center center"));
  ASSERT_EQ(keywords.figures.GetSize(), 9);
  const struct {
    int x, column;
  } columns[] = {{106, 0}, {130, 0}, {131, 1}, {180, 1}, {181, 2}, {206, 2}};
  for (const auto& c : columns) EXPECT_EQ(keywords.CellFromPoint(c.x, 169).x, c.column) << c.x;
  Click(keywords, owner.hwnd, WM_LBUTTONDOWN, 190, 125);
  EXPECT_EQ(keywords.selected.x, 2);
  EXPECT_EQ(keywords.selected.y, 0);
  EXPECT_EQ(keywords.GetPositionText(), CString(u"at right top"));
  Click(keywords, owner.hwnd, WM_MOUSEMOVE, 110, 215);
  Click(keywords, owner.hwnd, WM_MOUSEMOVE, 111, 215);
  EXPECT_EQ(keywords.hovered.x, 0);
  EXPECT_EQ(keywords.hovered.y, 2);
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{62, 63, 63}));

  // Cell to mark: centre 0, corners 1..4 clockwise from top-left, edges 5..8 from the left.
  const int table[3][3] = {{1, 5, 4}, {6, 0, 8}, {2, 7, 3}};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) EXPECT_EQ(CMyA_LimLocator::FigureIndex(MyPoint(column, row)), table[column][row]);
}

TEST(LocatorTest, LocatorsOnPixels) {
  CMyA_Locator free;
  free.Create(3, 9, 103, 109, nullptr);
  free.SetPercent(25, 40);
  CMyA_LimLocator keywords;
  keywords.Create(106, 9, 206, 109, nullptr);
  keywords.selected = MyPoint(2, 0);
  keywords.hovered = MyPoint(0, 2);
  WidgetCanvas canvas(210, 115);
  {
    Gdiplus::Graphics g(canvas.dc);
    free.DrawSelf(&g);
    keywords.DrawSelf(&g);
  }
  // The cross is centred on (28, 49); the frame runs round the square.
  EXPECT_GT(canvas.Ink(23, 44, 34, 55), 10);
  EXPECT_EQ(canvas.Ink(40, 60, 90, 100), 0);
  EXPECT_FALSE(canvas.IsWhite(3, 60));
  // The selected top-right quarter disc is blue, the hovered bottom-left one light blue, the
  // centre disc the plain mark grey.
  const COLORREF selected = canvas.At(202, 13), hovered = canvas.At(110, 105), centre = canvas.At(156, 59);
  EXPECT_EQ(selected, RGB(0x64, 0x64, 0xFF));
  EXPECT_EQ(hovered, RGB(0xC8, 0xC8, 0xFF));
  EXPECT_EQ(centre, RGB(0xF0, 0xF0, 0xF0));
  EXPECT_TRUE(canvas.IsWhite(130, 40));  // between the marks
  EXPECT_TRUE(canvas.WritePng("position_locators.png"));
}
