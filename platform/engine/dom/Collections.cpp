/*
 * Answers questions about child nodes, filtered elements and attributes through small
 * reference-counted objects, each holding a counted pointer to its node, which keeps that node
 * alive. An element query goes from item, tags or namedItem to elements(), which walks the tree or
 * reuses its cache, and narrower collections are made from a changed copy of the ElementFilter.
 * Attribute queries work on a list of markup names, carried ones first, and hand out DomAttribute
 * objects that store the name alone and look up the value at each call.
 */
#include "platform/engine/dom/Collections.h"

#include "platform/base/CharClass.h"
#include "platform/engine/dom/AttributeTable.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"

namespace engine {

namespace {

BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }

// An index from a numeric variant; false for anything else.
bool IndexFrom(const VARIANT& v, LONG& index) {
  // Numeric types alone give an index; a string or an omitted argument answers false, which lets
  // callers go on to a look-up by name. An unsigned value beyond the LONG range wraps to a
  // negative one (4294967295 becomes -1), which the callers refuse, and a VT_R8 of 2.9 is cut to
  // 2.
  switch (v.vt) {
    case VT_I4: case VT_INT: index = v.lVal; return true;
    case VT_I2: index = v.iVal; return true;
    case VT_UI2: index = v.uiVal; return true;
    case VT_UI4: case VT_UINT: index = static_cast<LONG>(v.ulVal); return true;
    case VT_I1: index = v.cVal; return true;
    case VT_UI1: index = v.bVal; return true;
    case VT_R8: index = static_cast<LONG>(v.dblVal); return true;
    default: return false;
  }
}

}  // namespace

// ChildrenCollection

IDispatch* ChildrenCollection::Create(Node* parent) {
  auto* c = new ChildrenCollection(parent);
  c->AddRef();
  return c;
}

HRESULT ChildrenCollection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // One pointer serves the three accepted IIDs because IHTMLDOMChildrenCollection derives from
  // IDispatch and that from IUnknown. COM compares objects by their IUnknown address, so it has to
  // come out the same at each request.
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLDOMChildrenCollection) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLDOMChildrenCollection*>(this);
  AddRef();
  return S_OK;
}

HRESULT ChildrenCollection::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(m_parent->childCount());
  return S_OK;
}

HRESULT ChildrenCollection::item(LONG index, IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  // The sign is tested before the cast: as a size_t, -1 would become a huge position. A null node,
  // whatever the cause, is reported as E_INVALIDARG.
  Node* n = index >= 0 ? m_parent->child(static_cast<size_t>(index)) : nullptr;
  if (!n) return E_INVALIDARG;
  *p = static_cast<IHTMLDOMNode*>(n);
  n->AddRef();
  return S_OK;
}

// ElementCollection

bool ElementFilter::accepts(const Element* e) const {
  // An empty tag or * skips this test, so comments pass it too; with a real tag name they are
  // turned down even if the names agree.
  if (!tag.empty() && tag != u"*") {
    if (tag == u"!") {
      if (!e->isComment()) return false;
    } else if (e->isComment() || !(EqualNoCase(tag, e->localName()) || EqualNoCase(tag, e->qualifiedName()))) {
      return false;
    }
  }
  switch (nameMatch) {
    case NameMatch::Any: return true;
    case NameMatch::IdOrName: return e->attribute(u"id") == name || e->attribute(u"name") == name;
    // The presence test keeps out an element without a name attribute even when the name looked
    // for is empty.
    case NameMatch::NameOnly: return e->hasAttribute(u"name") && e->attribute(u"name") == name;
  }
  return false;
}

IHTMLElementCollection* ElementCollection::Create(Node* root, ElementFilter filter) {
  auto* c = new ElementCollection(root, std::move(filter));
  c->AddRef();
  return c;
}

HRESULT ElementCollection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && !IsElementCollectionIid(riid)) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLElementCollection*>(this);
  AddRef();
  return S_OK;
}

// The reference returned is to m_cache itself, which the next rebuild clears. A caller must not
// keep it, or an iterator into it, across a change of the tree followed by another question to
// this collection.
const std::vector<CComPtr<Element>>& ElementCollection::elements() {
  // A Document root supplies the version itself; other roots take it from their owner document.
  Document* doc = m_root->kind() == NodeKind::Document ? static_cast<Document*>(m_root.p) : m_root->ownerDocument();
  // Without a document no version counts the changes: ask the tree every time.
  if (m_cacheValid && doc && doc->version() == m_cacheVersion) return m_cache;
  m_cache.clear();
  if (m_filter.range == ElementFilter::Range::Children) {
    for (const auto& c : m_root->children()) {
      Element* e = c->asElement();
      if (e && m_filter.accepts(e)) m_cache.emplace_back(e);
    }
  } else {
    // The walk starts at the first child, so the root is not in its own list, and passing the root
    // to nextInTree bounds the walk to its subtree.
    for (Node* n = m_root->firstChild(); n; n = n->nextInTree(m_root)) {
      Element* e = n->asElement();
      if (e && m_filter.accepts(e)) m_cache.emplace_back(e);
    }
  }
  m_cacheValid = doc != nullptr;
  m_cacheVersion = doc ? doc->version() : 0;
  return m_cache;
}

HRESULT ElementCollection::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(elements().size());
  return S_OK;
}

HRESULT ElementCollection::byName(std::u16string_view name, const VARIANT* index, IDispatch** p) {
  // The tag and range conditions are kept in the copy while the name condition is replaced. Both
  // callers have already set *p to null, so finding nothing needs no further step and still
  // returns S_OK.
  ElementFilter sub = m_filter;
  sub.nameMatch = ElementFilter::NameMatch::IdOrName;
  sub.name = std::u16string(name);
  std::vector<Element*> matches;
  for (const auto& e : elements())
    if (sub.accepts(e)) matches.push_back(e);
  LONG i = 0;
  // A numeric index counts within the matches, not the whole collection: with matches at positions
  // 2 and 5, index 1 gives the element at 5. Without one, a single match is returned as the
  // element and several as a new live collection.
  if (index && IndexFrom(*index, i)) {
    if (i < 0 || static_cast<size_t>(i) >= matches.size()) return S_OK;
    *p = static_cast<IHTMLElement*>(matches[static_cast<size_t>(i)]);
    (*p)->AddRef();
    return S_OK;
  }
  if (matches.size() == 1) {
    *p = static_cast<IHTMLElement*>(matches.front());
    (*p)->AddRef();
  } else if (matches.size() > 1) {
    *p = Create(m_root, sub);
  }
  return S_OK;
}

HRESULT ElementCollection::item(VARIANT name, VARIANT index, IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  LONG i = 0;
  // A number in name is a position in the whole list, and the index argument is then ignored. Out
  // of range gives S_OK with null here, unlike AttributeCollection, which returns E_INVALIDARG.
  if (IndexFrom(name, i)) {
    const auto& list = elements();
    if (i >= 0 && static_cast<size_t>(i) < list.size()) {
      *p = static_cast<IHTMLElement*>(list[static_cast<size_t>(i)].p);
      (*p)->AddRef();
    }
    return S_OK;
  }
  if (name.vt == VT_BSTR)
    return byName(std::u16string_view(name.bstrVal ? name.bstrVal : u"", SysStringLen(name.bstrVal)), &index, p);
  return E_INVALIDARG;
}

HRESULT ElementCollection::tags(VARIANT tagName, IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  if (tagName.vt != VT_BSTR) return E_INVALIDARG;
  // The new collection starts from this one's filter, so its range and name conditions still hold.
  // Asking a "div" collection for "DIV" keeps the tag, while asking it for "span" sets a tag no
  // element bears.
  ElementFilter sub = m_filter;
  std::u16string_view tag(tagName.bstrVal ? tagName.bstrVal : u"", SysStringLen(tagName.bstrVal));
  if (!sub.tag.empty() && sub.tag != u"*" && !EqualNoCase(sub.tag, tag)) {
    sub.tag = u"\x1f";  // two different tags: nothing passes both
  } else {
    sub.tag = std::u16string(tag);
  }
  *p = Create(m_root, sub);
  return S_OK;
}

HRESULT ElementCollection::namedItem(BSTR name, IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  return byName(std::u16string_view(name ? name : u"", SysStringLen(name)), nullptr, p);
}

// AttributeCollection

IDispatch* AttributeCollection::Create(Element* element, bool specifiedOnly) {
  auto* c = new AttributeCollection(element, specifiedOnly);
  c->AddRef();
  return c;
}

HRESULT AttributeCollection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && !IsAttributeCollectionIid(riid)) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLAttributeCollection*>(this);
  AddRef();
  return S_OK;
}

template <typename Visit>
bool AttributeCollection::visitMarkupNames(Visit visit) const {
  for (const auto& a : m_element->attributes())
    if (visit(a.name)) return true;
  // Comments and elements with a scope get no offered names, so their list ends with what they
  // carry.
  if (m_specifiedOnly || m_element->isComment() || !m_element->scope().empty()) return false;
  // An offered name that the element carries is passed over, as the first loop has already visited
  // it.
  for (const auto& offered : OfferedAttributes(m_element->localName()))
    if (m_element->findAttribute(offered, true) < 0 && visit(offered)) return true;
  return false;
}

std::vector<std::u16string> AttributeCollection::markupNames() const {
  std::vector<std::u16string> names;
  // Answering false each time takes the walk to its end. The order built here is what both item()
  // methods index: with two attributes carried, index 2 is the first offered one, and it moves to
  // 3 when another attribute is added.
  visitMarkupNames([&](const std::u16string& name) {
    names.push_back(name);
    return false;
  });
  return names;
}

HRESULT AttributeCollection::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(markupNames().size());
  return S_OK;
}

HRESULT AttributeCollection::item(VARIANT* name, IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  if (!name) return E_INVALIDARG;
  LONG i = 0;
  if (IndexFrom(*name, i)) {
    auto names = markupNames();
    if (i < 0 || static_cast<size_t>(i) >= names.size()) return E_INVALIDARG;
    *p = DomAttribute::Create(m_element, names[static_cast<size_t>(i)]);
    return S_OK;
  }
  if (name->vt != VT_BSTR) return E_INVALIDARG;
  std::u16string_view wanted(name->bstrVal ? name->bstrVal : u"", SysStringLen(name->bstrVal));
  int index = m_element->findAttribute(wanted);
  // The attribute's stored name goes into the new object, not the spelling the caller used.
  if (index >= 0) {
    *p = DomAttribute::Create(m_element, m_element->attributes()[static_cast<size_t>(index)].name);
    return S_OK;
  }
  if (!m_specifiedOnly) {
    // The name is looked for among markupNames() without building the list: a look-up of a name the
    // element lacks (a link's href and src on every element a reader walks) would otherwise
    // copy the element's names and every name its tag offers each time.
    std::u16string markup = MarkupAttributeName(wanted);
    // Comparing markup names lets an alias find an attribute that is offered but not carried:
    // "className" is sought as "class". The visitor stops at the first hit.
    if (visitMarkupNames([&](const std::u16string& name) { return name == markup; })) {
      *p = DomAttribute::Create(m_element, std::move(markup));
      return S_OK;
    }
  }
  return E_INVALIDARG;
}

HRESULT AttributeCollection::item(LONG index, IHTMLDOMAttribute2** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  auto names = markupNames();
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return E_INVALIDARG;
  *p = DomAttribute::Create(m_element, names[static_cast<size_t>(index)]);
  return S_OK;
}

// DomAttribute

IHTMLDOMAttribute* DomAttribute::Create(Element* element, std::u16string markupName) {
  auto* a = new DomAttribute(element, std::move(markupName));
  a->AddRef();
  return a;
}

HRESULT DomAttribute::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && !IsAttributeIid(riid)) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLDOMAttribute*>(this);
  AddRef();
  return S_OK;
}

// Looked up afresh at each call, since a position kept from earlier could point at another
// attribute once the element's list changes. A negative result means the element does not carry
// the attribute now.
int DomAttribute::index() const { return m_element->findAttribute(m_name, true); }

HRESULT DomAttribute::get_nodeName(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(ReportedAttributeName(m_name));
  return S_OK;
}

HRESULT DomAttribute::get_nodeValue(VARIANT* p) {
  if (!p) return E_POINTER;
  VariantInit(p);
  int i = index();
  // An attribute that is merely offered has the value VT_NULL, which sets it apart from one
  // carried with an empty string.
  if (i < 0) {
    p->vt = VT_NULL;
  } else {
    p->vt = VT_BSTR;
    p->bstrVal = AllocString(m_element->attributes()[static_cast<size_t>(i)].value);
  }
  return S_OK;
}

HRESULT DomAttribute::get_specified(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = index() >= 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// Gives the markup name as stored, where get_nodeName gives the reported spelling: "class" here,
// "className" there.
HRESULT DomAttribute::get_name(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_name);
  return S_OK;
}

HRESULT DomAttribute::get_value(BSTR* p) {
  if (!p) return E_POINTER;
  // A BSTR cannot express the VT_NULL of get_nodeValue, so an attribute that is not carried reads
  // as an empty string, the same as one carried with an empty value.
  int i = index();
  *p = AllocString(i < 0 ? std::u16string_view() : std::u16string_view(m_element->attributes()[static_cast<size_t>(i)].value));
  return S_OK;
}

HRESULT DomAttribute::get_expando(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = index() >= 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

}  // namespace engine
