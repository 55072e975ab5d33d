// Styles and classes applied, cleared and pasted over ranges that cut through nested
// inline and block elements: the page afterwards must hold the markup a table expects,
// with no empty span left and duplicated automatic ids renumbered.
#include <gtest/gtest.h>

#include <functional>

#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/DRangeA.h"
#include "document/DOMNodeA.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "element/PageElementServices.h"
#include "tests/design/RangeTestUtil.h"
#include "text/StrArray.h"

using namespace rangetest;

namespace {

using Placer = std::function<DRange(Page)>;

// Joins the shapes of the BODY's children without the BODY itself, so an expected string starts at
// the first block. Text nodes are quoted one by one, which keeps 'a''b' (two neighbouring text
// nodes) apart from 'ab' (one): the tables fix the node structure as well as the visible text.
std::string DPasteBodyShape(Page page) {
  CDOMNode body = Body(page);
  std::string out;
  for (int i = 0; i < body.GetChildCount(); ++i) out += Shape(ChildOf(body, i));
  return out;
}

// No SPAN without content may be left behind by any command.
int DPasteEmptySpans(Page page) {
  CComPtr<IHTMLElementCollection> spans;
  Doc(page)->getElementsByTagName(CComBSTR(u"span"), &spans);
  CElementPtrA all;
  all.AddCollection(spans);
  int empty = 0;
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (CDOMNode(static_cast<IUnknown*>(all[i].m_element.p)).IsEmptyContent()) ++empty;
  return empty;
}

// An empty list has a meaning of its own: handed to ClearStylesInRange it stands for every
// property, as the cases with Clear({}) show.
CStrArray List(std::initializer_list<const char16_t*> items) {
  CStrArray list;
  for (const char16_t* item : items) list.AddStr(item);
  return list;
}

// One row of a table. The range can't be stored in the row, because its ends are nodes of a page
// that is loaded only when the row runs; so place builds it from the fresh page, and command then
// edits that page through the range. The result is compared with body as a whole string, so the
// order of attributes and of declarations inside a style counts too.
struct PasteCase {
  const char* name;
  const char16_t* page;
  Placer place;
  std::function<void(DPaste&, DRange&)> command;
  const char* body;
};

// Runs the rows one after another, each with its own page and its own DPaste, so no row sees what
// an earlier command changed. Besides the expected markup, each row must leave no empty SPAN
// behind.
void RunCases(const PasteCase* cases, size_t count) {
  RegisterElementServices();
  for (size_t i = 0; i < count; ++i) {
    const PasteCase& c = cases[i];
    auto page = LoadHtml(c.page);
    DRange range = c.place(page);
    // An ASSERT leaves this function, not just the turn of the loop: a row whose range can't be
    // placed also skips the rows after it.
    ASSERT_FALSE(range.IsEmpty()) << c.name;
    DPaste paste;
    c.command(paste, range);
    EXPECT_EQ(DPasteBodyShape(page), c.body) << c.name;
    EXPECT_EQ(DPasteEmptySpans(page), 0) << c.name;
  }
}

// The returned command keeps only the pointer to the declarations and runs later, from the table,
// so the text must outlive the row. The string literals passed here do.
auto Apply(const char16_t* declarations, int mode) {
  return [=](DPaste& paste, DRange& range) { paste.ApplyStyleToRange(range, declarations, mode); };
}

// The list is built now and captured by value, because the array behind an initializer_list is
// gone by the time the command runs.
auto Clear(std::initializer_list<const char16_t*> properties) {
  CStrArray list = List(properties);
  return [list](DPaste& paste, DRange& range) { paste.ClearStylesInRange(range, list); };
}

// As with Clear, the names are captured as a finished list, while the prefix stays a bare pointer
// and must outlive the row. The tables pass a null prefix; the renumbering of ids has a test of
// its own that calls PasteClassToRange directly.
auto PasteClass(std::initializer_list<const char16_t*> names, const char16_t* prefix) {
  CStrArray list = List(names);
  return [list, prefix](DPaste& paste, DRange& range) { paste.PasteClassToRange(range, list, 1, prefix, 0); };
}

// Ranges are given as a container and an offset for each end. In a text node the offset counts
// characters, so 2 to 4 of "abcdef" is "cd"; in an element it counts children, so 1 to 3 of x, B,
// I, y is B and I. The numbers in braces lead down from the element with the id, one child index
// per level.
TEST(DPasteTest, ApplyingStylesGivesTheExpectedMarkup) {
  const PasteCase cases[] = {
      {"inside one text node: exactly one new span", u"<body><p id=p>abcdef</p></body>",
       [](Page p) { return Make(At(p, u"p", {0}), 2, At(p, u"p", {0}), 4); }, Apply(u"color: blue", 2),
       "<p id=\"p\">'ab'<span style=\"color: blue\">'cd'</span>'ef'</p>"},
      {"the middle of a red span: three sibling spans, none inside another",
       u"<body><p id=p><span style=\"color: red\">abcdef</span></p></body>",
       [](Page p) {
         // Child 0 of P is the SPAN and its child 0 the text. Cut at 2 and 4 it falls into "ab",
         // "cd" and "ef". The middle piece takes the red over into its own SPAN, with the new
         // declaration in front, since it no longer has the old SPAN around it to inherit from.
         CDOMNode text = ChildOf(At(p, u"p", {0}), 0);
         return Make(text, 2, text, 4);
       },
       Apply(u"font-weight: bold", 2),
       "<p id=\"p\"><span style=\"color: red\">'ab'</span><span style=\"font-weight: bold; color: red\">'cd'</span>"
       "<span style=\"color: red\">'ef'</span></p>"},
      {"exactly a bold and an italic element: they carry the style, no span remains",
       u"<body><p id=p>x<b>B</b><i>I</i>y</p></body>", [](Page p) { return Make(NodeById(p, u"p"), 1, NodeById(p, u"p"), 3); },
       Apply(u"color: green", 2),
       "<p id=\"p\">'x'<b style=\"color: green\">'B'</b><i style=\"color: green\">'I'</i>'y'</p>"},
      {"from the middle of one paragraph into the next: one span in each, paragraphs kept",
       u"<body><div id=d><p id=a>one two</p><p id=b>three four</p></div></body>",
       [](Page p) { return Make(At(p, u"a", {0}), 4, At(p, u"b", {0}), 5); }, Apply(u"color: blue", 2),
       "<div id=\"d\"><p id=\"a\">'one '<span style=\"color: blue\">'two'</span></p>"
       "<p id=\"b\"><span style=\"color: blue\">'three'</span>' four'</p></div>"},
      {"through nested inline elements", u"<body><p id=p>ab<b id=b>cd<i id=i>ef</i>gh</b>ij</p></body>",
       [](Page p) { return Make(At(p, u"p", {0}), 1, At(p, u"i", {0}), 1); }, Apply(u"color: blue", 2),
       "<p id=\"p\">'a'<span style=\"color: blue\">'b'</span><b id=\"b\"><span style=\"color: blue\">'cd'</span>"
       "<i id=\"i\"><span style=\"color: blue\">'e'</span>'f'</i>'gh'</b>'ij'</p>"},
      {"a font size from inside a bold element across a paragraph's end into a list item",
       u"<body><div id=d><p id=a>one <b id=b>two</b></p><ul><li id=l>three</li></ul></div></body>",
       [](Page p) { return Make(At(p, u"b", {0}), 1, At(p, u"l", {0}), 3); }, Apply(u"font-size: 20px", 2),
       "<div id=\"d\"><p id=\"a\">'one '<b id=\"b\">'t'<span style=\"font-size: 20px\">'wo'</span></b></p>"
       "<ul><li id=\"l\"><span style=\"font-size: 20px\">'thr'</span>'ee'</li></ul></div>"},
  };
  RunCases(cases, std::size(cases));
}

// A SPAN exists only as long as it carries something: when the last declaration goes and no class
// remains, its text is left bare in the parent; when another declaration remains, the SPAN stays
// with that.
TEST(DPasteTest, ClearingStylesGivesTheExpectedMarkup) {
  const PasteCase cases[] = {
      {"everything cleared on text directly in a styled span: two copies keep the style",
       u"<body><p id=p><span style=\"color: red\">abcdef</span></p></body>",
       [](Page p) {
         // Taking "cd" out of the SPAN cuts it in two, so the same style appears before and after
         // the bare text.
         CDOMNode text = ChildOf(At(p, u"p", {0}), 0);
         return Make(text, 2, text, 4);
       },
       Clear({}),
       "<p id=\"p\"><span style=\"color: red\">'ab'</span>'cd'<span style=\"color: red\">'ef'</span></p>"},
      {"one property cleared, the other kept", u"<body><p id=p><span style=\"color: red; font-size: 9pt\">abcdef</span></p></body>",
       [](Page p) {
         // The range starts at 0, so nothing lies in front of it and two pieces result, not three:
         // "abc" with the font size only and "def" unchanged. A leftover SPAN before "abc" would
         // fail both the markup and the count of empty spans.
         CDOMNode text = ChildOf(At(p, u"p", {0}), 0);
         return Make(text, 0, text, 3);
       },
       Clear({u"color"}),
       "<p id=\"p\"><span style=\"font-size: 9pt\">'abc'</span><span style=\"color: red; font-size: 9pt\">'def'</span></p>"},
      {"across a block boundary through nested spans",
       u"<body><div id=d><p id=a><span style=\"color: red\">one <span style=\"font-weight: bold\">two</span></span></p>"
       u"<p id=b><span style=\"color: red\">three</span></p></div></body>",
       [](Page p) { return Make(At(p, u"a", {0, 1, 0}), 1, At(p, u"b", {0, 0}), 2); }, Clear({}),
       // Only the direct parent of a span is cut: "wo" leaves the bold span but stays in the red one.
       "<div id=\"d\"><p id=\"a\"><span style=\"color: red\">'one '<span style=\"font-weight: bold\">'t'</span>'wo'</span></p>"
       "<p id=\"b\">'th'<span style=\"color: red\">'ree'</span></p></div>"},
  };
  RunCases(cases, std::size(cases));
}

// Pasted names come before those carried over, so "new" on a SPAN of class "old" gives "new old".
// Removing a name leaves the others in place: "a b" without "a" is "b" on the cut piece, while the
// rest of the text keeps both.
TEST(DPasteTest, PastingAndRemovingClasses) {
  const PasteCase cases[] = {
      {"a class over part of a word", u"<body><p id=p>abcdef</p></body>",
       [](Page p) { return Make(At(p, u"p", {0}), 1, At(p, u"p", {0}), 5); }, PasteClass({u"note", u"big"}, nullptr),
       "<p id=\"p\">'a'<span class=\"note big\">'bcde'</span>'f'</p>"},
      {"class names of a plain span around the selection are carried along",
       u"<body><p id=p><span class=\"old\">abcdef</span></p></body>",
       [](Page p) {
         CDOMNode text = ChildOf(At(p, u"p", {0}), 0);
         return Make(text, 2, text, 4);
       },
       PasteClass({u"new"}, nullptr),
       "<p id=\"p\"><span class=\"old\">'ab'</span><span class=\"new old\">'cd'</span><span class=\"old\">'ef'</span></p>"},
      {"removing a class from part of a span", u"<body><p id=p><span class=\"a b\">abcdef</span></p></body>",
       [](Page p) {
         CDOMNode text = ChildOf(At(p, u"p", {0}), 0);
         return Make(text, 0, text, 3);
       },
       [](DPaste& paste, DRange& range) { paste.RemoveClassesOverRange(range, List({u"a"}), nullptr); },
       "<p id=\"p\"><span class=\"b\">'abc'</span><span class=\"a b\">'def'</span></p>"},
      {"clearing styles keeps the class names of the text",
       u"<body><p id=p><span class=\"k\" style=\"color: red\">abcdef</span></p></body>",
       [](Page p) {
         // The counterpart of the first clearing case: there the middle SPAN had nothing left and
         // vanished, here the class k keeps it alive without its style attribute.
         CDOMNode text = ChildOf(At(p, u"p", {0}), 0);
         return Make(text, 2, text, 4);
       },
       Clear({}),
       "<p id=\"p\"><span class=\"k\" style=\"color: red\">'ab'</span><span class=\"k\">'cd'</span>"
       "<span class=\"k\" style=\"color: red\">'ef'</span></p>"},
  };
  RunCases(cases, std::size(cases));
}

TEST(DPasteTest, DuplicatedAutomaticIdsAreRenumbered) {
  RegisterElementServices();
  auto page = LoadHtml(u"<body><p id=p><span id=qv7 style=\"color: red\">abcdef</span><span id=mine>x</span></p></body>");
  CDOMNode text = ChildOf(At(page, u"p", {0}), 0);
  DRange range = Make(text, 2, text, 4);
  DPaste paste;
  // Cutting "cd" out of the SPAN multiplies the id qv7. The prefix given here decides which ids
  // may be replaced: qv7 begins with it, mine does not.
  paste.PasteClassToRange(range, List({u"c"}), 1, u"qv", 0);
  CDOMNode p = NodeById(page, u"p");
  // Three pieces of the cut SPAN and the untouched one behind them. The checks below address
  // children 0 to 3, so they make sense only with exactly this count.
  ASSERT_EQ(p.GetChildCount(), 4);
  const std::string first = U8(ChildOf(p, 0).GetId());
  const std::string middle = U8(ChildOf(p, 1).GetId());
  const std::string last = U8(ChildOf(p, 2).GetId());
  EXPECT_EQ(first, "qv7");  // the first element with the id keeps it
  EXPECT_NE(last, "qv7");   // the copy made by the split gets a new one
  // The replacement id is built with the same prefix, so it still counts as automatic in a later
  // paste.
  EXPECT_EQ(last.substr(0, 2), "qv");
  EXPECT_NE(middle, last);
  EXPECT_EQ(U8(ChildOf(p, 3).GetId()), "mine");  // ids without the prefix never change
  EXPECT_EQ(DPasteEmptySpans(page), 0);
}

// The merge is called directly on the parent of the spans, without a range. Neighbours become one
// only if style, class and id all agree; an id on just one side is a difference too. The merged
// SPAN takes in the text nodes as they are, hence 'a''b' and not 'ab'.
TEST(DPasteTest, NeighbouringEqualSpansMergeAndIdsAreKept) {
  RegisterElementServices();
  struct Case {
    const char16_t* page;
    const char* body;
  } cases[] = {
      {u"<body><p id=p><span style=\"color: red\">a</span><span style=\"color: red\">b</span></p></body>",
       "<p id=\"p\"><span style=\"color: red\">'a''b'</span></p>"},
      {u"<body><p id=p><span style=\"color: red\">a</span><span style=\"color: blue\">b</span></p></body>",
       "<p id=\"p\"><span style=\"color: red\">'a'</span><span style=\"color: blue\">'b'</span></p>"},
      {u"<body><p id=p><span class=x>a</span><span class=y>b</span></p></body>",
       "<p id=\"p\"><span class=\"x\">'a'</span><span class=\"y\">'b'</span></p>"},
      // A link target on one span keeps both apart, so that it neither goes nor grows.
      {u"<body><p id=p><span id=target class=x>a</span><span class=x>b</span></p></body>",
       "<p id=\"p\"><span id=\"target\" class=\"x\">'a'</span><span class=\"x\">'b'</span></p>"},
      {u"<body><p id=p><span class=x>a</span><span id=target class=x>b</span></p></body>",
       "<p id=\"p\"><span class=\"x\">'a'</span><span id=\"target\" class=\"x\">'b'</span></p>"},
      // Copies of one span that a split left with the same id become one again.
      {u"<body><p id=p><span id=same class=x>a</span><span id=same class=x>b</span></p></body>",
       "<p id=\"p\"><span id=\"same\" class=\"x\">'a''b'</span></p>"},
      // Two different ids cannot both survive: the spans stay apart.
      {u"<body><p id=p><span id=one class=x>a</span><span id=two class=x>b</span></p></body>",
       "<p id=\"p\"><span id=\"one\" class=\"x\">'a'</span><span id=\"two\" class=\"x\">'b'</span></p>"},
  };
  for (const Case& c : cases) {
    auto page = LoadHtml(c.page);
    DPaste paste;
    paste.MergeAdjacentSpans(NodeById(page, u"p"));
    EXPECT_EQ(DPasteBodyShape(page), c.body);
  }
}

// Each command gets a first argument that is no range while its other arguments would change the
// page: a colour, a class, or the empty list that clears everything. The page must therefore keep
// its shape because of the first argument alone.
TEST(DPasteTest, RangesThatAreNotRangesDoNothing) {
  auto page = LoadHtml(u"<body><p id=p>abc</p></body>");
  const std::string before = DPasteBodyShape(page);
  DPaste paste;
  paste.ApplyStyleToRange(nullptr, u"color: red", 2);
  paste.ApplyStyleToRange(NodeById(page, u"p"), u"color: red", 2);  // a node, not a range
  paste.ClearStylesInRange(nullptr, CStrArray());
  paste.PasteClassToRange(NodeById(page, u"p"), List({u"x"}), 1, u"qv", 0);
  EXPECT_EQ(DPasteBodyShape(page), before);
}

// The range runs from "two" at the end of one paragraph to "three" at the start of the next. No
// single element could wrap that, so it is cut at the paragraph borders.
TEST(DPasteTest, CuttingARangeGivesPiecesInsideSingleElements) {
  auto page = LoadHtml(u"<body><div id=d><p id=a>one two</p><p id=b>three four</p></div></body>");
  DRange range = Make(At(page, u"a", {0}), 4, At(page, u"b", {0}), 5);
  CDOMNodeA pieces;
  DRangeA split;
  pieces.SplitRangeIntoPieces(range, split);
  // The third piece is the collapsed one in the gap, so code that walks the pieces must expect
  // ranges without content. The count is asserted because the pieces are indexed below.
  ASSERT_EQ(split.GetSize(), 3);
  EXPECT_EQ(Text(split[0]), "two");
  EXPECT_TRUE(split[1].IsCollapsed());  // between the neighbouring paragraphs
  EXPECT_EQ(Text(split[2]), "three");
  for (INT_PTR i = 0; i < split.GetSize(); ++i) EXPECT_NE(split[i].GetNestingKind(), 3);
}

}  // namespace

namespace {

// SPANs that sit directly inside another SPAN.
int NestedSpans(Page page) {
  CComPtr<IHTMLElementCollection> spans;
  Doc(page)->getElementsByTagName(CComBSTR(u"span"), &spans);
  CElementPtrA all;
  all.AddCollection(spans);
  int nested = 0;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    // Only the direct parent is looked at: a SPAN in a B in a SPAN is not counted. An element
    // without a parent gives an empty pointer, which is sorted out before its tag is asked for.
    CElementPtr parent(engine_com::ParentElementOf(all[i]));
    if (!parent.IsEmpty() && parent.IsTag(u"span")) ++nested;
  }
  return nested;
}

// Bold, a colour and a font size over selections that cut through spans nested in spans, bold
// elements and block boundaries: the result holds no empty SPAN and no SPAN inside a SPAN.
TEST(DPasteTest, NestedSpanChainsAreUndoneAtTheEndsOfARange) {
  // In the first case the path 0, 1, 0 leads through the bold SPAN and the red SPAN to "cdef", and
  // 1 to 3 takes "de". In the second, a SPAN is cut apart and its bold repeated beside the blue,
  // whereas the B stays whole and gets the new SPAN inside it. In the third, "bc" and "de" both
  // get class k but stay two spans, since their styles differ.
  const PasteCase cases[] = {
      {"a font size inside a colour inside a bold span: one flat run of spans",
       u"<body><p id=p><span style=\"font-weight: bold\">ab<span style=\"color: red\">cdef</span>gh</span></p></body>",
       [](Page p) { return Make(At(p, u"p", {0, 1, 0}), 1, At(p, u"p", {0, 1, 0}), 3); },
       Apply(u"font-size: 20px", 2),
       // The bold span held the whole paragraph, so its style went up to it.
       "<p id=\"p\" style=\"font-weight: bold\">'ab'<span style=\"color: red\">'c'</span><span style=\"font-size: 20px; "
       "color: red\">'de'</span><span style=\"color: red\">'f'</span>'gh'</p>"},
      {"a colour from a bold span's middle into the next paragraph's bold element",
       u"<body><div id=d><p id=a>x<span style=\"font-weight: bold\">one two</span></p><p id=b><b>three</b> four</p>"
       u"</div></body>",
       [](Page p) { return Make(At(p, u"a", {1, 0}), 4, At(p, u"b", {0, 0}), 2); }, Apply(u"color: blue", 2),
       "<div id=\"d\"><p id=\"a\">'x'<span style=\"font-weight: bold\">'one '</span><span style=\"color: blue; "
       "font-weight: bold\">'two'</span></p><p id=\"b\"><b><span style=\"color: blue\">'th'</span>'ree'</b>' four'</p></div>"},
      {"a class over the end of a font-size span and the start of a colour span",
       u"<body><p id=p><span style=\"font-size: 9pt\">abc</span><span style=\"color: red\">def</span></p></body>",
       [](Page p) { return Make(At(p, u"p", {0, 0}), 1, At(p, u"p", {1, 0}), 2); }, PasteClass({u"k"}, nullptr),
       "<p id=\"p\"><span style=\"font-size: 9pt\">'a'</span><span class=\"k\" style=\"font-size: 9pt\">'bc'</span>"
       "<span class=\"k\" style=\"color: red\">'de'</span><span style=\"color: red\">'f'</span></p>"},
  };
  RegisterElementServices();
  // The same steps as RunCases plus the check for nesting. That check can't move into RunCases,
  // because the clearing case across a block boundary rightly keeps a bold SPAN inside a red one.
  for (const PasteCase& c : cases) {
    auto page = LoadHtml(c.page);
    DRange range = c.place(page);
    ASSERT_FALSE(range.IsEmpty()) << c.name;
    DPaste paste;
    c.command(paste, range);
    EXPECT_EQ(DPasteBodyShape(page), c.body) << c.name;
    EXPECT_EQ(DPasteEmptySpans(page), 0) << c.name;
    EXPECT_EQ(NestedSpans(page), 0) << c.name << ": " << DPasteBodyShape(page);
  }
}

}  // namespace
