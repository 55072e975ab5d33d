/*
 * Joins a colour button to the pop-up panel it owns. The face colour is the state that both sides
 * work from: a click copies it and its hex text into the panel before showing it, and the panel's
 * choice comes back as a message that sets it again. Attach must come first, since it makes the
 * panel's window.
 */
#include "panels/WColButton.h"

#include "foundation/AppNotify.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"

BEGIN_MESSAGE_MAP(CWColButton, CColButton)
  ON_CONTROL_REFLECT_EX(0 /* BN_CLICKED */, OnClicked)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_MOUSELEAVE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CWColButton::~CWColButton() = default;

BOOL CWColButton::Attach(UINT id, CWnd* panel) {
  // The button is subclassed first because the panel is created with this button as its parent.
  if (!panel || !SubclassButton(id, panel)) return FALSE;
  m_panel.SetOwnerAndText(nullptr, CHtmlStr::FormatHexColor(faceColor));
  m_panel.Create(CTB_Color::IDD, this);
  m_panel.SetColorButton(this);
  // The panel's template is headed for borders; a button that names its colour (the cell
  // style's 背景色, 線色) heads the panel with that name instead.
  CString name;
  GetWindowText(name);
  if (!name.IsEmpty()) m_panel.SetTitle(name + u"：");
  return TRUE;
}

void CWColButton::SetColor(COLORREF colour) {
  CColButton::SetColor(colour);
  // Without a window only the stored colour changes. RDW_UPDATENOW paints within this call instead
  // of leaving it to a later WM_PAINT.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CWColButton::OnClicked() {
  m_panel.SetColor(faceColor, CHtmlStr::FormatHexColor(faceColor));
  RECT r{};
  GetWindowRect(&r);
  m_panel.ShowAt(&r);
  // The containing panel hears of the click as well.
  return FALSE;
}

void CWColButton::OnMouseLeave() {
  CColButton::OnMouseLeave();
  POINT cursor{};
  ::GetCursorPos(&cursor);
  HWND under = ::WindowFromPoint(cursor);
  // Moving from the button onto the panel must not close it, so the window now under the cursor
  // decides; with none there the panel stays.
  if (under && !m_panel.OwnsWindow(under)) m_panel.HidePanel();
}

LRESULT CWColButton::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // A notification that comes from this very button leaves its panel open; one from another
      // control, or without a header, closes it.
      if (!header || header->hwndFrom != m_hWnd) m_panel.HidePanel();
      break;
    }
    case APN_PANEL_HIDDEN:
    case APN_PANEL_COMMAND:
    case APN_REFRESH_CHILDREN:
      m_panel.HidePanel();
      break;
    case APN_COLOR_CHOSEN:
      SetColor(static_cast<COLORREF>(lParam));
      // Posted rather than sent, so this handler does not wait for the parent to act on the
      // colour.
      if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, WM_APP_NOTIFY, MakeAppNotify(APN_COLOR_CHOSEN), lParam);
      break;
    default:
      break;
  }
  return 0;
}

void CWColButton::OnDestroy() {
  CColButton::OnDestroy();
  if (m_panel.GetSafeHwnd()) m_panel.DestroyWindow();
}
