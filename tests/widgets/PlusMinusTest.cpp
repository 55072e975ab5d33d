// The plus/minus pop-up: the faces' geometry, the codes a click posts, and the faces on pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>

#include "platform/display/WindowCapture.h"

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/OwnerWindow.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyA_PlusMinus.h"
#include "widgets/MyMemDC.h"

TEST(PlusMinusTest, FacesAndWhatAClickMeans) {
  CMyA_PlusMinus pair;
  pair.Create(0, 0, 30, 15, nullptr);
  ASSERT_EQ(pair.children.GetSize(), 2);
  const CMyRect& plus = *pair.children[0].area;
  const CMyRect& minus = *pair.children[1].area;
  EXPECT_EQ(plus, CMyRect(1, 1, 14, 14));
  EXPECT_EQ(minus, CMyRect(16, 1, 28, 13));
  const struct {
    POINT p;
    BOOL onPlus;
  } cases[] = {{{14, 14}, TRUE}, {{1, 1}, TRUE}, {{7, 7}, TRUE}, {{15, 7}, FALSE}, {{0, 0}, FALSE}, {{20, 7}, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(pair.IsOnPlus(c.p), c.onPlus) << c.p.x << "," << c.p.y;
}

TEST(PlusMinusTest, PopupPostsToItsPanel) {
  OwnerWindow owner;
  CWnd panel;
  panel.Attach(owner.hwnd);
  CMyAreaPop pop;
  ASSERT_TRUE(pop.CreatePop(CMyRect(0, 0, 30, 15), &panel));
  pop.owner = &panel;
  EXPECT_FALSE(::IsWindowVisible(pop.GetSafeHwnd()));
  ::SendMessageW(pop.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(14, 14));
  ::SendMessageW(pop.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 7));
  ::SendMessageW(pop.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{57, 58, 58}));
  pop.owner = nullptr;  // without a panel a click posts nothing
  ::SendMessageW(pop.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(owner.TakeCodes().empty());
  // Shown without activation, it paints its faces through the double buffer.
  ::ShowWindow(pop.GetSafeHwnd(), SW_SHOWNA);
  ::UpdateWindow(pop.GetSafeHwnd());
  cairo_surface_t* picture = CaptureWindow(pop.GetSafeHwnd());
  ASSERT_NE(picture, nullptr);
  auto at = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(picture) + x * 4);
  };
  EXPECT_GT(at(3, 11) & 0xFF, (at(3, 11) >> 16 & 0xFF) + 60u);   // the blue plus face
  EXPECT_GT(at(18, 10) >> 16 & 0xFF, (at(18, 10) & 0xFF) + 60u);  // the red minus face
  cairo_surface_destroy(picture);
  pop.DestroyWindow();
  panel.Detach();
}

TEST(PlusMinusTest, FacesOnPixels) {
  CMyA_PlusMinus pair;
  pair.Create(0, 0, 30, 15, nullptr);
  WidgetCanvas canvas(31, 16);
  {
    CMyMemDC buffer(canvas.dc, SIZE{31, 16});
    pair.Draw(buffer.GetGraphics());
  }
  const COLORREF plusFace = canvas.At(3, 11), minusFace = canvas.At(18, 10);
  EXPECT_GT(GetBValue(plusFace), GetRValue(plusFace) + 60);    // blue towards the bottom
  EXPECT_GT(GetRValue(minusFace), GetBValue(minusFace) + 60);  // red
  EXPECT_EQ(canvas.At(7, 7), RGB(255, 255, 255));              // the white plus in the middle
  EXPECT_EQ(canvas.At(22, 7), RGB(255, 255, 255));             // the white minus
  EXPECT_EQ(canvas.At(22, 4) == RGB(255, 255, 255), false);    // above the minus bar: the face
  EXPECT_EQ(canvas.At(15, 7), RGB(255, 255, 255));             // the gap between the faces
  EXPECT_TRUE(canvas.WritePng("plus_minus.png"));
}
