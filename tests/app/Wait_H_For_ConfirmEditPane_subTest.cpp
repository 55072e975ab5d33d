// The edit-pane confirmation wait: first stage on the first ready poll (at once for a page
// already complete), second stage on a later ready tick at least one interval after, then done;
// and the file-open wait's one update.
#include <vector>

#include "DesignPageFixture.h"
#include "app/MainFrame.h"
#include "app/Wait_H_For_ConfirmEditPane_sub.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr UINT kUpdateAllDesignToSource = 32798;

// A frame that records the commands it gets.
class CCommandFrame : public CMainFrame {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CMainFrame::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
};

// The design view is the test's HTML view; the stages are recorded with the clock.
template <class Base>
class CProbe : public Base {
 public:
  CHtmlView* designView = nullptr;
  std::vector<std::pair<int, DWORD>>* stages = nullptr;
  DWORD (*now)() = nullptr;

 protected:
  CHtmlView* GetDesignHtmlView() const override { return designView; }
  void RunStage1() override { stages->push_back({1, now()}); }
  void RunStage2() override { stages->push_back({2, now()}); }
};

class ConfirmEditPaneWait : public DesignPageTest {
 protected:
  void SetUp() override {
    DesignPageTest::SetUp();
    frame = new CCommandFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600}));
  }
  void TearDown() override {
    frame->DestroyWindow();
    DesignPageTest::TearDown();
  }
  template <class Base>
  CComPtr<CProbe<Base>> Make() {
    CComPtr<CProbe<Base>> probe(new CProbe<Base>);
    probe->designView = view;
    probe->stages = &stages;
    probe->now = [] { return s_now; };
    probe->SetTarget(static_cast<CMainFrame*>(frame));
    return probe;
  }
  CCommandFrame* frame = nullptr;
  std::vector<std::pair<int, DWORD>> stages;
};

TEST_F(ConfirmEditPaneWait, RunsTheTwoStagesOnSuccessiveReadyTicksThenLeavesTheTable) {
  auto wait = Make<CWait_H_For_ConfirmEditPane_sub>();
  ASSERT_EQ(wait->Start(), S_OK);
  Advance(600);
  EXPECT_TRUE(stages.empty()) << "no page yet";
  LoadBlank();
  Pump();
  Advance(300);
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(wait->GetStage(), 1);
  EXPECT_EQ(app->GetAppTimerCount(), 1) << "a new timer for the second stage";
  Advance(300);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[1].first, 2);
  EXPECT_GE(stages[1].second - stages[0].second, 300u);
  EXPECT_EQ(wait->GetStage(), 2);
  EXPECT_EQ(app->GetAppTimerCount(), 0);
  Advance(900);
  EXPECT_EQ(stages.size(), 2u);
}

TEST_F(ConfirmEditPaneWait, AReadyPageGetsTheFirstStageAtOnceAndTheSecondAWholeIntervalLater) {
  LoadBlank();
  Pump();
  auto wait = Make<CWait_H_For_ConfirmEditPane_sub>();
  ASSERT_EQ(wait->Start(), S_OK);
  Advance(10);
  ASSERT_EQ(stages.size(), 1u);
  Advance(290);
  EXPECT_EQ(stages.size(), 1u) << "the second stage waits for a later tick";
  Advance(10);
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[1].second - stages[0].second, 300u);
  EXPECT_EQ(app->GetAppTimerCount(), 0);
}

TEST_F(ConfirmEditPaneWait, TheFileOpenWaitRunsTheFullUpdateOnceAndNoStage) {
  auto wait = Make<CWait_H_For_OnFileOpen_sub_CalledBy_Timer>();
  ASSERT_EQ(wait->Start(), S_OK);
  LoadBlank();
  Pump();
  Advance(300);
  EXPECT_EQ(frame->commands, (std::vector<UINT>{kUpdateAllDesignToSource}));
  EXPECT_TRUE(stages.empty());
  // The file-open wait is gone; what runs is the confirmation wait the full update starts.
  EXPECT_EQ(app->GetAppTimerCount(), 1);
  ASSERT_EQ(wait->Start(), S_OK);
  Advance(300);
  EXPECT_EQ(frame->commands.size(), 1u) << "a waiting handler acts once";
}

TEST_F(ConfirmEditPaneWait, TheFramesOwnWaitsStartDetachedAndLiveInTheTable) {
  frame->StartConfirmEditPaneWait();
  frame->StartFileOpenWait();
  EXPECT_EQ(app->GetAppTimerCount(), 2);
}

}  // namespace
