// A tool bar with TBSTYLE_TOOLTIPS: its own tool tip shows, after the pointer rests on a button,
// the text the parent gives for that button (TBN_GETINFOTIP first, else TTN_GETDISPINFO with the
// button's command), follows buttons that move, and shows nothing for separators.
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/win/ControlsCommon.h"

namespace {

constexpr int kToolBarTipsBar = 81;
enum : int { kToolBarTipsCut = 301, kToolBarTipsCopy, kToolBarTipsPaste };

TBBUTTON Btn(int command, BYTE style = BTNS_BUTTON) {
  TBBUTTON b{};
  b.idCommand = command;
  b.fsState = TBSTATE_ENABLED;
  b.fsStyle = style;
  b.iString = -1;
  return b;
}

struct TipBar {
  ManualClock clock;
  CommonHost host;
  HWND bar = host.Make(TOOLBARCLASSNAMEW, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, kToolBarTipsBar, RECT{0, 0, 10, 10});
  std::u16string dispText;  // kept alive for the answer's pointer

  TipBar() {
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[] = {Btn(kToolBarTipsCut), Btn(0, BTNS_SEP), Btn(kToolBarTipsCopy), Btn(kToolBarTipsPaste)};
    SendMessageW(bar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
    // Cut answers by TBN_GETINFOTIP, copy by TTN_GETDISPINFO; paste has no tip at all.
    host.answer = [this](NMHDR* h) -> LRESULT {
      if (h->code == TBN_GETINFOTIPW) {
        auto* ask = reinterpret_cast<NMTBGETINFOTIPW*>(h);
        if (ask->iItem == kToolBarTipsCut) std::char_traits<char16_t>::copy(ask->pszText, u"切り取り", 5);
      } else if (h->code == TTN_GETDISPINFOW && h->idFrom == kToolBarTipsCopy) {
        dispText = u"コピー";
        reinterpret_cast<NMTTDISPINFOW*>(h)->lpszText = dispText.data();
      }
      return 0;
    };
  }
  POINT Center(int index) {
    RECT r{};
    SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::u16string RestOn(int index) {
    POINT p = Center(index);
    host.Move(bar, p.x, p.y);
    clock.Advance(2000);
    host.windows.Pump();
    HWND tip = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
    if (!IsWindowVisible(tip)) return u"";
    char16_t buffer[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    if (!SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return u"?";
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return buffer;
  }
};

TEST(ToolBarTips, TheParentGivesEachButtonsTipByInfoTipOrByItsCommand) {
  TipBar t;
  ASSERT_NE(SendMessageW(t.bar, TB_GETTOOLTIPS, 0, 0), 0);
  EXPECT_EQ(t.RestOn(0), u"切り取り");
  EXPECT_EQ(t.RestOn(2), u"コピー");
  EXPECT_EQ(t.RestOn(3), u"");  // no text: no tip
  EXPECT_EQ(t.RestOn(1), u"");  // a separator has none
  // Leaving the bar from a button takes its tip away; coming back shows it again.
  EXPECT_EQ(t.RestOn(0), u"切り取り");
  t.host.Move(t.host.top, 300, 250);
  t.clock.Advance(2000);
  t.host.windows.Pump();
  EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(SendMessageW(t.bar, TB_GETTOOLTIPS, 0, 0))));
  EXPECT_EQ(t.RestOn(0), u"切り取り");
  // The parent was asked about the button's command both ways.
  auto asked = t.host.Only({TBN_GETINFOTIPW, TTN_GETDISPINFOW});
  EXPECT_EQ(asked.front(), TBN_GETINFOTIPW);
  EXPECT_NE(std::find(asked.begin(), asked.end(), TTN_GETDISPINFOW), asked.end());
}

TEST(ToolBarTips, TipsFollowButtonsThatMoveAndGoWithDeletedOnes) {
  TipBar t;
  // Copy moves to the front: resting where it now is shows its tip.
  SendMessageW(t.bar, TB_MOVEBUTTON, 2, 0);
  EXPECT_EQ(t.RestOn(0), u"コピー");
  EXPECT_EQ(t.RestOn(1), u"切り取り");
  // With cut deleted, its old place holds the separator: no tip there.
  SendMessageW(t.bar, TB_DELETEBUTTON, 1, 0);
  EXPECT_EQ(t.RestOn(1), u"");
  EXPECT_EQ(t.RestOn(0), u"コピー");
}

TEST(ToolBarTips, ABarWithoutTheStyleMakesNoTip) {
  CommonHost host;
  HWND bar = host.Make(TOOLBARCLASSNAMEW, TBSTYLE_FLAT, kToolBarTipsBar, RECT{0, 0, 10, 10});
  EXPECT_EQ(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0), 0);
}

}  // namespace
