/*
 * Puts two COM faces on the one selection that the document keeps in its MarkupState. Neither
 * object holds selection data of its own, so a change made through one is seen at once through the
 * other. Writes go through setSelection, which takes the type, text range and element together.
 * Text ranges cross this border as copies in both directions: moving a range that was handed out,
 * or one that was passed in, leaves the stored selection where it was.
 */
#include "platform/engine/positions/Selection.h"

#include "platform/engine/positions/ControlRange.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/DomRange.h"
#include "platform/engine/positions/TxtRange.h"

namespace engine {

// Each call makes a fresh object, and the AddRef is the reference the caller must release.
HRESULT Document::get_selection(IHTMLSelectionObject** p) {
  if (!p) return E_POINTER;
  *p = new Selection(this);
  (*p)->AddRef();
  return S_OK;
}

Selection::Selection(Document* doc) : m_doc(doc) {}

HRESULT Selection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLSelectionObject) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLSelectionObject*>(this);
  AddRef();
  return S_OK;
}

HRESULT Selection::createRange(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  MarkupState& state = m_doc->markupState();
  // The control selection is tried first. An element that has since left its parent no longer
  // counts, and the text range or BODY answers instead.
  if (Element* e = state.selectionElement(); e && e->parent()) {
    *p = static_cast<IHTMLControlRange*>(ControlRange::Create(e).Detach());
    return S_OK;
  }
  CComPtr<TxtRange> range;
  if (TxtRange* selected = state.selectionRange()) {
    range = TxtRange::Create(selected->start(), selected->end());
  } else if (Element* body = m_doc->body()) {
    range = TxtRange::Create({body, 0}, {body, 0});
  } else {
    return E_FAIL;
  }
  *p = static_cast<IHTMLTxtRange*>(range.Detach());
  return S_OK;
}

HRESULT Selection::empty() {
  m_doc->markupState().setSelection(SELECTION_TYPE_None, nullptr, nullptr);
  return S_OK;
}

HRESULT Selection::get_type(BSTR* p) {
  if (!p) return E_POINTER;
  // A caret falls to the default branch and keeps "None".
  const char16_t* type = u"None";
  switch (m_doc->markupState().selectionType()) {
    case SELECTION_TYPE_Text: type = u"Text"; break;
    case SELECTION_TYPE_Control: type = u"Control"; break;
    default: break;
  }
  *p = SysAllocString(type);
  return S_OK;
}

HRESULT Document::getSelection(IHTMLSelection** p) {
  if (!p) return E_POINTER;
  *p = new DocumentSelection(this);
  (*p)->AddRef();
  return S_OK;
}

DocumentSelection::DocumentSelection(Document* doc) : m_doc(doc) {}

HRESULT DocumentSelection::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHTMLSelection) return E_NOINTERFACE;
  *ppv = static_cast<IHTMLSelection*>(this);
  AddRef();
  return S_OK;
}

HRESULT DocumentSelection::addRange(IDispatch* range) {
  DomRange* r = DomRange::FromUnknown(range);
  if (!r) return E_INVALIDARG;
  MarkupState& state = m_doc->markupState();
  // To replace a selection the caller must clear it first, through removeAllRanges or empty. The
  // refusal still answers S_OK.
  if (state.selectionType() != SELECTION_TYPE_None) return S_OK;
  Boundary start = r->start(), end = r->end();
  // The null test must come before TreeRoot looks at the node. Both ends are checked against this
  // document.
  if (!start.node || TreeRoot(start.node) != m_doc.p || TreeRoot(end.node) != m_doc.p) return S_OK;
  // Equal ends are stored as a caret: get_type then says "None", yet a second addRange is ignored
  // because the stored type is not SELECTION_TYPE_None.
  SELECTION_TYPE type = start == end ? SELECTION_TYPE_Caret : SELECTION_TYPE_Text;
  state.setSelection(type, TxtRange::Create(start, end), nullptr);
  return S_OK;
}

HRESULT DocumentSelection::removeAllRanges() {
  m_doc->markupState().setSelection(SELECTION_TYPE_None, nullptr, nullptr);
  return S_OK;
}

}  // namespace engine
