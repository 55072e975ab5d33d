// DRange: writing into the page at a range (HTML, text nodes, marker elements) and placing
// or stepping the caret after a write. The engine never edits the page itself.
#include "design/DRange.h"

#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "document/PageMarkers.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/mfc/HtmlView.h"

namespace {

// The comment that pasted HTML carries at its end, so that the caret can be found after it.
constexpr const char16_t* kInsertMarkerId = page_markers::kInsertHtml;
// The id in this literal must stay equal to kInsertMarkerId: InsertHtml looks the pasted marker up
// by that constant and cannot place the caret when they differ.
constexpr char16_t kInsertMarkerHtml[] = u"<comment id='InsertHtmlJustLeft_Owning_Pointer'></comment>";
constexpr const char16_t* kCursorLikeSpanId = page_markers::kCursorLikeSpan;

// A new element of the range's document with the tag and the id; empty when it cannot be made.
void CreateMarker(const DRange& range, LPCWSTR tag, LPCWSTR id, CElementPtr& out) {
  out = CElementPtr();
  CDocHelper document;
  range.GetDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLElement> element;
  // The new element belongs to the document but stands nowhere in the tree until the caller
  // inserts it.
  document->createElement(CComBSTR(tag), &element);
  if (!element) return;
  out = CElementPtr(element.p);
  out.SetId(id);
}

}  // namespace

// ---- Insertion -----------------------------------------------------------------------------------

void DRange::InsertHtml(LPCWSTR html) {
  const CString text(html ? html : u"");
  if (!HasStartContainer()) return;
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  CComPtr<IHTMLBodyElement> bodyElement;
  if (body) body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&bodyElement));
  CComPtr<IHTMLTxtRange> txtRange;
  if (bodyElement) bodyElement->createTextRange(&txtRange);
  if (!txtRange) return;
  CopyToTxtRange(txtRange);
  // Pasting over a text range replaces what it spans, so it is first reduced to its start; content
  // selected in this range stays in the page.
  txtRange->collapse(VARIANT_TRUE);
  // The marker travels in the same paste as the HTML, directly behind it, so its position tells
  // where the pasted content ended.
  txtRange->pasteHTML(CComBSTR(text + kInsertMarkerHtml));
  CComPtr<IHTMLElement> marker;
  document->getElementById(CComBSTR(kInsertMarkerId), &marker);
  if (!marker) return;
  // The marker goes in any case; the caret is left where it stood.
  SelectElementById(kInsertMarkerId);
  m_range->deleteContents();
  // Deleting the marker can leave text nodes side by side where it stood; they are joined and the
  // caret is recounted into the joined node.
  MergeTextRunAtStart();
}

// The node goes in at the range's start and the caret moves behind it, so inserting "a" and then
// "b" reads "ab". Selected content is not deleted; only the selection is dropped.
void DRange::InsertTextNode(LPCWSTR text) const {
  if (!m_range) return;
  CDocHelper document;
  document.AttachFromRange(m_range);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> node;
  document.CreateTextNode(text ? text : u"", &node);
  if (!node) return;
  m_range->insertNode(node);
  CollapseAfterNode(node);
}

// ---- Markers ------------------------------------------------------------------------------------------

void DRange::InsertCommentMarker(LPCWSTR id, CElementPtr* out) const {
  if (out) *out = CElementPtr();
  if (!HasStartContainer()) return;
  CElementPtr marker;
  CreateMarker(*this, u"COMMENT", id ? id : u"", marker);
  if (marker.IsEmpty()) return;
  m_range->insertNode(marker);
  if (out) *out = marker;
}

// The range spans the element itself, not just its contents, so a following deleteContents removes
// the element too. An unknown id leaves the range as it was.
void DRange::SelectElementById(LPCWSTR id) const {
  if (!HasStartContainer() || !id) return;
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLElement> element;
  document->getElementById(CComBSTR(id), &element);
  if (element) m_range->selectNode(element);
}

void DRange::InsertCursorLikeSpan() const {
  if (!HasStartContainer()) return;
  CElementPtr span;
  CreateMarker(*this, u"SPAN", kCursorLikeSpanId, span);
  if (span.IsEmpty()) return;
  span.SetStyleValue(u"width", u"2px");
  span.SetStyleValue(u"background-color", u"blue");
  m_range->insertNode(span);
}

void DRange::SelectCursorLikeSpan() const { SelectElementById(kCursorLikeSpanId); }

void DRange::InsertSelectionMarks(LPCWSTR name) const {
  if (!m_range || !name) return;
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  // insertNode works at a range's start, so the end needs a range of its own, collapsed there.
  DRange endRange = Clone();
  if (endRange.IsEmpty()) return;
  endRange.Collapse(false);
  CElementPtr startMark, endMark;
  CreateMarker(*this, u"comment", CString(name) + u"_Start", startMark);
  CreateMarker(*this, u"comment", CString(name) + u"_End", endMark);
  // Both marks are made before either is inserted, so a failed creation never leaves half a pair
  // in the page.
  if (startMark.IsEmpty() || endMark.IsEmpty()) return;
  // The end mark first: inserting at the start would move a clone's end that shares its
  // container and offset; this way each mark lands at its own end of the range.
  endRange->insertNode(endMark);
  m_range->insertNode(startMark);
}

// ---- Caret placement ------------------------------------------------------------------------------------

void DRange::CollapseAfterNode(IUnknown* node) const {
  if (!m_range || !node) return;
  CDOMNode target(node);
  m_range->selectNode(target);
  Collapse(false);
}

void DRange::CollapseAtStartOf(IUnknown* node) const {
  if (!m_range || !node) return;
  CDOMNode target(node);
  m_range->setStart(target, 0);
  Collapse(true);
}

void DRange::CollapseAtEndOf(IUnknown* node) const {
  if (!m_range || !node) return;
  CDOMNode target(node);
  // Offsets count characters in a text node but children in an element: "abc" gives 3, an element
  // with two children gives 2.
  const int length = target.IsText() ? target.GetTextLength() : target.GetChildCount();
  m_range->setStart(target, length);
  Collapse(true);
}

void DRange::SetStartToBody(IUnknown* document) const {
  if (!m_range || !document) return;
  CComPtr<IHTMLDocument2> page;
  document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&page));
  if (!page) return;
  CComPtr<IHTMLElement> body;
  page->get_body(&body);
  if (!body) return;
  m_range->setStart(body, 0);
  Collapse(true);
}

// Replaces the held range in any case, so the DRange ends up empty when the view yields no
// document. A new range starts in the HTML element, hence the second step into BODY.
void DRange::ResetToBodyStart(CHtmlView* view) {
  CreateForView(view);
  if (!m_range) return;
  CDocHelper document;
  GetDocument(document);
  SetStartToBody(document);
}

// Turns a caret between nodes into one at the end of the nearest text found backward. At offset 2
// the search starts from child 1; at offset 0 nothing lies to the left in the container, so it
// starts from the previous node in the document. Without a text node the range stays unchanged.
void DRange::MoveCaretIntoPrecedingText() const {
  DPoint start;
  GetStart(start);
  if (start.container.IsEmpty() || start.container.IsText()) return;
  CComPtr<IHTMLDOMNode> from;
  if (start.offset > 0)
    start.container.GetChildAt(start.offset - 1, &from);
  else
    start.container.GetPrevInDocument(&from);
  if (!from) return;
  CComPtr<IHTMLDOMNode> text;
  CDOMNode(static_cast<IUnknown*>(from.p)).FindTextBackward(&text);
  if (text) CollapseAtEndOf(text);
}

void DRange::MoveCaretIntoFollowingText() const {
  DPoint start;
  GetStart(start);
  if (start.container.IsEmpty() || start.container.IsText()) return;
  CComPtr<IHTMLDOMNode> from;
  // An offset equal to the child count has no child to its right, so the search goes on outside
  // the container.
  if (start.offset >= start.container.GetChildCount())
    start.container.GetNextInDocument(&from);
  else
    start.container.GetChildAt(start.offset, &from);
  if (!from) return;
  CComPtr<IHTMLDOMNode> text;
  CDOMNode(static_cast<IUnknown*>(from.p)).FindTextForward(&text);
  if (text) CollapseAtStartOf(text);
}

void DRange::MergeTextRunAtStart() const {
  DPoint start;
  GetStart(start);
  if (start.container.IsEmpty()) return;
  CDOMNode runMember;
  if (start.container.IsText()) {
    if (!start.container.HasTextBefore() && !start.container.HasTextAfter()) return;
    runMember = start.container;
  } else {
    CComPtr<IHTMLDOMNode> child;
    start.container.GetChildAt(start.offset, &child);
    CDOMNode node(static_cast<IUnknown*>(child.p));
    // Here the caret stands between children; there is something to join only when text lies on
    // both sides of it.
    if (node.IsEmpty() || !node.IsText() || !node.HasTextBefore()) return;
    runMember = node;
  }
  CComPtr<IHTMLDOMNode> first;
  runMember.GetFirstOfTextRun(&first);
  if (!first) return;
  // Counted before the join, while the old start is still valid. With "ab" and "cd" and the caret
  // at 1 in "cd", this gives 3, which is the caret's offset in the joined "abcd".
  const int chars = CharsFromNodeToStart(first);
  CDOMNode(static_cast<IUnknown*>(first.p)).JoinFollowingTextNodes();
  m_range->setStart(first, chars);
  Collapse(true);
}

int DRange::CharsFromNodeToStart(IUnknown* node) const {
  if (!m_range || !node) return 0;
  DRange span = Clone();
  if (span.IsEmpty()) return 0;
  DPoint start;
  GetStart(start);
  // The clone's start moves first, then its end is cut back to this range's start, so a
  // selection's own text is not counted. A node behind the start collapses the clone and gives 0.
  span->setStart(CDOMNode(node), 0);
  span.SetEnd(start);
  return span.GetText().GetLength();
}

void DRange::StepCaret(bool forward) {
  if (!m_range) return;
  // A selection is given up first, and both directions step from its start.
  Collapse(true);
  if (forward) {
    // A BR is no character, so a character count would not stop behind it; it is passed by one
    // child index instead, for example from offset 1 to 2.
    if (BrAfterStart())
      StepOffset(true);
    else
      MoveCaretByChars(1);
  } else {
    if (BrPrecedingStart())
      StepOffset(false);
    else
      MoveCaretByChars(-1);
  }
}

// The offset is not checked against the container's limits; the caller must know that there is
// something to step over on that side.
void DRange::StepOffset(bool forward) const {
  DPoint start;
  GetStart(start);
  if (start.container.IsEmpty()) return;
  start.offset += forward ? 1 : -1;
  SetStart(start);
  Collapse(true);
}

// ---- View -------------------------------------------------------------------------------------------------

void DRange::ScrollIntoView() const {
  if (!m_range) return;
  CMarkupPtr start, end;
  start.CreateForRangeStart(m_range);
  end.CreateForRangeStart(m_range);
  if (start.IsEmpty() || end.IsEmpty()) return;
  // Both pointers were created at the range's start; this call moves each to its own end.
  ToMarkupPointers(start, end);
  start.ScrollIntoView(20);
  end.ScrollIntoView(20);
}
