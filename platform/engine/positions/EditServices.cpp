/*
 * Keeps a document's chain of edit designers and makes its selection from markup pointers. Chain
 * and selection both live in the document's markup state, not in this object, so separate
 * EditServices objects for one document work on the same data. Events reach the designers through
 * the static PreHandleEvent, which needs only the document.
 */
#include "platform/engine/positions/EditServices.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/TxtRange.h"

namespace engine {

EditServices::EditServices(Document* doc) : m_doc(doc) {}

// Both versions of the interface are one C++ type, so a single pointer answers either IID.
HRESULT EditServices::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IHTMLEditServices && riid != IID_IHTMLEditServices2) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLEditServices*>(this);
  AddRef();
  return S_OK;
}

namespace {
// Compares COM identity, since two interface pointers to one object may differ in value.
bool SameObject(IUnknown* a, IUnknown* b) { return CComPtr<IUnknown>(a).IsEqualObject(b); }
}  // namespace

HRESULT EditServices::PreHandleEvent(Document* doc, DISPID event, IHTMLEventObj* object) {
  if (!doc) return S_FALSE;
  // A designer may change the chain while it handles the event.
  std::vector<CComPtr<IHTMLEditDesigner>> chain = doc->markupState().designers();
  for (auto& d : chain)
    if (d->PreHandleEvent(event, object) == S_OK) return S_OK;
  return S_FALSE;
}

HRESULT EditServices::AddDesigner(IHTMLEditDesigner* designer) {
  if (!designer) return E_INVALIDARG;
  auto& chain = m_doc->markupState().designers();
  // Removing first keeps each designer in the chain once: adding A to B, A leaves B, then gives A,
  // B.
  chain.erase(std::remove_if(chain.begin(), chain.end(), [&](const CComPtr<IHTMLEditDesigner>& d) { return SameObject(d, designer); }),
              chain.end());
  chain.insert(chain.begin(), CComPtr<IHTMLEditDesigner>(designer));
  return S_OK;
}

HRESULT EditServices::RemoveDesigner(IHTMLEditDesigner* designer) {
  if (!designer) return E_INVALIDARG;
  auto& chain = m_doc->markupState().designers();
  auto it = std::find_if(chain.begin(), chain.end(), [&](const CComPtr<IHTMLEditDesigner>& d) { return SameObject(d, designer); });
  if (it == chain.end()) return E_INVALIDARG;
  chain.erase(it);
  return S_OK;
}

HRESULT EditServices::SelectRange(IMarkupPointer* start, IMarkupPointer* end, SELECTION_TYPE type) {
  MarkupState& state = m_doc->markupState();
  // Handled before the pointers are looked at, so clearing the selection works with null pointers.
  if (type == SELECTION_TYPE_None) {
    state.setSelection(SELECTION_TYPE_None, nullptr, nullptr);
    return S_OK;
  }
  MarkupPointer* s = MarkupPointer::FromUnknown(start);
  MarkupPointer* e = MarkupPointer::FromUnknown(end);
  // Both pointers must be valid for every other type, even for Caret and Control, which use only
  // the start.
  if (!s || !e) return E_INVALIDARG;
  if (!s->positioned() || !e->positioned()) return E_UNEXPECTED;
  if (s->document() != m_doc || e->document() != m_doc) return E_INVALIDARG;
  switch (type) {
    case SELECTION_TYPE_Text:
      state.setSelection(SELECTION_TYPE_Text, TxtRange::Create(s->position(), e->position()), nullptr);
      return S_OK;
    case SELECTION_TYPE_Caret:
      state.setSelection(SELECTION_TYPE_Caret, TxtRange::Create(s->position(), s->position()), nullptr);
      return S_OK;
    case SELECTION_TYPE_Control: {
      // Text or an end tag right after the start is refused, as only a start tag or an element
      // without content can be selected.
      MarkupItem item = PeekRight(s->position());
      bool element = item.context == CONTEXT_TYPE_EnterScope || item.context == CONTEXT_TYPE_NoScope;
      if (!element || !item.element) return E_INVALIDARG;
      state.setSelection(SELECTION_TYPE_Control, nullptr, item.element);
      return S_OK;
    }
    default: return E_INVALIDARG;
  }
}

}  // namespace engine
