// The colour dialog's gradient editor: the fills (inverse-distance mixing inside a polygon, a
// band between two squares, nothing and no undefined colour for degenerate shapes), and the
// canvas driven with the mouse: new nodes in chosen colours, chains closed by clicking the first
// square again, a node shared by two polygons dragged in both, cut, copy and paste, and a
// colour picked from the picture as the dialog's result.
#include <gtest/gtest.h>

#include <map>

#include "panels/ColDlg2.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

using Pixels = std::map<std::pair<int, int>, COLORREF>;

Pixels Fill(std::initializer_list<POINT> vertices, std::initializer_list<COLORREF> colours) {
  Pixels out;
  const std::vector<POINT> v(vertices);
  const std::vector<COLORREF> c(colours);
  CGrad::FillPolygon(v.data(), c.data(), static_cast<int>(v.size()), [&](int x, int y, COLORREF colour) {
    out[{x, y}] = colour;
  });
  return out;
}

TEST(GradFill, APolygonMixesItsCornerColoursByInverseDistance) {
  const Pixels square = Fill({{0, 0}, {40, 0}, {40, 40}, {0, 40}},
                             {RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)});
  ASSERT_FALSE(square.empty());
  // The middle is as far from every corner: an even mix, truncated.
  EXPECT_EQ(square.at({20, 20}), RGB(127, 0, 127));
  // Nearer the red top, redder.
  EXPECT_GT(GetRValue(square.at({20, 5})), GetBValue(square.at({20, 5})));
  // Only pixels inside, the right and bottom edges left out.
  for (const auto& [at, colour] : square) {
    EXPECT_GE(at.first, 0);
    EXPECT_LT(at.first, 40);
    EXPECT_GE(at.second, 0);
    EXPECT_LE(at.second, 40);
  }
}

TEST(GradFill, APixelNextToACornerTakesMostlyThatCornersColour) {
  const Pixels diamond = Fill({{20, 0}, {40, 20}, {20, 40}, {0, 20}},
                              {RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 0)});
  const COLORREF near = diamond.at({1, 20});
  EXPECT_GT(GetRValue(near), 200);
  EXPECT_LT(GetBValue(near), 55);
  EXPECT_EQ(GetRValue(near) + GetBValue(near), 254) << "weights summing to one, each channel truncated";
}

TEST(GradFill, DegenerateShapesPaintNothing) {
  // Every corner on one line: no height.
  EXPECT_TRUE(Fill({{0, 5}, {30, 5}, {60, 5}}, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)}).empty());
  // Fewer than three corners.
  EXPECT_TRUE(Fill({{0, 0}, {30, 30}}, {0, 0}).empty());
  // A band between two squares on one centre has no direction.
  int painted = 0;
  CGrad::FillBand(POINT{50, 50}, RGB(255, 0, 0), POINT{50, 50}, RGB(0, 0, 255), [&](int, int, COLORREF) { ++painted; });
  EXPECT_EQ(painted, 0);
}

TEST(GradFill, ABandRunsTwentyPixelsWideFromOneColourToTheOther) {
  Pixels band;
  CGrad::FillBand(POINT{10, 50}, RGB(255, 0, 0), POINT{110, 50}, RGB(0, 0, 255),
                  [&](int x, int y, COLORREF colour) { band[{x, y}] = colour; });
  ASSERT_FALSE(band.empty());
  int top = 1000, bottom = -1000;
  for (const auto& [at, colour] : band) {
    if (at.first != 60) continue;
    top = std::min(top, at.second);
    bottom = std::max(bottom, at.second);
  }
  // Ten pixels either side of the line; its outline rows are not painted.
  EXPECT_EQ(top, 41);
  EXPECT_EQ(bottom, 59);
  EXPECT_GT(GetRValue(band.at({15, 50})), GetBValue(band.at({15, 50})));
  EXPECT_LT(GetRValue(band.at({105, 50})), GetBValue(band.at({105, 50})));
}

class GradCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    ASSERT_TRUE(m_dialog.Create(CColDlg2::IDD, nullptr));
    m_dialog.m_insertMode = 0;
    m_dialog.ShowWindow(SW_SHOW);
    m_dialog.SelectPage(CColDlg2::kPageGrad);
    PumpPending();
  }
  void TearDown() override { SetColorDialogHook(nullptr); }
  CGrad& Grad() { return m_dialog.GetGrad(); }
  void Command(UINT id) { Grad().SendMessage(WM_COMMAND, id, 0); }
  void Click(POINT at, UINT flags = MK_LBUTTON) {
    Grad().SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(at.x, at.y));
    Grad().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  void DoubleClick(POINT at) {
    Click(at);
    Grad().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  // Every colour dialog the canvas opens answers with the next colour (0xFFFFFFFF: cancel).
  void AnswerColours(std::vector<COLORREF> colours) {
    m_answers = std::move(colours);
    SetColorDialogHook([this](const ColorDialogRequest& request, ColorDialogAnswer* answer) {
      m_asked.push_back(request.color);
      if (m_answers.empty()) return false;
      const COLORREF next = m_answers.front();
      m_answers.erase(m_answers.begin());
      if (next == 0xFFFFFFFF) return false;
      answer->color = next;
      return true;
    });
  }
  int Squares() {
    int n = 0;
    for (const CGrad::CPolygon& polygon : Grad().Polygons()) n += static_cast<int>(polygon.GetSize());
    return n;
  }

  CWinApp m_app{u"Quorvane"};
  CColDlg2 m_dialog;
  std::vector<COLORREF> m_answers;
  std::vector<COLORREF> m_asked;
};

TEST_F(GradCanvas, TheGradPageShowsTheCanvasWithItsToolBarAndStartsWithNewNodes) {
  EXPECT_EQ(m_dialog.GetPage(), CColDlg2::kPageGrad);
  EXPECT_TRUE(Grad().IsWindowVisible());
  EXPECT_FALSE(m_dialog.m_palette.IsWindowVisible());
  HWND lower = ::GetDlgItem(m_dialog.GetSafeHwnd(), CColDlg2::IDC_HSCROLL);
  ASSERT_NE(lower, nullptr);
  EXPECT_TRUE(::IsWindowVisible(lower));
  EXPECT_EQ(Grad().ToolBar().GetToolBarCtrl().GetButtonCount(), 8);
  EXPECT_EQ(Grad().GetTool(), CGrad::kNewNode);
  // Back on a list page the canvas and its lower bar hide again.
  m_dialog.SelectPage(CColDlg2::kPageSafe);
  EXPECT_FALSE(Grad().IsWindowVisible());
  EXPECT_FALSE(::IsWindowVisible(lower));
}

TEST_F(GradCanvas, ChainsOfNewNodesCloseWhenTheFirstIsClickedAgainAndPaintBetweenTheirColours) {
  // Three new nodes, each coloured in the colour dialog; the third dialog is cancelled and
  // that node stays black.
  AnswerColours({RGB(255, 0, 0), RGB(0, 0, 255), 0xFFFFFFFF});
  const POINT a{60, 60}, b{200, 60}, c{130, 150};
  for (POINT p : {a, b, c}) Click(p);
  ASSERT_EQ(Grad().Polygons().GetSize(), 3);
  EXPECT_EQ(Grad().Polygons()[0][0].color, RGB(255, 0, 0));
  EXPECT_EQ(Grad().Polygons()[1][0].color, RGB(0, 0, 255));
  EXPECT_EQ(Grad().Polygons()[2][0].color, RGB(0, 0, 0));
  // A click on a node in the new-node tool makes no node.
  Click(a);
  EXPECT_EQ(Squares(), 3);

  // Connect a, b, c and a again, then double-click: a closed triangle of three copies.
  Command(CGrad::kCmdConnect);
  for (POINT p : {a, b, c, a}) Click(p);
  Grad().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(a.x, a.y));
  ASSERT_EQ(Grad().Polygons().GetSize(), 4);
  const CGrad::CPolygon& triangle = Grad().Polygons()[3];
  EXPECT_EQ(triangle.GetSize(), 3);
  EXPECT_EQ(triangle.closed, 1);
  EXPECT_EQ(Grad().GetTool(), CGrad::kSelect);
  // A chain of two different nodes stays an open band.
  Command(CGrad::kCmdConnect);
  for (POINT p : {a, b}) Click(p);
  Grad().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(b.x, b.y));
  EXPECT_EQ(Grad().Polygons()[4].closed, 0);
  EXPECT_EQ(Grad().Polygons()[4].GetSize(), 2);

  // The painted picture mixes red and blue inside the triangle.
  std::map<std::pair<int, int>, COLORREF> painted;
  Grad().PaintDrawing([&](int x, int y, COLORREF colour) { painted[{x, y}] = colour; });
  const COLORREF inside = painted.at({130, 90});
  EXPECT_GT(GetRValue(inside), 0);
  EXPECT_GT(GetBValue(inside), 0);
  Grad().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  PumpPending();
}

TEST_F(GradCanvas, ANodeSharedByTwoPolygonsMovesInBothAndPastedNodesAreNewOnes) {
  AnswerColours({RGB(0, 200, 0), RGB(200, 0, 0)});
  const POINT a{60, 60}, b{200, 60};
  Click(a);
  Click(b);
  Command(CGrad::kCmdConnect);
  for (POINT p : {a, b}) Click(p);
  Grad().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(b.x, b.y));
  const int idA = Grad().Polygons()[0][0].id;

  // Grabbed by its border and dragged: every copy of node a moves by the drag.
  Command(CGrad::kCmdSelect);
  const POINT border{a.x - 8, a.y};
  Grad().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border.x, border.y));
  Grad().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border.x + 30, border.y + 40));
  Grad().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(border.x + 30, border.y + 40));
  int moved = 0;
  for (const CGrad::CPolygon& polygon : Grad().Polygons())
    for (const CGrad::CColRect& square : polygon)
      if (square.id == idA) {
        EXPECT_EQ(square.Center().x, a.x + 30);
        EXPECT_EQ(square.Center().y, a.y + 40);
        ++moved;
      }
  EXPECT_EQ(moved, 2);

  // A plain click selects every copy of node b; copy and paste make one new node 40 pixels
  // right and down with a new id; Ctrl adds node a; cut takes both out of every polygon.
  Click(b);
  Command(CGrad::kCmdCopy);
  ASSERT_EQ(Grad().CopyBuffer().GetSize(), 2) << "both copies of b";
  const int before = static_cast<int>(Grad().Polygons().GetSize());
  Command(CGrad::kCmdPaste);
  ASSERT_EQ(static_cast<int>(Grad().Polygons().GetSize()), before + 2);
  const CGrad::CColRect& pasted = Grad().Polygons()[before][0];
  EXPECT_EQ(pasted.Center().x, b.x + 40);
  EXPECT_EQ(pasted.Center().y, b.y + 40);
  EXPECT_EQ(pasted.color, RGB(200, 0, 0));
  EXPECT_NE(pasted.id, Grad().Polygons()[1][0].id);
  Command(CGrad::kCmdSelect);
  Click(POINT{a.x + 30, a.y + 40}, MK_LBUTTON | MK_CONTROL);
  Click(b, MK_LBUTTON | MK_CONTROL);
  Command(CGrad::kCmdCut);
  EXPECT_EQ(static_cast<int>(Grad().Polygons().GetSize()), 2) << "only the pasted nodes are left";

  // A line of the vertical bar scrolls the canvas by 20 pixels.
  m_dialog.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Grad().m_scrollY, 20);
}

TEST_F(GradCanvas, APickedColourOfThePictureIsTheDialogsResult) {
  m_dialog.m_format = CColDlg2::kRgb;
  m_dialog.m_prefixMode = 1;
  Command(CGrad::kCmdPickUp);
  EXPECT_EQ(Grad().GetTool(), CGrad::kPickUp);
  // Cancelled: no result, the dialog stays.
  AnswerColours({0xFFFFFFFF, RGB(12, 34, 56)});
  Click(POINT{30, 120});
  EXPECT_EQ(m_dialog.m_resultCode, -1);
  Click(POINT{30, 120});
  EXPECT_EQ(m_dialog.m_resultCode, 1);
  EXPECT_EQ(m_dialog.m_result, CString(u"rgb(12,34,56)"));
  EXPECT_FALSE(m_dialog.IsWindowVisible());
  // The name notation has nothing to give on this page.
  m_dialog.m_format = CColDlg2::kName;
  m_dialog.BuildResultText();
  EXPECT_EQ(m_dialog.m_result, CString());
  // Closing put the canvas back to the pick-up tool.
  Command(CGrad::kCmdNewNode);
  m_dialog.CloseDialog();
  EXPECT_EQ(Grad().GetTool(), CGrad::kPickUp);
}

}  // namespace
