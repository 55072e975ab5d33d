// Writing into the page at a range: typed text, text nodes, pasted HTML and the marker
// elements, each checked against the markup (text node boundaries shown) a table expects.
#include <gtest/gtest.h>

#include <functional>

#include "design/DRange.h"
#include "element/ElementPtr.h"
#include "tests/design/RangeTestUtil.h"

using namespace rangetest;

namespace {

// Inserts at carets and selections in small inline pages, then compares the resulting markup and
// the caret's place as strings. For the two tables, a loop loads the page, lets the case's placer
// build a range on it, inserts, and reads both the body and the same range, which the insertion
// has moved. The later tests cover marker elements, caret placement and text merging without a
// table. Ranges hold nodes of the loaded page, so the page has to be loaded before a placer runs.
constexpr char16_t kDRangeInsertPage[] =
    u"<body><p id=p>abcd<b id=b>bold</b>tail</p><p id=q>next <i id=i>it</i></p><div id=d></div></body>";

// The range of a case is made by a function of the freshly loaded page.
using Placer = std::function<DRange(Page)>;

// In both tables html holds just the first paragraph's markup. The loops append the second
// paragraph and the DIV, so a new case that changes those needs its own ending.
struct InsertCase {
  const char* name;
  Placer place;
  const char16_t* insert;
  const char* html;   // the page's BODY afterwards
  const char* caret;  // where the caret stands afterwards
};

// Joins the shapes of the body's children, so the BODY tag itself is not in the result.
// Neighbouring text nodes stay apart in it: 'Z''tail' is two nodes, 'Ztail' would be one.
std::string DRangeInsertBodyShape(Page page) {
  CDOMNode body = Body(page);
  std::string out;
  for (int i = 0; i < body.GetChildCount(); ++i) out += Shape(ChildOf(body, i));
  return out;
}

const char kRest[] = "<p id=\"q\">'next '<i id=\"i\">'it'</i></p><div id=\"d\"></div>";

// A caret inside a text node moves with the typed text: offset 2 plus the two characters of XY
// gives 4. A caret between children counts children instead. It stays at p@1 when the text joins
// the node on its left, and goes from p@2 to p@3 when a new node is made.
TEST(DRangeInsertTest, InsertTextGivesTheMarkupTheTableExpects) {
  const InsertCase cases[] = {
      {"inside a text node", [](Page p) { return Caret(At(p, u"p", {0}), 2); }, u"XY",
       "<p id=\"p\">'abXYcd'<b id=\"b\">'bold'</b>'tail'</p>", "'abXYcd'@4..'abXYcd'@4"},
      {"at the end of a text node", [](Page p) { return Caret(At(p, u"p", {0}), 4); }, u"!",
       "<p id=\"p\">'abcd!'<b id=\"b\">'bold'</b>'tail'</p>", "'abcd!'@5..'abcd!'@5"},
      {"element edge with text to its left appends to that text",
       [](Page p) { return Caret(NodeById(p, u"p"), 1); }, u"Z",
       "<p id=\"p\">'abcdZ'<b id=\"b\">'bold'</b>'tail'</p>", "p@1..p@1"},
      {"element edge with an element to its left makes a text node",
       [](Page p) { return Caret(NodeById(p, u"p"), 2); }, u"Z",
       "<p id=\"p\">'abcd'<b id=\"b\">'bold'</b>'Z''tail'</p>", "p@3..p@3"},
      {"empty element", [](Page p) { return Caret(NodeById(p, u"d"), 0); }, u"new",
       "<p id=\"p\">'abcd'<b id=\"b\">'bold'</b>'tail'</p>", "div@1..div@1"},
      {"across elements, the selection deleted first",
       [](Page p) { return Make(At(p, u"p", {0}), 2, At(p, u"b", {0}), 2); }, u"-",
       // Deleting leaves the caret between the paragraph's children, after the text it appends to.
       "<p id=\"p\">'ab-'<b id=\"b\">'ld'</b>'tail'</p>", "p@1..p@1"},
  };
  // The page is loaded again for each case because the insertion changes it.
  for (const InsertCase& c : cases) {
    auto page = LoadHtml(kDRangeInsertPage);
    DRange range = c.place(page);
    range.InsertText(c.insert, TRUE);
    std::string expected = c.html;
    // This case writes into the DIV, which kRest shows as empty. It is picked by its name, so
    // renaming it in the table means renaming it here too.
    if (std::string(c.name) == "empty element")
      expected += "<p id=\"q\">'next '<i id=\"i\">'it'</i></p><div id=\"d\">'new'</div>";
    else
      expected += kRest;
    EXPECT_EQ(DRangeInsertBodyShape(page), expected) << c.name;
    EXPECT_EQ(Where(range), c.caret) << c.name;
  }
}

// The image is selected but no characters are, so InsertText must not delete the selection as it
// does for selected text. The x joins the text before the image.
TEST(DRangeInsertTest, InsertTextKeepsASelectionWithoutText) {
  auto page = LoadHtml(u"<body><p id=p>a<img id=img>b</p></body>");
  DRange range = Make(NodeById(page, u"p"), 1, NodeById(page, u"p"), 2);  // just the image
  range.InsertText(u"x", TRUE);
  EXPECT_EQ(DRangeInsertBodyShape(page), "<p id=\"p\">'ax'<img id=\"img\"></img>'b'</p>");
}

// Unlike InsertText, InsertHtml leaves selected content in place and writes before it, with the
// caret collapsed after the new content. A text node split for the insertion is joined again when
// only text comes in: 'ab', 'XY' and 'cd' end as one node with the caret at 4.
TEST(DRangeInsertTest, InsertHtmlGivesTheMarkupTheTableExpects) {
  const InsertCase cases[] = {
      {"bold element into the middle of a word", [](Page p) { return Caret(At(p, u"p", {0}), 2); },
       u"<b>X</b>", "<p id=\"p\">'ab'<b>'X'</b>'cd'<b id=\"b\">'bold'</b>'tail'</p>", "p@2..p@2"},
      {"plain text into a text node leaves one text node",
       [](Page p) { return Caret(At(p, u"p", {0}), 2); }, u"XY",
       "<p id=\"p\">'abXYcd'<b id=\"b\">'bold'</b>'tail'</p>", "'abXYcd'@4..'abXYcd'@4"},
      {"at an element's edge", [](Page p) { return Caret(NodeById(p, u"p"), 1); }, u"<u>U</u>",
       "<p id=\"p\">'abcd'<u>'U'</u><b id=\"b\">'bold'</b>'tail'</p>", "p@2..p@2"},
      {"a selection across elements keeps its content after the HTML",
       [](Page p) { return Make(At(p, u"p", {0}), 2, At(p, u"b", {0}), 2); }, u"<i>I</i>",
       "<p id=\"p\">'ab'<i>'I'</i>'cd'<b id=\"b\">'bold'</b>'tail'</p>", "p@2..p@2"},
  };
  for (const InsertCase& c : cases) {
    auto page = LoadHtml(kDRangeInsertPage);
    DRange range = c.place(page);
    range.InsertHtml(c.insert);
    EXPECT_EQ(DRangeInsertBodyShape(page), std::string(c.html) + kRest) << c.name;
    EXPECT_EQ(Where(range), c.caret) << c.name;
    CComPtr<IHTMLElement> marker;
    // The lookup covers the whole document, so it also finds a marker left outside the body's
    // children.
    Doc(page)->getElementById(CComBSTR(u"InsertHtmlJustLeft_Owning_Pointer"), &marker);
    EXPECT_EQ(marker, nullptr) << c.name;
  }
}

// HTML that swallows the marker (an unclosed comment takes in everything after it) must not
// make the selected text go: the marker's deletion would otherwise delete the selection.
TEST(DRangeInsertTest, InsertHtmlWithoutItsMarkerKeepsTheSelection) {
  auto page = LoadHtml(kDRangeInsertPage);
  CDOMNode text = At(page, u"p", {0});
  DRange range = Make(text, 1, text, 3);
  range.InsertHtml(u"<!-- open");
  // Offsets 1 to 3 of 'abcd' are "bc". Only these characters are looked for, which leaves the
  // markup around them open.
  EXPECT_NE(U8(NodeById(page, u"p").GetInnerText()).find("bc"), std::string::npos);
  CComPtr<IHTMLElement> marker;
  Doc(page)->getElementById(CComBSTR(u"InsertHtmlJustLeft_Owning_Pointer"), &marker);
  EXPECT_EQ(marker, nullptr);
}

// The new node becomes child 0 of the DIV and the caret lands at div@1, beside the node and not
// inside it.
TEST(DRangeInsertTest, InsertTextNodePutsTheCaretAfterIt) {
  auto page = LoadHtml(kDRangeInsertPage);
  DRange range = Caret(NodeById(page, u"d"), 0);
  range.InsertTextNode(u"");
  EXPECT_EQ(Shape(NodeById(page, u"d")), "<div id=\"d\">''</div>");
  EXPECT_EQ(Where(range), "div@1..div@1");
}

// With a collapsed range both marks go in at one point, so their order has to be checked there as
// well.
TEST(DRangeInsertTest, SelectionMarksStandBeforeAndAfterTheirRange) {
  for (bool collapsed : {false, true}) {
    auto page = LoadHtml(kDRangeInsertPage);
    CDOMNode text = At(page, u"p", {0});
    DRange range = collapsed ? Caret(text, 2) : Make(text, 1, text, 3);
    range.InsertSelectionMarks(u"Drag");
    CDOMNode start = CDOMNode(static_cast<IUnknown*>(ById(page, u"Drag_Start").m_element.p));
    CDOMNode end = CDOMNode(static_cast<IUnknown*>(ById(page, u"Drag_End").m_element.p));
    ASSERT_FALSE(start.IsEmpty());
    ASSERT_FALSE(end.IsEmpty());
    EXPECT_TRUE(end.IsAfter(start)) << (collapsed ? "collapsed" : "a word");
    CDocHelper document;
    document.Attach(static_cast<IUnknown*>(Doc(page)));
    // An Attach in the ATL manner takes over a reference instead of adding one, so this supplies
    // the one that document holds.
    Doc(page)->AddRef();
    document.ExtractMarkedRange(u"Drag");
    // The first 15 characters reach just past the place of the marks. Extracting a caret's marks
    // leaves 'ab' with a text node directly after it; extracting the word takes "bc" out too, so
    // 'a' is followed by 'd'.
    EXPECT_EQ(Shape(NodeById(page, u"p")).substr(0, 15), collapsed ? "<p id=\"p\">'ab''" : "<p id=\"p\">'a''d");
  }
}

// Where names an element by its tag, so both paragraphs read as p. The comment marker splits
// 'abcd' and becomes child 1, hence p@1..p@2, while the cursor span goes in as child 0 of the
// other paragraph, hence p@0..p@1.
TEST(DRangeInsertTest, MarkersAreFoundAgainById) {
  auto page = LoadHtml(kDRangeInsertPage);
  DRange range = Caret(At(page, u"p", {0}), 2);
  CElementPtr marker;
  range.InsertCommentMarker(u"Quorvane_cursor_location", &marker);
  ASSERT_FALSE(marker.IsEmpty());
  EXPECT_EQ(U8(marker.GetTagName().MakeLower()), "comment");
  DRange again = Caret(NodeById(page, u"q"), 0);
  again.SelectElementById(u"Quorvane_cursor_location");
  EXPECT_EQ(Where(again), "p@1..p@2");
  again.SelectElementById(u"no-such-id");  // stays where it was
  EXPECT_EQ(Where(again), "p@1..p@2");
  DRange span = Caret(NodeById(page, u"q"), 0);
  span.InsertCursorLikeSpan();
  span.SelectCursorLikeSpan();
  EXPECT_EQ(Where(span), "p@0..p@1");
  CElementPtr cursor = ById(page, u"Quorvane_CursorLikeSpan");
  CString width, color;
  cursor.GetInlineStyleValue(u"width", width);
  cursor.GetInlineStyleValue(u"background-color", color);
  EXPECT_EQ(U8(width), "2px");
  EXPECT_EQ(U8(color), "blue");
  // A range that was never placed has nowhere to insert, so the marker pointer must stay empty.
  DRange empty;
  CElementPtr none;
  empty.InsertCommentMarker(u"x", &none);
  EXPECT_TRUE(none.IsEmpty());
}

TEST(DRangeInsertTest, CaretPlacementAroundNodes) {
  auto page = LoadHtml(u"<body><p id=p>ab<br id=br>cd</p></body>");
  DRange range = Caret(NodeById(page, u"p"), 0);
  range.CollapseAtEndOf(NodeById(page, u"br"));
  // A BR has no children, so its end is offset 0 inside it; for a text node the end is its length.
  EXPECT_EQ(Where(range), "br@0..br@0");
  range.CollapseAtEndOf(At(page, u"p", {2}));
  EXPECT_EQ(Where(range), "'cd'@2..'cd'@2");
  range.CollapseAfterNode(NodeById(page, u"br"));
  EXPECT_EQ(Where(range), "p@2..p@2");
  range.MoveCaretIntoPrecedingText();
  EXPECT_EQ(Where(range), "'ab'@2..'ab'@2");
  // The caret is put back between the nodes first, because the previous move left it inside 'ab'.
  range.CollapseAfterNode(NodeById(page, u"br"));
  range.MoveCaretIntoFollowingText();
  EXPECT_EQ(Where(range), "'cd'@0..'cd'@0");
  // Both characters of 'ab' and one of 'cd' make 3; the BR between them adds nothing.
  EXPECT_EQ(Caret(At(page, u"p", {2}), 1).CharsFromNodeToStart(At(page, u"p", {0})), 3);
}

// Appending makes separate text nodes, which parsed HTML would not give. The merge takes in the
// nodes on both sides of the caret's own, and offset 1 in 'cd' becomes 2 + 1 = 3, still just
// before the d.
TEST(DRangeInsertTest, MergeTextRunAtStartKeepsTheCaretOnItsCharacter) {
  auto page = LoadHtml(u"<body><p id=p>ab</p></body>");
  CDOMNode p = NodeById(page, u"p");
  p.AppendNewTextNode(u"cd");
  p.AppendNewTextNode(u"ef");
  DRange caret = Caret(At(page, u"p", {1}), 1);
  caret.MergeTextRunAtStart();
  EXPECT_EQ(Shape(p), "<p id=\"p\">'abcdef'</p>");
  EXPECT_EQ(Where(caret), "'abcdef'@3..'abcdef'@3");
}

}  // namespace
