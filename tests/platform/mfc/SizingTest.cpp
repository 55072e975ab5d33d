/*
 * Sends WM_SIZING directly to a window and checks the rectangle behind lParam, which a handler
 * changes in place. One window class snaps the width through its message map; a plain CWnd has no
 * handler and must leave the rectangle as it was.
 */
#include <gtest/gtest.h>

#include "MfcTestSupport.h"
#include "platform/mfc/Wnd.h"

namespace {

// Keeps its width a multiple of 50 while it is sized, by the edge being dragged.
class CSnappingWnd : public CWnd {
 public:
  UINT m_side = 0;

 protected:
  void OnSizing(UINT side, LPRECT rect) {
    CWnd::OnSizing(side, rect);
    m_side = side;
    // Integer division rounds down to a multiple of 50: 137 - 10 = 127 gives 100, and a width
    // below 50 gives 0.
    const int width = (rect->right - rect->left) / 50 * 50;
    // The edge opposite the dragged one stays put: dragging the left side moves left to 137 - 100
    // = 37. Any other side, top and bottom included, moves right.
    if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT)
      rect->left = rect->right - width;
    else
      rect->right = rect->left + width;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSnappingWnd, CWnd)
  ON_WM_SIZING()
END_MESSAGE_MAP()

TEST(Sizing, SizingHandlerAdjustsTheProposedRectangle) {
  CSnappingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"snap", WS_POPUP | WS_THICKFRAME, 0, 0, 200, 100, nullptr, nullptr));
  RECT proposed{10, 10, 137, 90};
  EXPECT_EQ(wnd.SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&proposed)), TRUE);
  EXPECT_EQ(wnd.m_side, WMSZ_RIGHT);
  EXPECT_EQ(proposed.left, 10);
  EXPECT_EQ(proposed.right, 110);
  proposed = RECT{10, 10, 137, 90};
  wnd.SendMessage(WM_SIZING, WMSZ_BOTTOMLEFT, reinterpret_cast<LPARAM>(&proposed));
  EXPECT_EQ(proposed.left, 37);
  EXPECT_EQ(proposed.right, 137);
  wnd.DestroyWindow();
}

TEST(Sizing, WindowsWithoutAHandlerLeaveTheRectangleAlone) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"plain", WS_POPUP | WS_THICKFRAME, 0, 0, 200, 100, nullptr, nullptr));
  RECT proposed{10, 10, 137, 90};
  EXPECT_EQ(wnd.SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&proposed)), TRUE);
  EXPECT_EQ(proposed.right, 137);
  wnd.DestroyWindow();
}

}  // namespace
