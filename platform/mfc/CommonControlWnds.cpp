/*
 * Creates the common controls and wraps those messages that need a filled structure or a handle
 * conversion. The tool-tip calls share Tool, which builds the identity by which the control
 * recognises a tool when it is added, changed or deleted.
 */
#include "platform/mfc/CommonControlWnds.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CComboBoxEx, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The control's window class must be registered before a window of it can be created; the other
  // Create methods do the same.
  InitCommonControls();
  return CWnd::Create(WC_TABCONTROLW, nullptr, style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCWSTR text) {
  TCITEMW item{};
  // Only the text is marked valid, so the tab gets no image or item data. The result is the new
  // tab's index, or -1 on failure.
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(TRACKBAR_CLASSW, nullptr, style, rect, parent, id);
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(UPDOWN_CLASSW, nullptr, style, rect, parent, id);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  // A null buddy is sent as a null handle; the answer is the former buddy.
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(PROGRESS_CLASSW, nullptr, style, rect, parent, id);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  InitCommonControls();
  // WS_POPUP makes the parent argument an owner, not a container, so the tip may extend beyond the
  // parent's edges.
  HWND hwnd = ::CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | style, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                                nullptr, nullptr, nullptr);
  return hwnd && Attach(hwnd);
}

// With no rectangle and id 0, the window's handle is the tool's id and its parent the owner, or
// the window itself when it has no parent. Otherwise the pair of window and id names the tool.
TOOLINFOW CToolTipCtrl::Tool(CWnd* window, UINT_PTR id, bool byRect) const {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  HWND hwnd = window ? window->m_hWnd : nullptr;
  if (!byRect && id == 0) {
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = ::GetParent(hwnd) ? ::GetParent(hwnd) : hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
  } else {
    tool.hwnd = hwnd;
    tool.uId = id;
  }
  return tool;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, const RECT* rect, UINT_PTR id) {
  if (!window) return FALSE;
  // A rectangle needs a nonzero id, because DelTool and UpdateTipText read id 0 as the
  // whole-window tool and would look for a different identity.
  TOOLINFOW tool = Tool(window, id, rect != nullptr);
  if (rect) tool.rect = *rect;
  tool.lpszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
  TOOLINFOW tool = Tool(window, id, id != 0);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id) {
  TOOLINFOW tool = Tool(window, id, id != 0);
  tool.lpszText = const_cast<LPWSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_COMBOBOXEXW, nullptr, style, rect, parent, id);
}

HIMAGELIST CComboBoxEx::SetImageList(CImageList* list) {
  // A null list is sent as a null handle, which takes the images away.
  return reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
}
