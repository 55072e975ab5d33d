/*
 * Runs a small strip of buttons that follows its parent dialog. OnInitDialog loads the pictures;
 * after that the strip and the dialog work through posted WM_PSEUDOSYS messages, code 1 coming in
 * and codes 2 and 3 going out. A press off the buttons starts a drag, mouse moves carry the window
 * along, and the release stores the new place in the static offsets, which a strip reads at its
 * next Reposition.
 */
#include "widgets/PseudoSys.h"

#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

// With a dialog whose right edge is at 800, the strip's left edge starts at 725.
int CPseudoSys::offsetX = -75;
int CPseudoSys::offsetY = 0;

BEGIN_MESSAGE_MAP(CPseudoSys, CDialog)
  ON_MESSAGE(WM_PSEUDOSYS, OnPseudoSys)
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_BN_CLICKED(1006, OnPin)
  ON_BN_CLICKED(1005, OnAction)
END_MESSAGE_MAP()

namespace {

HIMAGELIST OneIconList(HICON icon) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK | ILC_COLORDDB, 1, 1);
  // Index -1 appends the icon. The list keeps its own copy, so icon and list are destroyed
  // separately.
  if (list && icon) ImageList_ReplaceIcon(list, -1, icon);
  return list;
}

}  // namespace

CPseudoSys::~CPseudoSys() {
  for (HIMAGELIST list : {reloadList, pinnedList, unpinnedList})
    if (list) ImageList_Destroy(list);
  for (HICON icon : {reloadIcon, pinnedIcon, unpinnedIcon})
    if (icon) ::DestroyIcon(icon);
}

BOOL CPseudoSys::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = AfxGetResourceHandle();
  reloadIcon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(172), IMAGE_ICON, 16, 16, 0));
  unpinnedIcon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(175), IMAGE_ICON, 16, 16, 0));
  pinnedIcon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(173), IMAGE_ICON, 16, 16, 0));
  // A shared system cursor, which the destructor must not destroy.
  sizeAll = ::LoadCursorW(nullptr, IDC_SIZEALL);
  reloadList = OneIconList(reloadIcon);
  unpinnedList = OneIconList(unpinnedIcon);
  pinnedList = OneIconList(pinnedIcon);
  ShowList(1005, reloadList);
  ShowList(1006, unpinnedList);
  // The grip's picture; the static shows it centred at its real size.
  if (CWnd* grip = GetDlgItem(1022))
    grip->SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(::LoadImageW(module, MAKEINTRESOURCEW(174), IMAGE_BITMAP, 0, 0, 0)));
  return TRUE;
}

void CPseudoSys::ShowList(int id, HIMAGELIST list) {
  // The button goes on drawing from this list after the call, so the lists stay members until
  // destruction.
  BUTTON_IMAGELIST image{list, RECT{0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_CENTER};
  if (CWnd* button = GetDlgItem(id)) button->SendMessage(BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
}

void CPseudoSys::Reposition() {
  if (!Dialog()) return;
  RECT owner{};
  ::GetWindowRect(Dialog(), &owner);
  ::SetWindowPos(GetSafeHwnd(), nullptr, owner.right + offsetX, owner.top + offsetY, 0, 0,
                 SWP_NOSIZE | SWP_NOOWNERZORDER);
}

void CPseudoSys::EnablePin(BOOL modal) {
  if (CWnd* pin = GetDlgItem(1006)) pin->EnableWindow(!modal);
}

void CPseudoSys::DisableAction() {
  if (CWnd* action = GetDlgItem(1005)) action->EnableWindow(FALSE);
}

// ChildWindowFromPoint also finds disabled children. A press on a disabled button reaches the
// strip itself, and this test keeps it from starting a drag.
BOOL CPseudoSys::IsOffButtons(POINT client) const {
  HWND child = ::ChildWindowFromPoint(GetSafeHwnd(), client);
  const int id = child ? ::GetDlgCtrlID(child) : 0;
  return child == GetSafeHwnd() || !child || (id != 1005 && id != 1006);
}

void CPseudoSys::PostAction() { ::PostMessageW(Dialog(), WM_PSEUDOSYS, 2, 0); }

LRESULT CPseudoSys::OnPseudoSys(WPARAM code, LPARAM) {
  if (code == 1) Reposition();
  return 0;
}

void CPseudoSys::OnMouseMove(UINT flags, CPoint point) {
  if (!dragging) {
    CDialog::OnMouseMove(flags, point);
    return;
  }
  // The point is relative to the strip, which moves with the mouse, so grabPoint stays fixed:
  // grabbed at x 10 and now at 14, the strip moves 4 right and the pointer reads 10 again.
  RECT now{};
  GetWindowRect(&now);
  ::SetWindowPos(GetSafeHwnd(), nullptr, now.left + point.x - grabPoint.x, now.top + point.y - grabPoint.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

BOOL CPseudoSys::OnSetCursor(CWnd*, UINT, UINT) {
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(GetSafeHwnd(), &p);
  if (!IsOffButtons(p)) return FALSE;
  ::SetCursor(sizeAll);
  // TRUE ends the processing, so no default cursor replaces this one.
  return TRUE;
}

void CPseudoSys::OnLButtonDown(UINT flags, CPoint point) {
  if (!IsOffButtons(point)) {
    CDialog::OnLButtonDown(flags, point);
    return;
  }
  ::SetCapture(GetSafeHwnd());
  dragging = TRUE;
  grabPoint = point;
}

void CPseudoSys::OnLButtonUp(UINT flags, CPoint point) {
  if (dragging) {
    ::ReleaseCapture();
    dragging = FALSE;
    RECT strip{}, owner{};
    GetWindowRect(&strip);
    if (Dialog()) {
      ::GetWindowRect(Dialog(), &owner);
      // The inverse of Reposition: strip left 700 and dialog right 800 store -100.
      offsetX = strip.left - owner.right;
      offsetY = strip.top - owner.top;
    }
  }
  CDialog::OnLButtonUp(flags, point);
}

void CPseudoSys::OnPin() {
  pinned = !pinned;
  ShowList(1006, pinned ? pinnedList : unpinnedList);
  ::PostMessageW(Dialog(), WM_PSEUDOSYS, 3, pinned ? 0 : 1);
}
