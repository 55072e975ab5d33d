// The panel registry: lookups by command and by panel, showing one panel and hiding the
// others, hiding the panels the cursor is away from, the broadcast to every panel, and the
// one owner of each panel.
#include <gtest/gtest.h>

#include "panels/Assists.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Base.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/InputInjection.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

constexpr UINT kTemplate = 9621;

// A panel that keeps the codes it receives and counts its own deletion.
class CCountedPanel : public CTB_Base {
 public:
  explicit CCountedPanel(int* deleted) : CTB_Base(kTemplate, nullptr), m_deleted(deleted) {}
  ~CCountedPanel() override { ++*m_deleted; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP_NOTIFY) codes.push_back(AppNotifyCode(wParam));
    return CTB_Base::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> codes;

 private:
  int* m_deleted;
};

// Panels for 10, 20 and 30, and a panel whose window cannot be made (template 1) for 40.
class CTestAssists : public CAssists {
 public:
  CTestAssists(CWnd* owner, int* deleted) : CAssists(owner), m_deleted(deleted) {}
  void CreatePanels() override {
    for (UINT id : {10u, 20u, 30u}) AddPanel(id, new CCountedPanel(m_deleted), kTemplate);
    AddPanel(40, new CCountedPanel(m_deleted), 1);
  }
  int* m_deleted;
};

class AssistsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    AfxRegisterDialogResource(kTemplate, TestPanelTemplate());
    ASSERT_TRUE(m_owner.CreateTopLevel());
    m_assists = std::make_unique<CTestAssists>(&m_owner, &m_deleted);
    m_assists->CreatePanels();
  }
  void TearDown() override {
    m_assists.reset();
    m_owner.DestroyWindow();
  }
  CTB_Base* Panel(int id) { return m_assists->FindPanel(id); }
  bool Visible(int id) { return Panel(id)->GetSafeHwnd() && Panel(id)->IsWindowVisible(); }

  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_owner;
  int m_deleted = 0;
  std::unique_ptr<CTestAssists> m_assists;
};

TEST_F(AssistsTest, LookupsByCommandAndByPanel) {
  ASSERT_EQ(m_assists->GetSize(), 4);
  CTB_Base unlisted(kTemplate, nullptr);
  ASSERT_TRUE(unlisted.Create(kTemplate, nullptr));
  struct Case {
    const char* what;
    const CTB_Base* panel;
    int get;
    int find;
  };
  const Case cases[] = {
      {"first", Panel(10), 10, 10},
      {"third", Panel(30), 30, 30},
      {"without window", Panel(40), 40, 40},
      {"not in the registry", &unlisted, 0, -1},
      {"none", nullptr, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_assists->GetCommandOfPanel(c.panel), c.get) << c.what;
    EXPECT_EQ(m_assists->FindCommandOfPanel(c.panel), c.find) << c.what;
  }
  EXPECT_EQ(m_assists->FindPanel(99), nullptr);
  EXPECT_EQ(m_assists->GetPanel(20), Panel(20));
  EXPECT_EQ(Panel(10)->GetOwnerWnd(), &m_owner);
  EXPECT_TRUE(m_assists->ContainsPanelWindow(Panel(20)));
  EXPECT_FALSE(m_assists->ContainsPanelWindow(&unlisted));
  EXPECT_FALSE(m_assists->ContainsPanelWindow(&m_owner));
  unlisted.DestroyWindow();
}

TEST_F(AssistsTest, ShowingACommandsPanelHidesTheOthersAndAnUnknownIdHidesAll) {
  const RECT anchor{100, 100, 120, 120};
  m_assists->ShowPanelFor(10, &anchor);
  EXPECT_TRUE(Visible(10));
  EXPECT_TRUE(m_assists->AnyPanelVisible());
  m_assists->ShowPanelFor(20, &anchor);
  EXPECT_FALSE(Visible(10));
  EXPECT_TRUE(Visible(20));
  // ShowPanelOnly leaves the others as they are.
  m_assists->ShowPanelOnly(30, &anchor);
  EXPECT_TRUE(Visible(20));
  EXPECT_TRUE(Visible(30));
  EXPECT_TRUE(m_assists->IsPanelWindow(Panel(30)->m_hWnd));
  EXPECT_TRUE(m_assists->IsPanelWindow(::GetDlgItem(Panel(30)->m_hWnd, kPanelButton)));
  EXPECT_FALSE(m_assists->IsPanelWindow(Panel(10)->m_hWnd));  // hidden
  EXPECT_FALSE(m_assists->IsPanelWindow(m_owner.m_hWnd));
  m_assists->HideAllExcept(Panel(30));
  EXPECT_FALSE(Visible(20));
  EXPECT_TRUE(Visible(30));
  // The panel without window is skipped by every showing and query.
  m_assists->ShowPanelFor(40, &anchor);
  EXPECT_FALSE(m_assists->AnyPanelVisible());
  m_assists->ShowPanelFor(20, &anchor);
  m_assists->ShowPanelFor(-1, &anchor);
  EXPECT_FALSE(m_assists->AnyPanelVisible());
}

TEST_F(AssistsTest, PanelsAwayFromTheCursorAreHidden) {
  const RECT near{100, 100, 120, 120};
  const RECT far{400, 100, 420, 120};
  m_assists->ShowPanelOnly(10, &near);
  m_assists->ShowPanelOnly(20, &far);
  RECT r{};
  Panel(10)->GetWindowRect(&r);
  InjectMouseMove(POINT{r.left + 2, r.top + 2});
  PumpPending();
  m_assists->HidePanelsAwayFromCursor();
  EXPECT_TRUE(Visible(10));
  EXPECT_FALSE(Visible(20));
}

TEST_F(AssistsTest, TheBroadcastReachesEveryPanelAndTheRegistryDeletesEachPanelOnce) {
  m_assists->BroadcastCode49(5);
  PumpPending();
  for (int id : {10, 20, 30}) {
    auto* panel = static_cast<CCountedPanel*>(Panel(id));
    ASSERT_EQ(panel->codes.size(), 1u) << id;
    EXPECT_EQ(panel->codes[0], APN_BROADCAST) << id;
  }
  m_assists.reset();
  EXPECT_EQ(m_deleted, 4);
}

// A registry that makes its panels' windows when first asked for, as the main tool bars' does:
// none at start; every query that only looks (visibility, the panel under a window, hiding)
// makes none; the first question about a command's panel, or its showing, makes that one
// window only, once, with the captions given for it, and the panel keeps what it was given and
// what was set in it.
TEST_F(AssistsTest, WindowsMadeWhenFirstAskedForAreMadeOnceForThatPanelOnly) {
  class CLazyAssists : public CTestAssists {
   public:
    using CTestAssists::CTestAssists;
    void SetCaptionNow(int commandId, int control, const char16_t* text) { SetCaption(commandId, control, text); }
    void CreatePanels() override {
      m_windowsWhenAsked = true;
      CTestAssists::CreatePanels();
      SetCaption(20, kPanelCaption, u"二十：");
      SetCaption(30, kPanelCaption, u"三十：");
    }
  };
  int deleted = 0;
  CLazyAssists lazy(&m_owner, &deleted);
  lazy.CreatePanels();
  ASSERT_EQ(lazy.GetSize(), 4);
  auto windows = [&lazy] {
    int made = 0;
    for (const CToolBarAssist& entry : lazy) made += entry.m_panel->GetSafeHwnd() ? 1 : 0;
    return made;
  };
  EXPECT_EQ(windows(), 0);
  lazy.HideAll();
  lazy.HidePanelsAwayFromCursor();
  EXPECT_FALSE(lazy.AnyPanelVisible());
  EXPECT_FALSE(lazy.IsPanelWindow(m_owner.m_hWnd));
  EXPECT_EQ(lazy.FindCommandOfPanel(lazy[1].m_panel), 20);
  EXPECT_EQ(windows(), 0);

  CTB_Base* twenty = lazy.FindPanel(20);
  ASSERT_NE(twenty, nullptr);
  ASSERT_NE(twenty->GetSafeHwnd(), nullptr);
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(twenty->GetOwnerWnd(), &m_owner);
  CString caption;
  twenty->GetDlgItemText(kPanelCaption, caption);
  EXPECT_EQ(caption, CString(u"二十："));
  // A caption given once the window is there shows at once.
  lazy.SetCaptionNow(20, kPanelStatic, u"後から");
  twenty->GetDlgItemText(kPanelStatic, caption);
  EXPECT_EQ(caption, CString(u"後から"));
  twenty->SetDlgItemText(kPanelButton, u"kept");
  const HWND made = twenty->GetSafeHwnd();
  const RECT anchor{100, 100, 120, 120};
  lazy.ShowPanelFor(30, &anchor);
  EXPECT_EQ(windows(), 2);
  EXPECT_TRUE(lazy.FindPanel(30)->IsWindowVisible());
  lazy.FindPanel(30)->GetDlgItemText(kPanelCaption, caption);
  EXPECT_EQ(caption, CString(u"三十："));
  lazy.ShowPanelFor(20, &anchor);
  EXPECT_FALSE(lazy.FindPanel(30)->IsWindowVisible());
  EXPECT_EQ(lazy.FindPanel(20)->GetSafeHwnd(), made);
  CString text;
  lazy.FindPanel(20)->GetDlgItemText(kPanelButton, text);
  EXPECT_EQ(text, CString(u"kept"));
  // The panel whose window cannot be made is asked for again and again without harm.
  lazy.ShowPanelFor(40, &anchor);
  EXPECT_EQ(lazy.FindPanel(40)->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(lazy.AnyPanelVisible());
  EXPECT_EQ(windows(), 2);
}

}  // namespace
