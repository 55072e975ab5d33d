// Values gathered over every element of the page (or of one tag) for the choices the
// dialogs and panels offer, and the few writes that go over the page the same way.
#include "document/DocHelper.h"

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "text/StrArray.h"

using engine_com::CollectionElement;
using engine_com::CollectionLength;

namespace {

CComPtr<IHTMLElementCollection> AllElements(IHTMLDocument2* document) {
  CComPtr<IHTMLElementCollection> all;
  if (document) document->get_all(&all);
  return all;
}

template <typename Visit>
void ForEachElement(IHTMLElementCollection* collection, Visit visit) {
  const LONG count = CollectionLength(collection);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLElement> element = CollectionElement(collection, i);
    if (element) visit(CElementPtr(element));
  }
}

void CollectAttributeOver(IHTMLElementCollection* collection, LPCWSTR name, CStrArray& values) {
  CString attribute(name ? name : u"");
  if (attribute.CompareNoCase(u"class") == 0) attribute = u"className";
  const CComBSTR key(attribute.GetString());
  ForEachElement(collection, [&](const CElementPtr& element) {
    CComVariant value;
    element.m_element->getAttribute(key, 2, &value);
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) return;
    CComVariant text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return;
    values.AddUnique(text.bstrVal ? text.bstrVal : u"");
  });
}

}  // namespace

void CDocHelper::CollectAttributeValues(LPCWSTR name, CStrArray& values) const {
  CComPtr<IHTMLElementCollection> all = AllElements(m_document);
  if (all) CollectAttributeOver(all, name, values);
}

void CDocHelper::CollectAttributeValuesOfTag(LPCWSTR tag, LPCWSTR name, CStrArray& values) const {
  CComPtr<IHTMLElementCollection> tagged;
  GetTagCollection(tag, &tagged);
  if (tagged) CollectAttributeOver(tagged, name, values);
}

void CDocHelper::CollectInlineStyleValues(LPCWSTR property, CStrArray& values) const {
  ForEachElement(AllElements(m_document),
                 [&](const CElementPtr& element) { element.CollectInlineStyleValue(property, values); });
}

void CDocHelper::CollectInlineStyleValuesByDomName(LPCWSTR domName, CStrArray& values) const {
  ForEachElement(AllElements(m_document),
                 [&](const CElementPtr& element) { element.CollectInlineStyleValueByDomName(domName, values); });
}

void CDocHelper::CollectCurrentStyleValues(LPCWSTR property, CStrArray& values) const {
  ForEachElement(AllElements(m_document), [&](const CElementPtr& element) {
    CString value;
    element.GetCurrentStyleValue(property, value);
    if (!value.IsEmpty()) values.AddUnique(value.GetString());
  });
}

void CDocHelper::CollectElementsWithClass(LPCWSTR word, CElementPtrA& elements) const {
  CElementPtr html;
  GetHtmlElement(html);
  if (html.m_element) html.CollectElementsWithClass(word, elements);
}

void CDocHelper::CollectClassNames(CStrArray& names) const {
  CElementPtr html;
  GetHtmlElement(html);
  if (!html.m_element) return;
  // The collection of everything below the HTML element is in document order, the
  // order of a depth-first walk of the subtree.
  auto addWords = [&](const CElementPtr& element) {
    CComBSTR className;
    element.m_element->get_className(&className);
    const std::u16string_view text(className ? static_cast<const char16_t*>(className) : u"");
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find_first_of(u" \t\r\n\f\u00A0", start);
      const size_t stop = end == std::u16string_view::npos ? text.size() : end;
      if (stop > start) names.AddUnique(CString(std::u16string(text.substr(start, stop - start)).c_str()).GetString());
      start = stop + 1;
    }
  };
  addWords(html);
  ForEachElement(engine_com::AllOf(html.m_element), addWords);
}

void CDocHelper::SetAttributeOnElementsWithClass(LPCWSTR name, LPCWSTR value, LPCWSTR word) const {
  const CComBSTR key(name ? name : u"");
  ForEachElement(AllElements(m_document), [&](const CElementPtr& element) {
    if (!element.HasClassWord(word)) return;
    element.m_element->setAttribute(key, CComVariant(value ? value : u""), 0);
  });
}

void CDocHelper::PadLeadingBlanks() const {
  CComPtr<IHTMLElementCollection> all = AllElements(m_document);
  const LONG count = CollectionLength(all);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLElement> element = CollectionElement(all, i);
    if (!element) return;
    PadLeadingBlank(element);
  }
}

void CDocHelper::PadLeadingBlank(IHTMLElement* element) const {
  if (!element) return;
  CComBSTR text;
  element->get_innerText(&text);
  if (!text || text[0] != u' ') return;
  CComBSTR html;
  element->get_innerHTML(&html);
  const CString padded = CString(u" ") + CString(html);
  element->put_innerHTML(CComBSTR(padded.GetString()));
}

void CDocHelper::GetSelectedOptionTextById(LPCWSTR id, CString& text) const {
  CElementPtr element;
  GetElementById(id, element);
  if (element.m_element) element.GetSelectedOptionText(text);
}

void CDocHelper::GetInputElementValueById(LPCWSTR id, CString& value) const {
  CElementPtr element;
  GetElementById(id, element);
  if (element.m_element) element.GetInputValue(value);
}

void CDocHelper::SetInputValueById(LPCWSTR id, LPCWSTR value) const {
  CElementPtr element;
  GetElementById(id, element);
  if (element.m_element) element.SetInputValue(value);
}
