// The source view's numbered edits on their way to the completion analysis: keys, deletions and
// replacements made through the view's primitives travel with the completion jobs, and the
// analysis they bring up to date is, after every job, the one a fresh analysis of the control's
// text gives; a change the view was not told of makes the next job compare texts.
#include <memory>
#include <string>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "source/BinderArray2.h"
#include "source/KeyJob.h"
#include "source/KeyResult.h"
#include "tests/source/SourceLocTestUtil.h"
#include "tests/text/TagAnalTestUtil.h"

using namespace sourceloctest;

namespace {

class SourceEditsTest : public SourceLocTest {
 protected:
  void SetUp() override {
    SourceLocTest::SetUp();
    Load(u"<html><head><title>T</title><style>p { color: red }</style></head><body>"
         u"<div id=\"d\"><p id=\"p\">ab <b id=\"b\">cd</b> ef</p><ul><li>x<li>y</ul>"
         u"<table id=\"t\"><tr><td>z</td></tr></table></div><p id=\"q\">last</p></body></html>");
    BuildAndWrite();
    // The jobs come to this thread, which plays the completion thread's part.
    rich.SetWorkerThreads(::GetCurrentThreadId(), 0, 0);
  }
  void TearDown() override {
    Drain();
    SourceLocTest::TearDown();
  }

  // The completion records posted to this thread; the last job, if any.
  std::unique_ptr<key_job> Drain() {
    std::unique_ptr<key_job> job;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE))
      if (!msg.hwnd && AppNotifyCode(msg.wParam) == APN_KEY_JOB) job.reset(reinterpret_cast<key_job*>(msg.lParam));
    return job;
  }

  // A character typed as the editor routes it; the job it made is run and its analysis
  // compared with a fresh analysis of the control's text as the job read it.
  void TypeAndCheck(char16_t ch) {
    const std::u16string before = Text().str();
    MSG m{rich.GetSafeHwnd(), WM_CHAR, ch, 1, 0, {}};
    rich.PreTranslateMessage(&m);
    std::unique_ptr<key_job> job = Drain();
    ASSERT_TRUE(job) << "no job for " << static_cast<char>(ch);
    ASSERT_TRUE(job->edits.IsFollowed());
    ASSERT_GE(job->start, 0);
    runs.push_back(job->edits);
    key_result r;
    analysis.BuildResult(*job, r);
    EXPECT_EQ(job->text.str(), before.substr(static_cast<size_t>(job->start), job->text.str().size()));
    const int i = analysis.FindKey(job->key);
    ASSERT_GE(i, 0);
    // The analysis holds the text up to the caret and the probe the job asked last.
    const CTagAnal& anal = *analysis.GetAt(i)->analyser;
    const std::u16string left = before.substr(static_cast<size_t>(job->start), static_cast<size_t>(job->caret));
    const std::u16string got = anal.GetText().str();
    ASSERT_GE(got.size(), left.size());
    EXPECT_EQ(got.substr(0, left.size()), left);
    const std::u16string probe = got.substr(left.size());
    EXPECT_TRUE(probe == std::u16string(1, ch) + u"_ " || probe == u" _ " || probe == u"_  ")
        << std::string(probe.begin(), probe.end());
    EXPECT_EQ(taganal_test::Shape(anal.root), taganal_test::FreshShape<CTagAnal2>(got));
  }
  void TypeAndCheck(const std::u16string& keys) {
    for (char16_t ch : keys) {
      if (ch == u'<' || ch == u'>' || ch == u' ' || ch == u'=' || ch == u'/' || ch == u'#') {
        ASSERT_NO_FATAL_FAILURE(TypeAndCheck(ch));
        continue;
      }
      MSG m{rich.GetSafeHwnd(), WM_CHAR, ch, 1, 0, {}};
      rich.PreTranslateMessage(&m);
    }
  }
  int After(const char16_t* marker) const { return static_cast<int>(Text().str().find(marker)) + CString(marker).GetLength(); }
  // The last job's run continues the one before it: nothing had to be compared.
  bool Continued() const {
    return runs.size() >= 2 && runs[runs.size() - 1].firstSeq == runs[runs.size() - 2].Version() + 1;
  }

  CBinderArray2 analysis;
  std::vector<CTextEditRun> runs;
};

TEST_F(SourceEditsTest, JobsCarryTheViewsEditsAndTheirAnalysisEqualsAFreshOne) {
  rich.SetSel(After(u"ab "), After(u"ab "));
  TypeAndCheck(u"<i class=\"k\">");
  EXPECT_TRUE(Continued());
  // A deletion, an edit above the node and one below it, then typing again.
  rich.DeleteCharBefore();
  rich.ReplaceRange(After(u"<title>"), After(u"<title>") + 1, u"Title");
  rich.ReplaceRange(After(u"<td>"), After(u"<td>") + 1, u"<b>z</b>");
  rich.SetSel(After(u"class=\"k\""), After(u"class=\"k\""));
  TypeAndCheck(u" id=");
  EXPECT_TRUE(Continued());
  // Elsewhere in the page: another node's analysis, then back to the first one.
  rich.SetSel(After(u"<li>y"), After(u"<li>y"));
  TypeAndCheck(u"</");
  rich.SetSel(After(u"id=\"p\">"), After(u"id=\"p\">"));
  TypeAndCheck(u"<em>");
  rich.DeleteCharAfter();
  rich.SetSel(After(u"<em>"), After(u"<em>"));
  TypeAndCheck(u"#");
  EXPECT_TRUE(Continued());
}

TEST_F(SourceEditsTest, AChangeTheViewWasNotToldOfIsComparedOnce) {
  rich.SetSel(After(u"ab "), After(u"ab "));
  TypeAndCheck(u"<");
  // The control changed behind the view's back (as an undo or a whole text set does), and
  // its change notice came: the next run starts past a gap, and the analysis is compared.
  rich.SetSel(After(u"ab <"), After(u"ab <"));
  static_cast<CRichEditCtrl&>(rich).ReplaceSel(u"i x", TRUE);
  rich.OnTextChanged();
  TypeAndCheck(u"=");
  EXPECT_FALSE(Continued());
  TypeAndCheck(u"> ");
  EXPECT_TRUE(Continued());
  // Without the notice, a change of length shows it all the same.
  static_cast<CRichEditCtrl&>(rich).ReplaceSel(u"yy", TRUE);
  TypeAndCheck(u"<");
  EXPECT_FALSE(Continued());
}

}  // namespace
