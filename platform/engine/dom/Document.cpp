/*
 * Implements the page's root node: it loads markup into the tree, finds and creates elements, and
 * offers both through COM methods. Those methods check the out pointer, turn a BSTR into a view
 * and pass the work to the plain C++ methods or to a live collection. Loading empties the tree
 * before the parser fills it again. State for markup, style, layout, painting and the host is made
 * on demand through the services given to the constructor, so a document used only as a tree does
 * not build it.
 */
#include "platform/engine/dom/Document.h"

#include <atomic>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Collections.h"
#include "platform/engine/dom/HtmlParser.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"

namespace engine {

namespace {
BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// SysStringLen gives 0 for a null BSTR, so null and empty strings both become an empty view. The
// view borrows the caller's memory and must be copied to be kept.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }

// Refuses white space, zero and the characters that delimit tags and attributes in markup. A colon
// passes, because createElement splits the scope from the name there.
bool IsNameChar(char16_t c) {
  return !(c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'<' || c == u'>' ||
           c == u'/' || c == u'"' || c == u'\'' || c == u'=' || c == 0);
}
}  // namespace

// Each page's versions start far from every other page's, so that a cache kept by a page's
// address and version never takes a new page at the address of a gone one for it.
static std::uint64_t NewVersionBase() {
  static std::atomic<std::uint64_t> pages{0};
  // The first page starts at 4294967296 and the second at twice that, which leaves each about four
  // billion changes before it reaches the next base. The atomic step gives pages made on different
  // threads different bases.
  return (pages.fetch_add(1) + 1) << 32;
}

// Only the address of services is stored, and the accessors below use it at some later time, so
// the services object must still exist when a part is first asked for.
Document::Document(const DocumentServices& services)
    : ParentNode(nullptr, NodeKind::Document), m_link(new DocumentLink{this, 1, &services}) {
  m_version = NewVersionBase();
}

// The page's parts are made by the layers above the DOM, on first use.

MarkupState& Document::markupState() {
  // The member stays null until the maker returns, so a maker that asked this document for the
  // same part would start making a second one. The four accessors below follow the same pattern.
  if (!m_markupState) m_markupState = m_link->services->makeMarkupState(*this);
  return *m_markupState;
}

Cascade& Document::cascade() {
  if (!m_cascade) m_cascade = m_link->services->makeCascade(*this);
  return *m_cascade;
}

LayoutView& Document::layout() {
  if (!m_layout) m_layout = m_link->services->makeLayout(*this);
  return *m_layout;
}

PaintState& Document::paintState() {
  if (!m_paintState) m_paintState = m_link->services->makePaintState(*this);
  return *m_paintState;
}

PageHost& Document::host() {
  if (!m_host) m_host = m_link->services->makeHost(*this);
  return *m_host;
}

HRESULT Document::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // Each interface is a separate base of Document with its own address, so each IID needs its own
  // cast; handing out another base's pointer would call through the wrong method table.
  if (riid == IID_IOleWindow) {
    *ppv = static_cast<IOleWindow*>(this);
    AddRef();
    return S_OK;
  }
  if (riid == IID_IPersistStreamInit) {
    *ppv = static_cast<IPersistStreamInit*>(this);
    AddRef();
    return S_OK;
  }
  if (riid == IID_IConnectionPointContainer) {
    *ppv = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }
  // IIDs not recognised here go on to Node, which also answers for them.
  if (!IsDocumentIid(riid)) return Node::QueryInterfaceImpl(riid, ppv);
  *ppv = static_cast<IHTMLDocument2*>(this);
  AddRef();
  return S_OK;
}

void Document::loadFromString(std::u16string_view html) {
  // Holds a reference for the whole load, so that the document outlives the removal of its nodes
  // and the parse even if the last outside reference goes meanwhile.
  CComPtr<Node> keep(this);
  while (Node* c = lastChild()) RemoveNode(c);
  m_readyState = u"loading";
  // Reset before parsing, so that the mode of an earlier page does not carry over into this one.
  m_compatMode = CompatMode::Standards;
  ParseDocumentInto(this, html);
  m_loadedTextLength = html.size();
  m_readyState = u"complete";
}

Element* Document::documentElement() const {
  for (const auto& c : children())
    if (c->kind() == NodeKind::Element) return static_cast<Element*>(c.p);
  return nullptr;
}

Element* Document::head() const {
  if (Element* root = documentElement())
    for (const auto& c : root->children()) {
      Element* e = c->asElement();
      if (e && e->is(u"head")) return e;
    }
  return nullptr;
}

Element* Document::body() const {
  if (Element* root = documentElement())
    for (const auto& c : root->children()) {
      Element* e = c->asElement();
      // A frameset counts as the body; the first of either kind under the root is taken.
      if (e && (e->is(u"body") || e->is(u"frameset"))) return e;
    }
  return nullptr;
}

Element* Document::elementById(std::u16string_view id) const {
  // An empty id finds nothing, even if an element carries an empty id attribute. Otherwise the
  // tree is walked at each call, the first element in tree order wins among duplicates, and the id
  // must match in case.
  if (id.empty()) return nullptr;
  for (Node* n = firstChild(); n; n = n->nextInTree(this)) {
    Element* e = n->asElement();
    if (e && !e->isComment()) {
      int i = e->findAttribute(u"id");
      if (i >= 0 && e->attributes()[static_cast<size_t>(i)].value == id) return e;
    }
  }
  return nullptr;
}

CComPtr<Element> Document::createElement(std::u16string_view tag) {
  if (tag.empty()) return nullptr;
  for (char16_t c : tag)
    if (!IsNameChar(c)) return nullptr;
  std::u16string name;
  for (char16_t c : tag) name.push_back(CharToLower16(c));
  std::u16string scope;
  // Lowering unit by unit keeps the length, so the colon's position in name is valid in tag as
  // well. "V:Rect" gives the scope "V", with its case kept, and the name "rect"; ":rect" and "v:"
  // are refused.
  size_t colon = name.find(u':');
  if (colon != std::u16string::npos) {
    if (colon == 0 || colon + 1 == name.size()) return nullptr;
    scope = std::u16string(tag.substr(0, colon));
    name = name.substr(colon + 1);
  }
  return Element::Create(this, std::move(name), std::move(scope));
}

std::vector<CComPtr<Node>> Document::parseFragment(std::u16string_view html, const Element* context) {
  return ParseFragment(this, html, context);
}

CComPtr<Node> Document::clone(bool deep) const {
  CComPtr<Document> copy = Create();
  copy->m_url = m_url;
  copy->m_readyState = m_readyState;
  // A shallow copy has the URL and ready state but no children; a deep one also clones each
  // top-level child with its subtree.
  if (deep)
    for (const auto& c : children()) {
      CComPtr<Node> child = c->clone(true);
      AppendNew(copy, child);
    }
  return copy;
}

// IHTMLDocument2

HRESULT Document::get_all(IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  *p = ElementCollection::Create(this, ElementFilter{});
  return S_OK;
}

HRESULT Document::get_body(IHTMLElement** p) {
  if (!p) return E_POINTER;
  return HandOutElement(body(), p);
}

HRESULT Document::get_documentElement(IHTMLElement** p) {
  if (!p) return E_POINTER;
  return HandOutElement(documentElement(), p);
}

HRESULT Document::get_URL(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_url);
  return S_OK;
}

HRESULT Document::get_readyState(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_readyState);
  return S_OK;
}

HRESULT Document::createElement(BSTR tag, IHTMLElement** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  CComPtr<Element> e = createElement(View(tag));
  // A null element stands for an empty or unacceptable name. Otherwise Detach hands the reference
  // held by e to the caller without releasing it.
  if (!e) return E_INVALIDARG;
  *p = static_cast<IHTMLElement*>(e.Detach());
  return S_OK;
}

HRESULT Document::createTextNode(BSTR text, IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  *p = static_cast<IHTMLDOMNode*>(createTextNode(std::u16string(View(text))).Detach());
  return S_OK;
}

HRESULT Document::createComment(BSTR data, IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  *p = static_cast<IHTMLDOMNode*>(createComment(std::u16string(View(data))).Detach());
  return S_OK;
}

HRESULT Document::getElementById(BSTR id, IHTMLElement** p) {
  if (!p) return E_POINTER;
  return HandOutElement(elementById(View(id)), p);
}

HRESULT Document::getElementsByName(BSTR name, IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  ElementFilter f;
  // Matching by name alone leaves out elements that bear the string only as their id.
  f.nameMatch = ElementFilter::NameMatch::NameOnly;
  f.name = std::u16string(View(name));
  *p = ElementCollection::Create(this, f);
  return S_OK;
}

HRESULT Document::getElementsByTagName(BSTR name, IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  ElementFilter f;
  f.tag = std::u16string(View(name));
  // ElementFilter takes an empty tag to mean every element, so the empty name cannot be passed on
  // as it is.
  if (f.tag.empty()) f.tag = u"\x1f";  // an empty name matches nothing
  *p = ElementCollection::Create(this, f);
  return S_OK;
}

HRESULT Document::normalize() {
  // Text outside the root element is not touched, and a document without a root still succeeds.
  if (Element* root = documentElement()) root->normalizeText();
  return S_OK;
}

}  // namespace engine
