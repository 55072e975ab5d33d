/*
 * Wraps the list view and its header as window objects whose short methods cast their arguments
 * into one SendMessage call and cast the answer back. Rows, columns and texts live in the control,
 * so the objects hold no copy that could go stale. The one thing a list object keeps is its header
 * object, which GetHeaderCtrl binds to the control's own header window. Results are the control's
 * own: usually -1 for a failed index and FALSE for a failed action.
 */
#pragma once
// The class library's list view and header objects: every call is a message to the control,
// so that an object that handles the messages itself sees each change before the control.
#include "platform/mfc/ImageList.h"
#include "platform/mfc/Point.h"
#include "platform/mfc/String.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommCtrl.h"

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
  // Answers the index of the new item, or -1 on failure. The mask in item tells which of its
  // fields count.
  int InsertItem(int index, HDITEMW* item) { return static_cast<int>(SendMessage(HDM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index))); }
  // The caller sets the mask first, and for text also supplies the buffer and its size.
  BOOL GetItem(int index, HDITEMW* item) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(int index, HDITEMW* item) { return static_cast<BOOL>(SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))); }
  BOOL GetItemRect(int index, LPRECT rect) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect))); }
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  ~CListCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns.
  int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
  int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
  // The width travels in the low 16 bits of lParam, so -1 is sent as 0xFFFF.
  BOOL SetColumnWidth(int column, int width) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0))); }
  // The list's own header, through an object the list keeps.
  CHeaderCtrl* GetHeaderCtrl() const;

  // Items.
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  // For a list with LVS_OWNERDATA this sets the number of rows; for others it only reserves room
  // and adds no items.
  BOOL SetItemCount(int count) { return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count))); }
  // Answers the index the item really got, which can differ from the requested one in a sorted
  // list. Use the answer for later calls on the row.
  int InsertItem(const LVITEMW* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  // A negative image inserts the item without image information.
  int InsertItem(int index, LPCWSTR text, int image = -1);
  // Later rows move up by one, so a loop that deletes several rows by index should run from the
  // last to the first.
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  // The row and column are taken from iItem and iSubItem, and only fields named in the mask are
  // filled.
  BOOL GetItem(LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(const LVITEMW* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
  CString GetItemText(int index, int subItem) const;
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask)); }
  // Only bits set in mask change. An index of -1 applies the change to all items.
  BOOL SetItemState(int index, UINT state, UINT mask);
  // Bits 12 to 15 hold the state image index: 1 is an empty box and 2 a checked one. A state of
  // 0x2000 shifted by 12 gives 2, so it counts as checked; a row without a box gives 0 and counts
  // as unchecked.
  BOOL GetCheck(int index) const { return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2; }
  BOOL SetCheck(int index, BOOL check = TRUE) { return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK); }
  // The search starts after index, so -1 begins with the first item; -1 is also the answer when
  // nothing matches.
  int GetNextItem(int index, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(index), flags)); }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
  // The callback receives the lParam values of two items, not their indexes, and data as its third
  // argument. Items therefore need useful item data before sorting.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) { return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare))); }
  // The search excludes start itself, and -1 searches from the beginning.
  int FindItem(LVFINDINFOW* find, int start = -1) const { return static_cast<int>(SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find))); }

  // Places and scrolling.
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  // The caller sets pt in client coordinates; the control fills in the flags and the item, and
  // answers -1 when no item is hit.
  int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
  int SubItemHitTest(LVHITTESTINFO* info) { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info))); }
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int code, RECT& rect) const;
  BOOL GetItemPosition(int index, LPPOINT point) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(point))); }
  BOOL EnsureVisible(int index, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk)); }
  BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
  // Only marks the rows from first to last for repainting; they are drawn at the next WM_PAINT.
  BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last)); }
  BOOL Update(int index) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index))); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

  // Look.
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // The mask in wParam is 0, so style replaces the whole extended style. To add one bit, combine
  // it with GetExtendedStyle() first. Answers the previous style.
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
  // Answers the list used before.
  HIMAGELIST SetImageList(CImageList* list, int which);
  HIMAGELIST GetImageList(int which) const { return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which))); }
  HWND GetToolTips() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETTOOLTIPS)); }
  DWORD SetHoverTime(DWORD time) { return static_cast<DWORD>(SendMessage(LVM_SETHOVERTIME, 0, time)); }
  BOOL SetBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, color)); }
  BOOL SetTextColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, color)); }
  BOOL SetTextBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, color)); }

  // Label editing.
  HWND EditLabel(int index) { return reinterpret_cast<HWND>(SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(index))); }
  HWND GetEditControl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL)); }
  void CancelEditLabel() { SendMessage(LVM_CANCELEDITLABEL); }

 private:
  // Mutable because the const GetHeaderCtrl attaches it on demand. Pointers to it are valid only
  // as long as the list object.
  mutable CHeaderCtrl m_header;
};
