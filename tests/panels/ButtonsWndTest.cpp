// Button panels and their registry: buttons cut from a strip in rows (with skipped slots),
// the row layout and fitting, the assist panel shown for the button under the mouse through
// the application's forwarded mouse messages, clicks that keep or hide the assist panels,
// the key report, tool tips and the alternative-button array.
#include <gtest/gtest.h>

#include "panels/Assists.h"
#include "panels/ButtonsWnd.h"
#include "panels/PanelCodes.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/InputInjection.h"
#include "resources/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/panels/PanelTestSupport.h"

QV_EMBEDDED(resources_toolbar_ToolBar209_png);

namespace {

constexpr UINT kBarTemplate = 9611;
constexpr UINT kAssistTemplate = 9612;
constexpr UINT kStrip = 9613;

// A registry of two assist panels, for the buttons 101 and 102.
class CTwoAssists : public CAssists {
 public:
  using CAssists::CAssists;
  void CreatePanels() override {
    AddPanel(101, new CTB_Base(kAssistTemplate, nullptr), kAssistTemplate);
    AddPanel(102, new CTB_Base(kAssistTemplate, nullptr), kAssistTemplate);
  }
};

// A button panel built in the order the real ones follow.
class CTestBar : public CButtonsWnd {
 public:
  CTestBar() : CButtonsWnd(kBarTemplate, nullptr) {}
  BOOL OnInitDialog() override {
    CButtonsWnd::OnInitDialog();
    CreateAssistList();
    InitLayoutRect();
    CreateButtons(kStrip, 6, 24, 24, 0, 0, 0, 0, 100, nullptr);
    LoadTips();
    CreateAssists();
    CreateTips();
    return FALSE;
  }
  void CreateAssistList() override { m_assists = new CTwoAssists(this); }
  using CButtonsWnd::m_layoutRect;
};

DialogTemplate BarTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = 200;
  t.cy = 60;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  return t;
}

class ButtonsWndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AfxRegisterDialogResource(kBarTemplate, BarTemplate());
    AfxRegisterDialogResource(kAssistTemplate, TestPanelTemplate());
    AfxRegisterImageResource(RT_BITMAP, kStrip, qv_embedded_resources_toolbar_ToolBar209_png,
                             qv_embedded_resources_toolbar_ToolBar209_png_size);
  }
  // Makes `bar` from the template and sets its client area to width x height.
  static void MakeBare(CButtonsWnd& bar, int width, int height) {
    ASSERT_TRUE(bar.Create(kBarTemplate, nullptr));
    RECT window{}, client{};
    bar.GetWindowRect(&window);
    bar.GetClientRect(&client);
    bar.MoveWindow(100, 100, width + (window.right - window.left) - client.right,
                   height + (window.bottom - window.top) - client.bottom);
  }
  static RECT ClientRectOf(CWnd& parent, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    parent.ScreenToClient(&a);
    parent.ScreenToClient(&b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  static POINT Centre(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(ButtonsWndTest, ButtonsAreCutFromTheStripInRowsThatFitTheClientWidth) {
  struct Case {
    const char* what;
    UINT skip[3];
    int expectedCount;
  };
  const Case cases[] = {
      {"no skip list", {0}, 20},
      {"103 skipped", {103, 0}, 19},
  };
  for (const Case& c : cases) {
    CButtonsWnd bar(kBarTemplate, nullptr);
    MakeBare(bar, 96, 200);
    bar.CreateButtons(kStrip, 20, 24, 24, 0, 0, 0, 0, 100, c.skip[0] ? c.skip : nullptr);
    CButtonArray& buttons = bar.GetButtons();
    ASSERT_EQ(buttons.GetSize(), c.expectedCount) << c.what;
    // The slot follows the id: id 100 + k sits at column (k - 1) % 4, row (k - 1) / 4, and
    // a skipped id leaves its slot empty.
    for (CButton* button : buttons) {
      const int k = button->GetDlgCtrlID() - 100;
      ASSERT_GE(k, 1) << c.what;
      ASSERT_LE(k, 20) << c.what;
      EXPECT_NE(100 + k, static_cast<int>(c.skip[0])) << c.what;
      const RECT r = ClientRectOf(bar, button->GetSafeHwnd());
      EXPECT_EQ(r.left, 24 * ((k - 1) % 4)) << c.what << " id " << 100 + k;
      EXPECT_EQ(r.top, 24 * ((k - 1) / 4)) << c.what << " id " << 100 + k;
      EXPECT_EQ(r.right - r.left, 23) << c.what;
      EXPECT_TRUE(button->GetStyle() & WS_VISIBLE) << c.what;
    }
    EXPECT_EQ(buttons[buttons.GetSize() - 1]->GetDlgCtrlID(), 120) << c.what;
    bar.DestroyWindow();
  }
}

TEST_F(ButtonsWndTest, APanelNarrowerThanOneButtonStillGetsItsButtonsOneARow) {
  CButtonsWnd bar(kBarTemplate, nullptr);
  MakeBare(bar, 10, 200);
  bar.CreateButtons(kStrip, 3, 24, 24, 0, 0, 0, 0, 100, nullptr);
  ASSERT_EQ(bar.GetButtons().GetSize(), 3);
  EXPECT_EQ(ClientRectOf(bar, bar.GetButtons()[2]->GetSafeHwnd()).top, 48);
  // No strip: the buttons come without pictures.
  CButtonsWnd plain(kBarTemplate, nullptr);
  MakeBare(plain, 96, 50);
  plain.CreateButtons(9999, 2, 24, 24, 0, 0, 0, 0, 100, nullptr);
  EXPECT_EQ(plain.GetButtons().GetSize(), 2);
  plain.DestroyWindow();
  bar.DestroyWindow();
}

TEST_F(ButtonsWndTest, LayoutFillsRowsAndGivesAnOverwideButtonARowOfItsOwn) {
  CButtonsWnd bar(kBarTemplate, nullptr);
  MakeBare(bar, 100, 200);
  // Window widths 39 lay out as 40 (one more than the width), so two fit a 100-pixel row.
  const int widths[] = {39, 39, 39, 150, 39};
  for (int i = 0; i < 5; ++i) {
    auto* button = new CButton;
    ASSERT_TRUE(button->Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, widths[i], 19}, &bar, 200 + i));
    bar.GetButtons().Add(button);
  }
  RECT bounds{};
  bar.Layout(bounds);
  const POINT expected[] = {{0, 0}, {40, 0}, {0, 20}, {40, 20}, {0, 40}};
  for (int i = 0; i < 5; ++i) {
    const RECT r = ClientRectOf(bar, bar.GetButtons()[i]->GetSafeHwnd());
    EXPECT_EQ(r.left, expected[i].x) << "button " << i;
    EXPECT_EQ(r.top, expected[i].y) << "button " << i;
  }
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, 40 + 151 - 1);
  EXPECT_EQ(bounds.bottom, 40 + 20 - 1);
  bar.DestroyWindow();
}

TEST_F(ButtonsWndTest, TheFirstHoverFitsTheWindowAndAUserResizeAsksForItAgain) {
  CTestBar bar;
  ASSERT_TRUE(bar.Create(kBarTemplate, nullptr));
  ASSERT_EQ(bar.GetButtons().GetSize(), 6);
  bar.ShowBar();
  EXPECT_TRUE(bar.IsFitPending());
  // Six 24-pixel buttons in one row of the wide panel.
  RECT laid{};
  bar.Layout(laid);
  ASSERT_EQ(laid.right, 6 * 24 - 1);
  InjectMouseMove(Centre(bar.GetButtons()[0]->GetSafeHwnd()));
  Pump();
  EXPECT_FALSE(bar.IsFitPending());
  RECT client{};
  bar.GetClientRect(&client);
  EXPECT_EQ(client.right, laid.right);
  EXPECT_EQ(client.bottom, laid.bottom + 2);
  // A user resize: the buttons are laid out again and the next hover fits again.
  RECT sizing{};
  bar.GetWindowRect(&sizing);
  bar.SendMessage(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
  EXPECT_TRUE(bar.IsFitPending());
  InjectMouseMove(POINT{5, 5});
  Pump();
  bar.DestroyWindow();
}

TEST_F(ButtonsWndTest, TheAssistPanelOfTheButtonUnderTheMouseShowsAndClicksElsewhereHideIt) {
  CTestBar bar;
  ASSERT_TRUE(bar.Create(kBarTemplate, nullptr));
  bar.ShowBar();
  CAssists* assists = bar.GetAssists();
  ASSERT_NE(assists, nullptr);
  ASSERT_EQ(assists->GetSize(), 2);
  CTB_Base* first = assists->FindPanel(101);
  CTB_Base* second = assists->FindPanel(102);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetOwnerWnd(), &bar);
  HWND b1 = ::GetDlgItem(bar.m_hWnd, 101);
  HWND b2 = ::GetDlgItem(bar.m_hWnd, 102);
  HWND b3 = ::GetDlgItem(bar.m_hWnd, 103);

  InjectMouseMove(Centre(b1));
  Pump();
  ASSERT_TRUE(first->IsWindowVisible());
  RECT button{}, panel{};
  ::GetWindowRect(b1, &button);
  first->GetWindowRect(&panel);
  EXPECT_EQ(panel.left, button.left);
  EXPECT_EQ(panel.top, button.bottom);
  EXPECT_EQ(bar.GetAssistPanel(101), first);

  // The next button: its panel, the first one goes.
  InjectMouseMove(Centre(b2));
  Pump();
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_TRUE(second->IsWindowVisible());

  // Onto the open panel: it stays, and so does a click inside it.
  InjectMouseMove(Centre(second->m_hWnd));
  Pump();
  EXPECT_TRUE(second->IsWindowVisible());
  InjectMouseButton(MouseButton::Left, true, Centre(second->m_hWnd));
  InjectMouseButton(MouseButton::Left, false, Centre(second->m_hWnd));
  Pump();
  EXPECT_TRUE(second->IsWindowVisible());
  EXPECT_TRUE(bar.OwnsWindow(second->m_hWnd));

  // A button without panel hides all.
  InjectMouseMove(Centre(b3));
  Pump();
  EXPECT_FALSE(assists->AnyPanelVisible());

  // A click elsewhere hides the shown panel; the bar itself stays.
  InjectMouseMove(Centre(b1));
  Pump();
  ASSERT_TRUE(first->IsWindowVisible());
  InjectMouseButton(MouseButton::Left, true, Centre(main.m_hWnd));
  InjectMouseButton(MouseButton::Left, false, Centre(main.m_hWnd));
  Pump();
  EXPECT_FALSE(first->IsWindowVisible());
  EXPECT_TRUE(bar.IsWindowVisible());

  // Hiding the bar as a panel hides its assist panels too.
  InjectMouseMove(Centre(b1));
  Pump();
  bar.HidePanel();
  EXPECT_FALSE(first->IsWindowVisible());
  bar.DestroyWindow();
  Pump();
  EXPECT_FALSE(app->IsSubscribedMessage(MSG{nullptr, WM_MOUSEMOVE}));
}

TEST_F(ButtonsWndTest, KeysAreReportedToTheParentOnlyWhileThePanelIsNotABar) {
  CNotifyRecorder parent;
  ASSERT_TRUE(parent.CreateTopLevel());
  CButtonsWnd bar(kBarTemplate, &parent);
  ASSERT_TRUE(bar.Create(kBarTemplate, &parent));
  MSG key{bar.m_hWnd, WM_KEYDOWN, VK_LEFT, static_cast<LPARAM>(0x014B0001)};
  bar.PreTranslateMessage(&key);
  Pump();
  ASSERT_EQ(parent.Count(APN_ARROW_KEY), 1);
  EXPECT_EQ(parent.received[0].lParam, static_cast<LPARAM>((0x014BL << 16) | VK_LEFT));
  bar.ShowBar();
  bar.PreTranslateMessage(&key);
  Pump();
  EXPECT_EQ(parent.Count(APN_ARROW_KEY), 1);
  bar.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(ButtonsWndTest, TipsAreReadFromIdTextEntriesAndOnlyExistingControlsGetOne) {
  const char16_t* table[] = {u"101,コマンド１", u"7,two words", u" 12, spaced", u"-3,neg", u"x,bad",
                             u"5,",             u"6 no comma",  u"",            u"9,after end"};
  CTips tips;
  tips.LoadFromTable(table);
  struct Expected {
    int id;
    const char16_t* text;
  };
  const Expected expected[] = {{101, u"コマンド１"}, {7, u"two"}, {12, u"spaced"}, {-3, u"neg"}};
  ASSERT_EQ(tips.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tips[i].id, expected[i].id);
    EXPECT_EQ(tips[i].text, CString(expected[i].text));
  }
  tips.LoadFromTable(nullptr);
  EXPECT_EQ(tips.GetSize(), 4);

  // The default table names 101 to 105; the test bar has buttons 101 to 106.
  CTestBar bar;
  ASSERT_TRUE(bar.Create(kBarTemplate, nullptr));
  EXPECT_EQ(bar.GetTips().GetSize(), 5);
  CButtonsWnd noButtons(kBarTemplate, nullptr);
  ASSERT_TRUE(noButtons.Create(kBarTemplate, nullptr));
  noButtons.LoadTips();
  noButtons.CreateTips();
  EXPECT_EQ(bar.SendMessage(WM_NULL), 0);
  noButtons.DestroyWindow();
  bar.DestroyWindow();
}

TEST_F(ButtonsWndTest, TheAlternativeButtonOfATypeIsShownAndACopyNeverDeletesTheButtons) {
  CButtonsWnd bar(kBarTemplate, nullptr);
  MakeBare(bar, 96, 50);
  bar.CreateButtons(kStrip, 4, 24, 24, 0, 0, 0, 0, 100, nullptr);
  CButtonArray& four = bar.GetButtons();
  ASSERT_EQ(four.GetSize(), 4);
  struct Case {
    UINT type;
    int current;  // -1: none shown
  };
  const Case cases[] = {{1, 0}, {4, 3}, {2, 1}, {0, -1}, {5, -1}, {3, 2}};
  for (const Case& c : cases) {
    CButton* shown = four.SelectForType(c.type);
    EXPECT_EQ(shown, c.current < 0 ? nullptr : four[c.current]) << "type " << c.type;
    for (int i = 0; i < 4; ++i) EXPECT_EQ((four[i]->GetStyle() & WS_VISIBLE) != 0, i == c.current) << "type " << c.type;
  }
  {
    CButtonArray two;
    two.m_owns = 0;
    two.Add(four[0]);
    two.Add(four[1]);
    const UINT types[] = {1, 2, 3, 4, 9};
    const int currents[] = {0, 0, 1, 1, 1};
    for (int i = 0; i < 5; ++i) {
      two.SelectForType(types[i]);
      EXPECT_EQ(two.m_current, currents[i]) << "type " << types[i];
    }
    CButtonArray copy(four);
    EXPECT_EQ(copy.GetSize(), 4);
    EXPECT_EQ(copy.m_owns, 0);
  }
  // The copies are gone; the buttons are still the bar's.
  EXPECT_TRUE(::IsWindow(four[0]->GetSafeHwnd()));
  const RECT bounds = four.BoundingRect();
  RECT last{};
  four[3]->GetWindowRect(&last);
  EXPECT_EQ(bounds.right, last.right);
  bar.DestroyWindow();
}

TEST_F(ButtonsWndTest, APanelWhoseWindowWasNeverMadeLeavesNoSubscriptionBehind) {
  {
    CButtonsWnd never;
    EXPECT_TRUE(app->IsSubscribedMessage(MSG{nullptr, WM_LBUTTONDOWN}));
  }
  EXPECT_FALSE(app->IsSubscribedMessage(MSG{nullptr, WM_LBUTTONDOWN}));
  // A mouse message after it went reaches nobody's freed object.
  InjectMouseMove(Centre(main.m_hWnd));
  InjectMouseButton(MouseButton::Left, true, Centre(main.m_hWnd));
  InjectMouseButton(MouseButton::Left, false, Centre(main.m_hWnd));
  Pump();
}

}  // namespace
