#pragma once
// The tree view's items and state, and what its two files share: Controls_TreeView.cpp (the
// items, geometry, painting, label editing, keyboard and mouse) and
// Controls_TreeView_Messages.cpp (the window procedure). Private to the control.
//
// Threads: a tree's state is touched only by the thread that owns its window.
#include <set>
#include <string>
#include <vector>

#include "platform/win/CommCtrlInternal.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

struct TreeItemObject {
  TreeItemObject* parent = nullptr;
  std::vector<TreeItemObject*> children;
  std::u16string text;
  bool textCallback = false;
  LPARAM lParam = 0;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  int cChildren = 0;  // 1: shows a button even without children (I_CHILDRENCALLBACK aside)
};

namespace controls::treeview {

constexpr char16_t kTreeState[] = u"QvTreeState";
constexpr UINT_PTR kEditTimer = 0x52;
constexpr int kDragThreshold = 4;

struct TreeState {
  TreeItemObject root;
  std::set<HTREEITEM> items;  // every live item
  HTREEITEM caret = nullptr;
  HTREEITEM dropHilite = nullptr;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  int top = 0;  // first visible row shown
  int indent = 19;
  int itemHeight = 0;
  bool focused = false;
  HTREEITEM pressItem = nullptr;
  POINT pressAt{};
  bool pressWasCaret = false;
  bool barDrag = false;
  int barGrab = 0;
  HWND edit = nullptr;
  HTREEITEM editItem = nullptr;
  HWND tooltip = nullptr;     // made for TVS_INFOTIP
  HTREEITEM tipItem = nullptr;
};

inline TreeState* StateOf(HWND hwnd) { return static_cast<TreeState*>(GetPropW(hwnd, kTreeState)); }
inline DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
inline bool Valid(const TreeState& s, HTREEITEM item) { return item && s.items.count(item) != 0; }
inline bool Expanded(HTREEITEM item) { return (item->state & TVIS_EXPANDED) != 0; }
inline bool HasChildren(HTREEITEM item) { return !item->children.empty() || item->cChildren > 0; }

// Where the parts of an item at visible row `row` lie.
struct ItemGeometry {
  RECT row, button, image, label;
};

inline void InvalidateAll(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// ---- rows and geometry ----

// The items a reader sees, top to bottom: the roots, and the children of expanded items.
std::vector<HTREEITEM> VisibleItems(TreeState& s);
// An item's row among the visible items; -1 when it is hidden.
int RowOf(TreeState& s, HTREEITEM item);
int ItemHeight(HWND hwnd, const TreeState& s);
// The rows' area, left of the scroll bar when `withBar` and one shows.
RECT Area(HWND hwnd, bool withBar, TreeState& s);
int PageOf(HWND hwnd, TreeState& s);
int MaxTop(HWND hwnd, TreeState& s);
ItemGeometry GeometryOf(HWND hwnd, TreeState& s, HTREEITEM item, int row);
HTREEITEM HitTest(HWND hwnd, TreeState& s, POINT p, UINT* flags);
bool SetTop(HWND hwnd, TreeState& s, int top);
void EnsureVisible(HWND hwnd, TreeState& s, HTREEITEM item);

// ---- items ----

// An item's text: kept, or asked of the parent.
std::u16string ItemText(HWND hwnd, HTREEITEM item);
// An item as the notifications describe it.
TVITEMW Describe(HTREEITEM item);
// Expands or collapses, asking the parent first; answers whether the item changed.
bool Expand(HWND hwnd, TreeState& s, HTREEITEM item, UINT code);
// Moves the caret, asking the parent first; a null item clears the selection.
bool Select(HWND hwnd, TreeState& s, HTREEITEM item, UINT cause);
HTREEITEM Insert(HWND hwnd, TreeState& s, const TVINSERTSTRUCTW& in);
BOOL Delete(HWND hwnd, TreeState& s, HTREEITEM item);
HTREEITEM Next(HWND hwnd, TreeState& s, HTREEITEM item, UINT code);

// ---- painting, label editing, keyboard and mouse ----

void Paint(HWND hwnd, TreeState& s);
void BeginEdit(HWND hwnd, TreeState& s, HTREEITEM item);
void EndEdit(HWND hwnd, TreeState& s, bool keep);
void KeyDown(HWND hwnd, TreeState& s, WPARAM key);
void UpdateTip(HWND hwnd, TreeState& s, POINT p);
void ButtonDown(HWND hwnd, TreeState& s, POINT p, bool twice);
// What the state holds beyond itself, freed with the window.
void FreeHeld(HWND hwnd, TreeState& s);

}  // namespace controls::treeview
