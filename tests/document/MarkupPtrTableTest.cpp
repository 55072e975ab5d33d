// Every operation of the markup pointer wrapper, once each, on a real page: creation,
// placement, comparisons, the style at a pointer and the counts in source characters. Each
// row starts from a pointer placed in article.html and gives the operation's answer
// followed by what lies on both sides of that pointer afterwards.
#include <gtest/gtest.h>

#include <string>

#include "document/DOMNode.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "tests/document/MarkupPtrTestUtil.h"

using namespace toolkittest;

namespace {

using MarkupPtrTablePage = engine::Document*;

// Bools and ints both widen to long long here, so comparison results can be strung together as
// digits: true, false, false reads "100" in an expected text.
std::string MarkupPtrTableNum(long long n) { return std::to_string(n); }
// Tells only null from non-null, "+" or "-". It returns std::string so that it can be joined to
// the numbers with +.
std::string Has(const void* p) { return p ? "+" : "-"; }
// The raw pointer carries no reference of its own, because the object ByTag returns is gone once
// this returns. It is good only as long as the page keeps the element.
IHTMLElement* E(MarkupPtrTablePage d, const char16_t* tag, int index = 0) { return ByTag(d, tag, index).m_element; }

// The design view stand-in: it places a pointer it is handed at the end of BODY.
struct BodyEndView : IMainDesignView {
  // Moving the pointer to a place no other step of the row would choose lets the
  // MoveToSelectionEnd row prove by position alone that the view was called.
  void MoveCaretToPointer(CMarkupPtr& pointer) override { pointer.MoveToBodyEnd(); }
};

// One operation with its start and its outcome. The first fields go to PlaceIn to make the pointer
// p, run performs the operation on it, and expected is compared with the answer, one blank and
// then the two sides of p.
struct PointerRow {
  // Serves as the message when the comparison fails, so a failing row can be found without
  // counting through the table.
  const char* operation;
  const char16_t* tag;  // the start: inside the index-th element of the tag, at an edge, chars further
  int index;
  ELEMENT_ADJACENCY edge;
  // Counted in the text right of the edge. PlaceIn moves only for values above 0, so 0 leaves the
  // pointer at the edge itself.
  LONG chars;
  // A plain function pointer, so the lambdas in the table cannot capture anything: what a row
  // needs must come from d, from p or from its own locals.
  std::string (*run)(MarkupPtrTablePage d, CMarkupPtr& p);
  // Holds the answer and the final place of p in one string. A row whose operation must leave p
  // alone therefore checks that too, by expecting the starting place again.
  const char* expected;
};

// Places in article.html: li:0 holds "a b  c", li:1 EM "first", " and ", STRONG "second";
// p:0 is the lead paragraph with B and I; p:1 holds the link A and a BR.
const PointerRow kPointerRows[] = {
    // ---- Holder, services and creation
    {"copy constructor", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The bold text has six characters, so moving the copy by 2 splits it into two and four,
       // while p is still described as standing right after the start tag.
       CMarkupPtr copy(p);
       copy.MoveRight(2);  // the source stays
       // The suffix is missing from the expected text, which makes the row demand that the copy
       // holds a pointer object of its own. With a shared object, moving the copy would move p as
       // well.
       return Around(copy) + (copy.m_pointer.p == p.m_pointer.p ? " shared" : "");
     },
     "'三月'|'の終わり' <B>|'三月の終わり'"},
    {"AttachQI", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // Two targets for two cases: handing over a markup pointer gives back that same object,
       // while an element, which is no markup pointer, gives null. The answer is therefore "1-".
       CMarkupPtr same, none;
       return MarkupPtrTableNum(same.AttachQI(p.m_pointer) == p.m_pointer.p) + Has(none.AttachQI(E(d, u"b")));
     },
     "1- <B>|'三月の終わり'"},
    {"GetMarkupServices", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       CComPtr<IMarkupServices> services, none;
       // Both calls are finished before the answer is built. The operands of + have no fixed
       // order, so calling inside the expression could let Has read a holder before it was filled.
       const int found = CMarkupPtr::GetMarkupServices(services, p.m_pointer);
       // The null case answers 1 instead of 0 and leaves the holder empty, which gives the "1-"
       // half of the expected text.
       const int missing = CMarkupPtr::GetMarkupServices(none, nullptr);
       return MarkupPtrTableNum(found) + Has(services) + MarkupPtrTableNum(missing) + Has(none);
     },
     "0+1- <B>|'三月の終わり'"},
    {"GetMarkupServicesOf", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr&) {
       CComPtr<IMarkupServices> services;
       // Takes the document rather than a pointer as its source. The start pointer plays no part
       // here, so its place must come out unchanged.
       const int result = GetMarkupServicesOf(services, Doc(d));
       return MarkupPtrTableNum(result) + Has(services);
     },
     "0+ <B>|'三月の終わり'"},
    {"GetMarkupContainerOf", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr&) {
       CComPtr<IMarkupContainer> container;
       const int result = GetMarkupContainerOf(container, Doc(d));
       return MarkupPtrTableNum(result) + Has(container);
     },
     "0+ <B>|'三月の終わり'"},
    {"GetMarkupContainerOfPointer", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       CComPtr<IMarkupContainer> container, none;
       const int found = GetMarkupContainerOfPointer(container, p.m_pointer);
       // With a null pointer there is no container to give: the result is 1 and the second holder
       // stays null, the same convention as for the services.
       const int missing = GetMarkupContainerOfPointer(none, nullptr);
       return MarkupPtrTableNum(found) + Has(container) + MarkupPtrTableNum(missing) + Has(none);
     },
     "0+1- <B>|'三月の終わり'"},
    {"Create", u"b", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage d, CMarkupPtr& p) { return MarkupPtrTableNum(p.Create(Doc(d))); }, "0 ^|<HTML>"},
    {"CreateInSameDocument", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The new pointer starts out empty and takes just the document from p. The expected text
       // describes q first and then p, which has to stay inside the B element.
       CMarkupPtr q;
       const int result = q.CreateInSameDocument(p);
       return MarkupPtrTableNum(result) + " " + Around(q);  // at the start, not where the other stands
     },
     "0 ^|<HTML> <B>|'三月の終わり'"},
    {"CreateForElement", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) { return MarkupPtrTableNum(p.CreateForElement(E(d, u"li", 1))); }, "0 ^|<HTML>"},
    {"CreateForNode", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // The first child of the list item is its text, so the row covers a node that is not an
       // element. The pointer ends at the document's start, not at the node.
       CComPtr<IHTMLDOMNode> text;
       CDOMNode(static_cast<IUnknown*>(E(d, u"li"))).GetChildAt(0, &text);
       return MarkupPtrTableNum(p.CreateForNode(text));
     },
     "0 ^|<HTML>"},
    {"CreateForRangeStart", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       CComPtr<IHTMLDOMRange> range;
       CDOMNode(static_cast<IUnknown*>(E(d, u"a"))).CreateContentsRange(&range);
       return MarkupPtrTableNum(p.CreateForRangeStart(range));  // at the start, not at the range's start
     },
     "0 ^|<HTML>"},
    {"CopyFrom", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // The source stands in another element than p, so the copied position shows in the
       // description. The pointer objects are compared as well: "+" means p still has one of its
       // own after taking over the place.
       CMarkupPtr q = PlaceIn(d, u"i", 0, ELEM_ADJ_AfterBegin);
       const int result = p.CopyFrom(q);
       return MarkupPtrTableNum(result) + (p.m_pointer.p != q.m_pointer.p ? "+" : "-");
     },
     "0+ <I>|'四月の初め'"},
    // ---- Moving to containers, pointers, ranges and positions
    {"MoveTo", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveTo(PlaceIn(d, u"i", 0, ELEM_ADJ_AfterEnd))); }, "0 </I>|'にかけて桜が見ごろです。'"},
    {"MoveToContainerStart", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // There is no result to record for this move, so the row returns a fixed "-" and the check
       // rests on the place of p afterwards. Other rows that return "-" work the same way.
       p.MoveToContainerStart();
       return std::string("-");
     },
     "- ^|<HTML>"},
    {"MoveToContainerEnd", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       p.MoveToContainerEnd();
       return std::string("-");
     },
     "- </HTML>|$"},
    {"MoveToTxtRangeStart", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // createTextRange belongs to the body interface, so the body is asked for it first. The new
       // range covers the body's text and is then narrowed to the link, whose start lies inside
       // the A element, after its tag.
       CComQIPtr<IHTMLBodyElement> body(E(d, u"body"));
       CComPtr<IHTMLTxtRange> range;
       body->createTextRange(&range);
       range->moveToElementText(E(d, u"a"));
       return MarkupPtrTableNum(p.MoveToTxtRangeStart(range));
     },
     "0 <A>|'北口の地図'"},
    {"MoveToTxtRangeEnd", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       CComQIPtr<IHTMLBodyElement> body(E(d, u"body"));
       CComPtr<IHTMLTxtRange> range;
       body->createTextRange(&range);
       // Narrowing to the link makes the range end distinct from the body's end. The pointer must
       // land before the end tag of A, still inside the element.
       range->moveToElementText(E(d, u"a"));
       return MarkupPtrTableNum(p.MoveToTxtRangeEnd(range));
     },
     "0 '北口の地図'|</A>"},
    // Position 1 lies after <html>, 2 after <head>, 3 after the line break that opens HEAD.
    {"MoveToMarkupPosition", u"b", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveToMarkupPosition(2)); },
     "0 <HEAD>|'\n'"},
    {"MoveToMarkupPositionChecked", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveToMarkupPositionChecked(3)); }, "0 '\n'|<META/>"},
    {"GetMarkupPosition", u"head", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetMarkupPosition()); },
     "2 <HEAD>|'\n'"},
    {"MoveToSelectionEnd", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // Declared before the override, so it is destroyed after it: the registration cannot
       // outlast the object it points to. The view's answer is the end of BODY, far from where p
       // started.
       BodyEndView view;
       ScopedServiceOverride<IMainDesignView*> registered{g_mainDesignView, &view};
       return MarkupPtrTableNum(p.MoveToSelectionEnd(Doc(d)));
     },
     "0 '\n\n\n'|</BODY>"},
    // 8 px per character of the 16 px text: x 26 is nearest the gap after "a b".
    {"MoveToPoint", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // The item's own rectangle supplies the origin, so the row does not depend on where the
       // layout puts the list on the page.
       CComQIPtr<IHTMLElement2> item(E(d, u"li"));
       CComPtr<IHTMLRect> rect;
       item->getBoundingClientRect(&rect);
       LONG left = 0, top = 0;
       rect->get_left(&left);
       rect->get_top(&top);
       // 26 / 8 is 3.25 characters, between the gaps at 24 and 32 and nearer to 24, which is after
       // three characters. The 4 px downwards stay inside the first line of 16 px.
       p.MoveToPoint(left + 26, top + 4);
       return std::string("-");
     },
     "- 'a b'|'  c'"},
    // ---- Moving next to an element
    {"EnterElementRight", u"p", 0, ELEM_ADJ_BeforeBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.EnterElementRight()); },
     "0 <P>|'川沿いの道は、'"},
    {"MoveBeforeEndOfElementRight", u"p", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveBeforeEndOfElementRight()); }, "0 'にかけて桜が見ごろです。'|</P>"},
    {"SkipElementRight", u"p", 0, ELEM_ADJ_BeforeBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.SkipElementRight()); },
     "0 </P>|'\n'"},
    {"ExitScope", u"b", 0, ELEM_ADJ_AfterBegin, 2, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.ExitScope()); }, "0 </B>|'から'"},
    {"StepOverElementRight", u"br", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // BR has no content and shows as one unit, so stepping over it leaves the whole element on
       // the left and the following text on the right.
       p.StepOverElementRight();
       return std::string("-");
     },
     "- <BR/>|'\n休憩所は 2 か所 & 売店が 1 か所。'"},
    {"StepOverElementLeft", u"a", 0, ELEM_ADJ_AfterEnd, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The start lies after the end tag, and the pointer must pass the link's text and both its
       // tags in one step to stand before the start tag.
       p.StepOverElementLeft();
       return std::string("-");
     },
     "- '駅から歩いて\u00a0十分ほど。途中に'|<A>"},
    {"MoveBeforeBody", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The target is outside the element, so BODY must be on the right. The next two rows go
       // inside it, to its first and its last position.
       p.MoveBeforeBody();
       return std::string("-");
     },
     "- '\n'|<BODY>"},
    {"MoveToBodyStart", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       p.MoveToBodyStart();
       return std::string("-");
     },
     "- <BODY>|'\n'"},
    {"MoveToBodyEnd", u"b", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveToBodyEnd()); },
     "0 '\n\n\n'|</BODY>"},
    // ---- Comparisons and position tests
    {"IsLeftOf", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // One pointer further on and one at the same place give three answers, "100". The last 0
       // fixes the comparison as strict: equal places are not left of one another.
       CMarkupPtr later(p), same(p);
       later.MoveRight(1);
       return MarkupPtrTableNum(p.IsLeftOf(later)) + MarkupPtrTableNum(later.IsLeftOf(p)) + MarkupPtrTableNum(p.IsLeftOf(same));
     },
     "100 <B>|'三月の終わり'"},
    {"IsRightOf", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The mirror of the row above, with the operands of the first two comparisons exchanged.
       // Equal places again give 0, so both tests are 0 for pointers that coincide.
       CMarkupPtr later(p), same(p);
       later.MoveRight(1);
       return MarkupPtrTableNum(later.IsRightOf(p)) + MarkupPtrTableNum(p.IsRightOf(later)) + MarkupPtrTableNum(p.IsRightOf(same));
     },
     "100 <B>|'三月の終わり'"},
    {"IsAtOrBeforeElementStart", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // The digits "0101" are: inside B, already past its start; before I, which follows later;
       // inside the paragraph, past its start; and exactly before the start tag of B, where "at"
       // counts as true.
       const CMarkupPtr atStart = PlaceIn(d, u"b", 0, ELEM_ADJ_BeforeBegin);
       return MarkupPtrTableNum(p.IsAtOrBeforeElementStart(E(d, u"b"))) + MarkupPtrTableNum(p.IsAtOrBeforeElementStart(E(d, u"i"))) +
              MarkupPtrTableNum(p.IsAtOrBeforeElementStart(E(d, u"p"))) + MarkupPtrTableNum(atStart.IsAtOrBeforeElementStart(E(d, u"b")));
     },
     "0101 <B>|'三月の終わり'"},
    {"IsAtOrAfterElementEnd", u"i", 0, ELEM_ADJ_BeforeEnd, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       const CMarkupPtr atEnd = PlaceIn(d, u"i", 0, ELEM_ADJ_AfterEnd);
       return MarkupPtrTableNum(p.IsAtOrAfterElementEnd(E(d, u"b"))) + MarkupPtrTableNum(p.IsAtOrAfterElementEnd(E(d, u"i"))) +
              MarkupPtrTableNum(p.IsAtOrAfterElementEnd(E(d, u"p"))) + MarkupPtrTableNum(atEnd.IsAtOrAfterElementEnd(E(d, u"i")));
     },
     "1001 '四月の初め'|</I>"},
    {"IsWithinElement", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       return MarkupPtrTableNum(p.IsWithinElement(E(d, u"b"))) + MarkupPtrTableNum(p.IsWithinElement(E(d, u"p"))) + MarkupPtrTableNum(p.IsWithinElement(E(d, u"i")));
     },
     "110 <B>|'三月の終わり'"},
    {"IsElementRightBefore", u"b", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // Both arguments lie to the right of B. Right at its end the answer is 0, one character
       // further it is 1, so the element has to end strictly before the other pointer.
       return MarkupPtrTableNum(p.IsElementRightBefore(PlaceIn(d, u"b", 0, ELEM_ADJ_AfterEnd))) +
              MarkupPtrTableNum(p.IsElementRightBefore(PlaceIn(d, u"b", 0, ELEM_ADJ_AfterEnd, 1)));
     },
     "01 '川沿いの道は、'|<B>"},
    {"IsInBody", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) { return MarkupPtrTableNum(p.IsInBody()) + MarkupPtrTableNum(PlaceIn(d, u"head", 0, ELEM_ADJ_AfterBegin).IsInBody()); },
     "10 <B>|'三月の終わり'"},
    // ---- Style at the pointer
    {"GetComputedStyle", u"h1", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // Reads the weight at any pointer, so that the heading's 700 and the list item's 400 come
       // from the same code and differ only by place.
       auto weight = [](const CMarkupPtr& at) {
         CComPtr<IHTMLComputedStyle> style;
         at.GetComputedStyle(&style);
         LONG value = 0;
         // Without a style the value stays 0, which matches neither expected weight. The row then
         // fails on the comparison instead of calling through a null pointer.
         if (style) style->get_fontWeight(&value);
         return MarkupPtrTableNum(value);
       };
       return weight(p) + " " + weight(PlaceIn(d, u"li", 0, ELEM_ADJ_AfterBegin));
     },
     "700 400 <H1>|'春の散歩道'"},
    {"GetFontSizePt", u"h1", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetFontSizePt()) + " " + MarkupPtrTableNum(PlaceIn(d, u"li", 0, ELEM_ADJ_AfterBegin).GetFontSizePt()); },
     "24 12 <H1>|'春の散歩道'"},
    // ---- Peeks and the design view
    {"GetElementRight", u"b", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // Two holders keep the cases apart: before the start tag of B the peek finds B, while
       // inside B it meets text and must leave the holder null.
       CComPtr<IHTMLElement> right, none;
       const int result = p.GetElementRight(&right);
       // The result of this call is not recorded; the "-" at the end of the answer comes from the
       // holder alone. The pointer is a temporary, so p cannot be disturbed by it.
       PlaceIn(d, u"b", 0, ELEM_ADJ_AfterBegin).GetElementRight(&none);
       return MarkupPtrTableNum(result) + U8(CElementPtr(right.p).GetTagName()) + Has(none);
     },
     "0B- '川沿いの道は、'|<B>"},
    {"GetElementLeft", u"b", 0, ELEM_ADJ_AfterEnd, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The peek looks at what ends right before the pointer, here B. The description still has
       // the end tag on the left, so looking must not move p.
       CComPtr<IHTMLElement> left;
       const int result = p.GetElementLeft(&left);
       return MarkupPtrTableNum(result) + U8(CElementPtr(left.p).GetTagName());
     },
     "0B </B>|'から'"},
    {"GetMainDesignView", u"b", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr&) {
       // Comparing with the address of the local view shows that the registered object itself
       // comes back.
       BodyEndView view;
       ScopedServiceOverride<IMainDesignView*> registered{g_mainDesignView, &view};
       return MarkupPtrTableNum(CMarkupPtr::GetMainDesignView() == &view);
     },
     "1 <B>|'三月の終わり'"},
    // ---- Lengths in source characters. The link is written
    // <a href="map.html#north" title="地図 > 北口">北口の地図</a>: 50 characters, 46 without
    // blanks; its start tag ends at the ">" after the title, not at the one inside it.
    {"GetVisibleLengthRight", u"a", 0, ELEM_ADJ_BeforeBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetVisibleLengthRight()); },
     "46 '駅から歩いて\u00a0十分ほど。途中に'|<A>"},
    {"GetStartTagVisibleLengthRight", u"a", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetStartTagVisibleLengthRight()); }, "37 '駅から歩いて\u00a0十分ほど。途中に'|<A>"},
    {"GetEndTagVisibleLengthOfScope", u"a", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetEndTagVisibleLengthOfScope()); }, "4 <A>|'北口の地図'"},
    {"GetOuterLengthRight", u"a", 0, ELEM_ADJ_BeforeBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetOuterLengthRight()); },
     "50 '駅から歩いて\u00a0十分ほど。途中に'|<A>"},
    {"GetStartTagLengthRight", u"a", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetStartTagLengthRight()); }, "41 '駅から歩いて\u00a0十分ほど。途中に'|<A>"},
    {"GetEndTagLengthOfScope", u"li", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetEndTagLengthOfScope()); },
     "5 <LI>|'a b  c'"},
    {"GetStartTagLengthOf", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr&) { return MarkupPtrTableNum(GetStartTagLengthOf(E(d, u"h1"))) + " " + MarkupPtrTableNum(GetStartTagLengthOf(E(d, u"br"))); },
     "18 4 <LI>|'a b  c'"},
    {"GetEndTagLengthOf", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr&) { return MarkupPtrTableNum(GetEndTagLengthOf(E(d, u"h1"))) + " " + MarkupPtrTableNum(GetEndTagLengthOf(E(d, u"strong"))); },
     "5 9 <LI>|'a b  c'"},
    {"FindStartTagEnd", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr&) { return MarkupPtrTableNum(FindStartTagEnd(u"<p title='a>b'>x</p>")) + " " + MarkupPtrTableNum(FindStartTagEnd(u"<p")); },
     "14 -1 <LI>|'a b  c'"},
    {"FindEndTagStart", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr&) { return MarkupPtrTableNum(FindEndTagStart(u"<p>x</p>")) + " " + MarkupPtrTableNum(FindEndTagStart(u"<p>x</p> ")); },
     "4 -1 <LI>|'a b  c'"},
    {"GetHtmlStartTagLength", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetHtmlStartTagLength()); }, "16 <LI>|'a b  c'"},
    {"GetBodyStartTagLength", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetBodyStartTagLength()); }, "37 <LI>|'a b  c'"},
    // HEAD without its line breaks, "&amp;" in the title counted as one.
    {"GetHeadLength", u"li", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.GetHeadLength()); },
     "217 <LI>|'a b  c'"},
    {"CountNonBlankRight", u"p", 1, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.CountNonBlankRight()); },
     "14 <P>|'駅から歩いて\u00a0十分ほど。途中に'"},
    {"CountNonBlank", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr&) { return MarkupPtrTableNum(CMarkupPtr::CountNonBlank(u"a b\u00a0c\t")); }, "3 <LI>|'a b  c'"},
    {"GetCleanOuterHtmlRight", u"li", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) { return U8(p.GetCleanOuterHtmlRight()); }, "<li>abc</li> '\n  '|<LI>"},
    // <li>abc</li> without blanks: the start tag ends at 3, the end tag starts at 7, 12 in all.
    {"LocateVisibleCountRight", u"li", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The four digits name the part a count falls in: 3 is still in the start tag (1), 4 is in
       // the content (2), 12 is the last count of the end tag (3) and 13 lies beyond the element
       // (4).
       std::string where;
       for (int count : {3, 4, 12, 13}) where += MarkupPtrTableNum(p.LocateVisibleCountRight(count));
       return where;
     },
     "1234 '\n  '|<LI>"},
    // <li>a b  c</li>: the start tag ends at 3, the end tag starts at 10.
    {"LocateCountRight", u"li", 0, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The two blanks more in the content move the end tag to 10, and that count still answers
       // 2. One further, 11, answers 4.
       std::string where;
       for (int count : {3, 10, 11}) where += MarkupPtrTableNum(p.LocateCountRight(count));
       return where;
     },
     "124 '\n  '|<LI>"},
    // ---- Counting and moving by source characters
    {"CountCharsTo", u"ul", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) {
       // Starting from 99 makes an output that was never written visible. The count is 6, four for
       // the start tag and one each for a and b. The walk moves p itself, which ends after the
       // trailing blank, whereas MoveForwardChars(6) in the next row stops before that blank.
       unsigned blanks = 99;
       const int count = p.CountCharsTo(PlaceIn(d, u"li", 0, ELEM_ADJ_AfterBegin, 4), blanks, 0);
       return MarkupPtrTableNum(count) + " " + MarkupPtrTableNum(blanks);  // <li> and "a", "b"; one blank after the b
     },
     "6 1 'a b '|' c'"},
    {"MoveForwardChars", u"ul", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveForwardChars(6)); },
     "0 'a b'|'  c'"},
    {"CountToNextElement", u"li", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.CountToNextElement(0)); },
     "8 '\n  '|<LI>"},
    {"AdvanceToNextElement", u"li", 1, ELEM_ADJ_BeforeBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The 4 counted here are the characters of the list item's start tag, after which EM
       // begins. The two rows that follow count blanks as well: 6 for the text, 5 for the end tag,
       // 3 for line break and indent and 4 for the next start tag make 18, and without that last
       // tag 14.
       int count = 0;
       const int result = p.AdvanceToNextElement(count);
       return MarkupPtrTableNum(result) + " " + MarkupPtrTableNum(count);
     },
     "0 4 <LI>|<EM>"},
    {"CountAllCharsTo", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage d, CMarkupPtr& p) { return MarkupPtrTableNum(p.CountAllCharsTo(PlaceIn(d, u"li", 1, ELEM_ADJ_AfterBegin), 0)); }, "18 <LI>|<EM>"},
    {"MoveForwardAllChars", u"li", 0, ELEM_ADJ_AfterBegin, 0, [](MarkupPtrTablePage, CMarkupPtr& p) { return MarkupPtrTableNum(p.MoveForwardAllChars(14)); },
     "0 '\n  '|<LI>"},
    // The source offset right after <body ...>: HEAD (217), <html lang="ja"> (16), the body's start tag (37).
    {"MoveToSourceOffset", u"li", 0, ELEM_ADJ_AfterBegin, 0,
     [](MarkupPtrTablePage, CMarkupPtr& p) {
       // The sum is 270. Its three parts are the numbers expected by the rows GetHeadLength,
       // GetHtmlStartTagLength and GetBodyStartTagLength, so a change to the head or to these tags
       // in article.html has to be carried into all four rows.
       p.MoveToSourceOffset(217 + 16 + 37);
       return std::string("-");
     },
     "- <BODY>|'\n'"},
};

// Runs the table in order and goes on after a mismatch, since EXPECT_EQ does not leave the loop.
// One run therefore reports all rows that disagree.
TEST(MarkupPtr, EveryOperationOnAPage) {
  for (const PointerRow& row : kPointerRows) {
    // Loaded anew for each row, so nothing one operation does to the page or its layout can reach
    // the next row.
    auto doc = LoadLaidOutFixture("article.html");
    CMarkupPtr p = PlaceIn(doc, row.tag, row.index, row.edge, row.chars);
    // Kept in a statement of its own because run moves p. Inside one expression with Around(p) the
    // compiler could describe the pointer before the operation had taken place.
    const std::string answer = row.run(doc, p);
    EXPECT_EQ(answer + " " + Around(p), row.expected) << row.operation;
  }
}

}  // namespace
