// CWnd: the window's own operations, over the window system's calls.
#include <algorithm>

#include "platform/mfc/Dc.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Timer.h"

// Returns after the receiver has handled the message, so lParam may point to the caller's locals.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

// The result tells whether the message was queued, not how it was handled. Anything lParam points
// to must live until then.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Bits are removed before others are added, so a bit named in both ends up set: style 6 with
// remove 2 and add 3 gives 7. FALSE means either that there is no such window or that nothing
// changed.
BOOL Modify(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, index));
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongW(hwnd, index, static_cast<LONG>(changed));
  // The frame is cached, so a style that alters it shows only after a call with SWP_FRAMECHANGED.
  // The fixed flags keep size, place, order and activation as they are.
  if (flags)
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  return Modify(m_hWnd, GWL_STYLE, remove, add, flags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return Modify(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// Returns the id the window had before.
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetWindowTextW(::GetDlgItem(m_hWnd, id), text); }

// Text is emptied first, so a missing item yields an empty string and 0 rather than the caller's
// old contents.
int CWnd::GetDlgItemText(int id, CString& text) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  text.Empty();
  if (!item) return 0;
  CWnd temp(item);
  temp.GetWindowText(text);
  // The temporary object only borrowed the item's handle, so it must let go of it before it is
  // destroyed.
  temp.m_hWnd = nullptr;
  return text.GetLength();
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(::SendMessageW(::GetDlgItem(m_hWnd, id), BM_GETCHECK, 0, 0));
}
void CWnd::CheckDlgButton(int id, UINT check) {
  ::SendMessageW(::GetDlgItem(m_hWnd, id), BM_SETCHECK, check, 0);
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }

// The buffer has one unit more than the reported length for the terminator: 5 characters need 6.
// The reported length may exceed the real one, so the text is cut to what was copied, and a
// negative count is taken as none.
void CWnd::GetWindowText(CString& text) const {
  int length = ::GetWindowTextLengthW(m_hWnd);
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  int copied = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(std::max(copied, 0)));
  text = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

// For a pop-up the system call gives the owner instead of a parent, so the walk in GetParentFrame
// can cross from a dialog to the frame that owns it.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// A null parent makes the window a child of the desktop. The result is the former parent.
CWnd* CWnd::SetParent(CWnd* parent) {
  return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
}
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

// The search starts at the parent, so a frame never finds itself. Only permanent objects are
// considered, since the class test needs the object the program created for the window.
CFrameWnd* CWnd::GetParentFrame() const {
  if (!m_hWnd) return nullptr;
  for (HWND hwnd = ::GetParent(m_hWnd); hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
  }
  return nullptr;
}

// Starts with this window when it is a frame itself, then climbs until a frame has no other above
// it. The result is null when there is no frame at all.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd))
                         ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                         : GetParentFrame();
  while (frame)
    if (CFrameWnd* up = frame->GetParentFrame())
      frame = up;
    else
      break;
  return frame;
}

BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// Converts the two corners separately, reading left and top, then right and bottom, as points.
// This depends on the member order of RECT.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
// The system call takes a size, not a far corner: left 10 and right 110 give a width of 100.
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               repaint);
}
// A null insertAfter is the same value as HWND_TOP, so pass SWP_NOZORDER to leave the stacking
// order alone.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

// Centres over the given window, else over the parent of a child or the owner of a pop-up. All the
// arithmetic is in screen coordinates.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  CRect window;
  GetWindowRect(&window);
  CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND center = alternateOwner ? alternateOwner->m_hWnd
                               : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd)
                                                          : ::GetWindow(m_hWnd, GW_OWNER));
  // Without a visible window to centre on, the primary screen stays the area.
  if (center && ::IsWindowVisible(center)) ::GetWindowRect(center, &area);
  int x = area.left + (area.Width() - window.Width()) / 2;
  int y = area.top + (area.Height() - window.Height()) / 2;
  // A pop-up stays on the screen, its caption first, over an owner partly off it.
  if (!(GetStyle() & WS_CHILD)) {
    // With a screen 1280 wide, an owner from 1000 to 1400 and a window 600 wide, x is 900 and is
    // pulled back to 680. The outer max wins for a window wider than the screen, which starts at
    // 0.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - window.Width()));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - window.Height()));
  }
  // A child is positioned in its parent's client coordinates, so the screen position has to be
  // converted.
  if (GetStyle() & WS_CHILD) {
    POINT p{x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &p);
    x = p.x;
    y = p.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
// Returns nonzero if the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// Marks the whole client area for painting. The painting itself waits for WM_PAINT, which
// UpdateWindow can force at once.
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, region, flags);
}

// Each device context taken here has to be given back through ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

// With a null proc the ticks arrive as WM_TIMER, and so at OnTimer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// The window does not take over the font, so the font must outlive its use there. A null font
// selects the system's default.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null menu removes the window's current one. The removed menu is not destroyed.
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }

// A null caption is replaced by the application's name. The local string keeps the title alive
// while the box is open.
int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
  CString title = caption ? CString(caption) : CString(AfxGetAppName());
  return ::MessageBoxW(m_hWnd, text, title.GetString(), type);
}
