#include "panels/ImgButton.h"

#include "foundation/AppNotify.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CImgButton, CButton)
  ON_BN_CLICKED_REFLECT(OnClicked)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CImgButton::CImgButton() = default;

// The pop-up window goes with the panel object, which is destroyed after this body.
CImgButton::~CImgButton() = default;

BOOL CImgButton::SubclassButton(UINT id, CWnd* parent) {
  if (parent == nullptr || !SubclassDlgItem(id, parent)) return FALSE;
  // The pop-up reads the page of the panel the button sits in.
  if (auto* host = dynamic_cast<CTB_Base*>(parent)) m_panel.GiveRoles(host->Roles());
  if (!m_panel.Create(CTB_InsImg::IDD, this)) return FALSE;
  m_panel.SetImageButton(this);
  return TRUE;
}

BOOL CImgButton::ForwardToPanel(HWND hwnd) { return m_panel.OwnsWindow(hwnd); }

void CImgButton::OnClicked() {
  RECT r{};
  GetWindowRect(&r);
  m_panel.ShowAt(&r);
}

LRESULT CImgButton::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_NOTIFY: {
      // A notification of this very button (its hot state changing) leaves the pop-up open.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr || header->hwndFrom != GetSafeHwnd()) m_panel.HidePanel();
      break;
    }
    case APN_PANEL_HIDDEN:
    case APN_PANEL_COMMAND:
    case APN_REFRESH_CHILDREN:
      m_panel.HidePanel();
      break;
    case APN_IMAGE_CLICKED:
      if (CWnd* parent = GetParent()) parent->SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_IMAGE_CLICKED), lParam);
      break;
    default:
      break;
  }
  return 0;
}

void CImgButton::OnMouseMove(UINT, CPoint) {
  if (m_mouseLeft) {
    m_mouseLeft = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = GetSafeHwnd();
  TrackMouseEvent(&track);
  Default();
}

void CImgButton::OnMouseLeave() {
  m_mouseLeft = TRUE;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  CheckLeave();
}

void CImgButton::CheckLeave() {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // Only the pop-up's own window keeps it: a control or the box inside it does not. No
  // window at all is the desktop, which hides it too.
  if (::WindowFromPoint(cursor) != m_panel.GetSafeHwnd()) m_panel.HidePanel();
}
