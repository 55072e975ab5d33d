// The tab control ("SysTabControl32"): a row of tabs along the top over a display area; a
// click or an arrow key moves the selection, asking the parent first (TCN_SELCHANGING) and
// telling it after (TCN_SELCHANGE). TCM_SETCURSEL changes it quietly.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

constexpr char16_t kTabState[] = u"QvTabState";

struct Tab {
  // The control's own copy, so the caller's buffer may go once the message returns.
  std::u16string text;
  // -1 means no image; TabRect then leaves no room for one.
  int image = -1;
  LPARAM lParam = 0;
  DWORD state = 0;
};

struct TabState {
  std::vector<Tab> tabs;
  // The selected tab, or -1 for none. Inserting and deleting tabs must shift it so that it stays
  // on the same tab.
  int current = -1;
  int focus = -1;
  HIMAGELIST images = nullptr;
  bool focused = false;
};

TabState* StateOf(HWND hwnd) { return static_cast<TabState*>(GetPropW(hwnd, kTabState)); }
int Count(const TabState& s) { return static_cast<int>(s.tabs.size()); }

// Height of the tab row. TabRect, Paint and TCM_ADJUSTRECT all take it from here, so tabs and
// display area stay aligned.
int RowHeight(HWND hwnd) {
  return FontHeight(hwnd) + 8;
}

// Adds up tab widths from x = 2 until it reaches the index, measuring the texts afresh, so no
// stored layout can go stale when a text, font or image list changes. Callers pass an index they
// have checked.
RECT TabRect(HWND hwnd, const TabState& s, int index) {
  HDC dc = GetDC(hwnd);
  // Texts must be measured in the font the control draws with. The old font goes back before the
  // DC is released.
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  int cx = 0, cy = 0;
  const int imageWidth = ImageList_GetIconSize(s.images, &cx, &cy) ? cx + 4 : 0;
  const int height = RowHeight(hwnd);
  int x = 2;
  RECT r{};
  for (int i = 0; i <= index && i < Count(s); ++i) {
    SIZE size{};
    const std::u16string& text = s.tabs[static_cast<size_t>(i)].text;
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Eight pixels of margin on either side, and the image with its gap of 4 for tabs that have
    // one: a text 40 wide takes 56, or 76 with a 16-pixel image. Paint insets the text by the same
    // amounts, so the two must change together.
    int width = size.cx + 16 + (s.tabs[static_cast<size_t>(i)].image >= 0 ? imageWidth : 0);
    r = RECT{x, 0, x + width, height};
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return r;
}

int HitTest(HWND hwnd, const TabState& s, POINT p, UINT* flags) {
  for (int i = 0; i < Count(s); ++i) {
    RECT r = TabRect(hwnd, s, i);
    // Right and bottom edges are exclusive, so a point on the border of two neighbours belongs to
    // the right-hand one.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
      if (flags) *flags = TCHT_ONITEMLABEL;
      return i;
    }
  }
  if (flags) *flags = TCHT_NOWHERE;
  return -1;
}

// Moves the selection as the user asks; the parent may refuse.
void UserSelect(HWND hwnd, TabState& s, int index) {
  // Leaving out-of-range indexes to this test lets the arrow keys pass current - 1 or current + 1
  // unchecked: on the first tab the left arrow asks for -1 and nothing happens. Choosing the
  // selected tab again sends no notification.
  if (index < 0 || index >= Count(s) || index == s.current) return;
  NMHDR nm{};
  // A nonzero answer refuses the change. The selection is still the old one here, so a parent that
  // asks with TCM_GETCURSEL can save the page it is leaving.
  if (SendNotify(hwnd, TCN_SELCHANGING, &nm)) return;
  // Set before TCN_SELCHANGE goes out, so that the parent reads the new selection while handling
  // it.
  s.current = s.focus = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  SendNotify(hwnd, TCN_SELCHANGE, &nm);
}

void Paint(HWND hwnd, TabState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  FillRect(dc, &paint.client, ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC));
  const int height = RowHeight(hwnd);
  // The body starts one pixel above the end of the tab row, so its top border and the bottom
  // borders of the tabs share a line.
  RECT body{paint.client.left, height - 1, paint.client.right, paint.client.bottom};
  look::Fill(dc, body, look::Role::Face);
  look::Frame(dc, body, look::Role::Border);
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  for (int i = 0; i < Count(s); ++i) {
    RECT r = TabRect(hwnd, s, i);
    const bool current = i == s.current;
    // Tabs that are not selected start 2 pixels lower, which makes the selected one stand out.
    if (!current) r.top += 2;
    look::Fill(dc, r, look::Role::Face);
    look::Frame(dc, r, current ? look::Role::HotBorder : look::Role::Border);
    if (current) {
      look::Fill(dc, RECT{r.left, r.top, r.right, r.top + 2}, look::Role::Selection);
      // Wipes out the selected tab's bottom border between its sides, so the tab runs into the
      // display area below. This has to come after both frames are drawn.
      look::Fill(dc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, look::Role::Face);
    }
    RECT text{r.left + 8, r.top, r.right - 8, r.bottom};
    const Tab& tab = s.tabs[static_cast<size_t>(i)];
    if (s.images && tab.image >= 0) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(s.images, &cx, &cy);
      ImageList_Draw(s.images, tab.image, dc, text.left, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
      // Moves the text past the image by the amount TabRect added to the width for it.
      text.left += cx + 4;
    }
    DrawLabel(dc, tab.text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (current && s.focused) look::FocusRect(dc, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
  }
}

// Copies the fields named by the mask and leaves the others: an insert keeps the defaults of a new
// Tab, a TCM_SETITEMW keeps what the tab had.
void Assign(Tab& tab, const TCITEMW& in) {
  if ((in.mask & TCIF_TEXT) && in.pszText) tab.text = in.pszText;
  if (in.mask & TCIF_IMAGE) tab.image = in.iImage;
  if (in.mask & TCIF_PARAM) tab.lParam = in.lParam;
  // Bits outside dwStateMask survive: state 1 with mask 2 and new state 2 becomes 3.
  if (in.mask & TCIF_STATE) tab.state = (tab.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

}  // namespace

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<TabState>(hwnd, message, kTabState)) return DefWindowProcW(hwnd, message, wParam, lParam);
  TabState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
    case WM_SETFONT:
    case WM_GETFONT:
      return PaintedControlMessage(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      // Makes a dialog pass the arrow keys to the control instead of moving the focus with them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int index = HitTest(hwnd, *s, p, nullptr);
      if (index < 0) return 0;
      NMHDR nm{};
      // A nonzero answer to NM_CLICK drops the click: neither focus nor selection moves.
      if (SendNotify(hwnd, NM_CLICK, &nm)) return 0;
      // Focus is taken before the selection changes, and just by controls that are tab stops.
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      UserSelect(hwnd, *s, index);
      return 0;
    }
    case WM_KEYDOWN: {
      struct {
        NMHDR hdr;
        WORD wVKey;
        UINT flags;
      } nm{{}, static_cast<WORD>(wParam), 0};
      // The parent hears of the key before the selection moves; its answer is not used.
      SendNotify(hwnd, TCN_KEYDOWN, &nm.hdr);
      if (wParam == VK_LEFT) UserSelect(hwnd, *s, s->current - 1);
      if (wParam == VK_RIGHT) UserSelect(hwnd, *s, s->current + 1);
      if (wParam == VK_HOME) UserSelect(hwnd, *s, 0);
      if (wParam == VK_END) UserSelect(hwnd, *s, Count(*s) - 1);
      return 0;
    }
    case TCM_GETITEMCOUNT:
      return Count(*s);
    case TCM_INSERTITEMW: {
      auto* in = reinterpret_cast<const TCITEMW*>(lParam);
      int at = static_cast<int>(wParam);
      if (!in || at < 0) return -1;
      // An index past the end appends.
      at = std::min(at, Count(*s));
      Tab tab;
      Assign(tab, *in);
      s->tabs.insert(s->tabs.begin() + at, tab);
      if (s->current < 0)
        s->current = 0;  // the first tab is selected
      else if (s->current >= at)
        ++s->current;
      if (s->focus >= at) ++s->focus;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case TCM_DELETEITEM: {
      int at = static_cast<int>(wParam);
      if (at < 0 || at >= Count(*s)) return FALSE;
      s->tabs.erase(s->tabs.begin() + at);
      // Deleting the selected tab leaves no selection and sends no notification, so the parent has
      // to choose the next one. Deleting a tab before it lowers the index: from 2 to 1 when tab 0
      // goes.
      if (s->current == at)
        s->current = -1;
      else if (s->current > at)
        --s->current;
      if (s->focus >= at) --s->focus;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->tabs.clear();
      s->current = s->focus = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMW: {
      auto* out = reinterpret_cast<TCITEMW*>(lParam);
      int at = static_cast<int>(wParam);
      if (!out || at < 0 || at >= Count(*s)) return FALSE;
      const Tab& tab = s->tabs[static_cast<size_t>(at)];
      if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        // cchTextMax counts the NUL as well, so "Files" read into room for 4 gives "Fil".
        size_t n = std::min(tab.text.size(), static_cast<size_t>(out->cchTextMax - 1));
        std::copy_n(tab.text.begin(), n, out->pszText);
        out->pszText[n] = 0;
      }
      if (out->mask & TCIF_IMAGE) out->iImage = tab.image;
      if (out->mask & TCIF_PARAM) out->lParam = tab.lParam;
      if (out->mask & TCIF_STATE) out->dwState = tab.state & out->dwStateMask;
      return TRUE;
    }
    case TCM_SETITEMW: {
      auto* in = reinterpret_cast<const TCITEMW*>(lParam);
      int at = static_cast<int>(wParam);
      if (!in || at < 0 || at >= Count(*s)) return FALSE;
      Assign(s->tabs[static_cast<size_t>(at)], *in);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETCURSEL:
      return s->current;
    case TCM_SETCURSEL: {
      int at = static_cast<int>(wParam);
      if (at < 0 || at >= Count(*s)) return -1;
      int old = s->current;
      s->current = s->focus = at;
      InvalidateRect(hwnd, nullptr, TRUE);
      // The answer is the previous index, which is -1 if nothing was selected; a refused index
      // gives -1 too.
      return old;
    }
    case TCM_GETCURFOCUS:
      return s->focus;
    case TCM_GETITEMRECT: {
      int at = static_cast<int>(wParam);
      if (!lParam || at < 0 || at >= Count(*s)) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = TabRect(hwnd, *s, at);
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      return info ? HitTest(hwnd, *s, info->pt, &info->flags) : -1;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // The row, one pixel of border and one of gap, roughly: with a font height of 16 this is 26,
      // and a window of 0,0,300,200 has the display area 4,26,296,196. The two branches must stay
      // exact opposites.
      const int top = RowHeight(hwnd) + 2;
      if (wParam) {
        // From a display area to the window that holds it.
        r->left -= 4;
        r->right += 4;
        r->top -= top;
        r->bottom += 4;
      } else {
        r->left += 4;
        r->right -= 4;
        r->top += top;
        r->bottom -= 4;
      }
      return 0;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous list goes back to the caller. The control does not destroy image lists, here
      // or on replacement.
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
