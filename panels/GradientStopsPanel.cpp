/*
 * Keeps a gradient's colour stops editable with the mouse and writes the resulting text to the
 * element's background-image. PreTranslateMessage maps mouse input to panel coordinates, feeds it
 * to the rail and the derived panel's widgets, then updates the hover pop-up. A stop's editor
 * request comes back through a static hook that finds the panel by its window handle. CreateStops
 * needs the panel's window to exist, since the rail is given its handle. Showing the panel fetches
 * the element and loads it; hiding drops both the element and the last written text.
 */
#include "panels/GradientStopsPanel.h"

#include "panels/TB_Slider.h"
#include "platform/win/Input.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CGradientStopsPanel, CTB_Base)

BEGIN_MESSAGE_MAP(CGradientStopsPanel, CTB_Base)
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// The pop-up's notifications (the whole wParam is the code).
constexpr WPARAM kPopPlus = 57;
constexpr WPARAM kPopMinus = 58;

void EditStopOfPanel(HWND panel, CMyA_ColHandle* handle) {
  // A handle without a permanent CWnd gives null, and a window of another class fails the cast;
  // both are ignored.
  if (auto* gradient = dynamic_cast<CGradientStopsPanel*>(CWnd::FromHandlePermanent(panel)))
    gradient->EditStopColor(handle);
}

}  // namespace

CGradientStopsPanel::CGradientStopsPanel(UINT idd, CWnd* parent) : CTB_Base(idd, parent) {}

CGradientStopsPanel::~CGradientStopsPanel() = default;

void CGradientStopsPanel::RegisterStopColorEditor() { CMyA_ColHandle::SetStopColorEditor(EditStopOfPanel); }

void CGradientStopsPanel::CreateStops() {
  RegisterStopColorEditor();
  RECT client{};
  GetClientRect(&client);
  m_rail.Create(0, 0, 0, 0, nullptr);
  m_rail.SetOwnerWnd(m_hWnd);
  m_rail.Assign(client.left, 10, client.right, 110);
  m_rail.InitStops();
  // The colour panel's template is headed for borders; here it edits a stop's colour.
  if (m_colour.Create(CTB_Color::IDD, this)) m_colour.SetTitle(u"色の選択：");
  m_pop.CreatePop(m_popRect, this);
}

BOOL CGradientStopsPanel::OwnsWindow(HWND hwnd) {
  return CTB_Base::OwnsWindow(hwnd) || m_colour.OwnsWindow(hwnd) || (hwnd && hwnd == m_pop.GetSafeHwnd());
}

BOOL CGradientStopsPanel::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDOWN) m_colour.HidePanel();
  const bool mouse = msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN ||
                     msg->message == WM_LBUTTONUP || msg->message == WM_RBUTTONDOWN;
  if (mouse && m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    // The casts to short keep the sign, as coordinates left of or above the window are negative.
    POINT at{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
    if (msg->hwnd != m_hWnd) {
      ::ClientToScreen(msg->hwnd, &at);
      ::ScreenToClient(m_hWnd, &at);
    }
    m_rail.DispatchMouse(m_hWnd, msg->message, msg->wParam, msg->lParam, at.x, at.y);
    DispatchToWidgets(msg, at);
    // Over the heading's static as much as over the panel itself.
    if (msg->message == WM_MOUSEMOVE) HoverAt(at);
  }
  return CTB_Base::PreTranslateMessage(msg);
}

void CGradientStopsPanel::EditStopColor(CMyA_ColHandle* handle) {
  if (!handle) return;
  m_colour.SetEventSink(handle->event);
  POINT corners[2] = {{handle->left, handle->top}, {handle->right, handle->bottom}};
  ::ClientToScreen(m_hWnd, &corners[0]);
  ::ClientToScreen(m_hWnd, &corners[1]);
  // The stop's corners are in panel client coordinates, while the colour panel is placed by screen
  // bounds.
  const RECT bounds{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  const COLORREF rgb = handle->GetColor().ToCOLORREF();
  m_colour.SetColor(rgb, CHtmlStr::FormatHexColor(rgb));
  m_colour.ShowAt(&bounds);
}

// Acts on the index HoverAt stored last, which survives the mouse leaving the stop for the pop-up.
bool CGradientStopsPanel::OnStopPopCode(WPARAM code) {
  if (code == kPopPlus) {
    m_rail.DuplicateStop(m_hoveredStop);
    return true;
  }
  if (code == kPopMinus) {
    m_rail.RemoveStop(m_hoveredStop);
    return true;
  }
  return false;
}

void CGradientStopsPanel::WriteGradient(const char16_t* function, const CString& value) {
  SetDirty();
  // Only the value is compared, not the function name.
  if (value == m_lastWritten) return;
  m_lastWritten = value;
  m_element.SetStyleValueChecked(u"background-image", CString(function) + u"(" + value + u")");
}

BOOL CGradientStopsPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CGradientStopsPanel::OnMouseMove(UINT flags, CPoint point) {
  HoverAt(POINT{point.x, point.y});
  CTB_Base::OnMouseMove(flags, point);
}

void CGradientStopsPanel::HoverAt(POINT point) {
  // Leave tracking ends once WM_MOUSELEAVE is posted, so each move asks for it again.
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = m_hWnd;
  ::TrackMouseEvent(&track);
  RECT bounds{};
  int index = -1;
  if (m_rail.HitTestStop(point, bounds, index)) {
    m_hoveredStop = index;
    // The pop-up's left edge starts at the stop's middle and its bottom meets the stop's top: a
    // stop spanning x 40 to 50 with top 60 gives (45, 45) for the 15-pixel height.
    POINT at{(bounds.left + bounds.right) / 2, bounds.top - (m_popRect.bottom - m_popRect.top)};
    ::ClientToScreen(m_hWnd, &at);
    m_pop.MoveWindow(at.x, at.y, m_popRect.right - m_popRect.left, m_popRect.bottom - m_popRect.top, TRUE);
    // Shown without activation, so hovering doesn't take the focus.
    m_pop.ShowWindow(SW_SHOWNA);
  } else {
    m_pop.ShowWindow(SW_HIDE);
  }
}

void CGradientStopsPanel::OnShowWindow(BOOL show, UINT status) {
  // WM_SHOWWINDOW arrives before the visibility changes, so this reads the old state and only real
  // transitions are handled below.
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  if (show && !wasVisible) {
    m_element = static_cast<IHTMLElement*>(nullptr);
    GetDesignTarget(m_element);
    m_colour.HidePanel();
    LoadFromElement();
  } else if (!show && wasVisible) {
    m_colour.HidePanel();
    m_pop.ShowWindow(SW_HIDE);
    // Forgotten so that the next element shown can receive the same gradient text again.
    m_lastWritten = u"";
    m_element = static_cast<IHTMLElement*>(nullptr);
  }
}
