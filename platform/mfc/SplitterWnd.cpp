/*
 * Divides a window into a grid of child panes with bars between them, and lets the user drag a
 * bar. CreateStatic must come first, since CreateView needs the window and the grid. View
 * creation, the row and column setters and a finished drag write ideal sizes; Layout turns these
 * into current sizes, by which RecalcLayout places the panes. Hit testing and dragging read the
 * current sizes, so they follow the last layout. Panes are not stored but found by control id.
 */
#include "platform/mfc/SplitterWnd.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/Document.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/View.h"
#include "platform/win/Input.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
  // IsChildPane splits an id into row and column by 16, so a seventeenth column would read as the
  // next row.
  if (!parent || rows < 1 || cols < 1 || rows > 16 || cols > 16 || m_hWnd) return FALSE;
  m_nRows = rows;
  m_nCols = cols;
  // The tables are sized before the window is created, because WM_SIZE can arrive during creation
  // and RecalcLayout indexes them.
  m_pRowInfo.assign(static_cast<size_t>(rows), RowColInfo{});
  m_pColInfo.assign(static_cast<size_t>(cols), RowColInfo{});
  LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1)));
  RECT area{0, 0, 0, 0};
  ::GetClientRect(parent->m_hWnd, &area);
  return CreateEx(0, cls, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, area, parent, id);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
  // The derivation test is what makes the cast to CWnd below valid. An occupied cell is refused,
  // as two panes with one id could not be told apart.
  if (!m_hWnd || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || !viewClass ||
      !viewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)) || GetPane(row, col))
    return FALSE;
  // Ideal sizes belong to the whole column and row, so the view created last in a column decides
  // its width.
  m_pColInfo[static_cast<size_t>(col)].nIdealSize = std::max<int>(initialSize.cx, 0);
  m_pRowInfo[static_cast<size_t>(row)].nIdealSize = std::max<int>(initialSize.cy, 0);
  auto* view = static_cast<CWnd*>(viewClass->CreateObject());
  if (!view) return FALSE;
  if (!view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                      this, static_cast<UINT>(IdFromRowCol(row, col)), context)) {
    // Only an object that has no window and is not a CView is deleted here.
    if (!view->m_hWnd && !view->IsKindOf(RUNTIME_CLASS(CView))) delete view;
    return FALSE;
  }
  CFrameWnd* frame = GetParentFrame();
  // The first view fills an empty active-view slot; later ones leave the current choice alone.
  if (frame && !frame->GetActiveView() && view->IsKindOf(RUNTIME_CLASS(CView)))
    frame->SetActiveView(static_cast<CView*>(view), FALSE);
  RecalcLayout();
  return TRUE;
}

// Asks the window tree each time, so a destroyed pane is simply not found and its cell can be
// filled again.
CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (!m_hWnd || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
  HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
  return pane ? FromHandle(pane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* col) const {
  // Only direct children count; a control inside a pane is not itself a pane.
  if (!wnd || !wnd->m_hWnd || ::GetParent(wnd->m_hWnd) != m_hWnd) return FALSE;
  int id = ::GetDlgCtrlID(wnd->m_hWnd) - static_cast<int>(AFX_IDW_PANE_FIRST);
  // Offset 18 is row 1, column 2. In a grid of three columns, offset 5 is no cell and is refused.
  if (id < 0 || id / 16 >= m_nRows || id % 16 >= m_nCols) return FALSE;
  if (row) *row = id / 16;
  if (col) *col = id % 16;
  return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* row, int* col) {
  CWnd* pane = nullptr;
  if (CFrameWnd* frame = GetParentFrame()) pane = frame->GetActiveView();
  // The frame's active view may lie outside this splitter, or the pane in use may not be a view,
  // so the focus window is tried next.
  if (!pane || !IsChildPane(pane, nullptr, nullptr)) pane = GetFocus();
  if (!pane || !IsChildPane(pane, row, col)) return nullptr;
  return pane;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* wnd) {
  CWnd* pane = wnd ? wnd : GetPane(row, col);
  if (!pane) return;
  CFrameWnd* frame = GetParentFrame();
  // A view is registered with the frame, so GetActivePane can find it even when the focus stays
  // elsewhere.
  if (frame && pane->IsKindOf(RUNTIME_CLASS(CView))) {
    frame->SetActiveView(static_cast<CView*>(pane));
    // The pane takes the keyboard only while its window is the one the user works in: a frame
    // made hidden, or one behind another, would take it (and the activation) from there.
    HWND top = ::GetAncestor(frame->m_hWnd, GA_ROOT);
    if (::GetFocus() != pane->m_hWnd && top && top == ::GetActiveWindow()) pane->SetFocus();
  } else {
    pane->SetFocus();
  }
}

// Shows only after the next RecalcLayout. The minimum does not limit Layout; it is the size below
// which a drag collapses the column.
void CSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
  if (col < 0 || col >= m_nCols) return;
  m_pColInfo[static_cast<size_t>(col)].nIdealSize = std::max(ideal, 0);
  m_pColInfo[static_cast<size_t>(col)].nMinSize = std::max(minimum, 0);
}

// Answers the size from the last layout, not the ideal one, and zeros for a column out of range.
void CSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
  current = minimum = 0;
  if (col < 0 || col >= m_nCols) return;
  current = m_pColInfo[static_cast<size_t>(col)].nCurSize;
  minimum = m_pColInfo[static_cast<size_t>(col)].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= m_nRows) return;
  m_pRowInfo[static_cast<size_t>(row)].nIdealSize = std::max(ideal, 0);
  m_pRowInfo[static_cast<size_t>(row)].nMinSize = std::max(minimum, 0);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  current = minimum = 0;
  if (row < 0 || row >= m_nRows) return;
  current = m_pRowInfo[static_cast<size_t>(row)].nCurSize;
  minimum = m_pRowInfo[static_cast<size_t>(row)].nMinSize;
}

// With total 300, bars of 5 and ideals 100, 250 and 80, there are 290 to share: the panes get 100,
// 190 and 0. The ideals stay untouched, so squeezed panes regain their size when the window grows.
void CSplitterWnd::Layout(std::vector<RowColInfo>& info, int total, int bar) {
  // Each pane but the last takes its ideal size while space remains; the last takes the rest.
  int remaining = std::max(total - bar * (static_cast<int>(info.size()) - 1), 0);
  for (size_t i = 0; i < info.size(); ++i) {
    bool last = i + 1 == info.size();
    int size = last ? remaining : std::min(info[i].nIdealSize, remaining);
    info[i].nCurSize = std::max(size, 0);
    remaining -= info[i].nCurSize;
  }
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  Layout(m_pColInfo, client.Width(), m_cxSplitter);
  Layout(m_pRowInfo, client.Height(), m_cySplitter);
  int y = 0;
  for (int row = 0; row < m_nRows; ++row) {
    int x = 0;
    int height = m_pRowInfo[static_cast<size_t>(row)].nCurSize;
    for (int col = 0; col < m_nCols; ++col) {
      int width = m_pColInfo[static_cast<size_t>(col)].nCurSize;
      // A cell without a pane still keeps its space, so its neighbours do not shift.
      if (HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)))
        ::MoveWindow(pane, x, y, width, height, TRUE);
      x += width + m_cxSplitter;
    }
    y += height + m_cySplitter;
  }
  // The bars are just background between the panes, so moving the panes means painting them anew.
  Invalidate();
}

// The outputs are written only on a hit. Column bars are tested first and win where two bars
// cross.
bool CSplitterWnd::HitBar(CPoint point, bool& vertical, int& index) const {
  int x = 0;
  // No bar follows the last column. With a first column of 100 and a bar of 6, x from 100 to 105
  // hits bar 0.
  for (int col = 0; col + 1 < m_nCols; ++col) {
    x += m_pColInfo[static_cast<size_t>(col)].nCurSize;
    if (point.x >= x && point.x < x + m_cxSplitter) {
      vertical = true;
      index = col;
      return true;
    }
    x += m_cxSplitter;
  }
  int y = 0;
  for (int row = 0; row + 1 < m_nRows; ++row) {
    y += m_pRowInfo[static_cast<size_t>(row)].nCurSize;
    if (point.y >= y && point.y < y + m_cySplitter) {
      vertical = false;
      index = row;
      return true;
    }
    y += m_cySplitter;
  }
  return false;
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // WS_CLIPCHILDREN from CreateStatic keeps this fill off the panes; it colours the bars and empty
  // cells.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
  bool vertical = false;
  int index = 0;
  if (!HitBar(point, vertical, index)) return;
  int start = 0;
  if (vertical) {
    for (int col = 0; col <= index; ++col) start += m_pColInfo[static_cast<size_t>(col)].nCurSize;
    // Adds the bars before this one: columns of 100 and 80 with bars of 6 put bar 1 at 186, and a
    // press at 188 leaves an offset of 2.
    start += index * m_cxSplitter;
    m_nTrackOffset = point.x - start;
  } else {
    for (int row = 0; row <= index; ++row) start += m_pRowInfo[static_cast<size_t>(row)].nCurSize;
    start += index * m_cySplitter;
    m_nTrackOffset = point.y - start;
  }
  m_bTrackVertical = vertical;
  m_nTrackIndex = index;
  SetCapture();
  // Tracking starts only if the capture was really obtained, since a release outside the window
  // would otherwise go unseen.
  m_bTracking = ::GetCapture() == m_hWnd;
}

// The panes are resized only here, once the button goes up.
void CSplitterWnd::OnLButtonUp(UINT, CPoint point) {
  if (!m_bTracking) return;
  m_bTracking = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // The pane before the bar ends where the bar now starts.
  std::vector<RowColInfo>& info = m_bTrackVertical ? m_pColInfo : m_pRowInfo;
  int bar = m_bTrackVertical ? m_cxSplitter : m_cySplitter;
  int position = (m_bTrackVertical ? point.x : point.y) - m_nTrackOffset;
  int before = 0;
  // The left or top edge of the pane before the bar.
  for (int i = 0; i < m_nTrackIndex; ++i) before += info[static_cast<size_t>(i)].nCurSize + bar;
  RowColInfo& pane = info[static_cast<size_t>(m_nTrackIndex)];
  CRect client;
  GetClientRect(&client);
  int total = m_bTrackVertical ? client.Width() : client.Height();
  // The inner max keeps the upper bound from falling below zero, as std::clamp needs ordered
  // bounds.
  int size = std::clamp(position - before, 0, std::max(total - before - bar, 0));
  // Too small a pane closes instead of stopping at its minimum: with a minimum of 50, a drag to 30
  // gives 0.
  if (size < pane.nMinSize) size = 0;
  // The next pane gives or takes what this one took or gave.
  int next = m_nTrackIndex + 1;
  // The last pane is skipped, as Layout gives it the rest anyway. Growing a pane from 100 to 130
  // takes a middle neighbour from 80 to 50.
  if (next + 1 < static_cast<int>(info.size()))
    info[static_cast<size_t>(next)].nIdealSize =
        std::max(info[static_cast<size_t>(next)].nCurSize + pane.nCurSize - size, 0);
  pane.nIdealSize = size;
  RecalcLayout();
}

void CSplitterWnd::OnCaptureChanged(CWnd* wnd) {
  // Another window taking the mouse ends the drag.
  if (!wnd || wnd->m_hWnd != m_hWnd) m_bTracking = false;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // A child's WM_SETCURSOR is also offered to its parent, so the window test leaves the panes
  // their own cursors.
  if (wnd == this && hitTest == HTCLIENT) {
    POINT p{0, 0};
    ::GetCursorPos(&p);
    ::ScreenToClient(m_hWnd, &p);
    bool vertical = false;
    int index = 0;
    if (HitBar(CPoint(p), vertical, index)) {
      ::SetCursor(::LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
      // TRUE ends the handling here; the default would put the class's arrow back.
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Passes commands not handled here to the parent, so the splitter does not cut off controls in its
// panes. A nonzero answer counts as handled.
BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  HWND parent = ::GetParent(m_hWnd);
  return parent && ::SendMessageW(parent, WM_COMMAND, wParam, lParam);
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return FALSE;
  LRESULT value = ::SendMessageW(parent, WM_NOTIFY, wParam, lParam);
  if (result) *result = value;
  // Handled whenever there is a parent, even if it answered zero, because zero can be a meaningful
  // reply to a notification.
  return TRUE;
}
