#pragma once
// A drop target over the design view's page that does what the view's own drop target will do
// with a drag of the page's HTML: the drop caret opens on entry and follows the pointer, a drop
// inside the dragged selection is refused, and a drop elsewhere puts the HTML in at the drop
// caret and answers a move. It records what it saw, for the tests of dragging the selection.
#include <functional>
#include <vector>

#include "foundation/DataObjReader.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "platform/win/Window.h"

namespace designtest {

class DropCaretTarget final : public CRefCounted, public IDropTarget {
 public:
  QV_IUNKNOWN_MEMBERS
  DropCaretTarget(CDesignView* view, HWND page) : m_view(view), m_page(page) {}

  HRESULT DragEnter(IDataObject*, DWORD, POINTL at, DWORD* effect) override {
    ++enters;
    m_view->GetSelectDrag()->OpenDropCaret();
    return Over(at, effect);
  }
  HRESULT DragOver(DWORD, POINTL at, DWORD* effect) override { return Over(at, effect); }
  HRESULT DragLeave() override {
    m_view->GetSelectDrag()->CloseDropCaret();
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
    Over(at, effect);
    CProcessSelectDrag* controller = m_view->GetSelectDrag();
    if (*effect == DROPEFFECT_MOVE) {
      CDataObjReader reader;
      reader.Attach(data, FALSE);
      reader.GetHtmlFormatFragment(dropped);
      controller->InsertHtmlAtDragCaret(dropped);
      ++drops;
    }
    controller->CloseDropCaret();
    return S_OK;
  }

  int enters = 0;
  int drops = 0;
  int refusals = 0;
  // Where the drop caret stood at each answer: its text node's offset (-1 elsewhere).
  std::vector<LONG> caretOffsets;
  CString dropped;
  // Called after each placement of the drop caret (while the drag runs).
  std::function<void()> onOver;

 private:
  HRESULT Over(POINTL at, DWORD* effect) {
    POINT client{at.x, at.y};
    ::ScreenToClient(m_page, &client);
    CProcessSelectDrag* controller = m_view->GetSelectDrag();
    controller->MoveDropCaretToPoint(client.x, client.y);
    DPoint where;
    controller->drop.range.GetStart(where);
    caretOffsets.push_back(where.offset);
    if (onOver) onOver();
    // What is dragged cannot go into itself.
    *effect = controller->DropCaretInSelection() ? DROPEFFECT_NONE : DROPEFFECT_MOVE;
    if (*effect == DROPEFFECT_NONE) ++refusals;
    return S_OK;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  CDesignView* m_view;
  HWND m_page;
};

}  // namespace designtest
