// The main frame's attaching of the design page's event sinks.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/HtmlEvent.h"
#include "platform/com/ComPtr.h"

// Keeps the design page's event sinks in one object owned by the frame; ForceSync attaches two of
// them, and the getters lend out references that last only as long as that object.
struct CMainFrame::CEventSinks {
  CDesignEvent designEvent;
  COnMouseMove onMouseMove;
  COnMouseOut onMouseOut;
  COnDragStart onDragStart[2];
};

CMainFrame::CEventSinks* CMainFrame::MakeEventSinks() { return new CEventSinks; }

// Deletion has to be compiled here, where the struct's full definition is visible.
void CMainFrame::CEventSinksDeleter::operator()(CEventSinks* sinks) const { delete sinks; }

const CDesignEvent& CMainFrame::GetDesignEventSink() const { return m_eventSinks->designEvent; }

const COnDragStart& CMainFrame::GetDragStartSink() const { return m_eventSinks->onDragStart[0]; }

// Without a design view nothing is attached; otherwise the selection sink goes on the view and the
// first drag sink on its document.
void CMainFrame::ForceSync() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  m_eventSinks->designEvent.AttachToDocumentSelectionChange(view);
  CComPtr<IHTMLDocument2> document;
  GetDesignDocument(&document);
  m_eventSinks->onDragStart[0].Attach(document, view->GetSafeHwnd());
}
