// The tips the list and tree views show over their items. A tip lies under the pointer over
// what it explains (a row's tip opens at the row's corner): the mouse goes through it to the
// window below, which keeps its hover, so the tip stays instead of going at the next move and
// coming back at the one after. An info tip written in lines shows them as lines.
#include <gtest/gtest.h>

#include "CommonHost.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"

namespace {

TEST(TipPassThrough, TheMouseOverATipReachesTheWindowBelowWhichKeepsItsHover) {
  CommonHost host;
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, host.top, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = host.top;
  tool.lpszText = const_cast<LPWSTR>(u"行の説明");
  ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  InjectMouseMove(POINT{105, 105});
  host.windows.Pump();
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, host.top, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(110, 110));
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  ASSERT_TRUE(IsWindowVisible(tip));
  RECT shown{};
  GetWindowRect(tip, &shown);
  const POINT over{shown.left + 3, shown.top + 3};
  EXPECT_EQ(WindowFromPoint(over), host.top);
  host.Clear();
  InjectMouseMove(over);
  host.windows.Pump();
  EXPECT_EQ(host.windows.Only({WM_MOUSEMOVE}, host.top).size(), 1u) << "the move reaches the window below";
  EXPECT_TRUE(host.windows.Only({WM_MOUSELEAVE}, host.top).empty()) << "which keeps its hover";
  EXPECT_TRUE(IsWindowVisible(tip));
  DestroyWindow(tip);
}

TEST(TipPassThrough, AnItemTipWrittenInLinesShowsThemAsLines) {
  CommonHost host;
  HWND tip = controls::CreateTrackingTip(host.top);
  ASSERT_NE(tip, nullptr);
  auto shownHeight = [&](const char16_t* text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = host.top;
    tool.lpszText = const_cast<LPWSTR>(text);
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    RECT shown{};
    GetWindowRect(tip, &shown);
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    return shown.bottom - shown.top;
  };
  const int one = shownHeight(u".note{color:green}");
  EXPECT_GT(one, 0);
  EXPECT_GE(shownHeight(u".note\r\n{\r\n  color: green\r\n}"), 3 * (one - 6) + 6) << "four lines, not one";
  DestroyWindow(tip);
}

}  // namespace
