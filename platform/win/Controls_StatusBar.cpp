// The status bar: parts ending at given right edges (-1: the bar's right end), each with a
// text (a tab centres what follows it, a second tab right-aligns), drawing flags and an icon;
// or, in simple mode, one text across the bar. It keeps itself along the bottom (or top) of
// its parent whenever it is sized, and tells the parent of clicks with NM_CLICK and its kin.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Icon.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

// StateOf looks a bar's BarState up under this window property, and StatusBarProc hands the same
// name to KeepState, so both must go on using one constant.
constexpr char16_t kStateProperty[] = u"QvStatusBarState";
// SB_SETPARTS turns down a larger count and leaves the present parts as they are.
constexpr int kMaxParts = 256;
// Room that PartsEnd keeps free at the right when the bar has SBARS_SIZEGRIP. The dots drawn in
// Paint reach 14 pixels in from the edge, so the two belong together.
constexpr int kGripSize = 14;

struct Part {
  // A client x coordinate, not a width: the part's left edge is the right edge of the part before
  // it.
  int right = -1;
  std::u16string text;
  UINT flags = 0;     // SBT_*
  LPARAM data = 0;    // an owner-drawn part's value
  HICON icon = nullptr;
};

struct BarState {
  // Begins as one part reaching to the bar's end and is not emptied later, since SB_SETPARTS
  // refuses a count of 0. WM_CREATE and WM_SETTEXT count on that when they write to parts[0].
  std::vector<Part> parts{Part{}};
  Part simplePart;
  bool simple = false;
  int minHeight = 0;
  bool placing = false;  // inside its own SetWindowPos
};

BarState* StateOf(HWND hwnd) { return static_cast<BarState*>(GetPropW(hwnd, kStateProperty)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// Takes the font height plus 8 pixels, but at least 22 and at least the SB_SETMINHEIGHT value: a
// 16-pixel font gives 24, while a 12-pixel one gives 20 and is raised to 22. A font height of zero
// or less is replaced by 16.
int BarHeight(HWND hwnd, const BarState& s) {
  const int fontHeight = FontHeight(hwnd);
  int text = fontHeight > 0 ? fontHeight : 16;
  return std::max({text + 8, 22, s.minHeight});
}

// Moves the bar to its parent's bottom (or top) edge, as wide as the parent, unless its
// styles ask it to stay where it was put.
void Place(HWND hwnd, BarState& s) {
  DWORD style = Style(hwnd);
  HWND parent = GetParent(hwnd);
  // SetWindowPos below sends WM_SIZE back into StatusBarProc, which calls Place again; the placing
  // flag ends that inner call at once.
  if (!parent || (style & CCS_NORESIZE) || s.placing) return;
  RECT area;
  GetClientRect(parent, &area);
  int height = BarHeight(hwnd, s);
  // The low two style bits hold one alignment value rather than separate flags, so they are
  // compared as a whole. Whatever is not CCS_TOP goes to the bottom.
  bool top = (style & 3) == CCS_TOP;
  RECT now;
  GetWindowRect(hwnd, &now);
  // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
  // coordinates. Passing the RECT as two points converts both corners.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
  int y = top ? 0 : area.bottom - height;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // The bar keeps its position and just has its size set. Taking the present top as y keeps the
  // vertical test below from seeing a difference.
  if (style & CCS_NOPARENTALIGN) {
    y = now.top;
    flags |= SWP_NOMOVE;
  }
  // A bar that already fits is left alone, which spares another round of WM_SIZE.
  if (now.left == 0 && now.top == y && now.right == area.right && now.bottom - now.top == height) return;
  s.placing = true;
  SetWindowPos(hwnd, nullptr, 0, y, area.right, height, flags);
  s.placing = false;
}

// The right end of the area parts may use: short of the size grip.
int PartsEnd(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return (Style(hwnd) & SBARS_SIZEGRIP) ? client.right - kGripSize : client.right;
}

// Gives a part's area in client coordinates; outside simple mode the index must be in range. In a
// bar 400 wide with a grip and edges 100, 200, -1, the parts span 0-100, 100-200 and 200-386.
RECT PartRect(HWND hwnd, const BarState& s, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (s.simple) return client;
  int left = index > 0 ? s.parts[index - 1].right : 0;
  int right = s.parts[index].right < 0 ? PartsEnd(hwnd) : s.parts[index].right;
  // A part before this one that runs to the bar's end leaves no room, so this one starts at that
  // same end instead of at -1.
  if (index > 0 && s.parts[index - 1].right < 0) left = PartsEnd(hwnd);
  // An edge left of its predecessor's would turn the rectangle inside out; it becomes an empty one
  // instead. With edges 500 and -1 in a bar 400 wide, the second part is 500-500.
  return RECT{left, client.top, std::max(left, right), client.bottom};
}

// Draws one part over the background that Paint has already filled. The id matters to owner-drawn
// parts alone, whose owner receives it as itemID.
void DrawPart(HWND hwnd, HDC dc, const Part& part, RECT r, UINT id) {
  if (part.flags & SBT_OWNERDRAW) {
    DRAWITEMSTRUCT draw{};
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    draw.itemID = id;
    draw.hwndItem = hwnd;
    draw.hDC = dc;
    draw.rcItem = RECT{r.left + 1, r.top + 2, r.right - 2, r.bottom - 1};
    draw.itemData = static_cast<ULONG_PTR>(part.data);
    // SendMessageW returns once the parent has handled the message, so the structure on the stack
    // and the paint DC stay valid while the parent draws. Icon, border and text are then left to
    // the parent.
    if (HWND parent = GetParent(hwnd)) SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  // Flat parts are set apart by a line at their right edge; a pop-out part is outlined.
  if (part.flags & SBT_POPOUT)
    look::Frame(dc, RECT{r.left + 1, r.top + 2, r.right - 1, r.bottom - 2}, look::Role::Border);
  else if (!(part.flags & SBT_NOBORDERS))
    look::Fill(dc, RECT{r.right - 1, r.top + 4, r.right, r.bottom - 4}, look::Role::Border);
  RECT inner{r.left + 4, r.top + 1, r.right - 4, r.bottom - 1};
  if (part.icon) {
    // The icon is drawn at 16 by 16 and centred vertically; the text area then starts 20 pixels
    // further on, leaving a gap of 4.
    DrawIconEx(dc, inner.left, (inner.top + inner.bottom - 16) / 2, part.icon, 16, 16, 0, nullptr, DI_NORMAL);
    inner.left += 20;
  }
  std::u16string segments[3];
  if (part.flags & SBT_NOTABPARSING) {
    segments[0] = part.text;
  } else {
    // Cuts the text at its first two tabs into left, centred and right-aligned pieces: "a\tb\tc"
    // gives "a", "b", "c", and "\tb" gives an empty left piece and "b" in the centre. The third
    // piece takes the whole rest, further tabs included.
    size_t at = 0;
    for (int k = 0; k < 3; ++k) {
      size_t tab = k < 2 ? part.text.find(u'\t', at) : std::u16string::npos;
      segments[k] = part.text.substr(at, tab == std::u16string::npos ? std::u16string::npos : tab - at);
      if (tab == std::u16string::npos) break;
      at = tab + 1;
    }
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::Color(look::Role::Text));
  const UINT aligns[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  // The pieces share one rectangle, so long ones can overlap; each is shortened with an ellipsis
  // against the full width, not against its neighbours. DT_NOPREFIX keeps an ampersand visible as
  // a character.
  for (int k = 0; k < 3; ++k)
    if (!segments[k].empty())
      DrawTextW(dc, segments[k].c_str(), static_cast<int>(segments[k].size()), &inner,
                aligns[k] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Paint(HWND hwnd, BarState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  look::Fill(dc, paint.client, look::Role::Face);
  look::Fill(dc, RECT{paint.client.left, 0, paint.client.right, 1}, look::Role::Border);
  if (s.simple) {
    DrawPart(hwnd, dc, s.simplePart, paint.client, SB_SIMPLEID);
  } else {
    for (size_t i = 0; i < s.parts.size(); ++i) DrawPart(hwnd, dc, s.parts[i], PartRect(hwnd, s, static_cast<int>(i)), static_cast<UINT>(i));
  }
  if (paint.style & SBARS_SIZEGRIP) {
    // Dots in a triangle at the bottom right.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col <= row; ++col) {
        // Row 0 has one dot, 12 pixels above the bottom edge, and row 2 has three, 4 pixels above
        // it, so the triangle widens towards the corner.
        int x = paint.client.right - 4 - 4 * col, y = paint.client.bottom - 4 - 4 * (2 - row);
        look::Fill(dc, RECT{x - 2, y - 2, x, y}, look::Role::Border);
      }
  }
}

// The part under a point of the client area; the simple text counts as SB_SIMPLEID.
DWORD_PTR PartAt(HWND hwnd, const BarState& s, POINT p) {
  if (s.simple) return SB_SIMPLEID;
  for (size_t i = 0; i < s.parts.size(); ++i) {
    RECT r = PartRect(hwnd, s, static_cast<int>(i));
    // Just x is compared, and the right edge is exclusive: with edges 100 and 200, x = 100 belongs
    // to the second part. A point past the last part gives -1.
    if (p.x >= r.left && p.x < r.right) return i;
  }
  return static_cast<DWORD_PTR>(-1);
}

// Reports a click to the parent with the part under it and the point in client coordinates.
// Without a parent nothing is sent, and the parent's answer is not used.
void NotifyMouse(HWND hwnd, const BarState& s, UINT code, LPARAM lParam) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  NMMOUSE nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = code;
  nm.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  nm.dwItemSpec = PartAt(hwnd, s, nm.pt);
  SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

Part* PartFor(BarState& s, UINT index) {
  // The simple text is kept apart from the parts' texts, for when the bar turns simple.
  if (index == SB_SIMPLEID) return &s.simplePart;
  // Null stands for an index without a part; the message handlers turn it into FALSE or 0.
  return index < s.parts.size() ? &s.parts[index] : nullptr;
}

}  // namespace

LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<BarState>(hwnd, message, kStateProperty)) return DefWindowProcW(hwnd, message, wParam, lParam);
  BarState* s = StateOf(hwnd);
  // Messages that arrive while the window has no state attached get default handling, so the cases
  // below can use s freely.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (lParam) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (create->lpszName) s->parts[0].text = create->lpszName;
      }
      Place(hwnd, *s);
      return 0;
    case WM_SIZE:
      // The parent passes its own WM_SIZE on: the bar follows the parent's new edges.
      Place(hwnd, *s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    // Paint fills the whole client area itself; erasing first would just add flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
    case WM_GETFONT: {
      LRESULT result = FontMessage(hwnd, message, wParam, lParam);
      // The bar's height follows the font, so it is placed again after FontMessage has dealt with
      // the new one.
      if (message == WM_SETFONT) Place(hwnd, *s);
      return result;
    }
    case WM_SETTEXT:
      s->parts[0].text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
      InvalidateRect(hwnd, nullptr, TRUE);
      // The default handler keeps the text as the window's own text too, which is what WM_GETTEXT
      // reads, as that message has no case here.
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
      NotifyMouse(hwnd, *s, NM_CLICK, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      NotifyMouse(hwnd, *s, NM_DBLCLK, lParam);
      return 0;
    case WM_RBUTTONUP:
      NotifyMouse(hwnd, *s, NM_RCLICK, lParam);
      return 0;
    case WM_RBUTTONDBLCLK:
      NotifyMouse(hwnd, *s, NM_RDBLCLK, lParam);
      return 0;
    case SB_SETPARTS: {
      int count = static_cast<int>(wParam);
      auto* edges = reinterpret_cast<const int*>(lParam);
      if (count <= 0 || count > kMaxParts || !edges) return FALSE;
      // Parts that remain keep their text, flags and icon; added ones start as a default Part, and
      // those beyond the count are dropped.
      s->parts.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) s->parts[i].right = edges[i];
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      int count = static_cast<int>(s->parts.size());
      // Copies as many edges as the caller has room for, but the answer is the full count, so a
      // call with a null lParam just asks how many there are.
      if (auto* edges = reinterpret_cast<int*>(lParam))
        for (int i = 0; i < std::min(count, static_cast<int>(wParam)); ++i) edges[i] = s->parts[i].right;
      return count;
    }
    case SB_SETTEXTW: {
      Part* part = PartFor(*s, static_cast<UINT>(wParam & 0xFF));
      if (!part) return FALSE;
      // One wParam carries both values: the low byte picks the part, the next byte holds its SBT_*
      // flags. The flags are replaced, not merged.
      part->flags = static_cast<UINT>(wParam & 0xFF00);
      if (part->flags & SBT_OWNERDRAW) {
        // For an owner-drawn part lParam is the owner's value, not a string, so it must not be
        // read as text.
        part->data = lParam;
        part->text.clear();
      } else {
        part->text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      Part* part = PartFor(*s, static_cast<UINT>(wParam & 0xFF));
      if (!part) return 0;
      if (part->flags & SBT_OWNERDRAW) return message == SB_GETTEXTW ? part->data : 0;
      // No buffer size comes with this message: the caller must have room for the text and its
      // NUL, which SB_GETTEXTLENGTHW lets it find out beforehand.
      if (message == SB_GETTEXTW && lParam) {
        auto* out = reinterpret_cast<char16_t*>(lParam);
        std::copy(part->text.begin(), part->text.end(), out);
        out[part->text.size()] = u'\0';
      }
      // Length in the low word, flags in the high word: "Ready" with SBT_NOBORDERS (0x0100) gives
      // 0x01000005.
      return MAKELRESULT(static_cast<WORD>(part->text.size()), static_cast<WORD>(part->flags));
    }
    case SB_SETICON: {
      Part* part = PartFor(*s, static_cast<UINT>(wParam));
      if (!part) return FALSE;
      part->icon = reinterpret_cast<HICON>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETICON: {
      Part* part = PartFor(*s, static_cast<UINT>(wParam));
      return part ? reinterpret_cast<LRESULT>(part->icon) : 0;
    }
    case SB_GETRECT: {
      int index = static_cast<int>(wParam);
      // In simple mode the index is not checked, because PartRect then returns the whole client
      // area and does not touch the parts.
      if (!lParam || (!s->simple && (index < 0 || index >= static_cast<int>(s->parts.size())))) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = PartRect(hwnd, *s, s->simple ? 0 : index);
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      s->minHeight = static_cast<int>(wParam);
      Place(hwnd, *s);
      return 0;
    case SB_SIMPLE:
      s->simple = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case SB_ISSIMPLE:
      return s->simple;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
