// Resizable dialogs and their anchored controls: the anchor rule for every combination of
// anchors, a dialog enlarged and minimised with its controls following, the smallest size,
// controls nested in a child dialog, and notifications that are not about a resize.
#include <gtest/gtest.h>

#include "foundation/AppNotify.h"
#include "foundation/MoveWnd.h"
#include "foundation/MoveWndColor.h"
#include "foundation/MovRichEdit.h"
#include "foundation/SizeDialog.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinApp.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Controls.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace {

// Template numbers under which SetUp registers the outer and the nested dialog; creating a dialog
// looks its template up by this number.
constexpr UINT kDialog = 9410;
constexpr UINT kInner = 9411;
constexpr int IDC_LIST = 1001;   // stretches both ways
constexpr int IDC_OK = 1002;     // follows the bottom right corner
constexpr int IDC_LABEL = 1003;  // stays where it is
constexpr int IDC_WIDE = 1004;   // stretches to the right only
constexpr int IDC_INNER_EDIT = 1010;
constexpr int IDC_SOURCE = 1005;  // a rich edit that stretches both ways

// Checks the rule as plain arithmetic, without any window, so a failure here points at the
// calculation and not at message delivery.
TEST(MoveAnchorTest, AnchoredRectFollowsTheAnchorRule) {
  CMoveAnchor anchor;
  // The control is 100 x 50 inside a parent of 300 x 200. A parent of 400 x 250 has therefore
  // grown by 100 and 50, the amounts used in the cases below.
  anchor.start = RECT{10, 20, 110, 70};
  anchor.parentStart = RECT{0, 0, 300, 200};
  struct Case {
    int anchors;
    int width, height;
    RECT expected;
  };
  const int L = ANCHOR_LEFT, T = ANCHOR_TOP, R = ANCHOR_RIGHT, B = ANCHOR_BOTTOM;
  // An edge follows the growth only when its side is anchored and the opposite one is not, or when
  // both are and it is the right or bottom edge. For right and bottom, left goes 10 + 100 = 110
  // and top 20 + 50 = 70. An axis with no anchor stays put, and a parent smaller than at the start
  // counts as no growth.
  const Case cases[] = {
      {L | T, 400, 250, {10, 20, 110, 70}},           // never moves
      {0, 400, 250, {10, 20, 110, 70}},
      {L | T | R | B, 400, 250, {10, 20, 210, 120}},  // grows by 100 x 50
      {R | B, 400, 250, {110, 70, 210, 120}},         // moves by 100 x 50
      {R | T, 400, 250, {110, 20, 210, 70}},
      {L | B, 400, 250, {10, 70, 110, 120}},
      {L | R, 400, 250, {10, 20, 210, 70}},
      {T | B, 400, 250, {10, 20, 110, 120}},
      {L | T | R | B, 200, 100, {10, 20, 110, 70}},   // smaller than at anchoring: start rectangle
      {R | B, 0, 0, {10, 20, 110, 70}},               // minimised
  };
  for (const Case& c : cases) {
    anchor.anchors = c.anchors;
    // The result is worked out from the two start rectangles, which stay the same through the
    // loop, so no case depends on the one before it.
    const RECT r = anchor.AnchoredRect(c.width, c.height);
    EXPECT_EQ(r.left, c.expected.left) << c.anchors << " " << c.width;
    EXPECT_EQ(r.top, c.expected.top) << c.anchors << " " << c.width;
    EXPECT_EQ(r.right, c.expected.right) << c.anchors << " " << c.width;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.anchors << " " << c.width;
  }
}

// Holds one control for each way of anchoring, plus a rich edit. The tests measure the created
// controls instead of relying on the numbers given here.
DialogTemplate SizableTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;
  t.cx = 200;
  t.cy = 120;
  t.caption = u"大きさの変わるダイアログ";
  t.items = {
      {IDC_LIST, u"Static", u"一覧", WS_VISIBLE, 0, 5, 5, 120, 80},
      {IDC_OK, u"Button", u"OK", WS_VISIBLE | BS_PUSHBUTTON, 0, 150, 100, 40, 14},
      {IDC_LABEL, u"Static", u"名前", WS_VISIBLE, 0, 130, 5, 60, 10},
      {IDC_WIDE, u"Static", u"", WS_VISIBLE, 0, 5, 90, 120, 10},
      {IDC_SOURCE, RICHEDIT_CLASSW, u"", WS_VISIBLE | ES_MULTILINE, 0, 130, 20, 60, 40},
  };
  return t;
}

// Anchors its controls while it is being initialised, when they already exist at their template
// positions. Those positions become the start from which later sizes are worked out. The control
// objects are members, so they live as long as the dialog they are attached to.
class CTestSizeDialog : public CSizeDialog {
 public:
  CTestSizeDialog() : CSizeDialog(kDialog) {}
  BOOL OnInitDialog() override {
    CSizeDialog::OnInitDialog();
    m_list.SubclassAndAnchor(IDC_LIST, this, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_ok.SubclassAndAnchor(IDC_OK, this, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_label.SubclassAndAnchor(IDC_LABEL, this, ANCHOR_LEFT | ANCHOR_TOP);
    m_wide.SubclassAndAnchor(IDC_WIDE, this, ANCHOR_LEFT | ANCHOR_RIGHT);
    m_source.SubclassAndAnchor(IDC_SOURCE, this, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    // TRUE leaves the choice of the first focused control to the dialog manager.
    return TRUE;
  }
  CMoveWnd m_list, m_ok, m_label;
  CMoveWndColor m_wide;
  CMovRichEdit m_source;
};

class SizeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    // The template contains a rich edit, so its window class has to be available before the dialog
    // is created.
    ASSERT_TRUE(AfxInitRichEdit5());
    AfxRegisterDialogResource(kDialog, SizableTemplate());
    DialogTemplate inner;
    // The nested dialog is a child window without a frame; DS_CONTROL lets it work as part of the
    // dialog around it.
    inner.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    inner.cx = 60;
    inner.cy = 30;
    inner.items = {{IDC_INNER_EDIT, u"Static", u"", WS_VISIBLE, 0, 2, 2, 40, 12}};
    AfxRegisterDialogResource(kInner, inner);
    ASSERT_TRUE(m_dialog.Create(kDialog));
    // Both rectangles are taken before any resize. Grow and the expected values count from them.
    m_dialog.GetWindowRect(&m_startWindow);
    m_dialog.GetClientRect(&m_startClient);
  }
  void TearDown() override { m_dialog.DestroyWindow(); }
  // Gives the rectangle in the client coordinates of the control's own parent. Moving the dialog
  // on the screen does not change it, so a difference means the control moved within its parent.
  RECT ChildRect(CWnd& child) {
    RECT r{};
    child.GetWindowRect(&r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(child.GetParent()->m_hWnd, &a);
    ScreenToClient(child.GetParent()->m_hWnd, &b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  // Grows the dialog's window, and so its client area, by dx x dy.
  void Grow(int dx, int dy) {
    // The size is counted from the opening size, not the current one: calling this twice with 100
    // and 50 still leaves the dialog only 100 x 50 larger.
    m_dialog.MoveWindow(m_startWindow.left, m_startWindow.top, m_startWindow.right - m_startWindow.left + dx,
                        m_startWindow.bottom - m_startWindow.top + dy);
  }

  // Declared before the dialog so that the application object is constructed first and destroyed
  // last.
  CWinApp m_app{u"Quorvane"};
  CTestSizeDialog m_dialog;
  RECT m_startWindow{}, m_startClient{};
};

TEST_F(SizeDialogTest, AnchoredControlsFollowAnEnlargedDialogAndGoBackWhenItIsMinimised) {
  const RECT list = ChildRect(m_dialog.m_list);
  const RECT ok = ChildRect(m_dialog.m_ok);
  const RECT label = ChildRect(m_dialog.m_label);
  const RECT wide = ChildRect(m_dialog.m_wide);
  const RECT source = ChildRect(m_dialog.m_source);
  Grow(100, 50);
  RECT client{};
  m_dialog.GetClientRect(&client);
  // The expectations below add exactly 100 and 50, so they mean something only if the client area
  // grew by as much as the window.
  ASSERT_EQ(client.right - m_startClient.right, 100);
  ASSERT_EQ(client.bottom - m_startClient.bottom, 50);

  const RECT list2 = ChildRect(m_dialog.m_list);
  EXPECT_EQ(list2.left, list.left);
  EXPECT_EQ(list2.top, list.top);
  EXPECT_EQ(list2.right, list.right + 100);
  EXPECT_EQ(list2.bottom, list.bottom + 50);
  // Anchored right and bottom, the button moves by the full growth and keeps its width and height.
  const RECT ok2 = ChildRect(m_dialog.m_ok);
  EXPECT_EQ(ok2.left, ok.left + 100);
  EXPECT_EQ(ok2.top, ok.top + 50);
  EXPECT_EQ(ok2.right - ok2.left, ok.right - ok.left);
  EXPECT_EQ(ok2.bottom - ok2.top, ok.bottom - ok.top);
  const RECT label2 = ChildRect(m_dialog.m_label);
  EXPECT_EQ(label2.left, label.left);
  EXPECT_EQ(label2.right, label.right);
  // Left and right are anchored but neither top nor bottom, so the extra height of 50 must not
  // reach this control.
  const RECT wide2 = ChildRect(m_dialog.m_wide);
  EXPECT_EQ(wide2.right, wide.right + 100);
  EXPECT_EQ(wide2.top, wide.top);
  EXPECT_EQ(wide2.bottom, wide.bottom);
  const RECT source2 = ChildRect(m_dialog.m_source);
  EXPECT_EQ(source2.left, source.left);
  EXPECT_EQ(source2.right, source.right + 100);
  EXPECT_EQ(source2.bottom, source.bottom + 50);

  // A minimised dialog reports 0 x 0: the controls go back to where they were anchored.
  m_dialog.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  const RECT list3 = ChildRect(m_dialog.m_list);
  EXPECT_EQ(list3.right, list.right);
  EXPECT_EQ(list3.bottom, list.bottom);
  const RECT ok3 = ChildRect(m_dialog.m_ok);
  EXPECT_EQ(ok3.left, ok.left);
  EXPECT_EQ(ok3.top, ok.top);
}

TEST_F(SizeDialogTest, AnchoredRichEditKnowsWhileACompositionIsInProgress) {
  // The flag is raised by the start message and lowered by the end message; no text has to be
  // entered in between.
  EXPECT_EQ(m_dialog.m_source.m_composing, 0);
  m_dialog.m_source.SendMessage(WM_IME_STARTCOMPOSITION);
  EXPECT_EQ(m_dialog.m_source.m_composing, 1);
  m_dialog.m_source.SendMessage(WM_IME_ENDCOMPOSITION);
  EXPECT_EQ(m_dialog.m_source.m_composing, 0);
}

TEST_F(SizeDialogTest, TheDialogCannotBeMadeSmallerThanItOpened) {
  // Cleared first, so the minimum checked below can only come from the dialog's handler. It is the
  // size of the whole window, frame included, not of the client area.
  MINMAXINFO info{};
  m_dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, m_startWindow.right - m_startWindow.left);
  EXPECT_EQ(info.ptMinTrackSize.y, m_startWindow.bottom - m_startWindow.top);
  // A dialog that was never created has no opening size to take over and keeps the initial minimum
  // of 10 x 10.
  CSizeDialog notOpened(kDialog);
  EXPECT_EQ(notOpened.m_minTrackWidth, 10);
  EXPECT_EQ(notOpened.m_minTrackHeight, 10);
}

TEST_F(SizeDialogTest, ControlsOfAChildDialogHearTheOuterDialogsSize) {
  CDialog inner;
  ASSERT_TRUE(inner.Create(kInner, &m_dialog));
  CMoveWnd edit;
  ASSERT_TRUE(edit.SubclassAndAnchor(IDC_INNER_EDIT, &inner, ANCHOR_RIGHT | ANCHOR_BOTTOM));
  // Anchored against its own parent's size, but told the outer dialog's client size.
  const RECT before = ChildRect(edit);
  RECT innerClient{};
  inner.GetClientRect(&innerClient);
  Grow(40, 30);
  RECT outerClient{};
  m_dialog.GetClientRect(&outerClient);
  const RECT after = ChildRect(edit);
  // The shift is the outer client size minus the inner one, not just the growth of 40 and 30. With
  // an inner width of 100 and an outer one of 340 after growing, the control would move by 240.
  EXPECT_EQ(after.left, before.left + (outerClient.right - innerClient.right));
  EXPECT_EQ(after.top, before.top + (outerClient.bottom - innerClient.bottom));
  // The control object is detached while its window still exists, and the inner dialog goes before
  // TearDown destroys its parent.
  edit.UnsubclassWindow();
  inner.DestroyWindow();
}

TEST_F(SizeDialogTest, OtherNotificationsLeaveAnchoredControlsAlone) {
  const RECT ok = ChildRect(m_dialog.m_ok);
  // The size of 900 x 900 would move the button visibly if either code were taken for a resize.
  // The first code is the direct neighbour of the resize code.
  m_dialog.m_ok.SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_PARENT_RESIZED + 1), MAKELPARAM(900, 900));
  m_dialog.m_ok.SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_TIP), MAKELPARAM(900, 900));
  const RECT now = ChildRect(m_dialog.m_ok);
  EXPECT_EQ(now.left, ok.left);
  EXPECT_EQ(now.top, ok.top);
  // The same message with the resize code does move the button, by the 7 and 3 added to the
  // opening client size. This shows that the two messages above were ignored because of their
  // codes.
  m_dialog.m_ok.SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_PARENT_RESIZED),
                            MAKELPARAM(m_startClient.right + 7, m_startClient.bottom + 3));
  const RECT moved = ChildRect(m_dialog.m_ok);
  EXPECT_EQ(moved.left, ok.left + 7);
  EXPECT_EQ(moved.top, ok.top + 3);
}

}  // namespace
