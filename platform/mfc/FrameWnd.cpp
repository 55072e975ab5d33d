/*
 * Implements the main frame window: it creates its view, stacks control bars around it, routes
 * commands and shows help texts. LoadFrame calls Create, whose WM_CREATE reaches OnCreate, and
 * that makes the view from the context held in m_pCreateContext. m_listControlBars is the shared
 * state of the bar code: its order is the stacking order, and a change of order or visibility has
 * to be followed by RecalcLayout. Commands go to m_pViewActive before the frame and the
 * application. The frame owns its menu and accelerator table, and deletes itself when its window
 * is gone.
 */
#include "platform/mfc/FrameWnd.h"

#include <algorithm>
#include <string>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/StatusBar.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/View.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Accelerator.h"
#include "platform/win/CommCtrl.h"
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
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
  ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  if (m_hAccelTable) DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A class already chosen by a derived frame is kept. The brush is a system colour index plus
  // one, the form the system expects in place of a brush handle.
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1)));
  return TRUE;
}

// One resource id names the title string, the menu and the accelerators. Only the title's part
// before the first newline is used, and a missing menu or accelerator table does not make the call
// fail.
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
    // Only the local handle is touched here, because a failed Create may already have deleted the
    // frame.
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  if (menu) {
    // Remembering the handle makes the frame its owner; OnDestroy frees it.
    m_hMenuDefault = menu;
    ::SetMenu(m_hWnd, menu);
  }
  LoadAccelTable(resourceId);
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT id) {
  // A second table is refused rather than replacing the first, so a table loaded before LoadFrame
  // stays in force.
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
  // OnCreate runs inside CreateEx and has no parameter for the context, so it travels in this
  // member and is cleared once creation has succeeded.
  m_pCreateContext = context;
  // With a default position the size is default too. LoadFrame passes 0 for right and bottom, from
  // which no width could be worked out.
  int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  BOOL created = CreateEx(exStyle, className, m_strTitle.GetString(),
                          style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS), rect.left,
                          rect.top, width, height, parent ? parent->m_hWnd : nullptr, nullptr, nullptr);
  if (!created) {
    // A window that failed to be made took the frame with it (PostNcDestroy): touch no member.
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  m_pCreateContext = nullptr;
  if (menu) {
    m_hMenuDefault = menu;
    ::SetMenu(m_hWnd, menu);
  }
  return TRUE;
}

// Returning -1 makes the window creation fail. The view is made before the layout so that
// RecalcLayout finds a pane to place.
int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!OnCreateClient(cs, m_pCreateContext)) return -1;
  RecalcLayout();
  // Bars are made after this; the message bar shows its idle text once they are there.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // A frame without a view class is valid and simply starts with no pane.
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
  // The first CView made becomes active without an OnActivateView call. InitialUpdateFrame then
  // finds a view already set and does not send one either.
  if (!m_pViewActive && view->IsKindOf(RUNTIME_CLASS(CView)))
    SetActiveView(static_cast<CView*>(view), FALSE);
  return view;
}

// Top bars are stacked downwards, bottom bars upwards, and the pane gets what remains. In a client
// area 600 high with a top bar of 28 and a bottom bar of 20, the pane starts at 28 and is 552
// high, and the bottom bar sits at 580. Hidden bars take no room.
void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  int top = 0, bottom = client.bottom;
  for (CControlBar* bar : m_listControlBars) {
    if (!bar->IsVisible() || (bar->GetBarStyle() & CBRS_ALIGN_BOTTOM)) continue;
    int height = bar->CalcFixedLayout(TRUE, TRUE).cy;
    bar->MoveWindow(0, top, client.right, height);
    top += height;
  }
  // Walked backwards, so the last bottom bar in the list lies at the window's lower edge.
  for (auto it = m_listControlBars.rbegin(); it != m_listControlBars.rend(); ++it) {
    CControlBar* bar = *it;
    if (!bar->IsVisible() || !(bar->GetBarStyle() & CBRS_ALIGN_BOTTOM)) continue;
    int height = bar->CalcFixedLayout(TRUE, TRUE).cy;
    bottom -= height;
    bar->MoveWindow(0, bottom, client.right, height);
  }
  if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
    ::MoveWindow(pane, 0, top, client.right, std::max(0, bottom - top), TRUE);
}

BOOL CFrameWnd::DockControlBar(CControlBar* bar) {
  // Both the frame and the bar must allow docking at the top; no other side is supported here.
  if (!bar || !(m_dwDockStyle & CBRS_ALIGN_TOP) || !(bar->GetDockStyle() & CBRS_ALIGN_TOP)) return FALSE;
  auto at = std::find(m_listControlBars.begin(), m_listControlBars.end(), bar);
  // Docking a bar again moves it to the end of the order instead of listing it twice.
  if (at != m_listControlBars.end()) m_listControlBars.erase(at);
  m_listControlBars.push_back(bar);
  bar->m_pDockSite = this;
  bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP);
  RecalcLayout();
  return TRUE;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  if (!bar || !bar->m_hWnd) return;
  // Visibility has to change before the layout, which asks each bar whether it is visible.
  bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
  RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
  for (CControlBar* bar : m_listControlBars)
    if (static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
  return nullptr;
}

void CFrameWnd::SaveBarState(LPCWSTR profileName) const {
  CWinApp* app = AfxGetApp();
  if (!app || !profileName) return;
  // "id:shown" per bar, comma-separated, in row order.
  std::u16string text;
  // A shown bar 100 followed by a hidden bar 101 is stored as "100:1,101:0".
  for (CControlBar* bar : m_listControlBars) {
    if (!text.empty()) text += u',';
    for (char c : std::to_string(bar->GetDlgCtrlID())) text += static_cast<char16_t>(c);
    text += bar->IsVisible() ? u":1" : u":0";
  }
  app->WriteProfileString(profileName, u"Bars", text.c_str());
}

// Restores order and visibility from the text SaveBarState wrote. Only bars already in the list
// can be matched, so it has to run after they are made.
void CFrameWnd::LoadBarState(LPCWSTR profileName) {
  CWinApp* app = AfxGetApp();
  if (!app || !profileName) return;
  CString text = app->GetProfileString(profileName, u"Bars");
  std::vector<CControlBar*> ordered;
  int start = 0;
  for (CString entry = text.Tokenize(u",", start); start >= 0; entry = text.Tokenize(u",", start)) {
    int colon = entry.Find(u':');
    // Needs at least one digit before the colon and exactly one character after it: in "100:1" the
    // colon is at 3 and the length is 5.
    if (colon <= 0 || colon + 2 != entry.GetLength()) continue;  // not ours: left alone
    UINT id = 0;
    bool number = true;
    for (int i = 0; i < colon && number; ++i) {
      char16_t c = entry[i];
      // The limit is tested before each further digit is added, so `id` stays below 655360 and
      // cannot overflow however long the digits run.
      number = c >= u'0' && c <= u'9' && id < 0x10000;
      id = id * 10 + static_cast<UINT>(c - u'0');
    }
    CControlBar* bar = number ? GetControlBar(id) : nullptr;
    // Unknown bars are skipped, and of two entries for the same bar the first counts.
    if (!bar || std::find(ordered.begin(), ordered.end(), bar) != ordered.end()) continue;
    ordered.push_back(bar);
    bar->ShowWindow(entry[colon + 1] == u'0' ? SW_HIDE : SW_SHOWNOACTIVATE);
  }
  // Bars the state does not name keep their places after those it does.
  for (CControlBar* bar : m_listControlBars)
    if (std::find(ordered.begin(), ordered.end(), bar) == ordered.end()) ordered.push_back(bar);
  m_listControlBars = ordered;
  RecalcLayout();
}

CWnd* CFrameWnd::GetMessageBar() { return GetDlgItem(AFX_IDW_STATUS_BAR); }

// A command's string holds the message and the tip, split by a newline: "Opens a file\nOpen" gives
// "Opens a file" here, while OnNotify takes "Open".
void CFrameWnd::GetMessageString(UINT id, CString& message) const {
  message.Empty();
  if (!message.LoadString(id)) return;
  int end = message.Find(u'\n');
  if (end >= 0) message = message.Left(end);
}

void CFrameWnd::SetMessageText(LPCWSTR text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  UINT previous = m_nIDLastMessage;
  // Recorded even when there is no message bar. A text passed by pointer comes with id 0, so the
  // next call returns 0 as the previous id.
  m_nIDLastMessage = static_cast<UINT>(wParam);
  CWnd* bar = GetMessageBar();
  if (!bar) return previous;
  CString text;
  // The pointer wins over the id; with both zero the bar is cleared.
  if (lParam)
    text = reinterpret_cast<LPCWSTR>(lParam);
  else if (wParam)
    GetMessageString(static_cast<UINT>(wParam), text);
  if (bar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
    static_cast<CStatusBar*>(bar)->SetPaneText(0, text.GetString());
  else
    bar->SetWindowText(text.GetString());
  return previous;
}

void CFrameWnd::OnBarCheck(UINT id) {
  // The command id doubles as the bar's child window id, so a bar made under another id cannot be
  // toggled from the menu.
  if (CControlBar* bar = GetControlBar(id)) ShowControlBar(bar, !bar->IsVisible(), FALSE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
  CControlBar* bar = GetControlBar(ui->m_nID);
  if (!bar) {
    // Without such a bar the item is left to the rest of the command route.
    ui->ContinueRouting();
    return;
  }
  ui->SetCheck(bar->IsVisible() ? 1 : 0);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* previous = m_pViewActive;
  if (view == previous) return;
  // Set before the notifications, so a handler that asks the frame for its active view already
  // gets the new one. The old view is told first.
  m_pViewActive = view;
  if (!notify) return;
  if (previous) previous->OnActivateView(FALSE, view, previous);
  if (view) view->OnActivateView(TRUE, view, previous);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // Views get their initial update before the frame is shown, so the first paint already has their
  // content.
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

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The frame's own handlers come first.
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  // Only command ids can be looked up as strings: with TTF_IDISHWND the field holds a window
  // handle, and 0 names no command.
  if (!info || info->hdr.code != TTN_GETDISPINFOW || (info->uFlags & TTF_IDISHWND) || info->hdr.idFrom == 0)
    return FALSE;
  m_strTipText.Empty();
  if (m_strTipText.LoadString(static_cast<UINT>(info->hdr.idFrom))) {
    int tip = m_strTipText.Find(u'\n');
    // A string without a newline has no tip part and yields an empty tip.
    m_strTipText = tip >= 0 ? m_strTipText.Mid(tip + 1) : CString();
  }
  // The tip control reads this pointer after the handler has returned, so the text lives in a
  // member, not in a local.
  info->lpszText = const_cast<LPWSTR>(m_strTipText.GetString());
  if (result) *result = 0;
  return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  // A translated key arrives at the frame as a WM_COMMAND and then takes the route of OnCmdMsg.
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable)
    return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, msg) ? TRUE : FALSE;
  return FALSE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // The window's system menu is left to the system.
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
      // A pop-up has no id of its own and reports -1. If its first item is a separator or another
      // pop-up, there is no command to follow and its state stays as it is.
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
    // The loop test reads the new count, so items appended by a handler are updated in the same
    // pass and removed ones are not asked for.
    state.m_nIndexMax = count;
  }
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised window has no useful client area, so the bars and the pane keep their last places.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  // The frame hands the focus on, so that typing reaches the view when the window is activated.
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    CWnd::OnSetFocus(oldWnd);
}

// Closes without asking. Destroying the window runs OnDestroy and finally PostNcDestroy, so the
// frame must not be used afterwards.
void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnDestroy() {
  // The menu is detached first, because the system destroys a menu still attached to a dying
  // window and the handle would then be freed twice.
  if (m_hMenuDefault) {
    ::SetMenu(m_hWnd, nullptr);
    ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
  }
  // Child windows are destroyed after this message, so the pointer is dropped before it can
  // dangle.
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

// Requires a frame made with new; one on the stack or held as a member would be deleted wrongly.
void CFrameWnd::PostNcDestroy() {
  // Frames live on the heap and go with their window.
  delete this;
}
