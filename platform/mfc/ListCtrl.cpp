/*
 * Creates list view and header windows and packs the arguments of the longer list calls into the
 * structures that the control's messages expect. Item calls fill an LVITEMW and either hand it to
 * the pointer overloads in the class or send it directly with the row in wParam. The header object
 * is bound on demand to the handle the control reports.
 */
#include "platform/mfc/ListCtrl.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Registers the common control window classes, which must exist before a window of one can be
  // created.
  InitCommonControls();
  return CWnd::Create(WC_HEADERW, nullptr, style, rect, parent, id);
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_LISTVIEWW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem) {
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT | LVCF_FMT;
  info.pszText = const_cast<LPWSTR>(heading);
  info.fmt = format;
  // A negative width or sub-item leaves its mask bit clear, so the control ignores that field.
  if (width >= 0) {
    info.mask |= LVCF_WIDTH;
    info.cx = width;
  }
  if (subItem >= 0) {
    info.mask |= LVCF_SUBITEM;
    info.iSubItem = subItem;
  }
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

// The header window belongs to the list view, so m_header gives up the handle before it is
// destroyed itself.
CListCtrl::~CListCtrl() { m_header.Detach(); }

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (!header) return nullptr;
  // True on the first call and after the header window has changed; the old handle must go before
  // another is attached.
  if (m_header.m_hWnd != header) {
    m_header.Detach();
    if (!m_header.Attach(header)) return nullptr;
  }
  return &m_header;
}

int CListCtrl::InsertItem(int index, LPCWSTR text, int image) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  return InsertItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Longer texts are read in larger buffers until they fit.
  for (int size = 256;; size *= 4) {
    CString text;
    LVITEMW item{};
    item.iSubItem = subItem;
    item.cchTextMax = size;
    item.pszText = text.GetBuffer(size);
    int length = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    text.ReleaseBuffer(length);
    // A length of size - 1 may mean a cut text, so 255 characters in the first buffer of 256 cause
    // a second read with 1024. Growth ends at 1048576, where the text is returned even if it was
    // cut.
    if (length < size - 1 || size >= (1 << 20)) return text;
  }
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // A result of 0 means either a failed read or a stored 0.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  item.lParam = static_cast<LPARAM>(data);
  return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  int index = HitTest(&info);
  if (flags) *flags = info.flags;
  return index;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!rect) return FALSE;
  // The message reads the wanted part of the item from left, then overwrites the rectangle with
  // the answer.
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, RECT& rect) const {
  // Both fields are inputs here: top names the sub-item and left the part of it to measure.
  rect.top = subItem;
  rect.left = code;
  return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
}

HIMAGELIST CListCtrl::SetImageList(CImageList* list, int which) {
  return reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
}
