// The main frame's side of the CSS window: opening it (only while the views are in step), the
// suction of an inline style into a class (command 139, which needs no open window), the
// current element passed on for related-rule selection, and the sheet model kept current.
#include "app/MainFrame.h"
#include "element/ElementPtr.h"
#include "platform/mfc/CmdUI.h"
#include "windows/Css.h"

CCss* CMainFrame::GetCssWindow() {
  if (!m_css) m_css = new CCss(Roles());
  return m_css;
}

void CMainFrame::DestroyCssWindow() {
  delete m_css;
  m_css = nullptr;
}

void CMainFrame::OnOpenCssWindow() {
  if (!CheckInSync()) return;
  CCss* css = GetCssWindow();
  if (css->m_shown && css->m_hWnd) return;
  if (!css->m_hWnd && !css->CreateOver(this)) return;
  css->m_shown = 1;
  css->ShowWindow(SW_SHOW);
}

void CMainFrame::OnStyleToClass() {
  CElementPtr element;
  GetSelectedElement(element);
  if (element.IsEmpty() && IsDesignViewActive()) GetElementOrCaretElement(element);
  if (element.IsEmpty()) return;
  GetCssWindow()->SuckInlineStyles(element.m_element);
}

void CMainFrame::OnUpdateStyleToClass(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CMainFrame::UpdateCssWindowForElement(IHTMLElement* element) {
  if (m_css && m_css->m_hWnd) m_css->HighlightRulesFor(element);
}

void CMainFrame::ReloadCssSheets() {
  if (m_css) m_css->ReloadCascades();
}
