/*
 * Shows a list of colours as a scrolling grid and hands the clicked one to the parent. A Fill
 * method replaces the list and resets the choice, ShowBeside opens the panel, and the palette
 * window paints the cells through m_surface. Mouse moves set the hover index there, a click copies
 * it to m_chosen, and OnOK notifies the parent. The surface owns no device context: each handler
 * attaches one, draws and detaches it again. Painting and hit testing must use the same m_scroll,
 * or frames and clicks would miss their cells.
 */
#include "panels/TB_ColPick.h"

#include <algorithm>

#include "foundation/AppNotify.h"
#include "foundation/QuorvaneAppWindows.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

// ---- CMyDC ----

RECT CMyDC::CellRect(int index, int scroll) const {
  // With the default metrics (cells 20 by 10, gap 5, 10 columns) index 23 is column 3, row 2: left
  // 75, top 30 less the scroll, right 94, bottom 39. Right and bottom are the last pixels inside
  // the cell.
  const int col = index % m_columns;
  const int row = index / m_columns;
  const int left = col * (m_cellWidth + m_gap);
  const int top = row * (m_cellHeight + m_gap) - scroll;
  return RECT{left, top, left + m_cellWidth - 1, top + m_cellHeight - 1};
}

RECT CMyDC::FrameRect(int index, int scroll) const {
  const int col = index % m_columns;
  const int row = index / m_columns;
  // Lies one gap outside the cell on each side: for index 23, whose cell spans 75 to 94, the frame
  // spans 70 to 99.
  const int left = col * (m_cellWidth + m_gap) - m_gap;
  const int top = row * (m_cellHeight + m_gap) - m_gap - scroll;
  return RECT{left, top, left + m_cellWidth + 2 * m_gap - 1, top + m_cellHeight + 2 * m_gap - 1};
}

int CMyDC::HitTest(POINT point, int scroll) const {
  // Negative points are refused before dividing, since integer division rounds towards zero and -3
  // / 25 would hit column 0. With the default metrics and scroll 30, the point (77, 12) gives
  // column 3 and row 42 / 15 = 2, so index 23.
  if (point.x < 0 || point.y + scroll < 0) return -1;
  const int col = point.x / (m_cellWidth + m_gap);
  if (col >= m_columns) return -1;
  return col + m_columns * ((point.y + scroll) / (m_cellHeight + m_gap));
}

int CMyDC::GetContentHeight(int count) const {
  // An empty list needs its own case: -1 / m_columns is 0 for more than one column, and the
  // formula would give one row. 23 entries in 10 columns give (22 / 10 + 1) * 15 = 45 pixels.
  if (count <= 0) return 0;
  return ((count - 1) / m_columns + 1) * (m_cellHeight + m_gap);
}

void CMyDC::FillBackground(const RECT& client) {
  CBrush black;
  black.CreateSolidBrush(0);
  CBrush* old = SelectObject(&black);
  Rectangle(client.left, client.top, client.right, client.bottom);
  // The old brush goes back before the local one is destroyed, as a brush must not be deleted
  // while selected into a device context.
  SelectObject(old);
}

void CMyDC::DrawCell(int index, COLORREF colour, int scroll) {
  const RECT r = CellRect(index, scroll);
  CBrush brush;
  brush.CreateSolidBrush(colour);
  CBrush* old = SelectObject(&brush);
  // Rectangle leaves out the right and bottom edges it is given, while CellRect returns inclusive
  // ones, hence the + 1.
  Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
  SelectObject(old);
}

void CMyDC::DrawCells(const CHtmlStr::CColAr& colours, int scroll) {
  const int count = static_cast<int>(colours.GetSize());
  for (int i = 0; i < count; ++i) DrawCell(i, colours[i].value, scroll);
}

void CMyDC::DrawFrame(int index, int scroll) {
  // A negative index means no frame, so SetHover can pass its old and new index without testing
  // them.
  if (index < 0 || !m_hDC) return;
  RECT client{};
  if (m_window) ::GetClientRect(m_window, &client);
  const RECT f = FrameRect(index, scroll);
  auto invert = [&](int x, int y) {
    // Frames of the first row and column begin one gap outside the window, at -5 by default;
    // pixels out there are skipped.
    if (m_window && (x < client.left || x >= client.right || y < client.top || y >= client.bottom)) return;
    SetPixelV(x, y, 0xFFFFFF ^ (GetPixel(x, y) & 0xFFFFFF));
  };
  // Every other pixel of the outline, as a focus rectangle is drawn.
  for (int x = f.left; x <= f.right; x += 2) {
    invert(x, f.top);
    invert(x, f.bottom);
  }
  // Starts below the top edge and stops before the bottom one: a corner already inverted above
  // would be inverted back and vanish.
  for (int y = f.top + 2; y < f.bottom; y += 2) {
    invert(f.left, y);
    invert(f.right, y);
  }
}

void CMyDC::DrawHoverFrame(int scroll) { DrawFrame(m_hover, scroll); }
void CMyDC::DrawMarkFrame(int scroll) { DrawFrame(m_mark, scroll); }

// The old frame is erased by drawing it again, so `scroll` must be the offset it was drawn at, and
// m_hover may change only after that. An unchanged index returns early, because a second drawing
// would remove the frame.
void CMyDC::SetHover(int index, int scroll) {
  if (index == m_hover) return;
  DrawFrame(m_hover, scroll);
  m_hover = index;
  DrawFrame(m_hover, scroll);
}

void CMyDC::ClipToWindow() {
  if (!m_window || !m_hDC) return;
  RECT client{};
  ::GetClientRect(m_window, &client);
  IntersectClipRect(&client);
}

// ---- CTipDialog ----

BEGIN_MESSAGE_MAP(CTipDialog, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTipDialog::~CTipDialog() = default;

BOOL CTipDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The tip frame is shared with the source view's tip, which has no swatch of its own.
  if (!::GetDlgItem(m_hWnd, IDC_SWATCH)) {
    const RECT r{10, 25, 85, 55};
    if (m_swatch.Create(u"", WS_CHILD | WS_VISIBLE | WS_BORDER, r, this, IDC_SWATCH)) m_swatch.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  }
  return TRUE;
}

HBRUSH CTipDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (wnd && wnd->GetDlgCtrlID() == IDC_SWATCH) {
    // Rebuilt at each request because m_colour changes with the entry under the pointer. The brush
    // is a member since the control paints with the handle after this returns.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(m_colour);
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// ---- CTB_pick_w ----

BEGIN_MESSAGE_MAP(CTB_pick_w, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTB_pick_w::~CTB_pick_w() = default;

int CTB_pick_w::HitTest(POINT point) const { return m_panel ? m_panel->m_surface.HitTest(point, m_scroll) : -1; }

int CTB_pick_w::FindColor(DWORD rgb) const { return m_list ? m_list->FindColor(rgb) : -1; }

void CTB_pick_w::ResetLayout() {
  if (!m_panel) return;
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  CMyDC& surface = m_panel->m_surface;
  // Never below one, as CellRect divides by the column count. With the default metrics a client
  // width of 249 gives 250 / 25 = 10 columns.
  surface.m_columns = std::max(1, (client.right - client.left + 1) / (surface.m_cellWidth + surface.m_gap));
  m_scroll = 0;
}

// Reports the background as erased, because OnPaint fills the client area itself.
BOOL CTB_pick_w::OnEraseBkgnd(CDC*) { return TRUE; }

void CTB_pick_w::OnPaint() {
  CPaintDC paint(this);
  if (!m_list || !m_panel) return;
  CMyDC& surface = m_panel->m_surface;
  surface.Attach(paint.GetSafeHdc());
  RECT client{};
  GetClientRect(&client);
  surface.FillBackground(client);
  // Saved so that RestoreDC takes the clip region off again before the context is handed back.
  const int saved = surface.SaveDC();
  surface.ClipToWindow();
  surface.DrawCells(*m_list, m_scroll);
  if (surface.m_mark >= 0) surface.DrawMarkFrame(m_scroll);
  // The fill above wiped the hover frame. It has to be put back while m_hover is set, or the next
  // SetHover would draw a stray frame where it means to erase one.
  if (surface.m_hover >= 0) surface.DrawHoverFrame(m_scroll);
  surface.RestoreDC(saved);
  // Detached before `paint` ends, so the surface does not keep a handle that is no longer valid.
  surface.Detach();
}

void CTB_pick_w::OnMouseMove(UINT flags, CPoint point) {
  // A leave request is used up once WM_MOUSELEAVE has been delivered, so it is renewed on each
  // move.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&track);
  const int index = HitTest(point);
  const int count = Count();
  // The last row can be partly filled: with 23 entries a hit may return 25. Such a point leaves
  // the frame on its old cell, while the tip below is hidden.
  if (m_panel && index >= 0 && index < count) {
    CMyDC& surface = m_panel->m_surface;
    CClientDC dc(this);
    surface.Attach(dc.GetSafeHdc());
    surface.SetHover(index, m_scroll);
    surface.Detach();
  }
  ShowTip(index >= 0 && index < count ? index : -1, point);
  CWnd::OnMouseMove(flags, point);
}

void CTB_pick_w::ShowTip(int index, POINT point) {
  if (!m_panel || !m_panel->m_tip.GetSafeHwnd()) return;
  CTipDialog& tip = m_panel->m_tip;
  CString text;
  if (index >= 0 && m_list) {
    const CHtmlStr::col_name& entry = m_list->GetAt(index);
    // An entry without a name shows its hex colour instead.
    text = entry.name.IsEmpty() ? CHtmlStr::FormatHexColor(entry.value) : entry.name;
  }
  if (text.IsEmpty()) {
    m_tipIndex = -1;
    tip.ShowWindow(SW_HIDE);
    return;
  }
  // While the pointer stays on one entry the tip keeps its place. Hiding sets m_tipIndex to -1, so
  // coming back to the same entry shows it again.
  if (index == m_tipIndex) return;
  m_tipIndex = index;
  CSize size;
  {
    CClientDC dc(&tip);
    size = dc.GetTextExtent(text);
  }
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  // Opens 20 pixels right of and below the pointer. A text of 50 by 16 gives a tip of 100 by 60:
  // the minimum width holds the swatch, which ends at 85, and the extra 44 leaves room for it
  // under the text.
  tip.MoveWindow(screen.x + 20, screen.y + 20, std::max(static_cast<int>(size.cx) + 4, 100), size.cy + 44, FALSE);
  if (CStatic& line = m_panel->m_tipText; line.GetSafeHwnd()) {
    line.MoveWindow(0, 0, size.cx + 4, size.cy + 4, FALSE);
    line.SetWindowText(text);
  }
  // Set before the redraw, as painting the swatch asks OnCtlColor for a brush of this colour.
  tip.m_colour = m_list->GetAt(index).value;
  if (HWND swatch = ::GetDlgItem(tip.m_hWnd, CTipDialog::IDC_SWATCH)) ::MoveWindow(swatch, 10, 25, 75, 30, FALSE);
  tip.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
  // Shown without activation, so the palette's window keeps the focus.
  tip.ShowWindow(SW_SHOWNA);
}

void CTB_pick_w::OnMouseLeave() {
  if (!m_panel) return;
  CMyDC& surface = m_panel->m_surface;
  if (surface.m_hover >= 0 && m_hWnd) {
    CClientDC dc(this);
    surface.Attach(dc.GetSafeHdc());
    surface.SetHover(-1, m_scroll);
    surface.Detach();
  }
  // Also covers the case without a window, where no frame could be erased.
  surface.m_hover = -1;
  m_tipIndex = -1;
  if (m_panel->m_tip.GetSafeHwnd()) m_panel->m_tip.ShowWindow(SW_HIDE);
}

void CTB_pick_w::OnLButtonDown(UINT, CPoint) {
  if (!m_panel) return;
  // The choice is the framed cell, wherever in the palette the click falls.
  const int hover = m_panel->m_surface.m_hover;
  if (hover < 0 || hover >= Count()) return;
  // The index must be stored first: OnOK sends its message synchronously and the parent reads the
  // choice before the call returns.
  m_panel->SetChosenIndex(hover);
  m_panel->OnOK();
}

// ---- CTB_ColPick ----

IMPLEMENT_DYNAMIC(CTB_ColPick, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_ColPick, CTB_Base)
  ON_WM_VSCROLL()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

CTB_ColPick::CTB_ColPick(CWnd* parent) : CTB_Base(IDD, parent) {}
CTB_ColPick::CTB_ColPick(UINT templateId, CWnd* parent) : CTB_Base(templateId, parent) {}
CTB_ColPick::~CTB_ColPick() = default;

BOOL CTB_ColPick::CreateAsChild(CWnd* parent) { return Create(IDD, parent); }

// m_chosen returns to 0, not -1, so until a click the chosen colour is the first entry, or black
// for an empty list. The scroll offset is not touched here; the caller resets it.
void CTB_ColPick::ResetChoice() {
  m_chosen = 0;
  m_surface.m_hover = -1;
  m_surface.m_mark = -1;
  m_palette.m_tipIndex = -1;
}

void CTB_ColPick::FillDocumentColors() {
  m_holder.CollectDocumentColors();
  ResetChoice();
}

void CTB_ColPick::FillNamedColors() {
  m_holder.BuildColorNames();
  ResetChoice();
}

void CTB_ColPick::FillSafeColors() {
  m_holder.MakeWebSafePalette();
  ResetChoice();
}

void CTB_ColPick::ShowBeside(CWnd* button) {
  // A null button keeps the owner set earlier, and the panel opens beside that one.
  if (button) SetOwnerWnd(button);
  RECT r{};
  CWnd* owner = GetOwnerWnd();
  if (owner && owner->GetSafeHwnd()) owner->GetWindowRect(&r);
  ShowAt(&r);
  UpdateScrollBar();
}

COLORREF CTB_ColPick::GetChosenColor() const {
  const CHtmlStr::CColAr& list = m_holder.Colors();
  return m_chosen >= 0 && m_chosen < list.GetSize() ? list[m_chosen].value : 0;
}

CString CTB_ColPick::GetChosenName() const {
  const CHtmlStr::CColAr& list = m_holder.Colors();
  return m_chosen >= 0 && m_chosen < list.GetSize() ? list[m_chosen].name : CString();
}

void CTB_ColPick::UpdateScrollBar() {
  if (!m_hWnd) return;
  HWND bar = ::GetDlgItem(m_hWnd, IDC_SCROLL);
  if (!bar) return;
  RECT client{};
  if (m_palette.GetSafeHwnd()) m_palette.GetClientRect(&client);
  // Puts the thumb at 0, so it agrees with the palette only if m_scroll is 0 too. The range is the
  // content height in pixels.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  m_surface.GetContentHeight(static_cast<int>(m_holder.Colors().GetSize())),
                  static_cast<UINT>(client.bottom - client.top + 1), 0, 0};
  ::SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

// The base OnOK is not called, so choosing a colour does not end the dialog; hiding it is left to
// others.
void CTB_ColPick::OnOK() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_COLOR_PICKED), 0);
}

void CTB_ColPick::ShowAt(const RECT* anchor) {
  RefreshBeforeShow();
  if (!anchor || !m_hWnd) return;
  const RECT r = CalcPopupRect(*anchor, m_initialRect);
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  // The list is used with the mouse at once: it takes the activation.
  ShowWindow(SW_SHOW);
}

void CTB_ColPick::HidePanel() {
  // The early return matters because the colour panel calls this on each mouse move; without it
  // every move would raise the main window.
  if (!m_hWnd || !IsWindowVisible()) return;
  ShowWindow(SW_HIDE);
  if (m_tip.GetSafeHwnd()) m_tip.ShowWindow(SW_HIDE);
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
    ::SetWindowPos(main->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL CTB_ColPick::OnInitDialog() {
  CTB_Base::OnInitDialog();
  // Set before subclassing, since the palette's handlers reach the surface and the tip through it.
  m_palette.m_panel = this;
  if (::GetDlgItem(m_hWnd, IDC_PALETTE)) m_palette.SubclassDlgItem(IDC_PALETTE, this);
  // Needs the subclassed handle, so it follows the step above; DrawFrame and ClipToWindow take the
  // client area from this window.
  m_surface.m_window = m_palette.GetSafeHwnd();
  m_palette.SetList(&m_holder.Colors());
  UpdateScrollBar();
  GetWindowRect(&m_ownRect);
  if (m_tip.Create(CTipDialog::IDD, this)) {
    RECT r{};
    m_tip.GetClientRect(&r);
    m_tipText.Create(u"", WS_CHILD | WS_VISIBLE, r, &m_tip, 1);
  }
  return TRUE;
}

void CTB_ColPick::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  const int total = m_surface.GetContentHeight(static_cast<int>(m_holder.Colors().GetSize()));
  RECT client{};
  if (m_palette.GetSafeHwnd()) m_palette.GetClientRect(&client);
  const int page = client.bottom - client.top + 1;
  // Offsets are in pixels; a line step is one row of cells with its gap, 15 by default.
  const int line = m_surface.m_cellHeight + m_surface.m_gap;
  int pos = m_palette.m_scroll;
  switch (code) {
    case SB_LINEUP: pos = std::max(pos - line, 0); break;
    case SB_LINEDOWN: pos = std::min(pos + line, total); break;
    case SB_PAGEUP: pos = std::max(pos - page, 0); break;
    case SB_PAGEDOWN: pos = std::min(pos + page, total); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<int>(position); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = total; break;
    default: break;
  }
  // Stored before the redraw below, because OnPaint takes the offset from here.
  m_palette.m_scroll = pos;
  // A scroll bar control does not keep a new thumb position by itself; the program has to set it.
  if (HWND scroll = ::GetDlgItem(m_hWnd, IDC_SCROLL)) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    ::SetScrollInfo(scroll, SB_CTL, &info, TRUE);
  }
  if (m_palette.GetSafeHwnd()) m_palette.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  CTB_Base::OnVScroll(code, position, bar);
}

// The list pop-up reports neither its showing nor its hiding: it records no snapshot.
void CTB_ColPick::OnShowWindow(BOOL show, UINT status) { CDialog::OnShowWindow(show, status); }

// Notifications end here and are not passed on to CTB_Base.
LRESULT CTB_ColPick::OnAppNotify(WPARAM, LPARAM) { return 0; }
