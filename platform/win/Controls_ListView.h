#pragma once
// The list view's state and what its files share: Controls_ListView.cpp (geometry, item data,
// selection and scrolling), Controls_ListView_Paint.cpp, Controls_ListView_Items.cpp (items,
// columns, label editing and tips), Controls_ListView_Input.cpp (keyboard and mouse) and
// Controls_ListView_Messages.cpp (the window procedure). Private to the control.
//
// Threads: a list's state is touched only by the thread that owns its window.
#include <set>
#include <string>
#include <vector>

#include "platform/win/CommCtrlInternal.h"
#include "platform/win/Window.h"

namespace controls::listview {

constexpr char16_t kListViewState[] = u"QvListViewState";
constexpr UINT_PTR kEditTimer = 0x51;  // a click on the focused item starts editing after it
constexpr int kDragThreshold = 4;
constexpr int kCheckSize = 13;

struct Row {
  std::vector<std::u16string> texts;  // by sub-item; LPSTR_TEXTCALLBACKW kept as `callback`
  std::vector<bool> callback;
  int image = -1;
  LPARAM lParam = 0;
  UINT state = 0;
};

struct Column {
  int fmt = LVCFMT_LEFT;
  int width = 0;
  int subItem = 0;
};

struct ListViewState {
  std::vector<Row> rows;            // not used by owner-data lists
  int ownerCount = 0;               // the item count of an owner-data list
  std::set<int> ownerSelected;      // an owner-data list's selection
  std::vector<UINT> ownerChecks;    // its check-box states, kept only when set (index, image)
  std::vector<Column> columns;
  HWND header = nullptr;
  HWND tooltip = nullptr;
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  // The line height of the list's font, measured at the first row asked for after the font was
  // set (0 until then): every row's rectangle and every scroll asks it.
  mutable int textHeight = 0;
  DWORD exStyle = 0;
  int top = 0;       // first row shown
  int scrollX = 0;   // pixels scrolled to the right
  int focus = -1;
  int mark = -1;     // where shift-extended selections start
  int hot = -1;
  bool focused = false;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
  // The mouse: pressed on an item, where, whether it was already the focused selected item.
  int pressItem = -1;
  POINT pressAt{};
  bool pressWasFocus = false;
  bool barDrag = false;
  bool barHorizontal = false;  // the bar being dragged is the horizontal one
  int barGrab = 0;
  // Label editing.
  HWND edit = nullptr;
  int editItem = -1;
  int tipItem = -1;
  DWORD hoverTime = 0;
};

inline ListViewState* StateOf(HWND hwnd) { return static_cast<ListViewState*>(GetPropW(hwnd, kListViewState)); }
inline DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
inline bool OwnerData(HWND hwnd) { return (Style(hwnd) & LVS_OWNERDATA) != 0; }
inline bool Report(HWND hwnd) { return (Style(hwnd) & LVS_TYPEMASK) == LVS_REPORT; }
inline int Count(HWND hwnd, const ListViewState& s) { return OwnerData(hwnd) ? s.ownerCount : static_cast<int>(s.rows.size()); }
inline bool ValidItem(HWND hwnd, const ListViewState& s, int i) { return i >= 0 && i < Count(hwnd, s); }

// ---- geometry (Controls_ListView.cpp) ----

int RowHeight(HWND hwnd, const ListViewState& s);
// The rows' area: the client below the header, left of the vertical scroll bar and above the
// horizontal one when they show (withBar false: the whole client below the header).
RECT RowsArea(HWND hwnd, const ListViewState& s, bool withBar = true);
// The rows a page shows.
int PageOf(HWND hwnd, const ListViewState& s);
// The vertical bar shows when the rows are taller than the area, the horizontal one (report
// view) when the columns are wider.
bool HasBar(HWND hwnd, const ListViewState& s);
bool HasHorizontalBar(HWND hwnd, const ListViewState& s);
ScrollBarGeometry VerticalBarOf(HWND hwnd, const ListViewState& s);
ScrollBarGeometry HorizontalBarOf(HWND hwnd, const ListViewState& s);
// The pixels scrolled to the right for the horizontal thumb dragged to `x`, grabbed `grab`
// pixels right of its left edge.
int ScrollXFromThumb(HWND hwnd, const ListViewState& s, int x, int grab);
int MaxTop(HWND hwnd, const ListViewState& s);
int TotalWidth(const ListViewState& s);
// The columns in the order the header shows them.
std::vector<int> ColumnOrder(const ListViewState& s);
RECT RowRect(HWND hwnd, const ListViewState& s, int item);
// A sub-item's cell in a row; in views without columns, the whole row.
RECT CellRect(HWND hwnd, const ListViewState& s, int item, int column);
int SmallImageWidth(const ListViewState& s);
// The parts of the first cell: check box, icon and label.
RECT StateIconRect(HWND hwnd, const ListViewState& s, int item);
RECT IconRect(HWND hwnd, const ListViewState& s, int item);
RECT LabelRect(HWND hwnd, const ListViewState& s, int item);
// What lies at a point: the item, the part of it, and the column.
int HitTest(HWND hwnd, const ListViewState& s, POINT p, UINT* flags, int* subItem);

// ---- item data, the same for kept and owner-data items (Controls_ListView.cpp) ----

UINT StateOfItem(HWND hwnd, const ListViewState& s, int item);
// The text of a cell: kept, or asked of the parent (owner data and callback texts).
std::u16string CellText(HWND hwnd, const ListViewState& s, int item, int subItem);
int ImageOf(HWND hwnd, const ListViewState& s, int item);
UINT CheckOf(HWND hwnd, const ListViewState& s, int item);
LPARAM ParamOf(HWND hwnd, const ListViewState& s, int item);
void InvalidateItem(HWND hwnd, const ListViewState& s, int item);
// Changes the states in `mask` of one item to `state`, asking the parent first and telling it
// after; answers whether anything changed.
bool ChangeState(HWND hwnd, ListViewState& s, int item, UINT state, UINT mask);
std::vector<int> SelectedItems(HWND hwnd, const ListViewState& s);
void ClearSelection(HWND hwnd, ListViewState& s, int except = -1);
// Selects `item` alone (or the range from the mark with shift) and gives it the focus.
void SelectByUser(HWND hwnd, ListViewState& s, int item, bool shift, bool control);
bool SetTop(HWND hwnd, ListViewState& s, int top);
void SetScrollX(HWND hwnd, ListViewState& s, int x);
void EnsureVisible(HWND hwnd, ListViewState& s, int item);
// NM_CLICK, NM_DBLCLK, NM_RCLICK and LVN_ITEMACTIVATE, with the item, column and point.
LRESULT NotifyItem(HWND hwnd, ListViewState& s, UINT code, int item, int subItem, POINT at);

// ---- painting (Controls_ListView_Paint.cpp) ----

void Paint(HWND hwnd, ListViewState& s);

// ---- items, columns, label editing and tips (Controls_ListView_Items.cpp) ----

void CopyText(const std::u16string& text, LPWSTR out, int size);
BOOL SetItem(HWND hwnd, ListViewState& s, const LVITEMW& in);
BOOL GetItem(HWND hwnd, ListViewState& s, LVITEMW& out);
int InsertItem(HWND hwnd, ListViewState& s, const LVITEMW& in);
BOOL DeleteItem(HWND hwnd, ListViewState& s, int item);
BOOL DeleteAll(HWND hwnd, ListViewState& s);
int NextItem(HWND hwnd, const ListViewState& s, int start, UINT flags);
void BeginEdit(HWND hwnd, ListViewState& s, int item);
void EndEdit(HWND hwnd, ListViewState& s, bool keep);
// Tips for labels that do not fit, and info tips.
void UpdateTip(HWND hwnd, ListViewState& s, POINT p);
void MakeTooltip(HWND hwnd, ListViewState& s);
void LayoutHeader(HWND hwnd, ListViewState& s);
int InsertColumn(HWND hwnd, ListViewState& s, int at, const LVCOLUMNW& in);
BOOL SetColumnWidth(HWND hwnd, ListViewState& s, int column, int width);

// ---- keyboard and mouse (Controls_ListView_Input.cpp) ----

void KeyDown(HWND hwnd, ListViewState& s, WPARAM key);
void ButtonDown(HWND hwnd, ListViewState& s, POINT p, bool twice);
void ButtonUp(HWND hwnd, ListViewState& s, POINT p);
void MouseMove(HWND hwnd, ListViewState& s, POINT p, WPARAM buttons);

}  // namespace controls::listview
