// Insertions at a markup pointer on a real page: what each leaves in the page, and that
// the pointer stays just before what went in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "tests/document/MarkupPtrTestUtil.h"

using namespace toolkittest;

namespace {

constexpr char16_t kMarkupInsertionPage[] = u"<body><p id=p>ab<b>cd</b></p></body>";

// A pointer in the P, one character into its text.
CMarkupPtr AfterA(engine::Document* doc) { return PlaceIn(doc, u"p", 0, ELEM_ADJ_AfterBegin, 1); }

std::string Inner(engine::Document* doc) {
  CString html;
  ById(doc, u"p").GetInnerHtml(html);
  return U8(html);
}

TEST(MarkupInsertion, EachInsertionLeavesThePageExpected) {
  struct Case {
    const char* what;
    std::function<void(const CMarkupPtr&)> insert;
    const char* html;
    const char* right;  // what lies right of the pointer afterwards
  } cases[] = {
      {"split marker with suffix", [](const CMarkupPtr& p) { p.MarkSplitPoint(u"1"); },
       "a<!--Quorvane-Marking-For-Split1-->b<b>cd</b>", "<!/>"},
      {"split marker without suffix", [](const CMarkupPtr& p) { p.MarkSplitPoint(); },
       "a<!--Quorvane-Marking-For-Split-->b<b>cd</b>", "<!/>"},
      {"marker span", [](const CMarkupPtr& p) { p.InsertMarkerSpan(u"abc"); }, "a<span id=\"abc\"></span>b<b>cd</b>",
       "<SPAN>"},
      // A quote in the id stays inside the value and adds no attribute or markup.
      {"marker span with quotes in the id", [](const CMarkupPtr& p) { p.InsertMarkerSpan(u"x' onclick='y\"<i>"); },
       "a<span id=\"x' onclick='y&quot;<i>\"></span>b<b>cd</b>", "<SPAN>"},
      {"HTML fragment", [](const CMarkupPtr& p) { EXPECT_EQ(p.InsertHtml(u"<BR>"), 0); }, "a<br>b<b>cd</b>",
       "<BR/>"},
      {"empty HTML", [](const CMarkupPtr& p) { EXPECT_EQ(p.InsertHtml(u""), 1); }, "ab<b>cd</b>", "'b'"},
      {"text stays text", [](const CMarkupPtr& p) { p.InsertText(u"<i>"); }, "a&lt;i&gt;b<b>cd</b>", "'<i>b'"},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(kMarkupInsertionPage);
    const CMarkupPtr pointer = AfterA(doc);
    c.insert(pointer);
    EXPECT_EQ(Inner(doc), c.html) << c.what;
    EXPECT_EQ(SideOf(pointer, true), c.right) << c.what;
    EXPECT_EQ(SideOf(pointer, false), "'a'") << c.what;
  }
}

TEST(MarkupInsertion, HandedOutElementsAndEmptyWrappers) {
  CComPtr<engine::Document> doc = LoadHtml(kMarkupInsertionPage);
  const CMarkupPtr pointer = AfterA(doc);
  CComPtr<IHTMLElement> marker;
  pointer.InsertSplitMarker(&marker, u"2");
  ASSERT_TRUE(marker);
  EXPECT_EQ(U8(CElementPtr(marker).GetRawTagName()), "!");

  CComPtr<IHTMLElement> span;
  pointer.InsertEmptySpan(&span);
  ASSERT_TRUE(span);
  CComPtr<IHTMLElement> created;
  Doc(doc)->createElement(CComBSTR(u"hr"), &created);
  pointer.InsertElementAt(created);
  EXPECT_EQ(Inner(doc), "a<hr><span></span><!--Quorvane-Marking-For-Split2-->b<b>cd</b>");

  const CMarkupPtr empty;
  CComPtr<IHTMLElement> none;
  empty.InsertSplitMarker(&none, u"1");
  empty.MarkSplitPoint();
  empty.InsertMarkerSpan(u"x");
  EXPECT_FALSE(none);
  EXPECT_EQ(Inner(doc), "a<hr><span></span><!--Quorvane-Marking-For-Split2-->b<b>cd</b>");
}

}  // namespace
