// The header ("SysHeader32"): a row of column titles that can be clicked (HDS_BUTTONS) and
// whose dividers are dragged to change the widths, asking the parent first and telling it
// after, as list views and the program's own tables expect.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

// Name of the window property that holds the HeaderState pointer; StateOf reads it back and casts
// it, so nothing of another type may be stored under this name.
constexpr char16_t kHeaderState[] = u"QvHeaderState";
constexpr int kDividerGrip = 4;  // pixels either side of a divider that grab it

struct HeaderItem {
  std::u16string text;
  int width = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  int image = -1;
};

struct HeaderState {
  std::vector<HeaderItem> items;
  // Must stay a permutation of 0 to items.size() - 1. Painting, hit testing and the order messages
  // index items through it without checking, so code that adds or removes an item has to change
  // both vectors together.
  std::vector<int> order;  // item indices from left to right
  HIMAGELIST images = nullptr;
  // The index of the item under the pointer, or -1. Like pressed and tracking it is an index into
  // items and not a place on screen, so moving a column leaves it valid.
  int hot = -1;
  int pressed = -1;        // the item held down
  int pressX = 0;          // where it was pressed
  bool dragging = false;   // the pressed item is being dragged to another place (HDS_DRAGDROP)
  int tracking = -1;       // the item whose right divider is dragged
  int trackStart = 0;      // the pointer's x and the width when the drag began
  int trackWidth = 0;
};

HeaderState* StateOf(HWND hwnd) { return static_cast<HeaderState*>(GetPropW(hwnd, kHeaderState)); }
int Count(const HeaderState& s) { return static_cast<int>(s.items.size()); }

// Adds up the widths in display order until it meets the item. With widths 100, 50, 80 and order
// {2, 0, 1}, item 0 lies from 80 to 180. An index that is not in the order gives an empty
// rectangle.
RECT ItemRect(HWND hwnd, const HeaderState& s, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  int x = 0;
  for (int i : s.order) {
    if (i == index) return RECT{x, 0, x + s.items[static_cast<size_t>(i)].width, client.bottom};
    x += s.items[static_cast<size_t>(i)].width;
  }
  return RECT{0, 0, 0, 0};
}

// What lies under a point: an item, the divider at an item's right edge, or nothing.
UINT HitTest(HWND hwnd, const HeaderState& s, POINT p, int* item) {
  *item = -1;
  RECT client;
  GetClientRect(hwnd, &client);
  // The height is checked before anything else, so a point above or below the header hits nothing
  // even when its x lies within a column.
  if (p.y < 0 || p.y >= client.bottom) return HHT_NOWHERE;
  if (p.x < 0) return HHT_TOLEFT;
  // A divider is tested first from the right so that a zero-width column can be widened again.
  for (auto it = s.order.rbegin(); it != s.order.rend(); ++it) {
    // With one column ending at 100 and a zero-width column after it, both dividers are at 100.
    // Going from the right, the zero-width one is met first and takes the points from 96 to 104.
    RECT r = ItemRect(hwnd, s, *it);
    if (std::abs(p.x - r.right) <= kDividerGrip && p.x >= r.left + (r.right - r.left) / 2 - kDividerGrip) {
      *item = *it;
      return HHT_ONDIVIDER;
    }
  }
  for (int i : s.order) {
    RECT r = ItemRect(hwnd, s, i);
    if (p.x >= r.left && p.x < r.right) {
      *item = i;
      return HHT_ONHEADER;
    }
  }
  return HHT_TORIGHT;
}

// Sends a header notification to the parent and returns its answer. For the notifications that
// ask, a nonzero answer means no. pitem stays null where there is no change to describe, as for
// clicks.
LRESULT Notify(HWND hwnd, UINT code, int item, HDITEMW* pitem = nullptr) {
  NMHEADERW nm{};
  nm.iItem = item;
  nm.iButton = 0;
  nm.pitem = pitem;
  return SendNotify(hwnd, code, &nm.hdr);
}

// Changes an item's width, asking the parent first; answers whether it changed.
bool SetWidth(HWND hwnd, HeaderState& s, int item, int width) {
  // A negative width would make the left edges of the following columns run backwards, so it
  // becomes 0 before the parent sees it.
  width = std::max(width, 0);
  HDITEMW change{};
  change.mask = HDI_WIDTH;
  change.cxy = width;
  // The answer can only forbid the change. A width the parent writes into the structure here is
  // not read back, unlike in the tracking notifications.
  if (Notify(hwnd, HDN_ITEMCHANGINGW, item, &change)) return false;
  s.items[static_cast<size_t>(item)].width = width;
  Notify(hwnd, HDN_ITEMCHANGEDW, item, &change);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Draws background, items and bottom line in that order, letting the parent step in through
// NM_CUSTOMDRAW, first for the whole control and then, if it asks for it, for the single items.
void Paint(HWND hwnd, HeaderState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  look::Fill(dc, paint.client, look::Role::Face);
  NMCUSTOMDRAW draw{};
  draw.dwDrawStage = CDDS_PREPAINT;
  draw.hdc = dc;
  draw.rc = paint.client;
  LRESULT wants = SendNotify(hwnd, NM_CUSTOMDRAW, &draw.hdr);
  for (int i : s.order) {
    RECT r = ItemRect(hwnd, s, i);
    // The items are visited from left to right, so once one starts beyond the client area the rest
    // do too.
    if (r.left >= paint.client.right) break;
    const HeaderItem& item = s.items[static_cast<size_t>(i)];
    // The parent may select another font into the DC while it handles the item's notification. The
    // present one is remembered here and put back after the item, so that the change does not
    // reach the next column.
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    LRESULT itemWants = CDRF_DODEFAULT;
    // The parent hears about single items when its answer to CDDS_PREPAINT contained
    // CDRF_NOTIFYITEMDRAW; otherwise itemWants stays at the default and the item is drawn here.
    if (wants & CDRF_NOTIFYITEMDRAW) {
      draw = NMCUSTOMDRAW{};
      draw.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.hdc = dc;
      draw.rc = r;
      draw.dwItemSpec = static_cast<DWORD_PTR>(i);
      draw.uItemState = (i == s.pressed ? CDIS_SELECTED : 0) | (i == s.hot ? CDIS_HOT : 0);
      draw.lItemlParam = item.lParam;
      itemWants = SendNotify(hwnd, NM_CUSTOMDRAW, &draw.hdr);
    }
    // With CDRF_SKIPDEFAULT the parent has drawn the item itself, so background, divider, image,
    // text and arrow are all left out.
    if (!(itemWants & CDRF_SKIPDEFAULT)) {
      // Pressed wins over hot, since an item held down normally has the pointer over it as well.
      if (i == s.pressed)
        look::Fill(dc, r, look::Role::Pressed);
      else if (i == s.hot && (paint.style & HDS_HOTTRACK))
        look::Fill(dc, r, look::Role::Hot);
      look::Fill(dc, RECT{r.right - 1, r.top + 3, r.right, r.bottom - 3}, look::Role::Border);
      RECT text{r.left + 6, r.top, r.right - 6, r.bottom};
      if ((item.fmt & HDF_IMAGE) && s.images && item.image >= 0) {
        // These stay 0 if the image list handle is no longer valid, because ImageList_GetIconSize
        // then writes nothing.
        int cx = 0, cy = 0;
        ImageList_GetIconSize(s.images, &cx, &cy);
        ImageList_Draw(s.images, item.image, dc, text.left, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
        // The text gives way to the image and a gap of 4. For a column starting at 100 the image
        // is at 106, and with a 16 pixel image the text starts at 126.
        text.left += cx + 4;
      }
      // The justification is a small number in the masked bits and not a set of flags, so it is
      // compared as a whole. A value that is neither right nor centre is drawn to the left.
      UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                   : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                : DT_LEFT;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, look::Color(IsWindowEnabled(hwnd) ? look::Role::Text : look::Role::DisabledText));
      // DT_NOPREFIX keeps an ampersand in a title as a character instead of turning it into an
      // underline.
      DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN))
        look::DrawArrow(dc, RECT{r.right - 14, r.top, r.right - 4, r.bottom},
                        (item.fmt & HDF_SORTUP) ? look::Arrow::Up : look::Arrow::Down, look::Role::Mark);
    }
    SelectObject(dc, font);
  }
  // Drawn after the items, whose pressed and hot fills reach down to the bottom edge and would
  // cover it.
  look::Fill(dc, RECT{paint.client.left, paint.client.bottom - 1, paint.client.right, paint.client.bottom},
             look::Role::Border);
}

// Copies the fields named in the mask and leaves the others as they are, which serves both a new
// item and a change to an old one. HDI_ORDER is left to the callers because the order belongs to
// HeaderState and not to the item.
void FromItem(HeaderItem& item, const HDITEMW& in) {
  if (in.mask & HDI_WIDTH) item.width = std::max(in.cxy, 0);
  // LPSTR_TEXTCALLBACKW is a marker value and not the address of a string, so it must not be read
  // as text; the old title stays.
  if ((in.mask & HDI_TEXT) && in.pszText && in.pszText != LPSTR_TEXTCALLBACKW) item.text = in.pszText;
  if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
  if (in.mask & HDI_LPARAM) item.lParam = in.lParam;
  if (in.mask & HDI_IMAGE) item.image = in.iImage;
}

// The position counts places after the item has been taken out. In {0, 1, 2, 3}, moving item 0 to
// position 2 gives {1, 2, 0, 3}, and moving item 3 to position 1 gives {0, 3, 1, 2}. The item must
// already be in the order, as the result of find is erased unchecked.
void MoveInOrder(HeaderState& s, int item, int position) {
  s.order.erase(std::find(s.order.begin(), s.order.end(), item));
  position = std::clamp(position, 0, static_cast<int>(s.order.size()));
  s.order.insert(s.order.begin() + position, item);
}

}  // namespace

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<HeaderState>(hwnd, message, kHeaderState)) return DefWindowProcW(hwnd, message, wParam, lParam);
  HeaderState* s = StateOf(hwnd);
  // Without state there is nothing to work on, so default handling takes over; the cases below can
  // rely on s.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  // Unpacked for every message but used by the mouse messages alone; elsewhere lParam may be a
  // pointer. The coordinates are signed, as captured moves can lie left of or above the window.
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
    case WM_SETFONT:
    case WM_GETFONT:
      return PaintedControlMessage(hwnd, message, wParam, lParam);
    case HDM_GETITEMCOUNT:
      return Count(*s);
    case HDM_INSERTITEMW: {
      auto* in = reinterpret_cast<const HDITEMW*>(lParam);
      if (!in) return -1;
      // An index past the end appends, and the clamped index is what the caller gets back.
      int at = std::clamp(static_cast<int>(wParam), 0, Count(*s));
      HeaderItem item;
      FromItem(item, *in);
      s->items.insert(s->items.begin() + at, item);
      // Items at or after the new one have moved up by one, so their entries must follow.
      // Inserting at 1 turns {2, 0, 1} into {3, 0, 2} before the new index is added.
      for (int& i : s->order)
        if (i >= at) ++i;
      s->order.push_back(at);
      if (in->mask & HDI_ORDER) MoveInOrder(*s, at, in->iOrder);
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case HDM_DELETEITEM: {
      int at = static_cast<int>(wParam);
      if (at < 0 || at >= Count(*s)) return FALSE;
      s->items.erase(s->items.begin() + at);
      s->order.erase(std::find(s->order.begin(), s->order.end(), at));
      // Closes the gap in the numbering. Deleting item 0 from {2, 0, 1} leaves {2, 1}, which
      // becomes {1, 0}.
      for (int& i : s->order)
        if (i > at) --i;
      // These are item indices and could now name a different column or one past the end.
      s->hot = s->pressed = s->tracking = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case HDM_GETITEMW: {
      auto* out = reinterpret_cast<HDITEMW*>(lParam);
      int at = static_cast<int>(wParam);
      if (!out || at < 0 || at >= Count(*s)) return FALSE;
      const HeaderItem& item = s->items[static_cast<size_t>(at)];
      if (out->mask & HDI_WIDTH) out->cxy = item.width;
      if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
        // Leaves room for the terminator. A buffer of 4 characters receives "Pri" from "Price".
        size_t n = std::min(item.text.size(), static_cast<size_t>(out->cchTextMax - 1));
        std::copy_n(item.text.begin(), n, out->pszText);
        out->pszText[n] = 0;
      }
      if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
      if (out->mask & HDI_LPARAM) out->lParam = item.lParam;
      if (out->mask & HDI_IMAGE) out->iImage = item.image;
      if (out->mask & HDI_ORDER)
        out->iOrder = static_cast<int>(std::find(s->order.begin(), s->order.end(), at) - s->order.begin());
      return TRUE;
    }
    case HDM_SETITEMW: {
      auto* in = reinterpret_cast<HDITEMW*>(lParam);
      int at = static_cast<int>(wParam);
      if (!in || at < 0 || at >= Count(*s)) return FALSE;
      // A refusal drops the whole request, including a new order. The item is looked up after this
      // call, not before it.
      if (Notify(hwnd, HDN_ITEMCHANGINGW, at, in)) return FALSE;
      FromItem(s->items[static_cast<size_t>(at)], *in);
      if (in->mask & HDI_ORDER) MoveInOrder(*s, at, in->iOrder);
      Notify(hwnd, HDN_ITEMCHANGEDW, at, in);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      // The header does not move itself here. It fills in the WINDOWPOS for the caller to apply; a
      // hidden header takes no height and leaves the rectangle unchanged.
      int height = (style & HDS_HIDDEN) ? 0 : FontHeight(hwnd) + 8;
      RECT* r = layout->prc;
      *layout->pwpos = WINDOWPOS{hwnd, nullptr, r->left, r->top, r->right - r->left, height, SWP_NOZORDER};
      // Moved after the WINDOWPOS has taken the old top. With a top of 0 and a font height of 16,
      // the header gets 0 to 24 and the content starts at 24.
      r->top += height;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->flags = HitTest(hwnd, *s, info->pt, &info->iItem);
      return info->iItem;
    }
    case HDM_GETITEMRECT: {
      int at = static_cast<int>(wParam);
      if (!lParam || at < 0 || at >= Count(*s)) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, *s, at);
      return TRUE;
    }
    // The control keeps the handle without owning it: the previous list is handed back and not
    // destroyed.
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case HDM_ORDERTOINDEX: {
      int at = static_cast<int>(wParam);
      // A position outside the order comes back unchanged.
      return at >= 0 && at < Count(*s) ? s->order[static_cast<size_t>(at)] : at;
    }
    case HDM_GETORDERARRAY: {
      if (static_cast<int>(wParam) != Count(*s) || !lParam) return FALSE;
      std::copy(s->order.begin(), s->order.end(), reinterpret_cast<int*>(lParam));
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      if (static_cast<int>(wParam) != Count(*s) || !lParam) return FALSE;
      auto* in = reinterpret_cast<const int*>(lParam);
      // The check works on a copy, so a refused array leaves the present order alone. For {1, 1,
      // 2} the sorted copy starts with 1 where 0 is needed, and the message fails.
      std::vector<int> order(in, in + wParam), sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < Count(*s); ++i)
        if (sorted[static_cast<size_t>(i)] != i) return FALSE;  // not a permutation
      s->order = order;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int item = -1;
      UINT hit = HitTest(hwnd, *s, p, &item);
      if (hit == HHT_ONDIVIDER) {
        if (message == WM_LBUTTONDBLCLK) {
          // A double click on a divider is only reported; no tracking starts and the mouse is not
          // captured.
          Notify(hwnd, HDN_DIVIDERDBLCLICKW, item);
          return 0;
        }
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        info.cxy = s->items[static_cast<size_t>(item)].width;
        // The parent may forbid the drag with a nonzero answer. Otherwise the width is read from
        // info again below, so one it has changed becomes the starting width.
        if (Notify(hwnd, HDN_BEGINTRACKW, item, &info)) return 0;
        s->tracking = item;
        s->trackStart = p.x;
        s->trackWidth = info.cxy;
        SetCapture(hwnd);
      } else if (hit == HHT_ONHEADER && (style & (HDS_BUTTONS | HDS_DRAGDROP))) {
        // A double click is also a new press, so letting go over the same item can still send
        // HDN_ITEMCLICKW.
        if (message == WM_LBUTTONDBLCLK) Notify(hwnd, HDN_ITEMDBLCLICKW, item);
        s->pressed = item;
        s->pressX = p.x;
        s->dragging = false;
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (s->tracking >= 0) {
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        // Reckoned from the start of the drag and not from the last move, so clamping leaves no
        // error behind. Starting at x 120 with width 80, x 150 gives 110 and x 20 gives 0.
        info.cxy = std::max(0, s->trackWidth + p.x - s->trackStart);
        if (Notify(hwnd, HDN_TRACKW, s->tracking, &info)) {
          // The parent ends the drag; the width stays as it was last allowed.
          s->tracking = -1;
          ReleaseCapture();
          return 0;
        }
        // Without HDS_FULLDRAG the column keeps its width until the button is released. The parent
        // has seen info by now and may have altered the width.
        if (style & HDS_FULLDRAG) SetWidth(hwnd, *s, s->tracking, info.cxy);
        return 0;
      }
      // A drag needs more than 4 pixels of movement, so that a slightly unsteady click stays a
      // click: pressed at 50, x 54 is not enough and x 55 is.
      if (s->pressed >= 0 && (style & HDS_DRAGDROP) && !s->dragging && std::abs(p.x - s->pressX) > kDividerGrip)
        s->dragging = Notify(hwnd, HDN_BEGINDRAG, s->pressed) == 0;
      // The hot item does not follow the pointer while a column is being dragged.
      if (s->dragging) return 0;
      int item = -1;
      HitTest(hwnd, *s, p, &item);
      if (item != s->hot) {
        s->hot = item;
        TrackLeave(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      s->hot = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (s->tracking >= 0) {
        // ReleaseCapture brings WM_CAPTURECHANGED, which clears the tracking state, so the index
        // is taken into a local first.
        int item = s->tracking;
        s->tracking = -1;
        ReleaseCapture();
        HDITEMW info{};
        info.mask = HDI_WIDTH;
        info.cxy = std::max(0, s->trackWidth + p.x - s->trackStart);
        Notify(hwnd, HDN_ENDTRACKW, item, &info);
        // Goes through SetWidth, so the parent can still refuse the final width, and is told when
        // it takes effect.
        SetWidth(hwnd, *s, item, info.cxy);
        return 0;
      }
      if (s->pressed >= 0) {
        int item = s->pressed, under = -1;
        // Copied before ReleaseCapture for the same reason as the item: the capture message resets
        // both.
        const bool dragged = s->dragging;
        s->pressed = -1;
        s->dragging = false;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        if (dragged) {
          // The item goes to the place of the item it is dropped on (the end past the last).
          UINT hit = HitTest(hwnd, *s, p, &under);
          // The last position, used when no item is under the pointer, unless the pointer is left
          // of the header. A drop on a divider counts as a drop on the item to its left.
          int to = hit == HHT_TOLEFT ? 0 : static_cast<int>(s->order.size()) - 1;
          if (under >= 0) to = static_cast<int>(std::find(s->order.begin(), s->order.end(), under) - s->order.begin());
          HDITEMW info{};
          info.mask = HDI_ORDER;
          info.iOrder = to;
          if (!Notify(hwnd, HDN_ENDDRAG, item, &info)) MoveInOrder(*s, item, to);
        } else if ((style & HDS_BUTTONS) && HitTest(hwnd, *s, p, &under) == HHT_ONHEADER && under == item) {
          // Reached when the release is over the title of the item that was pressed; sliding off
          // it or onto a divider cancels the click.
          Notify(hwnd, HDN_ITEMCLICKW, item);
        }
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. When that is another window or none, a press
      // or drag is given up without a click, a final width or a move.
      if (reinterpret_cast<HWND>(lParam) != hwnd) {
        s->tracking = -1;
        if (s->pressed >= 0) InvalidateRect(hwnd, nullptr, TRUE);
        s->pressed = -1;
        s->dragging = false;
      }
      return 0;
    case WM_SETCURSOR: {
      // WM_SETCURSOR carries no pointer position, so it is fetched and converted to client
      // coordinates for HitTest.
      POINT at;
      GetCursorPos(&at);
      ScreenToClient(hwnd, &at);
      int item = -1;
      if (HitTest(hwnd, *s, at, &item) == HHT_ONDIVIDER) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        // TRUE stops further handling, which could set the cursor back to the class cursor.
        return TRUE;
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
