// The completion and tip threads of the source edit control: what reaches the frame and in
// which order, the tip thread's rule for when a new tip is made, and ending both threads with
// work in flight (the sanitizers see every record freed).
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "source/KeyResult.h"
#include "source/KeyStroke.h"
#include "source/TipWinThread2.h"
#include "tests/source/SourceLocTestUtil.h"
#include "text/StrArray.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

// Drives the control's completion and tip threads through its posting calls and reads their
// answers from the parent window's message queue. The notification code decides whether lParam
// carries a heap record and of which type, so both values travel together until the record is
// deleted. Collect takes notifications off the queue and also notes them in m_kept; the tests look
// into the records through the raw pointers, and TearDown deletes them once both threads have been
// stopped.
struct Arrived {
  UINT code;
  LPARAM lParam;
};

class CompletionThreadsTest : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    Load(u"<html><head><title>T</title></head><body><p id=\"p\">ab <b id=\"b\">cd</b> ef</p>"
         u"<table id=\"t\"><tr><td>x</td></tr></table></body></html>");
    BuildAndWrite();
  }
  void TearDown() override {
    // Both threads are stopped before the records are deleted and before the base fixture is torn
    // down. Tests may therefore return, or fail an ASSERT, with the threads running. The stop
    // calls also have to accept a thread that has already ended, as after the last test.
    rich.StopCompletionThread();
    rich.StopTipThread();
    for (const Arrived& a : m_kept) Free(a);
    SourceLocTest::TearDown();
  }
  // The frame's notifications until `count` arrived or the time ran out.
  std::vector<Arrived> Collect(size_t count, int ms = 3000) {
    std::vector<Arrived> out;
    // The time is an upper bound: the loop returns as soon as `count` is reached. A caller that
    // asks for one more than it expects, such as Collect(2, 300) for a single tip, waits the full
    // 300 ms and so catches a surplus notification.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg;
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
      // The filter leaves other messages in the queue. Removing a notification makes the test the
      // owner of the record behind its lParam.
      if (!::PeekMessageW(&msg, parent.GetSafeHwnd(), WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      out.push_back({AppNotifyCode(msg.wParam), msg.lParam});
      // The copy holds the same pointer as the one returned, so callers must not delete it; a
      // record stays readable until TearDown.
      m_kept.push_back(out.back());
    }
    return out;
  }
  static void Free(const Arrived& a) {
    // Codes not named here delete nothing. APN_KEY_CHAR, for one, carries the character itself in
    // lParam, so deleting it would treat u'c' as an address. A new code that carries a record
    // needs its own line.
    if (a.code == APN_KEY_LIST || a.code == APN_KEY_CLOSE) delete reinterpret_cast<key_result*>(a.lParam);
    if (a.code == APN_KEY_DOWN) delete reinterpret_cast<key_stroke*>(a.lParam);
    if (a.code == APN_TIP) delete reinterpret_cast<CTipWinThread2::tip_packet*>(a.lParam);
  }
  // The third field is wParam, the character here and the virtual key in Key(); the 1 in lParam is
  // a repeat count of one.
  static MSG Char(WCHAR ch) { return MSG{nullptr, WM_CHAR, ch, 1, 0, {}}; }
  static MSG Key(UINT vk) { return MSG{nullptr, WM_KEYDOWN, vk, 1, 0, {}}; }
  static const CTipWinThread2::tip_packet& Tip(const Arrived& a) {
    return *reinterpret_cast<const CTipWinThread2::tip_packet*>(a.lParam);
  }

  std::vector<Arrived> m_kept;
};

// Four posts give five notifications: '<' yields a reset and then the candidate list, while the
// arrow key, 'c' and '&' yield one each. The keys are posted without waiting for the list, so the
// order seen is the order the control keeps.
TEST_F(CompletionThreadsTest, KeysTypedAfterAJobReachTheFrameAfterItsCandidates) {
  ASSERT_TRUE(rich.StartCompletionThread(parent.GetSafeHwnd()));
  EXPECT_FALSE(rich.StartCompletionThread(parent.GetSafeHwnd())) << "one thread at a time";
  CETreeNode* table = NodeById(u"t");
  ASSERT_NE(table, nullptr);
  rich.SetSel(table->m_contStart, table->m_contStart);
  const MSG lt = Char(u'<'), down = Key(VK_DOWN), c = Char(u'c'), amp = Char(u'&');
  rich.PostTypedChar(&lt);
  rich.PostKeyRecord(&down);
  rich.PostTypedChar(&c);
  rich.PostTypedChar(&amp);
  const std::vector<Arrived> got = Collect(5);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].code, APN_KEY_RESET);
  EXPECT_EQ(got[1].code, APN_KEY_LIST);
  EXPECT_EQ(got[2].code, APN_KEY_DOWN);
  EXPECT_EQ(got[3].code, APN_KEY_CHAR);
  EXPECT_EQ(got[3].lParam, static_cast<LPARAM>(u'c'));
  EXPECT_EQ(got[4].code, APN_KEY_NAMED_CHARS);
  const key_result& r = *reinterpret_cast<const key_result*>(got[1].lParam);
  EXPECT_EQ(r.code, 101);
  EXPECT_EQ(r.typed, u'<');
  EXPECT_GE(r.list->Find(u"TBODY"), 0) << "the children of the table the caret stands in";
  EXPECT_EQ(reinterpret_cast<const key_stroke*>(got[2].lParam)->vk, static_cast<UINT>(VK_DOWN));
}

TEST_F(CompletionThreadsTest, ATipIsMadeForANewTextAndWithinItOnlyWhenThePointerRests) {
  ASSERT_TRUE(rich.StartTipThread(parent.GetSafeHwnd()));
  const CString b = u"<b id=\"b\">";
  // Offsets count from the '<': 0 is '<', 1 the tag name, 2 the blank, and 3 and 4 the name id.
  rich.PostCursorPacket(4, b, 1);  // on the tag name
  std::vector<Arrived> got = Collect(1);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].code, APN_TIP);
  EXPECT_EQ(Tip(got[0]).title, CString(u"B"));
  EXPECT_NE(Tip(got[0]).content.Find(u"（タグ名）"), -1);
  // A move to the next character of the same text: no tip until the pointer rests there.
  rich.PostCursorPacket(4, b, 4);
  EXPECT_TRUE(Collect(1, 150).empty());
  // The same index, text and offset a second time is what counts as resting; the first packet at
  // offset 4 gave nothing.
  rich.PostCursorPacket(4, b, 4);
  got = Collect(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(Tip(got[0]).title, CString(u"id"));
  EXPECT_EQ(Tip(got[0]).attrName, CString(u"id"));
  EXPECT_NE(Tip(got[0]).content.Find(u"（属性名）"), -1);
  // Another element: one tip for it.
  rich.PostCursorPacket(9, u"<td>", 2);
  got = Collect(2, 300);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(Tip(got[0]).title, CString(u"TD"));
  // No node under the pointer: a tip with empty texts, which hides the tip window.
  rich.PostCursorPacket(-1, CString(), 0);
  got = Collect(2, 300);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(Tip(got[0]).title.IsEmpty());
  EXPECT_TRUE(Tip(got[0]).content.IsEmpty());
}

TEST_F(CompletionThreadsTest, AClearedTipCacheAnalysesTheNewTextOfAReusedIndex) {
  ASSERT_TRUE(rich.StartTipThread(parent.GetSafeHwnd()));
  rich.PostCursorPacket(4, u"<b>", 1);
  // Waiting for the first tip makes sure that "<b>" has been worked on before the clearing is
  // posted. Index and offset then stay the same, so only the text differs.
  ASSERT_EQ(Collect(1).size(), 1u);
  rich.PostClearTipCache();
  rich.PostCursorPacket(4, u"<i>", 1);
  const std::vector<Arrived> got = Collect(2, 400);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(Tip(got[0]).title, CString(u"I"));
  // The UI thread asks the same cache while the thread works; each sees its own text.
  CString token, name, value, tag;
  // A third text for index 4, asked directly on the test's own thread. The token comes back as
  // written, "p", whereas the tips' titles are in upper case.
  EXPECT_EQ(rich.TipContextAt(4, u"<p>", 1, token, name, value, tag), 101);
  EXPECT_EQ(token, CString(u"p"));
}

TEST_F(CompletionThreadsTest, EndingTheThreadsWithWorkInFlightFreesEveryRecord) {
  CETreeNode* p = NodeById(u"p");
  ASSERT_NE(p, nullptr);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(rich.StartCompletionThread(parent.GetSafeHwnd()));
    ASSERT_TRUE(rich.StartTipThread(parent.GetSafeHwnd()));
    rich.SetSel(p->m_contStart + 1, p->m_contStart + 1);
    for (int i = 0; i < 150; ++i) {
      // The characters cycle through '<', blank and 'x', so list requests are mixed with plain
      // typing.
      const MSG typed = Char(i % 3 == 0 ? u'<' : (i % 3 == 1 ? u' ' : u'x'));
      const MSG key = Key(VK_DOWN);
      rich.PostTypedChar(&typed);
      rich.PostKeyRecord(&key);
      // Indexes repeat with a different text: index 1 comes with the P tag at i = 1 and with "<b>"
      // at i = 8.
      rich.PostCursorPacket(i % 7, i % 2 ? CString(u"<p id=\"p\">") : CString(u"<b>"), i % 5);
    }
    if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // some results queued
    // Rounds 0 and 2 stop right after the last post. The next round starts both threads again, so
    // stopping must leave the control ready for a new start.
    rich.StopCompletionThread();
    rich.StopTipThread();
    EXPECT_FALSE(rich.IsCompletionThreadRunning());
    EXPECT_FALSE(rich.IsTipThreadRunning());
    MSG msg;
    // This looks once, without waiting: the queue must already hold no notification when the stop
    // calls have returned.
    EXPECT_FALSE(::PeekMessageW(&msg, parent.GetSafeHwnd(), WM_APP_NOTIFY, WM_APP_NOTIFY, PM_NOREMOVE))
        << "the results still queued were taken back and freed";
  }
  // Nothing is posted once the threads have ended.
  const MSG typed = Char(u'<');
  rich.PostTypedChar(&typed);
  rich.PostCursorPacket(1, u"<b>", 1);
  EXPECT_TRUE(Collect(1, 50).empty());
}

}  // namespace
