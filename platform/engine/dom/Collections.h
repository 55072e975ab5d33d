#pragma once
// The engine's collections. Element collections are live: they answer from the
// tree as it is now, rebuilding their cached list whenever the document's version
// has moved on since the last question.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/dom/Element.h"

namespace engine {

// The child nodes of a node, every kind.
class ChildrenCollection final : public CRefCounted, public IHTMLDOMChildrenCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  // One reference passes to the caller.
  static IDispatch* Create(Node* parent);

  HRESULT get_length(LONG* p) override;
  HRESULT item(LONG index, IDispatch** p) override;

 private:
  explicit ChildrenCollection(Node* parent) : m_parent(parent) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  CComPtr<Node> m_parent;
};

struct ElementFilter {
  enum class Range { Children, Descendants };
  enum class NameMatch { Any, IdOrName, NameOnly };
  Range range = Range::Descendants;
  // "" or "*": every element; "!": comments; else a tag name without case,
  // plain ("rect") or with its scope ("v:rect").
  std::u16string tag;
  NameMatch nameMatch = NameMatch::Any;
  std::u16string name;

  bool accepts(const Element* e) const;
};

class ElementCollection final : public CRefCounted, public IHTMLElementCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  // One reference passes to the caller.
  static IHTMLElementCollection* Create(Node* root, ElementFilter filter);

  const std::vector<CComPtr<Element>>& elements();

  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** p) override;
  HRESULT tags(VARIANT tagName, IDispatch** p) override;
  HRESULT namedItem(BSTR name, IDispatch** p) override;

 private:
  ElementCollection(Node* root, ElementFilter filter) : m_root(root), m_filter(std::move(filter)) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  HRESULT byName(std::u16string_view name, const VARIANT* index, IDispatch** p);

  CComPtr<Node> m_root;
  ElementFilter m_filter;
  std::vector<CComPtr<Element>> m_cache;
  std::uint64_t m_cacheVersion = 0;
  bool m_cacheValid = false;
};

// The attributes of an element: specified ones in source order, then (unless
// specifiedOnly) the ones the tag offers and the element does not carry.
class AttributeCollection final : public CRefCounted, public IHTMLAttributeCollection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  // One reference passes to the caller.
  static IDispatch* Create(Element* element, bool specifiedOnly);

  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT* name, IDispatch** p) override;
  HRESULT item(LONG index, IHTMLDOMAttribute2** p) override;

 private:
  AttributeCollection(Element* element, bool specifiedOnly) : m_element(element), m_specifiedOnly(specifiedOnly) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  // The element's own attributes' names, then those its tag offers that it does not carry
  // (unless only the specified ones are listed), each passed to visit until it answers true;
  // whether one did.
  template <typename Visit>
  bool visitMarkupNames(Visit visit) const;
  std::vector<std::u16string> markupNames() const;

  CComPtr<Element> m_element;
  bool m_specifiedOnly;
};

// One attribute of an element, read live from the element.
class DomAttribute final : public CRefCounted, public IHTMLDOMAttribute {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND
  // One reference passes to the caller.
  static IHTMLDOMAttribute* Create(Element* element, std::u16string markupName);

  HRESULT get_nodeName(BSTR* p) override;
  HRESULT get_nodeValue(VARIANT* p) override;
  HRESULT get_specified(VARIANT_BOOL* p) override;
  HRESULT get_name(BSTR* p) override;
  HRESULT get_value(BSTR* p) override;
  HRESULT get_expando(VARIANT_BOOL* p) override;

 private:
  DomAttribute(Element* element, std::u16string markupName) : m_element(element), m_name(std::move(markupName)) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  int index() const;

  CComPtr<Element> m_element;
  std::u16string m_name;
};

}  // namespace engine
