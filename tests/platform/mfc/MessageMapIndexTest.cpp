// The handler lookup of message maps answers what a walk along the class chain answers: the
// derived class's map first, in each map the first entry that matches, a range of ids
// included, a registered message by the number its variable holds when asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/MessageMapIndex.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommCtrl.h"
#include "tests/platform/mfc/MessageMapWalk.h"

namespace {

std::vector<std::string> g_calls;

// Set only after the first lookups, as a variable filled late would be.
UINT g_lateMessage = 0;
UINT g_earlyMessage = 0xC123;

class CBaseTarget : public CWnd {
 public:
  static const AFX_MSGMAP* Map() { return GetThisMessageMap(); }

 protected:
  void OnBaseOnly() { g_calls.push_back("base:only"); }
  void OnShadowed() { g_calls.push_back("base:shadowed"); }
  void OnBaseRange(UINT id) { g_calls.push_back("base:range " + std::to_string(id)); }
  void OnUpdateBase(CCmdUI* ui) { g_calls.push_back("base:update " + std::to_string(ui->m_nID)); }
  void OnUpdateBaseRange(CCmdUI* ui) { g_calls.push_back("base:update-range " + std::to_string(ui->m_nID)); }
  LRESULT OnBaseMessage(WPARAM, LPARAM) { return 1; }
  LRESULT OnEarly(WPARAM, LPARAM) { return 2; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CWnd)
  ON_COMMAND(100, OnBaseOnly)
  ON_COMMAND(101, OnShadowed)
  ON_COMMAND_RANGE(200, 299, OnBaseRange)
  ON_UPDATE_COMMAND_UI(101, OnUpdateBase)
  ON_UPDATE_COMMAND_UI_RANGE(300, 399, OnUpdateBaseRange)
  ON_MESSAGE(WM_APP + 1, OnBaseMessage)
  ON_REGISTERED_MESSAGE(g_earlyMessage, OnEarly)
  ON_MESSAGE(WM_APP + 2, OnBaseMessage)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
 public:
  static const AFX_MSGMAP* Map() { return GetThisMessageMap(); }

 protected:
  void OnShadowed() { g_calls.push_back("derived:shadowed"); }
  void OnDerivedRange(UINT id) { g_calls.push_back("derived:range " + std::to_string(id)); }
  void OnSingleAfterRange() { g_calls.push_back("derived:single-after-range"); }
  void OnSingleBeforeRange() { g_calls.push_back("derived:single-before-range"); }
  void OnSecondSingle() { g_calls.push_back("derived:second-single"); }
  void OnUpdateDerived(CCmdUI* ui) {
    g_calls.push_back("derived:update " + std::to_string(ui->m_nID));
    if (ui->m_nID == 305) ui->ContinueRouting();
  }
  void OnNeverMatches(UINT) { g_calls.push_back("derived:reversed"); }
  void OnControl() { g_calls.push_back("derived:control"); }
  void OnNotifyItem(NMHDR*, LRESULT* result) {
    g_calls.push_back("derived:notify");
    *result = 7;
  }
  BOOL OnCommandEx(UINT id) {
    g_calls.push_back("derived:ex " + std::to_string(id));
    return FALSE;
  }
  LRESULT OnDerivedMessage(WPARAM, LPARAM) { return 3; }
  LRESULT OnLate(WPARAM, LPARAM) { return 4; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
  ON_COMMAND(101, OnShadowed)
  ON_COMMAND_RANGE(250, 260, OnDerivedRange)
  ON_COMMAND(255, OnSingleAfterRange)
  ON_COMMAND(500, OnSingleBeforeRange)
  ON_COMMAND_RANGE(495, 505, OnDerivedRange)
  ON_COMMAND(500, OnSecondSingle)
  ON_COMMAND_RANGE(610, 600, OnNeverMatches)
  ON_COMMAND_EX(700, OnCommandEx)
  ON_BN_CLICKED(800, OnControl)
  ON_NOTIFY(LVN_ITEMCHANGED, 900, OnNotifyItem)
  ON_UPDATE_COMMAND_UI_RANGE(301, 310, OnUpdateDerived)
  ON_REGISTERED_MESSAGE(g_lateMessage, OnLate)
  ON_MESSAGE(WM_APP + 2, OnDerivedMessage)
  ON_CONTROL_REFLECT(5, OnControl)
END_MESSAGE_MAP()

using mapwalk::ExpectSameAsTheWalk;
using mapwalk::WalkCommand;
using mapwalk::WalkWindow;

}  // namespace

TEST(MessageMapIndex, EveryIdOfADerivedAndItsBaseFindsTheEntryTheWalkFinds) {
  ExpectSameAsTheWalk(CDerivedTarget::Map());
  ExpectSameAsTheWalk(CBaseTarget::Map());
  // The base class's table is its own: asking the derived class first does not change it.
  EXPECT_EQ(AfxFindMessageMapEntry(CBaseTarget::Map(), WM_COMMAND, CN_COMMAND, 101)->nSig, AfxSig_v_v);
  EXPECT_EQ(AfxFindMessageMapEntry(CBaseTarget::Map(), WM_COMMAND, CN_COMMAND, 255),
            WalkCommand(CBaseTarget::Map(), WM_COMMAND, CN_COMMAND, 255));
  EXPECT_EQ(AfxFindMessageMapEntry(nullptr, WM_COMMAND, CN_COMMAND, 101), nullptr);
}

TEST(MessageMapIndex, CommandsReachTheHandlerTheClassChainChooses) {
  CDerivedTarget target;
  struct Case {
    UINT id;
    int code;
    BOOL handled;
    const char* call;  // "" when no handler runs
  };
  const Case cases[] = {
      {100, CN_COMMAND, TRUE, "base:only"},
      {101, CN_COMMAND, TRUE, "derived:shadowed"},
      {201, CN_COMMAND, TRUE, "base:range 201"},
      {250, CN_COMMAND, TRUE, "derived:range 250"},
      // A range that comes before a single entry of its id wins, and the other way round.
      {255, CN_COMMAND, TRUE, "derived:range 255"},
      {500, CN_COMMAND, TRUE, "derived:single-before-range"},
      {499, CN_COMMAND, TRUE, "derived:range 499"},
      {605, CN_COMMAND, FALSE, ""},
      {700, CN_COMMAND, FALSE, "derived:ex 700"},
      {800, 0, TRUE, "derived:control"},
      {800, 5, FALSE, ""},
      {999, CN_COMMAND, FALSE, ""},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    EXPECT_EQ(target.OnCmdMsg(c.id, c.code, nullptr, nullptr), c.handled) << c.id;
    EXPECT_EQ(g_calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.id;
  }
}

TEST(MessageMapIndex, UpdateHandlersAndNotificationsAreFoundByTheirOwnCodes) {
  CDerivedTarget target;
  struct Case {
    UINT id;
    BOOL handled;
    const char* call;
  };
  const Case cases[] = {
      {101, TRUE, "base:update 101"},
      {300, TRUE, "base:update-range 300"},
      {303, TRUE, "derived:update 303"},
      // The handler that asks to route on answers that nobody took the update.
      {305, FALSE, "derived:update 305"},
      {100, FALSE, ""},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    CTestCmdUI ui;
    ui.m_nID = c.id;
    EXPECT_EQ(target.OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &ui, nullptr), c.handled) << c.id;
    EXPECT_EQ(g_calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.id;
  }

  // Only the handler is found when asked for it, nothing runs.
  g_calls.clear();
  AFX_CMDHANDLERINFO info{nullptr, nullptr};
  EXPECT_TRUE(target.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &target);
  EXPECT_EQ(info.pmf, WalkCommand(CDerivedTarget::Map(), WM_COMMAND, CN_COMMAND, 101)->pfn);
  EXPECT_TRUE(g_calls.empty());

  NMHDR header{nullptr, 900, static_cast<UINT>(LVN_ITEMCHANGED)};
  LRESULT result = 0;
  AFX_NOTIFY notify{&result, &header};
  const int code = static_cast<int>(MAKELONG(LOWORD(header.code), WM_NOTIFY));
  EXPECT_TRUE(target.OnCmdMsg(900, code, &notify, nullptr));
  EXPECT_EQ(result, 7);
  EXPECT_FALSE(target.OnCmdMsg(901, code, &notify, nullptr));
}

TEST(MessageMapIndex, WindowMessagesTakeTheFirstEntryAndRegisteredOnesTheirNumberWhenAsked) {
  const CDerivedTarget target;
  // The derived class's entry comes first.
  EXPECT_EQ(target.FindMessageEntry(WM_APP + 2, 0)->nSig, AfxSig_l_w_l);
  EXPECT_EQ(target.FindMessageEntry(WM_APP + 2, 0), WalkWindow(CDerivedTarget::Map(), WM_APP + 2, 0));
  EXPECT_NE(target.FindMessageEntry(WM_APP + 1, 0), nullptr);
  EXPECT_EQ(target.FindMessageEntry(WM_APP + 3, 0), nullptr);
  EXPECT_NE(target.FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, 5), nullptr);
  EXPECT_EQ(target.FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, 6), nullptr);

  EXPECT_EQ(target.FindMessageEntry(g_earlyMessage, 0), WalkWindow(CDerivedTarget::Map(), g_earlyMessage, 0));
  EXPECT_NE(target.FindMessageEntry(g_earlyMessage, 0), nullptr);
  // Registered after the table was built: the number is read at the lookup.
  EXPECT_EQ(target.FindMessageEntry(0xC456, 0), nullptr);
  g_lateMessage = 0xC456;
  const AFX_MSGMAP_ENTRY* late = target.FindMessageEntry(0xC456, 0);
  g_lateMessage = 0;
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->nMessage, 0xC000u);
  EXPECT_EQ(target.FindMessageEntry(0xC456, 0), nullptr);
  // A registered number answers only with code 0.
  EXPECT_EQ(target.FindMessageEntry(g_earlyMessage, 1), nullptr);
}
