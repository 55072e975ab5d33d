#include "panels/TB_Base.h"

#include <vector>

#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "foundation/QuorvaneAppWindows.h"
#include "panels/PanelCodes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "widgets/MyBitmap.h"

IMPLEMENT_DYNAMIC(CTB_Base, CDialog)

BEGIN_MESSAGE_MAP(CTB_Base, CDialog)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

namespace {

// The static control of an embedded panel that shows its caption.
constexpr int kCaptionStatic = 1136;

}  // namespace

CTB_Base::CTB_Base(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CTB_Base::~CTB_Base() = default;

void CTB_Base::ShowAt(const RECT* anchor) {
  RefreshBeforeShow();
  if (!anchor || !m_hWnd) return;
  const RECT r = CalcPopupRect(*anchor, m_initialRect);
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  ShowWindow(SW_SHOWNA);
}

void CTB_Base::HidePanel() {
  if (!m_hWnd) return;
  ShowWindow(SW_HIDE);
  SendToChildren(MakeAppNotify(APN_PANEL_HIDDEN), 0);
}

CString& CTB_Base::GetParameter(CString& out) {
  out = u"";
  return out;
}

void CTB_Base::RefreshBeforeShow() {}

BOOL CTB_Base::OwnsWindow(HWND hwnd) {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd)) return FALSE;
  if (hwnd == m_hWnd) return TRUE;
  if (hwnd && ::IsChild(m_hWnd, hwnd)) return TRUE;
  return OwnsComboList(hwnd);
}

bool CTB_Base::GetDesignTarget(CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  CDesignView* view = m_roles.views ? m_roles.views->GetDesignView() : nullptr;
  if (!view) return false;
  CComPtr<IHTMLElement> target;
  view->GetTargetElement(&target);
  element = target.p;
  return !element.IsEmpty();
}

void CTB_Base::Exchange(IHTMLElement*, int) {}
void CTB_Base::OnChildSliderReleased(CTB_Base*, int) {}
void CTB_Base::OnChildValueEdited(CTB_Base*, int) {}
void CTB_Base::BindToElement(const CString&, IHTMLElement*) {}

void CTB_Base::NotifyDirty() {
  SetDirty();
  PostToOwner(MakeAppNotify(APN_PANEL_DIRTY), reinterpret_cast<LPARAM>(this));
}

void CTB_Base::PostToOwner(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) == APN_PANEL_VALUE_SET) SetDirty();
  CWnd* target = m_owner ? m_owner : AfxGetMainWnd();
  if (target && target->GetSafeHwnd()) target->PostMessage(WM_APP_NOTIFY, wParam, lParam);
}

BOOL CTB_Base::CreateEmbedded(int x, int y, CWnd* parent, const CString& caption, UINT templateId) {
  if (!Create(templateId, parent)) return FALSE;
  ModifyStyle(WS_POPUP, WS_CHILD);
  if (parent) SetParent(parent);
  ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
  RECT r{};
  GetWindowRect(&r);
  MoveWindow(x, y, r.right - r.left, r.bottom - r.top, TRUE);
  SetDlgItemText(kCaptionStatic, caption);
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CTB_Base::HideIfPointOutside(POINT point) {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return;
  RECT r{};
  GetWindowRect(&r);
  if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom) HidePanel();
}

BOOL CTB_Base::OnInitDialog() {
  CDialog::OnInitDialog();
  // A panel hosted in another panel edits the same page as its host.
  if (auto* host = dynamic_cast<CTB_Base*>(m_pParentWnd); host && !m_roles.pageEdits && !m_roles.styleSink)
    GiveRoles(host->m_roles);
  GetWindowRect(&m_initialRect);
  return TRUE;
}

BOOL CTB_Base::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The children hear of the command before it is routed: a colour button closes its colour
  // panel here, and its own click handler may then open it again.
  SendToChildren(MakeAppNotify(APN_PANEL_COMMAND), lParam);
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CTB_Base::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == BCN_HOTITEMCHANGE) SendToChildren(MakeAppNotify(APN_PANEL_NOTIFY), lParam);
  return CDialog::OnNotify(wParam, lParam, result);
}

void CTB_Base::DoDataExchange(CDataExchange*) {}

void CTB_Base::SendToChildren(WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return;
  // Taken first: a child may make or destroy windows while it handles the code.
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  for (HWND child : children)
    if (::IsWindow(child)) ::SendMessageW(child, WM_APP_NOTIFY, wParam, lParam);
}

void CTB_Base::OnChildSliderChanging(CTB_Base*, int) {}

BOOL CTB_Base::DispatchSliderNotify(WPARAM wParam, LPARAM lParam) {
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  const int detail = static_cast<int>(AppNotifyHigh(wParam));
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_DIRTY:
      OnChildSliderChanging(child, detail);
      return TRUE;
    case APN_PANEL_SLIDER_RELEASED:
      OnChildSliderReleased(child, detail);
      return TRUE;
    case APN_PANEL_VALUE_SET:
      OnChildValueEdited(child, detail);
      return TRUE;
    default:
      return FALSE;
  }
}

void CTB_Base::PaintStretchedPicture(MyBitmap& picture) {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  int width = 0, height = 0;
  picture.GetSize(width, height);
  HBITMAP bits = picture.GetAlphaHBITMAP();
  if (!bits || width <= 0 || height <= 0) return;
  // Stretched with the device context's own copy, so the picture lies under the buttons.
  HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
  HGDIOBJ old = ::SelectObject(memory, bits);
  ::StretchBlt(dc.GetSafeHdc(), 0, 0, client.right - client.left, client.bottom - client.top, memory, 0, 0, width,
               height, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::DeleteObject(bits);
}

bool CTB_Base::HandStyleChange(const CString& value) { return HandStyleChange(m_styleProperty, value); }

bool CTB_Base::HandStyleChange(const CString& property, const CString& value) {
  if (!m_roles.styleSink || m_styleProperty.IsEmpty() || property.IsEmpty()) return false;
  // Each choice is an undo step of its own: the panel's hide has none left to take.
  m_roles.styleSink->ApplyStyleChange(StyleChange{property, value, nullptr, m_styleReach});
  return true;
}

void CTB_Base::ReportChoice(const CString& value) {
  if (!m_roles.styleSink || m_styleProperty.IsEmpty()) {
    NotifyDirty();
    return;
  }
  // No choice yet (an image panel before its preview showed one): the page stays as it is,
  // rather than losing the selection's own value to an empty one.
  if (!value.IsEmpty()) HandStyleChange(value);
}

void CTB_Base::CommitStyleEdit() {
  if (!m_dirty || !m_shown) return;
  m_dirty = 0;
  m_shown = 0;
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::EndLive, nullptr, u"StyleEdit"});
}

namespace {

struct ComboSearch {
  HWND target;
  BOOL found;
};

BOOL FindComboOfList(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<ComboSearch*>(lParam);
  WCHAR name[32] = {};
  ::GetClassNameW(hwnd, name, 32);
  if (CString(name).CompareNoCase(u"ComboBox") != 0) return TRUE;
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  // Only a list of this very combo box counts: an open list of a combo box elsewhere (another
  // panel, the frame's bars) does not keep this panel open.
  if (::GetComboBoxInfo(search->target, &info) && info.hwndList == search->target && info.hwndCombo == hwnd) {
    search->found = TRUE;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CTB_Base::OwnsComboList(HWND hwnd) {
  if (!hwnd || !m_hWnd) return FALSE;
  ComboSearch search{hwnd, FALSE};
  ::EnumChildWindows(m_hWnd, &FindComboOfList, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CTB_Base::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) {
    if (IsWindowVisible()) return;
    // Only a panel container acts on the showing of a panel it holds; the main window does not.
    if (m_owner) PostToOwner(MakeAppNotify(APN_PANEL_SHOWN), reinterpret_cast<LPARAM>(this));
    m_shown = 1;
  } else {
    CommitStyleEdit();
  }
}

LRESULT CTB_Base::OnAppNotify(WPARAM, LPARAM) { return 0; }
