// The status bar: parts and their texts with drawing flags, icons, its place along the
// parent's bottom, and the clicks it reports.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/win/ControlsCommon.h"

namespace {

// Sets up status bars, changes their parts and texts by message, and checks where they lie and
// which part a click names. PartText reads one part back: the answer's low word is the text
// length, checked against the buffer, and its high word holds the drawing flags. Part edges are
// set before texts or clicks are tried, since they decide which part numbers exist.
std::u16string PartText(HWND bar, int part, WORD* flags = nullptr) {
  char16_t buffer[128] = {};
  LRESULT result = SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer));
  if (flags) *flags = HIWORD(result);
  EXPECT_EQ(LOWORD(result), std::u16string(buffer).size());
  return buffer;
}

TEST(StatusBar, KeepsToItsParentsBottomAndSplitsIntoParts) {
  ControlHost host(600, 300);
  HWND bar = host.Make(STATUSCLASSNAMEW, SBARS_SIZEGRIP, 70, RECT{0, 0, 10, 10}, u"準備完了");
  RECT r{};
  GetWindowRect(bar, &r);
  // The 10 by 10 rectangle asked for is ignored: the bar spans the parent's client area, from 100
  // to 100 + 600, with its bottom at 100 + 300.
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 700);
  EXPECT_EQ(r.bottom, 400);
  int height = r.bottom - r.top;
  EXPECT_GE(height, 20);
  // The parent grows and passes its size on.
  SetWindowPos(host.top, nullptr, 0, 0, 500, 250, SWP_NOMOVE | SWP_NOZORDER);
  // The size passed is zero, so the bar must take its place from the parent's real client area.
  SendMessageW(bar, WM_SIZE, 0, 0);
  GetWindowRect(bar, &r);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 350);
  EXPECT_EQ(r.bottom - r.top, height);

  // Each value is a part's right edge in client coordinates, and -1 runs to the bar's end. Part 1
  // thus spans 200 to 380.
  int edges[] = {500 - 300, 500 - 120, 500 - 40, -1};
  EXPECT_TRUE(SendMessageW(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges)));
  int read[8] = {};
  EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(read)), 4);
  EXPECT_EQ(read[2], 460);
  EXPECT_EQ(read[3], -1);
  RECT part{};
  ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.left, 200);
  EXPECT_EQ(part.right, 380);
  ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(part.left, 460);
  EXPECT_LT(part.right, 500);  // short of the size grip
  EXPECT_FALSE(SendMessageW(bar, SB_GETRECT, 4, reinterpret_cast<LPARAM>(&part)));
  EXPECT_EQ(PartText(bar, 0), u"準備完了");  // the window text is the first part's
}

TEST(StatusBar, TextsKeepTheirFlagsAndTheSimpleTextIsApart) {
  ControlHost host;
  HWND bar = host.Make(STATUSCLASSNAMEW, 0, 71, RECT{0, 0, 10, 10});
  int edges[] = {100, 200, -1};
  SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  struct Case {
    WPARAM part;
    const char16_t* text;
    WORD flags;
  } cases[] = {
      {0, u"行 12", 0},
      {1 | SBT_NOBORDERS, u"挿入", SBT_NOBORDERS},
      {2 | SBT_POPOUT, u"左\t中\t右", SBT_POPOUT},
  };
  // The part number sits in the low byte with the flags above it. All texts are set before any is
  // read, so a part overwriting another would show.
  for (const Case& c : cases) EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, c.part, reinterpret_cast<LPARAM>(c.text)));
  for (const Case& c : cases) {
    WORD flags = 0;
    EXPECT_EQ(PartText(bar, static_cast<int>(c.part & 0xFF), &flags), c.text);
    EXPECT_EQ(flags, c.flags);
  }
  // There are three parts, so number 5 is refused.
  EXPECT_FALSE(SendMessageW(bar, SB_SETTEXTW, 5, reinterpret_cast<LPARAM>(u"none")));
  SendMessageW(bar, SB_SIMPLE, TRUE, 0);
  // SB_SIMPLEID addresses a text of its own, which outlasts simple mode and leaves part 0
  // untouched.
  SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"メニューの説明"));
  EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
  SendMessageW(bar, SB_SIMPLE, FALSE, 0);
  EXPECT_EQ(PartText(bar, 0), u"行 12");  // the parts come back as they were
  EXPECT_EQ(PartText(bar, SB_SIMPLEID), u"メニューの説明");
}

TEST(StatusBar, ClicksAreReportedWithTheirPart) {
  ControlHost host;
  std::vector<std::pair<UINT, DWORD_PTR>> clicks;
  host.windows.On(WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    auto* nm = reinterpret_cast<NMMOUSE*>(lParam);
    // Each notification the bar sends is collected, so an unexpected extra one also fails the
    // comparison below.
    clicks.emplace_back(nm->hdr.code, nm->dwItemSpec);
    EXPECT_EQ(nm->hdr.idFrom, 72u);
    result = 0;
    return true;
  });
  HWND bar = host.Make(STATUSCLASSNAMEW, 0, 72, RECT{0, 0, 10, 10});
  int edges[] = {100, 250, -1};
  SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  // 150 lies between the edges 100 and 250, so it is part 1; 300 is past 250 and falls in part 2.
  host.Click(bar, 150, 5);
  host.Click(bar, 300, 5);
  EXPECT_EQ(clicks, (std::vector<std::pair<UINT, DWORD_PTR>>{{NM_CLICK, 1}, {NM_CLICK, 2}}));
}

}  // namespace
