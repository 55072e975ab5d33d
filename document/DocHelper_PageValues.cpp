// Values gathered over every element of the page (or of one tag) for the choices the
// dialogs and panels offer, and the few writes that go over the page the same way.
#include "document/DocHelper.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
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

using ValueList = std::vector<std::u16string>;

// The distinct values of the attribute over the collection, in the order of their first
// element.
ValueList GatherAttribute(IHTMLElementCollection* collection, LPCWSTR name) {
  CString attribute(name ? name : u"");
  if (attribute.CompareNoCase(u"class") == 0) attribute = u"className";
  const CComBSTR key(attribute.GetString());
  ValueList found;
  std::unordered_set<std::u16string> seen;
  ForEachElement(collection, [&](const CElementPtr& element) {
    CComVariant value;
    element.m_element->getAttribute(key, 2, &value);
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) return;
    CComVariant text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return;
    // Read as a string of the caller's kind: up to a first null character.
    std::u16string read(text.bstrVal ? static_cast<const char16_t*>(text.bstrVal) : u"");
    if (seen.insert(read).second) found.push_back(std::move(read));
  });
  return found;
}

// Appends the values the list lacks, in their order; a value already listed stays where it is.
void AddMissingValues(const ValueList& found, CStrArray& values) {
  std::unordered_set<std::u16string> listed;
  for (const CString& v : values) listed.insert(v.str());
  for (const std::u16string& v : found)
    if (listed.insert(v).second) values.AddStr(v.c_str());
}

// The lists gathered over one state of one page, for the choices that ask again and again
// (completion asks at each "=" typed): a page that did not change since gives the same list
// without a walk over all its elements. The engine's version counts every change of any node
// and starts each page far from every other page, so a page's address and version name one
// page in one state. Each thread keeps its own lists (the engine's pages are used on the UI
// thread).
class CPageValueCache {
 public:
  // What a list was gathered over: every element (no tag) or the elements of a tag.
  struct Key {
    bool everyElement = true;
    std::u16string tag;
    std::u16string name;
    bool operator==(const Key&) const = default;
  };

  const ValueList* Find(const engine::Document* page, std::uint64_t version, const Key& key) {
    if (page != m_page || version != m_version) {
      m_page = page;
      m_version = version;
      m_lists.clear();
    }
    for (const auto& [k, values] : m_lists)
      if (k == key) return &values;
    return nullptr;
  }
  const ValueList& Keep(const Key& key, ValueList values) {
    // A dialog that asks for ever other names cannot grow the lists without end.
    if (m_lists.size() >= kMaxLists) m_lists.clear();
    m_lists.emplace_back(key, std::move(values));
    return m_lists.back().second;
  }

 private:
  static constexpr size_t kMaxLists = 32;
  const engine::Document* m_page = nullptr;  // only compared, never used
  std::uint64_t m_version = 0;
  std::vector<std::pair<Key, ValueList>> m_lists;
};

thread_local CPageValueCache t_pageValues;

// The engine's page behind the interface, or null for any other implementation (whose values
// are gathered at every call).
const engine::Document* EnginePage(IHTMLDocument2* document) {
  return document ? dynamic_cast<const engine::Document*>(document) : nullptr;
}

// The values of one attribute over every element (tag null) or over the elements of a tag,
// gathered once per state of the page.
void CollectAttributeFor(const CDocHelper& helper, LPCWSTR tag, LPCWSTR name, CStrArray& values) {
  auto gather = [&]() {
    CComPtr<IHTMLElementCollection> collection;
    if (tag)
      helper.GetTagCollection(tag, &collection);
    else
      collection = AllElements(helper.m_document);
    return collection ? GatherAttribute(collection, name) : ValueList();
  };
  const engine::Document* page = EnginePage(helper.m_document);
  if (!page) {
    AddMissingValues(gather(), values);
    return;
  }
  const CPageValueCache::Key key{tag == nullptr, tag ? tag : u"", name ? name : u""};
  // Gathering only reads: the version asked for is the version the list describes.
  if (const ValueList* kept = t_pageValues.Find(page, page->version(), key)) {
    AddMissingValues(*kept, values);
    return;
  }
  AddMissingValues(t_pageValues.Keep(key, gather()), values);
}

}  // namespace

void CDocHelper::CollectAttributeValues(LPCWSTR name, CStrArray& values) const {
  CollectAttributeFor(*this, nullptr, name, values);
}

void CDocHelper::CollectAttributeValuesOfTag(LPCWSTR tag, LPCWSTR name, CStrArray& values) const {
  CollectAttributeFor(*this, tag, name, values);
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
