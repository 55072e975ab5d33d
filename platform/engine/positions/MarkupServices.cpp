/*
 * Answers the markup editing, container, range and service interfaces for a document, and the body
 * interface for a body element. QueryMarkupInterface builds a new wrapper for each request, and
 * the wrapper passes interfaces it does not know to the node it wraps. The editing methods follow
 * one path: resolve the pointers, check that they are placed and in an allowed document, put them
 * in order where that matters, then hand the boundaries to the content functions. A wrapper holds
 * nothing but its node, so separate wrappers of one document act on the same content.
 */
#include "platform/engine/positions/MarkupServices.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DocumentFragment.h"
#include "platform/engine/positions/DomRange.h"
#include "platform/engine/positions/EditServices.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/positions/RangeContent.h"
#include "platform/engine/positions/TxtRange.h"

namespace engine {

namespace {

// Keep this list in step with the branches of MarkupServices::QueryInterfaceImpl: an IID listed
// here without a branch there would be sent back to the document.
bool IsServicesIid(REFIID riid) {
  return riid == IID_IMarkupServices || riid == IID_IMarkupServices2 || riid == IID_IMarkupContainer ||
         riid == IID_IMarkupContainer2 || riid == IID_IDocumentRange || riid == IID_IServiceProvider;
}

// What BODY answers beyond the element's own interfaces.
class BodyElement final : public CRefCounted, public IHTMLBodyElement {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit BodyElement(Element* body) : m_body(body) {}

  HRESULT createTextRange(IHTMLTxtRange** range) override {
    if (!range) return E_POINTER;
    *range = nullptr;
    // A body taken out of the page, or standing in a fragment, has no document at its root and
    // gets no range.
    if (TreeRoot(m_body)->kind() != NodeKind::Document) return E_UNEXPECTED;
    *range = CreateBodyTextRange(m_body).Detach();
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    // IUnknown goes this way too, so the wrapper shares the element's COM identity.
    if (riid != IID_IHTMLBodyElement) return m_body->QueryInterface(riid, ppv);
    *ppv = static_cast<IHTMLBodyElement*>(this);
    AddRef();
    return S_OK;
  }

  // Keeps the element alive for as long as a caller holds the wrapper.
  CComPtr<Element> m_body;
};

Element* ElementOf(IUnknown* unknown) {
  Node* n = Node::FromUnknown(unknown);
  return n ? n->asElement() : nullptr;
}

}  // namespace

HRESULT QueryMarkupInterface(Node* node, REFIID riid, void** ppv) {
  if (node->kind() == NodeKind::Document && IsServicesIid(riid)) {
    // The smart pointer's own reference lasts only for this call: after a successful query the
    // caller's reference keeps the wrapper alive, after a failed one it is destroyed.
    CComPtr<MarkupServices> services(new MarkupServices(static_cast<Document*>(node)));
    return services->QueryInterface(riid, ppv);
  }
  if (riid == IID_IHTMLBodyElement && node->kind() == NodeKind::Element &&
      static_cast<Element*>(node)->is(u"body")) {
    CComPtr<BodyElement> body(new BodyElement(static_cast<Element*>(node)));
    return body->QueryInterface(riid, ppv);
  }
  return E_NOINTERFACE;
}

MarkupServices::MarkupServices(Document* doc) : m_doc(doc) {}

HRESULT MarkupServices::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IMarkupServices || riid == IID_IMarkupServices2)
    *ppv = static_cast<IMarkupServices*>(this);
  else if (riid == IID_IMarkupContainer || riid == IID_IMarkupContainer2)
    *ppv = static_cast<IMarkupContainer*>(this);
  else if (riid == IID_IDocumentRange)
    *ppv = static_cast<IDocumentRange*>(this);
  else if (riid == IID_IServiceProvider)
    *ppv = static_cast<IServiceProvider*>(this);
  else
    return m_doc->QueryInterface(riid, ppv);  // the document's identity
  // Only for the interfaces answered above; a forwarded query has already returned with the
  // document's own result.
  AddRef();
  return S_OK;
}

HRESULT MarkupServices::CreateMarkupPointer(IMarkupPointer** pointer) {
  // The new pointer has no place yet; Detach passes its reference to the caller.
  if (!pointer) return E_POINTER;
  *pointer = MarkupPointer::Create(m_doc).Detach();
  return S_OK;
}

HRESULT MarkupServices::CreateElement(ELEMENT_TAG_ID tag, OLECHAR* attributes, IHTMLElement** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  // SPAN is the only tag served; the others are refused before anything is created.
  if (tag != TAGID_SPAN) return E_INVALIDARG;
  CComPtr<Element> e = m_doc->createElement(u"span");
  if (!e) return E_FAIL;
  std::u16string_view text(attributes ? attributes : u"");
  if (!text.empty()) {
    // The attributes are read as the parser reads a start tag's.
    std::u16string tagText = u"<span " + std::u16string(text) + u">";
    // The parsed span serves only as a source of attributes, which are copied to e. If the text
    // does not parse to a span first, e goes out without them.
    auto nodes = m_doc->parseFragment(tagText, nullptr);
    Element* parsed = nodes.empty() ? nullptr : nodes.front()->asElement();
    if (parsed && parsed->is(u"span"))
      for (const Attribute& a : parsed->attributes()) Document::SetAttribute(e, a.name, a.value);
  }
  *element = static_cast<IHTMLElement*>(e.Detach());
  return S_OK;
}

HRESULT MarkupServices::InsertElement(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* finish) {
  Element* e = ElementOf(element);
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* f = MarkupPointer::FromUnknown(finish);
  if (!e || !s || !f) return E_INVALIDARG;
  if (!s->positioned() || !f->positioned()) return E_UNEXPECTED;
  if (s->document() != m_doc || f->document() != m_doc) return E_INVALIDARG;
  if (e->parent()) return E_INVALIDARG;  // only an element not yet in the page
  long ps = s->markupPosition(), pf = f->markupPosition();
  if (ps < 0 || pf < 0) return E_UNEXPECTED;
  // Holds the element while the tree is being changed.
  CComPtr<Element> keep(e);
  // Equal numbers mean there is nothing to wrap, even when the boundaries are written differently,
  // as with the end of a text node and the gap after it. An element without scope may still go in
  // here.
  if (ps == pf) return InsertNodesAt(s->position(), {CComPtr<Node>(e)}, nullptr);
  // From here on the element has to take in content, which one without scope cannot do.
  if (e->isNoScope()) return E_INVALIDARG;
  // Puts the left pointer in s. The numbers ps and pf are not swapped with them, so they must not
  // be used below.
  if (ps > pf) std::swap(s, f);
  // The content between the pointers moves into the element; both ends must lie
  // in one parent once cut text is split, else the element would cross tags.
  auto parentOf = [](const Boundary& x) {
    // A boundary still in character data counts as lying in that node's parent, so one pointer
    // inside a paragraph's text and another between the same paragraph's children are accepted
    // together.
    Boundary g = ElementLevel(x);
    return g.node->isCharacterData() ? g.node->parent() : g.node;
  };
  if (parentOf(s->position()) != parentOf(f->position())) return E_INVALIDARG;
  HRESULT hr = WrapBetween(s->boundary(), f->boundary(), e);
  // Callers thus see E_UNEXPECTED only for pointers without a place or a number.
  return hr == E_UNEXPECTED ? E_INVALIDARG : hr;
}

HRESULT MarkupServices::RemoveElement(IHTMLElement* element) {
  Element* e = ElementOf(element);
  if (!e) return E_INVALIDARG;
  Node* parent = e->parent();
  // The root is compared with m_doc, so an element of another document or of a loose fragment is
  // refused even though it has a parent.
  if (!parent || TreeRoot(e) != m_doc.p) return E_INVALIDARG;
  return RemoveTagsKeepContent(e);
}

HRESULT MarkupServices::Remove(IMarkupPointer* start, IMarkupPointer* finish) {
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* f = MarkupPointer::FromUnknown(finish);
  if (!s || !f) return E_INVALIDARG;
  if (!s->positioned() || !f->positioned()) return E_UNEXPECTED;
  if (s->document() != m_doc || f->document() != m_doc) return E_INVALIDARG;
  // Callers may give the pointers in either order; DeleteContents gets the left one first.
  if (s->markupPosition() > f->markupPosition()) std::swap(s, f);
  DeleteContents(s->position(), f->position());
  return S_OK;
}

HRESULT MarkupServices::InsertText(OLECHAR* text, LONG cch, IMarkupPointer* position) {
  MarkupPointer* p = MarkupPointer::FromUnknown(position);
  if (!p) return E_INVALIDARG;
  if (!p->positioned()) return E_UNEXPECTED;
  if (p->document() != m_doc) return E_INVALIDARG;
  std::u16string_view chars;
  // A negative cch means the text runs to its terminating zero; null text counts as empty.
  if (text) chars = cch < 0 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(cch));
  // Tested after the pointer checks, so a bad pointer is reported even when there is nothing to
  // insert.
  if (chars.empty()) return S_OK;
  Boundary at = p->position();
  // Strictly inside a text node the characters join that node: "xy" at offset 2 of "abcd" makes
  // "abxycd". At offset 0 or 4, or between nodes, a new text node is inserted instead.
  if (at.node->kind() == NodeKind::Text && at.offset > 0 && at.offset < at.node->data().size()) {
    Document::ReplaceData(at.node, at.offset, 0, chars);
    return S_OK;
  }
  return InsertNodesAt(at, {CComPtr<Node>(m_doc->createTextNode(std::u16string(chars)))}, nullptr);
}

HRESULT MarkupServices::MovePointersToRange(IHTMLTxtRange* range, IMarkupPointer* start, IMarkupPointer* finish) {
  TxtRange* r = TxtRange::FromUnknown(range);
  if (!r) return E_INVALIDARG;
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* f = MarkupPointer::FromUnknown(finish);
  // Either pointer may be null and is then skipped, but a foreign one fails the call before the
  // other has moved.
  if ((start && !s) || (finish && !f)) return E_INVALIDARG;
  if (s) s->boundary().set(r->start());
  if (f) f->boundary().set(r->end());
  return S_OK;
}

HRESULT MarkupServices::MoveRangeToPointers(IMarkupPointer* start, IMarkupPointer* finish, IHTMLTxtRange* range) {
  TxtRange* r = TxtRange::FromUnknown(range);
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* f = MarkupPointer::FromUnknown(finish);
  if (!r || !s || !f) return E_INVALIDARG;
  if (!s->positioned() || !f->positioned()) return E_UNEXPECTED;
  // Both ends of a range must lie in one document; that document is not compared with m_doc.
  if (s->document() != f->document()) return E_INVALIDARG;
  r->set(s->position(), f->position());
  return S_OK;
}

HRESULT MarkupServices::ParseString(OLECHAR* html, DWORD, IMarkupContainer** container, IMarkupPointer* start,
                                    IMarkupPointer* finish) {
  if (!container) return E_POINTER;
  *container = nullptr;
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* f = MarkupPointer::FromUnknown(finish);
  if ((start && !s) || (finish && !f)) return E_INVALIDARG;
  // The string gets a document of its own, so m_doc is not changed. Null html loads as an empty
  // string.
  CComPtr<Document> parsed = Document::Create();
  parsed->loadFromString(html ? std::u16string_view(html) : std::u16string_view());
  // The pointers leave their former document and enclose the whole parsed content, from before its
  // first child to after its last.
  if (s) s->boundary().set({parsed, 0});
  if (f) f->boundary().set({parsed, parsed->childCount()});
  // The wrapper keeps the parsed document alive after the local reference ends; its own reference
  // goes to the caller.
  CComPtr<MarkupServices> services(new MarkupServices(parsed));
  *container = static_cast<IMarkupContainer*>(services.Detach());
  return S_OK;
}

HRESULT MarkupServices::Copy(IMarkupPointer* start, IMarkupPointer* finish, IMarkupPointer* target) {
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* f = MarkupPointer::FromUnknown(finish);
  MarkupPointer* t = MarkupPointer::FromUnknown(target);
  if (!s || !f || !t) return E_INVALIDARG;
  if (!s->positioned() || !f->positioned() || !t->positioned()) return E_UNEXPECTED;
  // The source may be in another document, such as one made by ParseString, but the target must be
  // in this one.
  if (s->document() != f->document() || t->document() != m_doc) return E_INVALIDARG;
  if (s->markupPosition() > f->markupPosition()) std::swap(s, f);
  // The copy is made whole before it goes in, so a target inside the source
  // span does not see its own insertion.
  CComPtr<DocumentFragment> copy = DocumentFragment::Create(s->document());
  CloneContentsInto(copy, s->position(), f->position());
  // A separate list with its own references, so it stays whole while the nodes move from the
  // fragment to the target.
  std::vector<CComPtr<Node>> nodes(copy->children().begin(), copy->children().end());
  // An empty span is a successful copy of nothing.
  if (nodes.empty()) return S_OK;
  return InsertNodesAt(t->position(), nodes, nullptr);
}

HRESULT MarkupServices::OwningDoc(IHTMLDocument2** doc) {
  if (!doc) return E_POINTER;
  *doc = static_cast<IHTMLDocument2*>(m_doc.p);
  m_doc->AddRef();
  return S_OK;
}

HRESULT MarkupServices::createRange(IHTMLDOMRange** range) {
  if (!range) return E_POINTER;
  *range = DomRange::Create(m_doc).Detach();
  return S_OK;
}

HRESULT MarkupServices::QueryService(REFGUID service, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Only the edit service is offered; which of its interfaces the caller gets is left to
  // EditServices.
  if (service != SID_SHTMLEditServices) return E_NOINTERFACE;
  CComPtr<EditServices> edit(new EditServices(m_doc));
  return edit->QueryInterface(riid, ppv);
}

}  // namespace engine
