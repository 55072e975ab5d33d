#include "platform/engine/dom/Element.h"

#include "platform/base/CharClass.h"
#include "platform/engine/dom/AttributeTable.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Collections.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/InnerText.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/dom/TagInfo.h"

namespace engine {

CComPtr<Element> Element::Create(Document* owner, std::u16string localName, std::u16string scope,
                                 ElementNamespace ns) {
  return CComPtr<Element>(new Element(owner, NodeKind::Element, std::move(localName), std::move(scope), ns));
}

Element::Element(Document* owner, NodeKind kind, std::u16string localName, std::u16string scope,
                 ElementNamespace ns)
    : Node(owner, kind), m_localName(std::move(localName)), m_scope(std::move(scope)), m_namespace(ns) {}

HRESULT Element::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (IsElementIid(riid)) {
    *ppv = static_cast<IHTMLElement*>(this);
  } else if (!isComment() && m_scope.empty() && m_namespace == ElementNamespace::Html) {
    const std::u16string& n = m_localName;
    if (riid == IID_IHTMLAnchorElement && n == u"a")
      *ppv = static_cast<IHTMLAnchorElement*>(this);
    else if ((riid == IID_IHTMLInputElement || riid == IID_IHTMLInputTextElement) && n == u"input")
      *ppv = static_cast<IHTMLInputElement*>(this);
    else if (riid == IID_IHTMLSelectElement && n == u"select")
      *ppv = static_cast<IHTMLSelectElement*>(this);
    else if (riid == IID_IHTMLOptionElement && n == u"option")
      *ppv = static_cast<IHTMLOptionElement*>(this);
    else if (riid == IID_IHTMLTableCell && (n == u"td" || n == u"th"))
      *ppv = static_cast<IHTMLTableCell*>(this);
    else if (riid == IID_IHTMLTable && n == u"table")
      *ppv = static_cast<IHTMLTable*>(this);
    else if (riid == IID_IHTMLLinkElement && n == u"link")
      *ppv = static_cast<IHTMLLinkElement*>(this);
    else if (riid == IID_IHTMLStyleElement && n == u"style")
      *ppv = static_cast<IHTMLStyleElement*>(this);
    else if (riid == IID_IHTMLMetaElement && n == u"meta")
      *ppv = static_cast<IHTMLMetaElement*>(this);
    else
      return Node::QueryInterfaceImpl(riid, ppv);
  } else {
    return Node::QueryInterfaceImpl(riid, ppv);
  }
  AddRef();
  return S_OK;
}

bool Element::is(std::u16string_view lowerName) const {
  return !isComment() && m_scope.empty() && m_localName == lowerName;
}

std::u16string Element::tagName() const { return isComment() ? u"!" : Upper(m_localName); }

std::u16string Element::scopeName() const { return m_scope.empty() ? u"HTML" : m_scope; }

std::u16string Element::qualifiedName() const { return m_scope.empty() ? m_localName : m_scope + u":" + m_localName; }

std::u16string Element::nodeName() const { return tagName(); }

bool Element::isVoid() const { return m_scope.empty() && IsVoidTag(m_localName); }

bool Element::isNoScope() const { return isComment() || isVoid() || is(u"comment"); }

// Attributes

int Element::findAttribute(std::u16string_view name, bool caseSensitive) const {
  if (caseSensitive) {
    std::u16string markup = (name == u"className") ? u"class" : (name == u"htmlFor") ? u"for" : std::u16string(name);
    for (size_t i = 0; i < m_attributes.size(); ++i) {
      const auto& a = m_attributes[i].name;
      if (a == markup || ReportedAttributeName(a) == name) return static_cast<int>(i);
    }
    return -1;
  }
  std::u16string markup = MarkupAttributeName(name);
  for (size_t i = 0; i < m_attributes.size(); ++i)
    if (EqualNoCase(m_attributes[i].name, markup)) return static_cast<int>(i);
  return -1;
}

std::u16string Element::attribute(std::u16string_view name) const {
  int i = findAttribute(name);
  return i >= 0 ? m_attributes[static_cast<size_t>(i)].value : std::u16string();
}

void Element::setAttribute(std::u16string_view name, std::u16string value, bool caseSensitive) {
  if (name.empty()) return;
  int i = findAttribute(name, caseSensitive);
  // An attribute differing only in case is the same HTML attribute: update it
  // rather than write a duplicate the parser would drop.
  if (i < 0) i = findAttribute(name, false);
  std::u16string markup = i >= 0 ? m_attributes[static_cast<size_t>(i)].name
                                 : (m_namespace == ElementNamespace::Html ? MarkupAttributeName(name) : std::u16string(name));
  Document::SetAttribute(this, std::move(markup), std::move(value));
}

bool Element::removeAttribute(std::u16string_view name, bool caseSensitive) {
  int i = findAttribute(name, caseSensitive);
  if (i < 0) return false;
  Document::RemoveAttributeAt(this, static_cast<size_t>(i));
  return true;
}

// Text and HTML

std::u16string Element::outerHtml() const { return OuterHtml(this); }
std::u16string Element::innerHtml() const { return InnerHtml(this); }
std::u16string Element::innerText() const { return RenderedText(this); }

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

HRESULT Element::setOuterHtml(std::u16string_view html) {
  Document* doc = ownerDocument();
  Node* parent = this->parent();
  if (!doc || !parent) return E_UNEXPECTED;
  if (parent->kind() == NodeKind::Document) return E_INVALIDARG;  // the root element stays
  auto nodes = doc->parseFragment(html, static_cast<Element*>(parent));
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
  for (size_t i = 0; i <= text.size(); ++i) {
    bool end = i == text.size();
    if (!end && text[i] != u'\r' && text[i] != u'\n') continue;
    if (i > start) nodes.emplace_back(doc->createTextNode(std::u16string(text.substr(start, i - start))));
    if (end) break;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    nodes.emplace_back(doc->createElement(u"br"));
    start = i + 1;
  }
  return replaceChildrenWith(nodes);
}

HRESULT Element::insertAdjacentHtml(std::u16string_view where, std::u16string_view html) {
  Document* doc = ownerDocument();
  if (!doc) return E_UNEXPECTED;
  Node* parent = nullptr;
  Node* before = nullptr;
  const Element* context = this;
  if (EqualNoCase(where, u"beforeBegin") || EqualNoCase(where, u"afterEnd")) {
    parent = this->parent();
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
    Node* next = n->nextSibling();
    if (n->kind() == NodeKind::Text) {
      // Gather the following text nodes into this one.
      while (next && next->kind() == NodeKind::Text) {
        Node* after = next->nextSibling();
        Document::ReplaceData(n, n->data().size(), 0, next->data());
        Document::RemoveNode(next);
        next = after;
      }
      if (n->data().empty()) Document::RemoveNode(n);
    } else if (n->kind() == NodeKind::Element) {
      static_cast<Element*>(n)->normalizeText();
    }
    n = next;
  }
}

CComPtr<Node> Element::clone(bool deep) const {
  CComPtr<Element> copy = Create(ownerDocument(), m_localName, m_scope, m_namespace);
  copy->m_attributes = m_attributes;
  if (deep) copyChildrenInto(copy);
  return copy;
}

std::vector<Element*> Element::options() const {
  std::vector<Element*> list;
  for (Node* n = firstChild(); n; n = n->nextInTree(this)) {
    Element* e = n->asElement();
    if (e && e->is(u"option")) list.push_back(e);
  }
  return list;
}

HRESULT HandOutElement(Element* element, IHTMLElement** out) {
  *out = element ? static_cast<IHTMLElement*>(element) : nullptr;
  if (element) element->AddRef();
  return S_OK;
}

// CommentNode

CComPtr<CommentNode> CommentNode::Create(Document* owner, std::u16string data) {
  return CComPtr<CommentNode>(new CommentNode(owner, std::move(data)));
}

CommentNode::CommentNode(Document* owner, std::u16string data)
    : Element(owner, NodeKind::Comment, u"!", {}, ElementNamespace::Html) {
  m_data = std::move(data);
}

HRESULT CommentNode::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // Node and element interfaces only: no particular element's interface.
  if (IsElementIid(riid)) {
    *ppv = static_cast<IHTMLElement*>(this);
    AddRef();
    return S_OK;
  }
  return Node::QueryInterfaceImpl(riid, ppv);
}

CComPtr<Node> CommentNode::clone(bool) const { return Create(ownerDocument(), m_data); }

}  // namespace engine
