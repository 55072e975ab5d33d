// The tree view's window procedure: a table from each message, or small family of messages,
// to its handler.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win/Controls_TreeView.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Timer.h"

namespace controls {
namespace treeview {
namespace {

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, which matters while the mouse is captured: a low
// word of 0xFFFB means 5 pixels left of the window, so x must become -5 and not 65531.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnCreate(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM) {
  // The style is read once, at creation. Without TVS_INFOTIP the handle stays null, and
  // OnGetToolTips then answers null.
  if (Style(hwnd) & TVS_INFOTIP) {
    s.tooltip = CreateTrackingTip(hwnd);
  }
  return 0;
}

LRESULT OnPaint(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM) {
  Paint(hwnd, s);
  return 0;
}

// Nonzero tells Windows the background is dealt with, so any pixel that Paint leaves alone keeps
// its former contents.
LRESULT OnEraseBackground(HWND, TreeState&, UINT, WPARAM, LPARAM) { return 1; }

// WM_SETFONT and WM_GETFONT.
LRESULT OnFont(HWND hwnd, TreeState&, UINT message, WPARAM wParam, LPARAM lParam) {
  return FontMessage(hwnd, message, wParam, lParam);
}

LRESULT OnSize(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM) {
  // A taller window lowers MaxTop, so a tree scrolled to its end has to move back up. std::clamp
  // needs its bounds in order: MaxTop must not answer less than 0.
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  InvalidateAll(hwnd);
  return 0;
}

// Inside a dialog this keeps the arrow keys and typed characters coming to the tree instead of
// moving the focus or choosing mnemonics.
LRESULT OnGetDlgCode(HWND, TreeState&, UINT, WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// WM_SETFOCUS and WM_KILLFOCUS.
LRESULT OnFocusChanged(HWND hwnd, TreeState& s, UINT message, WPARAM, LPARAM) {
  // The flag is stored before the parent is told, so a handler that makes the tree repaint at once
  // gets the new focus look.
  s.focused = message == WM_SETFOCUS;
  NMHDR nm{};
  SendNotify(hwnd, s.focused ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
  InvalidateAll(hwnd);
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  KeyDown(hwnd, s, wParam);
  return 0;
}

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
LRESULT OnLeftButtonDown(HWND hwnd, TreeState& s, UINT message, WPARAM, LPARAM lParam) {
  ButtonDown(hwnd, s, PointOf(lParam), message == WM_LBUTTONDBLCLK);
  return 0;
}

// Carries on whichever gesture the button press began: barDrag for the scroll thumb, pressItem for
// a press on an item that may still become a click or a drag.
LRESULT OnMouseMove(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  UpdateTip(hwnd, s, p);
  TrackLeave(hwnd);
  if (s.barDrag) {
    // Row count and bar geometry are worked out afresh on each move, since the tree may have
    // gained, lost or expanded items since the thumb was grabbed.
    const int total = static_cast<int>(VisibleItems(s).size()), page = PageOf(hwnd, s);
    ScrollBarGeometry bar = ScrollBarOf(Area(hwnd, false, s), total, page, s.top);
    SetTop(hwnd, s, ScrollPosFromThumb(bar, total, page, p.y, s.barGrab));
  } else if (s.pressItem && (wParam & MK_LBUTTON) &&
             (std::abs(p.x - s.pressAt.x) > kDragThreshold || std::abs(p.y - s.pressAt.y) > kDragThreshold)) {
    // The pointer must go beyond the threshold on one axis: from a press at (100, 50), (104, 50)
    // is still a click and (105, 50) is a drag. The item is copied first because ReleaseCapture
    // sends WM_CAPTURECHANGED, whose handler clears pressItem. With pressItem null, the later
    // button-up neither notifies a click nor selects.
    HTREEITEM item = s.pressItem;
    s.pressItem = nullptr;
    ReleaseCapture();
    if (!(Style(hwnd) & TVS_DISABLEDRAGDROP)) {
      NMTREEVIEWW nm{};
      nm.action = TVC_BYMOUSE;
      nm.itemNew = Describe(item);
      // The parent gets the point where the button went down, not the current one, which is
      // already past the threshold.
      nm.ptDrag = s.pressAt;
      SendNotify(hwnd, TVN_BEGINDRAGW, &nm.hdr);
    }
  }
  return 0;
}

LRESULT OnLeftButtonUp(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.barDrag) {
    s.barDrag = false;
    ReleaseCapture();
    return 0;
  }
  // Taken before the capture is released, for the same reason as in OnMouseMove: OnCaptureChanged
  // clears pressItem.
  HTREEITEM item = s.pressItem;
  s.pressItem = nullptr;
  if (GetCapture() == hwnd) ReleaseCapture();
  // Null when the press hit no item, has turned into a drag, or lost the capture on the way.
  if (!item) return 0;
  NMHDR nm{};
  // A nonzero answer from the parent suppresses the default handling, so neither the selection nor
  // label editing follows.
  if (SendNotify(hwnd, NM_CLICK, &nm)) return 0;
  // The parent may have deleted the item while handling NM_CLICK. Valid only looks the pointer up
  // in the set, so it can be asked about a dead handle.
  if (!Valid(s, item)) return 0;
  Select(hwnd, s, item, TVC_BYMOUSE);
  UINT flags = 0;
  // Editing needs a click on the label of an item that was already the caret when pressed: the
  // first click selects, a later one edits. The edit waits for the double-click time, and OnTimer
  // then picks up editItem.
  if (s.pressWasCaret && (Style(hwnd) & TVS_EDITLABELS) && HitTest(hwnd, s, PointOf(lParam), &flags) == item &&
      (flags & TVHT_ONITEMLABEL)) {
    s.editItem = item;
    SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
  }
  return 0;
}

LRESULT OnRightButtonDown(HWND hwnd, TreeState&, UINT, WPARAM, LPARAM) {
  NMHDR nm{};
  SendNotify(hwnd, NM_RCLICK, &nm);
  return 0;
}

LRESULT OnMouseLeave(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM) {
  // A point outside the client area stands for "over no item", so UpdateTip needs no separate path
  // for leaving.
  UpdateTip(hwnd, s, POINT{-1, -1});
  return 0;
}

LRESULT OnCaptureChanged(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  // lParam is the window gaining the capture. When it is another window, or null on a release,
  // both mouse gestures end; when the tree takes the capture again they go on.
  if (reinterpret_cast<HWND>(lParam) != hwnd) {
    s.barDrag = false;
    s.pressItem = nullptr;
  }
  return 0;
}

LRESULT OnMouseWheel(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  // The cast to short keeps the wheel's direction. One notch forward (120) takes top from 10 to 7,
  // one back (-120) to 13. Multiplying before dividing lets a fine wheel's delta of 40 still move
  // one row.
  SetTop(hwnd, s, s.top - 3 * static_cast<short>(HIWORD(wParam)) / 120);
  return 0;
}

LRESULT OnVScroll(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  SetTop(hwnd, s, ScrolledTop(wParam, s.top, PageOf(hwnd, s), MaxTop(hwnd, s)));
  return 0;
}

LRESULT OnTimer(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  if (wParam == kEditTimer) {
    // A window timer repeats until killed, and this one is meant to fire once per click. The item
    // is checked again because it may have been deleted during the wait.
    KillTimer(hwnd, kEditTimer);
    if (Valid(s, s.editItem) && !s.edit) BeginEdit(hwnd, s, s.editItem);
  }
  return 0;
}

LRESULT OnLabelEditDone(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // lParam names the edit window that finished, so a late message from an earlier edit cannot end
  // the current one. A nonzero wParam keeps the typed text.
  if (reinterpret_cast<HWND>(lParam) == s.edit) EndEdit(hwnd, s, wParam != 0);
  return 0;
}

// ---- items ----

LRESULT OnInsertItem(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  return lParam ? reinterpret_cast<LRESULT>(Insert(hwnd, s, *reinterpret_cast<const TVINSERTSTRUCTW*>(lParam))) : 0;
}

LRESULT OnDeleteItem(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  return Delete(hwnd, s, reinterpret_cast<HTREEITEM>(lParam));
}

LRESULT OnExpand(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return Expand(hwnd, s, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
}

// Counts items hidden under collapsed parents too, unlike VisibleItems.
LRESULT OnGetCount(HWND, TreeState& s, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(s.items.size()); }

LRESULT OnGetNextItem(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(Next(hwnd, s, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam)));
}

LRESULT OnSelectItem(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  switch (wParam) {
    case TVGN_CARET:
      // A handle that is not a live item clears the selection and still answers FALSE.
      if (item && !Valid(s, item)) {
        Select(hwnd, s, nullptr, TVC_UNKNOWN);
        return FALSE;
      }
      // Select must stay on the left of the ||, so that it also runs for a null item. Clearing the
      // selection answers TRUE whatever Select says; for a live item the answer is Select's own.
      return Select(hwnd, s, item, TVC_UNKNOWN) || !item;
    case TVGN_DROPHILITE:
      // An unknown or null handle removes the highlight. No notification goes out, and the caret
      // stays where it is.
      s.dropHilite = Valid(s, item) ? item : nullptr;
      InvalidateAll(hwnd);
      return TRUE;
    case TVGN_FIRSTVISIBLE:
      if (!Valid(s, item)) return FALSE;
      // RowOf answers -1 for a hidden item, so the row is read only after EnsureVisible has run.
      EnsureVisible(hwnd, s, item);
      SetTop(hwnd, s, RowOf(s, item));
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT OnGetItemRect(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  if (!r) return FALSE;
  // The caller's RECT is both input and output: its first bytes hold the item handle, which must
  // be read before the rectangle is written over it.
  HTREEITEM item = *reinterpret_cast<HTREEITEM*>(r);
  if (!Valid(s, item)) return FALSE;
  int row = RowOf(s, item);
  // Only an item under a collapsed ancestor fails here, leaving the caller's RECT as it was. One
  // merely scrolled out of view still has a row and gets a rectangle. A nonzero wParam asks for
  // the label alone, zero for the whole row.
  if (row < 0) return FALSE;
  ItemGeometry g = GeometryOf(hwnd, s, item, row);
  *r = wParam ? g.label : g.row;
  return TRUE;
}

LRESULT OnGetVisibleCount(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM) { return PageOf(hwnd, s); }

LRESULT OnHitTest(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
  if (!info) return 0;
  info->hItem = HitTest(hwnd, s, info->pt, &info->flags);
  return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT OnSortChildren(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  // TVI_ROOT is a marker value, not a real item, so it is swapped for the state's own root before
  // anything is dereferenced. The root then skips the Valid check.
  HTREEITEM parent = (item == TVI_ROOT || !item) ? &s.root : item;
  if (parent != &s.root && !Valid(s, parent)) return FALSE;
  // Sorts one level only; grandchildren keep their order, as do items that compare equal. The kept
  // text is compared, without asking the parent for callback text. Only pointers move, so handles
  // stay good.
  std::stable_sort(parent->children.begin(), parent->children.end(),
                   [](HTREEITEM a, HTREEITEM b) { return CompareNoCase16(a->text, b->text) < 0; });
  InvalidateAll(hwnd);
  return TRUE;
}

LRESULT OnEnsureVisible(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  if (!Valid(s, item)) return FALSE;
  EnsureVisible(hwnd, s, item);
  return TRUE;
}

LRESULT OnGetItemState(HWND, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // Here the item comes in wParam and the state mask in lParam, the reverse of what most item
  // messages might suggest.
  auto item = reinterpret_cast<HTREEITEM>(wParam);
  return Valid(s, item) ? (item->state & static_cast<UINT>(lParam)) : 0;
}

LRESULT OnGetItem(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  auto* out = reinterpret_cast<TVITEMW*>(lParam);
  if (!out || !Valid(s, out->hItem)) return FALSE;
  HTREEITEM item = out->hItem;
  if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    std::u16string text = ItemText(hwnd, item);
    // One place is kept for the terminator: with cchTextMax 5, "Folder" is cut to "Fold" plus the
    // zero. The test for cchTextMax above 0 keeps this subtraction from going negative and turning
    // into a huge size.
    size_t n = std::min(text.size(), static_cast<size_t>(out->cchTextMax - 1));
    std::copy_n(text.begin(), n, out->pszText);
    out->pszText[n] = 0;
  }
  if (out->mask & TVIF_PARAM) out->lParam = item->lParam;
  if (out->mask & TVIF_IMAGE) out->iImage = item->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item->selectedImage;
  if (out->mask & TVIF_STATE) out->state = item->state & out->stateMask;
  if (out->mask & TVIF_CHILDREN) out->cChildren = HasChildren(item) ? 1 : 0;
  return TRUE;
}

LRESULT OnSetItem(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  auto* in = reinterpret_cast<const TVITEMW*>(lParam);
  if (!in || !Valid(s, in->hItem)) return FALSE;
  HTREEITEM item = in->hItem;
  if (in->mask & TVIF_TEXT) {
    // LPSTR_TEXTCALLBACKW is a marker pointer, not a string, so it is compared before any text is
    // read. Both it and a null pointer leave the kept text empty.
    item->textCallback = in->pszText == LPSTR_TEXTCALLBACKW;
    item->text = in->pszText && !item->textCallback ? in->pszText : u"";
  }
  if (in->mask & TVIF_PARAM) item->lParam = in->lParam;
  if (in->mask & TVIF_IMAGE) item->image = in->iImage;
  if (in->mask & TVIF_SELECTEDIMAGE) item->selectedImage = in->iSelectedImage;
  if (in->mask & TVIF_CHILDREN) item->cChildren = in->cChildren;
  if (in->mask & TVIF_STATE) {
    // The selected bit is never merged directly, because selection has to go through Select, which
    // asks the parent and moves the caret. A request to clear the bit is therefore ignored.
    UINT mask = in->stateMask & ~TVIS_SELECTED;
    if ((mask & TVIS_EXPANDED) && ((in->state & TVIS_EXPANDED) != 0) != Expanded(item)) {
      // The state set directly expands or collapses without notifications.
      item->state ^= TVIS_EXPANDED;
      if (Expanded(item)) item->state |= TVIS_EXPANDEDONCE;
      mask &= ~TVIS_EXPANDED;
    }
    // Only masked bits change: state 0110 with mask 0011 and new bits 0001 gives 0101.
    item->state = (item->state & ~mask) | (in->state & mask);
    // Comes after the other fields are stored, so a parent notified by Select already finds the
    // new values. A refused selection does not alter the TRUE answer.
    if ((in->stateMask & TVIS_SELECTED) && (in->state & TVIS_SELECTED)) Select(hwnd, s, item, TVC_UNKNOWN);
  }
  InvalidateAll(hwnd);
  return TRUE;
}

// ---- look ----

LRESULT OnGetIndent(HWND, TreeState& s, UINT, WPARAM, LPARAM) { return s.indent; }

LRESULT OnSetIndent(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  // Widths below 8 are raised to 8, so a request for 0 gives 8 while 30 is kept.
  s.indent = std::max(static_cast<int>(wParam), 8);
  InvalidateAll(hwnd);
  return 0;
}

LRESULT OnGetImageList(HWND, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? s.stateImages : s.images);
}

LRESULT OnSetImageList(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // Any wParam other than TVSIL_STATE means the normal list. The previous list is handed back and
  // not destroyed here, so the caller decides what becomes of it.
  HIMAGELIST& slot = wParam == TVSIL_STATE ? s.stateImages : s.images;
  HIMAGELIST old = slot;
  slot = reinterpret_cast<HIMAGELIST>(lParam);
  InvalidateAll(hwnd);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetItemHeight(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  // Read through ItemHeight before the change, since the field itself may be 0, its initial value,
  // rather than a height in use.
  int old = ItemHeight(hwnd, s);
  // -1 puts the field back to its initial 0; the cast to short accepts it as 0xFFFF as well. Other
  // values are at least 1, so a request for 0 stores 1 and is not mistaken for a reset.
  s.itemHeight = static_cast<short>(wParam) == -1 ? 0 : std::max(1, static_cast<int>(wParam));
  InvalidateAll(hwnd);
  return old;
}

LRESULT OnGetItemHeight(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM) { return ItemHeight(hwnd, s); }

LRESULT OnGetToolTips(HWND, TreeState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.tooltip); }

// ---- label editing ----

LRESULT OnEditLabel(HWND hwnd, TreeState& s, UINT, WPARAM, LPARAM lParam) {
  BeginEdit(hwnd, s, reinterpret_cast<HTREEITEM>(lParam));
  // BeginEdit returns nothing, so its outcome is read from the state: null when no edit window is
  // open.
  return reinterpret_cast<LRESULT>(s.edit);
}

LRESULT OnGetEditControl(HWND, TreeState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.edit); }

LRESULT OnEndEditLabelNow(HWND hwnd, TreeState& s, UINT, WPARAM wParam, LPARAM) {
  // The sense is opposite to OnLabelEditDone: here a nonzero wParam cancels and zero keeps the
  // text.
  EndEdit(hwnd, s, wParam == 0);
  return TRUE;
}

// The handlers are private to this file and reached only through these rows, so a new one needs an
// entry here. Handlers listed twice tell their messages apart by the message argument.
constexpr auto kTreeViewMessages = MakeMessageTable<TreeState>({
    {WM_CREATE, OnCreate},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETFONT, OnFont},
    {WM_GETFONT, OnFont},
    {WM_SIZE, OnSize},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_SETFOCUS, OnFocusChanged},
    {WM_KILLFOCUS, OnFocusChanged},
    {WM_KEYDOWN, OnKeyDown},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_LBUTTONDBLCLK, OnLeftButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_RBUTTONDOWN, OnRightButtonDown},
    {WM_MOUSELEAVE, OnMouseLeave},
    {WM_CAPTURECHANGED, OnCaptureChanged},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_VSCROLL, OnVScroll},
    {WM_TIMER, OnTimer},
    {kLabelEditDone, OnLabelEditDone},

    {TVM_INSERTITEMW, OnInsertItem},
    {TVM_DELETEITEM, OnDeleteItem},
    {TVM_EXPAND, OnExpand},
    {TVM_GETCOUNT, OnGetCount},
    {TVM_GETNEXTITEM, OnGetNextItem},
    {TVM_SELECTITEM, OnSelectItem},
    {TVM_GETITEMRECT, OnGetItemRect},
    {TVM_GETVISIBLECOUNT, OnGetVisibleCount},
    {TVM_HITTEST, OnHitTest},
    {TVM_SORTCHILDREN, OnSortChildren},
    {TVM_ENSUREVISIBLE, OnEnsureVisible},
    {TVM_GETITEMSTATE, OnGetItemState},
    {TVM_GETITEMW, OnGetItem},
    {TVM_SETITEMW, OnSetItem},

    {TVM_GETINDENT, OnGetIndent},
    {TVM_SETINDENT, OnSetIndent},
    {TVM_GETIMAGELIST, OnGetImageList},
    {TVM_SETIMAGELIST, OnSetImageList},
    {TVM_SETITEMHEIGHT, OnSetItemHeight},
    {TVM_GETITEMHEIGHT, OnGetItemHeight},
    {TVM_GETTOOLTIPS, OnGetToolTips},

    {TVM_EDITLABELW, OnEditLabel},
    {TVM_GETEDITCONTROL, OnGetEditControl},
    {TVM_ENDEDITLABELNOW, OnEndEditLabelNow},
});

}  // namespace
}  // namespace treeview

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The lambda hands FreeHeld to KeepState, so that what the state holds is released along with
  // it. When KeepState answers true, the message goes on to default handling and no handler sees
  // it.
  if (KeepState<treeview::TreeState>(hwnd, message, treeview::kTreeState,
                                     [hwnd](treeview::TreeState& state) { treeview::FreeHeld(hwnd, state); }))
    return DefWindowProcW(hwnd, message, wParam, lParam);
  treeview::TreeState* s = treeview::StateOf(hwnd);
  // Messages can reach a window while no state is attached to it. The handlers take the state by
  // reference, so they must not be called then.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  return treeview::kTreeViewMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
