// The tree list of the CSS trace: rows in one flat list in display order with their tree of
// parents and children, opening and closing, the marker faces, row heights that grow with
// their texts, pixel scrolling with the header following, presses on the triangles, and column
// resizing from the header.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/base/Utf.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "text/StrArray.h"
#include "windows/StyleAppliedView.h"
#include "windows/TreeList.h"

namespace {

int PumpPending(int limit = 1000) {
  int count = 0;
  MSG msg{};
  while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) break;
    ++count;
  }
  return count;
}

std::vector<std::u16string> FlatTexts(const CTreeList& list) {
  std::vector<std::u16string> texts;
  for (const CTLRowPtr& row : list.m_rows) texts.push_back(row->m_treeCell.GetText().GetString());
  return texts;
}

int MarkerFace(CTLRow* row) {
  for (INT_PTR i = 0; i < row->m_treeCell.m_head.children.GetSize(); ++i) {
    auto* area = static_cast<CTButtonArea*>(row->m_treeCell.m_head.children[i].area);
    if (area->kind == CTButtonArea::kMarker) return static_cast<CTreeCheckButton*>(area)->face;
  }
  return -1;
}

// A top-level window holding one style-applied view, as the analysis window's middle pane does.
class TreeListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 300, nullptr,
                              nullptr));
    view = new CStyleAppliedView();  // a view goes with its window
    ASSERT_TRUE(view->Create(&host, CRect(0, 0, 400, 280), 2));
    view->ShowWindow(SW_SHOW);
    view->MoveWindow(0, 0, 400, 280, TRUE);
    PumpPending();
  }
  void TearDown() override { host.DestroyWindow(); }
  CTreeList& List() { return view->GetTreeList(); }
  // Five property rows of three rule rows each under the top row.
  void Fill() {
    CTLRow* top = List().AddRow(nullptr, u"影響するスタイル値", CStrArray(u"当要素名：P", u"SourceIdx = 4"), TRUE);
    top->m_expanded = 1;
    for (int p = 0; p < 5; ++p) {
      CTLRow* property = List().AddRow(top, (u"property" + std::u16string(1, u'0' + p)).c_str(), CStrArray(u""), TRUE);
      for (int r = 0; r < 3; ++r) List().AddRow(property, u"red", CStrArray(u"p", u"color: red", u"a.css"), TRUE);
    }
  }
  void Press(int x, int y) {
    MSG msg{};
    msg.hwnd = List().GetSafeHwnd();
    msg.message = WM_LBUTTONDOWN;
    msg.wParam = MK_LBUTTON;
    msg.lParam = MAKELPARAM(x, y);
    List().PreTranslateMessage(&msg);
  }

  CWnd host;
  CStyleAppliedView* view = nullptr;
};

}  // namespace

TEST(TreeListRows, ChildrenFollowTheirParentInTheFlatListAndHideWithIt) {
  CTreeList list;  // no window: rows need none
  CTLRow* top = list.AddRow(nullptr, u"top", CStrArray(u"a"), TRUE);
  CTLRow* a = list.AddRow(top, u"a", CStrArray(u""), TRUE);
  CTLRow* b = list.AddRow(top, u"b", CStrArray(u""), TRUE);
  CTLRow* a1 = list.AddRow(a, u"a1", CStrArray(u""), TRUE);
  CTLRow* a2 = list.AddRow(a, u"a2", CStrArray(u""), TRUE);
  EXPECT_EQ(FlatTexts(list), (std::vector<std::u16string>{u"top", u"a", u"a1", u"a2", u"b"}));
  EXPECT_EQ(a1->Depth(), 2);
  EXPECT_EQ(a1->Indent(), 20);

  struct Case {
    CTLRow* row;
    int state;
    bool hidden;
  };
  // Everything new is collapsed.
  for (const Case& c : {Case{top, 1, false}, Case{a, 1, true}, Case{a1, 3, true}, Case{b, 3, true}}) {
    EXPECT_EQ(c.row->GetButtonState(), c.state) << Utf16ToUtf8(c.row->m_treeCell.GetText().GetString());
    EXPECT_EQ(c.row->IsHidden(), c.hidden);
  }
  top->m_expanded = 1;
  EXPECT_FALSE(a->IsHidden());
  EXPECT_TRUE(a1->IsHidden()) << "its own parent is still collapsed";
  EXPECT_EQ(top->GetButtonState(), 2);
  EXPECT_EQ(list.m_rows.ShownHeight(), 3 * list.m_defaultRowHeight);

  // A sibling goes right after its row, in the flat list and among the parent's children.
  CTLRow* between = a->AddSiblingAfter();
  between->m_treeCell.SetText(u"between");
  EXPECT_EQ(FlatTexts(list), (std::vector<std::u16string>{u"top", u"a", u"between", u"a1", u"a2", u"b"}))
      << "the flat list puts it right after the row itself";
  EXPECT_EQ(top->m_children, (CTLRowRefs{a, between, b}));

  // Deleting a row takes its children with it.
  a->Delete();
  EXPECT_EQ(FlatTexts(list), (std::vector<std::u16string>{u"top", u"between", u"b"}));
  EXPECT_EQ(top->m_children, (CTLRowRefs{between, b}));
  (void)a2;

  // A row of another list is not in this one: nothing is made after it.
  CTreeList other;
  CTLRow* foreign = other.AddRow(nullptr, u"x", CStrArray(u""), TRUE);
  EXPECT_EQ(list.m_rows.InsertAfter(foreign), nullptr);
  EXPECT_EQ(list.m_rows.size(), 3u);

  // Markers: a new row shows the glossy ball; SetMark turns it to the grey-to-black one.
  EXPECT_EQ(MarkerFace(b), 1);
  b->SetMark();
  EXPECT_EQ(MarkerFace(b), 2);
  EXPECT_EQ(MarkerFace(top), 1);

  list.DeleteFirstRow();
  EXPECT_TRUE(list.m_rows.empty());
}

TEST_F(TreeListWindow, RowsGrowWithTheirTallestTextAndNeverShrink) {
  CTLRow* row = List().AddRow(nullptr, u"top", CStrArray(u"one"), TRUE);
  const int oneLine = row->m_height;
  EXPECT_EQ(oneLine, 20) << "the style-applied view's rows start 20 pixels high";
  row->m_cells.SetCells(CStrArray(u"", u"color: red;\r\nmargin: 0;\r\nwidth: 10px"));
  const int threeLines = row->m_height;
  EXPECT_GT(threeLines, oneLine);
  EXPECT_EQ(row->m_cells.size(), 2u);
  row->m_cells.SetCells(CStrArray(u"short"));
  EXPECT_EQ(row->m_height, threeLines) << "a shorter text keeps the row as tall";
  EXPECT_EQ(row->m_cells.size(), 1u) << "extra cells go";
}

TEST_F(TreeListWindow, EachTextKeepsItsOwnHeightWhenTextsRepeat) {
  // Texts of one length with one and four lines, each given twice in turn: a height kept for
  // a text must never answer for another.
  const CString oneLine(u"abcdefghijklmnopqrstuv"), fourLines(u"a: 1;\r\nb: 2;\r\nc: 3;\r\nd");
  ASSERT_EQ(oneLine.GetLength(), fourLines.GetLength());
  std::vector<int> heights;
  for (int round = 0; round < 2; ++round)
    for (const CString* text : {&oneLine, &fourLines}) {
      CTLRow* row = List().AddRow(nullptr, u"row", CStrArray(u"", *text), TRUE);
      heights.push_back(row->m_height);
    }
  EXPECT_GT(heights[1], heights[0]) << "four lines stand taller than one";
  EXPECT_EQ(heights[2], heights[0]);
  EXPECT_EQ(heights[3], heights[1]);
  EXPECT_EQ(List().TextHeight(fourLines), heights[1]);
}

TEST_F(TreeListWindow, ScrollingMovesByPixelsAndTheHeaderFollowsTheHorizontalOffset) {
  Fill();
  // Every property open: 1 + 5 + 15 rows of 20 pixels.
  for (CTLRowPtr& row : List().m_rows) row->m_expanded = 1;
  CIntArray widths;
  widths.ParseList(u"300,300,300,300");  // 1200 pixels of content in a 400-pixel view
  view->SetColumnWidths(widths);
  List().RecalcLayout();
  EXPECT_EQ(List().m_contentHeight, 21 * 20);
  EXPECT_EQ(List().m_contentWidth, 1200);

  List().SendMessage(WM_HSCROLL, SB_RIGHT);
  PumpPending();
  const int right = List().HorizontalOffset();
  EXPECT_EQ(right, 1200 - List().m_clientRect.Width()) << "the right end of the content meets the window's edge";
  CRect header;
  view->GetHeader().GetWindowRect(&header);
  view->ScreenToClient(&header);
  EXPECT_EQ(header.left, view->GetHeaderLeft() - right);
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(header.right, client.right) << "the header keeps reaching the view's right edge";

  List().SendMessage(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(List().HorizontalOffset(), right - 30);
  List().SendMessage(WM_HSCROLL, SB_LEFT);
  PumpPending();
  view->GetHeader().GetWindowRect(&header);
  view->ScreenToClient(&header);
  EXPECT_EQ(header.left, view->GetHeaderLeft());

  // Lines may go as far as the whole content; a resize brings the end back to the edge.
  for (int i = 0; i < 30; ++i) List().SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(List().VerticalOffset(), List().m_contentHeight);
  view->MoveWindow(0, 0, 400, 250, TRUE);
  PumpPending();
  EXPECT_EQ(List().VerticalOffset(), List().m_contentHeight - List().m_clientRect.Height());
  // Wider than the content: back to the start, header too.
  List().SendMessage(WM_HSCROLL, SB_RIGHT);
  view->MoveWindow(0, 0, 1300, 250, TRUE);
  PumpPending();
  EXPECT_EQ(List().HorizontalOffset(), 0);
  view->GetHeader().GetWindowRect(&header);
  view->ScreenToClient(&header);
  EXPECT_EQ(header.left, view->GetHeaderLeft());
  // Codes the list does not know change nothing.
  const int vertical = List().VerticalOffset();
  List().SendMessage(WM_VSCROLL, SB_ENDSCROLL);
  EXPECT_EQ(List().VerticalOffset(), vertical);
}

TEST_F(TreeListWindow, APressOnATriangleOpensAndClosesItsRowOnly) {
  Fill();
  List().RedrawNow();
  CTLRow* first = List().m_rows[1].get();  // the first property row, shown under the top row
  ASSERT_FALSE(first->IsHidden());
  ASSERT_EQ(first->m_children.size(), 3u);
  const CRect rect = first->GetRect();
  // The triangle sits 5 pixels down in the head, which starts at the row's indent.
  const int x = rect.left + first->Indent() + 6, y = rect.top + 10;
  Press(x, y);
  EXPECT_EQ(first->m_expanded, 1);
  EXPECT_FALSE(first->m_children[0]->IsHidden());
  // Closing it again, then pressing where its first child's triangle stood: that child is
  // hidden and must not open.
  const CRect child = first->m_children[0]->GetRect();
  Press(x, y);
  EXPECT_EQ(first->m_expanded, 0);
  List().RedrawNow();
  CTLRow* second = List().m_rows[5].get();  // the next property row moved up into that place
  Press(child.left + first->m_children[0]->Indent() + 6, child.top + 10);
  EXPECT_EQ(first->m_children[0]->m_expanded, 0);
  EXPECT_EQ(second->m_expanded, 0) << "the second property's triangle is further left";
  // A press on the text does nothing.
  Press(rect.left + 200, y);
  EXPECT_EQ(first->m_expanded, 0);
}

TEST_F(TreeListWindow, APressAnywhereOnTheLeftOfTheHeadOpensTheRow) {
  Fill();
  List().RedrawNow();
  CTLRow* first = List().m_rows[1].get();
  const CRect rect = first->GetRect();
  // Points of the 40 by 20 head (from the row's indent): the triangle's middle, the corners
  // of its 14 by 20 button (the full height of the row), then the next level's place and the
  // marker beside it.
  const struct {
    int x, y;
    bool toggles;
  } presses[] = {
      {7, 10, true}, {1, 1, true}, {12, 1, true}, {1, 18, true}, {12, 18, true},
      {16, 10, false}, {25, 10, false}, {35, 10, false},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(testing::Message() << press.x << "," << press.y);
    const int before = first->m_expanded;
    Press(rect.left + first->Indent() + press.x, rect.top + press.y);
    EXPECT_EQ(first->m_expanded != before, press.toggles);
    if (first->m_expanded != before) first->ToggleExpanded();  // back as it was, repainted
  }
}

TEST_F(TreeListWindow, DraggingAHeaderDividerResizesItsColumn) {
  struct Case {
    int item;
    int width;
    int tree;
    std::vector<int> list;
  };
  const Case cases[] = {
      {0, 180, 180, {100, 100, 100}},  // the tree column: the list columns move right
      {1, 60, 180, {60, 100, 100}},    // "セレクタ" alone
      {3, 250, 180, {60, 100, 250}},
  };
  for (const Case& c : cases) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = c.width;
    NMHEADERW notify{};
    notify.hdr.hwndFrom = view->GetHeader().GetSafeHwnd();
    notify.hdr.idFrom = 1;
    notify.hdr.code = HDN_TRACKW;
    notify.iItem = c.item;
    notify.pitem = &item;
    EXPECT_EQ(view->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&notify)), 0);
    EXPECT_EQ(List().TreeColumnWidth(), c.tree) << c.item;
    std::vector<int> widths(List().m_columnWidths.GetData(), List().m_columnWidths.GetData() + List().m_columnWidths.GetSize());
    EXPECT_EQ(widths, c.list) << c.item;
  }
  EXPECT_EQ(view->GetHeader().GetItemCount(), 4);
}

TEST_F(TreeListWindow, WhileADividerIsDraggedTheScrolledColumnsStayUnderTheHeader) {
  Fill();
  CIntArray widths;
  widths.ParseList(u"300,300,300,300");  // 1200 pixels in a 400-pixel view
  view->SetColumnWidths(widths);
  List().RecalcLayout();
  List().SendMessage(WM_HSCROLL, SB_PAGERIGHT);
  PumpPending();
  const int scrolled = List().HorizontalOffset();
  ASSERT_GT(scrolled, 0);
  struct Step {
    int item, width;
    int offset;  // of the content, which the header follows
  } steps[] = {
      {0, 380, scrolled},  // wider: the same columns stay in view
      {2, 200, scrolled},
      {3, 20, scrolled},
      {0, 100, 100 + 300 + 200 + 20 - List().m_clientRect.Width()},  // narrower: the end meets the edge
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.item);
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = step.width;
    NMHEADERW notify{};
    notify.hdr.hwndFrom = view->GetHeader().GetSafeHwnd();
    notify.hdr.idFrom = 1;
    notify.hdr.code = HDN_TRACKW;
    notify.iItem = step.item;
    notify.pitem = &item;
    view->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&notify));
    PumpPending();
    EXPECT_EQ(List().HorizontalOffset(), step.offset);
    CRect header;
    view->GetHeader().GetWindowRect(&header);
    view->ScreenToClient(&header);
    EXPECT_EQ(header.left, view->GetHeaderLeft() - List().HorizontalOffset());
  }
}
