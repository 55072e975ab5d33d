// Views that are controls: a list view and a tree view as the panes of a splitter, filled
// through their controls, their notifications reflected back to the views themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/mfc/CtrlView.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Resource.h"

namespace {

// Builds a frame whose one-row splitter holds a tree view on the left and a list view on the
// right, then drives both through their control objects. A selection change makes the control
// notify its parent; the reflecting map entries send that notification back to the view class,
// whose handler appends a line to g_seen. SetUp clears that shared list, creates and shows the
// frame and pumps messages before a test body touches the panes. TearDown copes with a frame that
// the test has already destroyed.
constexpr UINT kCtrlViewFrameId = 9131;
std::vector<std::string> g_seen;

class CRowsView : public CListView {
  DECLARE_DYNCREATE(CRowsView)
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // The styles have to be in the structure before the window is created from it. Report mode is
    // what displays the second column the test fills.
    cs.style |= LVS_REPORT | LVS_SINGLESEL;
    return CListView::PreCreateWindow(cs);
  }

 protected:
  void OnItemChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The same notification reports other item changes too, so only a new state holding
    // LVIS_SELECTED is logged. Selecting item 1 adds "row 1".
    if (change->uNewState & LVIS_SELECTED) g_seen.push_back("row " + std::to_string(change->iItem));
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRowsView, CListView)
BEGIN_MESSAGE_MAP(CRowsView, CListView)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

class CNodesView : public CTreeView {
  DECLARE_DYNCREATE(CNodesView)
 protected:
  void OnSelChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    // A node is named by its item data, so a test must call SetItemData before selecting it: a
    // child with data 8 logs "node 8".
    g_seen.push_back("node " + std::to_string(change->itemNew.lParam));
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNodesView, CTreeView)
BEGIN_MESSAGE_MAP(CNodesView, CTreeView)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
END_MESSAGE_MAP()

class CTwoPaneFrame : public CFrameWnd {
 public:
  CSplitterWnd m_split;
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    // The splitter must exist before its panes can be created in it. The chain stops at the first
    // failure and returns FALSE, which makes creating the frame fail.
    return m_split.CreateStatic(this, 1, 2) &&
           m_split.CreateView(0, 0, RUNTIME_CLASS(CNodesView), CSize(150, 0), context) &&
           m_split.CreateView(0, 1, RUNTIME_CLASS(CRowsView), CSize(0, 0), context);
  }
};

class CtrlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    g_seen.clear();
    AfxRegisterStringResource(kCtrlViewFrameId, u"Quorvane\n\nQuorvane");
    m_frame = new CTwoPaneFrame;
    ASSERT_TRUE(m_frame->LoadFrame(kCtrlViewFrameId, WS_OVERLAPPEDWINDOW));
    // A CFrameWnd deletes itself once its window is destroyed, so m_frame can dangle. The separate
    // handle lets TearDown still ask whether the window exists.
    m_hwnd = m_frame->m_hWnd;
    m_app.m_pMainWnd = m_frame;
    m_frame->MoveWindow(0, 0, 600, 400);
    m_frame->ShowWindow(SW_SHOW);
    PumpPending();
  }
  void TearDown() override {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
    PumpPending();
    MSG msg;
    // Destroying the main window can leave a quit message in the queue, which would end the
    // message loop of a later test.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
  }
  // The casts are unchecked and depend on OnCreateClient putting the tree in column 0 and the list
  // in column 1.
  CNodesView* Nodes() { return static_cast<CNodesView*>(m_frame->m_split.GetPane(0, 0)); }
  CRowsView* Rows() { return static_cast<CRowsView*>(m_frame->m_split.GetPane(0, 1)); }

  CWinApp m_app{u"Quorvane"};
  CTwoPaneFrame* m_frame = nullptr;
  HWND m_hwnd = nullptr;
};

TEST_F(CtrlViewTest, EachPaneIsTheControlItselfAndItsNotificationsComeBackToTheView) {
  CListCtrl& list = Rows()->GetListCtrl();
  EXPECT_EQ(list.m_hWnd, Rows()->m_hWnd);
  EXPECT_EQ(&list, &Rows()->GetListCtrl());
  wchar_t className[32] = {};
  GetClassNameW(Rows()->m_hWnd, reinterpret_cast<LPWSTR>(className), 32);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(className)), std::u16string(WC_LISTVIEWW));
  EXPECT_TRUE(Rows()->GetStyle() & LVS_REPORT);
  EXPECT_TRUE(Rows()->GetStyle() & WS_CHILD);

  list.InsertColumn(0, u"名前", LVCFMT_LEFT, 120);
  list.InsertColumn(1, u"値", LVCFMT_LEFT, 120);
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, (u"行" + std::u16string(1, char16_t(u'0' + i))).c_str());
    list.SetItemText(i, 1, u"v");
  }
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItemText(2, 0), CString(u"行2"));
  list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

  CTreeCtrl& tree = Nodes()->GetTreeCtrl();
  HTREEITEM root = tree.InsertItem(u"HTML");
  tree.SetItemData(root, 7);
  HTREEITEM child = tree.InsertItem(u"BODY", root);
  tree.SetItemData(child, 8);
  EXPECT_EQ(tree.GetCount(), 2u);
  EXPECT_EQ(tree.GetChildItem(root), child);
  tree.SelectItem(child);

  // The whole log is compared, so order and count matter: the list was selected first, and the
  // root, with data 7, must not appear.
  EXPECT_EQ(g_seen, (std::vector<std::string>{"row 1", "node 8"}));
}

TEST_F(CtrlViewTest, ClosingTheFrameDestroysBothViewsAndTheMapForgetsThem) {
  Rows()->GetListCtrl().InsertColumn(0, u"名前", LVCFMT_LEFT, 120);
  Rows()->GetListCtrl().InsertItem(0, u"行");
  // The handles are copied now because Rows() and Nodes() go through m_frame, which can't be used
  // after the frame is destroyed.
  HWND rows = Rows()->m_hWnd, nodes = Nodes()->m_hWnd;
  m_frame->UpdateWindow();
  PumpPending();
  EXPECT_EQ(CWnd::FromHandlePermanent(rows), Rows());
  DestroyWindow(m_hwnd);
  PumpPending();
  EXPECT_FALSE(IsWindow(rows));
  EXPECT_FALSE(IsWindow(nodes));
  EXPECT_EQ(CWnd::FromHandlePermanent(rows), nullptr);
}

}  // namespace
