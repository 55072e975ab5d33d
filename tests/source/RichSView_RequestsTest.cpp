// The records the source edit control builds for its completion, tip and colouring threads.
// The test's own thread stands in as the receiver: each record arrives as a thread message
// with its code, and the receiver frees it.
#include <memory>
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "source/ColJob.h"
#include "source/KeyJob.h"
#include "source/KeyStroke.h"
#include "source/TipWinThread2.h"
#include "tests/source/SourceLocTestUtil.h"
#include "text/StrArray.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

// One thread message taken from the queue. Depending on the code, lParam is a character, 0 or a
// pointer to a record that the test must free.
struct Received {
  UINT code;
  LPARAM lParam;
};

class RichSViewRequests : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    // P has text on both sides of its child B, so the tests can ask for the run before the child
    // and the run after it.
    Load(u"<html><head><title>T</title></head><body><p id=\"p\">ab <b id=\"b\">cd</b> ef</p></body></html>");
    BuildAndWrite();
    const DWORD self = ::GetCurrentThreadId();
    // All three worker roles get this thread's id, so the tests tell the requests apart by their
    // code alone.
    rich.SetWorkerThreads(self, self, self);
  }
  // The thread messages that reached this thread.
  std::vector<Received> Take() {
    std::vector<Received> out;
    MSG msg;
    // A null window handle also fetches messages posted to this thread's windows. Those are
    // removed from the queue and dropped; just the true thread messages, which have no window, are
    // returned.
    while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE))
      if (!msg.hwnd) out.push_back({AppNotifyCode(msg.wParam), msg.lParam});
    return out;
  }
  static MSG Char(WCHAR ch) { return MSG{nullptr, WM_CHAR, ch, 1, 0, {}}; }
};

// Each character must produce exactly one message. '<', '=' and '(' send a whole job, plain
// letters send the character itself, and '&' sends its own code with nothing attached.
TEST_F(RichSViewRequests, TypedCharactersBecomeJobsCharactersOrTheNamedCharacterCode) {
  CETreeNode* p = NodeById(u"p");
  ASSERT_NE(p, nullptr);
  const int caret = p->m_contStart + 2;  // after "ab"
  rich.SetSel(caret, caret);

  struct Case {
    WCHAR ch;
    UINT code;
  } cases[] = {{u'<', APN_KEY_JOB}, {u'=', APN_KEY_JOB}, {u'(', APN_KEY_JOB}, {u'a', APN_KEY_CHAR},
               {u'あ', APN_KEY_CHAR}, {u'&', APN_KEY_NAMED_CHARS}};
  for (const Case& c : cases) {
    const MSG m = Char(c.ch);
    rich.PostTypedChar(&m);
    const std::vector<Received> got = Take();
    ASSERT_EQ(got.size(), 1u) << static_cast<int>(c.ch);
    EXPECT_EQ(got[0].code, c.code);
    if (c.code == APN_KEY_CHAR) {
      EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(c.ch));
    }
    if (c.code == APN_KEY_NAMED_CHARS) {
      EXPECT_EQ(got[0].lParam, 0);
    }
    if (c.code != APN_KEY_JOB) continue;
    // The receiver owns the record, so the smart pointer takes it over before the checks.
    std::unique_ptr<key_job> job(reinterpret_cast<key_job*>(got[0].lParam));
    EXPECT_EQ(job->typed, c.ch);
    EXPECT_EQ(job->key, p->m_idx);
    EXPECT_EQ(std::u16string(job->text.GetString()), std::u16string(p->GetSourceText(*view).GetString()));
    // The caret is counted from the start of the node, which is where job->text begins, not from
    // the start of the document.
    EXPECT_EQ(job->caret, caret - p->m_start);
    // The list runs from the node itself outwards to the root.
    ASSERT_EQ(job->ancestors.GetSize(), 3);
    EXPECT_EQ(job->ancestors[0].CompareNoCase(u"p"), 0);
    EXPECT_EQ(job->ancestors[1].CompareNoCase(u"body"), 0);
    EXPECT_EQ(job->ancestors[2].CompareNoCase(u"html"), 0);
  }

  // Outside every node a completion character sends nothing.
  rich.SetSel(0, 0);
  const MSG lt = Char(u'<');
  rich.PostTypedChar(&lt);
  EXPECT_TRUE(Take().empty());
}

// The key record is posted in all the cases, whether or not the key is swallowed. The return value
// alone depends on the active flag and the key: Down passes through while completion is inactive,
// and Left and 'A' pass through even while it is active.
TEST_F(RichSViewRequests, KeyPressesGoToCompletionAndItsKeysAreSwallowedWhileActive) {
  struct Case {
    int vk;
    int active;
    BOOL swallowed;
  } cases[] = {{VK_DOWN, 0, FALSE}, {VK_DOWN, 1, TRUE},  {VK_RETURN, 1, TRUE}, {VK_TAB, 1, TRUE},
               {VK_NEXT, 1, TRUE},  {VK_LEFT, 1, FALSE}, {'A', 1, FALSE}};
  for (const Case& c : cases) {
    rich.SetCompletionActive(c.active);
    const MSG m{rich.GetSafeHwnd(), WM_KEYDOWN, static_cast<WPARAM>(c.vk), 0x00500001, 0, {}};
    EXPECT_EQ(rich.OnCompletionKey(&m), c.swallowed) << c.vk;
    const std::vector<Received> got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, APN_KEY_DOWN);
    std::unique_ptr<key_stroke> stroke(reinterpret_cast<key_stroke*>(got[0].lParam));
    EXPECT_EQ(stroke->vk, static_cast<UINT>(c.vk));
    // The message's lParam must arrive unchanged.
    EXPECT_EQ(stroke->flags, 0x00500001);
  }
  // Other messages are no completion keys.
  const MSG up{rich.GetSafeHwnd(), WM_KEYUP, VK_DOWN, 0, 0, {}};
  // Completion is still active from the last case and Down is one of its keys, so it is the
  // message type that makes this one refused.
  EXPECT_FALSE(rich.OnCompletionKey(&up));
  EXPECT_TRUE(Take().empty());
}

TEST_F(RichSViewRequests, CursorPacketsNameTheNodeUnderTheMouse) {
  CETreeNode* b = NodeById(u"b");
  ASSERT_NE(b, nullptr);
  // Over the text of B.
  const CPoint at = rich.PosFromChar(b->m_contStart + 1);
  // A small step right and down from the character's top left corner puts the point on the
  // character itself. PosFromChar gives client coordinates and the cursor needs screen ones, hence
  // the conversion.
  POINT screen{at.x + 1, at.y + 2};
  ::ClientToScreen(rich.GetSafeHwnd(), &screen);
  ::SetCursorPos(screen.x, screen.y);
  rich.RequestTipAtCursor();
  std::vector<Received> got = Take();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, APN_TIP);
  std::unique_ptr<CTipWinThread2::cursor_packet> packet(reinterpret_cast<CTipWinThread2::cursor_packet*>(got[0].lParam));
  EXPECT_EQ(packet->key, b->m_idx);
  // The offset includes B's start tag, because the packet's text begins there too.
  EXPECT_EQ(packet->offset, b->m_contStart + 1 - b->m_start);
  EXPECT_EQ(std::u16string(packet->text.GetString()), std::u16string(b->GetSourceText(*view).GetString()));
  EXPECT_EQ(packet->view, &rich);

  // Over the prolog, outside every node.
  const CPoint origin = rich.PosFromChar(0);
  screen = POINT{origin.x + 1, origin.y + 2};
  ::ClientToScreen(rich.GetSafeHwnd(), &screen);
  ::SetCursorPos(screen.x, screen.y);
  rich.RequestTipAtCursor();
  got = Take();
  ASSERT_EQ(got.size(), 1u);
  packet.reset(reinterpret_cast<CTipWinThread2::cursor_packet*>(got[0].lParam));
  // Unlike a completion character typed outside the nodes, the mouse still sends a packet here,
  // with key -1 and no text.
  EXPECT_EQ(packet->key, -1);
  EXPECT_TRUE(packet->text.IsEmpty());
}

TEST_F(RichSViewRequests, ColourJobsCarryTheTagsOrTheRunAfterAChild) {
  CETreeNode* p = NodeById(u"p");
  CETreeNode* b = NodeById(u"b");
  ASSERT_NE(p, nullptr);
  ASSERT_NE(b, nullptr);
  struct Case {
    // A kind of -2 asks for the start tag, -3 for the end tag and 0 for a run of content: up to
    // the first child when child is -1, otherwise the run after that child. These become job kinds
    // 1, 3 and 2.
    int node, child, kind;
    int filled;
    int jobKind;
    const char16_t* text;
  } cases[] = {
      {p->m_idx, -1, -2, 1, 1, u"<p id=\"p\">"},
      {p->m_idx, -1, -3, 1, 3, u"</p>"},
      {p->m_idx, -1, 0, 1, 2, u"\rab "},  // the run up to the first child, line break included
      {p->m_idx, b->m_idx, 0, 1, 2, u" ef\r"},
      {p->m_idx, -1, -4, 0, -1, u""},  // no such offset kind
      {-1, -1, -2, 0, -1, u""},        // no node
      {12345, -1, -2, 0, -1, u""},     // a stale index
  };
  for (const Case& c : cases) {
    CColJob job;
    EXPECT_EQ(rich.FillColourJob(job, c.node, c.child, c.kind), c.filled) << c.node << " " << c.kind;
    // A refused request is checked by its return value alone.
    if (!c.filled) continue;
    EXPECT_EQ(job.kind, c.jobKind);
    EXPECT_EQ(job.node, c.node);
    EXPECT_EQ(job.tag.CompareNoCase(u"p"), 0);
    EXPECT_EQ(std::u16string(job.text.GetString()), std::u16string(c.text));
    // Tag jobs carry no child, so -1 is expected for them.
    EXPECT_EQ(job.child, c.kind >= 0 ? c.child : -1);
    // The run after a child is held twice: for child B both text and text2 are " ef" with its line
    // break, while the run before B leaves text2 empty.
    EXPECT_EQ(std::u16string(job.text2.GetString()), c.child >= 0 ? std::u16string(c.text) : std::u16string());
    EXPECT_EQ(job.styled, nullptr);
  }

  rich.RequestColour(b->m_idx, -1, -2);
  rich.RequestColour(-1, -1, -2);  // nothing to colour: freed, not sent
  std::vector<Received> got = Take();
  // Two requests were made, but the one without a node sends nothing.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].code, APN_COLOR_JOB);
  std::unique_ptr<CColJob> job(reinterpret_cast<CColJob*>(got[0].lParam));
  EXPECT_EQ(job->node, b->m_idx);
  EXPECT_EQ(std::u16string(job->text.GetString()), u"<b id=\"b\">");
}

TEST_F(RichSViewRequests, WithoutWorkerThreadsNothingIsSentAndNothingLeaks) {
  rich.SetWorkerThreads(0, 0, 0);
  // The caret stands inside P, where '<' would otherwise send a job, so the silence comes from the
  // zero thread ids.
  rich.SetSel(NodeById(u"p")->m_contStart + 1, NodeById(u"p")->m_contStart + 1);
  // One character for each way of sending: a job, a plain character and the named character code.
  for (WCHAR ch : {u'<', u'x', u'&'}) {
    const MSG m = Char(ch);
    rich.PostTypedChar(&m);
  }
  const MSG key{rich.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  // The key and cursor records are posted directly here, without going through OnCompletionKey or
  // a mouse position.
  rich.PostKeyRecord(&key);
  rich.PostCursorPacket(3, u"text", 1);
  rich.RequestColour(NodeById(u"p")->m_idx, -1, -2);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
