#include "design/Paste.h"

#include "css/AttrToCss.h"
#include "css/Cascade.h"
#include "document/DOMNode.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "text/StrArray.h"

namespace {

using Declarations = CCascade::css;

bool IsTablePart(const CElementPtr& element) {
  for (const char16_t* tag : {u"caption", u"tbody", u"table", u"td", u"tfoot", u"th", u"thead", u"tr"})
    if (element.IsTag(tag)) return true;
  return false;
}

// The direct child elements, read once: a step may unwrap one while the walk goes on.
void DirectChildren(IHTMLElement* element, CElementPtrA& children) {
  CComPtr<IHTMLElementCollection> collection = engine_com::ChildrenOf(element);
  const LONG length = engine_com::CollectionLength(collection);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> child = engine_com::CollectionElement(collection, i);
    if (child) children.Add(child.p);
  }
}

void PropertyNames(const Declarations& applied, CStrArray& names) {
  for (INT_PTR i = 0; i < applied.GetSize(); ++i) names.AddStr(applied[i].name.GetString());
}

// The applied declarations replace the element's own of the same property or are appended.
void MergeDeclarations(const CElementPtr& element, const Declarations& applied) {
  CString text;
  element.GetStyleText(text);
  Declarations own;
  own.Parse(text.GetString());
  own.Merge(applied);
  CString merged;
  own.Format(merged);
  element.ApplyStyleText(merged.GetString());
}

// Children of the element lose the applied properties from their inline style and the
// presentational attributes those replace; a SPAN or FONT left bare is unwrapped and its
// former content is examined in its place.
void CleanChildren(IHTMLElement* element, const Declarations& applied) {
  CStrArray names;
  PropertyNames(applied, names);
  CAttrToCss attributes;
  // An unwrap steps the index back so that the child now at that place is examined next.
  // The count is read again at every step: an unwrapped child may leave several children
  // in its place, and the ones behind them must be cleaned too. Each unwrap removes an
  // element for good, so the walk ends.
  for (LONG i = 0; i < engine_com::CollectionLength(engine_com::ChildrenOf(element)); ++i) {
    CElementPtr child(engine_com::CollectionElement(engine_com::ChildrenOf(element), i));
    if (child.IsEmpty()) continue;
    CString text;
    child.GetStyleText(text);
    Declarations own;
    own.Parse(text.GetString());
    if (own.RemoveAllOf(applied) > 0) {
      CString rest;
      own.Format(rest);
      child.ApplyStyleText(rest.GetString());
    }
    if (CPaste::UnwrapIfBareSpan(child)) {
      --i;
      continue;
    }
    // Only attributes the child carries are emptied: writing an empty one where there was
    // none would add junk to the author's tag and keep a bare FONT from being unwrapped.
    CStrArray carried;
    const CString tag = child.GetTagName();
    for (INT_PTR n = 0; n < names.GetSize(); ++n) {
      const CString attribute = attributes.AttributeForProperty(names[n].GetString(), tag.GetString());
      if (!attribute.IsEmpty() && child.GetSpecifiedAttribute(attribute.GetString())) carried.AddStr(names[n].GetString());
    }
    if (carried.GetSize() > 0) attributes.ClearReplacedAttributes(child.m_element, carried);
    if (CPaste::UnwrapIfBareFont(child)) --i;
  }
}

}  // namespace

namespace {

// The nearest table parts on every path below the node receive the step; nothing below a
// table part is visited.
template <class Step>
void ForNearestTableParts(IHTMLDOMNode* node, Step&& step) {
  CComPtr<IHTMLDOMNode> child;
  if (node) node->get_firstChild(&child);
  while (child) {
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    CElementPtr element(static_cast<IUnknown*>(child.p));
    if (!element.IsEmpty() && CDOMNode(static_cast<IUnknown*>(child.p)).IsElement()) {
      if (IsTablePart(element))
        step(element);
      else
        ForNearestTableParts(child, step);
    }
    child = next;
  }
}

CComPtr<IHTMLDOMNode> NodeOf(IHTMLElement* element) {
  CComPtr<IHTMLDOMNode> node;
  if (element) element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  return node;
}

void UnwrapIfNoText(const CElementPtr& element) {
  CComPtr<IHTMLDOMNode> node = NodeOf(element);
  if (!node) return;
  CComPtr<IHTMLDOMNode> child;
  node->get_firstChild(&child);
  while (child) {
    if (CDOMNode(static_cast<IUnknown*>(child.p)).IsText()) return;
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
  element.RemoveTagKeepContent();
}

Declarations Parsed(LPCWSTR text) {
  Declarations applied;
  applied.Parse(text ? text : u"");
  return applied;
}

}  // namespace

void CPaste::SpreadStyle1(CElementPtrA& elements, LPCWSTR declarations) {
  const Declarations applied = Parsed(declarations);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) CleanChildren(elements[i], applied);
}

void CPaste::SpreadStyle2(CElementPtrA& elements, LPCWSTR declarations) {
  const Declarations applied = Parsed(declarations);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    const CElementPtr element = elements[i];
    if (element.IsEmpty()) continue;
    CleanChildren(element, applied);
    ForNearestTableParts(NodeOf(element), [&](const CElementPtr& part) { MergeDeclarations(part, applied); });
    CElementPtrA children;
    DirectChildren(element, children);
    for (INT_PTR c = 0; c < children.GetSize(); ++c) {
      const CElementPtr& child = children[c];
      if (child.IsTag(u"br")) continue;
      CComBSTR classText;
      child->get_className(&classText);
      CString className(classText ? static_cast<BSTR>(classText) : u"");
      className.Trim();
      if (!child.GetId().IsEmpty() || !className.IsEmpty()) MergeDeclarations(child, applied);
    }
  }
}

void CPaste::SpreadStyle3(CElementPtrA& elements, LPCWSTR declarations) {
  const Declarations applied = Parsed(declarations);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    const CElementPtr element = elements[i];
    if (element.IsEmpty()) continue;
    CleanChildren(element, applied);
    CElementPtrA children;
    DirectChildren(element, children);
    for (INT_PTR c = 0; c < children.GetSize(); ++c)
      if (!children[c].IsTag(u"br")) MergeDeclarations(children[c], applied);
    UnwrapIfNoText(element);
  }
}

void CPaste::SpreadClass1(CElementPtrA&, const CStrArray&) {
  // At the lowest level the class names stay on the elements the caller wrote them on;
  // nothing below them receives them.
}

void CPaste::SpreadClass2(CElementPtrA& elements, const CStrArray& names) {
  const CString text = names.JoinWithSpaces();
  for (INT_PTR i = 0; i < elements.GetSize(); ++i)
    ForNearestTableParts(NodeOf(elements[i]), [&](const CElementPtr& part) { part.AddClassNames(text.GetString()); });
}

void CPaste::SpreadClass3(CElementPtrA& elements, const CStrArray& names) {
  const CString text = names.JoinWithSpaces();
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
    const CElementPtr element = elements[i];
    if (element.IsEmpty()) continue;
    CElementPtrA children;
    DirectChildren(element, children);
    for (INT_PTR c = 0; c < children.GetSize(); ++c)
      if (!children[c].IsTag(u"br")) children[c].AddClassNames(text.GetString());
    UnwrapIfNoText(element);
  }
}

void CPaste::SpreadStyleClear(CElementPtrA& elements, const CStrArray& declarations) {
  Declarations applied;
  applied.ParseEach(declarations);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) CleanChildren(elements[i], applied);
}

void CPaste::LiftSpanOutOfParent(IHTMLElement* span, CElementPtr& lifted, CElementPtr& rest, int addClasses,
                                 int replaceClasses) {
  lifted = CElementPtr();
  rest = CElementPtr();
  CDOMNode child(static_cast<IUnknown*>(span));
  if (child.IsEmpty() || !child.IsSpan()) return;
  CComPtr<IHTMLDOMNode> parentNode = engine_com::ParentNodeOf(child);
  CElementPtr parent(static_cast<IUnknown*>(parentNode.p));
  if (parent.IsEmpty() || !CDOMNode(static_cast<IUnknown*>(parentNode.p)).IsSpan() ||
      parent.HasAttributesBesidesStyleIdClass())
    return;
  CComPtr<IHTMLDOMNode> liftedNode, restNode;
  child->cloneNode(VARIANT_FALSE, &liftedNode);
  parentNode->cloneNode(VARIANT_FALSE, &restNode);
  CElementPtr liftedElement(static_cast<IUnknown*>(liftedNode.p));
  CElementPtr restElement(static_cast<IUnknown*>(restNode.p));
  if (liftedElement.IsEmpty() || restElement.IsEmpty()) return;
  // The parent stays in the page with its id: the copy that takes the content after the
  // span must not carry that id too, or links and later edits would find two elements. An
  // automatic id (one with the prefix the caller numbers its ids by) is renewed instead.
  CElementPtr renewed(restElement.m_element.p);
  if (!m_idPrefix.IsEmpty()) renewed.SetIdPrefix(m_idPrefix.GetString());
  if (renewed.IdHasPrefix()) {
    renewed.ClearId();
    renewed.EnsureId();
  } else {
    restElement.RemoveAttribute(u"id");
  }
  // The lifted copy: the parent's declarations, then the span's own over them.
  parent.MergeStyleInto(liftedElement);
  CElementPtr(span).MergeStyleInto(liftedElement);
  if (addClasses && !replaceClasses) {
    parent.CopyClassNamesTo(liftedElement);
    CElementPtr(span).CopyClassNamesTo(liftedElement);
  }
  child.MoveChildrenTo(liftedNode);
  CDOMNode parentWrapper(static_cast<IUnknown*>(parentNode.p));
  parentWrapper.InsertAfter(restNode);
  parentWrapper.InsertAfter(liftedNode);
  lifted = liftedElement;
  child.MoveFollowingSiblings(restNode);
  CDOMNode restWrapper(static_cast<IUnknown*>(restNode.p));
  if (restWrapper.IsEmptyContent())
    restWrapper.Remove();
  else
    rest = restElement;
  child.Remove();
  if (parentWrapper.IsEmptyContent()) {
    // The parent goes; its id moves to the copy that continues it, so that it stays on the page.
    const CString parentId = parent.GetId();
    parentWrapper.Remove();
    if (!rest.IsEmpty() && !parentId.IsEmpty()) rest.SetId(parentId.GetString());
  }
}

int CPaste::HasOnlyElementChildren(IUnknown* node) {
  CDOMNode parent(node);
  if (parent.IsEmpty()) return 0;
  CComPtr<IHTMLDOMNode> child;
  parent->get_firstChild(&child);
  if (!child) return 0;
  while (child) {
    if (!CDOMNode(static_cast<IUnknown*>(child.p)).IsElement()) return 0;
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
  return 1;
}

void CPaste::DissolveSpan(IHTMLElement* span, int replaceClasses) {
  CElementPtr wrapper(span);
  if (wrapper.IsEmpty()) return;
  Declarations own;
  own.ReadInlineStyleOf(span);
  CComPtr<IHTMLDOMNode> node = NodeOf(span);
  CComPtr<IHTMLDOMNode> child;
  if (node) node->get_firstChild(&child);
  while (child) {
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    if (CDOMNode(static_cast<IUnknown*>(child.p)).IsElement()) {
      CElementPtr element(static_cast<IUnknown*>(child.p));
      own.ApplyToElementStyle(element);
      if (replaceClasses)
        wrapper.SetClassNamesOf(element);
      else
        wrapper.CopyClassNamesTo(element);
    }
    child = next;
  }
  wrapper.RemoveTagKeepContent();
}

void CPaste::SplitElementsAtRange(CElementPtrA& elements) {
  const INT_PTR count = elements.GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    CElementPtr element = elements[i];
    if (element.IsEmpty()) continue;
    CElementPtr parent(engine_com::ParentElementOf(element));
    if (parent.IsEmpty() || parent.GetTagNameLower().Left(4) != u"span") continue;
    CElementPtr lifted, rest;
    LiftSpanOutOfParent(element, lifted, rest, 1, 0);
    if (!lifted.IsEmpty()) elements.Add(lifted);
    if (!rest.IsEmpty()) elements.Add(rest);
  }
}

namespace {

int UnwrapIfBare(IHTMLElement* element, const char16_t* tag) {
  CElementPtr wrapper(element);
  if (wrapper.IsEmpty() || !wrapper.IsTag(tag) || !wrapper.HasUndefinedAttribute()) return 0;
  wrapper.RemoveTagKeepContent();
  return 1;
}

}  // namespace

int CPaste::UnwrapIfBareSpan(IHTMLElement* element) { return UnwrapIfBare(element, u"span"); }

int CPaste::UnwrapIfBareFont(IHTMLElement* element) { return UnwrapIfBare(element, u"font"); }
