/*
 * Hosts a tabbed dialog inside a view and keeps two page windows laid out below the tab control.
 * Creating the view creates the dialog, whose initialisation sets up the tabs and then puts both
 * pages into m_pages; the getters and SelectPage index that vector, so its order is fixed. A
 * resize travels from the view to the dialog and on to both pages, the hidden one included.
 */
#include "windows/MidView.h"

#include <utility>

#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/Exception.h"
#include "platform/win/CommCtrl.h"
#include "windows/ElemList.h"
#include "windows/StyleAppliedView.h"

IMPLEMENT_DYNAMIC(CMidAnalDlg, CDialogEx)
IMPLEMENT_DYNCREATE(CMidView, CView)

BEGIN_MESSAGE_MAP(CMidAnalDlg, CDialogEx)
  ON_WM_SIZE()
  ON_NOTIFY(TCN_SELCHANGE, CMidAnalDlg::kTab, OnTabSelChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMidView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CMidAnalDlg::CMidAnalDlg() = default;

// The cast is unchecked and relies on CreatePages pushing the property list first; swapping the
// pushes would hand out a pointer of the wrong type.
CElemList* CMidAnalDlg::GetElemList() const {
  if (m_pages.size() < 1) AfxThrowInvalidArgException();
  return static_cast<CElemList*>(m_pages[0]);
}

CStyleAppliedView* CMidAnalDlg::GetStyleAppliedView() const {
  if (m_pages.size() < 2) AfxThrowInvalidArgException();
  return static_cast<CStyleAppliedView*>(m_pages[1]);
}

BOOL CMidAnalDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CreatePages();
  // Set last, so that a WM_SIZE arriving while the pages are being made is ignored by OnSize.
  m_initialised = 1;
  return TRUE;
}

void CMidAnalDlg::SetUpTabs() {
  CWnd* tab = GetDlgItem(kTab);
  if (!tab) return;
  CRect rect;
  tab->GetWindowRect(&rect);
  // CreatePages measures the control after this cut: one spanning 0 to 30 in the dialog now ends
  // at 25, and the pages start at 26.
  rect.bottom -= 5;
  ScreenToClient(&rect);
  tab->MoveWindow(&rect, TRUE);
  for (const auto& [index, text] : {std::pair{0, u"属性・スタイル"}, std::pair{1, u"CSS追跡"}}) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(text);
    tab->SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  tab->SendMessage(TCM_SETCURSEL, 0);
}

void CMidAnalDlg::CreatePages() {
  SetUpTabs();
  CRect tab(0, 0, 0, 0);
  if (CWnd* control = GetDlgItem(kTab)) {
    control->GetWindowRect(&tab);
    ScreenToClient(&tab);
  }
  CRect window;
  GetWindowRect(&window);
  const CRect page(0, tab.bottom + 1, window.Width(), window.Height());
  auto* list = new CElemList();
  list->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, page, this, 1, nullptr);
  list->ShowWindow(SW_SHOW);
  m_pages.push_back(list);
  auto* trace = new CStyleAppliedView();
  trace->Create(this, page, 2);
  m_pages.push_back(trace);
  ShowWindow(SW_SHOW);
}

void CMidAnalDlg::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (!m_initialised) return;
  CRect tab(0, 0, 0, 0);
  if (CWnd* control = GetDlgItem(kTab)) {
    control->GetWindowRect(&tab);
    ScreenToClient(&tab);
  }
  for (CWnd* page : m_pages)
    if (page->GetSafeHwnd()) page->MoveWindow(0, tab.bottom + 1, cx, cy - (tab.bottom - tab.top), TRUE);
}

// Leaves the tab control's own selection alone, so a caller other than the tab handler must set
// that too. Any other index, such as the -1 of a control with no selection, changes nothing.
void CMidAnalDlg::SelectPage(int tab) {
  if (m_pages.size() < 2 || (tab != 0 && tab != 1)) return;
  m_pages[0]->ShowWindow(tab == 0 ? SW_SHOW : SW_HIDE);
  m_pages[1]->ShowWindow(tab == 1 ? SW_SHOW : SW_HIDE);
}

void CMidAnalDlg::OnTabSelChange(NMHDR*, LRESULT* result) {
  if (CWnd* tab = GetDlgItem(kTab)) SelectPage(static_cast<int>(tab->SendMessage(TCM_GETCURSEL)));
  *result = 0;
}

CMidView::CMidView() = default;

BOOL CMidView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CView::PreCreateWindow(cs);
}

int CMidView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  // Create runs OnInitDialog before it returns, so the pages already exist when the MoveWindow
  // below sends the size that fits them to the view.
  m_dialog.Create(CMidAnalDlg::kTemplate, this);
  CRect client;
  GetClientRect(&client);
  m_dialog.MoveWindow(&client, TRUE);
  m_dialog.ShowWindow(SW_SHOW);
  return 0;
}

void CMidView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_dialog.GetSafeHwnd()) m_dialog.MoveWindow(0, 0, cx, cy, TRUE);
}
