/*
 * Wraps the tree view's structure-based messages in calls that take plain arguments. Each helper
 * fills an item structure whose mask names the fields in use, then passes it to the control
 * through GetItem, SetItem or InsertItem. The items live in the control, so Create must succeed
 * before the rest is used.
 */
#include "platform/mfc/TreeCtrl.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Registers the common control classes, without which the window class name would be unknown.
  InitCommonControls();
  return CWnd::Create(WC_TREEVIEWW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW* insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.itemex.mask = TVIF_TEXT;
  insert.itemex.pszText = const_cast<LPWSTR>(text);
  return InsertItem(&insert);
}

// A failed query counts as having no children.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEMW info{};
  info.mask = TVIF_CHILDREN | TVIF_HANDLE;
  info.hItem = item;
  return GetItem(&info) && info.cChildren != 0;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  // A text that fills the buffer may have been cut, so the size grows fourfold and the query is
  // repeated: 255 characters in a buffer of 256 lead to a second try with 1024. Growth stops at 1
  // << 20, where the text is returned as it is.
  for (int size = 256;; size *= 4) {
    CString text;
    TVITEMW info{};
    info.mask = TVIF_TEXT | TVIF_HANDLE;
    info.hItem = item;
    info.cchTextMax = size;
    info.pszText = text.GetBuffer(size);
    // An empty start makes a failed query give empty text rather than leftover buffer content.
    info.pszText[0] = 0;
    GetItem(&info);
    text.ReleaseBuffer(-1);
    if (text.GetLength() < size - 1 || size >= (1 << 20)) return text;
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
  TVITEMW info{};
  info.mask = TVIF_TEXT | TVIF_HANDLE;
  info.hItem = item;
  info.pszText = const_cast<LPWSTR>(text);
  return SetItem(&info);
}

// Answers 0 on failure as well, so a stored 0 cannot be told from a missing item.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW info{};
  info.mask = TVIF_PARAM | TVIF_HANDLE;
  info.hItem = item;
  return GetItem(&info) ? static_cast<DWORD_PTR>(info.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEMW info{};
  info.mask = TVIF_PARAM | TVIF_HANDLE;
  info.hItem = item;
  info.lParam = static_cast<LPARAM>(data);
  return SetItem(&info);
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  auto item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (flags) *flags = info.flags;
  return item;
}

// The message reads the item handle from the start of the rectangle and then overwrites it with
// the result, so the rectangle's old content is lost. FALSE means the item is not visible.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}

// A null `list` takes the control's current list away.
HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int which) {
  return reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr)));
}
