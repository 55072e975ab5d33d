/*
 * Runs a modeless dialog whose three HTML pages are stacked in one area, with the tab selection
 * deciding which is visible. The pages are created along with the window; the tab control is
 * attached later, in OnInitDialog, so layout and page switching check window handles first. Apply
 * visits every filled page, not just the one on the current tab, and OK does the same and then
 * hides the window.
 */
#include "source/SStyleConf.h"

#include "platform/win/CommCtrl.h"
#include "platform/win/Message.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CSStyleConf, CDialog)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_NOTIFY(TCN_SELCHANGE, CSStyleConf::kTabId, OnTabChange)
  ON_BN_CLICKED(CSStyleConf::kApplyId, OnApply)
END_MESSAGE_MAP()

BOOL CSStyleConf::CreateHidden(CWnd* owner) { return Create(kTemplateId, owner); }

void CSStyleConf::Open() {
  ShowCurrentPage();
  ShowWindow(SW_SHOW);
}

// The window's initial outer size becomes its minimum: a dialog that opens at 400 by 300 cannot be
// dragged smaller.
int CSStyleConf::OnCreate(LPCREATESTRUCT cs) {
  if (CDialog::OnCreate(cs) == -1) return -1;
  RECT r{};
  GetWindowRect(&r);
  m_minSize = {r.right - r.left, r.bottom - r.top};
  m_ie1.CreatePage(this);
  m_ie2.CreatePage(this);
  m_ie3.CreatePage(this);
  return 0;
}

BOOL CSStyleConf::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tab.SubclassDlgItem(kTabId, this);
  m_tab.InsertItem(0, u"基本");
  m_tab.InsertItem(1, u"折り返し");
  m_tab.InsertItem(2, u"タグ指定(高度)");
  m_tab.SetCurSel(0);
  Layout();
  return TRUE;
}

// Tab order differs from Pages() order: tab 1 is m_ie3 and tab 2 is m_ie2. With no tab selected
// (-1) the result is null and every page stays hidden.
CSStylePage* CSStyleConf::PageOfTab(int tab) {
  switch (tab) {
    case 0: return &m_ie1;
    case 1: return &m_ie3;
    case 2: return &m_ie2;
    default: return nullptr;
  }
}

void CSStyleConf::ShowCurrentPage() {
  for (CSStylePage* page : Pages())
    if (page->GetSafeHwnd()) page->ShowWindow(SW_HIDE);
  CSStylePage* page = m_tab.GetSafeHwnd() ? PageOfTab(m_tab.GetCurSel()) : nullptr;
  if (page && page->GetSafeHwnd()) page->ShowWindow(SW_SHOW);
}

// Each page fills the client area below the tabs.
void CSStyleConf::Layout() {
  if (!m_tab.GetSafeHwnd()) return;
  for (CSStylePage* page : Pages())
    if (!page->GetSafeHwnd()) return;
  RECT client{}, tab{};
  GetClientRect(&client);
  m_tab.GetWindowRect(&tab);
  ScreenToClient(&tab);
  const RECT area{client.left, tab.bottom, client.right, client.bottom};
  for (CSStylePage* page : Pages())
    page->MoveWindow(&area);
}

void CSStyleConf::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout();
}

void CSStyleConf::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Still zero before OnCreate has measured the window, and Windows can send this message that
  // early.
  if (m_minSize.cx > 0) {
    info->ptMinTrackSize.x = m_minSize.cx;
    info->ptMinTrackSize.y = m_minSize.cy;
  }
  CDialog::OnGetMinMaxInfo(info);
}

void CSStyleConf::OnTabChange(NMHDR*, LRESULT* result) {
  ShowCurrentPage();
  if (result) *result = 0;
}

// Only what the user sees is stored: a hidden dialog, or a page not filled yet, applies
// nothing.
void CSStyleConf::OnApply() {
  if (!IsWindowVisible()) return;
  for (CSStylePage* page : Pages())
    if (page->IsFilled()) page->Apply();
}

void CSStyleConf::OnOK() {
  OnApply();
  ShowWindow(SW_HIDE);
}

void CSStyleConf::OnCancel() { ShowWindow(SW_HIDE); }
