/*
 * Lays out, paints and scrolls a tree of rows and hands them mouse presses. Scroll positions are
 * kept as shares of the content size, and pixel offsets are worked out from them. RecalcLayout
 * turns row heights and column widths into the content size, the shown rows' tops and the band of
 * rows to draw; painting, scrolling, sizing and mouse handling use what the last layout left.
 * Adding rows or storing widths changes no layout by itself: a paint or SetColumnWidth has to
 * follow.
 */
#include "windows/TreeList.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "text/StrArray.h"

IMPLEMENT_DYNCREATE(CTreeList, CWnd)

BEGIN_MESSAGE_MAP(CTreeList, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace {
constexpr int kLine = 30;
}  // namespace

CTreeList::CTreeList() {
  m_treeArea.Assign(0, 0, 100, 100);
  SetColors();
}

CTreeList::~CTreeList() {
  // Rows point back at the control: they go while it still stands.
  m_rows.clear();
  // Detach unhooks the object from its handle first, so that the messages sent while the window is
  // destroyed no longer reach an object that is half gone.
  if (HWND hwnd = Detach()) ::DestroyWindow(hwnd);
}

void CTreeList::SetColors() {
  m_background.SetARGB(0xFFFFFFFF);
  m_columnShift = -2;
  m_rowShift = -2;
  m_shading = 1;
  m_columnAlpha = 100;
  m_background.ShiftLightness(m_gridColour, -10);
}

BOOL CTreeList::Create(CWnd* parent, const RECT& rect, UINT id) {
  LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                    static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  return CWnd::Create(cls, u"TreeList", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, rect,
                      parent, id);
}

CTLRow* CTreeList::AddRow(CTLRow* parent, LPCWSTR text, const CStrArray& cells, BOOL asChild) {
  CTLRow* row = nullptr;
  if (!parent) {
    // Without a parent asChild plays no part: the row goes to the end of the flat list, behind the
    // last tree's descendants, which keeps the display order.
    m_rows.push_back(std::make_unique<CTLRow>(this));
    row = m_rows.back().get();
  } else {
    row = asChild ? parent->AddChild() : parent->AddSiblingAfter();
  }
  if (!row) return nullptr;
  row->m_treeCell.SetText(text);
  row->m_cells.SetCells(cells);
  return row;
}

void CTreeList::DeleteFirstRow() {
  if (!m_rows.empty()) m_rows.front()->Delete();
}

void CTreeList::SetColumnWidths(const CIntArray& widths) { m_columnWidths = widths; }

void CTreeList::SetColumnWidth(int index, int width) {
  // The content keeps its offset in pixels (as far as its new width allows), which the header
  // above is moved by: kept as a share of the width, it would slide under the header while a
  // divider is dragged.
  const int offset = HorizontalOffset();
  if (index == 0)
    m_treeArea.right = m_treeArea.left + width;
  else if (index > 0 && index <= m_columnWidths.GetSize())
    m_columnWidths[index - 1] = width;
  RecalcLayout();
  if (m_contentWidth > 0) {
    // The share is worked out again from the offset read before the layout: in a client 300 wide,
    // at offset 50, content growing from 400 to 500 takes the position from 0.125 to 0.1, still 50
    // pixels.
    const int kept = std::clamp(offset, 0, std::max(0, m_contentWidth - m_clientRect.Width()));
    m_hPos = static_cast<double>(kept) / m_contentWidth;
  }
  UpdateHScrollBar();
  RedrawNow();
}

void CTreeList::RedrawNow() {
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

int CTreeList::TextHeight(const CString& text) {
  if (!GetSafeHwnd()) return 0;
  std::u16string key(text.GetString());
  if (const auto found = m_textHeights.find(key); found != m_textHeights.end()) return found->second;
  if (m_textHeights.size() >= kMeasuredTexts) m_textHeights.clear();
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return 0;
  int height = 0;
  {
    // The inner block ends the Graphics object before its DC is released below.
    Gdiplus::Graphics g(dc);
    height = CMyRect().TextHeight(&g, text, CTLRow::kFont, CTLRow::kFontSize);
  }
  ::ReleaseDC(m_hWnd, dc);
  m_textHeights.emplace(std::move(key), height);
  return height;
}

void CTreeList::RecalcLayout() {
  if (GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_clientRect = client;
  }
  if (m_rows.empty()) return;
  m_contentHeight = m_rows.ShownHeight();
  m_vPage = m_contentHeight ? std::min(1.0, static_cast<double>(m_clientRect.Height()) / m_contentHeight) : 1;
  m_contentWidth = TreeColumnWidth();
  for (INT_PTR i = 0; i < m_columnWidths.GetSize(); ++i) m_contentWidth += m_columnWidths[i];
  m_hPage = m_contentWidth ? std::min(1.0, static_cast<double>(m_clientRect.Width()) / m_contentWidth) : 1;
  // The visible band [a, b] of the content.
  const int a = VerticalOffset();
  // With three shown rows of 30 pixels, a client 45 high and position 0.5, a is 45 and b is 90.
  // The rows' bottoms are 30, 60 and 90, so row 1 is the first to reach a and row 2 the first to
  // reach b.
  const int b = static_cast<int>((m_vPos + m_vPage) * m_contentHeight);
  const int last = static_cast<int>(m_rows.size()) - 1;
  int sum = 0, first = -1, end = -1;
  for (int i = 0; i <= last; ++i) {
    CTLRow& row = *m_rows[static_cast<size_t>(i)];
    if (row.IsHidden()) continue;
    row.m_top = sum;
    sum += row.m_height;
    if (first < 0 && sum >= a) first = i;
    if (end < 0 && sum >= b) end = i;
  }
  // When no row's bottom reaches a bound, as when position and page add up to more than 1, the
  // last row stands in.
  m_firstDrawn = first < 0 ? std::max(last, 0) : first;
  m_lastDrawn = end < 0 ? std::max(last, 0) : end;
  const int h = HorizontalOffset();
  const int treeRight = m_clientRect.left + TreeColumnWidth();
  m_treeColumnRect = {m_clientRect.left - h, m_clientRect.top, treeRight - h, m_clientRect.bottom};
  m_listAreaRect = {treeRight - h, m_clientRect.top, m_clientRect.right - h, m_clientRect.bottom};
  int shown = 0;
  for (CTLRowPtr& row : m_rows) row->m_shownIndex = row->IsHidden() ? -1 : shown++;
}

void CTreeList::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RecalcLayout();
  const int w = std::max(1, m_clientRect.Width()), h = std::max(1, m_clientRect.Height());
  HDC memory = ::CreateCompatibleDC(dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  {
    // The block ends the Graphics object before the copy, so that GDI+ has finished with the
    // memory DC and its drawing is in the bitmap.
    Gdiplus::Graphics g(memory);
    Gdiplus::ARGB background = 0;
    m_background.ToARGB(background);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(background)};
    g.FillRectangle(&brush, m_clientRect.ToRect());
    // With no rows RecalcLayout returns early and the band keeps its earlier values, hence the
    // tests against the list itself.
    for (int i = m_firstDrawn; !m_rows.empty() && i <= m_lastDrawn && i < static_cast<int>(m_rows.size()); ++i) {
      CTLRow& row = *m_rows[static_cast<size_t>(i)];
      if (!row.IsHidden()) row.Draw(&g);
    }
  }
  ::BitBlt(dc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

void CTreeList::ScrollBy(double& position, int contentSize, int d) {
  if (contentSize == 0) return;
  // Goes through whole pixels: content 800 at position 0.5 with d 30 gives 400 + 30 = 430, stored
  // as 0.5375. Zero content has returned already, as it cannot be divided by.
  const int p = std::clamp(static_cast<int>(contentSize * position) + d, 0, contentSize);
  position = static_cast<double>(p) / contentSize;
}

void CTreeList::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  bool moved = true;
  switch (code) {
    case SB_LINEUP: ScrollBy(m_vPos, m_contentHeight, -kLine); break;
    case SB_LINEDOWN: ScrollBy(m_vPos, m_contentHeight, kLine); break;
    case SB_PAGEUP: ScrollBy(m_vPos, m_contentHeight, -m_clientRect.Height()); break;
    case SB_PAGEDOWN: ScrollBy(m_vPos, m_contentHeight, m_clientRect.Height()); break;
    case SB_TOP: m_vPos = 0; break;
    // Leaves the last page in view: content 800 in a client 200 high has a page of 0.25, so the
    // position is 0.75 and the offset 600.
    case SB_BOTTOM: m_vPos = std::max(0.0, 1 - m_vPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The bar's range is the content in pixels, so the thumb's position is an offset and is
      // divided back into a share.
      if (m_contentHeight) m_vPos = static_cast<double>(static_cast<int>(pos)) / m_contentHeight;
      break;
    default: moved = false;
  }
  if (moved) UpdateVScrollBar();
  RedrawNow();
}

// Works like OnVScroll, but updating this bar also posts the new offset to the parent.
void CTreeList::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  bool moved = true;
  switch (code) {
    case SB_LINELEFT: ScrollBy(m_hPos, m_contentWidth, -kLine); break;
    case SB_LINERIGHT: ScrollBy(m_hPos, m_contentWidth, kLine); break;
    case SB_PAGELEFT: ScrollBy(m_hPos, m_contentWidth, -m_clientRect.Width()); break;
    case SB_PAGERIGHT: ScrollBy(m_hPos, m_contentWidth, m_clientRect.Width()); break;
    case SB_LEFT: m_hPos = 0; break;
    case SB_RIGHT: m_hPos = std::max(0.0, 1 - m_hPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if (m_contentWidth) m_hPos = static_cast<double>(static_cast<int>(pos)) / m_contentWidth;
      break;
    default: moved = false;
  }
  if (moved) UpdateHScrollBar();
  RedrawNow();
}

void CTreeList::UpdateScrollBars() {
  UpdateVScrollBar();
  UpdateHScrollBar();
}

void CTreeList::UpdateVScrollBar() {
  if (!GetSafeHwnd()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMax = std::max(0, m_contentHeight);
  info.nPage = static_cast<UINT>(std::max(0, m_clientRect.Height()));
  info.nPos = VerticalOffset();
  ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CTreeList::UpdateHScrollBar() {
  if (!GetSafeHwnd()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMax = std::max(0, m_contentWidth);
  info.nPage = static_cast<UINT>(std::max(0, m_clientRect.Width()));
  info.nPos = HorizontalOffset();
  ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
  // Posted, not sent: the parent acts on the offset after the current handler is done. An
  // unchanged offset is posted too.
  if (CWnd* parent = GetParent())
    ::PostMessageW(parent->GetSafeHwnd(), WM_APP_NOTIFY, APN_TREELIST_NOTIFY, HorizontalOffset());
}

void CTreeList::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Setting the bars can show or hide them, which sizes the window again: only a new size
  // asks for new bars.
  if (m_clientRect.Width() == cx && m_clientRect.Height() == cy) return;
  m_clientRect.Assign(0, 0, cx, cy);
  if (m_contentWidth != 0) {
    // A client that grows past the end of the content would show a gap, so the position is pulled
    // back: content 400 at offset 200 has 200 pixels left, and in a client 250 wide the position
    // becomes 150 / 400 = 0.375.
    if (cx < m_contentWidth && cx > (1 - m_hPos) * m_contentWidth)
      m_hPos = static_cast<double>(m_contentWidth - cx) / m_contentWidth;
    if (cx >= m_contentWidth) m_hPos = 0;
    if (m_contentHeight != 0) {
      if (cy < m_contentHeight && cy > (1 - m_vPos) * m_contentHeight)
        m_vPos = static_cast<double>(m_contentHeight - cy) / m_contentHeight;
      if (cy >= m_contentHeight) m_vPos = 0;
    }
  }
  UpdateScrollBars();
}

BOOL CTreeList::PreTranslateMessage(MSG* msg) {
  // The range holds press, release and double-click of the left and right buttons, and press and
  // release of the middle one. The message is not consumed: it still goes to the base class.
  if (msg->hwnd == m_hWnd && msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONUP) {
    CMyAreaMsg record{msg->hwnd, msg->message, msg->wParam, msg->lParam, 0};
    // A toggle changes the layout: the band is taken as it stood when the press came.
    std::vector<CTLRow*> band;
    for (int i = m_firstDrawn; i <= m_lastDrawn && i < static_cast<int>(m_rows.size()); ++i)
      if (!m_rows[static_cast<size_t>(i)]->IsHidden()) band.push_back(m_rows[static_cast<size_t>(i)].get());
    // Tested again, since a row earlier in the band may just have collapsed and hidden this one.
    for (CTLRow* row : band)
      if (!row->IsHidden()) row->HandleMouse(1, 1, &record);
  }
  return CWnd::PreTranslateMessage(msg);
}
