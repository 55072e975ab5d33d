/*
 * Checks how the element wrapper answers questions about tag names, scopes, kinds of tag and inner
 * text, and how it behaves when copied, reassigned or left empty. Most tests load the same small
 * page, look an element up by id or tag, and compare the wrapper's int answers with 1 or 0. Each
 * test loads its own document, so a change to one wrapper or page does not carry over. The wrapper
 * tests also cover object identity across COM interfaces and the growth of the element list.
 */
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

// Several tests depend on this layout: the comment directly follows v:rect inside the div, with no
// whitespace between, so it is reached as child 1. The blank span mixes ordinary spaces with a
// no-break space.
const char16_t* kTagNamesPage =
    u"<html><head><title id=t>T</title><style id=st>p{}</style></head><body>"
    u"<div id=d><v:rect id=r></v:rect><!--note--><p id=p><b id=b>x</b></p>"
    u"<table id=tab><tbody><tr><td id=td>c</td></tr></tbody></table>"
    u"<img id=img src=a.png><span id=blank>  \u00a0 </span><span id=one>a</span></div></body></html>";

TEST(ElementTagNames, ScopePrefixedElementKeepsItsScope) {
  auto doc = LoadHtml(kTagNamesPage);
  CElementPtr rect = ById(doc, u"r");
  ASSERT_FALSE(rect.IsEmpty());
  EXPECT_EQ(U8(rect.GetTagName()).substr(0, 2), "v:");
  EXPECT_EQ(rect.GetTagNameLower(), u"v:rect");
  // The scope is part of the name being compared, so the bare local name does not match, while the
  // full name does in either case.
  EXPECT_EQ(rect.IsTag(u"rect"), 0);
  EXPECT_EQ(rect.IsTag(u"V:RECT"), 1);
  EXPECT_EQ(rect.HasForeignScope(), 1);
  EXPECT_EQ(rect.HasHtmlScope(), 0);
  EXPECT_EQ(rect.GetScopeNameOrError().CompareNoCase(u"v"), 0);
}

TEST(ElementTagNames, OrdinaryElementsCompareWithoutCase) {
  auto doc = LoadHtml(kTagNamesPage);
  CElementPtr div = ById(doc, u"d");
  EXPECT_EQ(div.IsTag(u"div"), 1);
  EXPECT_EQ(div.IsTag(u"DIV"), 1);
  EXPECT_EQ(div.GetTagName(), div.GetRawTagName());
  EXPECT_EQ(div.HasForeignScope(), 0);
  EXPECT_EQ(div.HasHtmlScope(), 1);
}

TEST(ElementTagNames, CommentIsAnElementWithTagBangAndOnlyCommentTestHolds) {
  auto doc = LoadHtml(kTagNamesPage);
  CElementPtr div = ById(doc, u"d");
  CElementPtr comment;
  div.GetChild(1, comment);
  ASSERT_FALSE(comment.IsEmpty());
  EXPECT_EQ(comment.GetTagName(), u"!");
  EXPECT_EQ(comment.IsCommentTag(), 1);
  // Summing the seven answers demands 0 from all of them at once, but a failure does not tell
  // which one was set.
  EXPECT_EQ(comment.IsHead() + comment.IsTableStructureTag() + comment.IsScriptTag() + comment.IsStyleTag() +
                comment.IsPreTag() + comment.IsSpanTag() + comment.IsHtml5TagName(),
            0);
}

TEST(ElementTagNames, EmptyWrapperGivesEmptyResults) {
  CElementPtr empty;
  EXPECT_TRUE(empty.GetTagName().IsEmpty());
  // With no element these queries take permissive defaults: text and inner HTML are allowed and
  // the scope counts as HTML.
  EXPECT_EQ(empty.CanHoldText(), 1);
  EXPECT_EQ(empty.CanSetInnerHtml(), 1);
  EXPECT_EQ(empty.HasHtmlScope(), 1);
  EXPECT_EQ(empty.HasForeignScope(), 0);
  EXPECT_EQ(empty.GetScopeNameOrError(), u"---error1---");
  EXPECT_EQ(empty.IsSameObject(nullptr), 0);
  // The empty wrapper's tag name is the empty string, so it matches an empty argument and no real
  // tag.
  EXPECT_EQ(empty.IsTag(u""), 1);
  EXPECT_EQ(empty.IsTag(u"div"), 0);
  // The seeded text shows that the output argument is left untouched when there is no element.
  CString text = u"kept";
  empty.GetInnerText(text);
  EXPECT_EQ(text, u"kept");
}

TEST(ElementTagNames, TagKindTable) {
  auto doc = LoadHtml(kTagNamesPage);
  struct Row {
    const char16_t* id;
    int canHoldText, canSetInnerHtml, readOnlyParent, html5;
  } rows[] = {
      {u"d", 1, 1, 0, 1},    // DIV in BODY
      {u"img", 0, 1, 0, 0},  // IMG holds no text
      {u"td", 1, 1, 1, 1},   // TD: its parent is a TR
      {u"tab", 1, 0, 0, 0},  // TABLE: inner HTML refused
      {u"t", 1, 1, 1, 1},    // TITLE directly inside HEAD
      {u"st", 1, 0, 1, 1},   // STYLE
      {u"b", 1, 1, 0, 1},    // B inside P
  };
  for (const Row& row : rows) {
    CElementPtr e = ById(doc, row.id);
    // An empty wrapper also answers 1 to CanHoldText and CanSetInnerHtml, so a failed lookup must
    // stop the test before those rows are compared.
    ASSERT_FALSE(e.IsEmpty()) << U8(row.id);
    EXPECT_EQ(e.CanHoldText(), row.canHoldText) << U8(row.id);
    EXPECT_EQ(e.CanSetInnerHtml(), row.canSetInnerHtml) << U8(row.id);
    EXPECT_EQ(e.ParentHasReadOnlyContent(), row.readOnlyParent) << U8(row.id);
    EXPECT_EQ(e.IsHtml5TagName(), row.html5) << U8(row.id);
  }
  CElementPtr html = ByTag(doc, u"html");
  EXPECT_EQ(html.ParentHasReadOnlyContent(), 0);  // no parent element
}

// The accepted names are narrower than the method name suggests: article, table and ul give 0,
// while h1, td and var give 1.
TEST(ElementTagNames, Html5NamesAreTheListedOnes) {
  auto doc = LoadHtml(u"<body><table><tr><td></td></tr></table><ul></ul><article></article><font></font>"
                      u"<h1></h1><g></g><textarea></textarea><var></var></body>");
  struct Row {
    const char16_t* tag;
    int expected;
  } rows[] = {{u"h1", 1}, {u"td", 1}, {u"textarea", 1}, {u"var", 1}, {u"body", 1},
              {u"table", 0}, {u"ul", 0}, {u"article", 0}, {u"font", 0}, {u"g", 0}};
  for (const Row& row : rows) {
    CElementPtr e = ByTag(doc, row.tag);
    ASSERT_FALSE(e.IsEmpty()) << U8(row.tag);
    EXPECT_EQ(e.IsHtml5TagName(), row.expected) << U8(row.tag);
  }
}

TEST(ElementWrapper, CopyKeepsFlagAndPrefixAndStoringAnElementKeepsThem) {
  auto doc = LoadHtml(kTagNamesPage);
  CElementPtr a = ById(doc, u"d");
  a.SetIdPrefix(u"x");
  CElementPtr b(a);
  EXPECT_EQ(b.m_autoId, 1);
  EXPECT_EQ(b.m_idPrefix, u"x");
  EXPECT_EQ(b.IsSameObject(a.m_element), 1);
  // Assigning a raw element pointer replaces only the element; the flag and prefix copied from the
  // first wrapper stay.
  b = ById(doc, u"p").m_element.p;
  EXPECT_EQ(b.m_autoId, 1);
  EXPECT_EQ(b.m_idPrefix, u"x");
  EXPECT_EQ(b.IsTag(u"p"), 1);
  b = b;  // self-assignment changes nothing
  EXPECT_EQ(b.IsTag(u"p"), 1);
}

TEST(ElementWrapper, TextNodeStoredIntoAWrapperLeavesItEmpty) {
  auto doc = LoadHtml(kTagNamesPage);
  CComPtr<IHTMLDOMNode> text;
  CComQIPtr<IHTMLDOMNode> b(ById(doc, u"b").m_element.p);
  b->get_firstChild(&text);
  ASSERT_TRUE(text);
  CElementPtr wrapper = ById(doc, u"p");
  // A text node does not offer IHTMLElement, so the store clears the wrapper instead of leaving
  // the earlier paragraph in it.
  wrapper = static_cast<IUnknown*>(text.p);
  EXPECT_TRUE(wrapper.IsEmpty());
}

TEST(ElementWrapper, SameElementThroughTwoInterfacePointers) {
  auto doc = LoadHtml(kTagNamesPage);
  CElementPtr a = ById(doc, u"b");
  CElementPtr b = ByTag(doc, u"b");
  // COM guarantees equal pointers for one object only through IUnknown, so this interface pointer
  // may differ in value from the element pointer.
  CComQIPtr<IHTMLDOMNode> node(b.m_element.p);
  EXPECT_EQ(a.IsSameObject(node), 1);
  EXPECT_EQ(a.IsSameObject(ById(doc, u"p").m_element), 0);
  CElementPtrA list;
  list.AddUnique(a.m_element);
  list.AddUnique(b.m_element);
  EXPECT_EQ(list.GetSize(), 1);
  list.Add(static_cast<IHTMLElement*>(nullptr));
  EXPECT_EQ(list.GetSize(), 2);
  // Inserting null changes nothing, unlike Add above, which appended an empty entry and took the
  // size from 1 to 2.
  list.InsertAt(0, static_cast<IHTMLElement*>(nullptr));
  EXPECT_EQ(list.GetSize(), 2);
  // Index 5 lies past the two entries, so 2, 3 and 4 become empty and the paragraph lands at 5.
  list.InsertAt(5, ById(doc, u"p").m_element.p);
  EXPECT_EQ(list.GetSize(), 6);  // the gap is filled with empty entries
  EXPECT_EQ(list.Contains(node), 1);
  // Null is not found even though the list holds empty entries.
  EXPECT_EQ(list.Contains(nullptr), 0);
}

TEST(ElementText, BlankAndContentTests) {
  auto doc = LoadHtml(kTagNamesPage);
  EXPECT_EQ(ById(doc, u"blank").InnerTextIsBlank(), 0);
  EXPECT_EQ(ById(doc, u"one").InnerTextIsBlank(), 1);
  EXPECT_GT(ById(doc, u"one").InnerTextHasContent(), 0);
  CString outer;
  // The page writes id=b without quotes, but the serialised markup has them; letter case is
  // ignored.
  ById(doc, u"b").GetOuterHtml(outer);
  EXPECT_EQ(outer.CompareNoCase(u"<b id=\"b\">x</b>"), 0) << U8(outer);
}

}  // namespace
