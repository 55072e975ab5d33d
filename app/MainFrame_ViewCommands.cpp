// The main frame's View menu: clearing the design view's red frame (the tool-bar item is in
// MainFrame_Bars.cpp, the status-bar item is the class library's frame handling).
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CmdUI.h"

void CMainFrame::ClearDesignElementSelection() {
  if (CDesignView* view = GetDesignView()) view->ClearSelectedElement();
}

int CMainFrame::GetDesignSelectedElement(IHTMLElement** element) const {
  if (!element) return 0;
  *element = nullptr;
  CDesignView* view = GetDesignView();
  return view && view->GetSelectedElement(element) && *element ? 1 : 0;
}

void CMainFrame::OnClearDesignElementSelection() { ClearDesignElementSelection(); }

void CMainFrame::OnUpdateClearDesignElementSelection(CCmdUI* cmdUI) {
  CComPtr<IHTMLElement> element;
  cmdUI->Enable(GetDesignSelectedElement(&element));
}
