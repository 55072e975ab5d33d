// The markup pointer wrapper: creation, placement, comparisons and the peeks at the
// elements beside a position.
#include "document/MarkupPtr.h"

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"

// ---- Holder life ---------------------------------------------------------------------------

CMarkupPtr::CMarkupPtr(const CMarkupPtr& other) { CopyFrom(other); }

// The query writes over the raw member without releasing it, so a pointer already held here would
// lose its reference. When the object lacks the interface, the result is null.
IMarkupPointer2* CMarkupPtr::AttachQI(IUnknown* object) {
  if (object) object->QueryInterface(IID_IMarkupPointer2, reinterpret_cast<void**>(&m_pointer.p));
  return m_pointer;
}

// ---- Markup services and containers ---------------------------------------------------------

int GetMarkupServicesOf(CComPtr<IMarkupServices>& services, IUnknown* document) {
  // Released first because the query below writes into the raw member; it also leaves the holder
  // empty on the null path.
  services.Release();
  if (!document) return E_POINTER;
  return document->QueryInterface(IID_IMarkupServices, reinterpret_cast<void**>(&services.p));
}

// Goes from the pointer to its document and asks that for the services. A pointer that yields no
// document ends as E_POINTER from the helper, not as 1.
int CMarkupPtr::GetMarkupServices(CComPtr<IMarkupServices>& services, IMarkupPointer* pointer) {
  services.Release();
  if (!pointer) return 1;
  CComPtr<IHTMLDocument2> document;
  pointer->OwningDoc(&document);
  return GetMarkupServicesOf(services, document);
}

int GetMarkupContainerOf(CComPtr<IMarkupContainer>& container, IHTMLDocument2* document) {
  container.Release();
  if (!document) return E_POINTER;
  return document->QueryInterface(IID_IMarkupContainer, reinterpret_cast<void**>(&container.p));
}

// On the two early returns the holder keeps what it had, since only the last call releases it.
int GetMarkupContainerOfPointer(CComPtr<IMarkupContainer>& container, IMarkupPointer* pointer) {
  if (!pointer) return 1;
  CComPtr<IHTMLDocument2> document;
  pointer->OwningDoc(&document);
  if (!document) return 1;
  return GetMarkupContainerOf(container, document);
}

// ---- Creation ------------------------------------------------------------------------------

int CMarkupPtr::Create(IHTMLDocument2* document) {
  // Dropping the old pointer first means that a failure up to the interface query leaves the
  // wrapper empty, not standing in its former document.
  m_pointer.Release();
  CComPtr<IMarkupServices> services;
  GetMarkupServicesOf(services, document);
  if (!services) return 1;
  CComPtr<IMarkupPointer> created;
  HRESULT hr = services->CreateMarkupPointer(&created);
  // A call that reports success but delivers no pointer becomes E_FAIL, so that 0 is not returned
  // for it.
  if (!created) return FAILED(hr) ? hr : E_FAIL;
  created->QueryInterface(IID_IMarkupPointer2, reinterpret_cast<void**>(&m_pointer.p));
  if (!m_pointer) return E_NOINTERFACE;
  CComPtr<IMarkupContainer> container;
  GetMarkupContainerOf(container, document);
  // A new markup pointer stands nowhere until it is moved into a container; TRUE chooses the
  // container's start.
  return m_pointer->MoveToContainer(container, TRUE);
}

// An empty wrapper gives a null document, which Create turns into 1 because it finds no services
// there.
CComPtr<IHTMLDocument2> CMarkupPtr::OwningDocument() const {
  CComPtr<IHTMLDocument2> document;
  if (m_pointer) m_pointer->OwningDoc(&document);
  return document;
}

// The other must be a different wrapper: this one's pointer is released before the other's
// document is read.
int CMarkupPtr::CreateInSameDocument(const CMarkupPtr& other) {
  m_pointer.Release();
  return Create(other.OwningDocument());
}

int CMarkupPtr::CreateForElement(IHTMLElement* element) {
  if (!element) return 1;
  CComPtr<IDispatch> dispatch;
  element->get_document(&dispatch);
  // The element hands out its document only as IDispatch, hence the query. If it fails, Create
  // gets null and answers 1.
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  return Create(document);
}

int CMarkupPtr::CreateForNode(IHTMLDOMNode* node) {
  if (!node) return 1;
  CDocHelper document;
  CDOMNode(node).GetOwnerDocument(document);
  if (!document.m_document) return 1;
  Create(document.m_document);
  return 0;
}

int CMarkupPtr::CreateForRangeStart(IHTMLDOMRange* range) {
  if (!range) return 1;
  CComPtr<IHTMLDOMNode> start;
  range->get_startContainer(&start);
  if (!start) return 1;
  CreateForNode(start);
  return 0;
}

// Creation comes first because MoveTo needs an engine pointer on both sides. It leaves the new
// pointer at the document's start, and MoveTo then brings it to the other's position.
int CMarkupPtr::CopyFrom(const CMarkupPtr& other) {
  if (CreateInSameDocument(other) != 0) return 1;
  return MoveTo(other);
}

// ---- Moving to containers, pointers, ranges and positions -------------------------------------

int CMarkupPtr::MoveTo(const CMarkupPtr& other) {
  if (!m_pointer || !other.m_pointer) return 1;
  CComPtr<IMarkupContainer> container;
  other.m_pointer->GetContainer(&container);
  // A pointer that is not placed in any markup has no container; the answer is 1 and this pointer
  // has not moved.
  if (!container) return 1;
  // This pointer enters the other's container before it takes the exact position. Should the
  // second move fail, it is left at the container's start.
  if (FAILED(m_pointer->MoveToContainer(container, TRUE))) return 1;
  return m_pointer->MoveToPointer(other.m_pointer);
}

void CMarkupPtr::MoveToContainerStart() {
  if (!m_pointer) return;
  CComPtr<IMarkupContainer> container;
  m_pointer->GetContainer(&container);
  if (container) m_pointer->MoveToContainer(container, TRUE);
}

void CMarkupPtr::MoveToContainerEnd() {
  if (!m_pointer) return;
  CComPtr<IMarkupContainer> container;
  m_pointer->GetContainer(&container);
  if (container) m_pointer->MoveToContainer(container, FALSE);
}

namespace {

// The services place two pointers on a range at once, one at each end. A temporary second pointer
// takes the end that is not wanted and goes away on return.
int MovePointerToRangeEnd(CMarkupPtr& self, IHTMLTxtRange* range, bool start) {
  CComPtr<IMarkupServices> services;
  if (CMarkupPtr::GetMarkupServices(services, self.m_pointer) != 0 || !services) return 1;
  CMarkupPtr other;
  if (other.CreateInSameDocument(self) != 0) return 1;
  CComPtr<IHTMLDocument2> document;
  self.m_pointer->OwningDoc(&document);
  if (!document) return 1;
  CComPtr<IMarkupContainer> container;
  if (GetMarkupContainerOf(container, document) != S_OK || !container) return 1;
  // From here on the pointer has left its old position, even if a later call fails.
  if (FAILED(self.m_pointer->MoveToContainer(container, TRUE))) return 1;
  if (FAILED(other.m_pointer->MoveToContainer(container, TRUE))) return 1;
  // The first pointer argument receives the range's start and the second its end, so the order of
  // the two decides which end self gets.
  return start ? services->MovePointersToRange(range, self.m_pointer, other.m_pointer)
               : services->MovePointersToRange(range, other.m_pointer, self.m_pointer);
}

}  // namespace

int CMarkupPtr::MoveToTxtRangeStart(IHTMLTxtRange* range) { return MovePointerToRangeEnd(*this, range, true); }
int CMarkupPtr::MoveToTxtRangeEnd(IHTMLTxtRange* range) { return MovePointerToRangeEnd(*this, range, false); }

int CMarkupPtr::MoveToMarkupPosition(LONG position) {
  if (!m_pointer) return 1;
  CComPtr<IMarkupContainer> container;
  GetMarkupContainerOf(container, OwningDocument());
  return m_pointer->MoveToMarkupPosition(container, position);
}

// Unlike MoveToMarkupPosition, it answers 1 itself when no container is found instead of handing a
// null one to the engine.
int CMarkupPtr::MoveToMarkupPositionChecked(LONG position) {
  if (!m_pointer) return 1;
  CComPtr<IMarkupContainer> container;
  GetMarkupContainerOfPointer(container, m_pointer);
  if (!container) return 1;
  return m_pointer->MoveToMarkupPosition(container, position);
}

// An empty wrapper and a failed engine call both give -1, so test for it before using the result
// as a position.
LONG CMarkupPtr::GetMarkupPosition() const {
  LONG position = -1;
  if (!m_pointer || FAILED(m_pointer->GetMarkupPosition(&position))) return -1;
  return position;
}

int CMarkupPtr::MoveToSelectionEnd(IHTMLDocument2* document) {
  // The document matters only for an empty wrapper. Without a registered view, a pointer created
  // here stays at the document's start and one already held stays where it was.
  if (!m_pointer) Create(document);
  if (IMainDesignView* view = GetMainDesignView()) view->MoveCaretToPointer(*this);
  return 0;
}

// ---- Moving next to an element ------------------------------------------------------------------

int CMarkupPtr::MoveAdjacent(IHTMLElement* element, ELEMENT_ADJACENCY adjacency) {
  // The moves below rely on this check: a neighbour, scope or body that was not found arrives as
  // null, and the pointer stays put with the answer 1.
  if (!element || !m_pointer) return 1;
  return m_pointer->MoveAdjacentToElement(element, adjacency);
}

// With the pointer before the start tag in <b>x</b>, this stops before x,
// MoveBeforeEndOfElementRight stops after x, and SkipElementRight stops after </b>.
int CMarkupPtr::EnterElementRight() { return MoveAdjacent(ElementRight(), ELEM_ADJ_AfterBegin); }
int CMarkupPtr::MoveBeforeEndOfElementRight() { return MoveAdjacent(ElementRight(), ELEM_ADJ_BeforeEnd); }
int CMarkupPtr::SkipElementRight() { return MoveAdjacent(ElementRight(), ELEM_ADJ_AfterEnd); }
// Leaves the enclosing element from any depth of its content, whatever stands directly to the
// right.
int CMarkupPtr::ExitScope() { return MoveAdjacent(Scope(), ELEM_ADJ_AfterEnd); }
void CMarkupPtr::StepOverElementRight() { MoveAdjacent(ElementRight(), ELEM_ADJ_AfterEnd); }
// The mirror of the step to the right: from just after </b> in <b>x</b> the pointer goes to just
// before <b>.
void CMarkupPtr::StepOverElementLeft() { MoveAdjacent(ElementLeft(), ELEM_ADJ_BeforeBegin); }

namespace {

CComPtr<IHTMLElement> BodyOf(IHTMLDocument2* document) {
  CDocHelper helper;
  helper.m_document = document;
  CElementPtr body;
  helper.GetBody(body);
  return body.m_element;
}

}  // namespace

void CMarkupPtr::MoveBeforeBody() { MoveAdjacent(BodyOf(OwningDocument()), ELEM_ADJ_BeforeBegin); }
void CMarkupPtr::MoveToBodyStart() { MoveAdjacent(BodyOf(OwningDocument()), ELEM_ADJ_AfterBegin); }
int CMarkupPtr::MoveToBodyEnd() { return MoveAdjacent(BodyOf(OwningDocument()), ELEM_ADJ_BeforeEnd); }

// ---- Comparisons and position tests --------------------------------------------------------------

BOOL CMarkupPtr::IsLeftOf(const CMarkupPtr& other) const {
  BOOL result = FALSE;
  // Missing pointers, a failed comparison and equal positions all give FALSE, so FALSE does not
  // prove that this pointer is to the right.
  if (!m_pointer || !other.m_pointer || FAILED(m_pointer->IsLeftOf(other.m_pointer, &result))) return FALSE;
  return result ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsRightOf(const CMarkupPtr& other) const {
  BOOL result = FALSE;
  if (!m_pointer || !other.m_pointer || FAILED(m_pointer->IsRightOf(other.m_pointer, &result))) return FALSE;
  return result ? TRUE : FALSE;
}

namespace {

// A second pointer in the document of the first, placed at one edge of the element; false
// when it cannot be made or placed there.
bool PlaceAtEdge(const CMarkupPtr& self, IHTMLElement* element, ELEMENT_ADJACENCY edge, CMarkupPtr& out) {
  if (!self.m_pointer || !element) return false;
  if (out.CreateInSameDocument(self) != S_OK || !out.m_pointer) return false;
  return SUCCEEDED(out.m_pointer->MoveAdjacentToElement(element, edge));
}

}  // namespace

// The edge is the place just before the start tag, and standing exactly there counts. If the edge
// cannot be placed, the answer is FALSE.
BOOL CMarkupPtr::IsAtOrBeforeElementStart(IHTMLElement* element) const {
  CMarkupPtr edge;
  if (!PlaceAtEdge(*this, element, ELEM_ADJ_BeforeBegin, edge)) return FALSE;
  BOOL result = FALSE;
  m_pointer->IsLeftOfOrEqualTo(edge.m_pointer, &result);
  return result ? TRUE : FALSE;
}

// The edge is the place just after the end tag, and standing exactly there counts.
BOOL CMarkupPtr::IsAtOrAfterElementEnd(IHTMLElement* element) const {
  CMarkupPtr edge;
  if (!PlaceAtEdge(*this, element, ELEM_ADJ_AfterEnd, edge)) return FALSE;
  BOOL result = FALSE;
  m_pointer->IsRightOfOrEqualTo(edge.m_pointer, &result);
  return result ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsWithinElement(IHTMLElement* element) const {
  CMarkupPtr before;
  CMarkupPtr after;
  if (!PlaceAtEdge(*this, element, ELEM_ADJ_BeforeBegin, before) ||
      !PlaceAtEdge(*this, element, ELEM_ADJ_AfterEnd, after))
    return FALSE;
  // Both edges lie outside the tags and the comparisons are strict. For <b>x</b>, the places just
  // after <b> and just before </b> are inside, while those before <b> and after </b> are not.
  return before.IsLeftOf(*this) && after.IsRightOf(*this) ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsElementRightBefore(const CMarkupPtr& other) const {
  CMarkupPtr probe;
  if (probe.CreateInSameDocument(other) != S_OK) return FALSE;
  if (probe.MoveTo(*this) != S_OK) return FALSE;
  // The probe moves so that this pointer can stay. With no element to the right it does not move,
  // and the test becomes whether this pointer itself is left of the other.
  probe.SkipElementRight();
  // Strict: another pointer directly after the element's end tag gives FALSE, one a character
  // further on gives TRUE.
  return probe.IsLeftOf(other);
}

BOOL CMarkupPtr::IsInBody() const {
  CElementPtr scope(Scope().p);
  if (!scope.m_element) return FALSE;
  return scope.IsBodyOrInBody() ? TRUE : FALSE;
}

// ---- Peeks ---------------------------------------------------------------------------------------

int CMarkupPtr::GetElementRight(IHTMLElement** element) const {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!m_pointer) return 1;
  // The first FALSE makes the engine look without moving. Success may still leave the element
  // null, as when text is on that side.
  return m_pointer->Right(FALSE, nullptr, element, nullptr, nullptr);
}

int CMarkupPtr::GetElementLeft(IHTMLElement** element) const {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!m_pointer) return 1;
  return m_pointer->Left(FALSE, nullptr, element, nullptr, nullptr);
}

IMainDesignView* CMarkupPtr::GetMainDesignView() { return g_mainDesignView.Get(); }

// Drops the result code; callers go by whether the holder is empty.
CComPtr<IHTMLElement> CMarkupPtr::ElementRight() const {
  CComPtr<IHTMLElement> element;
  GetElementRight(&element);
  return element;
}

CComPtr<IHTMLElement> CMarkupPtr::ElementLeft() const {
  CComPtr<IHTMLElement> element;
  GetElementLeft(&element);
  return element;
}

CComPtr<IHTMLElement> CMarkupPtr::Scope() const {
  CComPtr<IHTMLElement> scope;
  if (m_pointer) m_pointer->CurrentScope(&scope);
  return scope;
}

// Also tells what kind of item is on the left, which GetElementLeft does not. CONTEXT_TYPE_None
// covers an empty wrapper and a failed call as well.
MARKUP_CONTEXT_TYPE CMarkupPtr::PeekLeft(IHTMLElement** element) const {
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  if (element) *element = nullptr;
  if (m_pointer && FAILED(m_pointer->Left(FALSE, &context, element, nullptr, nullptr))) context = CONTEXT_TYPE_None;
  return context;
}

MARKUP_CONTEXT_TYPE CMarkupPtr::PeekRight(IHTMLElement** element) const {
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  if (element) *element = nullptr;
  // The context is reset on failure so that a value the engine may have written before failing is
  // not returned.
  if (m_pointer && FAILED(m_pointer->Right(FALSE, &context, element, nullptr, nullptr))) context = CONTEXT_TYPE_None;
  return context;
}
