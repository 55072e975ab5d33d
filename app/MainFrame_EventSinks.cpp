// The main frame's attaching of the design page's event sinks.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/com/ComPtr.h"

void CMainFrame::ForceSync() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  m_designEvent.AttachToDocumentSelectionChange(view);
  CComPtr<IHTMLDocument2> document;
  GetDesignDocument(&document);
  m_onDragStart[0].Attach(document, view->GetSafeHwnd());
}
