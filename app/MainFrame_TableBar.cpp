// The main frame's table bar: made on first use, shown by the table editing command, hidden
// before the design page changes and shown again over a page rebuilt from the source.
#include "app/MainFrame.h"

#include <utility>

#include "design/TableBehaviors.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/CmdUI.h"

void CMainFrame::CTableBarDeleter::operator()(ITableBar* bar) const { delete bar; }

ITableBar* CMainFrame::GetTableBar() {
  if (!m_tableBar) {
    if (TableBarMaker maker = g_tableBarMaker.Get()) m_tableBar.reset(maker(this).release());
  }
  return m_tableBar.get();
}

void CMainFrame::HideTableBar() {
  if (m_tableBar) m_tableBar->HideBar();
}

bool CMainFrame::IsTableEditing() const { return m_tableBar && m_tableBar->IsShown(); }

void CMainFrame::ResumeTableEditing() {
  if (!std::exchange(m_resumeTableEditing, false)) return;
  CComPtr<IHTMLDocument2> document;
  GetDesignDocument(&document);
  CComPtr<IHTMLElementCollection> tables;
  LONG count = 0;
  if (document && SUCCEEDED(document->getElementsByTagName(CComBSTR(u"TABLE"), &tables)) && tables)
    tables->get_length(&count);
  if (count > 0) {
    OnTableGuiEdit();
    return;
  }
  SetStatusText(u"ページに表がなくなったため、表の編集を終了しました。", 0);
}

void CMainFrame::OnTableGuiEdit() {
  ITableBar* bar = GetTableBar();
  if (!bar) return;
  // Shows the bar; its close box (or Escape) ends table editing.
  if (bar->IsShown()) return;
  // The cells take the mouse from here on: an element still selected would keep its frame
  // and its panels over the table.
  ClearDesignElementSelection();
  bar->ShowBar();
}

void CMainFrame::OnUpdateTableGuiEdit(CCmdUI* cmdUI) {
  ITableBar* bar = GetTableBar();
  cmdUI->Enable(bar != nullptr);
  cmdUI->SetCheck(bar && bar->IsShown() ? 1 : 0);
}
