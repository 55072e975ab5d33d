// A frame with a splitter and two views: commands from the menu and the accelerators go to the
// active view, then the frame, then the application; menus are updated before they open;
// pre-translation sees messages before they are dispatched; the splitter bar can be dragged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Accelerator.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Resource.h"

namespace {

constexpr UINT kFrameRoutingFrameId = 9128;
// The last digit of each command id becomes its menu caption in SetUp, so 40001 shows as item 1.
constexpr UINT ID_LEFT_ONLY = 40001;
constexpr UINT ID_FRAME_ONLY = 40002;
constexpr UINT ID_APP_ONLY = 40003;
constexpr UINT ID_SHARED = 40004;
constexpr UINT ID_TOGGLE = 40005;
constexpr UINT ID_NOBODY = 40006;
// Left out of the menu built in SetUp; its test sends WM_COMMAND straight to the frame.
constexpr UINT ID_FRAME_ROUTING_LOCKED = 40007;
constexpr UINT WM_PROBE = WM_APP + 5;

// Handlers append "who:what" here, so the order of entries is the order in which objects were
// reached. SetUp and Choose clear it; a test that injects input after other activity clears it
// itself.
std::vector<std::string> g_log;

class CLeftView : public CView {
  DECLARE_DYNCREATE(CLeftView)
 protected:
  void OnLeftOnly() { g_log.push_back("left:only"); }
  // Both views, the frame and the application all handle ID_SHARED, so the one entry logged shows
  // who came first on the route.
  void OnShared() { g_log.push_back("left:shared"); }
  LRESULT OnProbe(WPARAM, LPARAM) {
    g_log.push_back("left:dispatched");
    return 0;
  }
  // Codes are logged in decimal: the W key gives "keydown 87" and its character 'w' gives "char
  // 119".
  void OnKeyDown(UINT key, UINT, UINT) { g_log.push_back("left:keydown " + std::to_string(key)); }
  void OnChar(UINT ch, UINT, UINT) { g_log.push_back("left:char " + std::to_string(ch)); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CLeftView, CView)
BEGIN_MESSAGE_MAP(CLeftView, CView)
  ON_COMMAND(ID_LEFT_ONLY, OnLeftOnly)
  ON_COMMAND(ID_SHARED, OnShared)
  ON_MESSAGE(WM_PROBE, OnProbe)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

class CRightView : public CView {
  // The splitter creates its panes from their runtime class, which needs the dynamic creation this
  // macro declares.
  DECLARE_DYNCREATE(CRightView)
 protected:
  void OnShared() { g_log.push_back("right:shared"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRightView, CView)
BEGIN_MESSAGE_MAP(CRightView, CView)
  ON_COMMAND(ID_SHARED, OnShared)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
 public:
  CSplitterWnd m_split;
  bool m_toggle = false;

  // Builds one row of two columns while the frame is being created. The && chain stops at the
  // first failure, and the FALSE it returns makes the frame's creation fail. The left column
  // starts 150 wide, the number the drag test counts from.
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    return m_split.CreateStatic(this, 1, 2) &&
           m_split.CreateView(0, 0, RUNTIME_CLASS(CLeftView), CSize(150, 0), context) &&
           m_split.CreateView(0, 1, RUNTIME_CLASS(CRightView), CSize(0, 0), context);
  }

 protected:
  void OnFrameOnly() { g_log.push_back("frame:only"); }
  void OnShared() { g_log.push_back("frame:shared"); }
  // Only the state changes here; the check mark follows when the update handler next runs.
  void OnToggle() { m_toggle = !m_toggle; }
  void OnUpdateToggle(CCmdUI* ui) { ui->SetCheck(m_toggle ? 1 : 0); }
  void OnLocked() { g_log.push_back("frame:locked"); }
  // Keeps the command disabled at every update, so a "frame:locked" entry would mean that a
  // command ran without its update check.
  void OnUpdateLocked(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
  ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
  ON_COMMAND(ID_SHARED, OnShared)
  ON_COMMAND(ID_TOGGLE, OnToggle)
  ON_UPDATE_COMMAND_UI(ID_TOGGLE, OnUpdateToggle)
  ON_COMMAND(ID_FRAME_ROUTING_LOCKED, OnLocked)
  ON_UPDATE_COMMAND_UI(ID_FRAME_ROUTING_LOCKED, OnUpdateLocked)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp(u"Quorvane") {}
  // Zero is no virtual-key code, so nothing is swallowed until a test sets a key.
  UINT m_swallowKey = 0;

  // TRUE means the message is finished: it is neither translated nor dispatched, so a swallowed
  // key-down yields no WM_CHAR either. The probe is logged but passed on, which lets the view log
  // its dispatch afterwards.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_PROBE) g_log.push_back("app:pretranslate");
    if (msg->message == WM_KEYDOWN && msg->wParam == m_swallowKey) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
  }

 protected:
  void OnAppOnly() { g_log.push_back("app:only"); }
  void OnShared() { g_log.push_back("app:shared"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(ID_APP_ONLY, OnAppOnly)
  ON_COMMAND(ID_SHARED, OnShared)
END_MESSAGE_MAP()

class FrameRoutingTest : public ::testing::Test {
 protected:
  // The menu, accelerators and string are registered before LoadFrame, which looks them up under
  // the same id. The frame must be a heap object because it deletes itself with its window.
  void SetUp() override {
    InstallHeadlessDisplay();
    g_log.clear();
    MenuItemTemplate file{0, u"ファイル(&F)", MF_POPUP, {}};
    for (UINT id : {ID_LEFT_ONLY, ID_FRAME_ONLY, ID_APP_ONLY, ID_SHARED, ID_TOGGLE, ID_NOBODY})
      file.items.push_back(MenuItemTemplate{id, u"項目 " + std::u16string(1, char16_t(u'0' + id % 10)), 0, {}});
    // Goes in after the first three commands; having no command id, it does not disturb lookups by
    // command.
    file.items.insert(file.items.begin() + 3, MenuItemTemplate{0, u"", MF_SEPARATOR, {}});
    AfxRegisterMenuResource(kFrameRoutingFrameId, MenuTemplate{{file}});
    AfxRegisterAcceleratorResource(kFrameRoutingFrameId, {{FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(ID_SHARED)}});
    AfxRegisterStringResource(kFrameRoutingFrameId, u"Quorvane\n\nQuorvane");
    m_frame = new CTestFrame;
    ASSERT_TRUE(m_frame->LoadFrame(kFrameRoutingFrameId, WS_OVERLAPPEDWINDOW));
    // Kept apart from m_frame, which dangles once a test has closed the window; TearDown can still
    // ask whether the handle is alive.
    m_frameHwnd = m_frame->m_hWnd;
    // Makes this the main window, whose destruction ends the application's loop.
    m_app.m_pMainWnd = m_frame;
    m_frame->MoveWindow(0, 0, 600, 400);
    m_frame->ShowWindow(SW_SHOW);
    m_frame->UpdateWindow();
    PumpPending();
    // Drops whatever creation and activation logged, so each test starts from an empty log.
    g_log.clear();
  }
  void TearDown() override {
    if (IsWindow(m_frameHwnd)) DestroyWindow(m_frameHwnd);
    PumpPending();
    MSG msg;
    // Destroying the main window posts WM_QUIT. Left in the thread's queue, it could end the
    // message loop of the next test.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
  }

  // Returns only what this one command logged. Pass FALSE for an item that must turn out disabled;
  // the log is then expected to be empty.
  std::vector<std::string> Choose(UINT id, BOOL expected = TRUE) {
    g_log.clear();
    EXPECT_EQ(ChooseMenuCommand(m_frame->m_hWnd, id), expected) << id;
    PumpPending();
    return g_log;
  }

  CTestApp m_app;
  CTestFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(FrameRoutingTest, MenuCommandsGoToActiveViewThenFrameThenApplication) {
  ASSERT_NE(m_frame->GetActiveView(), nullptr);
  EXPECT_TRUE(m_frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CLeftView)));
  EXPECT_EQ(Choose(ID_SHARED), Log{"left:shared"});
  EXPECT_EQ(Choose(ID_LEFT_ONLY), Log{"left:only"});
  EXPECT_EQ(Choose(ID_FRAME_ONLY), Log{"frame:only"});
  EXPECT_EQ(Choose(ID_APP_ONLY), Log{"app:only"});

  // Moves the other view to the head of the route; frame and application keep their places behind
  // it.
  m_frame->m_split.SetActivePane(0, 1);
  EXPECT_TRUE(m_frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CRightView)));
  EXPECT_EQ(m_frame->m_split.GetActivePane(), m_frame->m_split.GetPane(0, 1));
  EXPECT_EQ(Choose(ID_SHARED), Log{"right:shared"});
  // The left view's own command has no handler on the way now: its item is disabled.
  EXPECT_EQ(Choose(ID_LEFT_ONLY, FALSE), Log{});
  EXPECT_TRUE(GetMenuState(GetMenu(m_frame->m_hWnd), ID_LEFT_ONLY, MF_BYCOMMAND) & MF_GRAYED);
}

// A click follows the pane it lands in, also in a window inside a view (the source view's
// text window, the design view's page) and while the frame is active already: commands then
// go where the person works.
TEST_F(FrameRoutingTest, AClickInAWindowInsideAViewMakesThatViewTheActiveOne) {
  AfxRegisterStandardControls();
  CWnd* right = m_frame->m_split.GetPane(0, 1);
  CWnd* left = m_frame->m_split.GetPane(0, 0);
  // A plain window with no CWnd of its own, so the view to activate has to be found through its
  // parent.
  HWND inner = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 5, 5, 80, 24, right->m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(GetActiveWindow(), m_frame->m_hWnd);
  ASSERT_TRUE(m_frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CLeftView)));
  // Injected mouse input takes screen coordinates. The point is passed by value, so converting it
  // leaves the caller's copy alone.
  auto clickAt = [&](HWND window, POINT client) {
    ClientToScreen(window, &client);
    InjectMouseMove(client);
    InjectMouseButton(MouseButton::Left, true, client);
    InjectMouseButton(MouseButton::Left, false, client);
    PumpPending();
  };
  clickAt(inner, POINT{10, 10});
  EXPECT_TRUE(m_frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CRightView)));
  // Activating the pane must not pull the focus up from the inner window to the view.
  EXPECT_EQ(GetFocus(), inner) << "the window clicked keeps the keyboard";
  EXPECT_EQ(Choose(ID_SHARED), Log{"right:shared"});
  clickAt(left->m_hWnd, POINT{20, 20});
  EXPECT_TRUE(m_frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CLeftView)));
  EXPECT_EQ(GetFocus(), left->m_hWnd);
  EXPECT_EQ(Choose(ID_SHARED), Log{"left:shared"});
}

TEST_F(FrameRoutingTest, CommandWithoutHandlerIsDisabledAndNeverRuns) {
  EXPECT_EQ(Choose(ID_NOBODY, FALSE), Log{});
  HMENU menu = GetMenu(m_frame->m_hWnd);
  EXPECT_TRUE(GetMenuState(menu, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
  // The contrast: a handler in the application alone is enough to keep an item enabled.
  EXPECT_FALSE(GetMenuState(menu, ID_APP_ONLY, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(FrameRoutingTest, UpdateHandlerSetsTheCheckMarkEachTimeTheMenuOpens) {
  HMENU menu = GetMenu(m_frame->m_hWnd);
  EXPECT_FALSE(GetMenuState(menu, ID_TOGGLE, MF_BYCOMMAND) & MF_CHECKED);
  Choose(ID_TOGGLE);  // runs OnToggle after the menu showed it unchecked
  EXPECT_TRUE(m_frame->m_toggle);
  Choose(ID_FRAME_ONLY);  // opening the menu again shows the new state
  EXPECT_TRUE(GetMenuState(menu, ID_TOGGLE, MF_BYCOMMAND) & MF_CHECKED);
  m_frame->m_toggle = false;
  // Sends what an opening menu sends, without choosing an item, so only the update handler can
  // have cleared the mark.
  SendMessageW(m_frame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(menu, 0)), 0);
  EXPECT_FALSE(GetMenuState(menu, ID_TOGGLE, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FrameRoutingTest, AcceleratorReachesTheActiveViewAndSwallowsTheKey) {
  // Puts the focus in the left view, so the injected keys are aimed at it.
  m_frame->m_split.SetActivePane(0, 0);
  ASSERT_EQ(GetFocus(), m_frame->m_split.GetPane(0, 0)->m_hWnd);
  g_log.clear();
  InjectKey(VK_CONTROL, true);
  InjectKey('S', true);
  InjectKey('S', false);
  InjectKey(VK_CONTROL, false);
  PumpPending();
  // Ctrl itself reaches the view; the S it modifies becomes the command and nothing else.
  EXPECT_EQ(g_log, (Log{"left:keydown 17", "left:shared"}));
}

TEST_F(FrameRoutingTest, CommandDisabledByItsUpdateHandlerDoesNotRunFromAnAccelerator) {
  // Accelerator (1) and menu (0) commands are checked against their update handler first.
  SendMessageW(m_frame->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FRAME_ROUTING_LOCKED, 1), 0);
  SendMessageW(m_frame->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FRAME_ROUTING_LOCKED, 0), 0);
  EXPECT_EQ(g_log, Log{});
  // The same route with an enabled command does run, so the empty log above comes from the update
  // check and not from a lost message.
  SendMessageW(m_frame->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_FRAME_ONLY, 1), 0);
  EXPECT_EQ(g_log, Log{"frame:only"});
}

TEST_F(FrameRoutingTest, PreTranslationSeesMessagesBeforeDispatch) {
  HWND left = m_frame->m_split.GetPane(0, 0)->m_hWnd;
  // Posted, not sent: a sent message goes straight to the window procedure and skips the message
  // loop, where pre-translation happens.
  PostMessageW(left, WM_PROBE, 0, 0);
  PumpPending();
  EXPECT_EQ(g_log, (Log{"app:pretranslate", "left:dispatched"}));

  // A key-down the application keeps never reaches the view, nor does its character.
  m_frame->m_split.SetActivePane(0, 0);
  m_app.m_swallowKey = 'Q';
  g_log.clear();
  InjectKey('Q', true, u'q');
  InjectKey('Q', false, u'q');
  // W passes the filter that stopped Q, so its key-down and character are the only entries.
  InjectKey('W', true, u'w');
  PumpPending();
  EXPECT_EQ(g_log, (Log{"left:keydown 87", "left:char 119"}));
}

TEST_F(FrameRoutingTest, DraggingTheSplitterBarResizesThePanes) {
  CSplitterWnd& split = m_frame->m_split;
  int current = 0, minimum = 0;
  split.GetColumnInfo(0, current, minimum);
  ASSERT_EQ(current, 150);
  // The left column is 150 wide, so x = 152 lies on the bar just to its right.
  POINT grab{152, 40};
  ClientToScreen(split.m_hWnd, &grab);
  InjectMouseMove(grab);
  InjectMouseButton(MouseButton::Left, true, grab);
  // Input is routed as it arrives: the capture must be taken before the button comes up.
  PumpPending();
  ASSERT_EQ(GetCapture(), split.m_hWnd);
  // 80 to the right makes the column 150 + 80 = 230; the 10 downwards must have no effect on a bar
  // between columns.
  POINT drop{grab.x + 80, grab.y + 10};
  InjectMouseMove(drop);
  InjectMouseButton(MouseButton::Left, false, drop);
  PumpPending();
  split.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, 230);
  RECT right{};
  GetWindowRect(split.GetPane(0, 1)->m_hWnd, &right);
  POINT origin{0, 0};
  ClientToScreen(split.m_hWnd, &origin);
  // Both values are screen coordinates, so their difference is the right pane's position within
  // the splitter: the new column width plus the bar.
  EXPECT_EQ(right.left - origin.x, 230 + split.m_cxSplitter);

  // A drag past the window's edge leaves room for the bar.
  grab = POINT{232, 40};
  ClientToScreen(split.m_hWnd, &grab);
  InjectMouseButton(MouseButton::Left, true, grab);
  PumpPending();
  // No move comes before this release, so the column has to follow the position carried by the
  // button-up itself.
  InjectMouseButton(MouseButton::Left, false, POINT{grab.x + 5000, grab.y});
  PumpPending();
  split.GetColumnInfo(0, current, minimum);
  CRect client;
  split.GetClientRect(&client);
  // The width stops at the client width less the bar, which keeps the bar in view where it can be
  // grabbed again.
  EXPECT_EQ(current, client.Width() - split.m_cxSplitter);
}

TEST_F(FrameRoutingTest, ClosingTheMainFrameEndsTheLoop) {
  // Copied first, because WM_CLOSE destroys the window and the frame object with it; m_frame must
  // not be used after that.
  HWND frame = m_frame->m_hWnd;
  SendMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_EQ(m_app.m_pMainWnd, nullptr);
  MSG msg;
  // Closing only posts WM_QUIT, so it is found in the queue rather than acted on.
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
