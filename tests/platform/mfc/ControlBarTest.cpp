// A frame with a tool bar docked at the top and a status bar at the bottom: the view fills
// what the bars leave, hiding a bar gives its room to the view, the pointer over a button puts
// the command's prompt in the message bar, bar state goes through the profile, and idle
// updates reach buttons and panes.
#include <gtest/gtest.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MfcTestSupport.h"
#include "platform/base/Time.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/StatusBar.h"
#include "platform/mfc/ToolBar.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"

namespace {

constexpr UINT kBarId = 310;
constexpr UINT ID_NEW = 40101;
constexpr UINT ID_OPEN = 40102;
constexpr UINT ID_CONTROL_BAR_LOCKED = 40103;
constexpr UINT ID_INDICATOR_MODE = 40110;
constexpr UINT ID_INDICATOR_IDLE = 40111;  // nobody updates it: blank at idle

// Version 1, 16 x 15 pictures, four buttons: new, a separator, open, locked.
const WORD kToolBarResource[] = {1, 16, 15, 4, ID_NEW, 0, ID_OPEN, ID_CONTROL_BAR_LOCKED};

std::vector<BYTE> StripPng() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 15);
  cairo_t* cr = cairo_create(surface);
  const double colours[3][3] = {{0.2, 0.5, 0.9}, {0.9, 0.6, 0.1}, {0.3, 0.7, 0.3}};
  for (int i = 0; i < 3; ++i) {
    cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
    cairo_rectangle(cr, i * 16 + 2, 2, 12, 11);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::vector<BYTE> png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        auto* out = static_cast<std::vector<BYTE>*>(closure);
        out->insert(out->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

// The time the tool tips wait by, moved on by the test.
DWORD g_now = 1000;
DWORD Now() { return g_now; }

class CBarView : public CView {
  DECLARE_DYNCREATE(CBarView)
 protected:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBarView, CView)

class CBarFrame : public CFrameWnd {
 public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  std::vector<UINT> m_commands;
  CString m_mode = u"挿入";

  int OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
        !m_wndToolBar.LoadToolBar(kBarId))
      return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_MODE, ID_INDICATOR_IDLE};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
  }

 protected:
  void OnNew() { m_commands.push_back(ID_NEW); }
  void OnOpen() { m_commands.push_back(ID_OPEN); }
  void OnLocked() { m_commands.push_back(ID_CONTROL_BAR_LOCKED); }
  void OnUpdateLocked(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateMode(CCmdUI* ui) { ui->SetText(m_mode.GetString()); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_NEW, OnNew)
  ON_COMMAND(ID_OPEN, OnOpen)
  ON_COMMAND(ID_CONTROL_BAR_LOCKED, OnLocked)
  ON_UPDATE_COMMAND_UI(ID_CONTROL_BAR_LOCKED, OnUpdateLocked)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_MODE, OnUpdateMode)
END_MESSAGE_MAP()

class ControlBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    m_png = StripPng();
    AfxRegisterDataResource(RT_TOOLBAR, kBarId, reinterpret_cast<const BYTE*>(kToolBarResource), sizeof kToolBarResource);
    AfxRegisterImageResource(RT_BITMAP, kBarId, m_png.data(), m_png.size());
    AfxRegisterStringResource(AFX_IDS_IDLEMESSAGE, u"準備完了");
    AfxRegisterStringResource(ID_NEW, u"新規にファイルを作成\n新規ファイル");
    AfxRegisterStringResource(ID_OPEN, u"既存のファイルを開く\n開く");
    AfxRegisterStringResource(ID_CONTROL_BAR_LOCKED, u"ロックされたコマンド\nロック");
    AfxRegisterStringResource(ID_INDICATOR_MODE, u"上書き");
    AfxRegisterStringResource(ID_INDICATOR_IDLE, u"CAP");
    CCreateContext context{};
    context.m_pNewViewClass = RUNTIME_CLASS(CBarView);
    m_frame = new CBarFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 640, 420}, nullptr, nullptr, 0,
                                &context));
    m_hwnd = m_frame->m_hWnd;
    m_app.m_pMainWnd = m_frame;
    m_frame->InitialUpdateFrame(nullptr, TRUE);
    PumpPending();
  }
  void TearDown() override {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
    PumpPending();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
  }

  RECT RectIn(CWnd& child) {
    RECT r;
    child.GetWindowRect(&r);
    MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  CWnd& View() { return *m_frame->GetDlgItem(AFX_IDW_PANE_FIRST); }
  POINT ButtonCenter(int index) {
    RECT r;
    m_frame->m_wndToolBar.GetItemRect(index, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(m_frame->m_wndToolBar.m_hWnd, &p);
    return p;
  }
  CString MessageText() { return m_frame->m_wndStatusBar.GetPaneText(0); }
  // The text of the bar's tool tip when it shows, after the pointer rested long enough.
  std::u16string TipAfterRest() {
    g_now += 2000;
    PumpPending();
    HWND tip = reinterpret_cast<HWND>(m_frame->m_wndToolBar.SendMessage(TB_GETTOOLTIPS));
    if (!IsWindowVisible(tip)) return u"";
    char16_t buffer[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    if (!SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return u"?";
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return buffer;
  }

  ScopedServiceOverride<TimeSource> m_clock{g_timeSource, &Now};
  CWinApp m_app{u"Quorvane"};
  std::vector<BYTE> m_png;
  CBarFrame* m_frame = nullptr;
  HWND m_hwnd = nullptr;
};

TEST_F(ControlBarTest, BarsAreDockedAtTheEdgesAndTheViewFillsTheRest) {
  RECT client;
  GetClientRect(m_hwnd, &client);
  RECT bar = RectIn(m_frame->m_wndToolBar), status = RectIn(m_frame->m_wndStatusBar), view = RectIn(View());
  EXPECT_EQ(bar.top, 0);
  EXPECT_EQ(bar.right - bar.left, client.right);
  EXPECT_GT(bar.bottom, 16);  // room for 16 x 15 pictures
  EXPECT_EQ(status.bottom, client.bottom);
  EXPECT_GT(status.bottom - status.top, 0);
  EXPECT_EQ(view.top, bar.bottom);
  EXPECT_EQ(view.bottom, status.top);
  EXPECT_EQ(view.right - view.left, client.right);

  // Buttons came from the resource: separators are ID_SEPARATOR, commands find their index.
  CToolBar& tb = m_frame->m_wndToolBar;
  EXPECT_EQ(tb.GetToolBarCtrl().GetButtonCount(), 4);
  EXPECT_EQ(tb.GetItemID(1), ID_SEPARATOR);
  EXPECT_EQ(tb.CommandToIndex(ID_OPEN), 2);
  EXPECT_EQ(tb.CommandToIndex(12345), -1);
  UINT id = 0, style = 0;
  int image = -1;
  tb.GetButtonInfo(3, id, style, image);
  EXPECT_EQ(id, ID_CONTROL_BAR_LOCKED);
  EXPECT_EQ(image, 2);  // separators use no picture

  // Text under the pictures makes the bar taller and the view starts lower.
  ASSERT_TRUE(tb.SetButtonText(0, u"新規"));
  EXPECT_EQ(tb.GetButtonText(0), CString(u"新規"));
  EXPECT_GT(RectIn(tb).bottom, bar.bottom);
  EXPECT_EQ(RectIn(View()).top, RectIn(tb).bottom);
  // A button given another command is found by it, and the old command is gone.
  tb.SetButtonInfo(2, ID_CONTROL_BAR_LOCKED + 10, BTNS_BUTTON, 1);
  EXPECT_EQ(tb.CommandToIndex(ID_CONTROL_BAR_LOCKED + 10), 2);
  EXPECT_EQ(tb.CommandToIndex(ID_OPEN), -1);

  // A wider pane takes its width from the stretching message pane.
  CStatusBar& sb = m_frame->m_wndStatusBar;
  RECT message{}, mode{};
  sb.GetItemRect(0, &message);
  sb.GetItemRect(1, &mode);
  UINT modeId = 0, modeStyle = 0;
  int modeWidth = 0;  // the text's room, without the pane's border and padding
  sb.GetPaneInfo(1, modeId, modeStyle, modeWidth);
  sb.SetPaneInfo(1, ID_INDICATOR_MODE, SBPS_NORMAL, modeWidth + 50);
  RECT message2{}, mode2{};
  sb.GetItemRect(0, &message2);
  sb.GetItemRect(1, &mode2);
  EXPECT_EQ(mode2.right - mode2.left, mode.right - mode.left + 50);
  EXPECT_EQ(message2.right - message2.left, message.right - message.left - 50);

  // Growing the frame keeps the bars at its edges.
  m_frame->MoveWindow(0, 0, 800, 600);
  GetClientRect(m_hwnd, &client);
  EXPECT_EQ(RectIn(m_frame->m_wndStatusBar).bottom, client.bottom);
  EXPECT_EQ(RectIn(View()).bottom, RectIn(m_frame->m_wndStatusBar).top);
  EXPECT_EQ(RectIn(m_frame->m_wndToolBar).right, client.right);
}

TEST_F(ControlBarTest, HoveringAButtonShowsItsTipAndPromptAndLeavingRestoresTheIdleText) {
  EXPECT_EQ(MessageText(), CString(u"準備完了"));
  InjectMouseMove(ButtonCenter(0));
  PumpPending();
  EXPECT_EQ(MessageText(), CString(u"新規にファイルを作成"));  // the prompt, never the tip
  EXPECT_EQ(TipAfterRest(), u"新規ファイル");  // the tip, never the prompt
  InjectMouseMove(ButtonCenter(2));
  PumpPending();
  EXPECT_EQ(MessageText(), CString(u"既存のファイルを開く"));
  EXPECT_EQ(TipAfterRest(), u"開く");
  POINT separator = ButtonCenter(1);
  InjectMouseMove(separator);
  PumpPending();
  EXPECT_EQ(MessageText(), CString(u"準備完了"));
  InjectMouseMove(ButtonCenter(0));
  PumpPending();
  RECT view;
  View().GetWindowRect(&view);
  InjectMouseMove(POINT{(view.left + view.right) / 2, (view.top + view.bottom) / 2});
  PumpPending();
  EXPECT_EQ(MessageText(), CString(u"準備完了"));
  EXPECT_EQ(TipAfterRest(), u"");

  // A text of the program's own goes to the same pane.
  m_frame->SetMessageText(u"保存しました");
  EXPECT_EQ(MessageText(), CString(u"保存しました"));
}

TEST_F(ControlBarTest, HidingABarGivesItsRoomToTheViewAndTheMenuCommandTogglesIt) {
  int viewTop = RectIn(View()).top;
  ASSERT_GT(viewTop, 0);
  m_frame->ShowControlBar(&m_frame->m_wndToolBar, FALSE, FALSE);
  EXPECT_EQ(RectIn(View()).top, 0);
  m_frame->ShowControlBar(&m_frame->m_wndToolBar, TRUE, FALSE);
  EXPECT_EQ(RectIn(View()).top, viewTop);

  int viewBottom = RectIn(View()).bottom;
  m_frame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(m_frame->m_wndStatusBar.IsVisible());
  RECT client;
  GetClientRect(m_hwnd, &client);
  EXPECT_EQ(RectIn(View()).bottom, client.bottom);
  EXPECT_GT(client.bottom, viewBottom);

  CTestCmdUI ui;
  ui.m_nID = ID_VIEW_STATUS_BAR;
  ui.DoUpdate(m_frame, TRUE);
  EXPECT_EQ(ui.m_nCheck, 0);
  ui.m_nID = ID_VIEW_TOOLBAR;
  ui.DoUpdate(m_frame, TRUE);
  EXPECT_EQ(ui.m_nCheck, 1);
}

TEST_F(ControlBarTest, BarStateIsSavedAndLoadedThroughTheProfile) {
  m_app.SetRegistryKey(u"Veldrin");
  // Another bar docked after the first, then hidden: its row and visibility are the state.
  CToolBar second;
  ASSERT_TRUE(second.CreateEx(m_frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{}, 211));
  const UINT ids[] = {ID_NEW, ID_OPEN};
  ASSERT_TRUE(second.SetButtons(ids, 2));
  second.EnableDocking(CBRS_ALIGN_TOP);
  ASSERT_TRUE(m_frame->DockControlBar(&second));
  EXPECT_EQ(RectIn(second).top, RectIn(m_frame->m_wndToolBar).bottom);
  m_frame->ShowControlBar(&m_frame->m_wndToolBar, FALSE, FALSE);
  m_frame->SaveBarState(u"BarState");

  // Changing everything back and loading the state brings the saved layout again.
  m_frame->ShowControlBar(&m_frame->m_wndToolBar, TRUE, FALSE);
  m_frame->DockControlBar(&m_frame->m_wndToolBar);  // now below `second`
  m_frame->ShowControlBar(&second, FALSE, FALSE);
  m_frame->LoadBarState(u"BarState");
  EXPECT_FALSE(m_frame->m_wndToolBar.IsVisible());
  EXPECT_TRUE(second.IsVisible());
  EXPECT_EQ(RectIn(second).top, 0);
  EXPECT_EQ(RectIn(View()).top, RectIn(second).bottom);
  const auto& bars = m_frame->GetControlBars();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0], &m_frame->m_wndStatusBar);  // made first, docked nowhere
  EXPECT_EQ(bars[1], &m_frame->m_wndToolBar);
  EXPECT_EQ(bars[2], &second);

  // A state with entries of no known bar, or not of this form, changes nothing else.
  m_app.WriteProfileString(u"BarState", u"Bars", u"999:0,junk,59393:x0,211:0");
  m_frame->LoadBarState(u"BarState");
  EXPECT_TRUE(m_frame->m_wndStatusBar.IsVisible());
  EXPECT_FALSE(second.IsVisible());
  EXPECT_EQ(m_frame->GetControlBars().size(), 3u);

  second.DestroyWindow();  // a bar that goes leaves the frame's list
  EXPECT_EQ(m_frame->GetControlBars().size(), 2u);
  m_app.WriteProfileString(u"BarState", u"Bars", nullptr);
}

TEST_F(ControlBarTest, IdleUpdatesDisableButtonsAndSetPaneTexts) {
  CToolBarCtrl& ctrl = m_frame->m_wndToolBar.GetToolBarCtrl();
  EXPECT_TRUE(ctrl.IsButtonEnabled(ID_CONTROL_BAR_LOCKED));
  m_app.OnIdle(0);
  EXPECT_FALSE(ctrl.IsButtonEnabled(ID_CONTROL_BAR_LOCKED));
  EXPECT_TRUE(ctrl.IsButtonEnabled(ID_NEW));  // a handler and no update handler: enabled
  CStatusBar& sb = m_frame->m_wndStatusBar;
  EXPECT_EQ(sb.GetPaneText(sb.CommandToIndex(ID_INDICATOR_MODE)), CString(u"挿入"));
  EXPECT_TRUE(sb.GetPaneStyle(sb.CommandToIndex(ID_INDICATOR_IDLE)) & SBPS_DISABLED);

  // A click on a disabled button does nothing; on an enabled one it runs the command.
  for (int index : {3, 0}) {
    POINT p = ButtonCenter(index);
    InjectMouseMove(p);
    InjectMouseButton(MouseButton::Left, true, p);
    InjectMouseButton(MouseButton::Left, false, p);
    PumpPending();
  }
  EXPECT_EQ(m_frame->m_commands, std::vector<UINT>{ID_NEW});

  // A hidden bar is left alone at idle.
  m_frame->m_mode = u"上書";
  m_frame->ShowControlBar(&sb, FALSE, FALSE);
  m_app.OnIdle(0);
  EXPECT_EQ(sb.GetPaneText(sb.CommandToIndex(ID_INDICATOR_MODE)), CString(u"挿入"));
}

TEST_F(ControlBarTest, AFrameWhoseBarsCannotBeMadeIsNotCreated) {
  // No tool-bar resource: the frame's creation fails and the frame is gone, untouched after.
  AfxRegisterDataResource(RT_TOOLBAR, kBarId, nullptr, 0);
  auto* frame = new CBarFrame;
  EXPECT_FALSE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
}

TEST_F(ControlBarTest, PictureOfTheFrame) {
  m_app.OnIdle(0);
  InjectMouseMove(ButtonCenter(2));
  PumpPending();
  ASSERT_EQ(TipAfterRest(), u"開く");
  m_frame->UpdateWindow();
  std::string path = std::string(QV_OUTPUT_DIR) + "/controlbars.png";
  EXPECT_TRUE(CaptureWindowToPng(m_hwnd, path.c_str()));
  // The tip is a pop-up of its own, outside the frame's picture.
  std::string tipPath = std::string(QV_OUTPUT_DIR) + "/controlbars-tip.png";
  EXPECT_TRUE(CaptureWindowToPng(reinterpret_cast<HWND>(m_frame->m_wndToolBar.SendMessage(TB_GETTOOLTIPS)), tipPath.c_str()));
}

}  // namespace
