// Style paste and style clear of the Edit menu: the frame's modeless style definition dialog
// styles the design selection with what it adopts; the style clear dialog removes chosen
// inline properties from it.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "panels/TB_Base.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CmdUI.h"
#include "resources/CommandIds.h"
#include "windows/StyleClearDlg.h"
#include "windows/StyleDialog.h"

CStyleDialog* CMainFrame::GetStyleDialog() {
  if (!m_stylePasteDialog || !m_stylePasteDialog->GetSafeHwnd()) {
    auto dialog = std::make_unique<CStyleDialog>(nullptr, Roles());
    if (!dialog->Create(CStyleDialog::kTemplateId, this)) return nullptr;
    m_stylePasteDialog = std::move(dialog);
  }
  return static_cast<CStyleDialog*>(m_stylePasteDialog.get());
}

CStyleClearDlg* CMainFrame::GetStyleClearDialog() {
  if (!m_styleClearDialog || !m_styleClearDialog->GetSafeHwnd()) {
    auto dialog = std::make_unique<CStyleClearDlg>(nullptr, Roles());
    if (!dialog->Create(CStyleClearDlg::kTemplateId, this)) return nullptr;
    m_styleClearDialog = std::move(dialog);
  }
  return static_cast<CStyleClearDlg*>(m_styleClearDialog.get());
}

void CMainFrame::OnStylePaste() {
  if (CStyleDialog* dialog = GetStyleDialog()) dialog->ShowModeless();
}

void CMainFrame::OnUpdateStylePaste(CCmdUI* cmdUI) { cmdUI->Enable(GetDesignView() != nullptr); }

void CMainFrame::OnStyleClear() {
  CString choice = u"part";
  if (CTB_Base* panel = GetAssistPanel(command::kStyleClear)) panel->GetParameter(choice);
  if (choice == u"all") {
    CDesignView* view = GetDesignView();
    if (!view) return;
    CComPtr<IHTMLElement> chosen;
    view->GetSelectedElement(&chosen);
    view->OnClearStyle();
    // A chosen element lost its own style attribute alone: its source follows, the rest of the
    // page keeps its text.
    if (chosen) {
      m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, chosen, u"スタイルの解除"});
      return;
    }
    // The styles of a whole range may have gone: the source is written anew from the page,
    // as one undo step.
    m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::WholeNow, nullptr, u"スタイルの解除"});
    return;
  }
  if (CStyleClearDlg* dialog = GetStyleClearDialog()) dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateStyleClear(CCmdUI* cmdUI) { cmdUI->Enable(GetDesignView() != nullptr); }
