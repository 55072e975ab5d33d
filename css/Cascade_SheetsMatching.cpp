// Whether a page element matches a selector: the engine answers for the selector's text.
#include "css/Cascade.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"

namespace {

// Selectors are matched by writing them back to text and asking the engine, so its own selector
// rules decide; a null element or a failed call counts as no match. A rule asks its selector list,
// which asks its entries one by one, while csub_tag compares tag name and namespace directly.
BOOL EngineMatches(IHTMLElement* element, const CString& selector) {
  if (!element) return FALSE;
  VARIANT_BOOL matches = VARIANT_FALSE;
  if (FAILED(element->msMatchesSelector(CComBSTR(selector), &matches))) return FALSE;
  return matches == VARIANT_TRUE ? TRUE : FALSE;
}

}  // namespace

BOOL CCascade::context::Matches(IHTMLElement* element) const {
  CString text;
  Text(text);
  return EngineMatches(element, text);
}

BOOL CCascade::sel_el::Matches(IHTMLElement* element) const {
  // An empty selector matches nothing, and the engine is not asked.
  if (GetSize() == 0) return FALSE;
  CString text;
  Text(text);
  return EngineMatches(element, text);
}

BOOL CCascade::sel::Matches(IHTMLElement* element) const {
  if (!element) return FALSE;
  // One matching alternative is enough, so the rest are not tried; an empty list matches nothing.
  for (const sel_el& complex : *this)
    if (complex.Matches(element)) return TRUE;
  return FALSE;
}

BOOL CCascade::rule::Matches(IHTMLElement* element) const { return selectors.Matches(element); }

namespace {

// A null BSTR stands for an empty string, so it is turned into one here.
CString BstrText(const CComBSTR& text) { return CString(text.m_str ? text.m_str : u""); }

}  // namespace

BOOL CCascade::csub_tag::NameMatchesElement(IHTMLElement* element) const {
  if (!element) return FALSE;
  CComBSTR tag;
  if (FAILED(element->get_tagName(&tag))) return FALSE;
  CString local;
  LocalName(local);
  // Case is ignored, so a tag reported as "DIV" matches a selector's "div".
  return BstrText(tag).CompareNoCase(local) == 0 ? TRUE : FALSE;
}

BOOL CCascade::csub_tag::NamespaceMatchesElement(IHTMLElement* element) const {
  // Without a specific namespace there is nothing to compare, so even a null element passes.
  if (!HasSpecificNamespace()) return TRUE;
  if (!element) return FALSE;
  CComQIPtr<IHTMLElement2> element2(element);
  CComBSTR scope;
  if (!element2 || FAILED(element2->get_scopeName(&scope))) return FALSE;
  CString prefix;
  NamespacePrefix(prefix);
  const CString scopeName = BstrText(scope);
  if (scopeName.CompareNoCase(u"html") != 0) return prefix.IsEmpty() ? TRUE : FALSE;
  return prefix.CompareNoCase(scopeName) == 0 ? TRUE : FALSE;
}
