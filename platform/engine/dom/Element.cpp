/*
 * Builds elements and comments, names them, finds their attributes and edits the tree below or
 * around them. An element points at a tag record that is either shared by its tag name or owned by
 * it alone, and the naming and serialising questions are answered from that record. Attribute
 * writes and child changes go through Document's static functions, while clone fills the new
 * copy's attribute list directly. The HTML setters parse first and touch the tree only once the
 * new nodes exist. QueryInterfaceImpl decides by tag which extra interfaces are handed out.
 */
#include "platform/engine/dom/Element.h"

#include <unordered_map>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/AttributeTable.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Collections.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/ElementInterfaces.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"
#include "platform/engine/dom/TagInfo.h"

namespace engine {

CComPtr<Element> Element::Create(Document* owner, std::u16string localName, std::u16string scope,
                                 ElementNamespace ns) {
  return CComPtr<Element>(new Element(owner, NodeKind::Element, std::move(localName), std::move(scope), ns));
}

namespace {

// The HTML tags whose elements share their names: those a page is made of.
constexpr std::u16string_view kSharedTags[] = {
    u"!", u"a", u"abbr", u"acronym", u"address", u"applet", u"area", u"article", u"aside", u"audio", u"b",
    u"base", u"basefont", u"bdi", u"bdo", u"bgsound", u"big", u"blink", u"blockquote", u"body", u"br",
    u"button", u"canvas", u"caption", u"center", u"cite", u"code", u"col", u"colgroup", u"comment", u"data",
    u"datalist", u"dd", u"del", u"details", u"dfn", u"dialog", u"dir", u"div", u"dl", u"dt", u"em", u"embed",
    u"fieldset", u"figcaption", u"figure", u"font", u"footer", u"form", u"frame", u"frameset", u"h1", u"h2",
    u"h3", u"h4", u"h5", u"h6", u"head", u"header", u"hgroup", u"hr", u"html", u"i", u"iframe", u"img",
    u"input", u"ins", u"isindex", u"kbd", u"keygen", u"label", u"legend", u"li", u"link", u"listing", u"main",
    u"map", u"mark", u"marquee", u"menu", u"menuitem", u"meta", u"meter", u"nav", u"nobr", u"noembed",
    u"noframes", u"noscript", u"object", u"ol", u"optgroup", u"option", u"output", u"p", u"param", u"picture",
    u"plaintext", u"pre", u"progress", u"q", u"rb", u"rp", u"rt", u"rtc", u"ruby", u"s", u"samp", u"script",
    u"search", u"section", u"select", u"slot", u"small", u"source", u"spacer", u"span", u"strike", u"strong",
    u"style", u"sub", u"summary", u"sup", u"table", u"tbody", u"td", u"template", u"textarea", u"tfoot", u"th",
    u"thead", u"time", u"title", u"tr", u"track", u"tt", u"u", u"ul", u"var", u"video", u"wbr", u"xmp",
    // Names of SVG and MathML elements, kept as they are spelt.
    u"svg", u"g", u"path", u"rect", u"circle", u"ellipse", u"line", u"polyline", u"polygon", u"text",
    u"tspan", u"defs", u"use", u"symbol", u"image", u"math", u"mi", u"mo", u"mn", u"mrow",
};

// The names must be filled in before this runs. A prefixed tag gets neither meaning, so "x:br" is
// an ordinary element that may hold content.
void SetTagMeaning(ElementTag& tag) {
  tag.isVoid = tag.scope.empty() && IsVoidTag(tag.localName);
  tag.keepsRawText = tag.scope.empty() && IsRawTextTag(tag.localName);
}

// The shared names, made at first use and only read afterwards.
const ElementTag* FindSharedTag(std::u16string_view localName) {
  // Initialising a function-local static is thread-safe, and the map is never freed, so a record
  // outlives any element that points at it. Elements keep addresses of the map's values, which
  // stay put because nothing is inserted or erased after this block.
  static const auto* table = [] {
    auto* map = new std::unordered_map<std::u16string_view, ElementTag>();
    for (std::u16string_view name : kSharedTags) {
      // The keys are views of string literals, which last as long as the program. The new record's
      // scope is empty, so SetTagMeaning below treats it as a plain HTML tag.
      ElementTag& tag = (*map)[name];
      tag.localName = std::u16string(name);
      tag.shared = true;
      SetTagMeaning(tag);
    }
    return map;
  }();
  // The match is exact: "div" finds its record, "DIV" finds none and would get a record of its
  // own.
  auto found = table->find(localName);
  return found == table->end() ? nullptr : &found->second;
}

// Returns a shared record, or a new one that the element must delete. A scoped name skips the
// table even when its local name is listed, since shared records have no scope. localName is moved
// from only after the lookup has missed.
const ElementTag* MakeTag(std::u16string localName, std::u16string scope) {
  if (scope.empty())
    if (const ElementTag* shared = FindSharedTag(localName)) return shared;
  auto* tag = new ElementTag{std::move(localName), std::move(scope)};
  SetTagMeaning(*tag);
  return tag;
}

}  // namespace

Element::Element(Document* owner, NodeKind kind, std::u16string localName, std::u16string scope,
                 ElementNamespace ns)
    : ParentNode(owner, kind), m_tag(MakeTag(std::move(localName), std::move(scope))) {
  // The field belongs to a base class, so it can't be set in the initialiser list.
  m_elementNamespace = ns;
}

const ElementTag* Element::SharedTag(std::u16string_view localName) { return FindSharedTag(localName); }

CComPtr<Element> Element::Create(Document* owner, const ElementTag* sharedTag, ElementNamespace ns) {
  return CComPtr<Element>(new Element(owner, sharedTag, ns));
}

// sharedTag must not be null, because the name accessors read through it unchecked. It must also
// be one of the records from SharedTag: a record without the shared flag would be deleted along
// with this element.
Element::Element(Document* owner, const ElementTag* sharedTag, ElementNamespace ns)
    : ParentNode(owner, NodeKind::Element), m_tag(sharedTag) {
  m_elementNamespace = ns;
}

Element::~Element() {
  // Other elements still read a shared record, so only an owned one is freed.
  if (!m_tag->shared) delete m_tag;
}

// Tries the general element interfaces first, then those tied to a tag, then what Node answers. A
// request for a tag's interface that doesn't fit this element falls through to Node.
HRESULT Element::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (IsElementIid(riid)) {
    *ppv = static_cast<IHTMLElement*>(this);
    AddRef();
    return S_OK;
  }
  // Name alone isn't enough: an "a" element in the SVG namespace gets no anchor interface, nor
  // does a prefixed "x:a".
  if (!isComment() && scope().empty() && m_elementNamespace == ElementNamespace::Html) {
    const std::u16string& n = localName();
    const bool fits = (riid == IID_IHTMLAnchorElement && n == u"a") ||
                      ((riid == IID_IHTMLInputElement || riid == IID_IHTMLInputTextElement) && n == u"input") ||
                      (riid == IID_IHTMLSelectElement && n == u"select") ||
                      (riid == IID_IHTMLOptionElement && n == u"option") ||
                      (riid == IID_IHTMLTableCell && (n == u"td" || n == u"th")) ||
                      (riid == IID_IHTMLTable && n == u"table") || (riid == IID_IHTMLLinkElement && n == u"link") ||
                      (riid == IID_IHTMLStyleElement && n == u"style") ||
                      (riid == IID_IHTMLMetaElement && n == u"meta");
    // HandOut takes the caller's reference itself, so there is no AddRef here. An id added to the
    // test above needs a branch there too.
    if (fits) return ElementInterfaces::HandOut(this, riid, ppv);
  }
  return Node::QueryInterfaceImpl(riid, ppv);
}

// The comparison is exact, so an upper-case argument never matches an HTML element stored in lower
// case.
bool Element::is(std::u16string_view lowerName) const {
  return !isComment() && scope().empty() && localName() == lowerName;
}

std::u16string Element::tagName() const { return isComment() ? u"!" : Upper(localName()); }

std::u16string Element::scopeName() const { return scope().empty() ? u"HTML" : scope(); }

std::u16string Element::qualifiedName() const { return scope().empty() ? localName() : scope() + u":" + localName(); }

std::u16string Element::nodeName() const { return tagName(); }

// canHaveHTML is the opposite of this, so a true answer makes setInnerHtml, setInnerText and the
// inner positions of insertAdjacentHtml fail with E_INVALIDARG.
bool Element::isNoScope() const { return isComment() || isVoid() || is(u"comment"); }

// Attributes

int Element::findAttribute(std::u16string_view name, bool caseSensitive) const {
  if (m_attributes.empty()) return -1;  // most elements: no name to spell out
  if (caseSensitive) {
    // Just these two exact spellings are translated; any other name is compared as given, or
    // against the spelling reported for the attribute.
    const std::u16string_view markup = name == u"className" ? u"class" : name == u"htmlFor" ? u"for" : name;
    for (size_t i = 0; i < m_attributes.size(); ++i) {
      const auto& a = m_attributes[i].name;
      if (a == markup || IsReportedAttributeName(a, name)) return static_cast<int>(i);
    }
    return -1;
  }
  // A name the code spells as markup does (lower-case ASCII, none of the DOM's own spellings)
  // is compared as it stands: most lookups, made for every element while styling a page.
  const bool asMarkup = IsLowerAscii(name) && name != u"classname" && name != u"htmlfor" &&
                        name != u"acceptcharset" && name != u"httpequiv";
  // markup may be a view into this string, so it is declared outside the if to live through the
  // loop.
  std::u16string spelled;
  if (!asMarkup) spelled = MarkupAttributeName(name);
  const std::u16string_view markup = asMarkup ? name : std::u16string_view(spelled);
  for (size_t i = 0; i < m_attributes.size(); ++i)
    if (EqualNoCase(m_attributes[i].name, markup)) return static_cast<int>(i);
  return -1;
}

// An absent attribute and one with an empty value both give an empty string; hasAttribute tells
// them apart.
std::u16string Element::attribute(std::u16string_view name) const {
  int i = findAttribute(name);
  return i >= 0 ? m_attributes[static_cast<size_t>(i)].value : std::u16string();
}

// An empty name is ignored. With caseSensitive, an exact match wins over one differing in case,
// but the second lookup still accepts the latter: setting "TITLE" on an element that has "title"
// updates "title".
void Element::setAttribute(std::u16string_view name, std::u16string value, bool caseSensitive) {
  if (name.empty()) return;
  int i = findAttribute(name, caseSensitive);
  // An attribute differing only in case is the same HTML attribute: update it
  // rather than write a duplicate the parser would drop.
  if (i < 0) i = findAttribute(name, false);
  // The spelling already on the element is kept. A new attribute takes its markup spelling on an
  // HTML element and the caller's spelling elsewhere.
  std::u16string markup = i >= 0 ? m_attributes[static_cast<size_t>(i)].name
                                 : (m_elementNamespace == ElementNamespace::Html ? MarkupAttributeName(name) : std::u16string(name));
  Document::SetAttribute(this, std::move(markup), std::move(value));
}

// Unlike setAttribute there is no second lookup, so a case-sensitive miss returns false and leaves
// an attribute differing in case alone.
bool Element::removeAttribute(std::u16string_view name, bool caseSensitive) {
  int i = findAttribute(name, caseSensitive);
  if (i < 0) return false;
  Document::RemoveAttributeAt(this, static_cast<size_t>(i));
  return true;
}

// Text and HTML

std::u16string Element::outerHtml() const { return OuterHtml(this); }
std::u16string Element::innerHtml() const { return InnerHtml(this); }
// The text comes from the document services, and without them the result is empty even if there
// are text nodes below.
std::u16string Element::innerText() const {
  const DocumentServices* s = services();
  return s ? s->renderedText(this) : std::u16string();
}

// There is no rollback: if an insertion fails, the old children are already gone and the nodes
// inserted before the failure stay.
HRESULT Element::replaceChildrenWith(std::vector<CComPtr<Node>>& nodes) {
  while (Node* c = lastChild()) Document::RemoveNode(c);
  for (auto& n : nodes) {
    HRESULT hr = Document::InsertNode(this, n, nullptr);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT Element::setInnerHtml(std::u16string_view html) {
  Document* doc = ownerDocument();
  if (!doc || !canHaveHTML()) return E_INVALIDARG;
  auto nodes = doc->parseFragment(html, this);
  return replaceChildrenWith(nodes);
}

// The new nodes go in front of this element, which marks the place, and only then is it removed.
// If an insertion fails, the element stays, next to the nodes already inserted. A fragment without
// nodes simply removes the element.
HRESULT Element::setOuterHtml(std::u16string_view html) {
  Document* doc = ownerDocument();
  Node* parent = this->parent();
  if (!doc || !parent) return E_UNEXPECTED;
  if (parent->kind() == NodeKind::Document) return E_INVALIDARG;  // the root element stays
  auto nodes = doc->parseFragment(html, static_cast<Element*>(parent));
  // Removal may drop the tree's reference, so this one keeps the object alive until the function
  // returns.
  CComPtr<Node> keep(this);
  for (auto& n : nodes) {
    HRESULT hr = Document::InsertNode(parent, n, this);
    if (FAILED(hr)) return hr;
  }
  return Document::RemoveNode(this);
}

HRESULT Element::setInnerText(std::u16string_view text) {
  Document* doc = ownerDocument();
  if (!doc || !canHaveHTML()) return E_INVALIDARG;
  // Line breaks become BR elements, as the text would be shown.
  std::vector<CComPtr<Node>> nodes;
  size_t start = 0;
  // i runs one past the last character so that the final run of text is flushed too. For "a\r\nb"
  // the break at 1 adds "a" and a BR and sets start to 3, and the end at 4 adds "b". Empty runs
  // add no text node, so "\n\n" gives two BRs, and empty text just clears the children.
  for (size_t i = 0; i <= text.size(); ++i) {
    bool end = i == text.size();
    if (!end && text[i] != u'\r' && text[i] != u'\n') continue;
    if (i > start) nodes.emplace_back(doc->createTextNode(std::u16string(text.substr(start, i - start))));
    if (end) break;
    // CR LF counts as one break; skipping the LF here also puts start after it.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    nodes.emplace_back(doc->createElement(u"br"));
    start = i + 1;
  }
  return replaceChildrenWith(nodes);
}

// The outer positions parse the html in the context of the parent, the inner ones in that of this
// element. A null before means append, as for "afterEnd" on a last child.
HRESULT Element::insertAdjacentHtml(std::u16string_view where, std::u16string_view html) {
  Document* doc = ownerDocument();
  if (!doc) return E_UNEXPECTED;
  Node* parent = nullptr;
  Node* before = nullptr;
  const Element* context = this;
  if (EqualNoCase(where, u"beforeBegin") || EqualNoCase(where, u"afterEnd")) {
    parent = this->parent();
    // The root element's parent is the document, so nothing can be put beside the root.
    if (!parent || parent->kind() != NodeKind::Element) return E_INVALIDARG;
    context = static_cast<Element*>(parent);
    before = EqualNoCase(where, u"beforeBegin") ? this : nextSibling();
  } else if (EqualNoCase(where, u"afterBegin") || EqualNoCase(where, u"beforeEnd")) {
    if (!canHaveHTML()) return E_INVALIDARG;
    parent = this;
    before = EqualNoCase(where, u"afterBegin") ? firstChild() : nullptr;
  } else {
    return E_INVALIDARG;
  }
  auto nodes = doc->parseFragment(html, context);
  // Every node goes in front of the same sibling, which keeps their source order; the reference
  // holds that sibling while the tree changes.
  CComPtr<Node> keepBefore(before);
  for (auto& n : nodes) {
    HRESULT hr = Document::InsertNode(parent, n, before);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

void Element::normalizeText() {
  CComPtr<Node> keep(this);
  Node* n = firstChild();
  while (n) {
    // Read before n can be removed below.
    Node* next = n->nextSibling();
    if (n->kind() == NodeKind::Text) {
      // Gather the following text nodes into this one.
      while (next && next->kind() == NodeKind::Text) {
        Node* after = next->nextSibling();
        // Replacing no characters at the end appends the neighbour's text.
        Document::ReplaceData(n, n->data().size(), 0, next->data());
        Document::RemoveNode(next);
        next = after;
      }
      // Checked after gathering, so an empty node followed by "x" survives holding "x". A comment
      // or element in between ends a run.
      if (n->data().empty()) Document::RemoveNode(n);
    } else if (n->kind() == NodeKind::Element) {
      static_cast<Element*>(n)->normalizeText();
    }
    n = next;
  }
}

// The copy finds or makes its tag record from the names, so an owned record is never shared
// between two elements. Runtime style data isn't copied.
CComPtr<Node> Element::clone(bool deep) const {
  CComPtr<Element> copy = Create(ownerDocument(), localName(), scope(), m_elementNamespace);
  copy->m_attributes = m_attributes;
  if (deep) copyChildrenInto(copy);
  return copy;
}

// Walks the whole subtree, so options inside an OPTGROUP are found. The pointers hold no
// references and are good only while the tree keeps those elements.
std::vector<Element*> Element::options() const {
  std::vector<Element*> list;
  for (Node* n = firstChild(); n; n = n->nextInTree(this)) {
    Element* e = n->asElement();
    if (e && e->is(u"option")) list.push_back(e);
  }
  return list;
}

// The caller owns the reference added here. A null element is still a success.
HRESULT HandOutElement(Element* element, IHTMLElement** out) {
  *out = element ? static_cast<IHTMLElement*>(element) : nullptr;
  if (element) element->AddRef();
  return S_OK;
}

// CommentNode

CComPtr<CommentNode> CommentNode::Create(Document* owner, std::u16string data) {
  return CComPtr<CommentNode>(new CommentNode(owner, std::move(data)));
}

// The name "!" with no scope is in the shared table, so comments use one record. The node kind,
// not the name, is what isComment tests.
CommentNode::CommentNode(Document* owner, std::u16string data)
    : Element(owner, NodeKind::Comment, u"!", {}, ElementNamespace::Html), m_data(std::move(data)) {}

HRESULT CommentNode::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // Node and element interfaces only: no particular element's interface.
  if (IsElementIid(riid)) {
    *ppv = static_cast<IHTMLElement*>(this);
    AddRef();
    return S_OK;
  }
  return Node::QueryInterfaceImpl(riid, ppv);
}

// The deep flag makes no difference: the text is all that is copied.
CComPtr<Node> CommentNode::clone(bool) const { return Create(ownerDocument(), m_data); }

}  // namespace engine
