// Where an element lies and how large it is, which element lies under a point, scrolling
// the page and its scrolling containers so that an element or a rectangle is centred,
// markup pointers against an element's extent, and the element's place in its document.
// Rectangles of elements are inclusive (right = left + width - 1) and in view coordinates:
// the client area of the window that shows the page, scroll positions taken off.
#include <algorithm>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/ElementViewServices.h"
#include "element/EngineCom.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

using engine_com::AllOf;
using engine_com::ChildNodeAt;
using engine_com::ChildNodesOf;
using engine_com::CollectionElement;
using engine_com::CollectionLength;
using engine_com::ParentElementOf;
using engine_com::SameObject;
using engine_com::VariantToText;

namespace {

// Lets the many LONG getters be read in a single expression. A null element gives 0, so the sums
// built from these values need no checks of their own.
LONG Read(IHTMLElement* element, HRESULT (IHTMLElement::*getter)(LONG*)) {
  LONG value = 0;
  if (element) (element->*getter)(&value);
  return value;
}

// All four edges belong to the rectangle, matching the inclusive rectangles used here: with left
// 10 and a width of 5, right is 14, so x = 14 is inside and x = 15 is not.
bool Inside(const RECT& rect, int x, int y) {
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

// A new pointer of the element's document at one edge of the element.
CComPtr<IMarkupPointer> PointerAt(const CElementPtr& element, ELEMENT_ADJACENCY edge) {
  CComPtr<IHTMLDocument2> document;
  element.GetDocument(&document);
  CComQIPtr<IMarkupServices> services(document.p);
  CComPtr<IMarkupPointer> pointer;
  // Any failure yields null, and the callers treat a missing pointer as a test that does not hold.
  if (!services || FAILED(services->CreateMarkupPointer(&pointer)) || !pointer) return nullptr;
  if (FAILED(pointer->MoveAdjacentToElement(element.m_element, edge))) return nullptr;
  return pointer;
}

using Compare = HRESULT (IMarkupPointer::*)(IMarkupPointer*, BOOL*);

// A missing pointer or a failed comparison counts as FALSE, so an error is never taken for a
// match.
BOOL Holds(IMarkupPointer* a, Compare test, IMarkupPointer* b) {
  BOOL result = FALSE;
  if (!a || !b || FAILED((a->*test)(b, &result))) return FALSE;
  return result ? TRUE : FALSE;
}

// Both comparisons against the extent's edges; the second only when the first holds.
BOOL AgainstExtent(const CElementPtr& element, IMarkupPointer* first, Compare beginTest,
                   IMarkupPointer* second, Compare endTest, bool pointersFirst) {
  if (element.IsEmpty() || !first || !second) return FALSE;
  CComPtr<IMarkupPointer> begin = PointerAt(element, ELEM_ADJ_BeforeBegin);
  CComPtr<IMarkupPointer> end = PointerAt(element, ELEM_ADJ_AfterEnd);
  if (!begin || !end) return FALSE;
  // pointersFirst settles which side is the subject of the tests. Here the given pointers are
  // compared with the edges, as in "first is left of begin"; below, the edges are compared with
  // the pointers. Swapping the two reverses the meaning of the tests passed in.
  if (pointersFirst) return Holds(first, beginTest, begin) && Holds(second, endTest, end);
  return Holds(begin, beginTest, first) && Holds(end, endTest, second);
}

// A DOM range selecting the node, made in the element's document.
CComPtr<IHTMLDOMRange> RangeSelecting(const CElementPtr& element, IUnknown* node) {
  // The document comes from the element even when another node is to be selected, so both ranges
  // of a comparison are made by the same document.
  CComPtr<IHTMLDocument2> document;
  element.GetDocument(&document);
  CComQIPtr<IDocumentRange> ranges(document.p);
  CComPtr<IHTMLDOMRange> range;
  CComQIPtr<IDispatch> target(node);
  if (!ranges || !target || FAILED(ranges->createRange(&range)) || !range) return nullptr;
  if (FAILED(range->selectNode(target))) return nullptr;
  return range;
}

}  // namespace

// ---- Geometry ---------------------------------------------------------------------------------

void CElementPtr::GetOffsetRect(RECT& rect) const {
  // Relative to the offset parent, not to the view; GetPageRect adds the rest. An offsetLeft of 10
  // and a width of 100 give right = 109. A width of 0 gives right = left - 1, a rectangle that
  // contains no point.
  rect = RECT{0, 0, 0, 0};
  if (!m_element) return;
  const LONG left = Read(m_element, &IHTMLElement::get_offsetLeft);
  const LONG top = Read(m_element, &IHTMLElement::get_offsetTop);
  rect.left = left;
  rect.top = top;
  rect.right = left + Read(m_element, &IHTMLElement::get_offsetWidth) - 1;
  rect.bottom = top + Read(m_element, &IHTMLElement::get_offsetHeight) - 1;
}

void CElementPtr::GetRect(RECT& rect) const {
  rect = RECT{0, 0, 0, 0};
  if (m_element) GetPageRect(rect);
}

void CElementPtr::GetPageRect(RECT& rect) const {
  rect = RECT{0, 0, 0, 0};
  if (!m_element) return;
  GetOffsetRect(rect);
  int dx = 0;
  int dy = 0;
  GetPageOffset(dx, dy);
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

// Sums up what lies between the element's offset parent and the view; the element's own offset is
// not part of it. Each ancestor adds its offset and border and takes off its scroll position:
// offsetLeft 20, clientLeft 2 and scrollLeft 50 contribute -28. Without an element, dx and dy are
// not written.
void CElementPtr::GetPageOffset(int& dx, int& dy) const {
  if (!m_element) return;
  dx = 0;
  dy = 0;
  CComPtr<IHTMLElement> parent;
  GetOffsetParent(&parent);
  while (parent) {
    dx += Read(parent, &IHTMLElement::get_offsetLeft) + Read(parent, &IHTMLElement::get_clientLeft) -
          Read(parent, &IHTMLElement::get_scrollLeft);
    dy += Read(parent, &IHTMLElement::get_offsetTop) + Read(parent, &IHTMLElement::get_clientTop) -
          Read(parent, &IHTMLElement::get_scrollTop);
    CComPtr<IHTMLElement> next;
    // Uses this class's own step and not the engine's offsetParent, so that the chain passes from
    // BODY to HTML.
    CElementPtr(parent).GetOffsetParent(&next);
    parent = next;
  }
}

// The caller owns the reference returned. A null result marks the end of the chain, and the loops
// in GetPageOffset and ScrollAncestorsToShow rely on it to finish.
void CElementPtr::GetOffsetParent(IHTMLElement** parent) const {
  if (!parent) return;
  *parent = nullptr;
  if (!m_element) return;
  // BODY's offset parent is null; the chain goes on to HTML so that the document's own
  // scroll position is taken off.
  if (GetTagName().CompareNoCase(u"BODY") == 0)
    m_element->get_parentElement(parent);
  else
    m_element->get_offsetParent(parent);
}

// Converts a rectangle from view coordinates to ones measured from the element's top left corner,
// in place. If the element starts at x = 30, a rectangle from 50 to 80 becomes 20 to 50. Its size
// does not change.
void CElementPtr::GetRectWithin(RECT& rect) const {
  if (!m_element) return;
  RECT own;
  GetRect(own);
  rect.left -= own.left;
  rect.right -= own.left;
  rect.top -= own.top;
  rect.bottom -= own.top;
}

// Passes on the engine's own values. Unlike in GetOffsetRect, nothing is taken off right and
// bottom, so the two kinds of rectangle should not be mixed in one calculation.
void CElementPtr::GetBoundingClientRect(RECT& rect) const {
  rect = RECT{0, 0, 0, 0};
  if (!m_element) return;
  CComPtr<IHTMLRect> bounds;
  m_element->getBoundingClientRect(&bounds);
  if (!bounds) return;
  LONG value = 0;
  bounds->get_left(&value);
  rect.left = value;
  bounds->get_top(&value);
  rect.top = value;
  bounds->get_right(&value);
  rect.right = value;
  bounds->get_bottom(&value);
  rect.bottom = value;
}

namespace {

// The length in force when it starts with a number, else the laid-out size in pixels.
CString& SizeText(const CElementPtr& element, LPCWSTR property, bool height, CString& text) {
  text.Empty();
  if (element.IsEmpty()) return text;
  CString value;
  element.GetStyleValue(property, value);
  // A value such as "auto" has no number, and the measured size is used in its place. A value with
  // a number is returned as it stands, so despite the method names its unit need not be px.
  if (CHtmlStr(value.GetString()).HasNumber()) {
    text = value;
    return text;
  }
  RECT rect;
  element.GetOffsetRect(rect);
  // The 1 is added back because the rectangle is inclusive: left 10 and right 109 make 100px.
  text.Format(u"%dpx", static_cast<int>(height ? rect.bottom - rect.top + 1 : rect.right - rect.left + 1));
  return text;
}

}  // namespace

CString& CElementPtr::GetHeightPx(CString& text) const { return SizeText(*this, u"height", true, text); }

CString& CElementPtr::GetWidthPx(CString& text) const { return SizeText(*this, u"width", false, text); }

// ---- Hit tests --------------------------------------------------------------------------------

BOOL CElementPtr::ContainsPoint(POINT point) const {
  if (!m_element) return FALSE;
  RECT rect;
  GetRect(rect);
  return Inside(rect, point.x, point.y) ? TRUE : FALSE;
}

// The edge is a band three pixels deep on the inner side of each border. For left 10 and right
// 109, x counts from 10 to 12 and from 107 to 109. In an element up to six pixels wide or high,
// every point inside is on the edge.
BOOL CElementPtr::IsPointOnEdge(POINT point) const {
  if (!m_element) return FALSE;
  RECT r;
  GetRect(r);
  const int x = point.x;
  const int y = point.y;
  const bool rows = r.top <= y && y <= r.bottom;
  const bool columns = r.left <= x && x <= r.right;
  if (rows && r.left <= x && x <= r.left + 2) return TRUE;
  if (rows && r.right - 2 <= x && x <= r.right) return TRUE;
  if (columns && r.top <= y && y <= r.top + 2) return TRUE;
  if (columns && r.bottom - 2 <= y && y <= r.bottom) return TRUE;
  return FALSE;
}

// The first search follows the nesting and gives up on a branch whose element misses the point.
// The second tests each element by itself, so it can still find one that is laid out outside its
// ancestors' rectangles.
void CElementPtr::ElementFromPoint(POINT point, CElementPtr& found) const {
  FindDeepestAtPoint(point, found);
  if (found.IsEmpty()) FindSmallestAtPoint(point, found);
}

void CElementPtr::FindDeepestAtPoint(POINT point, CElementPtr& found) const {
  found.m_element = nullptr;
  if (!m_element) return;
  RECT rect;
  GetRect(rect);
  const bool body = GetTagName().CompareNoCase(u"body") == 0;
  // The point is tested two pixels further in, so that a point on the very edge of a
  // nested element's border still finds the element.
  if (!Inside(rect, point.x + 2, point.y + 2) && !body) return;
  CComQIPtr<IHTMLDOMNode> node(m_element.p);
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(node);
  if (!children) return;
  LONG length = 0;
  children->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> childNode = ChildNodeAt(children, i);
    CComQIPtr<IHTMLElement> child(childNode.p);
    if (!child) continue;
    CElementPtr result;
    CElementPtr(child.p).FindDeepestAtPoint(point, result);
    // The first child in document order with a hit wins. Where siblings overlap, the later one is
    // not considered, whichever is drawn on top.
    if (!result.IsEmpty()) {
      found.m_element = result.m_element;
      return;
    }
  }
  // BODY is not reported as a hit. The empty result makes ElementFromPoint go on to the search by
  // area.
  if (!body) found.m_element = m_element;
}

void CElementPtr::FindSmallestAtPoint(POINT point, CElementPtr& found) const {
  found.m_element = nullptr;
  CComPtr<IHTMLElementCollection> all = AllOf(m_element);
  if (!all) return;
  const LONG length = CollectionLength(all);
  long long best = 0;
  for (LONG i = 0; i < length; ++i) {
    CElementPtr element(CollectionElement(all, i));
    if (element.IsEmpty()) continue;
    RECT rect;
    element.GetRect(rect);
    if (!Inside(rect, point.x + 2, point.y + 2)) continue;
    // Widened before multiplying so that large pages cannot overflow. The sides are each one less
    // than the real size, which matters little as the value is only compared with others of its
    // kind.
    const long long area = static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
    // The test for an empty result lets the first hit in, since best starts at 0. The strict
    // comparison keeps the earlier element when two areas are equal.
    if (found.IsEmpty() || area < best) {
      found.m_element = element.m_element;
      best = area;
    }
  }
}

// Tests the point as given, without the two pixel shift of the other searches. The out pointer may
// be null when only the answer matters; otherwise the caller must release the element.
BOOL CElementPtr::FindDescendantAtPoint(LPCWSTR tag, int x, int y, IHTMLElement** found) const {
  if (found) *found = nullptr;
  const int count = GetChildCount();
  for (int i = 0; i < count; ++i) {
    CElementPtr child;
    GetChild(i, child);
    if (child.IsEmpty()) continue;
    RECT rect;
    child.GetRect(rect);
    if (child.GetTagName().CompareNoCase(tag ? tag : u"") == 0 && Inside(rect, x, y)) {
      if (found) {
        *found = child.m_element;
        (*found)->AddRef();
      }
      return TRUE;
    }
    // Descends even when the child itself misses the point or has another tag, because a
    // descendant can lie outside its parent's rectangle. A matching child is returned before
    // anything below it.
    if (child.FindDescendantAtPoint(tag, x, y, found)) return TRUE;
  }
  return FALSE;
}

// ---- Scrolling --------------------------------------------------------------------------------

void CElementPtr::ScrollIntoView() const {
  if (!m_element) return;
  // The box to show is the whole element, measured from its own corner, hence 0, 0 and its full
  // size.
  int x = 0;
  int y = 0;
  int w = Read(m_element, &IHTMLElement::get_offsetWidth);
  int h = Read(m_element, &IHTMLElement::get_offsetHeight);
  ScrollAncestorsToShow(x, y, w, h);
}

void CElementPtr::ScrollRectIntoView(RECT rect) const {
  if (!m_element) return;
  // The scrolling code expects coordinates relative to the element, while the rectangle arrives in
  // view coordinates. It is passed by value, so the caller's copy stays as it was.
  GetRectWithin(rect);
  int x = rect.left;
  int y = rect.top;
  int w = rect.right - rect.left;
  int h = rect.bottom - rect.top;
  ScrollAncestorsToShow(x, y, w, h);
}

// Works outwards one offset parent at a time. Each step scrolls that container and rewrites x and
// y relative to it, which is just what the next step needs as input. The loop ends when no
// container is left.
void CElementPtr::ScrollAncestorsToShow(int& x, int& y, int& w, int& h) const {
  CElementPtr current(m_element);
  while (!current.IsEmpty()) {
    CComPtr<IHTMLElement> container;
    current.ScrollContainerToShow(&container, x, y, w, h);
    current = CElementPtr(container);
  }
}

// Centres the box in the element's offset parent as far as its scroll range allows. On entry x and
// y are measured from this element, on return from the container. The container is returned with a
// reference for the caller to release, or null at the end of the chain.
void CElementPtr::ScrollContainerToShow(IHTMLElement** container, int& x, int& y, int& w, int& h) const {
  if (!container) return;
  *container = nullptr;
  GetOffsetParent(container);
  IHTMLElement* c = *container;
  if (!c) return;
  const int cl = Read(c, &IHTMLElement::get_clientLeft);
  const int ct = Read(c, &IHTMLElement::get_clientTop);
  const int cw = Read(c, &IHTMLElement::get_clientWidth);
  const int ch = Read(c, &IHTMLElement::get_clientHeight);
  const int sw = Read(c, &IHTMLElement::get_scrollWidth);
  const int sh = Read(c, &IHTMLElement::get_scrollHeight);
  const int X = x + Read(m_element, &IHTMLElement::get_offsetLeft);
  const int Y = y + Read(m_element, &IHTMLElement::get_offsetTop);
  // The middle of the box is brought to the middle of the visible area. With X = 500, w = 100 and
  // cw = 300 this gives 500 + 50 - 150 = 400, and the box then lies from 100 to 200 in the 300
  // visible pixels.
  int sl = X + w / 2 - cw / 2;
  int st = Y + h / 2 - ch / 2;
  // The upper limit is applied before the lower one. When the content is narrower than the visible
  // area, sw - cw is negative, and the check for 0 that follows corrects it.
  sl = std::min(sl, sw - cw);
  if (sl < 0) sl = 0;
  st = std::min(st, sh - ch);
  if (st < 0) st = 0;
  c->put_scrollLeft(sl);
  c->put_scrollTop(st);
  // Takes off the new scroll position and adds the container's border, so the result counts from
  // its outer corner. The next step adds the container's own offset to that.
  x = X + cl - sl;
  y = Y + ct - st;
}

int CElementPtr::GetScrollLeft() const { return Read(m_element, &IHTMLElement::get_scrollLeft); }

int CElementPtr::GetScrollTop() const { return Read(m_element, &IHTMLElement::get_scrollTop); }

// The step is relative to the current position; a negative one scrolls back.
void CElementPtr::ScrollLeftBy(int step) const {
  if (m_element) m_element->put_scrollLeft(step + GetScrollLeft());
}

void CElementPtr::ScrollTopBy(int step) const {
  if (m_element) m_element->put_scrollTop(step + GetScrollTop());
}

// ---- Markup pointers against the element's extent ---------------------------------------------

BOOL CElementPtr::ContainsPointer(IMarkupPointer* pointer) const {
  // Strict at both ends: a pointer exactly before the start tag or exactly after the end tag is
  // not contained.
  return AgainstExtent(*this, pointer, &IMarkupPointer::IsLeftOf, pointer, &IMarkupPointer::IsRightOf, false);
}

BOOL CElementPtr::ContainsPointerIncl(IMarkupPointer* pointer) const {
  // Here a pointer directly before the element counts as contained, while one directly after it
  // still does not.
  return AgainstExtent(*this, pointer, &IMarkupPointer::IsLeftOfOrEqualTo, pointer, &IMarkupPointer::IsRightOf,
                       false);
}

BOOL CElementPtr::IsEnclosedByPointers(IMarkupPointer* first, IMarkupPointer* second) const {
  // The pointers may coincide with the element's edges. They have to be passed in document order,
  // as first is tested against the start and second against the end.
  return AgainstExtent(*this, first, &IMarkupPointer::IsLeftOfOrEqualTo, second,
                       &IMarkupPointer::IsRightOfOrEqualTo, true);
}

// ---- The element in its document --------------------------------------------------------------

void CElementPtr::SelectElement() const {
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  if (!document) return;
  // Both pointers stand outside the element, so the selection takes in the element itself along
  // with its content.
  CComPtr<IMarkupPointer> begin = PointerAt(*this, ELEM_ADJ_BeforeBegin);
  CComPtr<IMarkupPointer> end = PointerAt(*this, ELEM_ADJ_AfterEnd);
  IDesignViewSelection* selection = g_designViewSelection.Get();
  if (begin && end && selection) selection->SelectMarkupRange(document, begin, end);
}

BOOL CElementPtr::IsBodyElement() const {
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLElement> body;
  if (document) document->get_body(&body);
  if (!body) return FALSE;
  // Compares object identity, not the tag name, so the element has to be the very body of its
  // document.
  return SameObject(body, m_element) ? TRUE : FALSE;
}

// Both nodes are turned into ranges and their starts compared. An ancestor starts before its
// descendants and therefore counts as preceding them; the element compared with itself gives 0 and
// so FALSE. A detached element answers FALSE at once.
BOOL CElementPtr::IsPrecededBy(IUnknown* other) const {
  if (!m_element || IsDetached()) return FALSE;
  CComPtr<IHTMLDOMRange> own = RangeSelecting(*this, m_element);
  CComPtr<IHTMLDOMRange> theirs = RangeSelecting(*this, other);
  if (!own || !theirs) return FALSE;
  LONG order = 0;
  // Called on the other node's range, so -1 means that the other one starts first. Exchanging the
  // two ranges would reverse the answer.
  if (FAILED(theirs->compareBoundaryPoints(START_TO_START, own, &order))) return FALSE;
  return order == -1 ? TRUE : FALSE;
}

BOOL CElementPtr::IsReadyStateComplete() const {
  if (!m_element) return FALSE;
  CComVariant state;
  m_element->get_readyState(&state);
  return VariantToText(state).CompareNoCase(u"complete") == 0 ? TRUE : FALSE;
}

// The element and its whole subtree must be complete. The recursion stops at the first element
// that is not, so the full walk is made only for a loaded subtree.
BOOL CElementPtr::IsLoadComplete() const {
  if (!IsReadyStateComplete()) return FALSE;
  CElementPtrA children;
  GetChildren(children);
  for (INT_PTR i = 0; i < children.GetSize(); ++i)
    if (!children[i].IsLoadComplete()) return FALSE;
  return TRUE;
}

void CElementPtr::ShowTagPath() const {
  if (!m_element) return;
  CStrArray names;
  GetAncestorTagNames(names);
  CString path;
  // Keeps the order of the list, which DumpTagPath relies on as running from the inside out.
  // Unlike there, the first entry and the html and body names are kept.
  for (INT_PTR i = 0; i < names.GetSize(); ++i) path += u"<" + names[i] + u">";
  if (IMainFrameStatusBar* bar = g_mainFrameStatusBar.Get()) bar->SetStatusText(1, path.GetString());
}
