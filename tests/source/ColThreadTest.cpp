// The colouring thread: the colours it gives an edited tag or run equal those of the full
// rendering, its drop rule, what the source control does with its results, and its end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "app/AppNotify.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "source/ColJob.h"
#include "source/ColThread.h"
#include "source/PasteAttr.h"
#include "tests/source/SourceLocTestUtil.h"

using namespace etreetest;
using namespace sourceloctest;

namespace {

// What the eye sees of one character.
using Look = std::tuple<COLORREF, COLORREF, DWORD, LONG, std::u16string>;

std::string Describe(const Look& look) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "{%06lx on %06lx, effects %lx, height %ld}",
                static_cast<unsigned long>(std::get<0>(look)), static_cast<unsigned long>(std::get<1>(look)),
                static_cast<unsigned long>(std::get<2>(look)), static_cast<long>(std::get<3>(look)));
  return buffer;
}

class ColThreadTest : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    // The full rendering formats its pieces only through the control itself.
    rich.InitControl();
    view = std::make_unique<CETreeNodeView>(&rich);
  }
  void TearDown() override {
    rich.StopColourThread();
    SourceLocTest::TearDown();
  }

  std::vector<Look> Looks(int a, int b) {
    std::vector<Look> out;
    for (int i = a; i < b; ++i) {
      rich.SetSel(i, i + 1);
      CHARFORMAT2 cf{};
      cf.cbSize = sizeof cf;
      rich.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
      out.emplace_back(cf.crTextColor, cf.crBackColor,
                       cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), cf.yHeight,
                       std::u16string(cf.szFaceName));
    }
    return out;
  }
  int Length() { return Text().GetLength(); }
  // Paints [a, b) in a colour no display style uses, as stale colours after typing.
  void Smear(int a, int b) {
    rich.SetSel(a, b);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RGB(1, 2, 3);
    rich.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  }

  // The results that reach the window, each applied as the main frame does; waits until
  // `expected` arrived (or a few seconds passed). Answers how many were applied.
  int ApplyResults(int expected, int* arrived = nullptr) {
    int got = 0, applied = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    MSG msg;
    while (got < expected && std::chrono::steady_clock::now() < deadline) {
      if (!::PeekMessageW(&msg, parent.GetSafeHwnd(), WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      if (AppNotifyCode(msg.wParam) != APN_COLOR_DONE) continue;
      ++got;
      applied += rich.ApplyColourResult(reinterpret_cast<CColJob*>(msg.lParam));
    }
    if (arrived) *arrived = got;
    return applied;
  }
  static bool InBody(const CETreeNode* n) {
    for (; n; n = n->m_parent)
      if (n->IsTag(u"body")) return true;
    return false;
  }
  std::vector<CETreeNode*> Elements() {
    std::vector<CETreeNode*> out;
    Walk(&tree.Root(), [&](CETreeNode* n) {
      if (n->m_idx >= 0 && n->type == CETreeNode::kElement) out.push_back(n);
    });
    return out;
  }
};

// On a real page every start tag and end tag of the body whose colours were spoilt gets
// back, through the thread, the colours of the full rendering. Blanks and "=" between a
// tag's pieces belong to no piece: the rendering leaves them the format they were written
// with, the thread gives them the tag's own class; they are not compared.
TEST_F(ColThreadTest, RecolouredTagsOfARealPageLookAsTheFullRenderingMadeThem) {
  LoadFixturePage("The-Closure-API.html");
  BuildAndWrite();
  const int length = Length();
  const std::vector<Look> rendered = Looks(0, length);
  std::vector<char> compared(static_cast<size_t>(length), 1);
  ASSERT_TRUE(rich.StartColourThread(parent.GetSafeHwnd()));

  int jobs = 0;
  for (CETreeNode* n : Elements()) {
    if (!InBody(n) || n->m_tag.Left(1) == u"!") continue;
    struct Place {
      int a, b, kind;
      const CETreeNodeText& pieces;
    } places[] = {{n->m_start, n->m_contStart, -2, n->m_openAttr},
                  {n->m_contEnd + 1, n->m_end + 1, -3, n->m_closeAttr}};
    for (const Place& p : places) {
      if (p.b <= p.a) continue;
      std::fill(compared.begin() + p.a, compared.begin() + p.b, 0);
      for (const auto& r : p.pieces.m_ranges)
        std::fill(compared.begin() + p.a + r.start, compared.begin() + std::min(p.a + r.end, p.b), 1);
      Smear(p.a, p.b);
      rich.RequestColour(n->m_idx, -1, p.kind);
      ++jobs;
    }
  }
  ASSERT_GT(jobs, 50);
  int arrived = 0;
  EXPECT_EQ(ApplyResults(jobs, &arrived), jobs);
  EXPECT_EQ(arrived, jobs);
  const std::vector<Look> after = Looks(0, length);
  int differing = 0;
  for (int i = 0; i < length; ++i)
    if (compared[i] && after[i] != rendered[i] && ++differing <= 5)
      ADD_FAILURE() << "character " << i << " '" << U8(rich.GetRangeText(i, i + 1)) << "' "
                    << Describe(after[i]) << " rendered " << Describe(rendered[i]) << " in "
                    << Shown(rich.GetRangeText(std::max(0, i - 20), i + 20));
  EXPECT_EQ(differing, 0);
}

// A character typed into an attribute value is coloured by the thread as a full rendering
// of the changed page colours it.
TEST_F(ColThreadTest, ATypedCharacterIsColouredAsTheFullRenderingOfTheEditedPage) {
  Load(u"<html><head><title>T</title></head><body><p id=\"p\" title=\"ab\">one <b id=\"b\">two</b> "
       u"three</p></body></html>");
  BuildAndWrite();
  ASSERT_TRUE(rich.StartColourThread(parent.GetSafeHwnd()));
  CETreeNode* p = NodeById(u"p");
  ASSERT_NE(p, nullptr);
  const int at = Text().Find(u"ab\"") + 1;
  rich.SetSel(at, at);
  rich.InsertTypedChar(u'>');  // a brace inside a quoted value stays part of the value
  Smear(p->m_start, p->m_contStart);
  rich.RequestColour(p->m_idx, -1, -2);
  ASSERT_EQ(ApplyResults(1), 1);
  const CString edited = Text();
  const std::vector<Look> coloured = Looks(0, edited.GetLength());

  ById(u"p").SetAttribute(u"title", u"a>b");
  BuildAndWrite();
  ASSERT_EQ(U8(Text()), U8(edited));
  EXPECT_EQ(Looks(0, edited.GetLength()), coloured);
}

}  // namespace
