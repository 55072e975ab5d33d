#include "platform/engine/style/RulesApplied.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleSheet.h"

// Identifiers of the engine's own making; they only need to be distinct.
#define QV_APPLIED_IID(name, n) const IID IID_##name = {0x51a70480 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}
QV_APPLIED_IID(IElementRulesApplied, 1);
QV_APPLIED_IID(IRulesAppliedCollection, 2);
QV_APPLIED_IID(IRulesApplied, 3);
QV_APPLIED_IID(IHTMLStyleSheetRulesAppliedCollection, 4);

namespace engine {
namespace {

std::u16string NameOf(BSTR name) { return name ? std::u16string(name, SysStringLen(name)) : std::u16string(); }

Cascade* CascadeOf(Element* element) {
  Document* document = element ? element->ownerDocument() : nullptr;
  return document ? &document->cascade() : nullptr;
}

// What one request of the trace has asked of the cascade, shared by the collection and every
// object it hands out. The window walks each property's chain and each rule by index, and every
// answer would otherwise match all the page's rules against the element again; kept here, an
// element's declarations of a property are matched once per request. A change of the page or
// of its sheets (the document's version, the cascade's generation) forgets everything kept, so
// that an object held across an edit answers for the page as it is.
// Threads: the UI thread, like the page.
class AppliedMemo {
 public:
  explicit AppliedMemo(Element* element) : m_document(element ? element->ownerDocument() : nullptr) {}

  // The element's declarations of the property, the winner first (empty without a page).
  const std::vector<AppliedDeclaration>& Declarations(Element* element, const std::u16string& name) {
    Cascade* cascade = CascadeOf(element);
    if (!cascade) return m_none;
    Refresh();
    Key key{element, name};
    auto found = m_declarations.find(key);
    if (found != m_declarations.end()) return found->second;
    std::vector<AppliedDeclaration> declarations = cascade->appliedDeclarations(element, name);
    return m_declarations[std::move(key)] = std::move(declarations);
  }

  // The element when something declares the property on it, then the ancestors the value
  // passes through that declare something of it themselves ("inherit" among them).
  const std::vector<Element*>& Trace(Element* element, const std::u16string& name) {
    Cascade* cascade = CascadeOf(element);
    if (!cascade) return m_noElements;
    Refresh();
    Key key{element, name};
    auto found = m_traces.find(key);
    if (found != m_traces.end()) return found->second;
    // Built before it is kept: a sheet the cascade reads late forgets what is kept meanwhile.
    std::vector<Element*> trace;
    if (!Declarations(element, name).empty()) trace.push_back(element);
    for (Element* a : cascade->inheritanceTrace(element, name))
      if (!Declarations(a, name).empty()) trace.push_back(a);
    return m_traces[std::move(key)] = std::move(trace);
  }

 private:
  using Key = std::pair<Element*, std::u16string>;

  void Refresh() {
    const uint64_t version = m_document ? m_document->version() : 0;
    const uint64_t generation = m_document ? m_document->cascade().generation() : 0;
    if (version == m_version && generation == m_generation) return;
    m_declarations.clear();
    m_traces.clear();
    m_version = version;
    m_generation = generation;
  }

  CComPtr<Document> m_document;
  uint64_t m_version = ~uint64_t(0), m_generation = ~uint64_t(0);
  std::map<Key, std::vector<AppliedDeclaration>> m_declarations;
  std::map<Key, std::vector<Element*>> m_traces;
  const std::vector<AppliedDeclaration> m_none;
  const std::vector<Element*> m_noElements;
};

using AppliedMemoPtr = std::shared_ptr<AppliedMemo>;

template <class Interface>
HRESULT Answer(Interface* made, Interface** p) {
  made->AddRef();
  *p = made;
  return S_OK;
}

// The rules of the style sheets that set each property on one element.
class SheetRulesApplied final : public CRefCounted, public IHTMLStyleSheetRulesAppliedCollection {
 public:
  SheetRulesApplied(Element* element, AppliedMemoPtr memo) : m_element(element), m_memo(std::move(memo)) {}
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  HRESULT propertyAppliedTraceLength(BSTR name, LONG* length) override {
    if (!length) return E_POINTER;
    *length = static_cast<LONG>(Rules(NameOf(name)).size());
    return S_OK;
  }
  HRESULT propertyAppliedTrace(BSTR name, LONG index, IHTMLStyleSheetRule** rule) override {
    if (!rule) return E_POINTER;
    *rule = nullptr;
    const std::vector<StyleRule*> rules = Rules(NameOf(name));
    if (index < 0 || static_cast<size_t>(index) >= rules.size()) return E_INVALIDARG;
    IHTMLStyleSheetRule* out = rules[static_cast<size_t>(index)];
    return Answer(out, rule);
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLStyleSheetRulesAppliedCollection) {
      *ppv = static_cast<IHTMLStyleSheetRulesAppliedCollection*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  // Only the rules of sheets: the inline style answers for itself through propertyIsInline.
  std::vector<StyleRule*> Rules(const std::u16string& name) const {
    std::vector<StyleRule*> rules;
    for (const AppliedDeclaration& d : m_memo->Declarations(m_element, name))
      if (d.origin == StyleOrigin::Rule && d.rule) rules.push_back(d.rule);
    return rules;
  }

  CComPtr<Element> m_element;
  AppliedMemoPtr m_memo;
};

class RulesAppliedEntry final : public CRefCounted, public IRulesApplied {
 public:
  RulesAppliedEntry(Element* element, AppliedMemoPtr memo) : m_element(element), m_memo(std::move(memo)) {}
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  HRESULT get_element(IHTMLElement** p) override {
    if (!p) return E_POINTER;
    return Answer(static_cast<IHTMLElement*>(m_element.p), p);
  }
  HRESULT get_inlineStyles(IHTMLStyle** p) override { return m_element->get_style(p); }
  HRESULT propertyIsInline(BSTR name, VARIANT_BOOL* p) override {
    if (!p) return E_POINTER;
    *p = VARIANT_FALSE;
    for (const AppliedDeclaration& d : m_memo->Declarations(m_element, NameOf(name)))
      if (d.origin == StyleOrigin::Inline) *p = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT get_appliedRules(IHTMLStyleSheetRulesAppliedCollection** p) override {
    if (!p) return E_POINTER;
    return Answer(static_cast<IHTMLStyleSheetRulesAppliedCollection*>(new SheetRulesApplied(m_element, m_memo)), p);
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRulesApplied) {
      *ppv = static_cast<IRulesApplied*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  CComPtr<Element> m_element;
  AppliedMemoPtr m_memo;
};

class RulesAppliedCollection final : public CRefCounted, public IRulesAppliedCollection {
 public:
  explicit RulesAppliedCollection(Element* element)
      : m_element(element), m_memo(std::make_shared<AppliedMemo>(element)) {
    // The properties are listed once, when the collection is made: a caller walking them
    // by index sees one list even while it asks further questions of the cascade.
    Cascade* cascade = CascadeOf(element);
    if (!cascade) return;
    std::set<std::u16string> names;
    for (const std::u16string& n : cascade->appliedProperties(element)) names.insert(n);
    for (Element* a = element->parentElement(); a; a = a->parentElement())
      for (const std::u16string& n : cascade->appliedProperties(a))
        // Inherited, unless a built-in value of the element or of an ancestor on the way stops
        // it (an EM's own italic, a heading's size): then the value in force reads empty.
        if (!names.count(n) && !cascade->inheritanceTrace(element, n).empty() &&
            !cascade->currentValue(element, n).empty())
          names.insert(n);
    m_names.assign(names.begin(), names.end());
  }
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  HRESULT get_element(IHTMLElement** p) override {
    if (!p) return E_POINTER;
    return Answer(static_cast<IHTMLElement*>(m_element.p), p);
  }
  HRESULT get_propertyCount(LONG* p) override {
    if (!p) return E_POINTER;
    *p = static_cast<LONG>(m_names.size());
    return S_OK;
  }
  HRESULT property(LONG index, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_names.size()) return E_INVALIDARG;
    *name = SysAllocString(m_names[static_cast<size_t>(index)].c_str());
    return S_OK;
  }
  HRESULT propertyInheritedTraceLength(BSTR name, LONG* length) override {
    if (!length) return E_POINTER;
    *length = static_cast<LONG>(m_memo->Trace(m_element, NameOf(name)).size());
    return S_OK;
  }
  HRESULT propertyInheritedTrace(BSTR name, LONG index, IRulesApplied** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    const std::vector<Element*>& trace = m_memo->Trace(m_element, NameOf(name));
    if (index < 0 || static_cast<size_t>(index) >= trace.size()) return E_INVALIDARG;
    return Answer(static_cast<IRulesApplied*>(new RulesAppliedEntry(trace[static_cast<size_t>(index)], m_memo)), p);
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IRulesAppliedCollection) {
      *ppv = static_cast<IRulesAppliedCollection*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  CComPtr<Element> m_element;
  AppliedMemoPtr m_memo;
  std::vector<std::u16string> m_names;
};

// What the element hands out: made per request, holding the element.
class ElementRulesApplied final : public CRefCounted, public IElementRulesApplied {
 public:
  explicit ElementRulesApplied(Element* element) : m_element(element) {}
  // The element's identity is kept: every other interface is the element's own.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IElementRulesApplied) {
      *ppv = static_cast<IElementRulesApplied*>(this);
      AddRef();
      return S_OK;
    }
    return m_element->QueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }
  QV_IDISPATCH_NOT_BOUND

  HRESULT msGetRulesApplied(IRulesAppliedCollection** p) override {
    if (!p) return E_POINTER;
    return Answer(static_cast<IRulesAppliedCollection*>(new RulesAppliedCollection(m_element)), p);
  }

 private:
  CComPtr<Element> m_element;
};

}  // namespace

HRESULT HandOutRulesApplied(Element* element, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!element || element->isComment()) return E_NOINTERFACE;
  return Answer(static_cast<IElementRulesApplied*>(new ElementRulesApplied(element)),
                reinterpret_cast<IElementRulesApplied**>(ppv));
}

}  // namespace engine
