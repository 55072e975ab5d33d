/*
 * Draws a push button with a coloured face and moves it when its parent reports a new size.
 * SubclassButton opens the theme and records the home position; the mouse handlers keep
 * mouseOutside, which DrawItem reads to pick the look. OnParentResized works out each axis from
 * the home rectangles, not from the current place, so repeated resizes add up no drift.
 */
#include "widgets/ColButton.h"

#include "foundation/AppNotify.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CColButton, CButton)
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(NM_THEMECHANGED, OnThemeChanged)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(WM_APP_NOTIFY, OnParentResized)
END_MESSAGE_MAP()

CColButton::~CColButton() {
  if (theme != nullptr) CloseThemeData(theme);
}

BOOL CColButton::SubclassButton(UINT id, CWnd* parent) {
  // A repeated call must release the earlier theme handle before the member is overwritten.
  if (theme != nullptr) CloseThemeData(theme);
  theme = OpenThemeData(::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id)), u"Button");
  const BOOL done = SubclassDlgItem(id, parent);
  SetAnchor(kAnchorTop);
  return done;
}

void CColButton::SubclassButtonAnchored(UINT id, CWnd* parent, int anchorFlags) {
  SubclassButton(id, parent);
  // Replaces the top anchor that SubclassButton has just set, and records the home rectangles
  // again.
  SetAnchor(anchorFlags);
}

void CColButton::SetAnchor(int anchorFlags) {
  anchor = anchorFlags;
  // Without a window only the flags are kept; the home rectangles stay as they were.
  if (GetSafeHwnd() == nullptr) return;
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  GetWindowRect(&homeRect);
  // Home is kept in the parent's client coordinates, which MoveWindow takes for a child window.
  parent->ScreenToClient(&homeRect);
  parent->GetClientRect(&parentRect);
}

void CColButton::SetColor(COLORREF c) {
  faceColor = c;
  // Black text goes on a light face, white on a dark one: RGB(255, 0, 0) has mean 85 and gets
  // white, and a mean of exactly 128 does too. Nothing is redrawn here.
  const double mean = (static_cast<double>(GetRValue(c)) + GetGValue(c) + GetBValue(c)) / 3.0;
  textColor = mean > 128.0 ? 0x000000 : 0xFFFFFF;
}

void CColButton::DrawItem(LPDRAWITEMSTRUCT d) {
  // The look follows the item's state: held down, under the mouse, unavailable, or the
  // dialog's default button.
  int state = PBS_NORMAL;
  // The first match wins, so held down beats under the mouse, which beats disabled and default.
  if ((d->itemState & ODS_SELECTED) != 0) {
    state = PBS_PRESSED;
  } else if (!mouseOutside) {
    state = PBS_HOT;
  } else if ((d->itemState & ODS_DISABLED) != 0) {
    state = PBS_DISABLED;
  } else if ((d->itemState & ODS_DEFAULT) != 0) {
    state = PBS_DEFAULTED;
  }
  CDC* dc = CDC::FromHandle(d->hDC);
  RECT c{};
  if (theme != nullptr) {
    DrawThemeBackground(theme, d->hDC, BP_PUSHBUTTON, state, &d->rcItem, nullptr);
    // On failure c is empty, the face then spans 3 to -3, and the size check below skips the fill.
    if (FAILED(GetThemeBackgroundContentRect(theme, d->hDC, BP_PUSHBUTTON, state, &d->rcItem, &c))) c = RECT{};
  } else {
    // Without visual styles the colour is still shown: a plain frame around the face.
    dc->FillSolidRect(&d->rcItem, GetSysColor(COLOR_BTNFACE));
    c = RECT{d->rcItem.left + 3, d->rcItem.top + 3, d->rcItem.right - 3, d->rcItem.bottom - 3};
  }
  CString caption;
  if (GetSafeHwnd() != nullptr) GetWindowText(caption);
  RECT face{c.left + 3, c.top, c.right - 3, c.bottom};
  if (face.right > face.left && face.bottom > face.top) dc->FillSolidRect(&face, faceColor);
  const COLORREF oldText = dc->SetTextColor(state == PBS_DISABLED ? GetSysColor(COLOR_GRAYTEXT) : textColor);
  const COLORREF oldBack = dc->SetBkColor(faceColor);
  dc->DrawText(caption, &c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CColButton::OnDestroy() {
  CButton::OnDestroy();
  if (theme != nullptr) CloseThemeData(theme);
  // Cleared so that the destructor does not close the handle a second time.
  theme = nullptr;
}

void CColButton::OnThemeChanged(NMHDR*, LRESULT* result) {
  if (theme != nullptr) CloseThemeData(theme);
  theme = OpenThemeData(GetSafeHwnd(), u"Button");
  *result = 0;
}

void CColButton::OnMouseMove(UINT, CPoint) {
  // Only the first move after entering redraws; later moves find the flag already cleared.
  if (mouseOutside) {
    mouseOutside = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  // A leave request is used up once WM_MOUSELEAVE comes, so each move asks again.
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = GetSafeHwnd();
  TrackMouseEvent(&track);
  Default();
}

void CColButton::OnMouseLeave() {
  mouseOutside = TRUE;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

namespace {

// One axis of an anchored move: the near and far edges after the parent's far edge moved to
// `extent`. The far edge never goes before its home place.
void Follow(int flags, int nearFlag, int farFlag, LONG homeNear, LONG homeFar, LONG parentFar, int extent,
            LONG& nearEdge, LONG& farEdge) {
  nearEdge = homeNear;
  farEdge = homeFar;
  if ((flags & farFlag) == 0) return;
  // With home 100..180 in a parent 400 wide, a width of 500 gives a far edge of 280, and 300 gives
  // 80, raised to 180.
  LONG moved = homeFar + extent - parentFar;
  if (moved < homeFar) moved = homeFar;
  farEdge = moved;
  // Without the near flag the size is kept, so 280 puts the near edge at 200; with both flags the
  // button stretches to 100..280.
  if ((flags & nearFlag) == 0) nearEdge = moved - (homeFar - homeNear);
}

}  // namespace

LRESULT CColButton::OnParentResized(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) != APN_PARENT_RESIZED) return 0;
  // The new parent width travels in the low word and the height in the high word.
  const int w = LOWORD(lParam), h = HIWORD(lParam);
  RECT r{};
  Follow(anchor, kAnchorLeft, kAnchorRight, homeRect.left, homeRect.right, parentRect.right, w, r.left, r.right);
  Follow(anchor, kAnchorTop, kAnchorBottom, homeRect.top, homeRect.bottom, parentRect.bottom, h, r.top, r.bottom);
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}
