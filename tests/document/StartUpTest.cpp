// Start-up fills every slot the libraries lend each other, and nothing else does: the text
// toolkit's CSS questions work right after start-up and fail visibly without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "css/AnalBrace.h"
#include "css/Cascade.h"
#include "document/StartUp.h"
#include "platform/com/ComRegistry.h"
#include "platform/mlang/MultiLanguage.h"
#include "text/ICssTextServices.h"
#include "text/HtmlStr.h"
#include "text/IPageElementServices.h"
#include "text/IPageNodeServices.h"
#include "text/StrArray.h"
#include "text/ITagCssParser.h"

namespace {

std::string Joined(const CStrArray& items) {
  std::string out;
  for (const CString& item : items) out += (out.empty() ? "" : "|") + item.ToUtf8();
  return out;
}

// What the text buffer answers to its CSS questions: a colour in a value, the declarations
// of a style text and the pieces of a value outside its brackets.
std::string TextToolkitAnswers() {
  CHtmlStr names;
  names.EnsureColorNames();
  CString color;
  const BOOL found = names.FindColorInDeclarations(u"1px solid rgb(1, 2, 3)", color);
  CStrArray declarations;
  CHtmlStr(u"color: red; margin: 0").SplitStyleDeclarations(declarations);
  CStrArray pieces;
  CHtmlStr(u"rgb(1, 2, 3) 4px").SplitOutsideBrackets(u" ", pieces);
  return "colour=" + (found ? color.ToUtf8() : std::string("none")) + " declarations=" + Joined(declarations) +
         " pieces=" + Joined(pieces);
}

TEST(StartUp, FillsEverySlotItOwnsAndAgainChangesNothing) {
  ICssTextServices* css = g_cssTextServices.Get();
  TagCssParserFactory factory = g_tagCssParserFactory.Get();
  IPageElementServices* elements = g_pageElementServices.Get();
  IPageNodeServices* nodes = g_pageNodeServices.Get();
  ASSERT_NE(css, nullptr);
  ASSERT_NE(factory, nullptr);
  ASSERT_NE(elements, nullptr);
  ASSERT_NE(nodes, nullptr);
  StartUp();
  EXPECT_EQ(g_cssTextServices.Get(), css);
  EXPECT_EQ(g_tagCssParserFactory.Get(), factory);
  EXPECT_EQ(g_pageElementServices.Get(), elements);
  EXPECT_EQ(g_pageNodeServices.Get(), nodes);

  std::unique_ptr<ITagCssParser> parser(factory(2));
  ASSERT_NE(parser, nullptr);
  IUnknown* charsets = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, IID_IMultiLanguage,
                             reinterpret_cast<void**>(&charsets)),
            S_OK);
  charsets->Release();
}

// A process of its own, in which start-up has run and nothing else: no CSS call can have
// registered anything on the side before the text buffer asks.
TEST(StartUpDeathTest, TheTextToolkitsCssQuestionsWorkRightAfterStartUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool setsEmpty = CAnalBrace::OpeningBracketSet().GetLength() == 0 &&
                               CAnalBrace::ClosingBracketSet().GetLength() == 0 &&
                               CAnalBrace::QuoteCharSet().GetLength() == 0;
        std::fprintf(stderr, "sets=%s %s\n", setsEmpty ? "empty" : "filled", TextToolkitAnswers().c_str());
        std::exit(0);
      },
      testing::ExitedWithCode(0),
      "sets=empty colour=rgb\\(1, 2, 3\\) declarations=color:red\\|margin:0 pieces=rgb\\(1, 2, 3\\)\\|4px");
}

// Without the CSS library's registration the text buffer's answers are failures, never
// plausible results (a split inside brackets), and the process says why once; the CSS
// library's own work does not register anything on the side.
TEST(StartUp, WithoutItTheTextToolkitsCssQuestionsFailVisibly) {
  ScopedServiceOverride<ICssTextServices*> skipped(g_cssTextServices, nullptr);
  testing::internal::CaptureStderr();
  CCascade::css list;
  list.Parse(u"color: red; background: url(a.png) blue");
  CStrArray colors;
  list.CollectColors(colors);
  EXPECT_EQ(g_cssTextServices.Get(), nullptr);
  EXPECT_EQ(colors.GetSize(), 0);
  EXPECT_EQ(TextToolkitAnswers(), "colour=none declarations= pieces=");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Quorvane: no CSS text services registered; start-up has not run in this process\n");
}

}  // namespace
