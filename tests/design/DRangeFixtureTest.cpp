// Writing and styling at ranges of a real page file: typed text, pasted HTML, styles and
// classes at ranges inside text, at element edges and across nested inline and block
// elements, each checked against the markup of the changed part of the page.
#include <gtest/gtest.h>

#include <functional>

#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/RangeMark.h"
#include "element/ElementPtrA.h"
#include "element/PageElementServices.h"
#include "tests/design/RangeTestUtil.h"
#include "text/StrArray.h"

using namespace rangetest;

namespace {

struct FixtureCase {
  const char* name;
  std::function<DRange(Page)> place;
  std::function<void(DRange&)> edit;
  const char16_t* shown;  // the element whose markup is compared
  const char* markup;
  bool restores = false;  // the edit keeps the selected characters, so the mark finds them
};

int DRangeFixtureEmptySpans(Page page) {
  CComPtr<IHTMLElementCollection> spans;
  Doc(page)->getElementsByTagName(CComBSTR(u"span"), &spans);
  CElementPtrA all;
  all.AddCollection(spans);
  int empty = 0;
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (CDOMNode(static_cast<IUnknown*>(all[i].m_element.p)).IsEmptyContent()) ++empty;
  return empty;
}

void RunCases(const FixtureCase* cases, size_t count) {
  RegisterElementServices();
  for (size_t i = 0; i < count; ++i) {
    const FixtureCase& c = cases[i];
    auto page = LoadDesignFixture("range-page.html");
    DRange range = c.place(page);
    ASSERT_FALSE(range.IsEmpty()) << c.name;
    const std::string selected = c.restores ? Text(range) : std::string();
    CRangeMark mark;
    mark.Save(range);
    c.edit(range);
    EXPECT_EQ(Shape(NodeById(page, c.shown)), c.markup) << c.name;
    EXPECT_EQ(DRangeFixtureEmptySpans(page), 0) << c.name;
    if (!selected.empty()) {
      // The saved selection finds the same characters again after the edit.
      DRange restored;
      restored.CreateForDocument(Doc(page));
      mark.Restore(restored);
      EXPECT_EQ(Text(restored), selected) << c.name;
    }
  }
}

auto Style(const char16_t* declarations) {
  return [=](DRange& range) { DPaste().ApplyStyleToRange(range, declarations, 2); };
}

TEST(DRangeFixtureTest, TextAndHtmlWrittenAtRangesOfAPageFile) {
  const FixtureCase cases[] = {
      {"text inside a word", [](Page p) { return Caret(At(p, u"p1", {0}), 2); },
       [](DRange& r) { r.InsertText(u"XX", TRUE); }, u"p1",
       "<p id=\"p1\">'HeXXllo '<b id=\"b1\">'bold '<i id=\"i1\">'deep'</i></b>' world'</p>"},
      {"text at the edge of a nested element", [](Page p) { return Caret(NodeById(p, u"b1"), 2); },
       [](DRange& r) { r.InsertText(u"!", TRUE); }, u"p1",
       "<p id=\"p1\">'Hello '<b id=\"b1\">'bold '<i id=\"i1\">'deep'</i>'!'</b>' world'</p>"},
      {"text over a selection across elements", [](Page p) { return Make(At(p, u"b1", {0}), 2, At(p, u"i1", {0}), 2); },
       [](DRange& r) { r.InsertText(u"-", TRUE); }, u"p1",
       "<p id=\"p1\">'Hello '<b id=\"b1\">'bo-'<i id=\"i1\">'ep'</i></b>' world'</p>"},
      {"HTML beside a BR", [](Page p) { return Caret(NodeById(p, u"p2"), 1); },
       [](DRange& r) { r.InsertHtml(u"<u>U</u>"); }, u"p2",
       "<p id=\"p2\">'Line one'<u>'U'</u><br id=\"br1\"></br>'Line\u00a0two'</p>"},
      {"HTML into Japanese text", [](Page p) { return Caret(At(p, u"p3", {0}), 3); },
       [](DRange& r) { r.InsertHtml(u"<b>太字</b>"); }, u"p3",
       "<p id=\"p3\">'日本語'<b>'太字'</b>'の文'<em id=\"em1\">'強調'</em>'です。'</p>"},
  };
  RunCases(cases, std::size(cases));
}

TEST(DRangeFixtureTest, StylesAndClassesAcrossNestedElementsOfAPageFile) {
  const FixtureCase cases[] = {
      {"style from a paragraph into a nested italic",
       [](Page p) { return Make(At(p, u"p1", {0}), 3, At(p, u"i1", {0}), 2); }, Style(u"color: blue"), u"p1",
       "<p id=\"p1\">'Hel'<span style=\"color: blue\">'lo '</span><b id=\"b1\"><span style=\"color: blue\">'bold '"
       "</span><i id=\"i1\"><span style=\"color: blue\">'de'</span>'ep'</i></b>' world'</p>", true},
      // The end of P1 is wrapped after B; the line break between the paragraphs, which the
      // page does not show, stays bare.
      {"style across the two paragraphs of a DIV",
       [](Page p) { return Make(At(p, u"i1", {0}), 1, At(p, u"p2", {0}), 4); }, Style(u"color: blue"), u"intro",
       "<div id=\"intro\"><p id=\"p1\">'Hello '<b id=\"b1\">'bold '<i id=\"i1\">'d'<span style=\"color: blue\">'eep'"
       "</span></i></b><span style=\"color: blue\">' world'</span></p>'\n'"
       "<p id=\"p2\"><span style=\"color: blue\">'Line'</span>' one'<br id=\"br1\"></br>'Line\u00a0two'</p></div>",
       true},
      // The lifted parts are copies of the new spans: they carry the enclosing style, not its id;
      // the rest of S1 after the selection is a copy of S1 without its id, which S1 keeps.
      {"style inside nested styled spans",
       [](Page p) { return Make(At(p, u"s2", {0}), 2, At(p, u"s1", {2}), 3); }, Style(u"font-size: 20px"), u"list",
       "<div id=\"list\"><span id=\"s1\" style=\"color: red\">'red '<span id=\"s2\" style=\"font-weight: bold\">'st'"
       "</span><span style=\"font-size: 20px; font-weight: bold\">'rong'</span></span><span style=\"font-size: 20px; "
       "color: red\">' ta'</span><span style=\"color: red\">'il'</span>' after'</div>",
       true},
      // S2 lies wholly inside the selection and loses its own style too; it keeps its id.
      {"all styles cleared over nested styled spans",
       [](Page p) { return Make(At(p, u"s1", {0}), 1, At(p, u"s1", {2}), 2); },
       [](DRange& r) { DPaste().ClearStylesInRange(r, CStrArray()); }, u"list",
       "<div id=\"list\"><span id=\"s1\" style=\"color: red\">'r'</span>'ed '<span id=\"s2\">'strong'</span>' t'"
       "<span style=\"color: red\">'ail'</span>' after'</div>",
       true},
      {"a class pasted with an id prefix renumbers the split copies",
       [](Page p) { return Make(At(p, u"s1", {0}), 1, At(p, u"s1", {0}), 3); },
       [](DRange& r) {
         CStrArray names;
         names.AddStr(u"note");
         DPaste().PasteClassToRange(r, names, 1, u"s", 0);
       },
       u"list", ""},
  };
  // The last case is checked apart: its new ids come from the program-wide counter.
  RunCases(cases, std::size(cases) - 1);
  RegisterElementServices();
  auto page = LoadDesignFixture("range-page.html");
  DRange range = cases[4].place(page);
  cases[4].edit(range);
  CElementPtrA spans;
  CComPtr<IHTMLElementCollection> collection;
  Doc(page)->getElementsByTagName(CComBSTR(u"span"), &collection);
  spans.AddCollection(collection);
  CStrArray ids;
  for (INT_PTR i = 0; i < spans.GetSize(); ++i) {
    const CString id = spans[i].GetId();
    EXPECT_LT(ids.Find(id.GetString()), 0) << "duplicated id " << U8(id);
    ids.AddStr(id.GetString());
  }
  EXPECT_EQ(U8(ById(page, u"s1").GetId()), "s1");
  EXPECT_EQ(U8(ById(page, u"s2").GetId()), "s2");
  EXPECT_EQ(DRangeFixtureEmptySpans(page), 0);
}

}  // namespace
