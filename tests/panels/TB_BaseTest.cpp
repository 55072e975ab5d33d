// The panel base: placement beside a button with its flips, showing without activation, the
// codes told to the children and posted to the owner, the dirty and shown flags, what counts
// as the panel's own window (open combo lists included), and embedding.
#include <gtest/gtest.h>

#include "panels/PanelCodes.h"
#include "panels/TB_Base.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/InputInjection.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

// The fixture registers templates under these two ids itself, so the tests do not depend on the
// layout of any real panel.
constexpr UINT kPanelTemplate = 9601;
constexpr UINT kHostTemplate = 9602;

// Each test starts with a panel that is created but not yet shown and an owner that records what
// it is told. Codes posted to the owner appear in its list only after PumpPending; codes sent to a
// window appear at once.
class TB_BaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    AfxRegisterDialogResource(kPanelTemplate, TestPanelTemplate());
    // The host is made visible because IsWindowVisible is true for a child only when its parents
    // are visible too, which the embedding test relies on.
    DialogTemplate host = TestPanelTemplate(WS_POPUP | WS_VISIBLE);
    host.cx = 200;
    host.cy = 100;
    // Without items the host is bare, so the embedded panel is the only child it gets.
    host.items.clear();
    AfxRegisterDialogResource(kHostTemplate, host);
    ASSERT_TRUE(m_owner.CreateTopLevel());
    ASSERT_TRUE(m_panel.Create(kPanelTemplate, nullptr));
    m_panel.SetOwnerWnd(&m_owner);
  }
  // The panel goes first, while the owner it reports to still exists.
  void TearDown() override {
    m_panel.DestroyWindow();
    m_owner.DestroyWindow();
  }
  // Takes screen coordinates of a 20 by 20 button. With room on the screen the panel opens with
  // its top left corner at (x, y + 20), so ShowNear(100, 100) puts it at (100, 120).
  void ShowNear(int x, int y) {
    const RECT anchor{x, y, x + 20, y + 20};
    m_panel.ShowAt(&anchor);
  }
  RECT PanelRect() {
    RECT r{};
    m_panel.GetWindowRect(&r);
    return r;
  }

  // Members are built in this order and destroyed in reverse, so the application object exists for
  // the whole life of both windows.
  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_owner;
  CTB_Base m_panel{kPanelTemplate, nullptr};
};

TEST_F(TB_BaseTest, ShowAtOpensBelowTheButtonAndFlipsAtTheScreenEdges) {
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  const RECT initial = m_panel.GetInitialRect();
  // Placed one pixel wider and higher than the panel was made.
  const LONG w = initial.right - initial.left + 1;
  const LONG h = initial.bottom - initial.top + 1;
  ASSERT_GT(w, 1);
  // The flips are expected only near the edges; a panel under half the screen's width leaves the
  // free case room to open to the right.
  ASSERT_LT(w, sw / 2);
  struct Case {
    const char* where;
    RECT anchor;
    RECT expected;
  };
  // Each axis flips on its own. Near the right edge the panel's right side lines up with the
  // button's right side, sw - 10; near the bottom its lower side rests on the button's top, sh -
  // 30; in the corner both happen.
  const Case cases[] = {
      {"free", {100, 100, 120, 120}, {100, 120, 100 + w, 120 + h}},
      {"right edge", {sw - 30, 100, sw - 10, 120}, {sw - 10 - w, 120, sw - 10, 120 + h}},
      {"bottom edge", {100, sh - 30, 120, sh - 10}, {100, sh - 30 - h, 100 + w, sh - 30}},
      {"lower right corner", {sw - 30, sh - 30, sw - 10, sh - 10}, {sw - 10 - w, sh - 30 - h, sw - 10, sh - 30}},
  };
  for (const Case& c : cases) {
    // The panel stays visible from case to case, so this also covers moving it. A size taken from
    // the current window instead of the initial rectangle would grow by a pixel with each
    // placement.
    m_panel.ShowAt(&c.anchor);
    const RECT r = PanelRect();
    EXPECT_EQ(r.left, c.expected.left) << c.where;
    EXPECT_EQ(r.top, c.expected.top) << c.where;
    EXPECT_EQ(r.right, c.expected.right) << c.where;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.where;
    EXPECT_TRUE(m_panel.IsWindowVisible()) << c.where;
    // The size it was made with never changes, whatever the panel was moved to.
    EXPECT_EQ(m_panel.GetInitialRect().right - m_panel.GetInitialRect().left, w - 1) << c.where;
  }
}

TEST_F(TB_BaseTest, ShowingLeavesTheActivationAndFocusWhereTheyWere) {
  CNotifyRecorder editor;
  ASSERT_TRUE(editor.CreateEx(0, AfxRegisterWndClass(0), u"editor", WS_POPUP | WS_VISIBLE, 300, 300, 100, 100,
                              nullptr, nullptr));
  // Activation and focus are put on another window first, so that a panel taking either of them
  // would be noticed.
  editor.SetActiveWindow();
  editor.SetFocus();
  ASSERT_EQ(GetFocus(), editor.m_hWnd);
  ShowNear(100, 100);
  EXPECT_TRUE(m_panel.IsWindowVisible());
  EXPECT_EQ(GetFocus(), editor.m_hWnd);
  EXPECT_EQ(GetActiveWindow(), editor.m_hWnd);
  m_panel.HidePanel();
  editor.DestroyWindow();
}

TEST_F(TB_BaseTest, BecomingVisiblePostsShownOnceAndHidingCommitsOnlyAChangedShowing) {
  ShowNear(100, 100);
  ShowNear(140, 100);  // already visible: placed again, no second report
  PumpPending();
  ASSERT_EQ(m_owner.Count(APN_PANEL_SHOWN), 1);
  // The lParam is the address of the panel object, not its window handle, so an owner of several
  // panels can tell which one reports.
  EXPECT_EQ(m_owner.received[0].lParam, reinterpret_cast<LPARAM>(&m_panel));
  EXPECT_TRUE(m_panel.WasShown());

  // Shown but unchanged: nothing to commit, the shown flag stays.
  m_panel.HidePanel();
  EXPECT_TRUE(m_panel.WasShown());
  EXPECT_FALSE(m_panel.IsDirty());

  // Shown and changed: both flags go with the one commit; hiding again has nothing left.
  ShowNear(100, 100);
  m_panel.SetDirty();
  m_panel.HidePanel();
  EXPECT_FALSE(m_panel.WasShown());
  EXPECT_FALSE(m_panel.IsDirty());

  // Changed while hidden and not shown since: the dirty flag waits for a showing.
  m_panel.SetDirty();
  m_panel.HidePanel();
  // Hiding clears the flags only when both are set. Here the shown flag went with the earlier
  // commit, so the change is kept.
  EXPECT_TRUE(m_panel.IsDirty());
  PumpPending();
  // Two changes from hidden to visible were made: the first showing and the one after the first
  // hide. The second placement at 140 and the hides add nothing.
  EXPECT_EQ(m_owner.Count(APN_PANEL_SHOWN), 2);
}

// PostToOwner decides from the code and its high part whether the panel becomes dirty:
// APN_PANEL_DIRTY with high part 1 or 2 is passed on without setting the flag, while
// APN_PANEL_VALUE_SET with 3 sets it. NotifyDirty posts high part 0 and sets it as well.
TEST_F(TB_BaseTest, OwnerCodesMarkDirtyOnlyForAChoiceOrATypedValue) {
  struct Case {
    const char* what;
    UINT code;
    UINT high;
    bool viaNotifyDirty;
    bool dirty;
  };
  const Case cases[] = {
      {"NotifyDirty", APN_PANEL_DIRTY, 0, true, true},
      {"trackbar moved", APN_PANEL_DIRTY, 1, false, false},
      {"unit chosen", APN_PANEL_DIRTY, 2, false, false},
      {"thumb released", APN_PANEL_SLIDER_RELEASED, 1, false, false},
      {"number typed", APN_PANEL_VALUE_SET, 3, false, true},
  };
  for (const Case& c : cases) {
    // A new panel for each case starts with a clear dirty flag, so one case cannot make the next
    // one pass.
    CTB_Base panel(kPanelTemplate, nullptr);
    ASSERT_TRUE(panel.Create(kPanelTemplate, nullptr));
    panel.SetOwnerWnd(&m_owner);
    m_owner.received.clear();
    if (c.viaNotifyDirty) panel.NotifyDirty();
    else panel.PostToOwner(MakeAppNotify(c.code, c.high), reinterpret_cast<LPARAM>(&panel));
    EXPECT_EQ(panel.IsDirty() != 0, c.dirty) << c.what;
    // A sent message would already have run the recorder's WindowProc here. An empty list before
    // the pump and one entry after it show that the code went through the queue, while the dirty
    // flag was set at once.
    EXPECT_TRUE(m_owner.received.empty()) << c.what << ": posted, not sent";
    PumpPending();
    ASSERT_EQ(m_owner.received.size(), 1u) << c.what;
    EXPECT_EQ(m_owner.received[0].code, c.code) << c.what;
    EXPECT_EQ(m_owner.received[0].high, c.high) << c.what;
    EXPECT_EQ(m_owner.received[0].lParam, reinterpret_cast<LPARAM>(&panel)) << c.what;
    panel.DestroyWindow();
  }
}

TEST_F(TB_BaseTest, WithoutOwnerTheCodesGoToTheMainWindowButTheShowingDoesNot) {
  CNotifyRecorder main;
  ASSERT_TRUE(main.CreateTopLevel());
  // The main window is the fallback for a panel without an owner. The dirty code takes that way,
  // but the shown code is for a real owner only.
  m_app.m_pMainWnd = &main;
  m_panel.SetOwnerWnd(nullptr);
  ShowNear(100, 100);
  m_panel.NotifyDirty();
  PumpPending();
  EXPECT_EQ(main.Count(APN_PANEL_SHOWN), 0);
  EXPECT_EQ(main.Count(APN_PANEL_DIRTY), 1);
  EXPECT_TRUE(m_owner.received.empty());
  m_panel.HidePanel();
  // The recorder is a local that ends before m_app does, so the pointer is cleared before its
  // window is destroyed.
  m_app.m_pMainWnd = nullptr;
  main.DestroyWindow();
  // No owner and no main window: nothing to tell, and nothing breaks.
  m_panel.NotifyDirty();
  PumpPending();
}

TEST_F(TB_BaseTest, HidingCommandsAndHotButtonsAreToldToTheDirectChildrenOnly) {
  CNotifyRecorder button, label, grandchild;
  // Subclassing puts the recorder's WindowProc in front of the real controls, so it sees what the
  // panel tells them while they go on working as controls.
  ASSERT_TRUE(button.SubclassDlgItem(kPanelButton, &m_panel));
  ASSERT_TRUE(label.SubclassDlgItem(kPanelStatic, &m_panel));
  // This window is a child of the label, not of the panel, so it shows whether the codes stop at
  // the first level.
  HWND inner = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, label.m_hWnd, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(grandchild.SubclassWindow(inner));

  ShowNear(100, 100);
  m_panel.HidePanel();
  EXPECT_EQ(button.Count(APN_PANEL_HIDDEN), 1);
  EXPECT_EQ(label.Count(APN_PANEL_HIDDEN), 1);
  EXPECT_EQ(grandchild.Count(APN_PANEL_HIDDEN), 0);

  // A command reaches the children with the command's lParam before it is routed.
  m_panel.SendMessage(WM_COMMAND, MAKEWPARAM(kPanelButton, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
  // No pump is needed: SendMessage returns only after the panel has handled the command and told
  // its children.
  ASSERT_EQ(button.Count(APN_PANEL_COMMAND), 1);
  EXPECT_EQ(button.received.back().lParam, reinterpret_cast<LPARAM>(button.m_hWnd));
  EXPECT_EQ(label.Count(APN_PANEL_COMMAND), 1);
  EXPECT_EQ(grandchild.Count(APN_PANEL_COMMAND), 0);

  // The pointer entering a push button of the shown panel: code 27 with the notification.
  ShowNear(100, 100);
  RECT b{};
  button.GetWindowRect(&b);
  // The pointer is aimed at the middle of the button, and the panel must be visible at that
  // moment, since a hidden window gets no mouse input.
  InjectMouseMove(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2});
  PumpPending();
  ASSERT_GE(label.Count(APN_PANEL_NOTIFY), 1);
  // The pointer is only compared with null and not followed, because the notification's structure
  // need not outlive the message that carried it.
  const auto* header = reinterpret_cast<const NMHDR*>(label.received.back().lParam);
  EXPECT_NE(header, nullptr);
  EXPECT_EQ(grandchild.Count(APN_PANEL_NOTIFY), 0);
  // Other notifications are not relayed.
  NMHDR other{button.m_hWnd, kPanelButton, static_cast<UINT>(-12)};
  // The pointer's entry has already raised the count, so the check compares before and after
  // instead of expecting a fixed number.
  const int before = label.Count(APN_PANEL_NOTIFY);
  m_panel.SendMessage(WM_NOTIFY, kPanelButton, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(label.Count(APN_PANEL_NOTIFY), before);
  // The pointer leaves the button again, well away from the panel at (100, 120), before the panel
  // is hidden.
  InjectMouseMove(POINT{5, 5});
  PumpPending();
  m_panel.HidePanel();
}

TEST_F(TB_BaseTest, OwnsItsWindowsAndTheOpenListOfItsOwnComboBoxOnly) {
  // Both panels come from the same template and so have equal control ids; ownership can only be
  // told from the window handles.
  CTB_Base other(kPanelTemplate, nullptr);
  ASSERT_TRUE(other.Create(kPanelTemplate, nullptr));
  HWND combo = ::GetDlgItem(m_panel.m_hWnd, kPanelCombo);
  HWND otherCombo = ::GetDlgItem(other.m_hWnd, kPanelCombo);
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"px"));
  ::SendMessageW(otherCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"em"));
  COMBOBOXINFO info{}, otherInfo{};
  // GetComboBoxInfo fails unless cbSize is filled in first.
  info.cbSize = otherInfo.cbSize = sizeof(COMBOBOXINFO);
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  ASSERT_TRUE(GetComboBoxInfo(otherCombo, &otherInfo));
  HWND button = ::GetDlgItem(m_panel.m_hWnd, kPanelButton);

  // Hidden: nothing is the panel's.
  EXPECT_FALSE(m_panel.OwnsWindow(m_panel.m_hWnd));
  EXPECT_FALSE(m_panel.OwnsWindow(button));

  ShowNear(100, 100);
  const RECT otherAnchor{300, 100, 320, 120};
  other.ShowAt(&otherAnchor);
  ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // A drop-down list is a window of its own and not a child of the panel, so a plain parent and
  // child test would miss it. It has to be open here for the table below to mean anything.
  ASSERT_TRUE(::IsWindowVisible(info.hwndList));
  struct Case {
    const char* what;
    HWND hwnd;
    BOOL owned;
  };
  const Case cases[] = {
      {"the panel", m_panel.m_hWnd, TRUE},
      {"a control", button, TRUE},
      {"the combo box", combo, TRUE},
      {"its open list", info.hwndList, TRUE},
      {"another panel's list", otherInfo.hwndList, FALSE},
      {"another panel", other.m_hWnd, FALSE},
      {"the owner", m_owner.m_hWnd, FALSE},
      {"no window", nullptr, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(m_panel.OwnsWindow(c.hwnd), c.owned) << c.what;
  ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

  // The other panel's open list is the other panel's.
  ::SendMessageW(otherCombo, CB_SHOWDROPDOWN, TRUE, 0);
  // Now the other list is open and the first one closed, so being an open list is not enough: it
  // must belong to a combo box of the panel that is asked.
  EXPECT_TRUE(other.OwnsWindow(otherInfo.hwndList));
  EXPECT_FALSE(m_panel.OwnsWindow(otherInfo.hwndList));
  ::SendMessageW(otherCombo, CB_SHOWDROPDOWN, FALSE, 0);

  // A panel without window owns nothing and ignores points.
  CTB_Base unmade(kPanelTemplate, nullptr);
  // The panel's own handle is null here, so comparing handles alone would wrongly match the null
  // argument.
  EXPECT_FALSE(unmade.OwnsWindow(nullptr));
  EXPECT_FALSE(unmade.OwnsWindow(m_panel.m_hWnd));
  unmade.HideIfPointOutside(POINT{0, 0});
  other.DestroyWindow();
}

// The test is inclusive on all four sides. A RECT's right and bottom normally lie just past the
// window, yet a point at r.right counts as inside and only r.right + 1 hides the panel.
TEST_F(TB_BaseTest, APointOutsideTheWindowHidesThePanelAndTheEdgesCountAsInside) {
  ShowNear(100, 100);
  const RECT r = PanelRect();
  struct Case {
    const char* what;
    POINT point;
    bool hidden;
  };
  const Case cases[] = {
      {"top left corner", {r.left, r.top}, false},
      {"bottom right corner", {r.right, r.bottom}, false},
      {"middle", {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, false},
      {"left of it", {r.left - 1, r.top}, true},
      {"right of it", {r.right + 1, r.top}, true},
      {"above it", {r.left, r.top - 1}, true},
      {"below it", {r.left, r.bottom + 1}, true},
  };
  for (const Case& c : cases) {
    // A case may have hidden the panel, so it is shown again each time. The same anchor gives the
    // same rectangle, which keeps the points worked out from r valid.
    ShowNear(100, 100);
    m_panel.HideIfPointOutside(c.point);
    EXPECT_EQ(!m_panel.IsWindowVisible(), c.hidden) << c.what;
  }
}

TEST_F(TB_BaseTest, AnEmbeddedPanelIsABorderlessChildAtItsPlaceWithItsCaption) {
  CDialog host;
  ASSERT_TRUE(host.Create(kHostTemplate, nullptr));
  CTB_Base embedded(kPanelTemplate, nullptr);
  // The position is in the host's client coordinates, and the panel is visible without a call to
  // ShowAt.
  ASSERT_TRUE(embedded.CreateEmbedded(7, 9, &host, CString(u"行の高さ："), kPanelTemplate));
  const DWORD style = embedded.GetStyle();
  // The template asks for WS_POPUP and WS_BORDER, so embedding has to replace these styles and not
  // just add WS_CHILD.
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_BORDER);
  EXPECT_EQ(::GetParent(embedded.m_hWnd), host.m_hWnd);
  EXPECT_TRUE(embedded.IsWindowVisible());
  RECT r{};
  embedded.GetWindowRect(&r);
  POINT origin{r.left, r.top};
  // GetWindowRect gives screen coordinates; they are turned into the host's client coordinates to
  // compare with the 7 and 9 passed in.
  host.ScreenToClient(&origin);
  EXPECT_EQ(origin.x, 7);
  EXPECT_EQ(origin.y, 9);
  const RECT initial = embedded.GetInitialRect();
  // An embedded panel keeps exactly the width it was made with, without the extra pixel that
  // ShowAt adds.
  EXPECT_EQ(r.right - r.left, initial.right - initial.left);
  CString caption;
  // The text given to CreateEmbedded replaces the one the template gives the caption static.
  embedded.GetDlgItemText(kPanelCaption, caption);
  EXPECT_EQ(caption, CString(u"行の高さ："));
  EXPECT_TRUE(host.IsChild(&embedded));
  embedded.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
