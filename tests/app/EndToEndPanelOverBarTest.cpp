// A tool-bar panel that opens over the next row of buttons must take the mouse there: a person
// moves from the button down into its panel across that row, and the row's own button under the
// panel must neither light up nor open its panel in place of the one being reached for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "app/DuvraToolBar.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "panels/Assists.h"
#include "panels/TB_Base.h"
#include "platform/base/Utf.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"

namespace {

namespace fs = std::filesystem;

const char kPanelOverBarPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>影</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんご</p>\n</body>\n</html>\n";

bool Overlaps(const RECT& a, const RECT& b, RECT& common) {
  common = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  return common.left < common.right && common.top < common.bottom;
}

TEST(EndToEndPanelOverBar, ThePanelOverTheNextRowKeepsTheMouseAndNoOtherPanelOpens) {
  const fs::path home = fs::temp_directory_path() / ("qv-panel-over-bar-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const fs::path page = home / "page.html";
  std::ofstream(page, std::ios::binary) << kPanelOverBarPage;
  {
    auto driver = std::make_unique<CHeadlessDriver>(home.string());
    ASSERT_TRUE(driver->Start({Utf8ToUtf16(page.string())}, true));
    ASSERT_TRUE(driver->WaitReady());
    CToolBars* bars = driver->Frame()->GetToolBars();
    ASSERT_NE(bars, nullptr);

    // Every button of every bar whose panel hangs over a lower bar: the mouse goes from the
    // button straight down into the part of the panel that covers the lower bar.
    int tried = 0;
    for (int b = 0; b + 1 < bars->GetBarCount(); ++b) {
      CDuvraToolBar* bar = bars->GetBar(b);
      for (int i = 0; i < bar->GetButtonCount(); ++i) {
        const int id = static_cast<int>(bar->GetItemID(i));
        if (id <= 0) continue;
        RECT button{};
        bar->GetItemRect(i, &button);
        bar->ClientToScreen(&button);
        const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        InjectMouseMove(centre);
        driver->Pump();
        CTB_Base* panel = driver->Frame()->GetAssistPanel(id);
        if (!panel || !panel->GetSafeHwnd() || !panel->IsWindowVisible()) continue;
        RECT panelRect{};
        panel->GetWindowRect(&panelRect);
        for (int lower = b + 1; lower < bars->GetBarCount(); ++lower) {
          RECT lowerRect{}, common{};
          bars->GetBar(lower)->GetWindowRect(&lowerRect);
          if (!Overlaps(panelRect, lowerRect, common)) continue;
          const POINT inside{std::clamp(centre.x, common.left + 1, common.right - 2), (common.top + common.bottom) / 2};
          InjectMouseMove(inside);
          driver->Pump();
          ++tried;
          HWND under = ::WindowFromPoint(inside);
          EXPECT_TRUE(under == panel->GetSafeHwnd() || ::IsChild(panel->GetSafeHwnd(), under))
              << "button " << id << ": the point over bar " << lower << " inside its panel is not the panel's";
          EXPECT_TRUE(panel->IsWindowVisible()) << "button " << id << ": its panel closed on the way into it";
          break;
        }
        InjectMouseMove(POINT{centre.x, centre.y});
        driver->Pump();
        bars->GetAssists()->HideAll();
        driver->Pump();
      }
    }
    EXPECT_GT(tried, 0) << "no panel hangs over a lower bar: the layout changed and this test tests nothing";
    driver->Close();
  }
  std::error_code ignored;
  fs::remove_all(home, ignored);
}

}  // namespace
