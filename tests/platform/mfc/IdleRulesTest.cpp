// A user-interface thread updates its items at idle only after a message that may have changed
// something: a paint, a timer tick or a mouse move that did not move leaves the next idle
// pass out; a key, a thread message or a real mouse move brings one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "MfcTestSupport.h"
#include "platform/mfc/WinThread.h"

namespace {

std::atomic<int> g_updatePasses{0};
std::atomic<int> g_idleEnds{0};
std::atomic<int> g_pumped{0};

class CIdleCountingThread : public CWinThread {
  DECLARE_DYNCREATE(CIdleCountingThread)
 public:
  BOOL InitInstance() override { return TRUE; }
  BOOL OnIdle(LONG count) override {
    const BOOL more = CWinThread::OnIdle(count);
    if (count == 0) ++g_updatePasses;
    if (!more) ++g_idleEnds;
    return more;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    const BOOL taken = CWinThread::PreTranslateMessage(msg);
    ++g_pumped;
    return taken;
  }
};
IMPLEMENT_DYNCREATE(CIdleCountingThread, CWinThread)

bool WaitFor(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 2000 && value.load() < wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return value.load() >= wanted;
}

}  // namespace

TEST(IdleRules, OnlyAMessageThatMayChangeSomethingBringsAnUpdatePass) {
  InstallHeadlessDisplay();
  g_updatePasses = g_idleEnds = g_pumped = 0;
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CIdleCountingThread), 0, 0, 0);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  // The thread's first idle time: one update pass, then the idle work ends.
  ASSERT_TRUE(WaitFor(g_idleEnds, 1));
  ASSERT_EQ(g_updatePasses.load(), 1);

  struct Case {
    UINT message;
    bool bringsAPass;
  };
  const Case cases[] = {
      {WM_PAINT, false},       {WM_TIMER, false},     {WM_KEYDOWN, true},
      {WM_MOUSEMOVE, true},    {WM_MOUSEMOVE, false},  // the pointer did not move
      {WM_APP + 3, true},      {WM_TIMER, false},
  };
  for (const Case& c : cases) {
    const int passes = g_updatePasses.load(), ends = g_idleEnds.load(), pumped = g_pumped.load();
    ASSERT_TRUE(thread->PostThreadMessage(c.message, 0, 0));
    ASSERT_TRUE(WaitFor(g_pumped, pumped + 1)) << c.message;
    if (c.bringsAPass) {
      ASSERT_TRUE(WaitFor(g_idleEnds, ends + 1)) << c.message;
      EXPECT_EQ(g_updatePasses.load(), passes + 1) << c.message;
    } else {
      // A pass would follow at once, the queue being empty.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_EQ(g_updatePasses.load(), passes) << c.message;
      EXPECT_EQ(g_idleEnds.load(), ends) << c.message;
    }
  }
  ASSERT_TRUE(thread->PostThreadMessage(WM_QUIT, 0, 0));
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  delete thread;
}
