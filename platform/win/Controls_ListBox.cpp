// The "ListBox" class: a list of texts (or of owner-drawn items) with one or many selected,
// scrolled by a bar drawn inside its right edge. The combo box's drop-down list is the same
// list under the class "ComboLBox" (Controls_ComboBox.cpp).
#include <algorithm>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

// Runs a list box window from a ListState that hangs on the window as a property. ListBoxProc
// fetches that state and hands the message to a handler through kListBoxMessages; handlers change
// items, marks or scroll position and invalidate the window, and Paint draws from the state alone.
// Row positions, the visible count and the scroll bar are not stored but worked out again from the
// state, style and client area when needed, so their helpers must agree with one another. Mouse
// and key input goes mainly through ClickItem and KeyTo, which notify the parent or combo box,
// while the LB_ selection messages change the state silently.
constexpr int kBarWidth = 12;

// In a list without texts, `text` stays empty and `data` is the item's identity. With texts,
// `data` is a free value, 0 until LB_SETITEMDATA.
struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
  // 0 means "not measured", and ItemHeight then falls back to the list's common height.
  int height = 0;  // owner-drawn items of varying height
};

// The marks are indexes into `items`, with -1 for none, so inserting or deleting must shift them
// along with the items. A single selection is recorded twice, in `current` and in the items'
// `selected` flags; SelectOnly keeps the two in step.
struct ListState {
  std::vector<Item> items;
  int top = 0;      // the first item shown
  int caret = -1;   // the item with the focus
  int anchor = -1;  // where a shift-extended selection starts
  // Multiple-selection code leaves this alone and works with the `selected` flags.
  int current = -1;  // the selected item of a single-selection list
  // Common row height, set by MeasureFixed or LB_SETITEMHEIGHT, and the fallback for items without
  // their own.
  int itemHeight = 0;
  bool focused = false;
  bool tracking = false;      // the mouse button is down over the items
  bool barDrag = false;       // the scroll bar's thumb is being dragged
  int barGrab = 0;            // where in the thumb it was grabbed
};

// Read anew by the callers instead of being kept in ListState, so a style changed at run time
// takes effect with the next message.
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool MultiSel(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool OwnerDraw(DWORD style) { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Owner-drawn lists keep texts only when asked; otherwise an item's "text" is its data.
bool HasStrings(DWORD style) { return !OwnerDraw(style) || (style & LBS_HASSTRINGS); }

// Null when the window has no such property; ListBoxProc tests for this before a handler runs.
ListState* StateOf(HWND hwnd) { return static_cast<ListState*>(GetPropW(hwnd, kListStateProperty)); }
int Count(const ListState& s) { return static_cast<int>(s.items.size()); }

char16_t Fold(char16_t c) { return CharToLower16(c); }
// Case-insensitive order, as sorted lists and searches compare.
int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  // The first differing folded character decides. If one text is the beginning of the other, the
  // shorter comes first, so "ab" sorts before "ABC".
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
// An empty prefix matches any text.
bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  return true;
}

// An index out of range gets the common height, which lets LB_GETITEMRECT measure row 0 of an
// empty list.
int ItemHeight(const ListState& s, DWORD style, int index) {
  if ((style & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < Count(s) && s.items[index].height > 0)
    return s.items[index].height;
  return s.itemHeight;
}

RECT ItemsArea(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client;
}

// The items that fit from the top down (at least one).
int VisibleCount(HWND hwnd, const ListState& s, DWORD style) {
  RECT area = ItemsArea(hwnd);
  int height = area.bottom - area.top, used = 0, n = 0;
  for (int i = s.top; i < Count(s); ++i) {
    used += ItemHeight(s, style, i);
    // An item that fits only in part is not counted.
    if (used > height) break;
    ++n;
  }
  // When the last item is reached, the blank rows below it count too: with a height of 100, rows
  // of 20 and two items, n rises from 2 to 5. Rows of varying height have no such common size. The
  // inner max avoids dividing by zero.
  if (s.top + n >= Count(s) && !(style & LBS_OWNERDRAWVARIABLE))
    n = std::max(n, height / std::max(1, s.itemHeight));
  // At least one, so that paging moves even when a single item is taller than the window.
  return std::max(1, n);
}

// The greatest top index that still fills the list.
int MaxTop(HWND hwnd, const ListState& s, DWORD style) {
  RECT area = ItemsArea(hwnd);
  int height = area.bottom - area.top, used = 0;
  // Adds up heights from the last item backwards. With a height of 50 and ten rows of 20, items 9
  // and 8 use 40 and item 7 would make 60, so the answer is 8.
  for (int i = Count(s) - 1; i >= 0; --i) {
    used += ItemHeight(s, style, i);
    // If even the last item alone is too tall, it becomes the top itself.
    if (used > height) return i + 1 < Count(s) ? i + 1 : i;
  }
  // Everything fits, or the list is empty. HasBar takes 0 as "nothing to scroll".
  return 0;
}

// LBS_DISABLENOSCROLL keeps the bar in view when nothing scrolls; Paint then draws the track
// without a thumb.
bool HasBar(HWND hwnd, const ListState& s, DWORD style) {
  if (!(style & WS_VSCROLL)) return false;
  return (style & LBS_DISABLENOSCROLL) || MaxTop(hwnd, s, style) > 0;
}

// Adds up row heights outward from `top`, so an item scrolled off above gets a rectangle with
// coordinates above the client area. The width leaves out the bar whenever HasBar says it is
// shown.
RECT ItemRect(HWND hwnd, const ListState& s, DWORD style, int index) {
  RECT area = ItemsArea(hwnd);
  if (HasBar(hwnd, s, style)) area.right -= kBarWidth;
  int y = area.top;
  if (index >= s.top) {
    for (int i = s.top; i < index; ++i) y += ItemHeight(s, style, i);
  } else {
    for (int i = index; i < s.top; ++i) y -= ItemHeight(s, style, i);
  }
  return RECT{area.left, y, area.right, y + ItemHeight(s, style, index)};
}

// The scroll bar's track and thumb, inside the right edge.
struct Bar {
  RECT track;
  RECT thumb;
};
Bar BarOf(HWND hwnd, const ListState& s, DWORD style) {
  RECT area = ItemsArea(hwnd);
  Bar bar{RECT{area.right - kBarWidth, area.top, area.right, area.bottom}, {}};
  // VisibleCount may include blank rows, so it is capped at the item count to keep the thumb no
  // longer than its share of the track.
  int total = std::max(1, Count(s)), visible = std::min(total, VisibleCount(hwnd, s, style));
  int length = bar.track.bottom - bar.track.top;
  // The thumb's share of the track equals the visible share of the items: track 200, 40 items, 10
  // visible gives 50. It never gets shorter than the bar is wide, so it can still be grabbed.
  int thumb = std::max(kBarWidth, length * visible / total);
  // At least 1, because the next line divides by it even when nothing scrolls.
  int range = std::max(1, MaxTop(hwnd, s, style));
  // Maps top 0..range onto the free part of the track. With track 200, thumb 50, range 30 and top
  // 15 the thumb starts 150 * 15 / 30 = 75 down. The min keeps it inside the track if `top` is
  // beyond the range.
  int y = bar.track.top + (length - thumb) * std::min(s.top, range) / range;
  bar.thumb = RECT{bar.track.left + 2, y, bar.track.right - 2, y + thumb};
  return bar;
}

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Scrolls so that `top` is the first item; answers whether anything moved.
bool SetTop(HWND hwnd, ListState& s, int top) {
  // Callers may pass a top outside the list, such as `top` minus a page; it is brought into range
  // here.
  top = std::clamp(top, 0, MaxTop(hwnd, s, Style(hwnd)));
  if (top == s.top) return false;
  s.top = top;
  Invalidate(hwnd);
  return true;
}

// Scrolls as little as needed: an item above the view becomes the first one, an item below it is
// brought up to the bottom edge. Indexes outside the list are ignored.
void EnsureVisible(HWND hwnd, ListState& s, int index) {
  if (index < 0 || index >= Count(s)) return;
  if (index < s.top) {
    SetTop(hwnd, s, index);
    return;
  }
  // The loop below steps one item at a time, since rows may differ in height and the visible count
  // must be taken again for each top. It stops at `index` itself, so an item taller than the
  // window ends up first.
  DWORD style = Style(hwnd);
  while (index >= s.top + VisibleCount(hwnd, s, style) && s.top < index) ++s.top;
  Invalidate(hwnd);
}

// Sends a notification to the list's parent, or to the combo box the list belongs to.
void ListNotify(HWND hwnd, WORD code) {
  // Without LBS_NOTIFY the parent hears of focus changes only, not of selections or double clicks.
  if (!(Style(hwnd) & LBS_NOTIFY) && code != LBN_SETFOCUS && code != LBN_KILLFOCUS) return;
  HWND owner = static_cast<HWND>(GetPropW(hwnd, kComboOwnerProperty));
  HWND target = owner ? owner : GetParent(hwnd);
  if (!target) return;
  // SendMessageW returns after the receiver has handled the code, so the state must already be up
  // to date when this is called: the receiver may query the selection at once.
  SendMessageW(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// Clears the flags only; `current`, `caret` and `anchor` keep their values, which range selection
// from the anchor relies on.
void ClearSelection(ListState& s) {
  for (Item& item : s.items) item.selected = false;
}

// Makes `index` the one selected item (or none for -1); answers whether that changed anything.
bool SelectOnly(ListState& s, int index) {
  // A change in either record counts, so a flag out of step with `current` is corrected and
  // reported as well.
  bool changed = s.current != index;
  for (int i = 0; i < Count(s); ++i) {
    bool want = i == index;
    changed = changed || s.items[i].selected != want;
    s.items[i].selected = want;
  }
  s.current = index;
  return changed;
}

// Takes the ends in either order and clips them to the list. For an empty list, 0 to -1 is swapped
// to -1 to 0 and then clipped to nothing.
bool SelectRange(ListState& s, int from, int to, bool select) {
  if (from > to) std::swap(from, to);
  bool changed = false;
  for (int i = std::max(0, from); i <= std::min(to, Count(s) - 1); ++i) {
    changed = changed || s.items[i].selected != select;
    s.items[i].selected = select;
  }
  return changed;
}

int InsertAt(HWND hwnd, ListState& s, int index, const char16_t* text, LPARAM lParam) {
  DWORD style = Style(hwnd);
  Item item;
  // Here `lParam` is either a pointer to text or the data itself, as the style decides. A null
  // text is stored as an empty one.
  if (HasStrings(style))
    item.text = text ? text : u"";
  else
    item.data = static_cast<ULONG_PTR>(lParam);
  // A negative index means the end of the list, as LB_INSERTSTRING with -1 asks.
  if (index < 0 || index > Count(s)) index = Count(s);
  s.items.insert(s.items.begin() + index, item);
  // Marks at or after the new item move down so they stay on the same items: with `current` 3,
  // inserting at 3 makes it 4. A mark of -1 is below any index and stays unset.
  if (s.current >= index) ++s.current;
  if (s.caret >= index) ++s.caret;
  if (s.anchor >= index) ++s.anchor;
  // With varying heights the parent is asked about each item as it is inserted. The request starts
  // out with the common height, which stands if the parent leaves it unchanged.
  if (style & LBS_OWNERDRAWVARIABLE) {
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(index), 0,
                              static_cast<UINT>(s.itemHeight), HasStrings(style) ? 0 : static_cast<ULONG_PTR>(lParam)};
    if (HWND parent = GetParent(hwnd))
      SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    s.items[index].height = static_cast<int>(measure.itemHeight);
  }
  Invalidate(hwnd);
  return index;
}

// Steps past equal texts, so a new item goes after those it equals: "b" put into "a", "B", "c"
// gets index 2. The result makes sense only if the items are already in CompareNoCase order.
int SortedIndex(const ListState& s, const std::u16string& text) {
  int index = 0;
  while (index < Count(s) && CompareNoCase(s.items[index].text, text) <= 0) ++index;
  return index;
}

// The first item from after `start` on (wrapping round) whose text begins with, or equals,
// `text`, or, in an owner-drawn list without texts, whose data is `data`; LB_ERR when none is.
LRESULT Find(const ListState& s, int start, LPARAM lParam, bool exact, bool strings) {
  int n = Count(s);
  // A zero `lParam` finds nothing in either kind of list, and leaving early for an empty list
  // keeps the modulo below from dividing by zero.
  if (n == 0 || !lParam) return LB_ERR;
  std::u16string text = strings ? reinterpret_cast<const char16_t*>(lParam) : u"";
  // The item at `start` is tried last: with 5 items and start 2 the order is 3, 4, 0, 1, 2. A
  // start of -1 begins at item 0, and for the last item `from` equals n, which the modulo turns
  // into 0.
  int from = start < 0 || start >= n ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const Item& item = s.items[i];
    bool match = !strings ? item.data == static_cast<ULONG_PTR>(lParam)
                 : exact  ? CompareNoCase(item.text, text) == 0
                          : StartsWithNoCase(item.text, text);
    if (match) return i;
  }
  return LB_ERR;
}

void Paint(HWND hwnd, ListState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  const DWORD style = paint.style;
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &paint.client, background);
  // Read after ParentBrush has been given the DC, so that a text colour set there is used for
  // unselected items.
  COLORREF textColor = GetTextColor(dc);
  SetBkMode(dc, TRANSPARENT);
  RECT area = ItemsArea(hwnd);
  for (int i = s.top; i < Count(s); ++i) {
    RECT r = ItemRect(hwnd, s, style, i);
    // Stops at the first row wholly below the window; a row cut by the bottom edge is still drawn.
    if (r.top >= area.bottom) break;
    const Item& item = s.items[i];
    bool focus = s.focused && i == s.caret;
    if (OwnerDraw(style)) {
      DRAWITEMSTRUCT draw{};
      // Items of a drop-down list are announced as the combo box's: its type, id and window go
      // into the structure, and the message goes to the combo box's parent, not to the combo box.
      draw.CtlType = GetPropW(hwnd, kComboOwnerProperty) ? ODT_COMBOBOX : ODT_LISTBOX;
      draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      draw.itemID = static_cast<UINT>(i);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = (item.selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      draw.hwndItem = hwnd;
      draw.hDC = dc;
      draw.rcItem = r;
      draw.itemData = item.data;
      HWND owner = static_cast<HWND>(GetPropW(hwnd, kComboOwnerProperty));
      HWND target = GetParent(owner ? owner : hwnd);
      if (owner) {
        draw.CtlID = static_cast<UINT>(GetDlgCtrlID(owner));
        draw.hwndItem = owner;  // a combo box's items are the combo box's
      }
      if (target) SendMessageW(target, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
      // The receiver of WM_DRAWITEM draws the whole row, selection and focus included.
      continue;
    }
    if (item.selected) look::Fill(dc, r, look::Role::Selection);
    SetTextColor(dc, !enabled ? look::Color(look::Role::DisabledText)
                     : item.selected ? look::Color(look::Role::SelectionText)
                                     : textColor);
    RECT text{r.left + 3, r.top, r.right - 2, r.bottom};
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (style & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, format);
    if (focus) look::FocusRect(dc, RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
  }
  if (HasBar(hwnd, s, style)) {
    Bar bar = BarOf(hwnd, s, style);
    look::Fill(dc, bar.track, look::Role::Face);
    if (MaxTop(hwnd, s, style) > 0) look::Fill(dc, bar.thumb, look::Role::Border);
  }
  // Drawn last, because the frame lies inside the client area and the rows or the bar would cover
  // it.
  if (style & WS_BORDER) look::Frame(dc, paint.client, look::Role::Border);
}

// The item at a point of the client area, and whether the point lies below the last item.
int ItemAt(HWND hwnd, const ListState& s, POINT p, bool* outside) {
  DWORD style = Style(hwnd);
  RECT area = ItemsArea(hwnd);
  *outside = p.y < area.top || p.y >= area.bottom || p.x < area.left || p.x >= area.right;
  // Index 0 names no item here, so callers must check the count before using it.
  if (Count(s) == 0) return 0;
  int y = area.top;
  // Above the list the first shown item is the answer, so a drag past the upper edge selects the
  // item just scrolled in.
  if (p.y < y) return s.top;
  for (int i = s.top; i < Count(s); ++i) {
    int h = ItemHeight(s, style, i);
    if (p.y < y + h) return i;
    y += h;
  }
  *outside = true;
  // Below the last item the answer is still a valid index, with `outside` telling that no item was
  // hit.
  return Count(s) - 1;
}

// What a click or a drag over item `index` does to the selection, by the list's kind and the
// keys held.
void ClickItem(HWND hwnd, ListState& s, int index, bool shift, bool control, bool dragging) {
  // `index` must name an existing item, as it is used without a check; both mouse handlers make
  // sure the list is not empty first.
  DWORD style = Style(hwnd);
  if (style & LBS_NOSEL) return;
  bool changed = false;
  if (style & LBS_EXTENDEDSEL) {
    if (shift && s.anchor >= 0) {
      // Shift selects from the anchor to the item and leaves the anchor in place: with anchor 2,
      // shift-clicking 5 selects 2 to 5, and then 1 selects 1 to 2. With control held as well, the
      // earlier selection is kept.
      if (!control) ClearSelection(s);
      SelectRange(s, s.anchor, index, true);
      changed = true;
    } else if (control && !dragging) {
      s.items[index].selected = !s.items[index].selected;
      s.anchor = index;
      changed = true;
    } else if (dragging) {
      // The range is rebuilt from the anchor at each step of a drag, so moving back towards the
      // anchor makes it smaller again.
      ClearSelection(s);
      SelectRange(s, s.anchor, index, true);
      changed = true;
    } else {
      ClearSelection(s);
      s.items[index].selected = true;
      s.anchor = index;
      changed = true;
    }
  } else if (style & LBS_MULTIPLESEL) {
    // The press has already toggled its item. A drag moves just the caret, or items passed over
    // would flip too.
    if (!dragging) {
      s.items[index].selected = !s.items[index].selected;
      changed = true;
    }
  } else {
    changed = SelectOnly(s, index);
  }
  s.caret = index;
  Invalidate(hwnd);
  // Comes after the flags and caret are set, so a receiver that asks for the selection gets the
  // new one.
  if (changed) ListNotify(hwnd, LBN_SELCHANGE);
}

// Moves the caret for a key and selects as the list's kind does.
void KeyTo(HWND hwnd, ListState& s, int index, bool shift, bool control) {
  if (Count(s) == 0) return;
  // Lets OnKeyDown pass positions such as caret - 1 or caret + page without checking the ends.
  index = std::clamp(index, 0, Count(s) - 1);
  DWORD style = Style(hwnd);
  bool changed = false;
  // Without selection the keys only scroll the item into view; the caret stays where it was.
  if (style & LBS_NOSEL) {
    EnsureVisible(hwnd, s, index);
    return;
  }
  if (style & LBS_EXTENDEDSEL) {
    if (shift) {
      // The first shift-move fixes the anchor at the caret's old place, which must happen before
      // the caret is moved below. Control alone, without shift, moves the caret and leaves the
      // selection as it is.
      if (s.anchor < 0) s.anchor = s.caret >= 0 ? s.caret : index;
      ClearSelection(s);
      SelectRange(s, s.anchor, index, true);
      changed = true;
    } else if (!control) {
      ClearSelection(s);
      s.items[index].selected = true;
      s.anchor = index;
      changed = true;
    }
  } else if (!(style & LBS_MULTIPLESEL)) {
    changed = SelectOnly(s, index);
  }
  s.caret = index;
  EnsureVisible(hwnd, s, index);
  Invalidate(hwnd);
  if (changed) ListNotify(hwnd, LBN_SELCHANGE);
}

void MeasureFixed(HWND hwnd, ListState& s) {
  const int fontHeight = FontHeight(hwnd);
  // The font height plus 2 pixels, with 16 standing in when no font height is available.
  s.itemHeight = (fontHeight > 0 ? fontHeight : 16) + 2;
  // Rows of one fixed height are measured once here, whereas LBS_OWNERDRAWVARIABLE rows are
  // measured in InsertAt. For a drop-down list the combo box's parent is asked, under the combo
  // box's id.
  if (Style(hwnd) & LBS_OWNERDRAWFIXED) {
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, 0,
                              static_cast<UINT>(s.itemHeight), 0};
    HWND owner = static_cast<HWND>(GetPropW(hwnd, kComboOwnerProperty));
    if (owner) {
      measure.CtlType = ODT_COMBOBOX;
      measure.CtlID = static_cast<UINT>(GetDlgCtrlID(owner));
    }
    if (HWND parent = GetParent(owner ? owner : hwnd))
      SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // An answer of 0 leaves the height taken from the font.
    if (measure.itemHeight > 0) s.itemHeight = static_cast<int>(measure.itemHeight);
  }
}

// A press on the scroll bar: pages above or below the thumb, or grabs the thumb.
void BarPress(HWND hwnd, ListState& s, POINT p) {
  DWORD style = Style(hwnd);
  Bar bar = BarOf(hwnd, s, style);
  // A page is the number of items that fit; SetTop stops it at either end.
  int page = VisibleCount(hwnd, s, style);
  if (p.y < bar.thumb.top) {
    SetTop(hwnd, s, s.top - page);
  } else if (p.y >= bar.thumb.bottom) {
    SetTop(hwnd, s, s.top + page);
  } else {
    s.barDrag = true;
    // Remembering the grab point keeps the thumb from jumping so that its top meets the pointer.
    s.barGrab = p.y - bar.thumb.top;
    // Capture keeps the moves coming when the pointer leaves the window during the drag.
    SetCapture(hwnd);
  }
}

void BarDrag(HWND hwnd, ListState& s, POINT p) {
  DWORD style = Style(hwnd);
  Bar bar = BarOf(hwnd, s, style);
  int room = (bar.track.bottom - bar.track.top) - (bar.thumb.bottom - bar.thumb.top);
  // A thumb that fills the track cannot move, and `room` is the divisor below.
  if (room <= 0) return;
  int y = p.y - s.barGrab - bar.track.top;
  int maxTop = MaxTop(hwnd, s, style);
  // The inverse of the thumb position in BarOf; adding half of `room` rounds to the nearest item.
  // With room 150 and maxTop 30, y 77 gives 15 and y 78 gives 16. Positions off the track are
  // clamped by SetTop.
  SetTop(hwnd, s, (y * maxTop + room / 2) / room);
}

// ---- the window procedure: one handler per message or small family ----

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Sets the row height before any item is added, since InsertAt offers it to the parent as the
// starting value.
LRESULT OnCreate(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  MeasureFixed(hwnd, s);
  return 0;
}

LRESULT OnPaint(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  Paint(hwnd, s);
  return 0;
}

// Paint fills the whole client area itself, so answering 1 avoids a separate erase.
LRESULT OnEraseBackground(HWND, ListState&, UINT, WPARAM, LPARAM) { return 1; }

LRESULT OnSetFont(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = Style(hwnd);
  // The font must be stored before MeasureFixed reads its height. Owner-drawn lists keep the
  // heights their parent gave.
  LRESULT result = FontMessage(hwnd, message, wParam, lParam);
  if (!OwnerDraw(style)) MeasureFixed(hwnd, s);
  return result;
}

LRESULT OnGetFont(HWND hwnd, ListState&, UINT message, WPARAM wParam, LPARAM lParam) {
  return FontMessage(hwnd, message, wParam, lParam);
}

// WM_ENABLE and WM_SIZE.
LRESULT OnRepaint(HWND hwnd, ListState&, UINT, WPARAM, LPARAM) {
  Invalidate(hwnd);
  return 0;
}

// Makes a dialog leave arrow keys and typed characters to the list instead of using them for
// navigation.
LRESULT OnGetDlgCode(HWND, ListState&, UINT, WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT OnSetFocus(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  s.focused = true;
  // Gives the focus rectangle a place on first focus: the selected item, or item 0 if there is
  // none. Nothing gets selected by this.
  if (s.caret < 0 && Count(s) > 0) s.caret = std::max(0, s.current);
  Invalidate(hwnd);
  ListNotify(hwnd, LBN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  s.focused = false;
  Invalidate(hwnd);
  ListNotify(hwnd, LBN_KILLFOCUS);
  return 0;
}

// ---- items ----

LRESULT OnAddString(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM lParam) {
  const DWORD style = Style(hwnd);
  const bool strings = HasStrings(style);
  const char16_t* text = strings ? reinterpret_cast<const char16_t*>(lParam) : nullptr;
  int index = Count(s);
  // Only texts can be sorted; items without them are appended even under LBS_SORT.
  if ((style & LBS_SORT) && strings) index = SortedIndex(s, text ? text : u"");
  return InsertAt(hwnd, s, index, text, lParam);
}

LRESULT OnInsertString(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  // An index equal to the count appends, and a negative one does so through InsertAt. LBS_SORT is
  // not consulted here.
  if (index > Count(s)) return LB_ERR;
  return InsertAt(hwnd, s, index, HasStrings(Style(hwnd)) ? reinterpret_cast<const char16_t*>(lParam) : nullptr, lParam);
}

LRESULT OnDeleteString(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  s.items.erase(s.items.begin() + index);
  // A mark on the deleted item is unset and marks after it move up: deleting item 2 turns 2 into
  // -1 and 5 into 4, while 1 stays.
  for (int* mark : {&s.current, &s.caret, &s.anchor}) {
    if (*mark == index) *mark = -1;
    else if (*mark > index) --*mark;
  }
  // A shorter list has a smaller greatest top, so the old one may now be too far down.
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s, Style(hwnd)));
  Invalidate(hwnd);
  return Count(s);
}

// The common row height survives, so the list can be refilled without measuring again.
LRESULT OnResetContent(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  s.items.clear();
  s.top = 0;
  s.current = s.caret = s.anchor = -1;
  Invalidate(hwnd);
  return 0;
}

LRESULT OnGetCount(HWND, ListState& s, UINT, WPARAM, LPARAM) { return Count(s); }

// LB_GETTEXT and LB_GETTEXTLEN.
LRESULT OnGetText(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  const Item& item = s.items[index];
  if (!HasStrings(Style(hwnd))) {
    // The data stands for the text of an owner-drawn item without texts.
    if (message == LB_GETTEXT && lParam) *reinterpret_cast<ULONG_PTR*>(lParam) = item.data;
    return sizeof(ULONG_PTR);
  }
  // The message carries no buffer size: the caller must provide room for the text and its
  // terminator, which the returned length does not include.
  if (message == LB_GETTEXT && lParam) {
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::copy(item.text.begin(), item.text.end(), out);
    out[item.text.size()] = u'\0';
  }
  return static_cast<LRESULT>(item.text.size());
}

LRESULT OnGetItemData(HWND, ListState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  return static_cast<LRESULT>(s.items[index].data);
}

LRESULT OnSetItemData(HWND, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  // In a list without texts this changes what Find compares and LB_GETTEXT returns.
  s.items[index].data = static_cast<ULONG_PTR>(lParam);
  return LB_OKAY;
}

// LB_FINDSTRING and LB_FINDSTRINGEXACT.
LRESULT OnFindString(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  return Find(s, static_cast<int>(wParam), lParam, message == LB_FINDSTRINGEXACT, HasStrings(Style(hwnd)));
}

LRESULT OnSelectString(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  const DWORD style = Style(hwnd);
  if (MultiSel(style)) return LB_ERR;
  // Matches by beginning, not by whole text, starting after the item in `wParam`. The parent gets
  // no LBN_SELCHANGE for a selection made by message.
  LRESULT found = Find(s, static_cast<int>(wParam), lParam, false, HasStrings(style));
  if (found == LB_ERR) return LB_ERR;
  SelectOnly(s, static_cast<int>(found));
  s.caret = static_cast<int>(found);
  EnsureVisible(hwnd, s, s.caret);
  Invalidate(hwnd);
  return found;
}

// ---- selection ----

LRESULT OnSetCurSel(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  if (MultiSel(Style(hwnd))) return LB_ERR;
  int index = static_cast<int>(wParam);
  // Index -1 is the way to clear the selection, and it answers LB_ERR although the clearing took
  // place. The caret is left alone.
  if (index < 0 || index >= Count(s)) {
    SelectOnly(s, -1);
    Invalidate(hwnd);
    return LB_ERR;
  }
  SelectOnly(s, index);
  s.caret = index;
  EnsureVisible(hwnd, s, index);
  Invalidate(hwnd);
  return index;
}

LRESULT OnGetCurSel(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  // A multiple-selection list has no single current item, so the caret is given, selected or not.
  if (MultiSel(Style(hwnd))) return s.caret >= 0 ? s.caret : LB_ERR;
  return s.current >= 0 ? s.current : LB_ERR;
}

LRESULT OnSetSel(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!MultiSel(Style(hwnd))) return LB_ERR;
  // The item is in `lParam` and the wanted state in `wParam`, the reverse of most messages here;
  // item -1 stands for the whole list.
  int index = static_cast<int>(lParam);
  if (index == -1) {
    SelectRange(s, 0, Count(s) - 1, wParam != 0);
  } else {
    if (index < 0 || index >= Count(s)) return LB_ERR;
    s.items[index].selected = wParam != 0;
    // A later shift-click or shift-move extends from this item.
    s.caret = s.anchor = index;
  }
  Invalidate(hwnd);
  return LB_OKAY;
}

LRESULT OnGetSel(HWND, ListState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  return s.items[index].selected ? 1 : 0;
}

LRESULT OnGetSelCount(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  if (!MultiSel(Style(hwnd))) return LB_ERR;
  return std::count_if(s.items.begin(), s.items.end(), [](const Item& i) { return i.selected; });
}

LRESULT OnGetSelItems(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!MultiSel(Style(hwnd))) return LB_ERR;
  auto* out = reinterpret_cast<int*>(lParam);
  int room = static_cast<int>(wParam), n = 0;
  // Writes indexes in ascending order and stops when the caller's array of `wParam` entries is
  // full.
  for (int i = 0; i < Count(s) && n < room; ++i)
    if (s.items[i].selected) out[n++] = i;
  return n;
}

LRESULT OnSelItemRange(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!MultiSel(Style(hwnd))) return LB_ERR;
  // Both ends share one `lParam`, 16 bits each; LB_SELITEMRANGEEX takes full-width indexes.
  SelectRange(s, LOWORD(lParam), HIWORD(lParam), wParam != 0);
  Invalidate(hwnd);
  return LB_OKAY;
}

LRESULT OnSelItemRangeEx(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // A first index after the last removes the selection from the range.
  if (!MultiSel(Style(hwnd))) return LB_ERR;
  int first = static_cast<int>(wParam), last = static_cast<int>(lParam);
  // SelectRange puts the ends in order, so the direction has to be judged here: 2 to 5 selects
  // those four items, 5 to 2 deselects them.
  SelectRange(s, first, last, first <= last);
  Invalidate(hwnd);
  return LB_OKAY;
}

LRESULT OnGetCaretIndex(HWND, ListState& s, UINT, WPARAM, LPARAM) {
  // With no caret yet, a list that has items reports 0, the first one.
  return s.caret >= 0 ? s.caret : (Count(s) ? 0 : LB_ERR);
}

LRESULT OnSetCaretIndex(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  s.caret = index;
  EnsureVisible(hwnd, s, index);
  Invalidate(hwnd);
  return LB_OKAY;
}

LRESULT OnGetAnchorIndex(HWND, ListState& s, UINT, WPARAM, LPARAM) { return s.anchor; }

LRESULT OnSetAnchorIndex(HWND, ListState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return LB_ERR;
  s.anchor = index;
  return LB_OKAY;
}

// ---- geometry and scrolling ----

LRESULT OnGetTopIndex(HWND, ListState& s, UINT, WPARAM, LPARAM) { return s.top; }

LRESULT OnSetTopIndex(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  // An empty list accepts any index from 0 up, and SetTop brings it to 0.
  if (index < 0 || (index >= Count(s) && Count(s) > 0)) return LB_ERR;
  SetTop(hwnd, s, index);
  return LB_OKAY;
}

LRESULT OnGetItemRect(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  // Index 0 is allowed in an empty list and gives the place a first row would take.
  if (index < 0 || (index >= Count(s) && index != 0) || !lParam) return LB_ERR;
  *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, Style(hwnd), index);
  return LB_OKAY;
}

LRESULT OnGetItemHeight(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  return ItemHeight(s, Style(hwnd), static_cast<int>(wParam));
}

LRESULT OnSetItemHeight(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int height = LOWORD(lParam);
  if (height <= 0 || height > 255) return LB_ERR;
  int index = static_cast<int>(wParam);
  // With varying heights the value belongs to one item; otherwise it applies to the whole list and
  // the index is ignored.
  if (Style(hwnd) & LBS_OWNERDRAWVARIABLE) {
    if (index < 0 || index >= Count(s)) return LB_ERR;
    s.items[index].height = height;
  } else {
    s.itemHeight = height;
  }
  Invalidate(hwnd);
  return LB_OKAY;
}

LRESULT OnItemFromPoint(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM lParam) {
  bool outside = false;
  int index = ItemAt(hwnd, s, PointOf(lParam), &outside);
  return MAKELRESULT(index, outside ? 1 : 0);
}

// ---- mouse ----

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
LRESULT OnLeftButtonDown(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = Style(hwnd);
  POINT p = PointOf(lParam);
  // A combo box's drop-down list does not take the focus when clicked.
  if (!GetPropW(hwnd, kComboOwnerProperty) && GetFocus() != hwnd) SetFocus(hwnd);
  // Tested before the items, because ItemAt goes by height alone to choose the row and would
  // return one for a point on the bar.
  if (HasBar(hwnd, s, style) && p.x >= ItemsArea(hwnd).right - kBarWidth) {
    BarPress(hwnd, s, p);
    return 0;
  }
  bool outside = false;
  int index = ItemAt(hwnd, s, p, &outside);
  if (Count(s) == 0 || outside) return 0;
  // The second press of a double click is reported without another selection step, so it does not
  // toggle the item back.
  if (message == WM_LBUTTONDBLCLK) {
    ListNotify(hwnd, LBN_DBLCLK);
    return 0;
  }
  ClickItem(hwnd, s, index, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, false);
  s.tracking = true;
  // Capture lets a drag go on outside the window, where OnMouseMove scrolls.
  SetCapture(hwnd);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM lParam) {
  POINT p = PointOf(lParam);
  if (s.barDrag) {
    BarDrag(hwnd, s, p);
    return 0;
  }
  if (!s.tracking || Count(s) == 0) return 0;
  RECT area = ItemsArea(hwnd);
  // Dragging past an edge scrolls the list.
  if (p.y < area.top) SetTop(hwnd, s, s.top - 1);
  // One item per mouse move while the pointer is past the edge. Scrolling comes before ItemAt, so
  // the hit test sees the new top.
  if (p.y >= area.bottom) SetTop(hwnd, s, s.top + 1);
  bool outside = false;
  int index = ItemAt(hwnd, s, p, &outside);
  // ClickItem moves the caret to the item, so further moves within the same row do nothing. The
  // modifier keys are not passed on during a drag.
  if (index != s.caret) ClickItem(hwnd, s, index, false, false, true);
  return 0;
}

LRESULT OnLeftButtonUp(HWND hwnd, ListState& s, UINT, WPARAM, LPARAM) {
  if (s.tracking || s.barDrag) {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window in turn.
    s.tracking = s.barDrag = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  return 0;
}

// Ends a drag when the capture goes elsewhere without a button-up arriving.
LRESULT OnCaptureChanged(HWND, ListState& s, UINT, WPARAM, LPARAM) {
  s.tracking = s.barDrag = false;
  return 0;
}

LRESULT OnMouseWheel(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  // Three items per wheel notch: a delta of 120 gives top - 3, and -120 gives top + 3. Multiplying
  // first lets finer wheels scroll less, as a delta of 40 moves one item.
  SetTop(hwnd, s, s.top - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
  return 0;
}

// ---- keyboard ----

LRESULT OnKeyDown(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  const DWORD style = Style(hwnd);
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  // A single-selection list without a caret starts from its selected item, which may be -1 as
  // well; the arrow keys then go to item 0.
  int caret = s.caret >= 0 ? s.caret : (MultiSel(style) ? 0 : s.current);
  // One item less than fits, so a row of the old page stays in view: 10 visible rows move by 9.
  int page = std::max(1, VisibleCount(hwnd, s, style) - 1);
  switch (wParam) {
    case VK_UP: KeyTo(hwnd, s, caret < 0 ? 0 : caret - 1, shift, control); return 0;
    case VK_DOWN: KeyTo(hwnd, s, caret < 0 ? 0 : caret + 1, shift, control); return 0;
    case VK_PRIOR: KeyTo(hwnd, s, caret - page, shift, control); return 0;
    case VK_NEXT: KeyTo(hwnd, s, std::max(caret, 0) + page, shift, control); return 0;
    case VK_HOME: KeyTo(hwnd, s, 0, shift, control); return 0;
    case VK_END: KeyTo(hwnd, s, Count(s) - 1, shift, control); return 0;
    case VK_SPACE:
      // Space toggles the caret item of a multiple-selection list.
      if ((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) && caret >= 0 && caret < Count(s)) {
        // Under LBS_MULTIPLESEL the flag flips; in an extended list space just sets it, leaving
        // other selected items as they are.
        s.items[caret].selected = (style & LBS_MULTIPLESEL) ? !s.items[caret].selected : true;
        s.anchor = caret;
        Invalidate(hwnd);
        ListNotify(hwnd, LBN_SELCHANGE);
      }
      return 0;
    default: return 0;
  }
}

// A typed letter moves to the next item starting with it.
LRESULT OnChar(HWND hwnd, ListState& s, UINT, WPARAM wParam, LPARAM) {
  char16_t ch = static_cast<char16_t>(wParam);
  // Space and control characters are left out; space is handled in OnKeyDown.
  if (ch <= u' ' || !HasStrings(Style(hwnd))) return 0;
  const char16_t typed[2] = {ch, u'\0'};
  // Searching from after the caret makes repeated presses of one letter step through its items and
  // wrap round.
  LRESULT found = Find(s, s.caret, reinterpret_cast<LPARAM>(typed), false, true);
  if (found != LB_ERR) KeyTo(hwnd, s, static_cast<int>(found), false, false);
  return 0;
}

// Handlers listed for two messages, such as OnGetText and OnFindString, tell them apart by their
// `message` argument where the difference matters.
constexpr auto kListBoxMessages = MakeMessageTable<ListState>({
    {WM_CREATE, OnCreate},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETFONT, OnSetFont},
    {WM_GETFONT, OnGetFont},
    {WM_ENABLE, OnRepaint},
    {WM_SIZE, OnRepaint},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},

    {LB_ADDSTRING, OnAddString},
    {LB_INSERTSTRING, OnInsertString},
    {LB_DELETESTRING, OnDeleteString},
    {LB_RESETCONTENT, OnResetContent},
    {LB_GETCOUNT, OnGetCount},
    {LB_GETTEXT, OnGetText},
    {LB_GETTEXTLEN, OnGetText},
    {LB_GETITEMDATA, OnGetItemData},
    {LB_SETITEMDATA, OnSetItemData},
    {LB_FINDSTRING, OnFindString},
    {LB_FINDSTRINGEXACT, OnFindString},
    {LB_SELECTSTRING, OnSelectString},

    {LB_SETCURSEL, OnSetCurSel},
    {LB_GETCURSEL, OnGetCurSel},
    {LB_SETSEL, OnSetSel},
    {LB_GETSEL, OnGetSel},
    {LB_GETSELCOUNT, OnGetSelCount},
    {LB_GETSELITEMS, OnGetSelItems},
    {LB_SELITEMRANGE, OnSelItemRange},
    {LB_SELITEMRANGEEX, OnSelItemRangeEx},
    {LB_GETCARETINDEX, OnGetCaretIndex},
    {LB_SETCARETINDEX, OnSetCaretIndex},
    {LB_GETANCHORINDEX, OnGetAnchorIndex},
    {LB_SETANCHORINDEX, OnSetAnchorIndex},

    {LB_GETTOPINDEX, OnGetTopIndex},
    {LB_SETTOPINDEX, OnSetTopIndex},
    {LB_GETITEMRECT, OnGetItemRect},
    {LB_GETITEMHEIGHT, OnGetItemHeight},
    {LB_SETITEMHEIGHT, OnSetItemHeight},
    {LB_ITEMFROMPOINT, OnItemFromPoint},

    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_LBUTTONDBLCLK, OnLeftButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_CAPTURECHANGED, OnCaptureChanged},
    {WM_MOUSEWHEEL, OnMouseWheel},

    {WM_KEYDOWN, OnKeyDown},
    {WM_CHAR, OnChar},
});

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs before the lookup, using the same property name that StateOf reads. When it answers true,
  // the message gets default handling and no list handler sees it.
  if (KeepState<ListState>(hwnd, message, kListStateProperty)) return DefWindowProcW(hwnd, message, wParam, lParam);
  ListState* s = StateOf(hwnd);
  // Handlers take the state by reference, so a window without one must not reach the table.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  return kListBoxMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
