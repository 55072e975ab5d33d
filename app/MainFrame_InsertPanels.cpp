// The insert commands whose panels build the whole markup: it goes in at the source caret as
// one undoable edit, and the design view follows through the scheduled refresh. Without its
// panel a command writes what the panel's initial choices give.
#include "app/MainFrame.h"
#include "panels/TB_InsButton.h"
#include "panels/TB_InsForm.h"
#include "panels/TB_InsHTag.h"
#include "panels/TB_InsTable.h"
#include "panels/TB_List.h"
#include "resources/CommandIds.h"

namespace {

template <class Panel>
CString MarkupOf(CTB_Base* base, CString (Panel::*build)() const) {
  if (auto* panel = dynamic_cast<Panel*>(base)) return (panel->*build)();
  const Panel unmade;
  return (unmade.*build)();
}

}  // namespace

void CMainFrame::OnInsertList() {
  WriteAtSourceCaret(MarkupOf(GetAssistPanel(command::kInsertList), &CTB_List::BuildList));
}

void CMainFrame::OnInsertForm() {
  WriteAtSourceCaret(MarkupOf(GetAssistPanel(command::kInsertForm), &CTB_InsForm::BuildForm));
}

void CMainFrame::OnInsertButton() {
  WriteAtSourceCaret(MarkupOf(GetAssistPanel(command::kInsertButton), &CTB_InsButton::BuildButton));
}

void CMainFrame::OnInsertHeading() {
  WriteAtSourceCaret(MarkupOf(GetAssistPanel(command::kInsertHeading), &CTB_InsHTag::BuildHeading));
}

void CMainFrame::OnInsertTable() {
  WriteAtSourceCaret(MarkupOf(GetAssistPanel(command::kInsertTable), &CTB_InsTable::BuildTable));
}
