// The tree view ("SysTreeView32"): items under items, expanded and collapsed, one selected
// (the caret), with lines, buttons, images, in-place label editing and the TVN_*
// notifications. Handles are the items' addresses, checked against the tree's own set, so a
// deleted item's handle is refused rather than followed.
#include "platform/win/Controls_TreeView.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace controls::treeview {

namespace {

// Holds the items of a tree, lays them out as rows and turns keys, clicks and calls into changes
// that the parent is told about. A row is an index into the list VisibleItems builds from the
// expanded branches; s.top is the first row on screen, and painting, hit testing and scrolling all
// count in these rows. Selecting and expanding ask the parent first, and since its handler may
// delete items, handles are checked with Valid after such calls. Insert and DeleteTree keep the
// children lists and the set of live handles in step.
int Depth(HTREEITEM item) {
  int depth = 0;
  // Stops at the node that has no parent of its own, the hidden root, so a top-level item counts 0
  // and its child 1.
  for (HTREEITEM p = item->parent; p && p->parent; p = p->parent) ++depth;
  return depth;
}

// Parents come before their children and siblings keep their order; a collapsed item is listed but
// its branch is skipped.
void Flatten(HTREEITEM parent, std::vector<HTREEITEM>& out) {
  for (HTREEITEM child : parent->children) {
    out.push_back(child);
    if (Expanded(child)) Flatten(child, out);
  }
}

}  // namespace

// Visible means that every ancestor is expanded, not that the row is scrolled into view. The list
// is built anew on each call, so a copy held across an insert, delete or expand goes stale.
std::vector<HTREEITEM> VisibleItems(TreeState& s) {
  std::vector<HTREEITEM> out;
  Flatten(&s.root, out);
  return out;
}
int RowOf(TreeState& s, HTREEITEM item) {
  std::vector<HTREEITEM> rows = VisibleItems(s);
  auto it = std::find(rows.begin(), rows.end(), item);
  // -1 means the item lies in a collapsed branch or is not in the tree.
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// A height set in the state wins; otherwise a row fits the taller of font and icon. A font of 13
// gives 17, and with icons 16 high the row becomes 18.
int ItemHeight(HWND hwnd, const TreeState& s) {
  if (s.itemHeight > 0) return s.itemHeight;
  int height = FontHeight(hwnd) + 4;
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(s.images, &cx, &cy)) height = std::max(height, cy + 2);
  return height;
}

int PageOf(HWND hwnd, TreeState& s) {
  // Counts whole rows, and at least one even in a window too small for it, so paging always moves
  // and nothing divides by zero.
  RECT a = Area(hwnd, false, s);
  return std::max(1, (a.bottom - a.top) / ItemHeight(hwnd, s));
}

namespace {

bool HasBar(HWND hwnd, TreeState& s) {
  // Must ask for the area without the bar: asking with it would lead back here through Area and
  // not end.
  RECT a = Area(hwnd, false, s);
  return static_cast<int>(VisibleItems(s).size()) * ItemHeight(hwnd, s) > a.bottom - a.top;
}

}  // namespace

RECT Area(HWND hwnd, bool withBar, TreeState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int border = (Style(hwnd) & WS_BORDER) ? 1 : 0;
  RECT a{client.left + border, client.top + border, client.right - border, client.bottom - border};
  if (withBar && HasBar(hwnd, s)) a.right -= kScrollBarWidth;
  return a;
}
// The last top row that still fills the page: 30 rows at 10 to a page give 20. When everything
// fits it is 0.
int MaxTop(HWND hwnd, TreeState& s) { return std::max(0, static_cast<int>(VisibleItems(s).size()) - PageOf(hwnd, s)); }

// Computes a row's parts from left to right: button, image, label. The row need not be on screen;
// one above s.top gets coordinates above the area.
ItemGeometry GeometryOf(HWND hwnd, TreeState& s, HTREEITEM item, int row) {
  RECT a = Area(hwnd, true, s);
  const int h = ItemHeight(hwnd, s);
  const DWORD style = Style(hwnd);
  ItemGeometry g{};
  g.row = RECT{a.left, a.top + (row - s.top) * h, a.right, a.top + (row - s.top + 1) * h};
  int x = a.left + Depth(item) * s.indent;
  // Top-level items get a button column of their own with this style. With indent 19 and the area
  // starting at 0, an item at depth 1 has its button from 19 to 38, a 16-pixel image from 38 to 56
  // and its label from 57. Without the style, a top-level button column lies left of the area.
  if (style & TVS_LINESATROOT) x += s.indent;
  g.button = RECT{x - s.indent, g.row.top, x, g.row.bottom};
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(s.images, &cx, &cy)) {
    g.image = RECT{x, g.row.top, x + cx + 2, g.row.bottom};
    x += cx + 3;
  } else {
    g.image = RECT{x, g.row.top, x, g.row.bottom};
  }
  std::u16string text = item->text;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  g.label = RECT{x, g.row.top, x + size.cx + 6, g.row.bottom};
  return g;
}

std::u16string ItemText(HWND hwnd, HTREEITEM item) {
  if (!item->textCallback) return item->text;
  char16_t buffer[260] = {};
  NMTVDISPINFOW info{};
  info.item.mask = TVIF_TEXT;
  info.item.hItem = item;
  info.item.pszText = buffer;
  info.item.cchTextMax = 260;
  info.item.lParam = item->lParam;
  SendNotify(hwnd, TVN_GETDISPINFOW, &info.hdr);
  // The parent may write into the buffer or point pszText at a string of its own, so the pointer
  // is read back and copied. An answer that is null or the callback marker counts as empty.
  return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKW ? std::u16string(info.item.pszText) : u"";
}

// The text is left out on purpose of the mask; callers that need it add it. A null item gives an
// all-zero structure, which stands for no item in notifications.
TVITEMW Describe(HTREEITEM item) {
  TVITEMW out{};
  if (!item) return out;
  out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
  out.hItem = item;
  out.state = item->state;
  out.stateMask = 0xFFFF;
  out.lParam = item->lParam;
  return out;
}

// The one place where scrolling is clamped and repainted; callers may pass any row and learn from
// the result whether the view moved.
bool SetTop(HWND hwnd, TreeState& s, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, s));
  if (top == s.top) return false;
  s.top = top;
  InvalidateAll(hwnd);
  return true;
}

bool Expand(HWND hwnd, TreeState& s, HTREEITEM item, UINT code) {
  if (!Valid(s, item)) return false;
  // The low two bits hold the action; further flags in the code are ignored.
  UINT action = code & 3;
  if (action == TVE_TOGGLE) action = Expanded(item) ? TVE_COLLAPSE : TVE_EXPAND;
  // Asking for the state the item is already in does nothing and sends nothing.
  if ((action == TVE_EXPAND) == Expanded(item)) return false;
  if (action == TVE_EXPAND && !HasChildren(item)) return false;
  NMTREEVIEWW nm{};
  nm.action = action;
  nm.itemNew = Describe(item);
  // A nonzero answer forbids the change. The parent may also add or delete items in this call,
  // which is why the handle is checked again.
  if (SendNotify(hwnd, TVN_ITEMEXPANDINGW, &nm.hdr)) return false;
  if (!Valid(s, item)) return false;
  if (action == TVE_EXPAND)
    item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else
    item->state &= ~TVIS_EXPANDED;
  // A caret hidden inside a collapsed branch moves up to the branch.
  if (action == TVE_COLLAPSE && s.caret) {
    for (HTREEITEM p = s.caret->parent; p; p = p->parent)
      if (p == item) {
        s.caret->state &= ~TVIS_SELECTED;
        s.caret = item;
        item->state |= TVIS_SELECTED;
        break;
      }
  }
  // Described afresh so that the parent sees the state after the change.
  nm.itemNew = Describe(item);
  SendNotify(hwnd, TVN_ITEMEXPANDEDW, &nm.hdr);
  // Collapsing shortens the list, and the old top could otherwise lie beyond its end.
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  InvalidateAll(hwnd);
  return true;
}

// Moves the caret, with null meaning no selection; an unknown handle is treated as null. Selecting
// the present caret again succeeds without any notification.
bool Select(HWND hwnd, TreeState& s, HTREEITEM item, UINT cause) {
  if (item && !Valid(s, item)) item = nullptr;
  if (item == s.caret) return item != nullptr;
  NMTREEVIEWW nm{};
  nm.action = cause;
  nm.itemOld = Describe(s.caret);
  nm.itemNew = Describe(item);
  if (SendNotify(hwnd, TVN_SELCHANGINGW, &nm.hdr)) return false;
  if (item && !Valid(s, item)) return false;
  // Read again after the notification, since the parent may have deleted the old caret, in which
  // case DeleteTree has already cleared it.
  if (s.caret) s.caret->state &= ~TVIS_SELECTED;
  HTREEITEM old = s.caret;
  s.caret = item;
  if (item) {
    item->state |= TVIS_SELECTED;
    // Opens each collapsed ancestor, because an item in a closed branch has no row to scroll to.
    for (HTREEITEM p = item->parent; p && p != &s.root; p = p->parent)
      if (!Expanded(p)) Expand(hwnd, s, p, TVE_EXPAND);
    EnsureVisible(hwnd, s, item);
  }
  // Expanding the ancestors sends notifications too, so the old caret may be gone by now and is
  // described only if it still exists.
  nm.itemOld = Describe(old && Valid(s, old) ? old : nullptr);
  nm.itemNew = Describe(item);
  SendNotify(hwnd, TVN_SELCHANGEDW, &nm.hdr);
  InvalidateAll(hwnd);
  return true;
}

void EnsureVisible(HWND hwnd, TreeState& s, HTREEITEM item) {
  for (HTREEITEM p = item->parent; p && p != &s.root; p = p->parent)
    if (!Expanded(p)) Expand(hwnd, s, p, TVE_EXPAND);
  int row = RowOf(s, item);
  // The parent may have refused to open an ancestor; then there is no row to show.
  if (row < 0) return;
  if (row < s.top)
    SetTop(hwnd, s, row);
  else if (row >= s.top + PageOf(hwnd, s))
    SetTop(hwnd, s, row - PageOf(hwnd, s) + 1);
}

namespace {

// Removes an item and everything under it, telling the parent of each.
void DeleteTree(HWND hwnd, TreeState& s, HTREEITEM item) {
  while (!item->children.empty()) DeleteTree(hwnd, s, item->children.back());
  NMTREEVIEWW nm{};
  nm.itemOld = Describe(item);
  // Sent while the item is still linked and its handle valid, so the parent can use lParam to free
  // what it keeps for the item.
  SendNotify(hwnd, TVN_DELETEITEMW, &nm.hdr);
  auto& siblings = item->parent->children;
  // From here on, every reference held in the state is dropped before the object is freed; a new
  // field that holds an item needs the same treatment.
  siblings.erase(std::find(siblings.begin(), siblings.end(), item));
  s.items.erase(item);
  if (s.caret == item) s.caret = nullptr;
  if (s.dropHilite == item) s.dropHilite = nullptr;
  if (s.pressItem == item) s.pressItem = nullptr;
  if (s.tipItem == item) {
    // The tip of a deleted item goes with it.
    s.tipItem = nullptr;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd;
    if (s.tooltip) SendMessageW(s.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  }
  delete item;
}

}  // namespace

BOOL Delete(HWND hwnd, TreeState& s, HTREEITEM item) {
  // The editor refers to an item that may be about to go, so editing is cancelled first and its
  // text discarded.
  if (s.edit) EndEdit(hwnd, s, false);
  if (item == TVI_ROOT || item == nullptr) {
    // Noted beforehand, because deleting the items clears the caret; the parent hears of a
    // selection change just when there was one.
    const bool hadCaret = s.caret != nullptr;
    while (!s.root.children.empty()) DeleteTree(hwnd, s, s.root.children.back());
    if (hadCaret) {
      NMTREEVIEWW nm{};
      nm.action = TVC_UNKNOWN;
      SendNotify(hwnd, TVN_SELCHANGEDW, &nm.hdr);
    }
    s.top = 0;
    InvalidateAll(hwnd);
    return TRUE;
  }
  if (!Valid(s, item)) return FALSE;
  // Deleting the branch that holds the caret hands the selection to the item that follows
  // it (or the one before, or the parent).
  bool holdsCaret = false;
  // Walks up from the caret, so both the caret itself and any branch above it count.
  for (HTREEITEM p = s.caret; p; p = p->parent)
    if (p == item) holdsCaret = true;
  HTREEITEM next = nullptr;
  // Chosen before the deletion, while the siblings can still be found. Among A, B and C, deleting
  // B picks C, deleting C picks B; an only child hands over to its parent, and a lone top-level
  // item leaves no selection.
  if (holdsCaret) {
    auto& siblings = item->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), item);
    if (it + 1 != siblings.end())
      next = *(it + 1);
    else if (it != siblings.begin())
      next = *(it - 1);
    else if (item->parent != &s.root)
      next = item->parent;
  }
  HTREEITEM parent = item->parent;
  DeleteTree(hwnd, s, item);
  // An item without children must not stay expanded, or children added later would show at once.
  if (parent != &s.root && parent->children.empty()) parent->state &= ~TVIS_EXPANDED;
  if (holdsCaret) {
    NMTREEVIEWW nm{};
    nm.action = TVC_UNKNOWN;
    nm.itemNew = Describe(next);
    if (next) {
      next->state |= TVIS_SELECTED;
      s.caret = next;
    }
    SendNotify(hwnd, TVN_SELCHANGEDW, &nm.hdr);
  }
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  InvalidateAll(hwnd);
  return TRUE;
}

HTREEITEM Insert(HWND hwnd, TreeState& s, const TVINSERTSTRUCTW& in) {
  HTREEITEM parent = (in.hParent == TVI_ROOT || in.hParent == nullptr) ? &s.root : in.hParent;
  if (parent != &s.root && !Valid(s, parent)) return nullptr;
  // Held by a unique_ptr until the position is known, so the early return below frees it. After
  // release the tree owns the item, and DeleteTree frees it.
  auto item = std::make_unique<TreeItemObject>();
  item->parent = parent;
  const TVITEMW& data = in.item;
  if (data.mask & TVIF_TEXT) {
    item->textCallback = data.pszText == LPSTR_TEXTCALLBACKW;
    if (data.pszText && !item->textCallback) item->text = data.pszText;
  }
  if (data.mask & TVIF_PARAM) item->lParam = data.lParam;
  if (data.mask & TVIF_IMAGE) item->image = data.iImage;
  if (data.mask & TVIF_SELECTEDIMAGE) item->selectedImage = data.iSelectedImage;
  // The selected bit is stripped because selection belongs to the caret alone and goes through
  // Select.
  if (data.mask & TVIF_STATE) item->state = data.state & data.stateMask & ~TVIS_SELECTED;
  if (data.mask & TVIF_CHILDREN) item->cChildren = data.cChildren;
  auto& siblings = parent->children;
  auto at = siblings.end();
  if (in.hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (in.hInsertAfter == TVI_SORT) {
    // Goes before the first sibling with a greater text, so equal texts keep their order of
    // insertion. This finds the right place only if the siblings are already sorted.
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](HTREEITEM other) { return CompareNoCase16(other->text, item->text) > 0; });
  } else if (in.hInsertAfter != TVI_LAST && in.hInsertAfter != nullptr) {
    auto after = std::find(siblings.begin(), siblings.end(), in.hInsertAfter);
    if (after == siblings.end()) return nullptr;  // not a child of this parent
    at = after + 1;
  }
  HTREEITEM handle = item.release();
  siblings.insert(at, handle);
  // Valid accepts handles from this set, so an item has to be entered here before it is given out.
  s.items.insert(handle);
  InvalidateAll(hwnd);
  return handle;
}

// The codes answered first need no item and ignore the one passed; the rest require a live handle.
HTREEITEM Next(HWND hwnd, TreeState& s, HTREEITEM item, UINT code) {
  if (code == TVGN_ROOT) return s.root.children.empty() ? nullptr : s.root.children.front();
  if (code == TVGN_CARET) return s.caret;
  if (code == TVGN_DROPHILITE) return s.dropHilite;
  std::vector<HTREEITEM> rows = VisibleItems(s);
  if (code == TVGN_FIRSTVISIBLE) return s.top < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(s.top)] : nullptr;
  // The last row of the expanded list, even when it is scrolled out of view.
  if (code == TVGN_LASTVISIBLE) return rows.empty() ? nullptr : rows.back();
  if (!Valid(s, item)) return nullptr;
  auto& siblings = item->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), item);
  switch (code) {
    case TVGN_NEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case TVGN_PREVIOUS: return it == siblings.begin() ? nullptr : *(it - 1);
    // The hidden root is not given out, so a top-level item reports no parent.
    case TVGN_PARENT: return item->parent == &s.root ? nullptr : item->parent;
    case TVGN_CHILD: return item->children.empty() ? nullptr : item->children.front();
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      auto row = std::find(rows.begin(), rows.end(), item);
      if (row == rows.end()) return nullptr;
      if (code == TVGN_NEXTVISIBLE) return row + 1 == rows.end() ? nullptr : *(row + 1);
      return row == rows.begin() ? nullptr : *(row - 1);
    }
    default: return nullptr;
  }
}

// Reports the item at a client point and stores in flags which part was hit. An item is returned
// for its whole row, even over the indent or to the right of the label, so callers must look at
// the flags.
HTREEITEM HitTest(HWND hwnd, TreeState& s, POINT p, UINT* flags) {
  RECT a = Area(hwnd, true, s);
  *flags = TVHT_NOWHERE;
  if (p.y < a.top) {
    *flags = TVHT_ABOVE;
    return nullptr;
  }
  if (p.y >= a.bottom) {
    *flags = TVHT_BELOW;
    return nullptr;
  }
  std::vector<HTREEITEM> rows = VisibleItems(s);
  // With top 5 and rows 18 high, a point 40 pixels down the area is in row 5 + 2 = 7.
  int row = s.top + (p.y - a.top) / ItemHeight(hwnd, s);
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  HTREEITEM item = rows[static_cast<size_t>(row)];
  ItemGeometry g = GeometryOf(hwnd, s, item, row);
  // Tested from left to right, so each branch needs just the right edge of its part. The button
  // column counts as indent unless a button is drawn there, by the same conditions as in Paint.
  if (p.x < g.button.left)
    *flags = TVHT_ONITEMINDENT;
  else if (p.x < g.button.right)
    *flags = HasChildren(item) && (Style(hwnd) & TVS_HASBUTTONS) && (item->parent != &s.root || (Style(hwnd) & TVS_LINESATROOT))
                 ? TVHT_ONITEMBUTTON
                 : TVHT_ONITEMINDENT;
  else if (p.x < g.image.right)
    *flags = TVHT_ONITEMICON;
  else if (p.x < g.label.right)
    *flags = TVHT_ONITEMLABEL;
  else
    *flags = TVHT_ONITEMRIGHT;
  return item;
}

void Paint(HWND hwnd, TreeState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  look::Fill(dc, paint.client, look::Role::Field);
  const DWORD style = paint.style;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  std::vector<HTREEITEM> rows = VisibleItems(s);
  RECT a = Area(hwnd, true, s);
  // Keeps rows off the border and the scroll bar. The clip is lifted again before those two are
  // drawn.
  IntersectClipRect(dc, a.left, a.top, a.right, a.bottom);
  SetBkMode(dc, TRANSPARENT);
  // One row more than the page, so that a row cut off by the bottom edge is painted as well.
  const int last = std::min(static_cast<int>(rows.size()), s.top + PageOf(hwnd, s) + 1);
  for (int r = s.top; r < last; ++r) {
    HTREEITEM item = rows[static_cast<size_t>(r)];
    ItemGeometry g = GeometryOf(hwnd, s, item, r);
    const int midY = (g.row.top + g.row.bottom) / 2, midX = (g.button.left + g.button.right) / 2;
    const bool showRoot = item->parent != &s.root || (style & TVS_LINESATROOT);
    if ((style & TVS_HASLINES) && showRoot) {
      look::Fill(dc, RECT{midX, midY, g.button.right, midY + 1}, look::Role::Border);
      const bool lastChild = item->parent->children.back() == item;
      const bool firstRoot = item->parent == &s.root && item->parent->children.front() == item;
      // The upright joins the row above to the one below. It starts at the middle for the very
      // first item and stops there for a last child, which gives the corner shape.
      look::Fill(dc, RECT{midX, firstRoot ? midY : g.row.top, midX + 1, lastChild ? midY + 1 : g.row.bottom}, look::Role::Border);
      // The lines of the ancestors that have siblings still to come.
      int x = midX - s.indent;
      for (HTREEITEM p = item->parent; p && p != &s.root; p = p->parent, x -= s.indent)
        if (p->parent->children.back() != p && (p->parent != &s.root || (style & TVS_LINESATROOT)))
          look::Fill(dc, RECT{x, g.row.top, x + 1, g.row.bottom}, look::Role::Border);
    }
    if ((style & TVS_HASBUTTONS) && HasChildren(item) && showRoot) {
      RECT box{midX - 4, midY - 4, midX + 5, midY + 5};
      look::Fill(dc, box, look::Role::Field);
      look::Frame(dc, box, look::Role::Border);
      look::Fill(dc, RECT{midX - 2, midY, midX + 3, midY + 1}, look::Role::Mark);
      // The crossbar drawn above makes a minus; this stroke turns it into a plus for a collapsed
      // item.
      if (!Expanded(item)) look::Fill(dc, RECT{midX, midY - 2, midX + 1, midY + 3}, look::Role::Mark);
    }
    const bool selected = (item->state & TVIS_SELECTED) && (s.focused || (style & TVS_SHOWSELALWAYS));
    if (s.images) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(s.images, &cx, &cy);
      ImageList_Draw(s.images, selected ? item->selectedImage : item->image, dc, g.image.left, midY - cy / 2,
                     ILD_TRANSPARENT);
    }
    const bool hilite = selected || item == s.dropHilite;
    RECT label = (style & TVS_FULLROWSELECT) ? RECT{g.label.left, g.row.top, a.right, g.row.bottom} : g.label;
    if (hilite) look::Fill(dc, label, look::Role::Selection);
    SetTextColor(dc, look::Color(!enabled ? look::Role::DisabledText : hilite ? look::Role::SelectionText : look::Role::FieldText));
    // The label being edited is not drawn, as the editor lies over it.
    if (item != s.editItem || !s.edit) {
      std::u16string text = ItemText(hwnd, item);
      RECT t{g.label.left + 3, g.row.top, g.label.right + 200, g.row.bottom};
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (item == s.caret && s.focused) look::FocusRect(dc, label);
  }
  SelectClipRgn(dc, nullptr);
  if (HasBar(hwnd, s))
    DrawScrollBar(dc, ScrollBarOf(Area(hwnd, false, s), static_cast<int>(rows.size()), PageOf(hwnd, s), s.top), true);
  if (style & WS_BORDER) look::Frame(dc, paint.client, look::Role::Border);
}

void BeginEdit(HWND hwnd, TreeState& s, HTREEITEM item) {
  if (s.edit) EndEdit(hwnd, s, true);
  if (!Valid(s, item)) return;
  // Opens and scrolls to the item first, since the editor is placed by the label's position on
  // screen.
  EnsureVisible(hwnd, s, item);
  NMTVDISPINFOW info{};
  info.item = Describe(item);
  std::u16string text = ItemText(hwnd, item);
  info.item.mask |= TVIF_TEXT;
  info.item.pszText = text.data();
  if (SendNotify(hwnd, TVN_BEGINLABELEDITW, &info.hdr)) return;
  ItemGeometry g = GeometryOf(hwnd, s, item, RowOf(s, item));
  s.editItem = item;
  // Leaves room to type: 40 pixels more than the label and at least 80 in all. A label 50 wide
  // gets 90, one 20 wide gets 80.
  s.edit = CreateLabelEditor(hwnd, RECT{g.label.left, g.row.top, std::max(g.label.right + 40, g.label.left + 80), g.row.bottom}, text);
}

// Closes the editor; keep tells whether its text is offered to the parent or dropped. Without an
// open editor it does nothing.
void EndEdit(HWND hwnd, TreeState& s, bool keep) {
  HWND edit = s.edit;
  if (!edit) return;
  HTREEITEM item = s.editItem;
  // Cleared before the window is destroyed, because destroying it and moving the focus send
  // messages that may lead back here; a second call then returns at once.
  s.edit = nullptr;
  s.editItem = nullptr;
  std::u16string text = TextOf(edit);
  // The focus returns to the tree only if the editor had it, so a user who clicked elsewhere keeps
  // the new focus.
  bool focus = GetFocus() == edit;
  DestroyWindow(edit);
  if (focus) SetFocus(hwnd);
  if (!Valid(s, item)) return;
  NMTVDISPINFOW info{};
  info.item = Describe(item);
  info.item.mask |= TVIF_TEXT;
  // A null text tells the parent that the edit was cancelled.
  info.item.pszText = keep ? text.data() : nullptr;
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  // The new text is stored only if the parent answers nonzero, and from then on the item keeps its
  // own text and no longer asks for it.
  if (SendNotify(hwnd, TVN_ENDLABELEDITW, &info.hdr) && keep && Valid(s, item)) {
    item->text = text;
    item->textCallback = false;
  }
  InvalidateAll(hwnd);
}

void KeyDown(HWND hwnd, TreeState& s, WPARAM key) {
  NMLVKEYDOWN nm{};  // the same layout as the tree's key notification
  nm.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, TVN_KEYDOWN, &nm.hdr);
  // Built after the notification, as the parent may have changed the tree in answer to the key.
  std::vector<HTREEITEM> rows = VisibleItems(s);
  if (rows.empty()) return;
  int row = s.caret ? RowOf(s, s.caret) : -1;
  HTREEITEM to = nullptr;
  const int page = PageOf(hwnd, s);
  // Clamps the target row, so keys at either end stay on the first or last item. Without a caret
  // row is -1, and the down key lands on the first row.
  auto at = [&](int r) { return rows[static_cast<size_t>(std::clamp(r, 0, static_cast<int>(rows.size()) - 1))]; };
  switch (key) {
    case VK_UP: to = at(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: to = at(row + 1); break;
    // A page step keeps one row of overlap: with 10 rows to a page, row 15 goes to 6.
    case VK_PRIOR: to = at(row - page + 1); break;
    case VK_NEXT: to = at(row + page - 1); break;
    case VK_HOME: to = rows.front(); break;
    case VK_END: to = rows.back(); break;
    case VK_LEFT:
      if (!s.caret) return;
      // The first press closes an open item, the next moves to its parent. A closed top-level item
      // stays selected.
      if (Expanded(s.caret)) {
        Expand(hwnd, s, s.caret, TVE_COLLAPSE);
        return;
      }
      to = s.caret->parent != &s.root ? s.caret->parent : s.caret;
      break;
    case VK_RIGHT:
      if (!s.caret || !HasChildren(s.caret)) return;
      // The mirror of the left key: open first, then step to the first child.
      if (!Expanded(s.caret)) {
        Expand(hwnd, s, s.caret, TVE_EXPAND);
        return;
      }
      if (s.caret->children.empty()) return;
      to = s.caret->children.front();
      break;
    case VK_ADD:
      if (s.caret) Expand(hwnd, s, s.caret, TVE_EXPAND);
      return;
    case VK_SUBTRACT:
      if (s.caret) Expand(hwnd, s, s.caret, TVE_COLLAPSE);
      return;
    case VK_F2:
      if ((Style(hwnd) & TVS_EDITLABELS) && s.caret) BeginEdit(hwnd, s, s.caret);
      return;
    case VK_RETURN: {
      NMHDR ret{};
      SendNotify(hwnd, NM_RETURN, &ret);
      return;
    }
    default:
      return;
  }
  if (to) Select(hwnd, s, to, TVC_BYKEYBOARD);
}

// With TVS_INFOTIP the parent gives a tip for the item under the pointer, shown beside it.
void UpdateTip(HWND hwnd, TreeState& s, POINT p) {
  if (!s.tooltip) return;
  UINT flags = 0;
  HTREEITEM item = HitTest(hwnd, s, p, &flags);
  if (!(flags & TVHT_ONITEM)) item = nullptr;
  if (item == s.tipItem) return;
  // Remembered even when no tip follows, so the parent is asked once each time the pointer enters
  // an item and not on every mouse move.
  s.tipItem = item;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hwnd;
  SendMessageW(s.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  if (!item) return;
  char16_t buffer[1024] = {};
  NMTVGETINFOTIPW info{};
  info.pszText = buffer;
  info.cchTextMax = 1024;
  info.hItem = item;
  info.lParam = item->lParam;
  SendNotify(hwnd, TVN_GETINFOTIPW, &info.hdr);
  // The buffer itself is tested, so the parent has to write its text there; an empty one means no
  // tip. The item may also have been deleted during the call.
  if (!buffer[0] || !Valid(s, item)) return;
  tool.lpszText = buffer;
  // Text, then position, then activation: the tip opens with the words and the point it has
  // stored, so sending these in another order would show the old ones first.
  SendMessageW(s.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  ItemGeometry g = GeometryOf(hwnd, s, item, RowOf(s, item));
  POINT at{g.label.left, g.row.bottom};
  ClientToScreen(hwnd, &at);
  SendMessageW(s.tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(s.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void ButtonDown(HWND hwnd, TreeState& s, POINT p, bool twice) {
  if (s.edit) EndEdit(hwnd, s, true);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // A new press cancels a waiting edit timer.
  KillTimer(hwnd, kEditTimer);
  RECT full = Area(hwnd, false, s);
  // The bar is tested first and against the full area, because HitTest works with the area that
  // leaves the bar out.
  if (HasBar(hwnd, s) && p.x >= full.right - kScrollBarWidth) {
    const int total = static_cast<int>(VisibleItems(s).size()), page = PageOf(hwnd, s);
    ScrollBarGeometry bar = ScrollBarOf(full, total, page, s.top);
    if (p.y < bar.thumb.top)
      SetTop(hwnd, s, s.top - page);
    else if (p.y >= bar.thumb.bottom)
      SetTop(hwnd, s, s.top + page);
    else {
      s.barDrag = true;
      // The offset within the thumb, so that it does not jump when dragging starts.
      s.barGrab = p.y - bar.thumb.top;
      SetCapture(hwnd);
    }
    return;
  }
  UINT flags = 0;
  HTREEITEM item = HitTest(hwnd, s, p, &flags);
  // The button toggles on every press, the second one of a double click included.
  if (flags == TVHT_ONITEMBUTTON) {
    Expand(hwnd, s, item, TVE_TOGGLE);
    return;
  }
  if (twice) {
    NMHDR nm{};
    // A nonzero answer means the parent dealt with the double click itself, and the item is not
    // toggled.
    if (!SendNotify(hwnd, NM_DBLCLK, &nm) && item) Expand(hwnd, s, item, TVE_TOGGLE);
    return;
  }
  if (!item || !(flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT))) return;
  // The press is just recorded here and the mouse captured; the selection does not change yet.
  // Whether the item already was the caret has to be noted before anything moves it.
  s.pressWasCaret = item == s.caret;
  s.pressItem = item;
  s.pressAt = p;
  SetCapture(hwnd);
}

void FreeHeld(HWND hwnd, TreeState& s) {
  if (s.tooltip) DestroyWindow(s.tooltip);
  // Cleared before the items go, because DeleteTree sends a message to the tip for the item it
  // belongs to, and that window no longer exists.
  s.tooltip = nullptr;
  // Tell the parent of every item, as deleting them would.
  while (!s.root.children.empty()) DeleteTree(hwnd, s, s.root.children.back());
}

}  // namespace controls::treeview
