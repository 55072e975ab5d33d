// The processing window: mode 0 runs the full design-to-source update one second after showing
// and the full source-to-design update six seconds after; mode 1 only the second, after one
// second; showing it again starts over in the new mode.
#include "AppTestSupport.h"
#include "app/SyoriChu.h"

namespace {

constexpr UINT kDesignToSource = 32798;
constexpr UINT kSyoriChuSourceToDesign = 32799;

class SyoriChu : public AppTest {
 protected:
  std::vector<UINT> Commands() const {
    std::vector<UINT> ids;
    for (const auto& e : main.Of(WM_COMMAND)) ids.push_back(LOWORD(e.wParam));
    return ids;
  }
  CSyoriChu window;
};

TEST_F(SyoriChu, RoundTripRunsBothUpdatesAtOneAndSixSecondsThenHides) {
  window.Show(0);
  EXPECT_TRUE(::IsWindowVisible(window.GetSafeHwnd()));
  // Centred over the main window.
  CRect frame, own;
  main.GetWindowRect(&frame);
  window.GetWindowRect(&own);
  EXPECT_NEAR((own.left + own.right) / 2, (frame.left + frame.right) / 2, 1);
  EXPECT_NEAR((own.top + own.bottom) / 2, (frame.top + frame.bottom) / 2, 1);

  Advance(990);
  EXPECT_TRUE(Commands().empty());
  Advance(10);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kDesignToSource}));
  Advance(4990);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kDesignToSource}));
  Advance(10);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kDesignToSource, kSyoriChuSourceToDesign}));
  EXPECT_FALSE(::IsWindowVisible(window.GetSafeHwnd()));
  Advance(3000);
  EXPECT_EQ(Commands().size(), 2u) << "the timer is gone";
}

TEST_F(SyoriChu, DesignRefreshRunsOnlyTheSourceToDesignUpdateAfterOneSecond) {
  window.Show(1);
  Advance(1000);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kSyoriChuSourceToDesign}));
  EXPECT_FALSE(::IsWindowVisible(window.GetSafeHwnd()));
  Advance(6000);
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(SyoriChu, ShowingItAgainWhileItRunsStartsOverInTheNewMode) {
  window.Show(0);
  Advance(1500);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kDesignToSource}));
  window.Show(1);
  EXPECT_EQ(window.GetMode(), 1);
  Advance(1000);
  EXPECT_EQ(Commands(), (std::vector<UINT>{kDesignToSource, kSyoriChuSourceToDesign}));
  Advance(6000);
  EXPECT_EQ(Commands().size(), 2u);
}

}  // namespace
