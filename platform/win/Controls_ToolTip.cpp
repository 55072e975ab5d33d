// Tool tips ("tooltips_class32"): a small pop-up that shows a tool's text after the pointer
// rests on it. Tools are windows (TTF_IDISHWND) or rectangles of a window; the owner relays
// its mouse messages (TTM_RELAYEVENT) or lets the tip watch the tool window (TTF_SUBCLASS).
// A tool's text may come from the tool's window at the time of showing (LPSTR_TEXTCALLBACK,
// TTN_GETDISPINFO). A tracking tool (TTF_TRACK) is shown and placed by its owner alone.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

// Keeps a list of tools for each tip window and shows one pop-up for the tool the pointer rests on
// or the owner tracks. Mouse messages reach Relay through TTM_RELAYEVENT, from the owner or from
// WatchedProc in a subclassed window; Relay notes the tool as current and starts the show timer.
// When that fires, Show gets the text, measures, places and opens the window, and Hide closes it
// on the pop timer or a later mouse message. TipState is shared by all of this, and its three tool
// indexes must be adjusted whenever a tool is removed.
constexpr char16_t kTipState[] = u"QvToolTipState";
constexpr char16_t kWatchedBy[] = u"QvToolTipWatcher";
constexpr char16_t kWatchedProc[] = u"QvToolTipWatchedProc";
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;

// A tool is identified by the pair of hwnd and id. With TTF_IDISHWND the id is itself the tool's
// window handle and hwnd is the window that gets the notifications; otherwise rect, in client
// coordinates of hwnd, marks the tool.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::u16string text;
  // While this is set, text stays empty and TextFor asks the owner whenever the words are needed.
  bool callback = false;
  LPARAM lParam = 0;
};

struct TipState {
  std::vector<Tool> tools;
  bool active = true;
  // In this and the next two indexes -1 means none. This one follows the pointer even when MayShow
  // refuses a tip.
  int current = -1;   // the tool under the pointer
  int shown = -1;     // the tool whose tip shows
  int tracking = -1;  // the tracking tool activated
  // The screen point of the last TTM_TRACKPOSITION, kept even while nothing is tracked so that a
  // later activation opens there.
  POINT trackAt{};
  // Milliseconds: the rest before a first tip, the time a tip stays up, and the shorter rest when
  // one tip follows another.
  UINT initial = 500, autopop = 5000, reshow = 100;
  // Zero or less keeps the text on one line, a positive width wraps it. Measure and Paint must
  // make the same choice, or the text would not fit the window sized for it.
  int maxWidth = -1;
  std::u16string text;  // what shows
};

TipState* StateOf(HWND hwnd) { return static_cast<TipState*>(GetPropW(hwnd, kTipState)); }

// TTM_ADDTOOL relies on this search to refuse a second tool with the same pair, so at most one
// entry matches.
int Find(const TipState& s, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < s.tools.size(); ++i)
    if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return static_cast<int>(i);
  return -1;
}
int Find(const TipState& s, const TOOLINFOW* info) { return info ? Find(s, info->hwnd, info->uId) : -1; }

// The tool of `window` under a point of its client area.
int ToolAt(const TipState& s, HWND window, POINT p) {
  // Where rectangles overlap, the tool added first wins. Tracking tools are passed over because
  // their owner shows them. A window tool matches on its window alone; a rectangle is half-open,
  // so left 10 and right 30 take x from 10 to 29.
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    if (t.flags & TTF_TRACK) continue;
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == window) return static_cast<int>(i);
    } else if (t.hwnd == window && p.x >= t.rect.left && p.x < t.rect.right && p.y >= t.rect.top && p.y < t.rect.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The tool's text now: kept, or asked of the tool's window.
std::u16string TextFor(HWND hwnd, Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = hwnd;
  info.hdr.idFrom = tool.id;
  info.hdr.code = TTN_GETDISPINFOW;
  info.uFlags = tool.flags;
  info.lParam = tool.lParam;
  SendMessageW(tool.hwnd, WM_NOTIFY, static_cast<WPARAM>(tool.id), reinterpret_cast<LPARAM>(&info));
  // The owner may point lpszText at its own string or fill szText, which starts out zeroed.
  // LPSTR_TEXTCALLBACKW is a marker and not a readable string, so it must be ruled out before the
  // copy.
  std::u16string text = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW ? std::u16string(info.lpszText) : std::u16string(info.szText);
  // With this flag the owner gives its answer for good: the text is kept and the tool stops
  // asking.
  if (info.uFlags & TTF_DI_SETITEM) {
    tool.text = text;
    tool.callback = false;
  }
  return text;
}

void Notify(HWND hwnd, const Tool& tool, UINT code) {
  NMHDR nm{hwnd, tool.id, code};
  SendMessageW(tool.hwnd, WM_NOTIFY, static_cast<WPARAM>(tool.id), reinterpret_cast<LPARAM>(&nm));
}

// Returns the window size for a text: the measured extent plus 5 pixels left and right and 3 above
// and below, the same insets Paint uses. A text of 80 by 16 gives a window of 90 by 22.
SIZE Measure(HWND hwnd, const TipState& s, const std::u16string& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  RECT r{0, 0, s.maxWidth > 0 ? s.maxWidth : 10000, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return SIZE{r.right - r.left + 10, r.bottom - r.top + 6};
}

// Resets shown before hiding the window and sending TTN_POP, so a Hide that comes back from the
// owner's handler returns early. A pending show timer is left running; callers that want it
// cancelled kill it themselves.
void Hide(HWND hwnd, TipState& s) {
  KillTimer(hwnd, kPopTimer);
  if (s.shown < 0) return;
  int shown = s.shown;
  s.shown = -1;
  ShowWindow(hwnd, SW_HIDE);
  if (shown < static_cast<int>(s.tools.size())) Notify(hwnd, s.tools[static_cast<size_t>(shown)], TTN_POP);
}

// How far below the pointer's hot spot its arrow reaches: a tip placed below starts there.
constexpr int kArrowHeight = 20;

// Carries the question into EnumWindows and the answer back out: does a visible pop-up, other than
// the tip and the tool's own top-level window, overlap area (screen coordinates)?
struct CoverQuery {
  HWND tip;
  HWND toolRoot;
  RECT area;
  bool covers;
};

// EnumWindows continues while this returns TRUE; FALSE ends the search at the first overlap found.
BOOL FindCoveredPopup(HWND window, LPARAM lParam) {
  auto* q = reinterpret_cast<CoverQuery*>(lParam);
  if (window == q->tip || window == q->toolRoot || !IsWindowVisible(window)) return TRUE;
  if (!(GetWindowLongW(window, GWL_STYLE) & WS_POPUP)) return TRUE;
  RECT r{};
  GetWindowRect(window, &r);
  // Strict comparisons, so windows that merely share an edge do not overlap: a panel whose bottom
  // is 200 does not count against a tip whose top is 200.
  if (r.left < q->area.right && q->area.left < r.right && r.top < q->area.bottom && q->area.top < r.bottom) {
    q->covers = true;
    return FALSE;
  }
  return TRUE;
}

// The tool's rectangle on the screen.
RECT ToolScreenRect(const Tool& tool) {
  RECT r{};
  if (tool.flags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(tool.id), &r);
    return r;
  }
  r = tool.rect;
  // A rectangle tool is stored in client coordinates, so both corners are mapped to the screen to
  // compare with the tip's place.
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ClientToScreen(tool.hwnd, &corners[0]);
  ClientToScreen(tool.hwnd, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Where the tip of a resting pointer goes: below the pointer's arrow, unless there it would
// hide a pop-up that is showing (a tool's own panel opens below it) or run off the screen's
// foot; then just above the tool.
POINT RestingTipPlace(HWND hwnd, const Tool& tool, POINT cursor, SIZE size) {
  const POINT below{cursor.x, cursor.y + kArrowHeight};
  CoverQuery q{hwnd, GetAncestor(tool.hwnd, GA_ROOT), RECT{below.x, below.y, below.x + size.cx, below.y + size.cy}, false};
  EnumWindows(&FindCoveredPopup, reinterpret_cast<LPARAM>(&q));
  RECT screen{};
  GetWindowRect(GetDesktopWindow(), &screen);
  // With a screen bottom of 1080, a pointer at y 1040 and a tip 30 high, the place below would end
  // at 1040 + 20 + 30 = 1090, so the tip goes above. For a tool whose top is 1030 it then starts
  // at 1000.
  if (!q.covers && below.y + size.cy <= screen.bottom) return below;
  const RECT toolRect = ToolScreenRect(tool);
  return POINT{cursor.x, std::max<LONG>(screen.top, toolRect.top - size.cy)};
}

// Shows tool `index` at a screen point, or, for a resting pointer, placed from the pointer
// there; an empty text shows nothing.
void Show(HWND hwnd, TipState& s, int index, POINT at, bool resting = false) {
  // Asked for before any state changes, because the owner runs its own code while answering and
  // may alter the tool list; the index is therefore checked again below.
  std::u16string text = TextFor(hwnd, s.tools[static_cast<size_t>(index)]);
  // The owner may have taken tools away while answering.
  if (text.empty() || index >= static_cast<int>(s.tools.size())) {
    Hide(hwnd, s);
    return;
  }
  s.text = text;
  // Set before TTN_SHOW goes out, so an owner that asks for the current tool from its handler is
  // given this one.
  s.shown = index;
  SIZE size = Measure(hwnd, s, text);
  // The place depends on the size, so this has to follow Measure. Tracked tips skip it and open
  // exactly at the given point.
  if (resting) at = RestingTipPlace(hwnd, s.tools[static_cast<size_t>(index)], at, size);
  Notify(hwnd, s.tools[static_cast<size_t>(index)], TTN_SHOW);
  SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Without TTS_ALWAYSTIP a tip appears just for tools whose top-level window is the active one; a
// tip switched off by TTM_ACTIVATE refuses in either case.
bool MayShow(HWND hwnd, const TipState& s, const Tool& tool) {
  if (!s.active) return false;
  if (GetWindowLongW(hwnd, GWL_STYLE) & TTS_ALWAYSTIP) return true;
  return GetAncestor(tool.hwnd, GA_ROOT) == GetActiveWindow();
}

// Turns mouse messages into timer starts and hides. Work is done on a move only when the tool
// under the pointer changes, so moving about within one tool neither restarts the delay nor closes
// its tip.
void Relay(HWND hwnd, TipState& s, const MSG& msg) {
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN ||
      msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_MOUSEWHEEL) {
    // A click or wheel turn drops both the pending and the open tip. current stays as it is, so
    // further moves on the same tool return early and the tip does not come back until the pointer
    // has been on another tool or on none.
    KillTimer(hwnd, kShowTimer);
    Hide(hwnd, s);
    return;
  }
  if (msg.message != WM_MOUSEMOVE) return;
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  int tool = ToolAt(s, msg.hwnd, p);
  if (tool == s.current) return;
  s.current = tool;
  KillTimer(hwnd, kShowTimer);
  if (tool < 0 || !MayShow(hwnd, s, s.tools[static_cast<size_t>(tool)])) {
    Hide(hwnd, s);
    return;
  }
  // Moving from one tip to the next shows it again quickly.
  SetTimer(hwnd, kShowTimer, s.shown >= 0 ? s.reshow : s.initial, nullptr);
  // Hide must come after the timer is set, because it resets shown, which picks the delay: 100 ms
  // by default if a tip was open, 500 if not.
  Hide(hwnd, s);
}

// Stands in for the window procedure of a watched window: passes its mouse messages to the tip,
// then calls the procedure that was there before, so the window behaves as it did.
LRESULT WatchedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(window, kWatchedProc));
  auto tip = static_cast<HWND>(GetPropW(window, kWatchedBy));
  if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK && IsWindow(tip)) {
    MSG msg{window, message, wParam, lParam, 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  if (message == WM_MOUSELEAVE && IsWindow(tip)) {
    MSG msg{window, WM_MOUSEMOVE, 0, MAKELPARAM(-30000, -30000), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  if (message == WM_MOUSEMOVE) TrackLeave(window);
  // The last message a window gets, so the properties are taken off and the old procedure is put
  // back here. The local copy read at the top still serves the final call below.
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kWatchedBy);
    RemovePropW(window, kWatchedProc);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}

// Subclasses a window once: if it is already watched, nothing changes, since saving WatchedProc as
// its own predecessor would make it call itself without end. Both properties are set before the
// procedure is swapped, because WatchedProc reads them on its first message.
void Watch(HWND tip, HWND window) {
  if (!window || GetPropW(window, kWatchedProc)) return;
  SetPropW(window, kWatchedBy, tip);
  SetPropW(window, kWatchedProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedProc));
}

void Unwatch(HWND tip, HWND window) {
  // Leaves alone windows that are gone or that another tip watches, so it may be called for tools
  // that were not subclassed.
  if (!window || !IsWindow(window) || GetPropW(window, kWatchedBy) != tip) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(window, kWatchedProc)));
  RemovePropW(window, kWatchedBy);
  RemovePropW(window, kWatchedProc);
}

// Fills a tool from the caller's structure, copying the text so that the caller's buffer need not
// outlive the call. The callback marker is recognised first, as it cannot be read as a string.
void Assign(HWND hwnd, Tool& tool, const TOOLINFOW& in) {
  tool.flags = in.uFlags;
  tool.hwnd = in.hwnd;
  tool.id = in.uId;
  tool.rect = in.rect;
  tool.lParam = in.lParam;
  tool.callback = in.lpszText == LPSTR_TEXTCALLBACKW;
  tool.text = in.lpszText && !tool.callback ? std::u16string(in.lpszText) : std::u16string();
  if (in.uFlags & TTF_SUBCLASS) Watch(hwnd, (in.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(in.uId) : in.hwnd);
}

void Describe(const Tool& tool, TOOLINFOW& out) {
  out.uFlags = tool.flags;
  out.hwnd = tool.hwnd;
  out.uId = tool.id;
  out.rect = tool.rect;
  out.lParam = tool.lParam;
  if (tool.callback) out.lpszText = LPSTR_TEXTCALLBACKW;
  // Otherwise the text is copied only where the caller gave room for it (TTM_GETTEXT).
}

void Paint(HWND hwnd, TipState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  look::Fill(paint.dc, paint.client, look::Role::Face);
  look::Frame(paint.dc, paint.client, look::Role::Border);
  RECT text{paint.client.left + 5, paint.client.top + 3, paint.client.right - 5, paint.client.bottom - 3};
  SetBkMode(paint.dc, TRANSPARENT);
  SetTextColor(paint.dc, look::Color(look::Role::Text));
  DrawTextW(paint.dc, s.text.c_str(), static_cast<int>(s.text.size()), &text,
            DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
}

}  // namespace

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto unwatchAll = [hwnd](TipState& state) {
    for (const Tool& t : state.tools) Unwatch(hwnd, (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd);
  };
  if (KeepState<TipState>(hwnd, message, kTipState, unwatchAll)) return DefWindowProcW(hwnd, message, wParam, lParam);
  TipState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // The pointer over a tip is over what it explains: the hit test passes through it.
      SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
    case WM_SETFONT:
    case WM_GETFONT:
      return PaintedControlMessage(hwnd, message, wParam, lParam);
    // Mouse input falls through to the window beneath, so an open tip does not take the pointer
    // away from its own tool.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Window timers repeat until killed, and the tip is to open once for each rest.
        KillTimer(hwnd, kShowTimer);
        if (s->current >= 0 && s->current < static_cast<int>(s->tools.size())) {
          POINT at;
          GetCursorPos(&at);
          Show(hwnd, *s, s->current, at, true);
          // Show may have found an empty text and shown nothing; then there is nothing to take
          // down later.
          if (s->shown >= 0) SetTimer(hwnd, kPopTimer, s->autopop, nullptr);
        }
      } else if (wParam == kPopTimer) {
        Hide(hwnd, *s);
      }
      return 0;
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      if (!s->active) {
        KillTimer(hwnd, kShowTimer);
        // A tracked tip stays up, since its owner alone ends it.
        if (s->tracking < 0) Hide(hwnd, *s);
      }
      return 0;
    case TTM_SETDELAYTIME: {
      // The delay is the low word read as signed, so it reaches 32767 at most, and a negative
      // value restores the default.
      int value = static_cast<short>(LOWORD(lParam));
      auto set = [&](UINT& slot, UINT fallback) { slot = value < 0 ? fallback : static_cast<UINT>(value); };
      switch (wParam) {
        case TTDT_INITIAL: set(s->initial, 500); break;
        case TTDT_AUTOPOP: set(s->autopop, 5000); break;
        case TTDT_RESHOW: set(s->reshow, 100); break;
        default:
          // One figure sets all three in their usual proportions.
          set(s->initial, 500);
          s->autopop = value < 0 ? 5000 : s->initial * 10;
          s->reshow = value < 0 ? 100 : s->initial / 5;
          break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      return wParam == TTDT_AUTOPOP ? s->autopop : wParam == TTDT_RESHOW ? s->reshow : s->initial;
    case TTM_ADDTOOLW: {
      auto* in = reinterpret_cast<const TOOLINFOW*>(lParam);
      if (!in || Find(*s, in) >= 0) return FALSE;
      Tool tool;
      Assign(hwnd, tool, *in);
      s->tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOLW: {
      int at = Find(*s, reinterpret_cast<const TOOLINFOW*>(lParam));
      if (at < 0) return 0;
      // Hidden while the entry still exists, so that TTN_POP goes to the right owner.
      if (s->shown == at) Hide(hwnd, *s);
      const Tool& t = s->tools[static_cast<size_t>(at)];
      if (t.flags & TTF_SUBCLASS) Unwatch(hwnd, (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd);
      s->tools.erase(s->tools.begin() + at);
      // Keeps the indexes on the same tools after the erase. With tool 2 removed, an index of 2
      // becomes -1, 3 becomes 2 and 1 stays.
      auto shift = [at](int& i) { i = i == at ? -1 : i > at ? i - 1 : i; };
      shift(s->current);
      shift(s->shown);
      shift(s->tracking);
      return 0;
    }
    case TTM_NEWTOOLRECTW: {
      auto* in = reinterpret_cast<const TOOLINFOW*>(lParam);
      int at = Find(*s, in);
      if (at >= 0) s->tools[static_cast<size_t>(at)].rect = in->rect;
      return 0;
    }
    case TTM_GETTOOLINFOW:
    case TTM_GETCURRENTTOOLW: {
      auto* out = reinterpret_cast<TOOLINFOW*>(lParam);
      // The current tool is the one whose tip is open, not the one under the pointer. For that
      // message lParam may be null, which simply asks whether a tip is showing.
      int at = message == TTM_GETCURRENTTOOLW ? s->shown : Find(*s, out);
      if (at < 0) return FALSE;
      if (out) Describe(s->tools[static_cast<size_t>(at)], *out);
      return TRUE;
    }
    case TTM_SETTOOLINFOW: {
      auto* in = reinterpret_cast<const TOOLINFOW*>(lParam);
      int at = Find(*s, in);
      if (at >= 0) Assign(hwnd, s->tools[static_cast<size_t>(at)], *in);
      return 0;
    }
    case TTM_UPDATETIPTEXTW: {
      auto* in = reinterpret_cast<const TOOLINFOW*>(lParam);
      int at = Find(*s, in);
      if (at < 0) return 0;
      Tool& tool = s->tools[static_cast<size_t>(at)];
      tool.callback = in->lpszText == LPSTR_TEXTCALLBACKW;
      tool.text = in->lpszText && !tool.callback ? std::u16string(in->lpszText) : std::u16string();
      // An open tip takes its new text and size at once but keeps its position.
      if (s->shown == at) {
        s->text = TextFor(hwnd, tool);
        SIZE size = Measure(hwnd, *s, s->text);
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case TTM_GETTEXTW: {
      auto* out = reinterpret_cast<TOOLINFOW*>(lParam);
      int at = Find(*s, out);
      if (at < 0 || !out->lpszText) return 0;
      std::u16string text = TextFor(hwnd, s->tools[static_cast<size_t>(at)]);
      // wParam is the caller's buffer size in characters, with 80 assumed for zero. One is held
      // back for the terminator, so a size of 10 copies at most 9.
      size_t room = wParam ? static_cast<size_t>(wParam) : 80;
      size_t n = std::min(text.size(), room - 1);
      std::copy_n(text.begin(), n, out->lpszText);
      out->lpszText[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_HITTESTW: {
      auto* info = reinterpret_cast<TTHITTESTINFOW*>(lParam);
      if (!info) return FALSE;
      int at = ToolAt(*s, info->hwnd, info->pt);
      if (at < 0) return FALSE;
      Describe(s->tools[static_cast<size_t>(at)], info->ti);
      return TRUE;
    }
    case TTM_RELAYEVENT:
      if (lParam) Relay(hwnd, *s, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_WINDOWFROMPOINT:
      return lParam ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam))) : 0;
    // Shows or ends a tracking tool; no pop timer is started for it. Switching off has an effect
    // just for the tool being tracked, so a late call for another tool does not close the present
    // tip.
    case TTM_TRACKACTIVATE: {
      int at = Find(*s, reinterpret_cast<const TOOLINFOW*>(lParam));
      if (at < 0 || !(s->tools[static_cast<size_t>(at)].flags & TTF_TRACK)) return 0;
      if (wParam) {
        s->tracking = at;
        Show(hwnd, *s, at, s->trackAt);
      } else if (s->tracking == at) {
        s->tracking = -1;
        Hide(hwnd, *s);
      }
      return 0;
    }
    case TTM_TRACKPOSITION:
      // The coordinates are signed 16-bit halves, so points left of or above the main screen come
      // through as negatives.
      s->trackAt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (s->tracking >= 0 && s->shown == s->tracking)
        SetWindowPos(hwnd, nullptr, s->trackAt.x, s->trackAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = s->maxWidth;
      s->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->maxWidth;
    case TTM_POP:
      KillTimer(hwnd, kShowTimer);
      Hide(hwnd, *s);
      return 0;
    case TTM_UPDATE:
      if (s->shown >= 0) {
        s->text = TextFor(hwnd, s->tools[static_cast<size_t>(s->shown)]);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
