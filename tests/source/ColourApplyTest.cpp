// Setting a colouring result in the source control: on real pages, every tag and run coloured
// through ApplyColourResult leaves the text, its formats, the RTF the control writes, its line
// layout, the selection, the scroll position and the typing format as the step-by-step ways
// of setting the same ranges leave them.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "platform/richedit/RichEdit.h"
#include "source/ColJob.h"
#include "source/ColThread.h"
#include "source/PasteAttr.h"
#include "source/RichAttr.h"
#include "tests/source/SourceLocTestUtil.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

// What a way of setting the results left behind.
struct ColourApplyOutcome {
  std::string text;
  std::string spoilt;  // the RTF before any result was set
  std::string rtf;
  CHARRANGE selection{};
  POINT scroll{};
  LONG lines = 0;
  std::vector<POINT> places;  // sampled characters, in text coordinates
  CHARFORMAT2 typing{};       // the format of the selection (of typed text when it is empty)
};

enum class Way {
  kNow,              // ApplyColourResult
  kCaretThenRanges,  // caret to the place, ApplyStyledRanges, selection back
  kEachAttribute,    // caret to the place, bold off, each range's attributes through the selection
};

class ColourApplyTest : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    rich.InitControl();
    view = std::make_unique<CETreeNodeView>(&rich);
    // One class with every kind of attribute, the line spacing among them, so that combining a
    // range's attributes and laying out again are both at work.
    std::lock_guard<std::recursive_mutex> guard(A_settings::StyleLock());
    m_kept = GetSettings().GetClassStyle(u".attr_val", u"");
    GetSettings().colStyles.SetStyle(u".attr_val",
                                     u"color:#102030; background-color:#ffeecc; font-size:11pt; "
                                     u"text-decoration: underline wavy red; font-style: italic; "
                                     u"font-family:'IPAGothic'; line-height: 20pt; font-weight: bold");
  }
  void TearDown() override {
    {
      std::lock_guard<std::recursive_mutex> guard(A_settings::StyleLock());
      GetSettings().colStyles.SetStyle(u".attr_val", m_kept.GetString());
    }
    SourceLocTest::TearDown();
  }

  // The page written by the full update, then spoilt all over with a format that every
  // result changes, in colour and in size.
  void WriteSpoiltPage(const std::string& page) {
    LoadFixturePage(page);
    BuildAndWrite();
    rich.SetSel(0, -1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR | CFM_SIZE | CFM_ITALIC;
    cf.crTextColor = RGB(1, 2, 3);
    cf.yHeight = 300;
    cf.dwEffects = CFE_ITALIC;
    rich.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  }

  // A job for every start tag, end tag and content run of the page's elements, coloured by
  // the analyser as the colouring thread colours it.
  std::vector<std::unique_ptr<CColJob>> Jobs() {
    std::vector<std::unique_ptr<CColJob>> jobs;
    CColAnal anal;
    auto add = [&](int node, int child, int kind) {
      auto job = std::make_unique<CColJob>();
      if (rich.FillColourJob(*job, node, child, kind) != 1) return;
      anal.Colour(*job);
      jobs.push_back(std::move(job));
    };
    Walk(&tree.Root(), [&](CETreeNode* n) {
      if (n->m_idx < 0 || n->type != CETreeNode::kElement) return;
      add(n->m_idx, -1, -2);
      add(n->m_idx, -1, -3);
      add(n->m_idx, -1, 0);
      for (int i = 0; i < n->GetChildCount(); ++i)
        if (n->GetChild(i)->m_idx >= 0) add(n->m_idx, n->GetChild(i)->m_idx, 0);
    });
    return jobs;
  }

  // Where a job's text starts, as the tree gives it.
  int BaseOf(const CColJob& job) {
    CETreeNode* node = tree.GetNode(job.node);
    if (!node) return -1;
    if (job.kind == 1) return node->m_start;
    if (job.kind == 3) return node->m_contEnd + 1;
    if (job.child < 0) return node->m_contStart;
    const CETreeNode* child = tree.GetNode(job.child);
    return child ? child->m_end + 1 : -1;
  }

  // Sets one result the way asked; answers whether it was set.
  int Apply(Way way, std::unique_ptr<CColJob> job) {
    if (way == Way::kNow) return rich.ApplyColourResult(job.release());
    const int base = BaseOf(*job);
    if (base < 0 || rich.GetRangeText(base, base + job->text.GetLength()).Compare(job->text) != 0) return 0;
    CHARRANGE saved{};
    rich.GetSel(saved);
    rich.SetSel(base, base);
    CPasteAttrA& styled = *job->styled;
    styled.baseOffset = base;
    if (way == Way::kCaretThenRanges) {
      rich.ApplyStyledRanges(styled);
    } else {
      styled.CountBreaksAsTheControl();
      CHARFORMAT2 notBold{};
      notBold.cbSize = sizeof notBold;
      notBold.dwMask = CFM_BOLD;
      rich.SetSelectionCharFormat(notBold);
      for (INT_PTR i = 0; i < styled.entries.GetSize(); ++i)
        if (CPasteAttr* entry = styled.entries[i].Get()) entry->Apply(base, 0, styled.text.GetLength(), &rich, 0);
    }
    rich.SetSel(saved);
    return 1;
  }

  std::string Rtf() {
    std::string rtf;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                        reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
                        *done = n;
                        return 0;
                      }};
    rich.SendMessage(EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return rtf;
  }

  ColourApplyOutcome Capture() {
    ColourApplyOutcome out;
    const CString text = Text();
    out.text = U8(text);
    out.rtf = Rtf();
    rich.SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&out.selection));
    rich.SendMessage(EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&out.scroll));
    out.lines = static_cast<LONG>(rich.SendMessage(EM_GETLINECOUNT));
    for (int i = 0; i < text.GetLength(); i += 97) {
      POINTL at{};
      rich.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), i);
      out.places.push_back(POINT{at.x, at.y + out.scroll.y});
    }
    out.typing.cbSize = sizeof out.typing;
    rich.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&out.typing));
    return out;
  }

  // The page spoilt, the selection and scroll placed, every job's result set one way.
  ColourApplyOutcome ColourAll(const std::string& page, Way way, CHARRANGE selection, int scrollY, int* applied) {
    WriteSpoiltPage(page);
    rich.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    POINT scroll{0, scrollY};
    rich.SendMessage(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    const std::string spoilt = Rtf();
    *applied = 0;
    for (std::unique_ptr<CColJob>& job : Jobs()) *applied += Apply(way, std::move(job));
    ColourApplyOutcome out = Capture();
    out.spoilt = spoilt;
    return out;
  }

  CString m_kept;
};

std::string Places(const std::vector<POINT>& places) {
  std::string out;
  for (const POINT& p : places) out += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
  return out;
}

// The caret put at each result's place and back, as the source view has always done it: the
// selection and the view end where they did, and text typed next takes the same format.
TEST_F(ColourApplyTest, ResultsLeaveRealPagesAsTheCaretAndRangesWayDid) {
  struct Case {
    const char* page;
    CHARRANGE selection;  // as set before the results come (anchor, caret)
    int scrollY;
  } cases[] = {
      {"The-Closure-API.html", {4000, 4000}, 0},       // the caret far below the view's top
      {"Index.html", {9000, 120}, 2000},               // a selection made backwards, scrolled away
      {"libxslt-templates.html", {0, 0}, 5000},        // the caret at the start, the view far down
      {"users-and-groups.html", {15000, 15000}, 300},  // the caret near the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    int now = 0, before = 0;
    const ColourApplyOutcome byNow = ColourAll(c.page, Way::kNow, c.selection, c.scrollY, &now);
    const ColourApplyOutcome byCaret = ColourAll(c.page, Way::kCaretThenRanges, c.selection, c.scrollY, &before);
    ASSERT_GT(now, 100);
    EXPECT_EQ(now, before);
    EXPECT_FALSE(byNow.rtf == byNow.spoilt) << "the results changed nothing";
    EXPECT_EQ(byNow.text, byCaret.text);
    EXPECT_TRUE(byNow.rtf == byCaret.rtf) << "the RTF differs";
    EXPECT_EQ(byNow.lines, byCaret.lines);
    EXPECT_EQ(Places(byNow.places), Places(byCaret.places));
    EXPECT_EQ(byNow.selection.cpMin, byCaret.selection.cpMin);
    EXPECT_EQ(byNow.selection.cpMax, byCaret.selection.cpMax);
    EXPECT_EQ(byNow.scroll.y, byCaret.scroll.y);
    EXPECT_EQ(byNow.typing.dwMask, byCaret.typing.dwMask);
    EXPECT_EQ(byNow.typing.dwEffects, byCaret.typing.dwEffects);
    EXPECT_EQ(byNow.typing.crTextColor, byCaret.typing.crTextColor);
    EXPECT_EQ(byNow.typing.yHeight, byCaret.typing.yHeight);
  }
}

// Each range's attributes set one by one through the selection give the same characters,
// formats, RTF and lines as the results set in one message.
TEST_F(ColourApplyTest, ResultsFormatRealPagesAsEachAttributeThroughTheSelectionDoes) {
  for (const char* page : {"The-Closure-API.html", "users-and-groups.html"}) {
    SCOPED_TRACE(page);
    const CHARRANGE caret{600, 600};
    int now = 0, each = 0;
    const ColourApplyOutcome byNow = ColourAll(page, Way::kNow, caret, 0, &now);
    const ColourApplyOutcome byAttribute = ColourAll(page, Way::kEachAttribute, caret, 0, &each);
    ASSERT_GT(now, 100);
    EXPECT_EQ(now, each);
    EXPECT_EQ(byNow.text, byAttribute.text);
    EXPECT_TRUE(byNow.rtf == byAttribute.rtf) << "the RTF differs";
    EXPECT_EQ(byNow.lines, byAttribute.lines);
    EXPECT_EQ(Places(byNow.places), Places(byAttribute.places));
    EXPECT_EQ(byNow.selection.cpMin, byAttribute.selection.cpMin);
    EXPECT_EQ(byNow.selection.cpMax, byAttribute.selection.cpMax);
  }
}

}  // namespace
