// Trees drawn in HTML: item numbers from ids, the parts and neighbours of an item, whether
// an item draws HEAD, and the text that follows an item up to the next one.
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

// A -1 result means no item number. The characters after the e must all pass before anything is
// converted, so "e1x" gives -1 rather than 1, while "e1.5" passes and converts to 1, stopping at
// the dot. A value too large for an int ends at 0x7fffffff.
TEST(TreeItems, ItemNumbersComeOnlyFromLowerCaseEAndNumberCharacters) {
  struct Case {
    const char16_t* id;
    int number;
  } cases[] = {{u"e12", 12}, {u"e", -1}, {u"E12", -1}, {u"e1x", -1}, {u"x12", -1},
               {u"e1.5", 1}, {u"e 7", 7}, {u"e-3", -3}, {u"e0", 0}, {u"e99999999999", 0x7fffffff}};
  for (const Case& c : cases) {
    auto doc = LoadHtml(u"<body><div id=x>t</div></body>");
    CElementPtr element = ById(doc, u"x");
    element->put_id(CComBSTR(c.id));
    EXPECT_EQ(element.GetItemNumber(), c.number) << U8(CString(c.id));
  }
  EXPECT_EQ(CElementPtr().GetItemNumber(), -1);
}

// Items e2 and e3 sit inside e1's cont, and e4 follows e1. In document order the divs are e1,
// cont, e2, e4, which fixes the ByTag indexes 0 to 3 used below. The id open repeats in several
// items, so it cannot identify one across the page.
constexpr char16_t kTree[] =
    u"<body><div id=e1><span id=open>&lt;head&gt;</span><div id=cont>"
    u"<div id=e2><span id=open>&lt;title&gt;</span>two</div>t1<b id=x>bold</b>t2<i id=e3>three</i>t3"
    u"</div><span id=close>&lt;/head&gt;</span></div>"
    u"<div id=e4><span id=open>&lt;body class=a&gt;</span><p id=in>in</p></div></body>";

TEST(TreeItems, PartsNeighboursAndHeadItems) {
  auto doc = LoadHtml(kTree);
  CElementPtr e2 = ByTag(doc, u"div", 2);
  ASSERT_EQ(U8(e2.GetId()), "e2");
  CElementPtr parent;
  // The direct parent is cont, whose id gives no number, so the search climbs on to e1.
  e2.GetParentItem(parent);
  EXPECT_EQ(U8(parent.GetId()), "e1");
  CComPtr<IHTMLElement> next;
  // The walk passes t1, the b element (its id x is no item id) and t2 before it reaches e3.
  e2.GetNextItemSibling(&next);
  EXPECT_EQ(U8(CElementPtr(next.p).GetId()), "e3");
  CComPtr<IHTMLElement> none;
  CElementPtr(next.p).GetNextItemSibling(&none);
  EXPECT_FALSE(none);

  CElementPtr e1 = ByTag(doc, u"div", 0);
  CComPtr<IHTMLElement> open, close, cont;
  EXPECT_EQ(e1.GetOpenChild(&open), 1);
  EXPECT_EQ(e1.GetCloseChild2(&close), 1);
  EXPECT_EQ(e1.GetContChild(&cont), 1);
  EXPECT_EQ(U8(CElementPtr(close.p).GetTagName()), "SPAN");
  EXPECT_EQ(U8(CElementPtr(cont.p).GetTagName()), "DIV");

  // An item counts as inside HEAD when it draws the head tag itself, as e1 does, or lies below
  // such an item. The paragraph in e4 is no item and has only a body item above it.
  struct Head {
    CElementPtr element;
    int inHead;
  } heads[] = {{e1, 1}, {e2, 1}, {CElementPtr(next.p), 1}, {ById(doc, u"e4"), 0}, {ById(doc, u"in"), 0}};
  for (const Head& h : heads) EXPECT_EQ(h.element.IsInHeadItem(), h.inHead) << U8(h.element.GetId());
}

TEST(TreeItems, TextUpToTheNextItemAndTheLastItemBeforeAPointer) {
  auto doc = LoadHtml(kTree);
  CElementPtr e2 = ByTag(doc, u"div", 2);
  // The initial ">" shows that the text is appended to what the string already holds.
  CString text(u">");
  e2.GetTextUpToNextItem(text);
  EXPECT_EQ(U8(text), ">t1t2");  // element values are empty
  CString all;
  // This walk does not stop at e3, so t3 is added; "three" is a child of e3, not a sibling, and
  // stays out.
  CElementPtr::AppendFollowingNodeValues(e2.m_element, all);
  EXPECT_EQ(U8(all), "t1t2t3");
  CString unchanged(u"u");
  CElementPtr::AppendNodeValuesBetween(nullptr, e2.m_element, unchanged);
  EXPECT_EQ(U8(unchanged), "u");

  CElementPtr cont = ByTag(doc, u"div", 1);
  // After x the nearest preceding child is the b element, which is no item, so the answer falls
  // back to e2. An item ending exactly at the pointer counts as before it.
  struct Case {
    const char16_t* after;  // the pointer right after this element
    const char* found;
  } cases[] = {{u"e2", "e2"}, {u"x", "e2"}, {u"e3", "e3"}};
  for (const Case& c : cases) {
    CComPtr<IMarkupPointer> pointer;
    CComPtr<IMarkupServices> services;
    Doc(doc)->QueryInterface(IID_IMarkupServices, reinterpret_cast<void**>(&services));
    services->CreateMarkupPointer(&pointer);
    pointer->MoveAdjacentToElement(ById(doc, c.after).m_element, ELEM_ADJ_AfterEnd);
    CComPtr<IHTMLElement> child;
    cont.FindLastItemChildBefore(pointer, &child);
    EXPECT_EQ(child ? U8(CElementPtr(child.p).GetId()) : "", c.found) << U8(CString(c.after));
  }
  CComPtr<IHTMLElement> child;
  cont.FindLastItemChildBefore(nullptr, &child);
  EXPECT_FALSE(child);
}

}  // namespace
