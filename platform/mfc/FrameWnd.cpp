#include "platform/mfc/FrameWnd.h"

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Accelerator.h"
#include "platform/win/Input.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_INITMENUPOPUP()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1)));
  return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  CString title;
  if (title.LoadString(resourceId)) {
    int end = title.Find(u'\n');
    if (end >= 0) title = title.Left(end);
  }
  m_strTitle = title;
  HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));
  if (!Create(nullptr, title.GetString(), style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent,
              nullptr, 0, context)) {
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  if (menu) {
    m_hMenuDefault = menu;
    ::SetMenu(m_hWnd, menu);
  }
  LoadAccelTable(resourceId);
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT id) {
  if (m_hAccelTable) return FALSE;
  m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return m_hAccelTable ? TRUE : FALSE;
}

BOOL CFrameWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCWSTR menuName, DWORD exStyle, CCreateContext* context) {
  m_strTitle = title ? CString(title) : CString();
  HMENU menu = nullptr;
  if (menuName) {
    menu = ::LoadMenuW(AfxGetResourceHandle(), menuName);
    if (!menu) return FALSE;
  }
  m_pCreateContext = context;
  int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  BOOL created = CreateEx(exStyle, className, m_strTitle.GetString(),
                          style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS), rect.left,
                          rect.top, width, height, parent ? parent->m_hWnd : nullptr, nullptr, nullptr);
  m_pCreateContext = nullptr;
  if (!created) {
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  if (menu) {
    m_hMenuDefault = menu;
    ::SetMenu(m_hWnd, menu);
  }
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!OnCreateClient(cs, m_pCreateContext)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!context || !context->m_pNewViewClass) return TRUE;
  return CreateView(context, AFX_IDW_PANE_FIRST) ? TRUE : FALSE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass ||
      !context->m_pNewViewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
    return nullptr;
  auto* view = static_cast<CWnd*>(context->m_pNewViewClass->CreateObject());
  if (!view) return nullptr;
  // A view that fails to be created deletes itself (PostNcDestroy) once it had a window.
  if (!view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                      this, id, context)) {
    if (!view->m_hWnd && !view->IsKindOf(RUNTIME_CLASS(CView))) delete view;
    return nullptr;
  }
  if (!m_pViewActive && view->IsKindOf(RUNTIME_CLASS(CView)))
    SetActiveView(static_cast<CView*>(view), FALSE);
  return view;
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
  if (!pane) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  ::MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* previous = m_pViewActive;
  if (view == previous) return;
  m_pViewActive = view;
  if (!notify) return;
  if (previous) previous->OnActivateView(FALSE, view, previous);
  if (view) view->OnActivateView(TRUE, view, previous);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  if (!m_pViewActive) {
    if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST))
      if (pane->IsKindOf(RUNTIME_CLASS(CView))) SetActiveView(static_cast<CView*>(pane));
  }
  if (makeVisible) {
    ShowWindow(SW_SHOW);
    UpdateWindow();
  }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active view first, then the frame itself, then the application.
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
    return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg) ? TRUE : FALSE;
  return FALSE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  if (sysMenu || !popup) return;
  CCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = static_cast<UINT>(std::max(popup->GetMenuItemCount(), 0));
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    UINT id = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (id == 0) continue;  // a separator
    if (id == static_cast<UINT>(-1)) {
      // A pop-up item follows the command of its first item.
      CMenu* sub = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (!sub) continue;
      id = sub->GetMenuItemID(0);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;
      state.m_nID = id;
      state.m_pSubMenu = sub;
      state.DoUpdate(this, FALSE);
    } else {
      state.m_nID = id;
      state.m_pSubMenu = nullptr;
      // System commands are never disabled for want of a handler.
      state.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
    }
    // An update handler may have added or removed items.
    UINT count = static_cast<UINT>(std::max(popup->GetMenuItemCount(), 0));
    state.m_nIndexMax = count;
  }
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnDestroy() {
  if (m_hMenuDefault) {
    ::SetMenu(m_hWnd, nullptr);
    ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
  }
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
  // Frames live on the heap and go with their window.
  delete this;
}
