// The splash: shown over the main window only with a design view to watch, and hidden on the
// first one-second tick that finds that view's page complete.
#include "DesignPageFixture.h"
#include "app/SplashWnd.h"

namespace {

using SplashWnd = DesignPageTest;

TEST_F(SplashWnd, HidesOnTheFirstTickThatFindsThePageComplete) {
  CSplashWnd splash;
  ASSERT_TRUE(splash.Create(CSplashWnd::IDD, &main));
  splash.Show();
  EXPECT_FALSE(::IsWindowVisible(splash.GetSafeHwnd())) << "no target: not shown";

  // Shown as the main window is about to be: over its middle, though it is not visible yet.
  main.ShowWindow(SW_HIDE);
  main.MoveWindow(300, 200, 700, 500);
  splash.SetTarget(view);
  splash.Show();
  EXPECT_TRUE(::IsWindowVisible(splash.GetSafeHwnd()));
  CRect placed;
  splash.GetWindowRect(&placed);
  EXPECT_NEAR(placed.CenterPoint().x, 650, 1);
  EXPECT_NEAR(placed.CenterPoint().y, 450, 1);
  Advance(2000);
  EXPECT_TRUE(::IsWindowVisible(splash.GetSafeHwnd())) << "the page is not loaded yet";
  LoadBlank();
  Pump();
  Advance(1000);
  EXPECT_FALSE(::IsWindowVisible(splash.GetSafeHwnd()));
  splash.DestroyWindow();
}

}  // namespace
