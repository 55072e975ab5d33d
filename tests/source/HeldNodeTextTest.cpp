// Keys typed deep inside a large BODY: the view hands the body's text to the completion and tip
// analyses once and afterwards only names it, and what they answer is what the whole text
// gives (a fresh analysis of the node's source as the control holds it), and what the same
// keys give on a small page, whose text travels in every record. Near the top of a large body
// a key's job carries only the text up to the caret; the tips read the body only as far as the
// place asks.
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppNotify.h"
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
struct HeldNodeTextOutcome {
  int code = -1;
  std::u16string list, token, attrName, attrValue, tagName;
  std::u16string tipTitle, tipContent, tipName, tipValue, tipTag;
};

std::string Describe(const HeldNodeTextOutcome& o) {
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

void Take(HeldNodeTextOutcome& o, const key_result& r) {
  o.code = r.code;
  o.list = Joined(*r.list);
  o.token = r.token.str();
  o.attrName = r.attrName.str();
  o.attrValue = r.attrValue.str();
  o.tagName = r.tagName.str();
}

void Take(HeldNodeTextOutcome& o, const CTipWinThread2::tip_packet& tip) {
  o.tipTitle = tip.title.str();
  o.tipContent = tip.content.str();
  o.tipName = tip.attrName.str();
  o.tipValue = tip.attrValue.str();
  o.tipTag = tip.tagName.str();
}

// The places: text typed into the body's content, then a completion character; the tip is
// asked with the mouse over the typed text's character `tipAt`.
struct HeldNodeTextPlace {
  const char* what;
  const char16_t* typed;
  char16_t key;
  int tipAt;
};
const HeldNodeTextPlace kPlaces[] = {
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

  // A page whose body holds `paragraphs` paragraphs before the place and as many after it
  // (or `after`).
  void LoadPage(int paragraphs, int after = -1) {
    std::u16string html = u"<html><head><title>T</title><style>p { color: red }</style></head><body>";
    for (int i = 0; i < paragraphs + 1 + (after < 0 ? paragraphs : after); ++i) {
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
  void Run(const HeldNodeTextPlace& place, HeldNodeTextOutcome& got, HeldNodeTextOutcome& whole, piece_ref& jobPiece, piece_ref& tipPiece) {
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

  // Every place on a page of that many paragraphs (and `after` them). Near the top of a large
  // body a key's job carries the text up to the caret, the tip's packet hands the body over.
  std::vector<HeldNodeTextOutcome> RunAll(int paragraphs, bool large, int after = -1) {
    LoadPage(paragraphs, after);
    const bool nearTop = large && after > 0 && paragraphs < 10;
    std::vector<HeldNodeTextOutcome> out;
    int n = 0;
    for (const HeldNodeTextPlace& place : kPlaces) {
      HeldNodeTextOutcome got, whole;
      piece_ref jobPiece, tipPiece;
      Run(place, got, whole, jobPiece, tipPiece);
      EXPECT_EQ(Describe(got), Describe(whole)) << place.what << (large ? " (large body)" : "");
      if (nearTop) {
        EXPECT_EQ(jobPiece.slot, -1) << place.what;
        EXPECT_GE(tipPiece.slot, 0) << place.what;
        EXPECT_EQ(tipPiece.held, n > 0 ? 1 : 0) << place.what;
      } else if (large) {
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

  // The tip over that character through the cursor packet, and as a fresh analysis of the
  // node's whole text gives it (in Describe's form, the completion fields empty).
  void TipOver(int over, std::string& got, std::string& whole) {
    const std::unique_ptr<CTipWinThread2::cursor_packet> packet = PacketOver(over);
    ASSERT_NE(packet, nullptr);
    HeldNodeTextOutcome a, b;
    CTipWinThread2::tip_packet tip;
    CTipWinThread2::MakeTip(*packet, tip);
    Take(a, tip);
    CTipWinThread2::tip_packet wholeTip;
    const int code = rich.TipContextAt(-1 - packet->key, rich.GetNodeSource(packet->key), packet->offset,
                                       wholeTip.title, wholeTip.attrName, wholeTip.attrValue, wholeTip.tagName);
    if (code > 0)
      CBinderArray::BuildContextTipText(code, wholeTip.title, wholeTip.content, wholeTip.attrName.GetString(),
                                        wholeTip.attrValue.GetString(), wholeTip.tagName.GetString());
    Take(b, wholeTip);
    if (code <= 0) b.tipTitle.clear(), b.tipContent.clear();
    got = Describe(a);
    whole = Describe(b);
  }

  CBinderArray2 completion;
};

// The tip analyses a large body only as far as the place asks: tips at places from the
// body's start tag to its end tag, each the first after the cache was emptied and again after
// other tips, with a key and edits before and behind the place between the key and the tip,
// answer as a fresh analysis of the whole body does. Among the places are constructs whose
// end lies far behind them (a comment left open, a quote left open), where the first part
// must grow to the end.
TEST_F(HeldNodeTextTest, TipsAtPlacesOfALargeBodyAnswerAsTheWholeBodyDoes) {
  LoadPage(700);
  const CETreeNode* body = NodeById(u"here")->m_parent;
  ASSERT_TRUE(body->IsTag(u"body"));
  const int bodyIndex = body->m_idx;
  struct Case {
    const char* what;
    double at;               // where in the body's content, as a fraction of it
    const char16_t* typed;   // typed there first
    int tipAt;               // the tip's character in the typed text
  } cases[] = {
      {"a tag name near the top", 0.0, u"<span class=\"k\">", 2},
      {"an attribute value near the top", 0.0, u"<a href=\"#top\">", 10},
      {"a style value a third down", 0.33, u"<p style=\"color: red\">", 12},
      {"a style element in the middle", 0.5, u"<style>p { margin: 0 }</style>", 12},
      {"an end tag near the end", 0.97, u"</em>", 2},
      {"a comment left open", 0.1, u"<!-- open ", 6},
      {"a quote left open", 0.2, u"<b title=\"open>", 3},
  };
  int tips = 0;
  for (const Case& c : cases) {
    const int content = rich.NodeOfIndex(bodyIndex)->m_start + 6;  // behind "<body>"
    const int size = rich.GetNodeSource(bodyIndex).GetLength() - 6 - 7;
    // At the start of a paragraph of the body, as far down as asked.
    int at = content + static_cast<int>(c.at * size);
    const std::u16string text = Text().str();
    at = static_cast<int>(text.find(u"<p", static_cast<std::size_t>(at)));
    ASSERT_GT(at, 0) << c.what;
    // A key there, as typing would, its job taken.
    rich.SetSel(at, at);
    MSG typed{rich.GetSafeHwnd(), WM_CHAR, u' ', 1, 0, {}};
    rich.PreTranslateMessage(&typed);
    for (const auto& job : Drain().jobs) {
      key_result result;
      completion.BuildResult(*job, result);
    }
    rich.ReplaceRange(at, at + 1, c.typed);
    // Edits before and behind the place between the key and the tip.
    rich.ReplaceRange(content, content, u"<i>x</i>");
    const int behind = at + 8 + CString(c.typed).GetLength() + 200;
    rich.ReplaceRange(behind, behind, u"<u>y</u>");
    const int over = at + 8 + c.tipAt;
    for (const bool fresh : {true, false}) {
      if (fresh) rich.ClearTipCache();
      std::string got, whole;
      ASSERT_NO_FATAL_FAILURE(TipOver(over, got, whole)) << c.what;
      EXPECT_EQ(got, whole) << c.what << (fresh ? " (first tip)" : " (a later tip)");
      if (whole.find("| tip  :") == std::string::npos) ++tips;
    }
  }
  // Most places have a tip to show: the answers compared are not all empty ones.
  EXPECT_GE(tips, 8);
  // The body's own start and end tags (the latter, as the whole body's analysis has it, with
  // no tip of its own).
  for (const int over : {rich.NodeOfIndex(bodyIndex)->m_start + 2, rich.NodeOfIndex(bodyIndex)->m_end - 3}) {
    rich.ClearTipCache();
    std::string got, whole;
    ASSERT_NO_FATAL_FAILURE(TipOver(over, got, whole));
    EXPECT_EQ(got, whole);
    if (over < rich.NodeOfIndex(bodyIndex)->m_end - 3) EXPECT_NE(whole.find("BODY"), std::string::npos) << whole;
  }
}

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
  // (the text read for the first packet, shared, brought through the edit since by the cache)
  ASSERT_TRUE(packet->piece.shared.text);
  int from = 0, to = 0;
  ASSERT_TRUE(packet->piece.shared.FollowTo(packet->edits, from, to));
  EXPECT_EQ(to - from, rich.GetNodeSource(index).GetLength());
  CTipWinThread2::MakeTip(*packet, tip);
  EXPECT_NE(tip.title.Find(u"EM"), -1) << U8(tip.title);
  // And a packet over a paragraph inside the body carries that paragraph's own small text.
  packet = PacketOver(NodeById(u"here")->m_start + 1);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->piece.slot, -1);
}

TEST_F(HeldNodeTextTest, KeysDeepInALargeBodyOrNearItsTopAnswerAsTheWholeTextAndASmallPageDo) {
  const std::vector<HeldNodeTextOutcome> small = RunAll(3, false);
  // Far more than the texts that travel whole.
  const std::vector<HeldNodeTextOutcome> large = RunAll(700, true);
  const std::vector<HeldNodeTextOutcome> top = RunAll(3, true, 1400);
  ASSERT_EQ(small.size(), large.size());
  ASSERT_EQ(small.size(), top.size());
  for (std::size_t i = 0; i < small.size(); ++i) {
    EXPECT_EQ(Describe(large[i]), Describe(small[i])) << kPlaces[i].what;
    EXPECT_EQ(Describe(top[i]), Describe(small[i])) << kPlaces[i].what << " near the top";
    EXPECT_NE(small[i].code, -1) << kPlaces[i].what;
  }
  // The places really differ: each asks something else.
  EXPECT_NE(Describe(small[0]), Describe(small[1]));
  EXPECT_NE(Describe(small[2]), Describe(small[3]));
}

}  // namespace
