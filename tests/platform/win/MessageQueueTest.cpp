/*
 * Exercises the message queue of a window's thread: the order in which sent, posted, thread and
 * quit messages arrive, what becomes of them when a window or thread ends, and how injected keys
 * turn into characters and key state. Tests that need a second sender or receiver start a worker
 * thread and share a small job struct or an atomic with it. Most tests pump once after creating
 * their window, so that start-up messages don't mix with those under test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "TestWindow.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Thread.h"
#include "platform/win/WindowThreadTask.h"

namespace {

// Numbers from WM_APP up don't collide with system messages. Each way of delivery has its own
// number, so the log and the Peek filters can tell them apart.
constexpr UINT kPosted = WM_APP + 1;
constexpr UINT kSent = WM_APP + 2;
constexpr UINT kThreadMsg = WM_APP + 3;

struct SendJob {
  HWND target;
  std::atomic<bool> posted{false};
  // A plain field is enough: the worker writes it, and the test reads it only after waiting for
  // the worker to end.
  LRESULT result = 0;
};

DWORD SendFromWorker(LPVOID param) {
  auto* job = static_cast<SendJob*>(param);
  PostMessageW(job->target, kPosted, 1, 0);
  // Set between the post and the send, because the send blocks until the test thread retrieves
  // messages. Set after the send, it would leave the test spinning forever.
  job->posted = true;
  job->result = SendMessageW(job->target, kSent, 7, 0);
  return 0;
}

TEST(MessageQueue, SentMessagesAreDeliveredBeforePostedOnesInPostOrder) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  windows.Clear();
  // Answers 7 * 6 = 42, which the worker gets back as the return value of its SendMessageW.
  windows.On(kSent, [](HWND, UINT, WPARAM w, LPARAM, LRESULT& r) {
    r = static_cast<LRESULT>(w * 6);
    return true;
  });

  PostMessageW(hwnd, kPosted, 2, 0);
  PostThreadMessageW(GetCurrentThreadId(), kThreadMsg, 3, 0);
  SendJob job{hwnd};
  HANDLE worker = CreateThread(nullptr, 0, SendFromWorker, &job, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  // Let the worker post and then block in its send.
  while (!job.posted) std::this_thread::yield();
  // The flag proves only that the post was made. The pause gives the worker time to enter its send
  // as well.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  std::vector<WPARAM> posted;
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    // The null window filter matters here: a thread message belongs to no window, and a filter on
    // hwnd would pass it over.
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    if (i == 0) {
      // The waiting send ran inside the first GetMessage, before any posted message.
      EXPECT_EQ(windows.Only({kSent, kPosted, kThreadMsg}), std::vector<UINT>{kSent});
    }
    posted.push_back(msg.wParam);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_EQ(job.result, 42);
  // Posted and thread messages come out in the order they were posted.
  EXPECT_EQ(posted, (std::vector<WPARAM>{2, 3, 1}));
}

TEST(MessageQueue, PostedMessagesOfOneSenderKeepTheirOrder) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  for (WPARAM i = 0; i < 20; ++i) PostMessageW(hwnd, kPosted, i, 0);
  MSG msg;
  std::vector<WPARAM> seen;
  while (PeekMessageW(&msg, hwnd, kPosted, kPosted, PM_REMOVE)) seen.push_back(msg.wParam);
  // Stops the test on a wrong count, since the loop below indexes twenty elements.
  ASSERT_EQ(seen.size(), 20u);
  for (WPARAM i = 0; i < 20; ++i) EXPECT_EQ(seen[i], i);
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  // Quit is requested first yet retrieved last, because WM_QUIT is produced only once no posted
  // message is left.
  PostQuitMessage(5);
  PostMessageW(hwnd, kPosted, 0, 0);
  MSG msg;
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, kPosted);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5u);
  // A re-posted WM_QUIT (as a frame does when it must stop a nested loop) ends it as well.
  PostMessageW(hwnd, WM_QUIT, 1, 0);
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  // The value 1 tells this quit from the earlier one, which carried 5.
  EXPECT_EQ(msg.wParam, 1u);
}

TEST(MessageQueue, MessagesForADestroyedWindowAreDropped) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  PostMessageW(hwnd, kPosted, 0, 0);
  DestroyWindow(hwnd);
  MSG msg;
  // With no window filter, the Peek would find the message for any window of this thread, so an
  // empty result means it has left the queue.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, kPosted, kPosted, PM_REMOVE));
  EXPECT_EQ(SendMessageW(hwnd, kSent, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(hwnd, kPosted, 0, 0));
}

// Holds the sum of the wParam values, not a count: 4 + 5 gives 9.
std::atomic<int> g_threadMessages{0};
DWORD QueueReader(LPVOID) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    if (msg.message == kThreadMsg) g_threadMessages += static_cast<int>(msg.wParam);
  // The loop ends on WM_QUIT, so msg still holds it and its wParam becomes the thread's exit code.
  return static_cast<DWORD>(msg.wParam);
}

TEST(MessageQueue, ThreadMessagesPostedBeforeTheThreadRunsAreKept) {
  g_threadMessages = 0;
  DWORD id = 0;
  // Created suspended, so all three posts come before QueueReader's first GetMessageW.
  HANDLE thread = CreateThread(nullptr, 0, QueueReader, nullptr, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(PostThreadMessageW(id, kThreadMsg, 4, 0));
  EXPECT_TRUE(PostThreadMessageW(id, kThreadMsg, 5, 0));
  EXPECT_TRUE(PostThreadMessageW(id, WM_QUIT, 9, 0));
  ResumeThread(thread);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 9u);
  EXPECT_EQ(g_threadMessages.load(), 9);
  CloseHandle(thread);
  // The ended thread's queue is gone.
  EXPECT_FALSE(PostThreadMessageW(id, kThreadMsg, 1, 0));
}

// The window handle goes from the owning thread to the test, and the release flag goes back the
// other way.
struct OwnerJob {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> release{false};
};

DWORD OwnWindowThenEnd(LPVOID param) {
  auto* job = static_cast<OwnerJob*>(param);
  TestWindows windows;
  job->window = windows.Top();
  // End without ever retrieving messages: a send waiting on this thread must come back.
  while (!job->release) WaitForSingleObject(nullptr, 1);
  return 0;
}

TEST(MessageQueue, ASendToAThreadThatEndsReturnsInsteadOfHanging) {
  OwnerJob job;
  HANDLE thread = CreateThread(nullptr, 0, OwnWindowThenEnd, &job, 0, nullptr);
  while (!job.window) std::this_thread::yield();
  HWND hwnd = job.window;
  // The test thread is about to block in SendMessageW, so another thread has to set the flag. The
  // delay lets the send start waiting first.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    job.release = true;
  });
  EXPECT_EQ(SendMessageW(hwnd, kSent, 0, 0), 0);
  releaser.join();
  // The owning thread reads job, which lives on this stack, so it must have ended before the test
  // returns.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(MessageQueue, KeyDownsBecomeCharactersOnlyWhenTranslated) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  // Injected keys go to the window with the focus.
  SetFocus(hwnd);
  windows.Pump();
  windows.Clear();

  struct Case {
    UINT vk;
    WCHAR given;
    bool shift;
    bool control;
    // Zero means that no WM_CHAR may arrive at all, as for Delete.
    WCHAR expected;
  };
  const Case cases[] = {
      {'A', 0, false, false, u'a'},   {'A', 0, true, false, u'A'},
      {'1', 0, true, false, u'!'},    {VK_RETURN, 0, false, false, u'\r'},
      {'C', 0, false, true, 0x03},    {VK_DELETE, 0, false, false, 0},
      {'A', u'あ', false, false, u'あ'},  // the backend's character wins over the layout
  };
  for (const Case& c : cases) {
    if (c.shift) InjectKey(VK_SHIFT, true);
    if (c.control) InjectKey(VK_CONTROL, true);
    InjectKey(c.vk, true, c.given);
    InjectKey(c.vk, false);
    if (c.control) InjectKey(VK_CONTROL, false);
    if (c.shift) InjectKey(VK_SHIFT, false);
    // The modifiers are already up again when the pump starts, yet Shift with A must still give a
    // capital: the character follows the modifiers as they were at the key-down.
    windows.Clear();
    windows.Pump();
    std::vector<WPARAM> chars;
    for (const Received& r : windows.Log())
      if (r.message == WM_CHAR) chars.push_back(r.wParam);
    if (c.expected)
      EXPECT_EQ(chars, std::vector<WPARAM>{c.expected}) << "vk " << c.vk;
    else
      EXPECT_TRUE(chars.empty()) << "vk " << c.vk;
  }

  // A key-down that pre-translation swallows (never passed to TranslateMessage) types nothing.
  InjectKey(VK_BACK, true);
  InjectKey(VK_BACK, false);
  windows.Clear();
  MSG msg;
  // Everything but the key-down is dispatched, and the pump that follows would bring out any
  // character still queued.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_KEYDOWN) DispatchMessageW(&msg);
  windows.Pump();
  EXPECT_TRUE(windows.Only({WM_CHAR}).empty());
}

TEST(MessageQueue, KeyStateFollowsRetrievedMessages) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  SetFocus(hwnd);
  windows.Pump();
  InjectKey(VK_SHIFT, true);
  // The high bit marks a key as held, which makes the returned value negative.
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // not retrieved yet
  windows.Pump();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  InjectKey(VK_SHIFT, false);
  windows.Pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
}

// A key state put back (as held input handed on later needs it) is what GetKeyState answers,
// and keys retrieved afterwards move it on from there.
TEST(MessageQueue, KeyStatePutBackIsMovedOnByLaterKeys) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  SetFocus(hwnd);
  windows.Pump();
  InjectKey(VK_CONTROL, true);
  windows.Pump();
  BYTE withControl[256] = {};
  ASSERT_TRUE(GetKeyboardState(withControl));
  InjectKey(VK_CONTROL, false);
  windows.Pump();
  // Makes sure Control reads as up, so that the held state seen below can only come from
  // SetKeyboardState.
  ASSERT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_TRUE(SetKeyboardState(withControl));
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  InjectKey(VK_SHIFT, true);
  windows.Pump();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  InjectKey(VK_SHIFT, false);
  // Control was released long ago, but the state put back still says held, and it takes another
  // key-up to clear it.
  InjectKey(VK_CONTROL, false);
  windows.Pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_FALSE(SetKeyboardState(nullptr));
}

}  // namespace

// Work queued by another thread runs on the window's thread, in order, when its message is
// handled; work for a window destroyed first never runs.
TEST(MessageQueue, WorkQueuedForAWindowRunsOnItsThread) {
  TestWindows windows;
  HWND hwnd = windows.Top();
  HWND gone = windows.Top();
  windows.Pump();
  const DWORD uiThread = GetCurrentThreadId();
  // Needs no lock as long as the queued work runs on this thread, which wrongThread checks.
  std::vector<int> ran;
  std::atomic<bool> wrongThread{false};
  std::thread reader([&] {
    for (int i = 1; i <= 3; ++i)
      EXPECT_TRUE(RunOnWindowThread(hwnd, [&, i] {
        if (GetCurrentThreadId() != uiThread) wrongThread = true;
        ran.push_back(i);
      }));
    EXPECT_TRUE(RunOnWindowThread(gone, [&] { ran.push_back(99); }));
  });
  // After the join all four pieces of work are queued, and none may have run yet.
  reader.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the window's thread takes its messages";
  // Destroyed after its work was accepted but before the pump, so a 99 in the list would mean that
  // work outlived its window.
  DestroyWindow(gone);
  windows.Pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(wrongThread);
  EXPECT_FALSE(RunOnWindowThread(gone, [] {}));
}
