/*
 * Keeps one place in a document's markup, in m_boundary, and lets callers place it, compare it
 * with another and step it left or right. Interfaces handed in are first turned into the engine's
 * own objects, and foreign ones are refused with E_INVALIDARG. Order is judged by markup position
 * numbers, not by walking the tree. Each move works out its target in a local value and stores it
 * only on success, so a failed move leaves the pointer where it was.
 */
#include "platform/engine/positions/MarkupPointer.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/MarkupPosition.h"

namespace engine {

namespace {
// Answered only by our pointers: finds the object behind an interface a caller hands back.
const IID IID_EngineMarkupPointer = {0x51a7ff02, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};

Document* DocumentOf(IUnknown* container) {
  Node* n = Node::FromUnknown(container);
  // The kind is tested before the cast because only a Document node may be cast this way; other
  // nodes give null, which the callers answer with E_INVALIDARG.
  return n && n->kind() == NodeKind::Document ? static_cast<Document*>(n) : nullptr;
}
}  // namespace

CComPtr<MarkupPointer> MarkupPointer::Create(Document* doc) {
  CComPtr<MarkupPointer> p(new MarkupPointer());
  // Gives the pointer a document but no place, so OwningDoc and GetContainer can answer before the
  // first move.
  p->m_boundary.setDocument(doc);
  return p;
}

MarkupPointer* MarkupPointer::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* pv = nullptr;
  if (FAILED(unknown->QueryInterface(IID_EngineMarkupPointer, &pv)) || !pv) return nullptr;
  // This cast from void* holds only because QueryInterfaceImpl stores plain this for the private
  // IID; storing an interface base there could yield a different address.
  auto* p = static_cast<MarkupPointer*>(pv);
  p->Release();  // the caller's reference keeps it alive for the call
  return p;
}

HRESULT MarkupPointer::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IMarkupPointer || riid == IID_IMarkupPointer2)
    *ppv = static_cast<IMarkupPointer*>(this);
  else if (riid == IID_EngineMarkupPointer)
    *ppv = this;
  else
    return E_NOINTERFACE;
  // Reached only after a match. This is the reference that FromUnknown gives back at once.
  AddRef();
  return S_OK;
}

long MarkupPointer::markupPosition() const {
  if (!positioned()) return -1;
  return MarkupPositionOf(position());
}

bool AdjacentBoundary(Element* element, ELEMENT_ADJACENCY adjacency, Boundary& b) {
  if (!element || !InDocumentTree(element)) return false;
  // An element in a document's tree has at least the document above it, so parent is not null
  // here.
  Node* parent = element->parent();
  switch (adjacency) {
    // For an element at index 1, BeforeBegin gives {parent, 1} and AfterEnd {parent, 2}. If it has
    // three children, AfterBegin gives {element, 0} and BeforeEnd {element, 3}.
    case ELEM_ADJ_BeforeBegin: b = {parent, element->indexInParent()}; return true;
    case ELEM_ADJ_AfterEnd: b = {parent, element->indexInParent() + 1}; return true;
    case ELEM_ADJ_AfterBegin:
      if (element->isNoScope()) return false;
      b = {element, 0};
      return true;
    case ELEM_ADJ_BeforeEnd:
      if (element->isNoScope()) return false;
      b = {element, element->childCount()};
      return true;
  }
  // Reached for a value outside the four adjacencies; b is left untouched whenever the answer is
  // false.
  return false;
}

HRESULT MarkupPointer::OwningDoc(IHTMLDocument2** doc) {
  if (!doc) return E_POINTER;
  *doc = nullptr;
  Document* d = document();
  if (!d) return E_FAIL;
  *doc = static_cast<IHTMLDocument2*>(d);
  d->AddRef();
  return S_OK;
}

HRESULT MarkupPointer::Gravity(POINTER_GRAVITY* gravity) {
  if (!gravity) return E_POINTER;
  *gravity = m_boundary.rightGravity ? POINTER_GRAVITY_Right : POINTER_GRAVITY_Left;
  return S_OK;
}

HRESULT MarkupPointer::SetGravity(POINTER_GRAVITY gravity) {
  // Gravity is kept as a single bool, so another value would silently become left if it were not
  // refused here.
  if (gravity != POINTER_GRAVITY_Left && gravity != POINTER_GRAVITY_Right) return E_INVALIDARG;
  m_boundary.rightGravity = gravity == POINTER_GRAVITY_Right;
  return S_OK;
}

HRESULT MarkupPointer::IsPositioned(BOOL* positioned) {
  if (!positioned) return E_POINTER;
  *positioned = this->positioned() ? TRUE : FALSE;
  return S_OK;
}

HRESULT MarkupPointer::Unposition() {
  m_boundary.unposition();
  return S_OK;
}

HRESULT MarkupPointer::compare(IMarkupPointer* other, int& result) const {
  result = 0;
  MarkupPointer* o = FromUnknown(other);
  if (!o) return E_INVALIDARG;
  if (!positioned() || !o->positioned()) return E_UNEXPECTED;
  // Positions count the items of one document, so numbers from two documents cannot be ordered.
  if (document() != o->document()) return E_INVALIDARG;
  long a = markupPosition(), b = o->markupPosition();
  // A placed pointer still has no number when its node is outside a document's tree. Without this
  // test two such pointers, both -1, would pass as equal.
  if (a < 0 || b < 0) return E_UNEXPECTED;
  result = a < b ? -1 : a > b ? 1 : 0;
  return S_OK;
}

// Writes one comparison method around compare(). With positions 5 and 8, c is -1, so IsLeftOf and
// IsLeftOfOrEqualTo give TRUE and the others FALSE. The result is FALSE on every failure past the
// null check.
#define QV_COMPARISON(Name, test)                       \
  HRESULT MarkupPointer::Name(IMarkupPointer* other, BOOL* result) { \
    if (!result) return E_POINTER;                      \
    *result = FALSE;                                    \
    int c = 0;                                          \
    HRESULT hr = compare(other, c);                     \
    if (FAILED(hr)) return hr;                          \
    *result = (test) ? TRUE : FALSE;                    \
    return S_OK;                                        \
  }
QV_COMPARISON(IsEqualTo, c == 0)
QV_COMPARISON(IsLeftOf, c < 0)
QV_COMPARISON(IsLeftOfOrEqualTo, c <= 0)
QV_COMPARISON(IsRightOf, c > 0)
QV_COMPARISON(IsRightOfOrEqualTo, c >= 0)
#undef QV_COMPARISON

HRESULT MarkupPointer::MoveAdjacentToElement(IHTMLElement* element, ELEMENT_ADJACENCY adjacency) {
  Node* n = Node::FromUnknown(element);
  Element* e = n ? n->asElement() : nullptr;
  if (!e) return E_INVALIDARG;
  Boundary b;
  if (!AdjacentBoundary(e, adjacency, b)) return E_INVALIDARG;
  m_boundary.set(b);
  return S_OK;
}

HRESULT MarkupPointer::MoveToPointer(IMarkupPointer* other) {
  MarkupPointer* o = FromUnknown(other);
  if (!o) return E_INVALIDARG;
  if (!o->positioned()) return E_UNEXPECTED;
  // Only the place is taken over, not the other pointer's gravity; moving to itself succeeds and
  // changes nothing.
  if (o != this) m_boundary.set(o->position());
  return S_OK;
}

HRESULT MarkupPointer::MoveToContainer(IMarkupContainer* container, BOOL atStart) {
  Document* doc = DocumentOf(container);
  if (!doc) return E_INVALIDARG;
  m_boundary.set({doc, atStart ? 0 : doc->childCount()});
  return S_OK;
}

HRESULT MarkupPointer::step(bool right, BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element,
                            LONG* cch, OLECHAR* text) {
  // The outputs are reset before the position test, so they hold defined values on failure too.
  if (element) *element = nullptr;
  if (context) *context = CONTEXT_TYPE_None;
  if (!positioned()) {
    if (cch) *cch = 0;
    return E_UNEXPECTED;
  }
  Boundary b = position();
  MarkupItem item = right ? PeekRight(b) : PeekLeft(b);
  if (context) *context = item.context;
  if (item.context == CONTEXT_TYPE_Text) {
    // On entry *cch is the limit and on return the number of characters passed, so it must be read
    // before it is overwritten below.
    long max = cch ? *cch : -1;
    std::u16string chars;
    Boundary end;
    size_t n = right ? TextRight(b, max, text ? &chars : nullptr, &end)
                     : TextLeft(b, max, text ? &chars : nullptr, &end);
    if (text) chars.copy(text, chars.size());
    if (cch) *cch = static_cast<LONG>(n);
    if (move) m_boundary.set(end);
    return S_OK;
  }
  if (cch) *cch = 0;
  if (element) HandOutElement(item.element, element);
  // With nothing on that side the context stays CONTEXT_TYPE_None and the pointer does not move,
  // yet the call succeeds.
  if (move && item.context != CONTEXT_TYPE_None) m_boundary.set(item.past);
  return S_OK;
}

HRESULT MarkupPointer::Left(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch,
                            OLECHAR* text) {
  return step(false, move, context, element, cch, text);
}

HRESULT MarkupPointer::Right(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch,
                             OLECHAR* text) {
  return step(true, move, context, element, cch, text);
}

HRESULT MarkupPointer::CurrentScope(IHTMLElement** scope) {
  if (!scope) return E_POINTER;
  *scope = nullptr;
  if (!positioned()) return E_UNEXPECTED;
  return HandOutElement(ScopeOf(position()), scope);
}

HRESULT MarkupPointer::GetContainer(IMarkupContainer** container) {
  if (!container) return E_POINTER;
  *container = nullptr;
  Document* doc = document();
  if (!doc) return E_FAIL;
  return doc->QueryInterface(IID_IMarkupContainer, reinterpret_cast<void**>(container));
}

HRESULT MarkupPointer::MoveUnit(MOVEUNIT_ACTION unit) {
  if (unit != MOVEUNIT_NEXTCHAR && unit != MOVEUNIT_PREVCHAR) return E_INVALIDARG;
  if (!positioned()) return E_UNEXPECTED;
  // The step works on a copy, which is stored only if a character was passed.
  Boundary b = position();
  bool moved = unit == MOVEUNIT_NEXTCHAR ? StepCharRight(b) : StepCharLeft(b);
  if (!moved) return E_FAIL;  // no character before the end of the document
  m_boundary.set(b);
  return S_OK;
}

HRESULT MarkupPointer::GetMarkupPosition(LONG* position) {
  if (!position) return E_POINTER;
  long p = markupPosition();
  *position = static_cast<LONG>(p);
  // An unplaced pointer gives both *position = -1 and the error.
  return p < 0 ? E_UNEXPECTED : S_OK;
}

HRESULT MarkupPointer::MoveToMarkupPosition(IMarkupContainer* container, LONG position) {
  Document* doc = DocumentOf(container);
  if (!doc) return E_INVALIDARG;
  Boundary b;
  // If the document's one child is an element holding the text "hi", there are four items:
  // position 2 lands between h and i, and 5 is refused.
  if (!BoundaryAtMarkupPosition(doc, position, b)) return E_INVALIDARG;
  m_boundary.set(b);
  return S_OK;
}

}  // namespace engine
