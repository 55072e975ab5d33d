#include "design/WaitHandlerForDesignView.h"

#include "design/DesignView.h"

HRESULT CWaitHandlerForDesignView::OnTimer() {
  return TickOnce([this] {
    // Only a design view has a frame to tell; any other view just ends its wait.
    CWnd* target = GetTargetWnd();
    if (auto* view = dynamic_cast<CDesignView*>(target)) view->PostDocumentReady();
  });
}
