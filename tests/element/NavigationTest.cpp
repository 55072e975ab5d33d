/*
 * Checks how CElementPtr finds its way through pages parsed by the engine: ancestors, siblings,
 * children, common ancestors, and the scan of ids above an element. Each test loads its own page,
 * picks elements by tag or id and compares what the walk hands back, often as a joined string of
 * tags or ids, so that order is checked together with membership. Results come back through out
 * parameters, so a fresh wrapper or a released pointer usually goes into the next call.
 */
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/Styles.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// The blank goes in only once out holds something, so an empty list gives an empty string. Comment
// elements show up as "!".
std::string Tags(const CElementPtrA& list) {
  std::string out;
  for (const CElementPtr& e : list) out += (out.empty() ? "" : " ") + U8(e.GetTagNameLower());
  return out;
}

TEST(ElementNavigation, AncestorWalksOnARealPage) {
  auto doc = LoadFixture("article.html");
  CElementPtr b = ByTag(doc, u"b");
  // The name list begins with the element itself, in upper case, while the element list further
  // down begins at its parent.
  CStrArray names;
  b.GetAncestorTagNames(names);
  EXPECT_EQ(Join(names, " "), "B P BODY HTML");
  CElementPtrA ancestors;
  b.GetAncestors(ancestors);
  EXPECT_EQ(Tags(ancestors), "p body html");
  CElementPtrA none;
  ByTag(doc, u"html").GetAncestors(none);
  EXPECT_EQ(none.GetSize(), 0);
  CElementPtrA bodyUp;
  ByTag(doc, u"body").GetAncestors(bodyUp);
  EXPECT_EQ(Tags(bodyUp), "html");

  CElementPtr span = ByTag(doc, u"span");
  CElementPtr div;
  // The tag is given in capitals and must still match.
  span.FindAncestor(u"DIV", div);
  EXPECT_EQ(div.IsTag(u"div"), 1);
  CElementPtr self;
  // This search begins at the element itself, so a SPAN asked for "span" answers itself. On a
  // miss, as with "table" below, the answer is 0 and the out pointer stays null.
  span.FindSelfOrAncestor2(u"span", self);
  EXPECT_EQ(self.IsSameObject(span.m_element), 1);
  CComPtr<IHTMLElement> none2;
  EXPECT_EQ(span.FindSelfOrAncestor(u"table", &none2), 0);
  EXPECT_FALSE(none2);
  CElementPtr nonSpan;
  // P is expected although a DIV lies further up: the nearest ancestor that is no SPAN wins.
  span.GetNonSpanAncestor(nonSpan);
  EXPECT_EQ(nonSpan.IsTag(u"p"), 1);
}

TEST(ElementNavigation, BodyAndHeadTests) {
  auto doc = LoadFixture("article.html");
  CElementPtr body = ByTag(doc, u"body");
  CElementPtr title = ByTag(doc, u"title");
  CElementPtr p = ByTag(doc, u"p");
  // BODY does not count as being inside itself; only the "Or" form takes it in.
  EXPECT_EQ(body.IsInBody(), 0);
  EXPECT_EQ(body.IsBodyOrInBody(), 1);
  EXPECT_EQ(p.IsInBody(), 1);
  EXPECT_EQ(p.IsBodyOrInBody(), 1);
  EXPECT_EQ(title.IsInBody(), 0);
  EXPECT_EQ(title.IsHeadOrInHead(), 1);
  EXPECT_EQ(ByTag(doc, u"head").IsHeadOrInHead(), 1);
  EXPECT_EQ(p.IsVisualBodyElement(), 1);
  EXPECT_EQ(title.IsVisualBodyElement(), 0);
  // Lying in the body is not enough: BR is refused, and so is BODY itself.
  EXPECT_EQ(ByTag(doc, u"br").IsVisualBodyElement(), 0);
  EXPECT_EQ(body.IsVisualBodyElement(), 0);
  // An empty wrapper and the HTML element both count as detached, so the answer 1 does not by
  // itself mean that an element was taken out of the page.
  EXPECT_EQ(CElementPtr().IsDetached(), 1);
  EXPECT_EQ(ByTag(doc, u"html").IsDetached(), 1);
  EXPECT_EQ(p.IsDetached(), 0);
}

TEST(ElementNavigation, SpanInHeadIsNotAVisibleBodyElement) {
  auto doc = LoadHtml(u"<html><head><noscript></noscript></head><body><span id=t>y</span></body></html>");
  // The parser would move a SPAN out of HEAD: put one there through the DOM.
  CComPtr<IHTMLElement> span;
  CComBSTR tag(u"span");
  Doc(doc)->createElement(tag, &span);
  CComQIPtr<IHTMLDOMNode> noscript(ByTag(doc, u"noscript").m_element.p);
  CComQIPtr<IHTMLDOMNode> node(span.p);
  CComPtr<IHTMLDOMNode> inserted;
  ASSERT_EQ(noscript->appendChild(node, &inserted), S_OK);
  CElementPtr inHead(span.p);
  EXPECT_EQ(inHead.IsHeadOrInHead(), 1);
  // The tag is the same as that of "t" in the body, so only the place under HEAD can turn the
  // answer to 0.
  EXPECT_EQ(inHead.IsVisualBodyElement(), 0);
  EXPECT_EQ(ById(doc, u"t").IsVisualBodyElement(), 1);
}

TEST(ElementNavigation, SiblingsPassOverTextButNotComments) {
  auto doc = LoadHtml(u"<body><div id=d><p id=a>1</p> text <!--c--> <p id=b>2</p> <i id=c>3</i></div></body>");
  CElementPtr a = ById(doc, u"a");
  CElementPtr next;
  a.GetNextSibling(next);
  EXPECT_EQ(next.GetTagName(), u"!");
  CElementPtr b = ById(doc, u"b");
  CElementPtr prev;
  b.GetPrevSibling(prev);
  EXPECT_EQ(prev.GetTagName(), u"!");
  CElementPtr c = ById(doc, u"c");
  CElementPtr none;
  c.GetNextSibling(none);
  EXPECT_TRUE(none.IsEmpty());

  CElementPtrA siblings;
  // Document order without b itself; the text runs are left out, but the comment stays in.
  b.GetSiblings(siblings);
  EXPECT_EQ(Tags(siblings), "p ! i");
  CElementPtrA all;
  b.GetSiblingsAndSelf(all);
  EXPECT_EQ(Tags(all), "p ! p i");
  // Counted from 0 with the comment included: a is 0, the comment 1, b 2.
  EXPECT_EQ(b.IndexIn(all), 2);
  EXPECT_EQ(a.IsFirstChild(), 1);
  EXPECT_EQ(c.IsLastChild(), 1);
  EXPECT_EQ(b.IsFirstChild(), 0);

  CComPtr<IHTMLElement> neighbour;
  c.GetNeighbour(&neighbour);  // last of several: the one before it
  EXPECT_EQ(CElementPtr(neighbour.p).IsSameObject(b.m_element), 1);
}

TEST(ElementNavigation, ChildrenByIndexAndName) {
  auto doc = LoadHtml(u"<body><div id=d> <p name=x id=p1>1</p><p name=x id=p2>2</p><span name=y id=s>3</span></div>"
                      u"<div id=only><b id=ob>z</b></div></body>");
  CElementPtr d = ById(doc, u"d");
  // The blank text before p1 is not counted. Valid indexes are therefore 0 to 2, and both -1 and 3
  // must leave the wrapper empty.
  EXPECT_EQ(d.GetChildCount(), 3);
  CElementPtr child;
  d.GetChild(-1, child);
  EXPECT_TRUE(child.IsEmpty());
  d.GetChild(3, child);
  EXPECT_TRUE(child.IsEmpty());
  d.GetChild(2, child);
  EXPECT_EQ(child.GetId(), u"s");
  CElementPtr last;
  d.GetLastChild(last);
  EXPECT_EQ(last.GetId(), u"s");
  // The only text directly under d is the blank before p1, so white space is enough. The "z" below
  // lies inside B and does not count for its parent.
  EXPECT_EQ(d.HasTextChild(), 1);
  EXPECT_EQ(ById(doc, u"only").HasTextChild(), 0);

  CComPtr<IHTMLElement> found;
  // Two children are named x: the answer is 2 and the first of them is handed out. A single match
  // answers 1, none answers 0.
  EXPECT_EQ(d.FindChildByName(u"x", &found), 2);
  EXPECT_EQ(CElementPtr(found.p).GetId(), u"p1");
  // Given back before the pointer is filled again, as writing over it through & would lose the
  // reference.
  found.Release();
  EXPECT_EQ(d.FindChildByName(u"y", &found), 1);
  found.Release();
  EXPECT_EQ(d.FindChildByName(u"nothing", &found), 0);

  CComPtr<IHTMLElement> neighbour;
  ById(doc, u"ob").GetNeighbour(&neighbour);  // only child: its parent
  EXPECT_EQ(CElementPtr(neighbour.p).GetId(), u"only");
  EXPECT_EQ(ById(doc, u"ob").IsOnlyChild(), 1);
  // The "OfTag" tests compare only with siblings of the same tag: p2 is the last P although a SPAN
  // follows it, and s is the only SPAN although it has siblings.
  EXPECT_EQ(ById(doc, u"p1").IsFirstOfTagInParent(), 1);
  EXPECT_EQ(ById(doc, u"p2").IsLastOfTagInParent(), 1);
  EXPECT_EQ(ById(doc, u"s").IsOnlyOfTagInParent(), 1);
}

TEST(ElementNavigation, CommonAncestorsAndAncestorBelow) {
  auto doc = LoadFixture("article.html");
  CElementPtr b = ByTag(doc, u"b");
  CElementPtr i = ByTag(doc, u"i");
  CElementPtr p = ByTag(doc, u"p");
  CElementPtr body = ByTag(doc, u"body");
  CElementPtr span = ByTag(doc, u"span");
  // The rows cover an element with itself, two elements that meet in P, an ancestor with its own
  // descendant (the ancestor is the answer), and two that meet only in BODY. All three searches
  // must agree on each row.
  struct Row {
    CElementPtr* a;
    CElementPtr* b;
    CElementPtr* expected;
  } rows[] = {{&b, &b, &b}, {&b, &i, &p}, {&p, &b, &p}, {&b, &span, &body}};
  for (const Row& row : rows) {
    CElementPtr common;
    row.a->GetCommonAncestor(row.b->m_element, common);
    EXPECT_EQ(common.IsSameObject(row.expected->m_element), 1) << U8(common.GetTagName());
    CComPtr<IHTMLElement> walked;
    row.a->FindCommonAncestor(row.b->m_element, &walked);
    EXPECT_EQ(CElementPtr(walked.p).IsSameObject(row.expected->m_element), 1);
    CComPtr<IHTMLElement> walked2;
    row.a->FindCommonAncestor2(row.b->m_element, &walked2);
    EXPECT_EQ(CElementPtr(walked2.p).IsSameObject(row.expected->m_element), 1);
  }
  EXPECT_EQ(p.IsAncestorOf(b.m_element), 1);
  // An element is not its own ancestor, and null has none.
  EXPECT_EQ(b.IsAncestorOf(b.m_element), 0);
  EXPECT_EQ(b.IsAncestorOf(nullptr), 0);
  CElementPtr below;
  // The answer is the link of the chain b, p, body that lies directly under the given ancestor.
  // Under P that is b itself, under BODY it is P. An element that is not above b gives an empty
  // wrapper.
  b.GetAncestorBelow(p.m_element, below);
  EXPECT_EQ(below.IsSameObject(b.m_element), 1);
  CElementPtr below2;
  b.GetAncestorBelow(body.m_element, below2);
  EXPECT_EQ(below2.IsSameObject(p.m_element), 1);
  CElementPtr unrelated;
  b.GetAncestorBelow(span.m_element, unrelated);
  EXPECT_TRUE(unrelated.IsEmpty());
  // Steps up to the given element: b to P is one, P to BODY the second. -1 means it is not above b
  // at all.
  EXPECT_EQ(b.GetDepthBelow(body.m_element), 2);
  EXPECT_EQ(b.GetDepthBelow(span.m_element), -1);
}

TEST(ElementArray, CollectionAndStyleRowSearch) {
  auto doc = LoadFixture("article.html");
  CComPtr<IHTMLElementCollection> lis;
  ByTag(doc, u"ul").GetElementsByTagName(u"li", &lis);
  CElementPtrA list;
  list.AddCollection(lis);
  EXPECT_EQ(Tags(list), "li li");
  // A null pointer adds no entry.
  list.AddDispatch(nullptr);
  EXPECT_EQ(list.GetSize(), 2);

  style_array rows;
  rows.Add(Styles{u"red", u"red", u"blue", u""});
  rows.Add(Styles{u"color", u"", u"Red", u""});
  rows.Add(Styles{u"background-color", u"", u"red", u""});
  // Row 0 has "red" only in its first two fields and row 1 has "Red" in the third. Index 2 shows
  // that the third field is compared, with case.
  EXPECT_EQ(CElementPtr::FindStyleRowByValue(rows, u"red"), 2);
  EXPECT_EQ(CElementPtr::FindNamedEntry(rows, u"green"), -1);
}

TEST(ElementAncestors, RunsThatBeginOrEndWithTheElement) {
  auto doc = LoadHtml(
      u"<body><div id=outer>x<div id=d><p id=p><b id=b>a</b>mid<i id=i>z</i></p></div></div></body>");
  auto ids = [](const CElementPtrA& list) {
    std::string out;
    // The blank depends on the index and not on out being empty, so an element without an id still
    // leaves its mark: BODY and HTML give the two blanks at the end of the second result.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out += (i ? " " : "") + U8(list[i].GetId());
    return out;
  };
  CElementPtrA first, last;
  // P is the first child of D and is taken; D is not the first child of OUTER (a text
  // precedes it), so the walk stops before D.
  ById(doc, u"b").CollectAncestorsWhile(first);
  EXPECT_EQ(ids(first), "b p");
  // Each parent is the last child of its own parent, up to BODY and HTML (no ids).
  ById(doc, u"i").CollectAncestorsWhile2(last);
  EXPECT_EQ(ids(last), "i p d outer  ");
  CElementPtrA empty;
  CElementPtr().CollectAncestorsWhile(empty);
  // The start is taken whatever it holds, so even an empty wrapper gives one entry.
  EXPECT_EQ(empty.GetSize(), 1);
}

TEST(ElementAncestors, TreeIdsAboveAnElement) {
  auto doc = LoadHtml(u"<body><div id=cont><div id=e42><span id=close><b id=inner>x</b></span></div></div>"
                      u"<p id=e7x><i id=alone>y</i></p></body>");
  CElementPtr cont, item, mark;
  // Neither -1 is an expected result below, so a value left unwritten would show.
  int kind = -1, number = -1;
  EXPECT_EQ(ById(doc, u"inner").ParseTreeIds(cont, item, kind, number, &mark), 1);
  EXPECT_EQ(U8(item.GetId()), "e42");
  EXPECT_EQ(number, 42);
  EXPECT_EQ(kind, 3);  // the "close" below the item
  EXPECT_EQ(U8(mark.GetId()), "close");
  EXPECT_TRUE(cont.IsEmpty());  // "cont" lies above the item and is never reached
  EXPECT_EQ(ById(doc, u"alone").ParseTreeIds(cont, item, kind, number), 1);
  EXPECT_EQ(number, 7);  // digits up to the first other character
  CElementPtr none;
  // No item is met on the way up from here, which gives -1.
  EXPECT_EQ(ById(doc, u"cont").ParseTreeIds(cont, item, kind, number, &none), -1);
  EXPECT_EQ(CElementPtr::ClassifyItemId(u"open"), 1);
  EXPECT_EQ(CElementPtr::ClassifyItemId(u"cont"), 2);
  EXPECT_EQ(CElementPtr::ClassifyItemId(u"close"), 3);
  EXPECT_EQ(CElementPtr::ClassifyItemId(u"e"), 4);
  // Ids are compared with case: "open" gives 1, "Open" falls through to 6. A bare "e" already
  // gives 4, with no digits after it.
  EXPECT_EQ(CElementPtr::ClassifyItemId(u"Open"), 6);
}

}  // namespace
