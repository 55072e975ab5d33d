// The main window's status bar in the running editor: it lies under both views across the
// window, shows the prompt of a command, and its last part shows the synchronisation icon,
// which changes when either view is edited and comes back once they are in step. With
// QV_PICTURE_DIR set, a picture of the window is left there for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

const char kStatusBarPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>状態の見本</title>\n</head>\n"
    "<body>\n<p id=\"p\">りんごとみかん</p>\n</body>\n</html>\n";

// A coordinate as the bar shows it: right-aligned in five places.
std::string Padded(int value) {
  const std::string digits = std::to_string(value);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, ' ') + digits;
}

class EndToEndStatusBar : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-statusbar-e2e", kStatusBarPage); }

  CMyStatusBar* Bar() const { return Frame()->GetStatusBar(); }
  // The index of the icon the last part shows; -1 for none or an unknown one.
  int Icon() const {
    const HICON shown = reinterpret_cast<HICON>(Bar()->SendMessage(SB_GETICON, 3, 0));
    for (INT_PTR i = 0; i < Bar()->m_icons.GetSize(); ++i)
      if (Bar()->m_icons[i] == shown) return static_cast<int>(i);
    return -1;
  }
  std::u16string PartText(int part) const {
    std::u16string text(static_cast<size_t>(LOWORD(Bar()->SendMessage(SB_GETTEXTLENGTHW, part, 0))) + 1, u'\0');
    Bar()->SendMessage(SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
    return text.c_str();
  }
};

TEST_F(EndToEndStatusBar, TheBarLiesUnderBothViewsAcrossTheWindow) {
  ASSERT_NE(Bar(), nullptr);
  ASSERT_TRUE(Bar()->IsVisible());
  RECT client{}, bar{}, panes{};
  ::GetClientRect(Frame()->GetSafeHwnd(), &client);
  ::GetWindowRect(Bar()->GetSafeHwnd(), &bar);
  ::GetWindowRect(Frame()->GetSplitter().GetSafeHwnd(), &panes);
  ::MapWindowPoints(nullptr, Frame()->GetSafeHwnd(), reinterpret_cast<POINT*>(&bar), 2);
  ::MapWindowPoints(nullptr, Frame()->GetSafeHwnd(), reinterpret_cast<POINT*>(&panes), 2);
  EXPECT_GE(bar.bottom - bar.top, 18) << "tall enough for a line of text";
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, client.right);
  EXPECT_LE(panes.bottom, bar.top) << "the views end where the bar begins";
  if (const char* folder = std::getenv("QV_PICTURE_DIR")) {
    ::UpdateWindow(Frame()->GetSafeHwnd());
    EXPECT_TRUE(CaptureWindowToPng(Frame()->GetSafeHwnd(),
                                   (std::filesystem::path(folder) / "main-window-status-bar.png").string().c_str()));
  }
}

TEST_F(EndToEndStatusBar, TheSignalFollowsEditsInEitherViewAndComesBackInStep) {
  EXPECT_EQ(Icon(), 0);
  // Typed in the design view: the source is behind.
  SelectInDesign(u"p", 2, 2);
  ::SetFocus(View()->GetDocumentView()->window());
  driver->TypeText(View()->GetSafeHwnd(), u"x");
  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Icon(), 0);
  // A tag typed in the source: the design view is behind until the update from the source.
  Frame()->ActivateSourcePane();
  const LONG at = static_cast<LONG>(Source().find(u"みかん"));
  driver->SourceEdit()->SetSel(at, at);
  driver->TypeText(driver->SourceWindow(), u"<b>y</b>");
  driver->Advance(1500);
  EXPECT_EQ(Icon(), 2);
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Icon(), 0);
  // The design view changed by a command whose source is not rewritten at once.
  Frame()->SetSyncStateDesignChanged();
  EXPECT_EQ(Icon(), 1);
  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Icon(), 0);
}

TEST_F(EndToEndStatusBar, ThePromptTheTagPathAndTheMousePositionFillTheirParts) {
  Frame()->SetMessageText(57600);
  EXPECT_EQ(PartText(0), u"新規にファイルを作成");
  // A menu item highlighted, then the menu closed.
  Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(32860, 0), 1);
  EXPECT_EQ(PartText(0), u"検索");
  Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_NE(PartText(0), u"検索");

  View()->SelectElement(El(u"p"));
  driver->Pump();
  EXPECT_EQ(PartText(1), u"<P><BODY><HTML>") << "the element first, then its ancestors";
  // The position over the design view in its client coordinates, wherever the window stands.
  const POINT points[] = {{40, 30}, {123, 7}};
  for (POINT client : points) {
    POINT screen = client;
    ::ClientToScreen(PageWindow(), &screen);
    InjectMouseMove(screen);
    driver->Pump();
    EXPECT_EQ(PartText(2), Utf8ToUtf16("(" + Padded(client.x) + "," + Padded(client.y) + ")"));
  }
}

}  // namespace
