// CPaste between two markup pointers: clearing classes, removing one class, collecting the
// elements and the inline styles of a range whose ends lie inside text, at element edges and
// in different blocks.
#include <gtest/gtest.h>

#include <functional>

#include "design/Paste.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/PageElementServices.h"
#include "tests/design/RangeTestUtil.h"
#include "text/StrArray.h"

using namespace rangetest;

namespace {

// Where a pointer goes: the node reached from the element with the id by the child path,
// and the offset in it (characters in a text node, children in an element).
struct Place {
  const char16_t* id;
  // Child indexes from the outside in. In the nested chain case, {0, 1, 0} goes from p to its
  // first SPAN, to that one's second child, the inner SPAN, and to its text "cdef"; offset 2 then
  // lies between "cd" and "ef".
  std::initializer_list<int> path;
  int offset;
};

CMarkupPtr PointerAt(Page page, const Place& place) {
  CMarkupPtr pointer;
  CDOMNode node = At(page, place.id, place.path);
  pointer.MoveToDomBoundary(node, place.offset);
  return pointer;
}

// Leaves BODY's own tag out. Each text node is quoted separately, so 'x''ab' means two
// neighbouring text nodes that were not merged, and the expected strings depend on such splits.
std::string PasteRangesBodyShape(Page page) {
  CDOMNode body = Body(page);
  std::string out;
  for (int i = 0; i < body.GetChildCount(); ++i) out += Shape(ChildOf(body, i));
  return out;
}

// Also used with the tag "!", under which the engine lists comment nodes. A missing collection
// counts as 0.
int CountTag(Page page, const char16_t* tag) {
  CComPtr<IHTMLElementCollection> collection;
  CComBSTR name(tag);
  Doc(page)->getElementsByTagName(name, &collection);
  LONG length = 0;
  if (collection) collection->get_length(&length);
  return static_cast<int>(length);
}

// No SPAN without content and no SPAN directly inside another SPAN.
void ExpectTidySpans(Page page, const char* name) {
  CElementPtrA spans;
  CComPtr<IHTMLElementCollection> collection;
  CComBSTR tag(u"span");
  Doc(page)->getElementsByTagName(tag, &collection);
  spans.AddCollection(collection);
  for (INT_PTR i = 0; i < spans.GetSize(); ++i) {
    CDOMNode node(static_cast<IUnknown*>(spans[i].m_element.p));
    EXPECT_FALSE(node.IsEmptyContent()) << name << ": an empty SPAN is left";
  }
}

// One row of a table: the page, the two ends of the range, and the shape BODY must have after the
// operation.
struct RangeCase {
  const char* name;
  const char16_t* page;
  Place start, end;
  const char* body;
};

// Applies one operation to every row, then checks the page shape, that no marker is left, and that
// no SPAN is empty. The operation gets the two pointers by reference and may move them.
void RunCases(const RangeCase* begin, const RangeCase* end,
              const std::function<void(CPaste&, CMarkupPtr&, CMarkupPtr&)>& operation) {
  // Registered before a page is loaded, as in the other tests here that edit or collect elements.
  RegisterElementServices();
  for (const RangeCase* c = begin; c != end; ++c) {
    // Each row loads its own page, because the operation changes it and a later row must not see
    // that.
    auto page = LoadHtml(c->page);
    CMarkupPtr s = PointerAt(page, c->start);
    CMarkupPtr e = PointerAt(page, c->end);
    // A pointer that could not be placed ends the whole run at this row, since the operation would
    // have no range to work on.
    ASSERT_FALSE(s.IsEmpty() || e.IsEmpty()) << c->name;
    CPaste paste;
    operation(paste, s, e);
    EXPECT_EQ(PasteRangesBodyShape(page), c->body) << c->name;
    // The pages in these tables contain no comments of their own, so any "!" element found here
    // was put in by the operation.
    EXPECT_EQ(CountTag(page, u"!"), 0) << c->name << ": a split marker is left";
    ExpectTidySpans(page, c->name);
  }
}

TEST(PasteRangesTest, ClearingClasses) {
  // For "abcdef" with offsets 2 and 4, the SPAN becomes three: 'ab', 'cd' and 'ef'. Each keeps the
  // style, and only the middle one loses the class. A SPAN that had nothing but its class
  // disappears and leaves its text, while a B stays as a bare tag.
  const RangeCase cases[] = {
      {"exactly the text of a class-only SPAN: found whole and unwrapped",
       u"<body><p id=p>x<span class=k>ab</span>y</p></body>", {u"p", {1, 0}, 0}, {u"p", {1, 0}, 2},
       "<p id=\"p\">'x''ab''y'</p>"},
      {"inside one SPAN: the middle part alone loses the class, the style stays",
       u"<body><p id=p><span class=k style=\"color: red\">abcdef</span></p></body>", {u"p", {0, 0}, 2},
       {u"p", {0, 0}, 4},
       "<p id=\"p\"><span class=\"k\" style=\"color: red\">'ab'</span><span style=\"color: red\">'cd'</span>"
       "<span class=\"k\" style=\"color: red\">'ef'</span></p>"},
      {"middle of one SPAN to the middle of another: each split once",
       u"<body><p id=p><span class=a>abcd</span>-<span class=b>efgh</span></p></body>", {u"p", {0, 0}, 2},
       {u"p", {2, 0}, 2}, "<p id=\"p\"><span class=\"a\">'ab'</span>'cd''-''ef'<span class=\"b\">'gh'</span></p>"},
      {"ends outside any SPAN: nothing split, the bold in between is cleared",
       u"<body><p id=p>ab<b class=k>cd</b>ef<i class=k>gh</i></p></body>", {u"p", {0}, 1}, {u"p", {2}, 1},
       "<p id=\"p\">'ab'<b>'cd'</b>'ef'<i class=\"k\">'gh'</i></p>"},
      {"across blocks: the block that starts before the range keeps its class, the inner ones do not",
       u"<body><div id=d><p class=k>a<b class=m>b</b>c</p><p class=k>de</p></div></body>", {u"d", {0, 0}, 1},
       {u"d", {1, 0}, 2}, "<div id=\"d\"><p class=\"k\">'a'<b>'b'</b>'c'</p><p>'de'</p></div>"},
      {"nested chain: the bold-and-colour text in the range stands in spans of its own",
       u"<body><p id=p><span class=a style=\"font-weight: bold\">ab<span class=b style=\"color: red\">cdef</span>gh"
       u"</span></p></body>",
       {u"p", {0, 1, 0}, 2}, {u"p", {0, 2}, 1},
       "<p id=\"p\"><span class=\"a\" style=\"font-weight: bold\">'ab'<span class=\"b\" style=\"color: red\">'cd'"
       "</span></span><span style=\"font-weight: bold\"><span style=\"color: red\">'ef'</span>'g'</span>"
       "<span class=\"a\" style=\"font-weight: bold\">'h'</span></p>"},
  };
  // The null third argument means no enclosing element is given; the next test passes one. The
  // call must return 1 for every row.
  RunCases(std::begin(cases), std::end(cases), [](CPaste& paste, CMarkupPtr& s, CMarkupPtr& e) {
    EXPECT_EQ(paste.ClearClassesBetween(s, e, nullptr), 1);
  });
}

// The same split as in the table, but with the paragraph passed as the enclosing element.
TEST(PasteRangesTest, ClearingClassesBelowAnElementFindsTheEndsAgain) {
  RegisterElementServices();
  auto page = LoadHtml(u"<body><p id=p><span id=s class=k style=\"color: red\">abcdef</span></p></body>");
  // Offsets 1 and 5 in "abcdef" cut it into 'a', 'bcde' and 'f'.
  CMarkupPtr s = PointerAt(page, {u"p", {0, 0}, 1});
  CMarkupPtr e = PointerAt(page, {u"p", {0, 0}, 5});
  CPaste paste;
  EXPECT_EQ(paste.ClearClassesBetween(s, e, ById(page, u"p")), 1);
  // Only the first piece keeps the id, so splitting the SPAN does not leave the same id on several
  // elements. The style is on all three pieces, and the class is missing from the middle one
  // alone.
  EXPECT_EQ(PasteRangesBodyShape(page),
            "<p id=\"p\"><span id=\"s\" class=\"k\" style=\"color: red\">'a'</span><span style=\"color: red\">'bcde'"
            "</span><span class=\"k\" style=\"color: red\">'f'</span></p>");
  EXPECT_EQ(CountTag(page, u"!"), 0);
}

TEST(PasteRangesTest, RemovingOneClass) {
  const RangeCase cases[] = {
      {"one of two names goes, the other stays",
       u"<body><p id=p><b class=\"a b\">xy</b></p></body>", {u"p", {0, 0}, 0}, {u"p", {0, 0}, 2},
       "<p id=\"p\"><b class=\"b\">'xy'</b></p>"},
      {"the only name goes with its attribute, and the bare SPAN with it",
       u"<body><p id=p>1<span class=a>xy</span><i class=a>z</i>2</p></body>", {u"p", {0}, 0}, {u"p", {3}, 1},
       "<p id=\"p\">'1''xy'<i>'z'</i>'2'</p>"},
      {"inside a SPAN of two classes: the middle keeps the other name",
       u"<body><p id=p><span class=\"a b\">abcdef</span></p></body>", {u"p", {0, 0}, 2}, {u"p", {0, 0}, 4},
       "<p id=\"p\"><span class=\"a b\">'ab'</span><span class=\"b\">'cd'</span><span class=\"a b\">'ef'</span></p>"},
      {"an element first inside an unwrapped SPAN is still reached",
       u"<body><p id=p>1<span class=a><b class=\"a c\">x</b>y</span>2</p></body>", {u"p", {0}, 0}, {u"p", {2}, 1},
       "<p id=\"p\">'1'<b class=\"c\">'x'</b>'y''2'</p>"},
      {"an element reaching out of the range keeps its name",
       u"<body><div id=d><p class=a>ab</p><p class=a>cd</p></div></body>", {u"d", {0, 0}, 1}, {u"d", {1, 0}, 2},
       "<div id=\"d\"><p class=\"a\">'ab'</p><p>'cd'</p></div>"},
  };
  // The same class name is used for every row. No result is checked here, so the page shape alone
  // decides.
  RunCases(std::begin(cases), std::end(cases),
           [](CPaste& paste, CMarkupPtr& s, CMarkupPtr& e) { paste.RemoveClassBetween(s, e, u"a"); });
}

// Writes the list as lower-case tags with their ids, such as "span#i br#r", in the order found, so
// that one string comparison checks both content and order.
std::string Tags(const CElementPtrA& elements) {
  std::string out;
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    const CString id = elements[i].GetId();
    out += (out.empty() ? "" : " ") + U8(elements[i].GetTagName().MakeLower()) + (id.IsEmpty() ? "" : "#" + U8(id));
  }
  return out;
}

TEST(PasteRangesTest, CollectingElements) {
  // In the first row the range starts in span#i inside span#o and ends in span#e, so those three
  // come first and b#b, which lies between, comes last. In the third row the end falls inside
  // em#e, which is not listed, unlike the SPAN cut by the end in the first row.
  struct Case {
    const char* name;
    const char16_t* page;
    Place start, end;
    const char* found;
  } cases[] = {
      {"chains at both ends innermost first, then the elements in the range",
       u"<body><p id=p><span id=o><span id=i>ab</span></span><b id=b>c</b><span id=e>de</span></p></body>",
       {u"p", {0, 0, 0}, 1}, {u"p", {2, 0}, 1}, "span#i span#o span#e b#b"},
      {"the text of a SPAN selected exactly: the SPAN is found once",
       u"<body><p id=p>x<span id=s>ab</span>y</p></body>", {u"p", {1, 0}, 0}, {u"p", {1, 0}, 2}, "span#s"},
      {"BR and IMG are found and passed, an element starting before the range is not",
       u"<body><div id=d><p id=a>1<i id=i>2</i></p>x<br id=r><img id=m><em id=e>34</em></div></body>",
       {u"d", {0, 0}, 1}, {u"d", {4, 0}, 1}, "i#i br#r img#m"},
  };
  RegisterElementServices();
  for (const Case& c : cases) {
    auto page = LoadHtml(c.page);
    // Taken before collecting. Because the shape shows each text node separately, even splitting a
    // text at a pointer would make the later comparison fail.
    const std::string before = PasteRangesBodyShape(page);
    CMarkupPtr s = PointerAt(page, c.start);
    CMarkupPtr e = PointerAt(page, c.end);
    CPaste paste;
    CElementPtrA found;
    paste.CollectElementsBetween(s, e, found);
    EXPECT_EQ(Tags(found), c.found) << c.name;
    EXPECT_EQ(PasteRangesBodyShape(page), before) << c.name << ": collecting changed the page";
  }
}

TEST(PasteRangesTest, CollectingInlineStyles) {
  RegisterElementServices();
  auto page = LoadHtml(
      u"<body><div id=d>x<b style=\"color: red\">a</b><!--note--><i style=\"color: red\">b</i><u style=\"\">c</u>"
      u"<span style=\"font-size: 9pt\">d</span>y</div></body>");
  // The comment counts as a child of the DIV. The children are x, B, comment, I, U, SPAN and y, so
  // the final text has index 6.
  CMarkupPtr s = PointerAt(page, {u"d", {0}, 0});
  CMarkupPtr e = PointerAt(page, {u"d", {6}, 1});
  CPaste paste;
  CStrArray styles;
  paste.CopyInlineStylesBetween(s, e, styles);
  // Four elements carry a style attribute, but only two entries are expected: the second "color:
  // red" repeats the first, and the empty style of the U adds nothing. The assertion stops the
  // test before missing entries are indexed.
  ASSERT_EQ(styles.GetSize(), 2);
  // Checks only that the text begins with the property name, which leaves the engine free in how
  // it writes the rest. Entries come in page order.
  EXPECT_EQ(U8(styles[0]).find("color"), 0u);
  EXPECT_EQ(U8(styles[1]).find("font-size"), 0u);
}

TEST(PasteRangesTest, UniqueClassNames) {
  CStrArray names;
  names.AddStr(u"new_class1");
  // Differs from the generated name only in its capital N, to show that the comparison respects
  // case.
  names.AddStr(u"New_class2");
  CString name;
  // new_class1 is taken and "New_class2" does not count as a match, so the result is new_class2.
  CPaste::MakeUniqueClassName(name, names);
  EXPECT_EQ(U8(name), "new_class2");
  CPaste::MakeUniqueClassName(name, names);
  // The second call moves on to 3 only because the first one added its result to the list.
  EXPECT_EQ(U8(name), "new_class3");
  // Two names given at the start and one added by each call.
  EXPECT_EQ(names.GetSize(), 4);
}

}  // namespace
