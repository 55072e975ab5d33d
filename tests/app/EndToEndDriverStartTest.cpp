// Editors started one after another in one process by the headless driver: each starts as in a
// new process, whatever the tests before it did with the display they share. A pointer left
// resting over the new editor's tool bars would open a button's panel at the next pointer
// message, as the user's mouse does, and so change what a later test finds on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "panels/Assists.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Window.h"

namespace {

namespace fs = std::filesystem;

// The first point of the main window, row by row, over one of its tool bars; {-1, -1} when none.
POINT PointOverBars(CHeadlessDriver& driver) {
  RECT frame{};
  ::GetWindowRect(driver.Frame()->GetSafeHwnd(), &frame);
  for (LONG y = frame.top; y < frame.bottom; y += 4)
    for (LONG x = frame.left; x < frame.right; x += 8)
      if (driver.Frame()->GetToolBars()->IsOverBars(::WindowFromPoint(POINT{x, y}))) return POINT{x, y};
  return POINT{-1, -1};
}

TEST(EndToEndDriverStart, AnEditorStartsWithThePointerOffItsBarsWhereverAnEarlierEditorLeftIt) {
  const fs::path home = fs::temp_directory_path() / ("qv-e2e-pointer-" + std::to_string(::getpid()));
  POINT overBars{-1, -1};
  {
    CHeadlessDriver driver(home.string());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    overBars = PointOverBars(driver);
    ASSERT_NE(overBars.x, -1) << "the editor shows no tool bar";
    // The earlier test ends with the pointer resting on a button.
    InjectMouseMove(overBars);
    driver.Pump();
    driver.Close();
  }

  CHeadlessDriver driver(home.string());
  ASSERT_TRUE(driver.Start({}, true));
  ASSERT_TRUE(driver.WaitReady());
  // The same settings give the same bars: the pointer where it was left would rest on them.
  const POINT again = PointOverBars(driver);
  ASSERT_EQ(again.x, overBars.x);
  ASSERT_EQ(again.y, overBars.y);
  POINT pointer{};
  ASSERT_TRUE(::GetCursorPos(&pointer));
  EXPECT_FALSE(driver.Frame()->GetToolBars()->IsOverBars(::WindowFromPoint(pointer)))
      << pointer.x << "," << pointer.y;
  EXPECT_FALSE(driver.Frame()->GetToolBars()->GetAssists()->AnyPanelVisible());
  driver.Close();
  std::error_code ignored;
  fs::remove_all(home, ignored);
}

}  // namespace
