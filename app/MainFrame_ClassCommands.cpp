// The class commands of the Edit menu: class paste shows its dialog; class clear takes every
// class off the design selection or shows the dialog that takes the chosen ones.
#include "app/MainFrame.h"
#include "platform/com/ComPtr.h"
#include "design/DesignView.h"
#include "panels/TB_Base.h"
#include "resources/CommandIds.h"
#include "platform/mfc/CmdUI.h"
#include "dialogs/ClassClearDlg.h"
#include "dialogs/ClassPasteDlg.h"
#include "dialogs/ElementEditRun.h"
#include "dialogs/SelectionNameList.h"
#include "design/Paste.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtrA.h"

namespace {

CDialog* MakeClassDialog(UINT templateId, const FrameRoles& roles) {
  if (templateId == 165) return new CClassPasteDlg(roles.views, roles.sync);
  if (templateId == 166) return new CClassClearDlg(roles.views, roles.sync);
  return nullptr;
}

}  // namespace

void RegisterClassDialogs() {
  if (!g_classDialogMaker.Get()) CMainFrame::SetClassDialogMaker(&MakeClassDialog);
}

void CMainFrame::SetClassDialogMaker(ClassDialogMaker maker) { g_classDialogMaker.Set(maker); }

CDialog* CMainFrame::GetClassDialog(UINT templateId) {
  std::unique_ptr<CDialog>* slot = templateId == 165 ? &m_classPasteDialog
                                   : templateId == 166 ? &m_classClearDialog
                                                       : nullptr;
  if (!slot) return nullptr;
  if (*slot && (*slot)->GetSafeHwnd()) return slot->get();
  ClassDialogMaker maker = g_classDialogMaker.Get();
  if (!maker) return nullptr;
  std::unique_ptr<CDialog> dialog(maker(templateId, Roles()));
  if (!dialog || !dialog->Create(templateId, this)) return nullptr;
  *slot = std::move(dialog);
  return slot->get();
}

void CMainFrame::OnClassPaste() {
  if (CDialog* dialog = GetClassDialog(165)) dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateClassPaste(CCmdUI* cmdUI) {
  cmdUI->Enable(g_classDialogMaker.Get() != nullptr && GetDesignView() != nullptr);
}

void CMainFrame::OnClassClear() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  // The command's panel says whether every class goes ("all", its "全て消去" button) or the
  // user chooses which; without the panel the user chooses.
  CString parameter;
  if (CTB_Base* panel = GetAssistPanel(command::kClassClear)) panel->GetParameter(parameter);
  if (parameter != u"all") {
    if (CDialog* dialog = GetClassDialog(166)) dialog->ShowWindow(SW_SHOW);
    return;
  }
  CComPtr<IHTMLElement> chosen;
  view->GetSelectedElement(&chosen);
  if (chosen) {
    // A chosen element loses its own classes alone: its source follows, the rest of the page
    // keeps its text.
    view->OnClearClass();
    m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, chosen, u"Class Clear"});
    return;
  }
  // A range: the elements it reaches, the SPANs cut at its edges among them, are noted first,
  // so that only those that lost classes and the parents of SPANs split or unwrapped carry the
  // change to the source, as one undo step.
  CElementEditRun run;
  CMarkupPtr start, end;
  if (PlaceAroundDesignSelection(Roles().views, start, end)) {
    CElementPtrA reached;
    CPaste().CollectElementsBetween(start, end, reached);
    for (INT_PTR i = 0; i < reached.GetSize(); ++i) run.Watch(reached[i]);
  }
  view->OnClearClass();
  run.Commit([this](const CEditCommit& edit) { m_viewSync->CommitEdit(edit); }, u"Class Clear");
}
