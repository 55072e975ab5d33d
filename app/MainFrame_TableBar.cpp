// The main frame's table bar: made on first use, hidden before the design page changes.
#include "app/MainFrame.h"
#include "design/TableBehaviors.h"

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
