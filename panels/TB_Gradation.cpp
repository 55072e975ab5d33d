/*
 * Loads the element's background-image into stops, dials and a direction box, and writes changes
 * back as a linear gradient. On loading, m_analyser parses the style value and then feeds the
 * rail, the dials and the box. A change arrives as WM_APP_NOTIFY; BuildValue composes the text
 * from the widgets' current state, Apply writes it, and the whole panel is redrawn.
 */
#include "panels/TB_Gradation.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "platform/mfc/Dc.h"
#include "widgets/MyMemDC.h"

IMPLEMENT_DYNAMIC(CTB_Gradation, CGradientStopsPanel)

BEGIN_MESSAGE_MAP(CTB_Gradation, CGradientStopsPanel)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The notifications of the widget tree (the whole wParam is the code).
constexpr WPARAM kStopChanged = 59;
constexpr WPARAM kDialTurned = 60;

}  // namespace

CTB_Gradation::CTB_Gradation(CWnd* parent) : CGradientStopsPanel(IDD, parent) {}

CTB_Gradation::~CTB_Gradation() = default;

BOOL CTB_Gradation::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CreateStops();
  RECT client{};
  GetClientRect(&client);
  // The dials leave 100 pixels free on each side: a client area 440 wide gives them x from 100 to
  // 340.
  m_dials.Create(client.left + 100, 120, client.right - 100, 220, nullptr);
  m_dials.SetOwnerWnd(m_hWnd);
  m_direction.Create(175, 220, 265, 240, nullptr);
  m_direction.frameColor = CColorF(0xFFADD8E6);
  m_direction.SetCentred();
  return TRUE;
}

void CTB_Gradation::DispatchToWidgets(MSG* msg, POINT at) {
  m_dials.DispatchMouse(m_hWnd, msg->message, msg->wParam, msg->lParam, at.x, at.y);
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
  // Values can be loaded before the window exists; there is nothing to repaint then.
  if (m_hWnd) Invalidate();
}

void CTB_Gradation::BuildValue(CString& out) const {
  out = m_dials.GetDirectionText() + u",";
  // The stops are added to the text, so the direction and its comma have to be there first.
  m_rail.GetStopsText(out);
}

void CTB_Gradation::Apply() {
  CString value;
  BuildValue(value);
  WriteGradient(u"linear-gradient", value);
}

LRESULT CTB_Gradation::OnAppNotify(WPARAM wParam, LPARAM) {
  // A code that OnStopPopCode takes skips the write and the commit below and only redraws.
  if (!OnStopPopCode(wParam)) {
    if (wParam != kStopChanged && wParam != kDialTurned) return 0;
    if (m_element.IsEmpty()) return 0;
    Apply();
    // Told even when the text was the same: the frame then has the element's source in step.
    if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
  }
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

void CTB_Gradation::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  CMyMemDC buffer(dc.GetSafeHdc(), SIZE{client.right - client.left + 1, client.bottom - client.top + 1});
  Gdiplus::Graphics* g = buffer.GetGraphics();
  if (!g) return;
  m_rail.Draw(g);
  m_dials.Draw(g);
  // Taking the text from the dials at each paint keeps the box in step while they turn.
  m_direction.SetText(m_dials.GetDirectionText());
  m_direction.Draw(g);
  buffer.Flush();
}
