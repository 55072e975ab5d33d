#include "panels/TB_Gradation.h"

#include "app/foundation/AppNotify.h"
#include "app/foundation/IMainFrameHost.h"
#include "panels/PanelCodes.h"
#include "panels/TB_RGradation.h"
#include "panels/TB_Slider.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Input.h"
#include "widgets/MyMemDC.h"

IMPLEMENT_DYNAMIC(CTB_Gradation, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Gradation, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// The notifications of the widget tree (the whole wParam is the code).
constexpr WPARAM kPopPlus = 57;
constexpr WPARAM kPopMinus = 58;
constexpr WPARAM kStopChanged = 59;
constexpr WPARAM kDialTurned = 60;

// A right click on a stop of either gradient panel opens that panel's colour panel.
void EditStopOfPanel(HWND panel, CMyA_ColHandle* handle) {
  CWnd* window = CWnd::FromHandlePermanent(panel);
  if (auto* linear = dynamic_cast<CTB_Gradation*>(window))
    linear->EditStopColor(handle);
  else if (auto* radial = dynamic_cast<CTB_RGradation*>(window))
    radial->EditStopColor(handle);
}

}  // namespace

CTB_Gradation::CTB_Gradation(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_Gradation::~CTB_Gradation() = default;

void CTB_Gradation::RegisterStopColorEditor() { CMyA_ColHandle::SetStopColorEditor(EditStopOfPanel); }

BOOL CTB_Gradation::OnInitDialog() {
  CTB_Base::OnInitDialog();
  RegisterStopColorEditor();
  RECT client{};
  GetClientRect(&client);
  m_rail.Create(0, 0, 0, 0, nullptr);
  m_rail.SetOwnerWnd(m_hWnd);
  m_rail.Assign(client.left, 10, client.right, 110);
  m_rail.InitStops();
  m_colour.Create(CTB_Color::IDD, this);
  m_pop.CreatePop(m_popRect, this);
  m_dials.Create(client.left + 100, 120, client.right - 100, 220, nullptr);
  m_dials.SetOwnerWnd(m_hWnd);
  m_direction.Create(175, 220, 265, 240, nullptr);
  m_direction.frameColor = CColorF(0xFFADD8E6);
  m_direction.SetCentred();
  return TRUE;
}

BOOL CTB_Gradation::OwnsWindow(HWND hwnd) {
  return CTB_Base::OwnsWindow(hwnd) || m_colour.OwnsWindow(hwnd) || (hwnd && hwnd == m_pop.GetSafeHwnd());
}

BOOL CTB_Gradation::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDOWN) m_colour.HidePanel();
  const bool mouse = msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN ||
                     msg->message == WM_LBUTTONUP || msg->message == WM_RBUTTONDOWN;
  if (mouse && m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    POINT at{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    if (msg->hwnd != m_hWnd) {
      ::ClientToScreen(msg->hwnd, &at);
      ::ScreenToClient(m_hWnd, &at);
    }
    m_rail.DispatchMouse(m_hWnd, msg->message, msg->wParam, msg->lParam, at.x, at.y);
    m_dials.DispatchMouse(m_hWnd, msg->message, msg->wParam, msg->lParam, at.x, at.y);
    // Over the heading's static as much as over the panel itself.
    if (msg->message == WM_MOUSEMOVE) HoverAt(at);
  }
  return CTB_Base::PreTranslateMessage(msg);
}

void CTB_Gradation::LoadFromElement() {
  if (m_element.IsEmpty()) return;
  CString value;
  m_element.GetStyleValue(u"background-image", value);
  m_analyser.SetElement(m_element.m_element.p);
  m_analyser.SetLinearValue(value);
  m_rail.LoadStops(m_analyser);
  m_dials.SetDirection(m_analyser);
  m_direction.SetText(m_analyser.GetDirection());
  if (m_hWnd) Invalidate();
}

void CTB_Gradation::BuildValue(CString& out) const {
  out = m_dials.GetDirectionText() + u",";
  m_rail.GetStopsText(out);
}

void CTB_Gradation::Apply() {
  SetDirty();
  CString value;
  BuildValue(value);
  if (value == m_lastWritten) return;
  m_lastWritten = value;
  m_element.SetStyleValueChecked(u"background-image", u"linear-gradient(" + value + u")");
}

void CTB_Gradation::EditStopColor(CMyA_ColHandle* handle) {
  if (!handle) return;
  RECT bounds{handle->left, handle->top, handle->right, handle->bottom};
  m_colour.SetEventSink(handle->event);
  POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
  ::ClientToScreen(m_hWnd, &corners[0]);
  ::ClientToScreen(m_hWnd, &corners[1]);
  bounds = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  const CColorF colour = handle->GetColor();
  const COLORREF rgb = colour.ToCOLORREF();
  m_colour.SetColor(rgb, CHtmlStr::FormatHexColor(rgb));
  m_colour.ShowAt(&bounds);
}

LRESULT CTB_Gradation::OnAppNotify(WPARAM wParam, LPARAM) {
  switch (wParam) {
    case kPopPlus:
      m_rail.DuplicateStop(m_hoveredStop);
      break;
    case kPopMinus:
      m_rail.RemoveStop(m_hoveredStop);
      break;
    case kStopChanged:
    case kDialTurned:
      if (m_element.IsEmpty()) return 0;
      Apply();
      // Told even when the text was the same: the frame then has the element's source in step.
      if (IMainFrameHost* frame = g_mainFrameHost.Get()) frame->SetModifiedAndRefresh(m_element);
      break;
    default:
      return 0;
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

BOOL CTB_Gradation::OnEraseBkgnd(CDC*) { return TRUE; }

void CTB_Gradation::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  CMyMemDC buffer(dc.GetSafeHdc(), SIZE{client.right - client.left + 1, client.bottom - client.top + 1});
  Gdiplus::Graphics* g = buffer.GetGraphics();
  if (!g) return;
  m_rail.Draw(g);
  m_dials.Draw(g);
  m_direction.SetText(m_dials.GetDirectionText());
  m_direction.Draw(g);
  buffer.Flush();
}

void CTB_Gradation::OnMouseMove(UINT flags, CPoint point) {
  HoverAt(POINT{point.x, point.y});
  CTB_Base::OnMouseMove(flags, point);
}

void CTB_Gradation::HoverAt(POINT point) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&track);
  RECT bounds{};
  int index = -1;
  if (m_rail.HitTestStop(point, bounds, index)) {
    m_hoveredStop = index;
    POINT at{(bounds.left + bounds.right) / 2, bounds.top - (m_popRect.bottom - m_popRect.top)};
    ::ClientToScreen(m_hWnd, &at);
    m_pop.MoveWindow(at.x, at.y, m_popRect.right - m_popRect.left, m_popRect.bottom - m_popRect.top, TRUE);
    m_pop.ShowWindow(SW_SHOWNA);
  } else {
    m_pop.ShowWindow(SW_HIDE);
  }
}

void CTB_Gradation::OnShowWindow(BOOL show, UINT status) {
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  if (show && !wasVisible) {
    m_element = static_cast<IHTMLElement*>(nullptr);
    CTB_Slider::GetDesignTarget(m_element);
    m_colour.HidePanel();
    LoadFromElement();
  } else if (!show && wasVisible) {
    m_colour.HidePanel();
    m_pop.ShowWindow(SW_HIDE);
    m_lastWritten = u"";
    m_element = static_cast<IHTMLElement*>(nullptr);
  }
}
