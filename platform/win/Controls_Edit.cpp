// The "Edit" class: a field of text with a selection, typed into, scrolled and changed by
// messages. A multi-line field's lines are the text's hard lines (ended by CR LF), each
// wrapped at the field's width unless the field scrolls sideways (ES_AUTOHSCROLL or a
// horizontal scroll bar); lines count as they are shown, wrapped ones included. With a
// vertical scroll bar (WS_VSCROLL) the bar shows the lines in view among all of them.
#include "platform/win/Controls_Edit.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls::edit {

namespace {

bool Wraps(HWND hwnd) {
  const DWORD style = Style(hwnd);
  return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// The text the process's edit fields cut, copy and paste through. Any thread, under the lock.
std::mutex g_clipboardLock;
std::u16string g_clipboard;

// The start of every line: 0, then each position after a CR LF (a lone LF ends a line too).
std::vector<size_t> LineStarts(const std::u16string& text) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') starts.push_back(i + 1);
  return starts;
}

}  // namespace

size_t LineOf(const std::vector<size_t>& starts, size_t index) {
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
}

size_t LineEnd(const std::u16string& text, const std::vector<size_t>& starts, size_t line) {
  if (line + 1 >= starts.size()) return text.size();
  const size_t next = starts[line + 1];
  if (next == 0 || next > text.size() || text[next - 1] != u'\n') return std::min(next, text.size());
  size_t end = next - 1;
  if (end > starts[line] && text[end - 1] == u'\r') --end;
  return end;
}

namespace {

// The text as shown: a password field shows its mask character for every character.
std::u16string Shown(HWND hwnd, const EditState& s, std::u16string text) {
  if ((Style(hwnd) & ES_PASSWORD) && !Multi(hwnd) && s.passwordChar) text.assign(text.size(), s.passwordChar);
  return text;
}

}  // namespace

RECT TextArea(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return RECT{client.left + kMarginX, client.top + kMarginY, client.right - kMarginX, client.bottom - kMarginY};
}

namespace {

// The Japanese rules of the common kind: closing marks, small kana and the prolonged sound
// mark do not begin a line, opening marks do not end one.
constexpr std::u16string_view kNoLineStart =
    u"、。，．・：；？！ー）」』】〕〉》”’ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ,.!?:;)]}";
constexpr std::u16string_view kNoLineEnd = u"（「『【〔〈《“‘([{";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
// Ideographs, kana, full-width forms and everything else from U+2E80 up: a line may break
// beside them without a blank.
bool IsWide(char16_t c) { return c >= 0x2E80; }

// Whether a wrapped line may end before text[i] (0 < i < size): after blanks, or beside a
// wide character, as the rules above allow; never inside a surrogate pair.
bool BreaksBefore(const std::u16string& text, size_t i) {
  const char16_t before = text[i - 1], after = text[i];
  if (after >= 0xDC00 && after <= 0xDFFF) return false;
  if (kNoLineStart.find(after) != std::u16string_view::npos || kNoLineEnd.find(before) != std::u16string_view::npos)
    return false;
  if (IsBlank(before)) return !IsBlank(after);
  return IsWide(before) || IsWide(after);
}

// Appends the starts of the lines the hard line [begin, end) wraps onto, after its first.
template <class Measure>
void WrapLine(const Measure& measure, const std::u16string& text, size_t begin, size_t end, int width,
              std::vector<size_t>& starts) {
  size_t pos = begin;
  while (pos < end) {
    // The most characters from pos that fit, at least one: doubling until they do not fit,
    // then halving, so that a line costs measures of about its own length, however long the
    // rest of the text (a narrow field would otherwise measure the rest once a line).
    const size_t rest = end - pos;
    size_t low = 0, high = 0;  // low characters fit, high do not (0: not found yet)
    for (size_t count = 1; !high; count = std::min(rest, count * 2)) {
      if (measure.Width(text.c_str() + pos, count) <= width) {
        low = count;
        if (count == rest) break;
      } else {
        high = count;
      }
    }
    if (!high) break;  // the rest fits
    while (high - low > 1) {
      const size_t middle = low + (high - low) / 2;
      if (measure.Width(text.c_str() + pos, middle) <= width)
        low = middle;
      else
        high = middle;
    }
    const size_t fit = pos + std::max<size_t>(low, 1);
    size_t cut = fit;
    if (cut < end && IsBlank(text[cut])) {
      // Blanks after the last word that fits stay at the end of its line.
      while (cut < end && IsBlank(text[cut])) ++cut;
    } else {
      size_t at = fit;
      while (at > pos && !BreaksBefore(text, at)) --at;
      if (at > pos) {
        cut = at;
      } else if (cut < end && text[cut] >= 0xDC00 && text[cut] <= 0xDFFF) {
        // A word longer than the line is cut where it overflows, but not inside a pair.
        cut = cut - 1 > pos ? cut - 1 : cut + 1;
      }
    }
    if (cut >= end) break;
    starts.push_back(cut);
    pos = cut;
  }
}

}  // namespace

int VisibleLines(HWND hwnd, int lineHeight) {
  RECT area = TextArea(hwnd);
  return std::max(1, static_cast<int>(area.bottom - area.top) / lineHeight);
}

std::vector<size_t> Lines(HWND hwnd, const std::u16string& text) {
  if (!Multi(hwnd)) return {0};
  std::vector<size_t> hard = LineStarts(text);
  if (!Wraps(hwnd)) return hard;
  MeasureDc measure(hwnd);
  const RECT area = TextArea(hwnd);
  const int width = std::max(1, static_cast<int>(area.right - area.left));
  std::vector<size_t> starts;
  starts.reserve(hard.size());
  for (size_t i = 0; i < hard.size(); ++i) {
    starts.push_back(hard[i]);
    WrapLine(measure, text, hard[i], LineEnd(text, hard, i), width, starts);
  }
  return starts;
}

// The vertical scroll bar, when the field has one: the lines in view among all of them. It is
// always shown, greyed while everything fits.
void UpdateBar(HWND hwnd, const EditState& s) {
  if (!Multi(hwnd) || !(Style(hwnd) & WS_VSCROLL)) return;
  const size_t count = Lines(hwnd, TextOf(hwnd)).size();
  MeasureDc measure(hwnd);
  SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, static_cast<int>(count) - 1,
                  static_cast<UINT>(VisibleLines(hwnd, measure.LineHeight())), static_cast<int>(s.firstLine), 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void ScrollToCaret(HWND hwnd, EditState& s) {
  std::u16string text = Shown(hwnd, s, TextOf(hwnd));
  Clamp(s, text.size());
  std::vector<size_t> starts = Lines(hwnd, text);
  size_t line = LineOf(starts, s.caret);
  MeasureDc measure(hwnd);
  if (Multi(hwnd)) {
    size_t visible = static_cast<size_t>(VisibleLines(hwnd, measure.LineHeight()));
    if (line < s.firstLine) s.firstLine = line;
    if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
  }
  if (Wraps(hwnd)) {
    // Every line fits: nothing scrolls sideways (blanks at a line's end may pass the edge).
    s.scrollX = 0;
  } else {
    size_t lineStart = starts[line];
    int x = measure.Width(text.c_str() + lineStart, s.caret - lineStart);
    RECT area = TextArea(hwnd);
    int width = std::max<int>(1, area.right - area.left);
    if (x < s.scrollX) s.scrollX = std::max(0, x - width / 4);
    if (x >= s.scrollX + width) s.scrollX = x - width + width / 4;
  }
  UpdateBar(hwnd, s);
}

namespace {

void Changed(HWND hwnd, EditState& s) {
  s.modified = true;
  ScrollToCaret(hwnd, s);
  Notify(hwnd, EN_UPDATE);
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_CHANGE);
}

}  // namespace

void Replace(HWND hwnd, EditState& s, std::u16string insert, bool typing) {
  std::u16string text = TextOf(hwnd);
  Clamp(s, text.size());
  size_t from = SelStart(s), to = SelEnd(s);
  size_t room = s.limit > text.size() - (to - from) ? s.limit - (text.size() - (to - from)) : 0;
  bool cut = insert.size() > room;
  if (cut) insert.resize(room);
  // A CR LF is never split by the cut.
  if (cut && !insert.empty() && insert.back() == u'\r') insert.pop_back();
  if (insert.empty() && from == to) {
    if (cut) Notify(hwnd, EN_MAXTEXT);
    return;
  }
  if (!(typing && s.typing)) {
    s.undoText = text;
    s.undoAnchor = s.anchor;
    s.undoCaret = s.caret;
    s.canUndo = true;
  }
  text.replace(from, to - from, insert);
  s.anchor = s.caret = from + insert.size();
  s.typing = typing;
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Changed(hwnd, s);
  if (cut) Notify(hwnd, EN_MAXTEXT);
}

void Undo(HWND hwnd, EditState& s) {
  if (!s.canUndo) return;
  std::u16string now = TextOf(hwnd);
  size_t anchor = s.anchor, caret = s.caret;
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.undoText.c_str()));
  s.anchor = s.undoAnchor;
  s.caret = s.undoCaret;
  s.undoText = std::move(now);
  s.undoAnchor = anchor;
  s.undoCaret = caret;
  s.typing = false;
  Clamp(s, static_cast<size_t>(GetWindowTextLengthW(hwnd)));
  Changed(hwnd, s);
}

namespace {

std::u16string Selected(HWND hwnd, EditState& s) {
  std::u16string text = TextOf(hwnd);
  Clamp(s, text.size());
  return text.substr(SelStart(s), SelEnd(s) - SelStart(s));
}

}  // namespace

void Copy(HWND hwnd, EditState& s) {
  // A password never leaves its field.
  if ((Style(hwnd) & ES_PASSWORD) || s.anchor == s.caret) return;
  std::lock_guard<std::mutex> lock(g_clipboardLock);
  g_clipboard = Selected(hwnd, s);
}

void Paste(HWND hwnd, EditState& s) {
  std::u16string text;
  {
    std::lock_guard<std::mutex> lock(g_clipboardLock);
    text = g_clipboard;
  }
  if (!Multi(hwnd)) {
    // A single line takes the clipboard's first line.
    size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos) text.resize(end);
  }
  if (Style(hwnd) & ES_NUMBER)
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u'0' || c > u'9'; })) return;
  Replace(hwnd, s, text);
}

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  const DWORD style = paint.style;
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool readOnly = (style & ES_READONLY) != 0;
  HBRUSH background = ParentBrush(hwnd, dc, (readOnly || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, background);
  EditState* s = StateOf(hwnd);
  if (!s) return;
  std::u16string text = Shown(hwnd, *s, TextOf(hwnd));
  Clamp(*s, text.size());
  SetBkMode(dc, TRANSPARENT);
  COLORREF textColor = enabled ? GetTextColor(dc) : look::Color(look::Role::DisabledText);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
  RECT area = TextArea(hwnd);
  HRGN clip = CreateRectRgn(area.left, area.top, area.right, area.bottom);
  SelectClipRgn(dc, clip);
  std::vector<size_t> starts = Lines(hwnd, text);
  bool showSelection = s->focused || (style & ES_NOHIDESEL);
  size_t from = SelStart(*s), to = SelEnd(*s);
  for (size_t line = Multi(hwnd) ? s->firstLine : 0; line < starts.size(); ++line) {
    int y = area.top + static_cast<int>(line - (Multi(hwnd) ? s->firstLine : 0)) * lineHeight;
    if (y >= area.bottom) break;
    size_t begin = starts[line];
    size_t end = Multi(hwnd) ? LineEnd(text, starts, line) : text.size();
    const char16_t* chars = text.c_str() + begin;
    SIZE whole{0, 0};
    GetTextExtentPoint32W(dc, chars, static_cast<int>(end - begin), &whole);
    int x = area.left - s->scrollX;
    if (!Multi(hwnd)) {
      int width = area.right - area.left;
      if ((style & 3) == ES_CENTER && whole.cx < width) x = area.left + (width - whole.cx) / 2;
      if ((style & 3) == ES_RIGHT && whole.cx < width) x = area.right - whole.cx;
    }
    auto widthTo = [&](size_t index) {
      SIZE size{0, 0};
      if (index > begin) GetTextExtentPoint32W(dc, chars, static_cast<int>(index - begin), &size);
      return size.cx;
    };
    SetTextColor(dc, textColor);
    TextOutW(dc, x, y, chars, static_cast<int>(end - begin));
    size_t selFrom = std::max(from, begin), selTo = std::min(to, end);
    if (showSelection && selFrom < selTo) {
      RECT mark{x + widthTo(selFrom), y, x + widthTo(selTo), y + lineHeight};
      look::Fill(dc, mark, look::Role::Selection);
      SetTextColor(dc, look::Color(look::Role::SelectionText));
      TextOutW(dc, mark.left, y, text.c_str() + selFrom, static_cast<int>(selTo - selFrom));
    }
    if (s->focused && s->caret >= begin && s->caret <= end && (line + 1 == starts.size() || s->caret < starts[line + 1])) {
      RECT caret{x + widthTo(s->caret), y, x + widthTo(s->caret) + 1, y + lineHeight};
      look::Fill(dc, caret, look::Role::FieldText);
    }
  }
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

size_t IndexFromPoint(HWND hwnd, EditState& s, POINT p) {
  std::u16string text = Shown(hwnd, s, TextOf(hwnd));
  std::vector<size_t> starts = Lines(hwnd, text);
  MeasureDc measure(hwnd);
  RECT area = TextArea(hwnd);
  size_t line = 0;
  if (Multi(hwnd)) {
    int row = (p.y - area.top) / measure.LineHeight();
    line = std::min(starts.size() - 1, static_cast<size_t>(std::max(0, row + static_cast<int>(s.firstLine))));
  }
  size_t begin = starts[line];
  size_t end = Multi(hwnd) ? LineEnd(text, starts, line) : text.size();
  int x = p.x - area.left + s.scrollX;
  if (!Multi(hwnd)) {
    int whole = measure.Width(text.c_str(), text.size()), width = area.right - area.left;
    DWORD align = Style(hwnd) & 3;
    if (align == ES_CENTER && whole < width) x -= (width - whole) / 2;
    if (align == ES_RIGHT && whole < width) x -= width - whole;
  }
  int previous = 0;
  for (size_t i = begin; i < end; ++i) {
    int next = measure.Width(text.c_str() + begin, i + 1 - begin);
    if (x < (previous + next) / 2) return i;
    previous = next;
  }
  return end;
}

POINT PosFromChar(HWND hwnd, EditState& s, size_t index) {
  std::u16string text = Shown(hwnd, s, TextOf(hwnd));
  index = std::min(index, text.size());
  std::vector<size_t> starts = Lines(hwnd, text);
  size_t line = LineOf(starts, index);
  MeasureDc measure(hwnd);
  RECT area = TextArea(hwnd);
  int x = area.left - s.scrollX + measure.Width(text.c_str() + starts[line], index - starts[line]);
  if (!Multi(hwnd)) {
    int whole = measure.Width(text.c_str(), text.size()), width = area.right - area.left;
    DWORD align = Style(hwnd) & 3;
    if (align == ES_CENTER && whole < width) x += (width - whole) / 2;
    if (align == ES_RIGHT && whole < width) x += width - whole;
  }
  int y = area.top + (static_cast<int>(line) - static_cast<int>(Multi(hwnd) ? s.firstLine : 0)) * measure.LineHeight();
  return POINT{x, y};
}

bool Typable(HWND hwnd, char16_t ch) {
  DWORD style = Style(hwnd);
  if (style & ES_NUMBER) return ch >= u'0' && ch <= u'9';
  return (ch >= 0x20 && ch != 0x7F) || (ch == u'\t' && (style & ES_MULTILINE));
}

bool IsWordChar(char16_t ch) {
  if (ch >= 0x80) return ch != 0x3000;
  return ch == u'_' || (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

bool MoveCaret(HWND hwnd, EditState& s, UINT key, bool control) {
  std::u16string text = TextOf(hwnd);
  Clamp(s, text.size());
  std::vector<size_t> starts = Lines(hwnd, text);
  size_t line = LineOf(starts, s.caret);
  size_t caret = s.caret;
  auto column = [&] { return caret - starts[line]; };
  auto toLine = [&](size_t target, size_t col) {
    target = std::min(target, starts.size() - 1);
    return std::min(starts[target] + col, LineEnd(text, starts, target));
  };
  switch (key) {
    case VK_LEFT:
      if (caret == 0) break;
      --caret;
      if (caret > 0 && text[caret] == u'\n' && text[caret - 1] == u'\r') --caret;
      if (control) {
        while (caret > 0 && !IsWordChar(text[caret])) --caret;
        while (caret > 0 && IsWordChar(text[caret - 1])) --caret;
      }
      break;
    case VK_RIGHT:
      if (caret >= text.size()) break;
      caret += (text[caret] == u'\r' && caret + 1 < text.size() && text[caret + 1] == u'\n') ? 2 : 1;
      if (control) {
        while (caret < text.size() && IsWordChar(text[caret])) ++caret;
        while (caret < text.size() && !IsWordChar(text[caret]) && text[caret] != u'\r') ++caret;
      }
      break;
    case VK_HOME: caret = control ? 0 : starts[line]; break;
    case VK_END: caret = control ? text.size() : LineEnd(text, starts, line); break;
    case VK_UP:
      if (!Multi(hwnd)) return MoveCaret(hwnd, s, VK_LEFT, control);
      if (line > 0) caret = toLine(line - 1, column());
      break;
    case VK_DOWN:
      if (!Multi(hwnd)) return MoveCaret(hwnd, s, VK_RIGHT, control);
      if (line + 1 < starts.size()) caret = toLine(line + 1, column());
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!Multi(hwnd)) return false;
      MeasureDc measure(hwnd);
      size_t page = static_cast<size_t>(VisibleLines(hwnd, measure.LineHeight()));
      size_t target = key == VK_PRIOR ? (line > page ? line - page : 0) : line + page;
      caret = toLine(target, column());
      break;
    }
    default: return false;
  }
  s.caret = caret;
  return true;
}

void ScrollLines(HWND hwnd, EditState& s, int lines) {
  std::u16string text = TextOf(hwnd);
  size_t count = Lines(hwnd, text).size();
  long first = static_cast<long>(s.firstLine) + lines;
  first = std::clamp<long>(first, 0, static_cast<long>(count) - 1);
  if (static_cast<size_t>(first) == s.firstLine) return;
  s.firstLine = static_cast<size_t>(first);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateBar(hwnd, s);
}

}  // namespace controls::edit
