// The insert commands whose panels build the whole markup: it goes in at the source caret as
// one undoable edit, and the design view follows through the scheduled refresh.
#include "app/MainFrame.h"
#include "panels/TB_InsButton.h"
#include "panels/TB_InsHTag.h"
#include "resources/CommandIds.h"

void CMainFrame::OnInsertButton() {
  auto* panel = dynamic_cast<CTB_InsButton*>(GetAssistPanel(command::kInsertButton));
  // Without its panel the command inserts the panel's first choice.
  WriteAtSourceCaret(panel ? panel->BuildButton() : CString(u"<button>ここを編集</button>"));
}

void CMainFrame::OnInsertHeading() {
  auto* panel = dynamic_cast<CTB_InsHTag*>(GetAssistPanel(command::kInsertHeading));
  WriteAtSourceCaret(panel ? panel->BuildHeading() : CString(u"<h1>ここを編集</h1>"));
}
