// The hidden wait dialog: it polls as soon as the thread is idle, then every 500 ms from its
// start (and at once again when its view tells it the page completed), completes once when
// the page is complete,
// keeps the wait cursor on meanwhile and destroys itself; WaitDesignLoad then asks the main
// frame for the full design-to-source update, unless another load replaced the one it waits for.
#include "tests/app/DesignPageFixture.h"
#include "foundation/AsyncProc.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr UINT kUpdateAllDesignToSource = 32798;

class CCountingProc : public CAsyncProc {
 public:
  explicit CCountingProc(int* done, bool* deleted) : m_done(done), m_deleted(deleted) {}
  ~CCountingProc() override { *m_deleted = true; }
  void OnDone() override { ++*m_done; }
  HWND Hwnd() const { return GetSafeHwnd(); }

 private:
  int* m_done;
  bool* m_deleted;
};

using AsyncProc = DesignPageTest;

TEST_F(AsyncProc, TheWaitCompletesOnceAfterThePageIsCompleteAndCleansUp) {
  int done = 0;
  bool deleted = false;
  auto* proc = new CCountingProc(&done, &deleted);
  ASSERT_TRUE(proc->Run(view));
  const HWND dialog = proc->Hwnd();
  EXPECT_FALSE(::IsWindowVisible(dialog));
  EXPECT_EQ(app->WaitCursorCount(), 1);

  Advance(1000);
  EXPECT_EQ(done, 0) << "no page yet";
  LoadBlank();
  Pump();
  Advance(490);
  EXPECT_EQ(done, 0) << "a complete page still waits for the next 500 ms tick";
  Advance(10);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(app->WaitCursorCount(), 0);
}

TEST_F(AsyncProc, TwoWaitsAtOnceUseTheirOwnTimersAndCompleteIndependently) {
  int firstDone = 0, secondDone = 0;
  bool firstDeleted = false, secondDeleted = false;
  auto* first = new CCountingProc(&firstDone, &firstDeleted);
  ASSERT_TRUE(first->Run(view));
  Advance(250);
  auto* second = new CCountingProc(&secondDone, &secondDeleted);
  ASSERT_TRUE(second->Run(view));
  EXPECT_EQ(app->WaitCursorCount(), 2);
  LoadBlank();
  Pump();
  // The second wait's first poll is still to come and finds the page; the first one's next
  // poll is at its 500 ms.
  Advance(10);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(app->WaitCursorCount(), 1);
  Advance(240);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(app->WaitCursorCount(), 0);
  EXPECT_TRUE(firstDeleted && secondDeleted);
}

TEST_F(AsyncProc, APageCompleteWhenTheWaitStartsIsAnsweredAtTheFirstPoll) {
  LoadBlank();
  Pump();
  int done = 0;
  bool deleted = false;
  auto* proc = new CCountingProc(&done, &deleted);
  ASSERT_TRUE(proc->Run(view));
  Pump();
  EXPECT_EQ(done, 0) << "the poll is a timer tick: what is queued is handled first";
  Advance(10);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app->WaitCursorCount(), 0);
}

TEST_F(AsyncProc, AViewWhosePageCompletedHasItsWaitPollAtOnce) {
  int done = 0;
  bool deleted = false;
  auto* proc = new CCountingProc(&done, &deleted);
  ASSERT_TRUE(proc->Run(view));
  Advance(100);
  LoadBlank();
  Pump();
  CAsyncProc::PollWaitsOn(view);
  Pump();
  EXPECT_EQ(done, 0) << "the poll is a timer tick: what is queued is handled first";
  Advance(10);
  EXPECT_EQ(done, 1) << "not at the 500 ms tick";
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app->WaitCursorCount(), 0);
}

TEST_F(AsyncProc, AHurriedPollThatMissesLeavesTheRegularPollsWhereTheyWere) {
  int done = 0;
  bool deleted = false;
  auto* proc = new CCountingProc(&done, &deleted);
  ASSERT_TRUE(proc->Run(view));
  Advance(100);
  CAsyncProc::PollWaitsOn(view);
  Advance(10);
  EXPECT_EQ(done, 0) << "no page yet";
  LoadBlank();
  Pump();
  Advance(380);
  EXPECT_EQ(done, 0) << "the hurried poll missed: no poll until the 500 ms one";
  Advance(10);
  EXPECT_EQ(done, 1);
}

TEST_F(AsyncProc, EnterAndEscapeLeaveTheWaitRunning) {
  int done = 0;
  bool deleted = false;
  auto* proc = new CCountingProc(&done, &deleted);
  ASSERT_TRUE(proc->Run(view));
  const HWND dialog = proc->Hwnd();
  ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(dialog));
  LoadBlank();
  Pump();
  Advance(500);
  EXPECT_EQ(done, 1);
}

TEST_F(AsyncProc, WaitDesignLoadAsksTheMainFrameForTheFullDesignToSourceUpdate) {
  auto* proc = new WaitDesignLoad;
  ASSERT_TRUE(proc->Run(view));
  LoadBlank();
  Pump();
  Advance(500);
  const auto commands = main.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LOWORD(commands[0].wParam), kUpdateAllDesignToSource);
  EXPECT_EQ(app->WaitCursorCount(), 0);
}

TEST_F(AsyncProc, AWaitForALoadThatALaterOneReplacedEndsWithoutAskingForTheUpdate) {
  bool overtaken = false;
  auto* proc = new WaitDesignLoad([&overtaken] { return overtaken; });
  ASSERT_TRUE(proc->Run(view));
  const HWND dialog = proc->GetSafeHwnd();
  overtaken = true;
  // The complete page is the later load's.
  LoadBlank();
  Pump();
  Advance(500);
  EXPECT_TRUE(main.Of(WM_COMMAND).empty());
  EXPECT_FALSE(::IsWindow(dialog));
  EXPECT_EQ(app->WaitCursorCount(), 0);
}

}  // namespace
