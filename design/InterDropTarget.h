#pragma once
// CInterDropTarget: the drop target the source edit control registers on its window in place
// of the rich-edit window's own. It shows the drop effect of each drag, scrolls the source by
// a line near its top and bottom edges, moves the caret under the cursor, and on the drop
// inserts dropped files as HTML snippets chosen by their extension, or text, through the
// control's editing primitives; the document is then marked modified and the source as
// changed.
//
// The design view keeps the rendering engine's handling for now: a target registered on any
// other window than the source edit control's refuses every drop.
//
// UI thread only: drag and drop calls back on the thread that registered the target.
#include "platform/com/ComPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/String.h"

class CDataObjReader;

class CInterDropTarget final : public IDropTarget, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  CInterDropTarget();

  // RevokeDragDrop on the window (removing any target it had), then this one is registered.
  BOOL Register(HWND hwnd);
  void Revoke();
  HWND GetWindow() const { return m_hwnd; }

  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  // Points in the window's client coordinates.
  DROPEFFECT OnDragEnter(IDataObject* data, DWORD keyState, CPoint point);
  DROPEFFECT OnDragOver(IDataObject* data, DWORD keyState, CPoint point);
  BOOL OnDrop(IDataObject* data, DROPEFFECT effect, CPoint point);

  BOOL IsDesignViewTarget() const;
  BOOL IsSourceViewTarget() const;
  // The source caret becomes an empty selection at the character under the cursor.
  void MoveDropCaret();
  // The source view's caret at a client point of the target window.
  void MoveDropCaretTo(CPoint point);
  // The text replaces the source selection: 1.
  int DropText(const CString& text);
  // Every dropped file as its snippet at the source selection: 1 when any snippet was not empty.
  int DropFilesInSource(CDataObjReader& reader);
  // The HTML that stands for a file of the reference's extension, the reference escaped for
  // a quoted attribute value; "" for an extension without one.
  static CString FileSnippet(const CString& reference);
  // The scroll amount for a distance to an edge inside a zone (0 outside it).
  static int EdgeScrollSpeed(int distance, int zone);

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  HWND m_hwnd = nullptr;
  UINT m_cfHtml = 0;
  UINT m_cfRtf = 0;
  DWORD m_keyState = 0;
  CComPtr<IDataObject> m_data;  // the data of the drag in progress
};
