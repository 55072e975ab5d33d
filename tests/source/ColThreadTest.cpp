// The colouring thread: the colours it gives an edited tag or run equal those of the full
// rendering, its drop rule, what the source control does with its results, and its end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/Settings.h"
#include "platform/imm/ImeInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/Thread.h"
#include "source/ColJob.h"
#include "source/ColThread.h"
#include "source/PasteAttr.h"
#include "source/RichAttr.h"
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
  // `expected` arrived (or three seconds passed). Answers how many were applied.
  int ApplyResults(int expected, int* arrived = nullptr) {
    int got = 0, applied = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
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
  EXPECT_TRUE(Looks(0, edited.GetLength()) == coloured);
}


std::unique_ptr<CColJob> Job(int node, const char16_t* text, int kind = 1, int child = -1,
                             const char16_t* tag = u"P") {
  auto job = std::make_unique<CColJob>();
  job->node = node;
  job->text = text;
  job->kind = kind;
  job->child = child;
  if (child >= 0) job->text2 = text;
  job->tag = tag;
  return job;
}

// The thread colours a job unless it repeats the last coloured place and text. Another node
// with the same text, or the same run cut short at its end, is coloured again.
TEST_F(ColThreadTest, OnlyARepeatOfTheLastPlaceAndTextIsDropped) {
  CColThread thread(parent.GetSafeHwnd());  // not started: the test's thread runs its handler
  struct Case {
    const char* what;
    int node, kind, child;
    const char16_t* text;
    bool coloured;
  } cases[] = {
      {"the first job", 3, 1, -1, u"<p class=\"a\">", true},
      {"the same again", 3, 1, -1, u"<p class=\"a\">", false},
      {"another node, same text", 4, 1, -1, u"<p class=\"a\">", true},
      {"a leading part of the last text", 4, 1, -1, u"<p class=\"a\"", true},
      {"the same text as an end tag's job", 4, 3, -1, u"<p class=\"a\"", true},
      {"the same text after another child", 4, 2, 7, u"<p class=\"a\"", true},
      {"no node", -1, 1, -1, u"<b>", false},
      {"no text", 5, 1, -1, u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    thread.HandleJob(Job(c.node, c.text, c.kind, c.child).release());
    MSG msg;
    const bool posted = ::PeekMessageW(&msg, parent.GetSafeHwnd(), WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE);
    EXPECT_EQ(posted, c.coloured);
    if (!posted) continue;
    EXPECT_EQ(AppNotifyCode(msg.wParam), APN_COLOR_DONE);
    std::unique_ptr<CColJob> job(reinterpret_cast<CColJob*>(msg.lParam));
    ASSERT_NE(job->styled, nullptr);
    EXPECT_EQ(U8(job->styled->text), U8(CString(c.text)));
    EXPECT_GT(job->styled->entries.GetSize(), 0);
  }
}

// The content of a STYLE element gets no ranges (its own colouring belongs to the CSS
// analysis), other content runs do; a job after a child colours its second text.
TEST_F(ColThreadTest, StyleContentGetsNoRangesAndOtherRunsDo) {
  CColAnal anal;
  std::unique_ptr<CColJob> style = Job(2, u"p { color: red }", 2, -1, u"style");
  anal.Colour(*style);
  ASSERT_NE(style->styled, nullptr);
  EXPECT_EQ(style->styled->entries.GetSize(), 0);
  EXPECT_EQ(U8(style->styled->text), "p { color: red }");

  std::unique_ptr<CColJob> run = Job(2, u" tail <!-- c -->", 2, 5, u"P");
  anal.Colour(*run);
  std::vector<std::string> classes;
  for (INT_PTR i = 0; i < run->styled->entries.GetSize(); ++i)
    classes.push_back(U8(run->styled->entries[i]->className));
  EXPECT_NE(std::find(classes.begin(), classes.end(), "comment"), classes.end());
  EXPECT_EQ(U8(run->styled->tagContext), "P");
}

namespace {

// Each range's class and the attributes made for it, as the control will get them.
std::vector<std::string> AttrsOf(const CPasteAttrA& styled) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < styled.entries.GetSize(); ++i) {
    const CPasteAttr* entry = styled.entries[i].Get();
    std::string line = U8(entry->className) + " " + std::to_string(entry->start) + "-" + std::to_string(entry->end) + ":";
    for (INT_PTR k = 0; k < entry->attrs.GetSize(); ++k) {
      const CRichAttrBase* attr = entry->attrs[k].Get();
      line += " " + std::to_string(attr->code);
      if (const auto* c = dynamic_cast<const CRichAttrColor*>(attr)) line += "=" + std::to_string(c->color);
      if (const auto* c = dynamic_cast<const CRichAttrBackColor*>(attr)) line += "=" + std::to_string(c->color);
      if (const auto* w = dynamic_cast<const CRichAttrFontWeight*>(attr)) line += "=" + std::to_string(w->weight);
      if (const auto* f = dynamic_cast<const CRichAttrFontSize*>(attr)) line += "=" + std::to_string(f->points);
      if (const auto* f = dynamic_cast<const CRichAttrFontFamily*>(attr)) line += "=" + U8(f->faceName);
      if (const auto* f = dynamic_cast<const CRichAttrFontStyle*>(attr)) line += "=" + std::to_string(f->italic);
      if (const auto* u = dynamic_cast<const CRichAttrULine*>(attr))
        line += "=" + std::to_string(u->underline) + "/" + std::to_string(u->underlineType) + "/" + std::to_string(u->underlineColor);
    }
    out.push_back(line);
  }
  return out;
}

// The same ranges with their attributes built from the display styles afresh.
std::vector<std::string> FreshAttrsOf(const CPasteAttrA& styled, const char16_t* tag) {
  CPasteAttrA fresh;
  for (INT_PTR i = 0; i < styled.entries.GetSize(); ++i)
    fresh.AddEntry(styled.entries[i]->start, styled.entries[i]->end, styled.entries[i]->className.GetString());
  fresh.BuildAllAttrs(tag);
  return AttrsOf(fresh);
}

}  // namespace

// One analyser colours many jobs: its attributes are those the display styles give at the
// time of each job, also after a style was changed or a tag got a style of its own.
TEST_F(ColThreadTest, AttributesFollowTheDisplayStylesAsTheyStandForEachJob) {
  A_settings& settings = GetSettings();
  const CString tagStyle = settings.GetClassStyle(u".tag", u"P");
  const CString valueStyle = settings.GetClassStyle(u".attr_val", u"P");
  CColAnal anal;
  const char16_t* kText = u"<p title=\"a &amp; b\" style=\"color: red; font-weight: bold\">";
  struct Step {
    const char16_t* className;  // the class changed before the job, null for none
    const char16_t* css;
    const char16_t* tag;        // the tag of the job (its own styles apply)
  } steps[] = {
      {nullptr, nullptr, u"P"},
      {u".tag", u"color:#102030; font-weight:bold; text-decoration: underline wavy red", u"P"},
      {nullptr, nullptr, u"DIV"},
      {u".attr_val", u"font-style: italic; font-size: 14pt; font-family: 'IPAGothic'", u"P"},
      {u".tag", u"", u"P"},
  };
  for (const Step& step : steps) {
    if (step.className) {
      std::lock_guard<std::recursive_mutex> guard(A_settings::StyleLock());
      settings.colStyles.SetStyle(step.className, step.css);
    }
    std::unique_ptr<CColJob> job = Job(1, kText, 1, -1, step.tag);
    anal.Colour(*job);
    ASSERT_NE(job->styled, nullptr);
    ASSERT_GT(job->styled->entries.GetSize(), 3);
    EXPECT_EQ(AttrsOf(*job->styled), FreshAttrsOf(*job->styled, step.tag)) << U8(step.className ? step.className : u"");
  }
  // A tag's own style wins over the class's, and the next job sees it.
  settings.breaks.SetOptionStyle(u"P", u"tag", u"color:#0000ff");
  std::unique_ptr<CColJob> job = Job(1, kText, 1, -1, u"P");
  anal.Colour(*job);
  EXPECT_EQ(AttrsOf(*job->styled), FreshAttrsOf(*job->styled, u"P"));
  settings.breaks.SetOptionStyle(u"P", u"tag", u"");
  settings.colStyles.SetStyle(u".tag", tagStyle.GetString());
  settings.colStyles.SetStyle(u".attr_val", valueStyle.GetString());
}

// A result is applied only where its text still stands in the control and while no
// composition is open; otherwise it is freed and the colours stay.
TEST_F(ColThreadTest, AResultIsAppliedOnlyWhereItsTextStillStands) {
  Load(u"<html><head><title>T</title></head><body><p id=\"p\" title=\"ab\">one <b id=\"b\">two</b> "
       u"three</p></body></html>");
  BuildAndWrite();
  ASSERT_TRUE(rich.StartColourThread(parent.GetSafeHwnd()));
  CETreeNode* p = NodeById(u"p");
  CETreeNode* b = NodeById(u"b");
  ASSERT_NE(p, nullptr);
  ASSERT_NE(b, nullptr);
  const std::vector<Look> rendered = Looks(0, Length());

  // Typed into after the job was made: the job's text no longer stands at its place.
  Smear(p->m_start, p->m_contStart);
  rich.RequestColour(p->m_idx, -1, -2);
  const int at = p->m_start + 2;
  rich.SetSel(at, at);
  rich.InsertTypedChar(u'x');
  const std::vector<Look> smeared = Looks(0, Length());
  EXPECT_EQ(ApplyResults(1), 0);
  EXPECT_TRUE(Looks(0, Length()) == smeared);

  // The job of that edit applies; deleting the character again brings back the colours of
  // the rendering, at the run after the child too.
  rich.RequestColour(p->m_idx, -1, -2);
  EXPECT_EQ(ApplyResults(1), 1);
  rich.SetSel(at, at + 1);
  rich.DeleteSelection();
  Smear(b->m_end + 1, p->m_contEnd + 1);
  rich.RequestColour(p->m_idx, -1, -2);
  rich.RequestColour(p->m_idx, b->m_idx, 0);
  rich.SetSel(at, at + 2);
  EXPECT_EQ(ApplyResults(2), 2);
  CHARRANGE sel{};
  rich.GetSel(sel);
  EXPECT_EQ(sel.cpMin, at) << "the selection is given back";
  EXPECT_EQ(sel.cpMax, at + 2);
  EXPECT_TRUE(Looks(0, Length()) == rendered);

  // A composition is open: the result is thrown away.
  Smear(p->m_start, p->m_contStart);
  rich.SetFocus();
  ASSERT_TRUE(InjectImeComposition(u"か"));
  ASSERT_TRUE(rich.IsComposing());
  rich.RequestColour(p->m_idx, -1, -2);
  EXPECT_EQ(ApplyResults(1), 0);
  ASSERT_TRUE(InjectImeCancel());
  EXPECT_FALSE(rich.IsComposing());

  // A node that is gone (a full update renumbered the tree) leaves nothing to apply.
  std::unique_ptr<CColJob> gone = Job(100000, u"<p>", 1);
  gone->styled = std::make_unique<CPasteAttrA>();
  EXPECT_EQ(rich.ApplyColourResult(gone.release()), 0);
  EXPECT_EQ(rich.ApplyColourResult(nullptr), 0);
}

// Ending the thread while jobs wait on both sides frees every one of them (the leak checker
// of the sanitized build watches), and it can be started again.
TEST_F(ColThreadTest, EndingTheThreadWithJobsInFlightFreesThemAndJoins) {
  Load(u"<html><body><p id=\"p\">one <b id=\"b\">two</b></p></body></html>");
  BuildAndWrite();
  CETreeNode* p = NodeById(u"p");
  ASSERT_NE(p, nullptr);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(rich.StartColourThread(parent.GetSafeHwnd()));
    EXPECT_FALSE(rich.StartColourThread(parent.GetSafeHwnd())) << "one thread at a time";
    for (int i = 0; i < 200; ++i) rich.RequestColour(p->m_idx, -1, i % 2 ? -2 : -3);
    if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // some results queued
    rich.StopColourThread();
    EXPECT_FALSE(rich.IsColourThreadRunning());
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, parent.GetSafeHwnd(), WM_APP_NOTIFY, WM_APP_NOTIFY, PM_NOREMOVE))
        << "no result is left behind";
  }
  // Without a thread nothing is sent and nothing leaks.
  rich.RequestColour(p->m_idx, -1, -2);
  rich.StopColourThread();
  // A window that is gone takes no result: the thread frees it.
  CWnd gone;
  ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const HWND goneWnd = gone.GetSafeHwnd();
  gone.DestroyWindow();
  ASSERT_TRUE(rich.StartColourThread(goneWnd));
  rich.RequestColour(p->m_idx, -1, -2);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  rich.StopColourThread();
}

}  // namespace
