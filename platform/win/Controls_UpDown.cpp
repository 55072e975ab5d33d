// The up-down control ("msctls_updown32"): two arrow buttons that step a position within a
// range, which may run either way (the up arrow moves towards the upper end, whichever number
// that is). With a buddy edit it can sit on the edit's edge, write the position into it
// (UDS_SETBUDDYINT), read it back and answer the edit's arrow keys (UDS_ARROWKEYS).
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
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

// Names of the window properties. The first holds the state on the up-down itself; the other two
// sit on the buddy and hold the up-down it serves and the window procedure it had before BuddyProc
// took over.
constexpr char16_t kUpDownState[] = u"QvUpDownState";
constexpr char16_t kBuddyOwner[] = u"QvUpDownOfBuddy";
constexpr char16_t kBuddyProc[] = u"QvUpDownBuddyProc";
constexpr UINT_PTR kRepeatTimer = 0x53;
// An arrow held down repeats after 400 ms and then every 100 ms.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 100;

// The numbers behind one up-down. The code that sets pos or a new range clamps pos between Low and
// High, so the other functions take it as in range.
struct UpDownState {
  int lower = 100;  // the bottom (or left) end; by default the up arrow counts down
  int upper = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  // One entry, valid from second 0 with an increment of 1. UDM_SETACCEL refuses an empty list, so
  // there is an entry to read at any time.
  std::vector<UDACCEL> accel{{0, 1}};
  int pressed = 0;  // +1 up arrow held, -1 down arrow held
  UINT heldFor = 0;  // milliseconds the arrow has been held
  // The arrow under the mouse, with the same +1 and -1 as pressed, or 0 for neither.
  int hot = 0;
};

// Null when the window carries no state, so BuddyProc tests the answer before it steps.
UpDownState* StateOf(HWND hwnd) { return static_cast<UpDownState*>(GetPropW(hwnd, kUpDownState)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

// Both branches collect digits from the lowest up and then turn them round. Hexadecimal shows the
// bit pattern, so -1 becomes 0xFFFFFFFF; decimal carries a minus sign and, if asked, commas.
std::u16string Format(int value, int base, bool thousands) {
  if (base == 16) {
    // A 32-bit value has at most eight hexadecimal digits, so the array has room to spare.
    char16_t digits[16];
    int n = 0;
    unsigned v = static_cast<unsigned>(value);
    // The test comes after the first digit so that zero still gives "0x0".
    do {
      digits[n++] = u"0123456789ABCDEF"[v % 16];
      v /= 16;
    } while (v);
    std::u16string out = u"0x";
    while (n) out += digits[--n];
    return out;
  }
  std::u16string digits;
  // Widened before the sign is dropped, because the magnitude of the lowest int does not fit in an
  // int.
  long long v = value < 0 ? -static_cast<long long>(value) : value;
  int count = 0;
  do {
    // A comma goes in before the fourth, seventh and tenth digit. 1234567 is collected as
    // "765,432,1" and reversed to "1,234,567".
    if (thousands && count && count % 3 == 0) digits += u',';
    digits += static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
    ++count;
  } while (v);
  // Added last so that the reversal puts it in front.
  if (value < 0) digits += u'-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// The buddy's text as a number; false when it is not one.
bool ParseBuddy(HWND buddy, int base, int* out) {
  std::u16string text = TextOf(buddy);
  std::u16string clean;
  // Commas and spaces are dropped wherever they stand, which undoes the thousands separators
  // Format writes.
  for (char16_t c : text)
    if (c != u',' && c != u' ') clean += c;
  // The prefix goes only when something follows it. A bare "0x" keeps its x, which then fails as a
  // digit.
  if (base == 16 && clean.size() > 2 && clean[0] == u'0' && (clean[1] == u'x' || clean[1] == u'X')) clean = clean.substr(2);
  if (clean.empty()) return false;
  bool negative = clean[0] == u'-';
  long long value = 0;
  for (size_t i = negative ? 1 : 0; i < clean.size(); ++i) {
    char16_t c = clean[i];
    // Letters count as digits only in base 16; -1 marks a character that is no digit and makes the
    // whole text invalid.
    int digit = c >= u'0' && c <= u'9' ? c - u'0' : base == 16 && c >= u'a' && c <= u'f' ? c - u'a' + 10
                : base == 16 && c >= u'A' && c <= u'F'                                     ? c - u'A' + 10
                                                                                           : -1;
    if (digit < 0 || digit >= base) return false;
    value = value * base + digit;
    // Tested after each digit, so the long long cannot overflow however long the text is. The
    // largest magnitude accepted is 2147483647, with either sign.
    if (value > 0x7FFFFFFF) return false;
  }
  *out = static_cast<int>(negative ? -value : value);
  return true;
}

// The style is read afresh on each call, so a change of UDS_SETBUDDYINT counts from the next call
// on.
bool BuddyInt(HWND hwnd, const UpDownState& s) { return s.buddy && (Style(hwnd) & UDS_SETBUDDYINT); }
// std::clamp needs its bounds in order, while lower may be the larger number; clamps therefore go
// through Low and High.
int Low(const UpDownState& s) { return std::min(s.lower, s.upper); }
int High(const UpDownState& s) { return std::max(s.lower, s.upper); }

// Thousands separators are the default; UDS_NOTHOUSANDS turns them off.
void WriteBuddy(HWND hwnd, const UpDownState& s) {
  if (!BuddyInt(hwnd, s)) return;
  SetWindowTextW(s.buddy, Format(s.pos, s.base, !(Style(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

// Takes a valid number from the buddy as the position.
void ReadBuddy(HWND hwnd, UpDownState& s) {
  int value = 0;
  // A number outside the range is pulled to the nearer end here, whereas UDM_GETPOS reports it as
  // an error. Text that is no number leaves pos alone.
  if (BuddyInt(hwnd, s) && ParseBuddy(s.buddy, s.base, &value)) s.pos = std::clamp(value, Low(s), High(s));
}

// The last entry whose time has been reached wins, so the list has to run in ascending nSec. With
// {0, 1} and {2, 5}, an arrow held for 1900 ms steps by 1 and one held for 2000 ms by 5.
int Increment(const UpDownState& s) {
  UINT inc = 1;
  for (const UDACCEL& a : s.accel)
    if (s.heldFor >= a.nSec * 1000) inc = a.nInc;
  return static_cast<int>(inc);
}

// One step towards the upper end (direction +1) or the lower end (-1).
void Step(HWND hwnd, UpDownState& s, int direction) {
  // Read first, so that the step starts from a number the user has just typed.
  ReadBuddy(hwnd, s);
  // With the default range (lower 100, upper 0) the up arrow gives 1 * 1 * -1 = -1, which moves
  // towards the upper end.
  int delta = Increment(s) * direction * (s.upper >= s.lower ? 1 : -1);
  NMUPDOWN nm{};
  nm.iPos = s.pos;
  nm.iDelta = delta;
  // A nonzero answer from the parent refuses the step: position and buddy stay as they are and no
  // scroll message follows.
  if (SendNotify(hwnd, UDN_DELTAPOS, &nm.hdr)) return;
  // The parent may have put another delta into the structure, so it is read back.
  delta = nm.iDelta;
  // Added in 64 bits, because the parent's delta can take the sum outside an int before the range
  // test.
  long long next = static_cast<long long>(s.pos) + delta;
  if (next < Low(s) || next > High(s)) {
    // Wrapping lands on the opposite end itself and drops the excess: in 0 to 10, a step of 5 from
    // 9 gives 0, not 3.
    if (Style(hwnd) & UDS_WRAP)
      next = next < Low(s) ? High(s) : Low(s);
    else
      next = std::clamp<long long>(next, Low(s), High(s));
  }
  s.pos = static_cast<int>(next);
  // The buddy must show the new number before the parent hears of it. A parent that answers with
  // UDM_GETPOS makes the control read the buddy, and an old text there would undo the step.
  WriteBuddy(hwnd, s);
  // The scroll message has room for only the low 16 bits of the position; UDM_GETPOS32 gives the
  // whole of it.
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, (Style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s.pos)),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Which arrow a point is on: +1 towards the upper end (top or right), -1 the other.
int ArrowAt(HWND hwnd, POINT p) {
  // The point need not lie inside the control; the timer and mouse-move code test that with
  // InClient first.
  RECT c;
  GetClientRect(hwnd, &c);
  if (Style(hwnd) & UDS_HORZ) return p.x >= (c.left + c.right) / 2 ? 1 : -1;
  return p.y < (c.top + c.bottom) / 2 ? 1 : -1;
}

// Stands in front of the buddy's own procedure once SetBuddy has hooked it. Up and Down become
// steps of the up-down and do not reach the edit; other messages go on to the saved procedure.
LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(buddy, kBuddyProc));
  auto updown = static_cast<HWND>(GetPropW(buddy, kBuddyOwner));
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(updown)) {
    if (UpDownState* s = StateOf(updown)) Step(updown, *s, wParam == VK_UP ? 1 : -1);
    return 0;
  }
  // Asks the dialog keyboard handling to leave the arrow keys to the edit instead of moving the
  // focus with them.
  if (message == WM_GETDLGCODE) return CallWindowProcW(original, buddy, message, wParam, lParam) | DLGC_WANTARROWS;
  // The saved procedure is already in a local variable, so it can still be given this last message
  // after the properties are gone.
  if (message == WM_NCDESTROY) {
    RemovePropW(buddy, kBuddyOwner);
    RemovePropW(buddy, kBuddyProc);
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
  return CallWindowProcW(original, buddy, message, wParam, lParam);
}

// Does nothing for a null, destroyed or unhooked window, so callers need not check first.
void Unhook(HWND buddy) {
  if (!buddy || !IsWindow(buddy) || !GetPropW(buddy, kBuddyProc)) return;
  // The procedure is put back while the property that holds it still exists.
  SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(buddy, kBuddyProc)));
  RemovePropW(buddy, kBuddyProc);
  RemovePropW(buddy, kBuddyOwner);
}

HWND SetBuddy(HWND hwnd, UpDownState& s, HWND buddy) {
  HWND old = s.buddy;
  // Comes before the hook test below, so setting the same buddy again hooks it afresh.
  Unhook(old);
  s.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
  if (!s.buddy) return old;
  const DWORD style = Style(hwnd);
  // A buddy that is already hooked is not hooked twice: BuddyProc would be saved as its own
  // original and call itself without end.
  if ((style & UDS_ARROWKEYS) && !GetPropW(buddy, kBuddyProc)) {
    // Both properties are in place before the procedure changes, since BuddyProc needs them from
    // its first message.
    SetPropW(buddy, kBuddyOwner, hwnd);
    SetPropW(buddy, kBuddyProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(buddy, GWLP_WNDPROC)));
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
  }
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    // Sit on the buddy's edge, taking our width from it.
    RECT b, mine;
    GetWindowRect(buddy, &b);
    GetWindowRect(hwnd, &mine);
    POINT topLeft{b.left, b.top};
    // GetWindowRect answers in screen coordinates, while MoveWindow wants those of the parent's
    // client area.
    ScreenToClient(GetParent(hwnd), &topLeft);
    // The pair keeps the buddy's old outline: a buddy 100 wide with an up-down 18 wide shrinks to
    // 82.
    const int width = mine.right - mine.left, height = b.bottom - b.top, buddyWidth = b.right - b.left - width;
    if (style & UDS_ALIGNRIGHT) {
      MoveWindow(buddy, topLeft.x, topLeft.y, buddyWidth, height, TRUE);
      MoveWindow(hwnd, topLeft.x + buddyWidth, topLeft.y, width, height, TRUE);
    } else {
      MoveWindow(hwnd, topLeft.x, topLeft.y, width, height, TRUE);
      MoveWindow(buddy, topLeft.x + width, topLeft.y, buddyWidth, height, TRUE);
    }
  }
  WriteBuddy(hwnd, s);
  return old;
}

void Paint(HWND hwnd, UpDownState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT c = paint.client;
  const bool horizontal = (paint.style & UDS_HORZ) != 0;
  RECT first = c, second = c;  // up/left, down/right
  if (horizontal) {
    // The same middle as in ArrowAt, so the half that looks pressed is the half that was clicked.
    first.right = second.left = (c.left + c.right) / 2;
  } else {
    first.bottom = second.top = (c.top + c.bottom) / 2;
  }
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // Pressed goes before hot, and hot shows only with UDS_HOTTRACK.
  auto button = [&](RECT r, int direction, look::Arrow arrow) {
    look::Role face = s.pressed == direction ? look::Role::Pressed
                      : s.hot == direction && (paint.style & UDS_HOTTRACK) ? look::Role::Hot
                                                                          : look::Role::Face;
    look::Fill(dc, r, face);
    look::Frame(dc, r, look::Role::Border);
    look::DrawArrow(dc, r, arrow, enabled ? look::Role::Mark : look::Role::DisabledText);
  };
  button(first, horizontal ? -1 : 1, horizontal ? look::Arrow::Left : look::Arrow::Up);
  button(second, horizontal ? 1 : -1, horizontal ? look::Arrow::Right : look::Arrow::Down);
}

}  // namespace

LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The function given here returns the buddy's own procedure to it when the state ends, so that
  // no hook outlives its up-down.
  if (KeepState<UpDownState>(hwnd, message, kUpDownState, [](UpDownState& state) { Unhook(state.buddy); }))
    return DefWindowProcW(hwnd, message, wParam, lParam);
  UpDownState* s = StateOf(hwnd);
  switch (message) {
    case WM_CREATE:
      // The automatic buddy is the window just before this one in the z-order.
      if (Style(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, *s, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    default:
      break;
  }
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The focus goes to the buddy, where the arrow keys are answered.
      if (s->buddy && GetFocus() != s->buddy) SetFocus(s->buddy);
      s->pressed = ArrowAt(hwnd, p);
      s->heldFor = 0;
      SetCapture(hwnd);
      // The first step comes with the press itself; the timer only adds the repeats.
      Step(hwnd, *s, s->pressed);
      SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer && s->pressed) {
        // Adds the delay that has just run out, so heldFor goes 400, 500, 600 and Increment can
        // compare it with the acceleration times.
        s->heldFor += s->heldFor == 0 ? kFirstDelay : kRepeatDelay;
        // The same timer id replaces the long first delay with the short one.
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(hwnd, &at);
        // With the pointer off the pressed arrow the steps pause, but the timer runs on and the
        // held time still grows.
        if (InClient(hwnd, MAKELPARAM(at.x, at.y)) && ArrowAt(hwnd, at) == s->pressed) Step(hwnd, *s, s->pressed);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      // pressed is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
      // procedure. That nested call finds 0 and does not send a second SB_ENDSCROLL.
      if (s->pressed) {
        s->pressed = 0;
        KillTimer(hwnd, kRepeatTimer);
        if (message == WM_LBUTTONUP) ReleaseCapture();
        if (HWND parent = GetParent(hwnd))
          SendMessageW(parent, (Style(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s->pos)),
                       reinterpret_cast<LPARAM>(hwnd));
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_MOUSEMOVE: {
      int hot = InClient(hwnd, lParam) ? ArrowAt(hwnd, p) : 0;
      if (hot != s->hot) {
        s->hot = hot;
        TrackLeave(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      s->hot = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case UDM_SETRANGE:
      // The low word is the upper end and the high word the lower, both signed: 0xFFFF means -1.
      s->upper = static_cast<short>(LOWORD(lParam));
      s->lower = static_cast<short>(HIWORD(lParam));
      s->pos = std::clamp(s->pos, Low(*s), High(*s));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(s->upper), static_cast<WORD>(s->lower));
    case UDM_SETRANGE32:
      s->lower = static_cast<int>(wParam);
      s->upper = static_cast<int>(lParam);
      s->pos = std::clamp(s->pos, Low(*s), High(*s));
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s->pos;
      // The older message carries a signed 16-bit position, the other a full int.
      int pos = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
      s->pos = std::clamp(pos, Low(*s), High(*s));
      WriteBuddy(hwnd, *s);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      // With a numeric buddy the position is what the buddy says; a text that is not a
      // number is an error, the position staying as it was.
      bool error = false;
      if (BuddyInt(hwnd, *s)) {
        int value = 0;
        if (ParseBuddy(s->buddy, s->base, &value) && value >= Low(*s) && value <= High(*s))
          s->pos = value;
        else
          error = true;
      }
      if (message == UDM_GETPOS32) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error;
        return s->pos;
      }
      // The low word is the position; a high word of 1 tells that the buddy's text was not a
      // number in the range.
      return MAKELONG(static_cast<WORD>(s->pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(hwnd, *s, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETACCEL: {
      auto* in = reinterpret_cast<const UDACCEL*>(lParam);
      if (!in || wParam == 0) return FALSE;
      // The entries are copied, so the caller may release its array afterwards.
      s->accel.assign(in, in + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* out = reinterpret_cast<UDACCEL*>(lParam);
      // Copies no more than the caller has room for but answers the full count, so a call with a
      // null pointer tells the size needed.
      size_t n = std::min<size_t>(wParam, s->accel.size());
      if (out) std::copy_n(s->accel.begin(), n, out);
      return static_cast<LRESULT>(s->accel.size());
    }
    case UDM_SETBASE: {
      // 0 can mean refusal because it is never a base.
      if (wParam != 10 && wParam != 16) return 0;
      int old = s->base;
      s->base = static_cast<int>(wParam);
      // The buddy is rewritten in the new base, 255 turning into 0xFF.
      WriteBuddy(hwnd, *s);
      return old;
    }
    case UDM_GETBASE:
      return s->base;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
