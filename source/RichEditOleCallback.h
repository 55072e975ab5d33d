#pragma once
// CRichEditOleCallback: the source edit control's own answers to its rich-edit window. It makes
// the program's data object the clipboard and drag data of the source view, and runs every
// drag of selected source text itself, moving or copying the text with the control's editing
// primitives so that the element tree stays in step; the window is then told to abandon its
// own drag.
//
// The source control holds one reference for as long as it lives. UI thread only: the drag
// loop and the drop target share the control's flags without locks.
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/richedit/RichEdit.h"

class CDataObj;
class CRichSView;

class CRichEditOleCallback final : public IRichEditOleCallback, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  // The control whose drags and clipboard data this callback serves.
  explicit CRichEditOleCallback(CRichSView* control) : m_control(control) {}

  HRESULT GetNewStorage(IStorage**) override { return E_NOTIMPL; }
  HRESULT GetInPlaceContext(IOleInPlaceFrame**, IOleInPlaceUIWindow**, OLEINPLACEFRAMEINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT ShowContainerUI(BOOL) override { return E_NOTIMPL; }
  HRESULT QueryInsertObject(CLSID*, IStorage*, LONG) override { return E_NOTIMPL; }
  HRESULT DeleteObject(IOleObject*) override { return E_NOTIMPL; }
  HRESULT QueryAcceptData(IDataObject* data, CLIPFORMAT* format, DWORD reco, BOOL really, HGLOBAL metaPict) override;
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT GetClipboardData(CHARRANGE* range, DWORD reco, IDataObject** data) override;
  // Runs the whole drag and answers E_ABORT, so that the window moves or copies nothing.
  HRESULT GetDragDropEffect(BOOL drag, DWORD keyState, DWORD* effect) override;
  HRESULT GetContextMenu(WORD, IOleObject*, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }

  // A new data object of the selected text (window, process, view name, Unicode and ANSI
  // text), kept as the callback's last one; the caller gets a reference.
  void BuildDataObject(CDataObj** data);
  CHARRANGE GetRememberedRange() const { return m_range; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CRichSView* m_control;
  CHARRANGE m_range{0, 0};
  CComPtr<CDataObj> m_data;
};
