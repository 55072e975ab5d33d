// The link-and-anchor panel as the views' drop target sees it: the panel of the insert-link
// button.
#include "app/MainFrame.h"
#include "panels/TB_InsAnchor.h"
#include "resources/CommandIds.h"

IAnchorDropHandler* CMainFrame::GetAnchorDropHandler() {
  return dynamic_cast<CTB_InsAnchor*>(GetAssistPanel(command::kInsertLink));
}
