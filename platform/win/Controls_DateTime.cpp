// The date and time picker ("SysDateTimePick32"): the fields of its format picture in a row,
// the selected one reversed while the picker has the focus, and the up-down buttons at the
// right end. Digits typed into a field build its value: a field takes as many digits as it
// shows (four for the year, which changes once all four are typed), and a digit that can
// have no successor (a 4 in the month) ends the entry at once.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/DateTimeFields.h"
#include "platform/win/DateTimePick.h"
#include "platform/win/Keys.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

using datetime::Part;
using datetime::Piece;

// Holds one full date and time and shows it through a list of pieces, fields and literal text,
// that SetFormat reads from a picture. Keys, wheel and buttons go through Step, and digits through
// TypeDigit; both hand the new value to Change, which stores it, repaints and notifies the parent.
// Values set by the program with DTM_SETSYSTEMTIME bypass Change and send no notification. The
// digits in typed belong to the selected field alone, so selecting, stepping, changing the format
// or moving the focus discards them. PieceBoxes serves painting and mouse hits alike, which keeps
// both in agreement.
constexpr char16_t kPickerState[] = u"QvDateTimePickState";
constexpr int kButtonsWidth = 15;
constexpr int kTextLeft = 3;

struct PickerState {
  // Complete even where the picture shows a part of it: a time picker still carries its date.
  SYSTEMTIME moment{};
  std::vector<Piece> pieces;
  int field = -1;        // the selected piece; always a field while there is one
  std::u16string typed;  // the digits typed into it since it was selected or filled
  bool focused = false;
};

PickerState* StateOf(HWND hwnd) { return static_cast<PickerState*>(GetPropW(hwnd, kPickerState)); }

std::u16string StyleFormat(HWND hwnd) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole value is
  // compared; a plain bit test would take an up-down date picker for a time picker.
  return (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? u"H:mm:ss" : u"yyyy/MM/dd";
}

SYSTEMTIME Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SYSTEMTIME moment{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 become 2024 and month 5.
  moment.wYear = static_cast<WORD>(local.tm_year + 1900);
  moment.wMonth = static_cast<WORD>(local.tm_mon + 1);
  moment.wDay = static_cast<WORD>(local.tm_mday);
  moment.wHour = static_cast<WORD>(local.tm_hour);
  moment.wMinute = static_cast<WORD>(local.tm_min);
  moment.wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));  // a leap second
  return datetime::WithWeekday(moment);
}

bool IsField(const PickerState& s, int index) {
  // Accepts any index, including the -1 that means no field, so callers need no range check of
  // their own.
  return index >= 0 && index < static_cast<int>(s.pieces.size()) && s.pieces[static_cast<size_t>(index)].part != Part::Literal;
}

// The next field from `index` in `direction`, or `index` itself when there is none.
int NextField(const PickerState& s, int index, int direction) {
  // The scan starts one step beyond index, so -1 with direction 1 begins at piece 0. At either end
  // the selection stays put rather than wrapping round.
  for (int i = index + direction; i >= 0 && i < static_cast<int>(s.pieces.size()); i += direction)
    if (IsField(s, i)) return i;
  return index;
}

// The moment is kept and the first field selected. A picture of literal text alone leaves field at
// -1, and Step and TypeDigit then do nothing.
void SetFormat(HWND hwnd, PickerState& s, const std::u16string& picture) {
  s.pieces = datetime::ReadFormat(picture);
  s.typed.clear();
  s.field = NextField(s, -1, 1);
  if (!IsField(s, s.field)) s.field = -1;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Built from the stored moment, so a half-typed year is not part of the window text although it is
// on screen.
std::u16string ShownText(const PickerState& s) {
  std::u16string text;
  for (const Piece& piece : s.pieces) text += datetime::PieceText(piece, s.moment);
  return text;
}

// A change the user made: kept, shown and told to the parent.
void Change(HWND hwnd, PickerState& s, const SYSTEMTIME& moment) {
  // Comes before the comparison because the typed digits on screen may have changed even when the
  // value has not.
  InvalidateRect(hwnd, nullptr, TRUE);
  // Typing or setting the same value again does not notify the parent. SYSTEMTIME consists of
  // WORDs without padding, so a byte comparison is exact.
  if (memcmp(&moment, &s.moment, sizeof moment) == 0) return;
  // Stored before the notification, so a parent that answers with DTM_GETSYSTEMTIME reads the new
  // value.
  s.moment = moment;
  NMDATETIMECHANGE change{};
  change.dwFlags = GDT_VALID;
  change.st = moment;
  SendNotify(hwnd, DTN_DATETIMECHANGE, &change.nmhdr);
}

void Select(HWND hwnd, PickerState& s, int field) {
  s.typed.clear();
  // Anything that is not a field leaves the selection as it was, but the typed digits are gone
  // either way.
  if (IsField(s, field)) s.field = field;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Step(HWND hwnd, PickerState& s, int delta) {
  s.typed.clear();
  if (!IsField(s, s.field)) return;
  Change(hwnd, s, datetime::Stepped(s.moment, s.pieces[static_cast<size_t>(s.field)].part, delta));
}

// With a maximum of 12, typing 1 sets 1 and waits, since 10 would still fit; a 2 then makes 12 and
// ends the entry. A 5 instead makes 15, too high, so the entry restarts as 5 and ends at once
// because 50 exceeds 12.
void TypeDigit(HWND hwnd, PickerState& s, int digit) {
  if (!IsField(s, s.field)) return;
  const Part part = s.pieces[static_cast<size_t>(s.field)].part;
  s.typed += static_cast<char16_t>(u'0' + digit);
  int value = 0;
  for (char16_t ch : s.typed) value = value * 10 + (ch - u'0');
  if (part == Part::Year) {
    // The first three digits are merely shown; 2, 0, 2, 4 reaches the moment as 2024 with the last
    // key.
    if (s.typed.size() == 4) {
      // Cleared before Change, so the repaint shows the stored year and a parent's handler finds
      // no entry in progress.
      s.typed.clear();
      Change(hwnd, s, datetime::WithField(s.moment, part, value));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  const int high = datetime::FieldMaximum(s.moment, part);
  if (value > high) {  // the digits before make no value with this one: it starts afresh
    s.typed = std::u16string(1, static_cast<char16_t>(u'0' + digit));
    value = digit;
  }
  const bool ends = s.typed.size() >= 2 || value * 10 > high;
  if (ends) s.typed.clear();
  // A leading 0 in a field that starts at 1 is below the minimum: it is shown but not stored, and
  // a following 7 makes 07, which sets 7.
  if (value >= datetime::FieldMinimum(part))
    Change(hwnd, s, datetime::WithField(s.moment, part, value));
  else
    InvalidateRect(hwnd, nullptr, TRUE);
}

RECT ButtonsRect(const RECT& client) {
  // One pixel is left for the outer frame: in a client 100 wide the buttons span 84 to 99.
  return RECT{client.right - 1 - kButtonsWidth, client.top + 1, client.right - 1, client.bottom - 1};
}

// Each piece's box along the row, in the control's font; a year being typed shows its digits.
std::vector<RECT> PieceBoxes(HWND hwnd, const PickerState& s, HDC dc, std::vector<std::u16string>* texts) {
  RECT client{};
  GetClientRect(hwnd, &client);
  std::vector<RECT> boxes;
  int x = client.left + kTextLeft;
  for (size_t i = 0; i < s.pieces.size(); ++i) {
    std::u16string text = datetime::PieceText(s.pieces[i], s.moment);
    // The digits replace the field's own text before measuring, so the pieces after it move with
    // their width.
    if (static_cast<int>(i) == s.field && !s.typed.empty()) text = s.typed;
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    boxes.push_back(RECT{x, client.top + 2, x + size.cx, client.bottom - 2});
    x += size.cx;
    // The painter asks for the texts so that it draws exactly what was measured; hit testing
    // passes null.
    if (texts) texts->push_back(std::move(text));
  }
  return boxes;
}

void Paint(HWND hwnd, const PickerState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  look::Fill(paint.dc, paint.client, look::Role::Field);
  std::vector<std::u16string> texts;
  const std::vector<RECT> boxes = PieceBoxes(hwnd, s, paint.dc, &texts);
  SetBkMode(paint.dc, TRANSPARENT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(paint.dc, &metrics);
  // Centres the line: a client 24 high and a font 16 high give a top of 4.
  const int top = (paint.client.top + paint.client.bottom - metrics.tmHeight) / 2;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const bool selected = s.focused && static_cast<int>(i) == s.field;
    if (selected) look::Fill(paint.dc, boxes[i], look::Role::Selection);
    SetTextColor(paint.dc, look::Color(!enabled ? look::Role::DisabledText
                                       : selected ? look::Role::SelectionText
                                                  : look::Role::FieldText));
    TextOutW(paint.dc, boxes[i].left, top, texts[i].c_str(), static_cast<int>(texts[i].size()));
  }
  // Drawn after the text, so the buttons cover pieces that run too far right.
  const RECT buttons = ButtonsRect(paint.client);
  const int middle = (buttons.top + buttons.bottom) / 2;
  const RECT up{buttons.left, buttons.top, buttons.right, middle};
  const RECT down{buttons.left, middle, buttons.right, buttons.bottom};
  for (const RECT& half : {up, down}) {
    look::Fill(paint.dc, half, look::Role::Face);
    look::Frame(paint.dc, half, look::Role::Border);
  }
  const look::Role mark = enabled ? look::Role::Mark : look::Role::DisabledText;
  look::DrawArrow(paint.dc, up, look::Arrow::Up, mark);
  look::DrawArrow(paint.dc, down, look::Arrow::Down, mark);
  look::Frame(paint.dc, paint.client, s.focused ? look::Role::HotBorder : look::Role::Border);
}

void ButtonDown(HWND hwnd, PickerState& s, POINT p) {
  // Done first, because gaining the focus clears the typed digits and repaints before the click is
  // applied.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT buttons = ButtonsRect(client);
  if (p.x >= buttons.left) {
    // The upper half steps up, the lower half down.
    Step(hwnd, s, p.y < (buttons.top + buttons.bottom) / 2 ? 1 : -1);
    return;
  }
  // The field under the point, else the last one left of it, else the first.
  HDC dc = GetDC(hwnd);
  // A fresh DC has the default font; without the control's own, the boxes would not match those
  // painted. The old font goes back before the DC is released.
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  const std::vector<RECT> boxes = PieceBoxes(hwnd, s, dc, nullptr);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // With fields starting at 3, 40 and 65, a click at 50 ends on the second, and one at 1 stays on
  // the first. Without fields this is -1, which Select ignores.
  int chosen = NextField(s, -1, 1);
  for (size_t i = 0; i < boxes.size(); ++i)
    if (IsField(s, static_cast<int>(i)) && p.x >= boxes[i].left) chosen = static_cast<int>(i);
  Select(hwnd, s, chosen);
}

LRESULT CopyText(const std::u16string& text, WPARAM size, LPARAM buffer) {
  if (!buffer || size == 0) return 0;
  // size counts the terminator: with 5, "12:30:00" is copied as "12:3" and 4 is returned.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  auto* out = reinterpret_cast<char16_t*>(buffer);
  std::copy_n(text.begin(), n, out);
  out[n] = u'\0';
  return static_cast<LRESULT>(n);
}

}  // namespace

LRESULT DateTimePickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<PickerState>(hwnd, message, kPickerState)) return DefWindowProcW(hwnd, message, wParam, lParam);
  PickerState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      s->moment = Now();
      SetFormat(hwnd, *s, StyleFormat(hwnd));
      return 0;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
    case WM_SETFONT:
    case WM_GETFONT:
      return PaintedControlMessage(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      // An unfinished entry is dropped when the focus comes or goes; a year with fewer than four
      // digits thus leaves the old one in place.
      s->typed.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT: Select(hwnd, *s, NextField(*s, s->field, -1)); break;
        case VK_RIGHT: Select(hwnd, *s, NextField(*s, s->field, 1)); break;
        case VK_UP: Step(hwnd, *s, 1); break;
        case VK_DOWN: Step(hwnd, *s, -1); break;
        default: break;
      }
      return 0;
    case WM_CHAR:
      // Full-width digits, as a Japanese input method may produce, count like the ASCII ones.
      if (wParam >= u'0' && wParam <= u'9') TypeDigit(hwnd, *s, static_cast<int>(wParam - u'0'));
      else if (wParam >= u'\uFF10' && wParam <= u'\uFF19') TypeDigit(hwnd, *s, static_cast<int>(wParam - u'\uFF10'));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(hwnd, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL:
      // One step per message, whatever the size of the wheel movement.
      Step(hwnd, *s, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? 1 : -1);
      return 0;
    case WM_GETTEXT:
      return CopyText(ShownText(*s), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ShownText(*s).size());
    case DTM_GETSYSTEMTIME:
      if (!lParam) return GDT_ERROR;
      *reinterpret_cast<SYSTEMTIME*>(lParam) = s->moment;
      return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
      const auto* moment = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A refused value leaves the moment and any digits being typed untouched.
      if (wParam != GDT_VALID || !moment || !datetime::IsValidMoment(*moment)) return FALSE;
      s->moment = datetime::WithWeekday(*moment);
      s->typed.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_SETFORMATW: {
      const auto* picture = reinterpret_cast<const char16_t*>(lParam);
      // A null picture returns to the format that the window style asks for.
      SetFormat(hwnd, *s, picture ? std::u16string(picture) : StyleFormat(hwnd));
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
