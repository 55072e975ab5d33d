// The design view's places as location records (element, counted characters from just after
// its start tag, blanks apart, or, when a child precedes the place, that child with the count
// after it), and elements measured as character offsets from the start of the document.
// Counted characters are those CMarkupPtr::CountCharsTo counts, so that a place crosses
// between the design and the source view unchanged.
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/ElemLocLog.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "text/ElemLoc.h"

namespace {

CComPtr<IHTMLElement> ElementOf(const CComPtr<IUnknown>& unknown) {
  CComPtr<IHTMLElement> element;
  if (unknown) unknown->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element));
  return element;
}

void Reset(CElemLoc& location) {
  location.element.Release();
  location.visible = 0;
  location.blanks = 0;
  location.element2.Release();
  location.visible2 = 0;
}

// Counted characters from `from` to `to` (the walk moves a copy of `from`); negative counts
// become 0.
int CountBetween(const CMarkupPtr& from, const CMarkupPtr& to, unsigned& blanks) {
  CMarkupPtr walker(from);
  if (walker.IsEmpty()) return 0;
  blanks = 0;
  const int count = walker.CountCharsTo(to, blanks, 0);
  return count < 0 ? 0 : count;
}

// A pointer of the element's document placed next to the element.
bool PlaceAt(CMarkupPtr& pointer, IHTMLElement* element, ELEMENT_ADJACENCY adjacency) {
  if (!element) return false;
  if (pointer.IsEmpty() && pointer.CreateForElement(element) != 0) return false;
  return !pointer.IsEmpty() && SUCCEEDED(pointer->MoveAdjacentToElement(element, adjacency));
}

bool PassesBoundary(MARKUP_CONTEXT_TYPE context) {
  return context == CONTEXT_TYPE_EnterScope || context == CONTEXT_TYPE_ExitScope;
}

// Moves the pointer over start and end tags until text, an element without content or the
// document's edge lies next to it.
void PassBoundaries(CMarkupPtr& pointer, bool right) {
  for (int guard = 0; guard < 100000; ++guard) {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    if (right)
      pointer->Right(FALSE, &context, nullptr, nullptr, nullptr);
    else
      pointer->Left(FALSE, &context, nullptr, nullptr, nullptr);
    if (!PassesBoundary(context)) return;
    if (FAILED(right ? pointer->Right(TRUE, nullptr, nullptr, nullptr, nullptr)
                     : pointer->Left(TRUE, nullptr, nullptr, nullptr, nullptr)))
      return;
  }
}

// Whether the pointer stands in the page's body: its scope is the BODY or lies inside it.
bool IsInBody(const CMarkupPtr& pointer) {
  CComPtr<IHTMLElement> scope;
  if (pointer.IsEmpty() || FAILED(pointer->CurrentScope(&scope))) return false;
  for (CComPtr<IHTMLElement> walk = scope; walk;) {
    if (CElementPtr(walk.p).IsTag(u"body")) return true;
    CComPtr<IHTMLElement> parent;
    walk->get_parentElement(&parent);
    walk = parent;
  }
  return false;
}

bool IsEqual(const CMarkupPtr& a, const CMarkupPtr& b) {
  BOOL equal = FALSE;
  if (!a.IsEmpty() && !b.IsEmpty()) a->IsEqualTo(b, &equal);
  return equal != FALSE;
}

CComPtr<IHTMLTxtRange> BodyTextRange(IHTMLDocument2* document) {
  CComPtr<IHTMLTxtRange> text;
  if (!document) return text;
  CComPtr<IHTMLElement> body;
  document->get_body(&body);
  CComQIPtr<IHTMLBodyElement> bodyElement(body.p);
  if (bodyElement) bodyElement->createTextRange(&text);
  return text;
}

bool MoveTxtRange(IHTMLDocument2* document, IHTMLTxtRange* text, IMarkupPointer* start, IMarkupPointer* end) {
  CComPtr<IMarkupServices> services;
  if (GetMarkupServicesOf(services, document) != 0 || !services) return false;
  return SUCCEEDED(services->MoveRangeToPointers(start, end, text));
}

// The node as the one IUnknown its references count on.
IUnknown* AsUnknown(engine::Node* node) { return static_cast<IHTMLDOMNode*>(node); }

// The last element (or comment) among the scope's children before the pointer, read off the
// pointer's own place when it stands in the scope's child list or in a text directly in it: a
// few siblings looked at, where asking the children would list all of them. False when the
// pointer stands elsewhere.
bool ChildBeforeInPlace(IHTMLElement* scope, CMarkupPtr& pointer, CComPtr<IHTMLElement>& child) {
  child.Release();
  engine::MarkupPointer* p = engine::MarkupPointer::FromUnknown(static_cast<IMarkupPointer2*>(pointer));
  engine::Node* owner = engine::Node::FromUnknown(scope);
  if (!p || !owner || !p->positioned()) return false;
  const engine::Boundary at = p->position();
  engine::Node* before = nullptr;
  if (at.node == owner)
    before = at.offset > 0 ? owner->child(at.offset - 1) : nullptr;
  else if (at.node && at.node->kind() == engine::NodeKind::Text && at.node->parent() == owner)
    before = at.node->previousSibling();
  else
    return false;
  while (before && !before->asElement()) before = before->previousSibling();
  if (before) child = static_cast<IHTMLElement*>(before->asElement());
  return true;
}

}  // namespace

bool CDesignView::CSelectionAnswer::operator==(const CSelectionAnswer& other) const {
  return page == other.page && version == other.version && startNode == other.startNode &&
         endNode == other.endNode && startOffset == other.startOffset && endOffset == other.endOffset;
}

bool CDesignView::SelectionAnswerKey(CSelectionAnswer& key) {
  engine::Document* page = GetDocumentView() ? GetDocumentView()->document() : nullptr;
  if (!page) return false;
  CMarkupPtr s, e;
  if (s.CreateForView(this) != 0 || e.CreateForView(this) != 0 || s.IsEmpty() || e.IsEmpty()) return false;
  GetSelectionPointers(s, e);
  engine::MarkupPointer* first = engine::MarkupPointer::FromUnknown(static_cast<IMarkupPointer2*>(s));
  engine::MarkupPointer* last = engine::MarkupPointer::FromUnknown(static_cast<IMarkupPointer2*>(e));
  if (!first || !last || !first->boundary().positioned() || !last->boundary().positioned()) return false;
  key.page = AsUnknown(page);
  key.version = page->version();
  key.startNode = AsUnknown(first->boundary().node());
  key.startOffset = first->boundary().offset();
  key.endNode = AsUnknown(last->boundary().node());
  key.endOffset = last->boundary().offset();
  return true;
}

int CDesignView::GetSelection(CElemLoc& start, CElemLoc& end) {
  CSelectionAnswer key;
  const bool keyed = SelectionAnswerKey(key);
  if (keyed && m_selectionKept && key == m_selectionKey) {
    for (auto [to, from] : {std::pair{&start, &m_selectionStart}, std::pair{&end, &m_selectionEnd}}) {
      to->element = from->element;
      to->visible = from->visible;
      to->blanks = from->blanks;
      to->element2 = from->element2;
      to->visible2 = from->visible2;
    }
    return 0;
  }
  m_selectionKept = false;
  const int answer = WorkOutSelection(start, end);
  if (answer == 0 && keyed) {
    m_selectionKey = key;
    m_selectionStart = start;
    m_selectionEnd = end;
    m_selectionKept = true;
  }
  return answer;
}

int CDesignView::GetCaretPlace(CElemLoc& at) {
  Reset(at);
  CMarkupPtr start, end;
  if (start.CreateForView(this) != 0 || end.CreateForView(this) != 0 || start.IsEmpty() || end.IsEmpty()) return -2;
  GetSelectionPointers(start, end);
  if (!CountLocation(at, start)) {
    Reset(at);
    return -2;
  }
  return 0;
}

int CDesignView::WorkOutSelection(CElemLoc& start, CElemLoc& end) {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  CComPtr<IHTMLTxtRange> text = BodyTextRange(document);
  if (!text) return -2;
  Reset(start);
  Reset(end);
  SelectionToTxtRange(text);
  CMarkupPtr s, e;
  if (s.Create(document) != 0 || e.Create(document) != 0 || s.IsEmpty() || e.IsEmpty()) return -2;
  if (FAILED(s.MoveToTxtRangeStart(text)) || FAILED(e.MoveToTxtRangeEnd(text))) return -2;
  if (NormalizeSelectionPointers(s, e) != 0) return -2;
  if (!CountLocation(start, s) || !CountLocation(end, e)) {
    Reset(start);
    Reset(end);
    return -2;
  }
  return 0;
}

int CDesignView::NormalizeSelectionPointers(CMarkupPtr& start, CMarkupPtr& end) {
  if (start.IsEmpty() || end.IsEmpty()) return 1;
  if (!IsEqual(start, end)) {
    PassBoundaries(start, true);
    PassBoundaries(end, false);
    return 0;
  }
  // A caret at the end of the page's text has nothing after it: passing the end tags would
  // take it past the body's end, and the source view would select the page's closing tags
  // instead of showing the caret after the last character typed.
  const CMarkupPtr caret(start);
  PassBoundaries(start, true);
  PassBoundaries(end, true);
  if (!IsInBody(start)) {
    start.MoveTo(caret);
    end.MoveTo(caret);
  }
  // A caret stands for the one character after it, when there is one in the body.
  if (IsEqual(start, end)) {
    end->MoveUnit(MOVEUNIT_NEXTCHAR);
    if (!IsInBody(end)) end.MoveTo(start);
  }
  return 0;
}

bool CDesignView::CountLocation(CElemLoc& location, CMarkupPtr& pointer) {
  if (pointer.IsEmpty()) return false;
  CComPtr<IHTMLElement> scope;
  pointer->CurrentScope(&scope);
  if (!scope) return false;
  location.element = scope.p;
  CComPtr<IHTMLElement> preceding;
  if (!ChildBeforeInPlace(scope, pointer, preceding)) {
    CElementPtrA children;
    CElementPtr(scope.p).GetChildren(children);
    // The first child the pointer is at or before. The children follow each other in the
    // page, so the answer is false up to that child and true from it on, and halving finds it.
    INT_PTR i = 0;
    for (INT_PTR last = children.GetSize(); i < last;) {
      const INT_PTR middle = i + (last - i) / 2;
      if (pointer.IsAtOrBeforeElementStart(children.GetAt(middle)))
        last = middle;
      else
        i = middle + 1;
    }
    if (i > 0) preceding = static_cast<IHTMLElement*>(children.GetAt(i - 1));
  }
  // Only the text after the child before the place is counted: counting from the element's
  // start would measure every child before it, and on a large page the caret's element holds
  // megabytes of them.
  CMarkupPtr from;
  location.element2 = preceding.p;
  if (!PlaceAt(from, preceding ? preceding.p : scope.p, preceding ? ELEM_ADJ_AfterEnd : ELEM_ADJ_AfterBegin))
    return false;
  unsigned blanks = 0;
  location.visible2 = CountBetween(from, pointer, blanks);
  location.blanks = static_cast<int>(blanks);
  location.visible = preceding ? 0 : location.visible2;
  return true;
}

int CDesignView::IsEditableLocation(const CElemLoc& location) {
  CElementPtr element(ElementOf(location.element).p);
  if (element.IsEmpty()) return 0;
  for (CElementPtr e = element; !e.IsEmpty();) {
    const CString tag = e.GetTagName();
    if (tag == u"HEAD") return 0;
    CComPtr<IHTMLElement> parent;
    e->get_parentElement(&parent);
    e = parent.p;
  }
  const CString tag = element.GetTagName();
  if (tag == u"SCRIPT" || tag == u"NOSCRIPT" || tag == u"STYLE" || tag == u"!" || tag == u"COMMENT") return 0;
  return 1;
}

void CDesignView::PositionPointerAtLoc(CMarkupPtr& pointer, const CElemLoc& location) {
  CComPtr<IHTMLElement> element = ElementOf(location.element);
  if (!PlaceAt(pointer, element, ELEM_ADJ_AfterBegin)) return;
  if (location.visible == -2) return;
  if (location.visible == -3) {
    pointer->MoveAdjacentToElement(element, ELEM_ADJ_BeforeEnd);
    return;
  }
  int n = location.visible;
  if (CComPtr<IHTMLElement> preceding = ElementOf(location.element2)) {
    pointer->MoveAdjacentToElement(preceding, ELEM_ADJ_AfterEnd);
    n = location.visible2;
  }
  if (n > 0) pointer.MoveForwardChars(n);
  if (location.blanks > 0) pointer.CountSpacesAhead(location.blanks);
}

void CDesignView::PositionRangeAtLoc(IHTMLDOMRange* target, const CElemLoc& location) {
  CComPtr<IHTMLElement> element = ElementOf(location.element);
  CComQIPtr<IHTMLDOMNode> node(element.p);
  if (!target || !node) return;
  DRange range(static_cast<IUnknown*>(target));
  if (location.visible == -2 || location.visible == -3) {
    range.SelectNodeContents(node);
    range.Collapse(location.visible == -2);
    return;
  }
  CComQIPtr<IHTMLDOMNode> preceding(ElementOf(location.element2).p);
  if (preceding)
    range.CollapseAtVisibleCharAfter(preceding, location.visible2 < 0 ? 0 : location.visible2);
  else
    range.CollapseAtVisibleChar(node, location.visible < 0 ? 0 : location.visible);
  if (location.blanks > 0) range.SkipBlanksForward(location.blanks);
}

void CDesignView::SelectLocRange(const CElemLoc& start, const CElemLoc& end) {
  CComPtr<IHTMLElement> startElement = ElementOf(start.element);
  CComPtr<IHTMLElement> endElement = ElementOf(end.element);
  if (!startElement || !endElement) return;
  if (!IsEditableLocation(start) && !IsEditableLocation(end)) return;
  DRange a, b;
  a.CreateForElement(startElement);
  b.CreateForElement(startElement);
  if (a.IsEmpty() || b.IsEmpty()) return;
  PositionRangeAtLoc(a, start);
  PositionRangeAtLoc(b, end);
  a.SetEndToStartOf(b);
  if (a.HasText()) {
    ClearSelectedElement();
    a.ScrollIntoView();
    SetSelectionRange(a);
  } else if (start.visible < 0) {
    SelectElementIfAllowed(startElement);
    CElementPtr(startElement.p).ScrollIntoView();
  } else {
    ClearSelectedElement();
    a.ExtendByChars(1);
    a.ScrollIntoView();
    SetSelectionRange(a);
  }
}

void CDesignView::RestoreLocRange(const CElemLoc& start, const CElemLoc& end) {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document || !ElementOf(start.element) || !ElementOf(end.element)) return;
  CMarkupPtr s, e;
  PositionPointerAtLoc(s, start);
  PositionPointerAtLoc(e, end);
  if (s.IsEmpty() || e.IsEmpty()) return;
  CComPtr<IHTMLTxtRange> text = BodyTextRange(document);
  if (!text || !MoveTxtRange(document, text, s, e)) return;
  if (IsEqual(s, e)) {
    e->MoveUnit(MOVEUNIT_NEXTCHAR);
    if (!MoveTxtRange(document, text, s, e)) return;
  }
  SetSelectionTxtRangeNotify(text);
}

int CDesignView::MeasureElement(IHTMLElement* element, int span[4]) {
  span[0] = span[1] = -1;
  span[2] = span[3] = 0;
  CMarkupPtr p, q;
  if (!PlaceAt(p, element, ELEM_ADJ_BeforeBegin)) return 1;
  if (q.CreateForElement(element) != 0 || q.IsEmpty()) return 1;
  const HRESULT placed = q->MoveAdjacentToElement(element, ELEM_ADJ_AfterEnd);
  if (FAILED(placed)) return placed;
  const int start = CharOffsetOfPosition(p.GetMarkupPosition());
  const int after = CharOffsetOfPosition(q.GetMarkupPosition());
  span[0] = start;
  span[1] = after - start;
  return placed;
}

void CDesignView::GetElementCharSpan(IHTMLElement* element, int& start, int& end) {
  int span[4] = {-1, -1, 0, 0};
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (document && element) MeasureElement(element, span);
  start = span[0];
  end = span[0] + span[1];
}

int CDesignView::CharOffsetOfPosition(LONG position) {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  CMarkupPtr d, p;
  if (!document || d.Create(document) != 0 || p.Create(document) != 0) return 0;
  if (d.MoveToMarkupPosition(position) != 0 || p.MoveToMarkupPosition(0) != 0) return 0;
  unsigned blanks = 0;
  return CountBetween(p, d, blanks);
}

int CDesignView::PointerAtCharOffset(CMarkupPtr& pointer, int offset, int blanks) {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document || pointer.Create(document) != 0 || pointer.MoveToMarkupPosition(0) != 0) return 0;
  if (offset > 0) pointer.MoveForwardChars(offset);
  return blanks > 0 ? pointer.CountSpacesAhead(blanks) : 0;
}

void CDesignView::RecordLocation() {
  if (!m_locationLog) return;
  CElemLoc start, end;
  if (GetSelection(start, end) != 0 || !start.element) return;
  m_locationLog->Record(start);
}

void CDesignView::GetCaretElement(IHTMLElement** element) {
  if (!element) return;
  *element = nullptr;
  CElemLoc start, end;
  if (GetSelection(start, end) != 0) return;
  CComPtr<IHTMLElement> caret = ElementOf(start.element);
  if (!caret || CElementPtr(caret.p).GetTagName().IsEmpty()) return;
  *element = caret.Detach();
}
