// Keys typed deep inside a large BODY: the view hands the body's text to the completion and tip
// analyses once and afterwards only names it, and what they answer is what the whole text
// gives (a fresh analysis of the node's source as the control holds it), and what the same
// keys give on a small page, whose text travels in every record.
#include <memory>
#include <string>
#include <vector>

#include "app/AppNotify.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "source/BinderArray2.h"
#include "source/KeyJob.h"
#include "source/KeyResult.h"
#include "source/TipWinThread2.h"
#include "tests/source/SourceLocTestUtil.h"
#include "text/StrArray.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

// What the pop-up and the tip window are given for one key.
struct Outcome {
  int code = -1;
  std::u16string list, token, attrName, attrValue, tagName;
  std::u16string tipTitle, tipContent, tipName, tipValue, tipTag;
};

std::string Describe(const Outcome& o) {
  auto s = [](const std::u16string& t) { return U8(CString(t)); };
  return std::to_string(o.code) + " [" + s(o.list).substr(0, 80) + "] token=" + s(o.token) + " name=" +
         s(o.attrName) + " value=" + s(o.attrValue) + " tag=" + s(o.tagName) + " | tip " + s(o.tipTitle) +
         " : " + s(o.tipContent) + " (" + s(o.tipName) + "=" + s(o.tipValue) + " in " + s(o.tipTag) + ")";
}

std::u16string Joined(const CStrArray& list) {
  std::u16string out;
  for (const CString& s : list) out += s.str() + u"\n";
  return out;
}

void Take(Outcome& o, const key_result& r) {
  o.code = r.code;
  o.list = Joined(*r.list);
  o.token = r.token.str();
  o.attrName = r.attrName.str();
  o.attrValue = r.attrValue.str();
  o.tagName = r.tagName.str();
}

void Take(Outcome& o, const CTipWinThread2::tip_packet& tip) {
  o.tipTitle = tip.title.str();
  o.tipContent = tip.content.str();
  o.tipName = tip.attrName.str();
  o.tipValue = tip.attrValue.str();
  o.tipTag = tip.tagName.str();
}

// The places: text typed into the body's content, then a completion character; the tip is
// asked with the mouse over the typed text's character `tipAt`.
struct Place {
  const char* what;
  const char16_t* typed;
  char16_t key;
  int tipAt;
};
const Place kPlaces[] = {
    {"inside a tag name", u"<span", u' ', 3},
    {"an attribute value", u"<a href", u'=', 4},
    {"a style value", u"<p style=\"color", u':', 12},
    {"text between tags", u"some words ", u'<', 6},
    {"a comment", u"<!-- a note ", u'<', 8},
    {"a closing tag", u"<ul><li>one<", u'/', 1},
};

class HeldNodeTextTest : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    // The tip cache comes with the tip thread; the records come to this thread.
    ASSERT_TRUE(rich.StartTipThread(parent.GetSafeHwnd()));
  }
  void TearDown() override {
    Drain();
    rich.StopTipThread();
    SourceLocTest::TearDown();
  }

  // A page whose body holds `paragraphs` paragraphs before the place and as many after it.
  void LoadPage(int paragraphs) {
    std::u16string html = u"<html><head><title>T</title><style>p { color: red }</style></head><body>";
    for (int i = 0; i < 2 * paragraphs + 1; ++i) {
      const std::u16string n = CString(std::to_string(i).c_str()).str();
      html += i == paragraphs ? u"<p id=\"here\">here</p>" : u"<p class=\"c" + n + u"\">paragraph " + n + u"</p>";
    }
    html += u"</body></html>";
    Load(html);
    BuildAndWrite();
    const DWORD self = ::GetCurrentThreadId();
    rich.SetWorkerThreads(self, self, 0);
  }

  // The records posted to this thread since the last call.
  struct Posted {
    std::vector<std::unique_ptr<key_job>> jobs;
    std::vector<std::unique_ptr<CTipWinThread2::cursor_packet>> packets;
  };
  Posted Drain() {
    Posted out;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
      if (msg.hwnd) continue;
      if (AppNotifyCode(msg.wParam) == APN_KEY_JOB) out.jobs.emplace_back(reinterpret_cast<key_job*>(msg.lParam));
      if (AppNotifyCode(msg.wParam) == APN_TIP)
        out.packets.emplace_back(reinterpret_cast<CTipWinThread2::cursor_packet*>(msg.lParam));
    }
    return out;
  }

  // The place's text typed after the paragraph "here", then its key; the completion and tip
  // answers through the records, and as a fresh analysis of the whole node text gives them.
  // The typed text is deleted again afterwards, and a character typed into the title moves
  // the body before the next place.
  void Run(const Place& place, Outcome& got, Outcome& whole, piece_ref& jobPiece, piece_ref& tipPiece) {
    const int at = NodeById(u"here")->m_end + 1;
    rich.ReplaceRange(at, at, place.typed);
    const int caret = at + CString(place.typed).GetLength();
    rich.SetSel(caret, caret);
    int code = 0, index = -1;
    const CETreeNode* body = rich.NodeAtOffset(caret, code, index);
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->IsTag(u"body")) << place.what;
    const CString before = rich.GetNodeSource(index);

    MSG typed{rich.GetSafeHwnd(), WM_CHAR, place.key, 1, 0, {}};
    rich.PreTranslateMessage(&typed);
    Posted posted = Drain();
    ASSERT_EQ(posted.jobs.size(), 1u) << place.what;
    const key_job& job = *posted.jobs[0];
    jobPiece = job.piece;
    key_result result;
    completion.BuildResult(job, result);
    Take(got, result);

    // The same job with the whole text of the node, to an analysis that never saw it.
    key_job full;
    full.typed = job.typed;
    full.text = before;
    full.key = job.key;
    full.caret = job.caret;
    full.ancestors = job.ancestors;
    CBinderArray2 fresh;
    key_result expected;
    fresh.BuildResult(full, expected);
    Take(whole, expected);

    // The mouse over the typed text.
    const std::unique_ptr<CTipWinThread2::cursor_packet> over = PacketOver(at + place.tipAt);
    ASSERT_NE(over, nullptr) << place.what;
    const CTipWinThread2::cursor_packet& packet = *over;
    ASSERT_EQ(packet.key, index) << place.what;
    tipPiece = packet.piece;
    CTipWinThread2::tip_packet tip;
    CTipWinThread2::MakeTip(packet, tip);
    Take(got, tip);
    CTipWinThread2::tip_packet wholeTip;
    const int tipCode = rich.TipContextAt(-1 - index, rich.GetNodeSource(index), packet.offset, wholeTip.title,
                                          wholeTip.attrName, wholeTip.attrValue, wholeTip.tagName);
    if (tipCode > 0)
      CBinderArray::BuildContextTipText(tipCode, wholeTip.title, wholeTip.content, wholeTip.attrName.GetString(),
                                        wholeTip.attrValue.GetString(), wholeTip.tagName.GetString());
    Take(whole, wholeTip);
    if (tipCode <= 0) whole.tipTitle.clear(), whole.tipContent.clear();

    rich.ReplaceRange(at, caret + 1, u"");
    const int title = static_cast<int>(Text().str().find(u"<title>")) + 7;
    rich.ReplaceRange(title, title, u"t");
  }

  // Every place on a page of that many paragraphs.
  std::vector<Outcome> RunAll(int paragraphs, bool large) {
    LoadPage(paragraphs);
    std::vector<Outcome> out;
    int n = 0;
    for (const Place& place : kPlaces) {
      Outcome got, whole;
      piece_ref jobPiece, tipPiece;
      Run(place, got, whole, jobPiece, tipPiece);
      EXPECT_EQ(Describe(got), Describe(whole)) << place.what << (large ? " (large body)" : "");
      if (large) {
        // The body's text went to each analysis with the first record only.
        EXPECT_GE(jobPiece.slot, 0) << place.what;
        EXPECT_GE(tipPiece.slot, 0) << place.what;
        EXPECT_EQ(jobPiece.held, n > 0 ? 1 : 0) << place.what;
        EXPECT_EQ(tipPiece.held, n > 0 ? 1 : 0) << place.what;
      } else {
        EXPECT_EQ(jobPiece.slot, -1) << place.what;
        EXPECT_EQ(tipPiece.slot, -1) << place.what;
      }
      out.push_back(got);
      ++n;
    }
    return out;
  }

  // A cursor packet for the mouse over that character.
  std::unique_ptr<CTipWinThread2::cursor_packet> PacketOver(int over) {
    rich.SetSel(over, over);
    ::SendMessageW(rich.GetSafeHwnd(), EM_SCROLLCARET, 0, 0);
    const CPoint point = rich.PosFromChar(over);
    POINT screen{point.x + 1, point.y + 2};
    ::ClientToScreen(rich.GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    rich.RequestTipAtCursor();
    Posted posted = Drain();
    if (posted.packets.size() != 1) return nullptr;
    return std::move(posted.packets[0]);
  }

  CBinderArray2 completion;
};

TEST_F(HeldNodeTextTest, APacketLostOnItsWayMakesTheViewSendTheTextAgain) {
  LoadPage(700);
  const int index = NodeById(u"here")->m_parent->m_idx;
  const int at = NodeById(u"here")->m_start - 1;  // in the body's own text before it
  ASSERT_TRUE(rich.NodeOfIndex(index)->IsTag(u"body"));
  // The first packet hands the body's text over, and never arrives.
  std::unique_ptr<CTipWinThread2::cursor_packet> packet = PacketOver(at);
  ASSERT_TRUE(packet);
  ASSERT_EQ(packet->key, index);
  EXPECT_EQ(packet->piece.held, 0);
  packet.reset();
  // The next one names the text the tip cache does not hold: no tip, and the cache says so.
  packet = PacketOver(at);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->piece.held, 1);
  CTipWinThread2::tip_packet tip;
  CTipWinThread2::MakeTip(*packet, tip);
  EXPECT_TRUE(tip.title.IsEmpty());
  // So the one after hands the text over again, and the tip is the whole text's.
  rich.ReplaceRange(at, at, u"<em");
  packet = PacketOver(at + 2);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->piece.held, 0);
  EXPECT_EQ(packet->text.str(), rich.GetNodeSource(index).str());
  CTipWinThread2::MakeTip(*packet, tip);
  EXPECT_NE(tip.title.Find(u"EM"), -1) << U8(tip.title);
  // And a packet over a paragraph inside the body carries that paragraph's own small text.
  packet = PacketOver(NodeById(u"here")->m_start + 1);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->piece.slot, -1);
}

TEST_F(HeldNodeTextTest, KeysDeepInALargeBodyAnswerAsTheWholeTextAndASmallPageDo) {
  const std::vector<Outcome> small = RunAll(3, false);
  // Far more than the texts that travel whole.
  const std::vector<Outcome> large = RunAll(700, true);
  ASSERT_EQ(small.size(), large.size());
  for (std::size_t i = 0; i < small.size(); ++i) {
    EXPECT_EQ(Describe(large[i]), Describe(small[i])) << kPlaces[i].what;
    EXPECT_NE(small[i].code, -1) << kPlaces[i].what;
  }
  // The places really differ: each asks something else.
  EXPECT_NE(Describe(small[0]), Describe(small[1]));
  EXPECT_NE(Describe(small[2]), Describe(small[3]));
}

}  // namespace
