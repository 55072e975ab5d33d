#include "panels/DlgBn.h"

#include "foundation/AppNotify.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace {

// How far the mouse may wander from the press point before a press becomes a drag.
constexpr int kDragSlop = 3;

}  // namespace

CDlgBn::~CDlgBn() = default;

BOOL CDlgBn::Attach(UINT id, int value, const CString& text, CWnd* parent) {
  m_value = value;
  m_text = text;
  return parent && SubclassDlgItem(id, parent);
}

void CDlgBn::NotifyHover() {
  if (!m_hWnd) return;
  if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, WM_APP_NOTIFY, MakeAppNotify(APN_BUTTON_HOVER), m_value);
}

BOOL CDlgBn::PreTranslateMessage(MSG* msg) {
  // Every move reports: the panel places its sub-panel again, which costs nothing when it
  // already stands there.
  if (msg && msg->message == WM_MOUSEMOVE && msg->hwnd == m_hWnd) NotifyHover();
  return CButton::PreTranslateMessage(msg);
}

CBtnA::~CBtnA() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    delete ElementAt(i);
    ElementAt(i) = nullptr;
  }
}

CDlgBn* CBtnA::FindValue(int value) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i) && GetAt(i)->GetValue() == value) return GetAt(i);
  return nullptr;
}

BEGIN_MESSAGE_MAP(CDSButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_NOTIFY_REFLECT(BCN_HOTITEMCHANGE, OnHotItemChange)
END_MESSAGE_MAP()

CDSButton::~CDSButton() = default;

void CDSButton::OnLButtonDown(UINT flags, CPoint point) {
  m_start = RECT{point.x - kDragSlop, point.y - kDragSlop, point.x + kDragSlop, point.y + kDragSlop};
  m_dragPosted = 0;
  m_armed = 1;
  CButton::OnLButtonDown(flags, point);
}

void CDSButton::OnMouseMove(UINT flags, CPoint point) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent || !::IsWindow(parent)) return;
  const bool outside = point.x < m_start.left || point.x > m_start.right || point.y < m_start.top || point.y > m_start.bottom;
  if (m_armed && !m_dragPosted && outside) {
    m_dragPosted = 1;
    ::PostMessageW(parent, WM_APP_NOTIFY, MakeAppNotify(APN_BUTTON_DRAG_START), GetDlgCtrlID());
  }
  CButton::OnMouseMove(flags, point);
}

void CDSButton::OnLButtonUp(UINT flags, CPoint point) {
  m_armed = 0;
  CButton::OnLButtonUp(flags, point);
}

void CDSButton::OnHotItemChange(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMBCHOTITEM*>(header);
  // Leaving the button's hot state ends the press's chance to become a drag.
  if (!change || change->dwFlags != HICF_ENTERING) m_armed = 0;
  if (result) *result = 0;
}
