/*
 * Joins a header control and a tree list into one view and keeps their columns in line. Widths go
 * down: a divider moved in the header arrives in OnNotify and is passed to the list. The offset
 * comes back up: the list posts it when it updates its horizontal bar, and OnAppMessage shifts the
 * header left by that much from m_headerLeft. Create has to make both children before SetColumns
 * fills them.
 */
#include "windows/TreeListView.h"

#include "foundation/AppNotify.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"

IMPLEMENT_DYNAMIC(CTreeListView, CView)

BEGIN_MESSAGE_MAP(CTreeListView, CView)
  ON_WM_SIZE()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

namespace {
constexpr int kHeaderHeight = 20;
}  // namespace

CTreeListView::CTreeListView() = default;

CTreeListView::~CTreeListView() {
  // The font goes first, then the header and the list, then the view.
  m_headerFont.DeleteObject();
  if (HWND hwnd = m_header.Detach()) ::DestroyWindow(hwnd);
}

BOOL CTreeListView::Create(CWnd* parent, const RECT& rect, UINT id) {
  LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  if (!CWnd::Create(cls, u"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
  // The font is not set on the header window; OnNotify selects it as each item is drawn.
  m_headerFont.CreateFont(15, 0, 0, 0, 0, FALSE, TRUE, FALSE, 1, 8, 0, 5, 2, u"Meiryo UI");
  const CRect band(0, 0, rect.right, kHeaderHeight);
  m_header.Create(WS_CHILD | HDS_BUTTONS | HDS_HOTTRACK | HDS_FULLDRAG, band, this, 1);
  m_treeList.Create(this, band, 2);
  CStrArray names;
  names.SplitCommas(u"tree_area,list 1,list 2,list 3");
  CIntArray widths;
  widths.ParseList(u"100,100,100,100");
  SetColumns(names, widths);
  CRect header;
  m_header.GetWindowRect(&header);
  ScreenToClient(&header);
  // Taken before any scrolling, in the view's client coordinates, as OnAppMessage subtracts
  // offsets from it.
  m_headerLeft = header.left;
  m_header.ShowWindow(SW_SHOW);
  m_treeList.ShowWindow(SW_SHOW);
  // The header and the list take the view's size now, not only at its next change.
  CRect client;
  GetClientRect(&client);
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  return TRUE;
}

void CTreeListView::SetColumns(const CStrArray& names, const CIntArray& widths) {
  for (int i = m_header.GetItemCount() - 1; i >= 0; --i) m_header.DeleteItem(i);
  for (INT_PTR i = 0; i < names.GetSize() && i < widths.GetSize(); ++i) {
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_ORDER;
    item.cxy = widths[i];
    CString name = names[i];
    item.pszText = const_cast<LPWSTR>(name.GetString());
    item.iOrder = static_cast<int>(i);
    m_header.InsertItem(static_cast<int>(i), &item);
  }
  SetColumnWidths(widths);
}

void CTreeListView::SetColumnWidths(const CIntArray& widths) {
  if (widths.GetSize() < 1) return;
  m_treeList.m_columnWidths.RemoveAll();
  m_treeList.m_treeArea.Assign(0, 0, widths[0], 100);
  CIntArray rest;
  for (INT_PTR i = 1; i < widths.GetSize(); ++i) rest.Add(widths[i]);
  m_treeList.SetColumnWidths(rest);
}

void CTreeListView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (!m_header.GetSafeHwnd() || !m_treeList.GetSafeHwnd()) return;
  // Puts the header back at 0 even when the list is scrolled; if the list's size changes below,
  // its OnSize posts the offset and the header is shifted again.
  m_header.MoveWindow(0, 0, cx, kHeaderHeight, TRUE);
  m_treeList.MoveWindow(0, kHeaderHeight, cx, cy - kHeaderHeight, TRUE);
}

BOOL CTreeListView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && m_header.GetSafeHwnd() && hdr->hwndFrom == m_header.GetSafeHwnd()) {
    if (hdr->code == HDN_TRACKW || hdr->code == HDN_ITEMCHANGINGW) {
      auto* header = reinterpret_cast<NMHEADERW*>(lParam);
      // The new width is read from the notification because HDN_ITEMCHANGING comes before the
      // header has taken it. Changes of other item fields are passed over.
      if (header->pitem && (header->pitem->mask & HDI_WIDTH)) m_treeList.SetColumnWidth(header->iItem, header->pitem->cxy);
      *result = 0;
      return TRUE;
    }
    if (hdr->code == NM_CUSTOMDRAW) {
      auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
      *result = 0;
      // Asking here for item notifications is what brings the CDDS_ITEMPREPAINT stage below, where
      // the font is selected.
      if (draw->dwDrawStage == CDDS_PREPAINT) *result = CDRF_NOTIFYITEMDRAW;
      else if (draw->dwDrawStage == CDDS_ITEMPREPAINT) {
        ::SelectObject(draw->hdc, m_headerFont.GetSafeHandle());
        *result = CDRF_NEWFONT;
      }
      return TRUE;
    }
  }
  return CView::OnNotify(wParam, lParam, result);
}

LRESULT CTreeListView::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != APN_TREELIST_NOTIFY || !m_header.GetSafeHwnd()) return 0;
  CRect header;
  m_header.GetWindowRect(&header);
  ScreenToClient(&header);
  CRect client;
  GetClientRect(&client);
  CRect moved = header;
  moved.left = m_headerLeft - static_cast<int>(lParam);
  // The right edge stays at the client's, so the header widens as it moves: with m_headerLeft 0,
  // offset 50 in a view 300 wide gives left -50 and width 350.
  moved.right = client.right;
  // The list tells its offset at every update of its bar; a header already in place is left
  // alone, so that its repainting does not start another round.
  if (moved != header) m_header.MoveWindow(&moved, TRUE);
  return 0;
}
