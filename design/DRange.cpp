// DRange: creation on the right document, boundaries, comparison and queries.
#include "design/DRange.h"

#include <algorithm>
#include <vector>

#include "foundation/IPageViews.h"
#include "design/DRangeA.h"
#include "document/DOMNodeA.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Node.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/engine/positions/DomRange.h"
#include "platform/mfc/HtmlView.h"
#include "text/HtmlStr.h"

namespace {

// The element that holds a container: the container itself when it is an element, else
// its parent element.
void ElementNodeOf(IHTMLDOMNode* container, IHTMLDOMNode** out) {
  *out = nullptr;
  // The callers make sure that `out` is not null; an empty result simply leaves it null.
  if (!container) return;
  CElementPtr element;
  CDOMNode(static_cast<IUnknown*>(container)).ToElement(element);
  if (element.IsEmpty()) return;
  // The caller receives a reference of its own and has to release it.
  element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(out));
}

// The child of an element container at an index; null for a text container or out of range.
void ChildOfElementAt(IHTMLDOMNode* container, LONG index, IHTMLDOMNode** out) {
  *out = nullptr;
  CDOMNode node(static_cast<IUnknown*>(container));
  // An offset in a text node counts characters, not children, so text containers give no child.
  if (node.IsEmpty() || !node.IsElement() || index < 0) return;
  if (index >= node.GetChildCount()) return;
  node.GetChildAt(index, out);
}

}  // namespace

// ---- DPoint ----------------------------------------------------------------------------------

bool DPoint::Equals(const DPoint& other) const {
  // Compares the notation, not the visual place: the end of a text node and the position just
  // after that node in its parent count as different points.
  return engine_com::SameObject(container, other.container) && offset == other.offset;
}

bool DPoint::IsAfter(const DPoint& other) const {
  // Offsets can be compared directly only inside one container; for different containers the order
  // of the nodes decides and the offsets play no part.
  if (engine_com::SameObject(container, other.container)) return offset > other.offset;
  return container.IsAfter(other.container) != 0;
}

void DPoint::CreateCollapsedRange(IHTMLDOMRange** out) const {
  if (!out) return;
  *out = nullptr;
  // Without a container there is no document to create the range on, so the result stays null.
  if (container.IsEmpty()) return;
  DRange range;
  range.CreateForNode(container);
  if (range.IsEmpty()) return;
  range.SetStart(*this);
  // A new range has its own end, so it is collapsed onto the start just set. Detach then hands the
  // reference to the caller.
  range.Collapse(true);
  *out = range.m_range.Detach();
}

void DPoint::CreateRangeTo(const DPoint& end, IHTMLDOMRange** out) const {
  CreateCollapsedRange(out);
  // The temporary wrapper refers to the same range object, so setting the end on it changes the
  // range the caller gets.
  if (out && *out) DRange(static_cast<IUnknown*>(*out)).SetEnd(end);
}

// ---- Construction ------------------------------------------------------------------------------

DRange::DRange(IUnknown* object) { *this = object; }

// Shares the range object instead of copying it: moving a boundary through one wrapper shows in
// the other. Null, or an object that is not a DOM range, leaves this wrapper empty. Clone gives an
// independent range.
DRange& DRange::operator=(IUnknown* object) {
  CComPtr<IHTMLDOMRange> range;
  if (object) object->QueryInterface(IID_IHTMLDOMRange, reinterpret_cast<void**>(&range));
  m_range = range;
  return *this;
}

DRange DRange::Clone() const {
  DRange clone;
  if (m_range) m_range->cloneRange(&clone.m_range);
  return clone;
}

void DRange::CreateForDocument(IHTMLDocument2* document) {
  // The old range goes first, so a failure leaves the wrapper empty instead of holding a range
  // from another document.
  m_range.Release();
  if (!document) return;
  CDocHelper helper;
  // The helper takes over one reference when it attaches, so one is added here and the caller's
  // own stays untouched.
  document->AddRef();
  helper.Attach(document);
  helper.CreateRange(&m_range);
}

void DRange::CreateForElement(IHTMLElement* element) {
  m_range.Release();
  if (!element) return;
  CComPtr<IHTMLDocument2> document;
  CElementPtr(element).GetDocument(&document);
  CreateForDocument(document);
}

void DRange::CreateForNode(IHTMLDOMNode* node) {
  m_range.Release();
  if (!node) return;
  CDocHelper document;
  // Goes through the owner document because a range can be created there alone, and the node may
  // belong to a page other than the current one.
  CDOMNode(static_cast<IUnknown*>(node)).GetOwnerDocument(document);
  if (!document.IsEmpty()) document.CreateRange(&m_range);
}

void DRange::CreateForPointer(IMarkupPointer* pointer) {
  m_range.Release();
  if (!pointer) return;
  CComPtr<IHTMLDocument2> document;
  // A markup pointer that yields no document ends in an empty range, since CreateForDocument
  // accepts null.
  pointer->OwningDoc(&document);
  CreateForDocument(document);
}

void DRange::CreateForView(CHtmlView* view) {
  m_range.Release();
  if (!view) return;
  CComPtr<IDispatch> dispatch;
  // GetHtmlDocument returns a reference that the caller must release; Attach takes it without
  // adding a second one.
  dispatch.Attach(view->GetHtmlDocument());
  CComPtr<IHTMLDocument2> document;
  if (dispatch) dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document));
  CreateForDocument(document);
}

void DRange::CreateAtBodyStart(CHtmlView* view) {
  CreateForView(view);
  if (m_range) {
    CDocHelper document;
    // The document is found through the new range's own start container, so the range has to exist
    // first.
    GetDocument(document);
    SetStartToBody(document);
  }
}

// Makes a new range on the other range's document but does not copy its boundaries. A null
// argument keeps the present range.
void DRange::CreateForRange(IHTMLDOMRange* other) {
  if (!other) return;
  CComPtr<IHTMLDOMNode> start;
  other->get_startContainer(&start);
  CreateForNode(start);
}

void DRange::CreateSelectingNode(IHTMLElement* element) {
  CreateForElement(element);
  if (!m_range) return;
  CDOMNode node(static_cast<IUnknown*>(element));
  // For an element that is the third child of its parent, the range runs from offset 2 to offset 3
  // in that parent.
  SelectNode(node);
}

void DRange::CopySelectionOf(IHTMLDocument2* document) {
  if (!document) return;
  CreateForDocument(document);
  if (!m_range) return;
  CDocHelper helper;
  document->AddRef();
  helper.Attach(document);
  // The range must already belong to this document, which is why it is created above before the
  // selection is copied into it.
  helper.CopyDesignSelectionTo(m_range);
}

void DRange::CopyDesignSelection(IPageViews* views) {
  CComPtr<IHTMLDocument2> document;
  if (views) views->GetDesignDocument(&document);
  if (!document) {
    // CopySelectionOf would keep the old range when given null, so the range is dropped here to
    // avoid passing off an earlier selection as the present one.
    m_range.Release();
    return;
  }
  CopySelectionOf(document);
}

// ---- Boundaries --------------------------------------------------------------------------------

void DRange::SetStart(const DPoint& point) const {
  // The method can be const because it moves the boundary in the shared range object and leaves
  // the pointer alone. By the DOM rules, a start set past the end takes the end with it.
  if (m_range) m_range->setStart(point.container, point.offset);
}

void DRange::SetEnd(const DPoint& point) const {
  if (m_range) m_range->setEnd(point.container, point.offset);
}

void DRange::SetStartEnd(const DPoint& start, const DPoint& end) const {
  // The order matters if the end lies before the start: setting the end last pulls the start back
  // to it, and the range is collapsed at the end point.
  SetStart(start);
  SetEnd(end);
}

void DRange::ResetToPoints(const DPoint& start, const DPoint& end) {
  if (!m_range || start.container.IsEmpty() || end.container.IsEmpty()) return;
  // A new range is made on the document of the start point, so the points may come from a
  // different page than the old range. An empty wrapper stays empty.
  CreateForNode(start.container);
  SetStartEnd(start, end);
}

void DRange::GetStart(DPoint& point) const {
  // The point is reset first, so an empty range gives an empty container and not what the caller
  // had in it.
  point = DPoint();
  if (!m_range) return;
  CComPtr<IHTMLDOMNode> container;
  m_range->get_startContainer(&container);
  point.container = static_cast<IUnknown*>(container.p);
  m_range->get_startOffset(&point.offset);
}

void DRange::GetEnd(DPoint& point) const {
  point = DPoint();
  if (!m_range) return;
  CComPtr<IHTMLDOMNode> container;
  m_range->get_endContainer(&container);
  point.container = static_cast<IUnknown*>(container.p);
  m_range->get_endOffset(&point.offset);
}

void DRange::SelectNode(IHTMLDOMNode* node) const {
  // Both ends come to lie in the node's parent, on either side of the node.
  if (m_range) m_range->selectNode(node);
}

void DRange::SelectNodeContents(IHTMLDOMNode* node) const {
  // Both ends come to lie inside the node, from offset 0 to its child count, or to its length for
  // text.
  if (m_range) m_range->selectNodeContents(node);
}

void DRange::SetStartToStartOf(IHTMLDOMRange* other) {
  if (!other) return;
  // An empty wrapper first gets a range on the other range's document; an existing one keeps its
  // own end unless the new start lies past it.
  if (!m_range) CreateForRange(other);
  DRange source(static_cast<IUnknown*>(other));
  DPoint start;
  source.GetStart(start);
  SetStart(start);
}

void DRange::SetEndToEndOf(IHTMLDOMRange* other) {
  if (!other) return;
  if (!m_range) CreateForRange(other);
  DRange source(static_cast<IUnknown*>(other));
  DPoint end;
  source.GetEnd(end);
  SetEnd(end);
}

void DRange::SetEndToStartOf(IHTMLDOMRange* other) const {
  // Unlike the two methods above, this one is const and cannot create a range, so an empty wrapper
  // stays empty.
  if (!m_range || !other) return;
  DRange source(static_cast<IUnknown*>(other));
  DPoint start;
  source.GetStart(start);
  SetEnd(start);
}

void DRange::CopyBoundariesFrom(IHTMLDOMRange* other) const {
  if (!m_range || !other) return;
  DRange source(static_cast<IUnknown*>(other));
  DPoint start, end;
  // Both points are read before either is set, so the copy also holds when the two wrappers share
  // one range object.
  source.GetStart(start);
  source.GetEnd(end);
  SetStart(start);
  SetEnd(end);
}

void DRange::ExtendToInclude(IHTMLDOMRange* other) const {
  if (!m_range || !other) return;
  DRange source(static_cast<IUnknown*>(other));
  // Each end moves outwards or not at all. In one text node, 5 to 8 extended by 3 to 10 becomes 3
  // to 10, while extending it by 6 to 7 changes nothing. A comparison that fails counts as equal
  // and moves nothing.
  if (Compare(kStartToStart, other) > 0) {
    DPoint start;
    source.GetStart(start);
    SetStart(start);
  }
  if (Compare(kEndToEnd, other) < 0) {
    DPoint end;
    source.GetEnd(end);
    SetEnd(end);
  }
}

void DRange::SetEndToEndOfStartElement() const {
  if (!m_range) return;
  CComPtr<IHTMLDOMNode> element;
  GetStartElementNode(&element);
  if (!element) return;
  DRange clone = Clone();
  if (clone.IsEmpty()) return;
  // Selecting the contents on a clone is a way to learn the last offset without disturbing this
  // range: for an element with three children it gives 3, and the end becomes offset 3 in that
  // element.
  clone.SelectNodeContents(element);
  SetEnd(DPoint(element, clone.GetEndOffset()));
}

void DRange::Collapse(bool toStart) const {
  if (m_range) m_range->collapse(toStart ? VARIANT_TRUE : VARIANT_FALSE);
}

namespace {

// The table cell (TD or TH) the node lies in, itself included; null outside every cell.
CComPtr<IHTMLDOMNode> CellAround(IHTMLDOMNode* node) {
  // The walk goes upwards from the node, so in nested tables the innermost cell is found.
  CComPtr<IHTMLDOMNode> walk(node);
  while (walk) {
    CComBSTR name;
    walk->get_nodeName(&name);
    const CString tag(name ? name.m_str : u"");
    if (tag.CompareNoCase(u"TD") == 0 || tag.CompareNoCase(u"TH") == 0) return walk;
    CComPtr<IHTMLDOMNode> parent;
    walk->get_parentNode(&parent);
    walk = parent;
  }
  // The pointer is null here, as the walk has passed the topmost parent.
  return walk;
}

// The part of one text node a range covers.
struct TextPiece {
  CComPtr<IHTMLDOMNode> node;
  // The piece runs from `from` up to but not including `to`, so its length is to - from.
  LONG from = 0;
  LONG to = 0;
};

// Walks the node's subtree in document order and lists the text the range's two ends
// enclose; `inside` tells whether the walk has passed the start, `done` that it passed the end.
void CollectTextBetween(IHTMLDOMNode* node, IHTMLDOMNode* start, LONG startOffset, IHTMLDOMNode* end, LONG endOffset,
                        bool& inside, bool& done, std::vector<TextPiece>& pieces) {
  if (!node || done) return;
  CComQIPtr<IHTMLDOMTextNode> text(node);
  if (text) {
    LONG length = 0;
    text->get_length(&length);
    LONG from = 0, to = length;
    // Both tests may hold for one node: in "hello" with start 1 and end 3 the piece is 1 to 3,
    // "el".
    if (engine_com::SameObject(node, start)) {
      inside = true;
      from = startOffset;
    }
    if (engine_com::SameObject(node, end)) {
      to = endOffset;
      done = true;
    }
    // Text before the start and pieces without characters are left out.
    if (inside && to > from) pieces.push_back({CComPtr<IHTMLDOMNode>(node), from, to});
    return;
  }
  LONG index = 0;
  CComPtr<IHTMLDOMNode> child;
  node->get_firstChild(&child);
  // The loop makes one turn more than there are children, since a boundary may lie after the last
  // child: for offset 2 in an element with two children, the third turn sees it with `child`
  // already null.
  for (;; ++index) {
    if (engine_com::SameObject(node, start) && index == startOffset) inside = true;
    if (engine_com::SameObject(node, end) && index == endOffset) done = true;
    if (!child || done) return;
    CollectTextBetween(child, start, startOffset, end, endOffset, inside, done, pieces);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
}

}  // namespace

bool DRange::InSameCell(IHTMLDOMNode* a, IHTMLDOMNode* b) { return engine_com::SameObject(CellAround(a), CellAround(b)); }

void DRange::DeleteContents() const {
  if (!m_range) return;
  // The ends are read before anything changes, because the deletion moves the range's own
  // boundaries.
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  m_range->get_startContainer(&container);
  m_range->get_startOffset(&offset);
  CComPtr<IHTMLDOMNode> endContainer;
  LONG endOffset = 0;
  m_range->get_endContainer(&endContainer);
  m_range->get_endOffset(&endOffset);
  if (container && endContainer && !InSameCell(container, endContainer)) {
    // A selection from one table cell into another, or into or out of a table, loses its text
    // only: deleting what lies between would take whole cells and rows out of the table and
    // leave it torn, with the text after them shifted into the wrong columns.
    CComPtr<IHTMLDOMNode> common;
    m_range->get_commonAncestorContainer(&common);
    bool inside = false, done = false;
    // The pieces are gathered in full before any text is deleted, so that their offsets refer to
    // the unchanged text and the walk does not run through a changing page.
    std::vector<TextPiece> pieces;
    CollectTextBetween(common, container, offset, endContainer, endOffset, inside, done, pieces);
    for (const TextPiece& piece : pieces)
      if (CComQIPtr<IHTMLDOMTextNode> text{piece.node.p}) text->deleteData(piece.from, piece.to - piece.from);
    // The range ends as a caret at its start, as it does after an ordinary deletion.
    m_range->collapse(VARIANT_TRUE);
    return;
  }
  // After a failed deletion the boundaries are left where the call put them.
  if (FAILED(m_range->deleteContents()) || !container) return;
  // The start's container is never among what goes, and nothing before the start moved.
  m_range->setStart(static_cast<IDispatch*>(container.p), offset);
  m_range->collapse(VARIANT_TRUE);
}

// ---- Comparison --------------------------------------------------------------------------------

LONG DRange::Compare(short how, IHTMLDOMRange* other) const {
  // Zero also stands for a missing range or a failed call, so it cannot prove that two boundaries
  // are equal. StartEquals and Equals make their own calls for that reason.
  LONG result = 0;
  if (m_range && other) m_range->compareBoundaryPoints(how, other, &result);
  return result;
}

bool DRange::StartIsAfter(IHTMLDOMRange* other) const {
  return m_range && other && Compare(kStartToStart, other) == 1;
}

bool DRange::StartEquals(IHTMLDOMRange* other) const {
  if (!m_range || !other) return false;
  // The comparison gives -1, 0 or 1, so the starting value 2 keeps a failed call from looking like
  // equality.
  LONG result = 2;
  m_range->compareBoundaryPoints(kStartToStart, other, &result);
  return result == 0;
}

bool DRange::StartIsBefore(IHTMLDOMRange* other) const { return !StartIsAfter(other) && !StartEquals(other); }

bool DRange::StartsBeforeEndOf(IHTMLDOMRange* other) const {
  // In the DOM names the first word refers to the other range and the second to this one:
  // kEndToStart sets this range's start against the other's end, and -1 means the start comes
  // first.
  return m_range && other && Compare(kEndToStart, other) == -1;
}

bool DRange::StartLiesWithin(IHTMLDOMRange* other) const {
  if (!m_range || !other) return false;
  // The starting values fail both tests, so a failed call answers false. The ends count as within:
  // for another range from 3 to 8, a start at 3 or 8 passes and one at 9 does not.
  LONG fromStart = -1, toEnd = 1;
  m_range->compareBoundaryPoints(kStartToStart, other, &fromStart);
  m_range->compareBoundaryPoints(kEndToStart, other, &toEnd);
  return fromStart >= 0 && toEnd <= 0;
}

bool DRange::EndsJustBefore(IHTMLDOMNode* node) const {
  if (!m_range || !node) return false;
  DRange clone = Clone();
  if (clone.IsEmpty()) return false;
  // The clone's start now marks the position right before the node, and this range's end is
  // compared with it. If the node is its parent's third child, the end must be offset 2 in that
  // parent; the end of a preceding text node does not match.
  clone.SelectNode(node);
  LONG result = 2;
  m_range->compareBoundaryPoints(kStartToEnd, clone, &result);
  return result == 0;
}

bool DRange::Equals(IHTMLDOMRange* other) const {
  if (!m_range || !other) return false;
  LONG starts = 2, ends = 2;
  m_range->compareBoundaryPoints(kStartToStart, other, &starts);
  m_range->compareBoundaryPoints(kEndToEnd, other, &ends);
  return starts == 0 && ends == 0;
}

// ---- Queries ---------------------------------------------------------------------------------------

void DRange::GetDocument(CDocHelper& out) const {
  // Clears what the caller's helper held, so an empty range leaves it empty.
  out.Attach(nullptr);
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (start) CDOMNode(static_cast<IUnknown*>(start.p)).GetOwnerDocument(out);
}

bool DRange::IsCollapsed() const {
  // An empty wrapper answers false, so a caller that needs a real range has to test IsEmpty as
  // well.
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  if (m_range) m_range->get_collapsed(&collapsed);
  return collapsed == VARIANT_TRUE;
}

bool DRange::IsInBody() const {
  CComPtr<IHTMLDOMNode> start, end;
  GetStartContainer(&start);
  GetEndContainer(&end);
  if (!start || !end) return false;
  // Both ends are tested because a range may begin in the body and end outside it, or the reverse.
  return CDOMNode(static_cast<IUnknown*>(start.p)).IsInBody() && CDOMNode(static_cast<IUnknown*>(end.p)).IsInBody();
}

void DRange::GetStartContainer(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  if (m_range) m_range->get_startContainer(out);
}

void DRange::GetEndContainer(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  if (m_range) m_range->get_endContainer(out);
}

LONG DRange::GetStartOffset() const {
  // An empty wrapper gives 0, which is also a valid offset.
  LONG offset = 0;
  if (m_range) m_range->get_startOffset(&offset);
  return offset;
}

LONG DRange::GetEndOffset() const {
  LONG offset = 0;
  if (m_range) m_range->get_endOffset(&offset);
  return offset;
}

void DRange::GetCommonAncestorContainer(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  if (m_range) m_range->get_commonAncestorContainer(out);
}

void DRange::GetCommonAncestorElement(CElementPtr& out) const {
  out = CElementPtr();
  CComPtr<IHTMLDOMNode> common;
  GetCommonAncestorContainer(&common);
  // When both ends lie in one text node, that node is the common ancestor and its parent element
  // is the result.
  if (common) CDOMNode(static_cast<IUnknown*>(common.p)).ToElement(out);
}

void DRange::GetCommonAncestorNode(IHTMLDOMNode** out) const {
  if (!out) return;
  CComPtr<IHTMLDOMNode> common;
  GetCommonAncestorContainer(&common);
  ElementNodeOf(common, out);
}

void DRange::GetStartElementNode(IHTMLDOMNode** out) const {
  if (!out) return;
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  ElementNodeOf(start, out);
}

void DRange::GetEndElementNode(IHTMLDOMNode** out) const {
  if (!out) return;
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  ElementNodeOf(end, out);
}

bool DRange::IsWithinStartElement() const {
  CComPtr<IHTMLDOMNode> common;
  GetCommonAncestorContainer(&common);
  if (!common) return false;
  // A common ancestor that is text means both ends lie in that one node, and so in one element.
  if (CDOMNode(static_cast<IUnknown*>(common.p)).IsText()) return true;
  CComPtr<IHTMLDOMNode> startElement;
  GetStartElementNode(&startElement);
  // With the start in a paragraph's own text and the end in a B inside it, the paragraph is both
  // and the answer is true. With the start in the B and the end in the paragraph's text, it is
  // false.
  return startElement && engine_com::SameObject(common, startElement);
}

void DRange::GetNodePrecedingStart(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  LONG offset = GetStartOffset();
  // Offset 2 in an element lies between its children 1 and 2, so the child before it has index 1.
  // At offset 0 nothing precedes within the container, and the search does not go on to the
  // parent.
  if (offset > 0) ChildOfElementAt(start, offset - 1, out);
}

void DRange::GetNodeAfterStart(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  // At the container's last offset there is no such child and the result stays null.
  ChildOfElementAt(start, GetStartOffset(), out);
}

void DRange::GetNodeBeforeEnd(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  LONG offset = GetEndOffset();
  // For an end at offset 3 this is child 2, whereas GetNodeAfterEnd gives child 3, the first one
  // beyond the range.
  if (offset > 0) ChildOfElementAt(end, offset - 1, out);
}

void DRange::GetNodeAfterEnd(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  ChildOfElementAt(end, GetEndOffset(), out);
}

bool DRange::HasNodeAfterEnd() const {
  CComPtr<IHTMLDOMNode> node;
  GetNodeAfterEnd(&node);
  return node != nullptr;
}

// Tells how deep the ends lie below their common element: 2 when both are directly in it, 1 when
// just the end is deeper, 4 when just the start is, 3 when both are, and -1 without a range or
// without elements. Start in a paragraph's text and end in its B gives 1.
int DRange::GetNestingKind() const {
  if (!m_range) return -1;
  CComPtr<IHTMLDOMNode> start, end, common;
  GetStartElementNode(&start);
  GetEndElementNode(&end);
  GetCommonAncestorNode(&common);
  if (!start || !end || !common) return -1;
  bool startIsCommon = engine_com::SameObject(start, common);
  bool endIsCommon = engine_com::SameObject(end, common);
  if (startIsCommon && endIsCommon) return 2;
  if (startIsCommon) return 1;
  if (endIsCommon) return 4;
  return 3;
}

void DRange::GetEndChildOf(IHTMLElement* ancestor, IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  if (!ancestor) return;
  CComPtr<IHTMLDOMNode> endNode;
  // The end is first raised to an element, because the climb towards the ancestor works on
  // elements.
  GetEndElementNode(&endNode);
  if (!endNode) return;
  CElementPtr endElement(static_cast<IUnknown*>(endNode.p));
  CElementPtr below;
  endElement.GetAncestorBelow(ancestor, below);
  if (!below.IsEmpty()) below->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(out));
}

void DRange::ToString(CString& out) const {
  out.Empty();
  if (!m_range) return;
  CComBSTR text;
  m_range->toString(&text);
  // A null string is not assigned; the result then stays empty from the clearing above.
  if (text) out = static_cast<BSTR>(text);
}

CString DRange::GetText() const {
  CString text;
  ToString(text);
  return text;
}

bool DRange::HasText() const {
  if (!m_range) return false;
  engine::DomRange* range = engine::DomRange::FromUnknown(m_range);
  // A range that is not the engine's own offers no direct access to the tree, so its whole text is
  // fetched and counted.
  if (!range) return CHtmlStr(GetText()).CountNonControlChars() > 0;
  // The texts between the ends in page order, until a character that is not a control
  // character: the range's text would be read from every node under the ends' common ancestor
  // (all of the page, for two ends in BODY's children) however short the range.
  const engine::Boundary start = range->start(), end = range->end();
  int order = 0;
  // An order of zero or more means the start is not before the end, so a collapsed range has no
  // text.
  if (!start.node || !end.node || !engine::CompareBoundaries(start, end, order) || order >= 0) return false;
  auto holdsText = [](const std::u16string& data, size_t from, size_t to) {
    // The upper limit is cut to the data's length, so an end offset beyond the text cannot read
    // past it.
    for (size_t i = from; i < std::min(to, data.size()); ++i)
      if (!CHtmlStr::IsControlChar(data[i])) return true;
    return false;
  };
  const engine::Node* node = start.node;
  if (node->kind() == engine::NodeKind::Text) {
    // When both ends lie in this node, just the part between them counts: with start 1 and end 3
    // the characters 1 and 2 are tested.
    if (holdsText(node->data(), start.offset, node == end.node ? end.offset : node->data().size())) return true;
    node = node->nextInTree(nullptr);
  } else if (start.offset < node->childCount()) {
    // The start lies before this child, so the walk begins with the child itself.
    node = node->child(start.offset);
  } else {
    // Past the container's last child: the node after its subtree.
    while (node && !node->nextSibling()) node = node->parent();
    node = node ? node->nextSibling() : nullptr;
  }
  for (; node; node = node->nextInTree(nullptr)) {
    // Each node is placed by its parent and index, and the first one that begins at or after the
    // end stops the walk. A node that contains the end begins before it, so it is still entered,
    // and an end text node is tested up to the end offset.
    if (!node->parent() || !engine::CompareBoundaries({node->parent(), node->indexInParent()}, end, order) ||
        order >= 0)
      return false;
    if (node->kind() == engine::NodeKind::Text &&
        holdsText(node->data(), 0, node == end.node ? end.offset : node->data().size()))
      return true;
  }
  // The tree ran out before the end was reached, with no visible character found.
  return false;
}

// Takes the elements below the common ancestor, including those outside the range's ends, but not
// the ancestor itself. When both ends lie in one text node there are no children and nothing is
// added.
void DRange::CollectCommonAncestorElements(CElementPtrA& out) const {
  CComPtr<IHTMLDOMNode> common;
  GetCommonAncestorContainer(&common);
  if (!common) return;
  CComPtr<IHTMLDOMNode> child;
  common->get_firstChild(&child);
  while (child) {
    CDOMNode node(static_cast<IUnknown*>(child.p));
    if (node.IsElement()) {
      CElementPtr element(static_cast<IUnknown*>(child.p));
      // The child goes in before its descendants, and AddUnique keeps an element the caller's list
      // already holds from being entered twice.
      out.AddUnique(element);
      node.CollectDescendantElements(out);
    }
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
}

void DRange::CollectElements(CElementPtrA& out) const {
  if (!m_range) return;
  // This list serves just to run the collection; the elements found go to `out`.
  CDOMNodeA pieces;
  pieces.CollectRangeElements(m_range, out);
}
