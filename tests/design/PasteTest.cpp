// CPaste's spreading of declarations and class names by penetration level, and the SPAN
// lifting and dissolving it does at the ends of a range.
#include <gtest/gtest.h>

#include "design/Paste.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/PageElementServices.h"
#include "tests/design/RangeTestUtil.h"
#include "text/StrArray.h"

using namespace rangetest;

namespace {

// Table-driven checks load a small HTML page, run one CPaste operation on an element found by its
// id, and compare the whole resulting body, written out as text, with an expected string. The
// operations change the page in place, so each row loads its own page and CPaste object. Rows for
// spreading pick one of six methods by level and kind. Rows for lifting also look at the two
// elements the call hands back, or count how often an id occurs afterwards.
struct SpreadCase {
  const char* name;
  const char16_t* page;  // the listed element has the id "t"
  // Selects SpreadStyle1 to 3 or SpreadClass1 to 3. Any other value would call nothing, and the
  // row would compare the untouched page.
  int level;
  bool classes;  // class names "c" instead of the declarations "color: blue"
  // Text nodes stand in single quotes and an empty element has both tags, as in <br></br>.
  // Attributes are compared in order too, so a change in the order they are set fails the row.
  const char* body;
};

// Joins the shapes of BODY's direct children instead of using the listed element, because level 3
// can remove that element and leave several siblings, such as two paragraphs, in its place.
std::string PasteBodyShape(Page page) {
  CDOMNode body = Body(page);
  std::string out;
  for (int i = 0; i < body.GetChildCount(); ++i) out += Shape(ChildOf(body, i));
  return out;
}

TEST(PasteTest, SpreadingByLevel) {
  RegisterElementServices();
  // Level 1 is also given "color: blue", yet no level 1 row expects blue: it only takes colour
  // away from direct children, so "color: red; font-weight: bold" ends as "font-weight: bold". The
  // TBODY in the expected tables is inserted by the HTML parser, not by the paste.
  const SpreadCase cases[] = {
      {"level 1: a child span with only a colour loses it and its tags",
       u"<body><div id=t><span style=\"color: red\">a</span></div></body>", 1, false, "<div id=\"t\">'a'</div>"},
      {"level 1: another property keeps the span",
       u"<body><div id=t><span style=\"color: red; font-weight: bold\">a</span></div></body>", 1, false,
       "<div id=\"t\"><span style=\"font-weight: bold\">'a'</span></div>"},
      {"level 1: a FONT's colour attribute emptied, a bare FONT unwrapped, none added",
       u"<body><div id=t><font color=red size=2>a</font><font>b</font><font size=3>c</font></div></body>", 1, false,
       "<div id=\"t\"><font color=\"\" size=\"2\">'a'</font>'b'<font size=\"3\">'c'</font></div>"},
      {"level 1: a grandchild span is not cleaned",
       u"<body><div id=t><b><span style=\"color: red\">a</span></b></div></body>", 1, false,
       "<div id=\"t\"><b><span style=\"color: red\">'a'</span></b></div>"},
      {"level 2: the nearest table gets the declarations, its cells and inner tables do not",
       u"<body><div id=t><table><tr><td>a<table><tr><td>b</td></tr></table></td></tr></table></div></body>", 2,
       false,
       "<div id=\"t\"><table style=\"color: blue\"><tbody><tr><td>'a'<table><tbody><tr><td>'b'</td></tr></tbody>"
       "</table></td></tr></tbody></table></div>"},
      {"level 2: children with a class get them, plain children and BR do not",
       u"<body><div id=t><p class=k>a</p><p>b</p><br></div></body>", 2, false,
       "<div id=\"t\"><p class=\"k\" style=\"color: blue\">'a'</p><p>'b'</p><br></br></div>"},
      {"level 3: a DIV of two paragraphs hands them the style and goes",
       u"<body><div id=t><p>a</p><p>b</p></div></body>", 3, false,
       "<p style=\"color: blue\">'a'</p><p style=\"color: blue\">'b'</p>"},
      {"level 3: a DIV with text of its own stays", u"<body><div id=t>x<p>a</p></div></body>", 3, false,
       "<div id=\"t\">'x'<p style=\"color: blue\">'a'</p></div>"},
      {"class level 1 adds nothing", u"<body><div id=t><p>a</p></div></body>", 1, true,
       "<div id=\"t\"><p>'a'</p></div>"},
      {"class level 2 reaches the nearest table parts only",
       u"<body><div id=t><p>a</p><table><tr><td>b</td></tr></table></div></body>", 2, true,
       "<div id=\"t\"><p>'a'</p><table class=\"c\"><tbody><tr><td>'b'</td></tr></tbody></table></div>"},
      {"class level 3 reaches every child but BR and unwraps a text-less element",
       u"<body><div id=t><p>a</p><br></div></body>", 3, true, "<p class=\"c\">'a'</p><br></br>"},
  };
  for (const SpreadCase& c : cases) {
    auto page = LoadHtml(c.page);
    CElementPtrA list;
    list.Add(ById(page, u"t"));
    CPaste paste;
    CStrArray names;
    // Class names go in as a list, while the declarations go in as one string. The list is filled
    // for style rows too, where it is not used.
    names.AddStr(u"c");
    if (c.classes) {
      if (c.level == 1) paste.SpreadClass1(list, names);
      if (c.level == 2) paste.SpreadClass2(list, names);
      if (c.level == 3) paste.SpreadClass3(list, names);
    } else {
      if (c.level == 1) paste.SpreadStyle1(list, u"color: blue");
      if (c.level == 2) paste.SpreadStyle2(list, u"color: blue");
      if (c.level == 3) paste.SpreadStyle3(list, u"color: blue");
    }
    // A failed expectation does not stop the loop, so the name is what tells which row went wrong.
    EXPECT_EQ(PasteBodyShape(page), c.body) << c.name;
  }
}

// A lifted span no longer inherits from its old parent, so it must take over the parent's
// declarations: "color: red" inside "font-size: 9pt" becomes "color: red; font-size: 9pt".
TEST(PasteTest, LiftingASpanOutOfItsParentSpan) {
  struct Case {
    const char* name;
    const char16_t* page;
    const char* body;
    // Expected presence of the two output elements. The second is set only when content followed
    // the span: "ef" gives one, nothing after "cd" gives none, and a refused lift gives neither.
    bool lifted, rest;
  } cases[] = {
      {"text before and after: three sibling spans",
       u"<body><p id=p><span style=\"font-size: 9pt\">ab<span id=c style=\"color: red\">cd</span>ef</span></p></body>",
       "<p id=\"p\"><span style=\"font-size: 9pt\">'ab'</span><span id=\"c\" style=\"color: red; font-size: 9pt\">'cd'"
       "</span><span style=\"font-size: 9pt\">'ef'</span></p>",
       true, true},
      {"nothing after: no third span",
       u"<body><p id=p><span style=\"font-size: 9pt\">ab<span id=c style=\"color: red\">cd</span></span></p></body>",
       "<p id=\"p\"><span style=\"font-size: 9pt\">'ab'</span><span id=\"c\" style=\"color: red; font-size: 9pt\">'cd'"
       "</span></p>",
       true, false},
      {"nothing before: the parent itself goes",
       u"<body><p id=p><span style=\"font-size: 9pt\"><span id=c style=\"color: red\">cd</span>ef</span></p></body>",
       "<p id=\"p\"><span id=\"c\" style=\"color: red; font-size: 9pt\">'cd'</span><span style=\"font-size: 9pt\">'ef'"
       "</span></p>",
       true, true},
      {"a parent with a title is not split",
       u"<body><p id=p><span title=t>ab<span id=c style=\"color: red\">cd</span></span></p></body>",
       "<p id=\"p\"><span title=\"t\">'ab'<span id=\"c\" style=\"color: red\">'cd'</span></span></p>", false, false},
  };
  for (const Case& c : cases) {
    auto page = LoadHtml(c.page);
    CPaste paste;
    // Declared inside the loop so that an element from an earlier row cannot satisfy the checks
    // below.
    CElementPtr lifted, rest;
    // The inner span is passed, not the parent that gets split.
    paste.LiftSpanOutOfParent(ById(page, u"c"), lifted, rest, 1, 0);
    EXPECT_EQ(PasteBodyShape(page), c.body) << c.name;
    EXPECT_EQ(!lifted.IsEmpty(), c.lifted) << c.name;
    EXPECT_EQ(!rest.IsEmpty(), c.rest) << c.name;
  }
}

TEST(PasteTest, DissolvingASpanAndOnlyElementChildren) {
  auto page = LoadHtml(
      u"<body><p id=p><span id=s class=k style=\"color: red\"><b class=own>a</b><i>b</i></span></p>"
      u"<p id=e></p><p id=t>x<b>y</b></p><p id=c><!--n--><b>z</b></p></body>");
  // These four queries come before DissolveSpan because it removes the span from the same page.
  EXPECT_EQ(CPaste::HasOnlyElementChildren(NodeById(page, u"s")), 1);
  // An element with no children at all does not count.
  EXPECT_EQ(CPaste::HasOnlyElementChildren(NodeById(page, u"e")), 0);
  EXPECT_EQ(CPaste::HasOnlyElementChildren(NodeById(page, u"t")), 0);
  // A comment node is enough to make the answer 0, just as text is.
  EXPECT_EQ(CPaste::HasOnlyElementChildren(NodeById(page, u"c")), 0);
  CPaste paste;
  paste.DissolveSpan(ById(page, u"s"), 0);
  EXPECT_EQ(Shape(NodeById(page, u"p")),
            "<p id=\"p\"><b class=\"own k\" style=\"color: red\">'a'</b><i style=\"color: red\" class=\"k\">'b'</i></p>");
}

}  // namespace

namespace {

// Cleaning a child that is unwrapped into several children must still reach the children
// that followed it: the count of children changes under the walk.
TEST(PasteTest, CleaningReachesChildrenBehindAnUnwrappedOne) {
  RegisterElementServices();
  // Unwrapping the first span turns three children into five, moving the second span from index 1
  // to 3 and the FONT from 2 to 4. A walk bound to the old count of three would end at U and leave
  // both uncleaned.
  auto page = LoadHtml(
      u"<body><div id=t><span style=\"color: red\"><b>a</b><i>b</i><u>c</u></span>"
      u"<span style=\"color: green; font-weight: bold\">d</span><font color=red size=2>e</font></div></body>");
  CElementPtrA list;
  list.Add(ById(page, u"t"));
  CPaste paste;
  paste.SpreadStyle1(list, u"color: blue");
  EXPECT_EQ(PasteBodyShape(page),
            "<div id=\"t\"><b>'a'</b><i>'b'</i><u>'c'</u><span style=\"font-weight: bold\">'d'</span>"
            "<font color=\"\" size=\"2\">'e'</font></div>");
}

// The parent's id stays on one element only: on the parent while it keeps content before
// the lifted span, on the copy that continues it when the parent itself goes.
TEST(PasteTest, LiftingKeepsTheParentIdUnique) {
  struct Case {
    const char* name;
    const char16_t* page;
    const char* body;
  } cases[] = {
      {"text before and after",
       u"<body><p id=p><span id=q style=\"font-size: 9pt\">ab<span id=c style=\"color: red\">cd</span>ef</span></p>"
       u"</body>",
       "<p id=\"p\"><span id=\"q\" style=\"font-size: 9pt\">'ab'</span><span id=\"c\" style=\"color: red; font-size: "
       "9pt\">'cd'</span><span style=\"font-size: 9pt\">'ef'</span></p>"},
      {"nothing before: the continuing copy takes the id",
       u"<body><p id=p><span id=q style=\"font-size: 9pt\"><span id=c style=\"color: red\">cd</span>ef</span></p>"
       u"</body>",
       "<p id=\"p\"><span id=\"c\" style=\"color: red; font-size: 9pt\">'cd'</span><span style=\"font-size: 9pt\" "
       "id=\"q\">'ef'</span></p>"},
  };
  for (const Case& c : cases) {
    auto page = LoadHtml(c.page);
    CPaste paste;
    CElementPtr lifted, rest;
    paste.LiftSpanOutOfParent(ById(page, u"c"), lifted, rest, 1, 0);
    // In the second row the id comes after the style, the reverse of the page's order, because the
    // copy receives it later.
    EXPECT_EQ(PasteBodyShape(page), c.body) << c.name;
    CComPtr<IHTMLElementCollection> all;
    CComBSTR id(u"q");
    int count = 0;
    CElementPtrA spans;
    CComPtr<IHTMLElementCollection> collection;
    CComBSTR tag(u"span");
    // Collects the spans of the whole document, so a duplicate would be found wherever it ended
    // up.
    Doc(page)->getElementsByTagName(tag, &collection);
    spans.AddCollection(collection);
    for (INT_PTR i = 0; i < spans.GetSize(); ++i) count += spans[i].GetId() == u"q" ? 1 : 0;
    // Two would mean the copy kept the id beside the parent; zero would mean it was lost with the
    // removed parent.
    EXPECT_EQ(count, 1) << c.name;
  }
}

}  // namespace
