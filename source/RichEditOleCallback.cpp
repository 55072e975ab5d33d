/*
 * Serves the rich-edit window's clipboard and drag requests from the control's current selection.
 * A clipboard request goes through BuildDataObject, which also remembers the range it read; a drag
 * request runs to its end inside the call.
 */
#include "source/RichEditOleCallback.h"

#include "foundation/DataObj.h"
#include "source/RichSView.h"

HRESULT CRichEditOleCallback::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IRichEditOleCallback) return E_NOINTERFACE;
  *ppv = static_cast<IRichEditOleCallback*>(this);
  AddRef();
  return S_OK;
}

HRESULT CRichEditOleCallback::QueryAcceptData(IDataObject*, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) {
  CHARRANGE selection{};
  if (m_control) m_control->GetSel(selection);
  return E_NOTIMPL;
}

void CRichEditOleCallback::BuildDataObject(CDataObj** out) {
  *out = nullptr;
  m_data = new CDataObj;
  HWND window = m_control ? m_control->GetSafeHwnd() : nullptr;
  m_data->SetSourceWindow(window);
  m_data->SetProcessId();
  m_data->SetViewInfo(window);
  CString text;
  if (m_control) {
    // Stored in the member, not a local, so GetRememberedRange later gives the range this text
    // came from; without a control the old range stays and the text is empty.
    m_control->GetSel(m_range);
    text = m_control->GetRangeText(m_range.cpMin, m_range.cpMax);
  }
  m_data->SetUnicodeText(text);
  m_data->SetAnsiTextAndLocale(text);
  *out = m_data;
  (*out)->AddRef();
}

HRESULT CRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, IDataObject** data) {
  if (!data) return E_POINTER;
  CDataObj* built = nullptr;
  // The reference added for the caller passes straight on through data, so no further AddRef is
  // needed.
  BuildDataObject(&built);
  *data = static_cast<IDataObject*>(built);
  return S_OK;
}

HRESULT CRichEditOleCallback::GetDragDropEffect(BOOL, DWORD, DWORD*) {
  if (m_control) m_control->RunOwnDrag(*this);
  return E_ABORT;
}
