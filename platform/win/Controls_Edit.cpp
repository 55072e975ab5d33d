// The "Edit" class: a field of text with a selection, typed into, scrolled and changed by
// messages. A multi-line field's lines are the text's hard lines (ended by CR LF), each
// wrapped at the field's width unless the field scrolls sideways (ES_AUTOHSCROLL or a
// horizontal scroll bar); lines count as they are shown, wrapped ones included. With a
// vertical scroll bar (WS_VSCROLL) the bar shows the lines in view among all of them.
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
#include "platform/win/MessageTable.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

constexpr char16_t kStateProperty[] = u"QvEditState";
constexpr int kMarginX = 3;
constexpr int kMarginY = 2;

struct EditState {
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t caret = 0;
  size_t limit = 30000;
  bool focused = false;
  bool modified = false;
  // One level of undo, as the platform's field keeps: the text and selection before the last
  // change; undoing swaps them with the present, so a second undo redoes.
  bool canUndo = false;
  std::u16string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool typing = false;  // the last change was typing at the caret: the next keystroke joins it
  size_t firstLine = 0;  // the first line shown (multi-line)
  int scrollX = 0;       // pixels scrolled to the left
  char16_t passwordChar = u'*';
  bool dragging = false;
};

EditState* StateOf(HWND hwnd) { return static_cast<EditState*>(GetPropW(hwnd, kStateProperty)); }

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (Style(hwnd) & ES_MULTILINE) != 0; }
bool Wraps(HWND hwnd) {
  const DWORD style = Style(hwnd);
  return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// The text the process's edit fields cut, copy and paste through. Any thread, under the lock.
std::mutex g_clipboardLock;
std::u16string g_clipboard;

void Clamp(EditState& s, size_t length) {
  s.anchor = std::min(s.anchor, length);
  s.caret = std::min(s.caret, length);
}

size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// The start of every line: 0, then each position after a CR LF (a lone LF ends a line too).
std::vector<size_t> LineStarts(const std::u16string& text) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == u'\n') starts.push_back(i + 1);
  return starts;
}
size_t LineOf(const std::vector<size_t>& starts, size_t index) {
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
}
// The end of a line, before its line break; a wrapped line runs on to where the next begins.
size_t LineEnd(const std::u16string& text, const std::vector<size_t>& starts, size_t line) {
  if (line + 1 >= starts.size()) return text.size();
  const size_t next = starts[line + 1];
  if (next == 0 || next > text.size() || text[next - 1] != u'\n') return std::min(next, text.size());
  size_t end = next - 1;
  if (end > starts[line] && text[end - 1] == u'\r') --end;
  return end;
}

// A DC of the field with its font, for measuring.
class MeasureDc {
 public:
  explicit MeasureDc(HWND hwnd) : m_hwnd(hwnd), dc(GetDC(hwnd)) {
    if (dc) m_old = SelectObject(dc, StoredFont(hwnd));
  }
  ~MeasureDc() {
    if (!dc) return;
    SelectObject(dc, m_old);
    ReleaseDC(m_hwnd, dc);
  }
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  int Width(const char16_t* text, size_t count) const {
    SIZE size{0, 0};
    if (dc && count) GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size);
    return size.cx;
  }
  int LineHeight() const {
    TEXTMETRICW metrics{};
    return dc && GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 ? metrics.tmHeight : 16;
  }

 private:
  HWND m_hwnd;
  HGDIOBJ m_old = nullptr;

 public:
  HDC dc;
};

// The text as shown: a password field shows its mask character for every character.
std::u16string Shown(HWND hwnd, const EditState& s, std::u16string text) {
  if ((Style(hwnd) & ES_PASSWORD) && !Multi(hwnd) && s.passwordChar) text.assign(text.size(), s.passwordChar);
  return text;
}

RECT TextArea(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return RECT{client.left + kMarginX, client.top + kMarginY, client.right - kMarginX, client.bottom - kMarginY};
}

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

int VisibleLines(HWND hwnd, int lineHeight) {
  RECT area = TextArea(hwnd);
  return std::max(1, static_cast<int>(area.bottom - area.top) / lineHeight);
}

// The start of every line as the field shows them: one line for a single-line field, the
// hard lines of a multi-line one, wrapped at the field's width when it wraps.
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

// Scrolls so that the caret is in view.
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

void Changed(HWND hwnd, EditState& s) {
  s.modified = true;
  ScrollToCaret(hwnd, s);
  Notify(hwnd, EN_UPDATE);
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_CHANGE);
}

// Replaces the selection with `insert` (cut to the limit) and tells the parent. `typing`
// joins the change to a run of typed characters for undo.
void Replace(HWND hwnd, EditState& s, std::u16string insert, bool typing = false) {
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

std::u16string Selected(HWND hwnd, EditState& s) {
  std::u16string text = TextOf(hwnd);
  Clamp(s, text.size());
  return text.substr(SelStart(s), SelEnd(s) - SelStart(s));
}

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

// The character index nearest a point of the client area.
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

// The top left of a character's cell in client coordinates (the end of the text for an index
// beyond it).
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

// Letters, digits, the underscore and every character beyond ASCII but the ideographic space.
bool IsWordChar(char16_t ch) {
  if (ch >= 0x80) return ch != 0x3000;
  return ch == u'_' || (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// Moves the caret for a navigation key; false for keys that do not move it.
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

// ---- the window procedure: one handler per message or small family ----

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnPaint(HWND hwnd, EditState&, UINT, WPARAM, LPARAM) {
  Paint(hwnd);
  return 0;
}

// WM_ERASEBKGND and WM_GETFONT.
LRESULT OnEraseOrGetFont(HWND hwnd, EditState&, UINT message, WPARAM wParam, LPARAM lParam) {
  return PaintedControlMessage(hwnd, message, wParam, lParam);
}

LRESULT OnSetFont(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // Another font lays the lines out anew.
  LRESULT result = PaintedControlMessage(hwnd, message, wParam, lParam);
  UpdateBar(hwnd, s);
  return result;
}

// WM_CREATE and WM_SIZE.
LRESULT OnLayoutChanged(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  UpdateBar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnVScroll(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  if (!Multi(hwnd)) return 0;
  MeasureDc measure(hwnd);
  const int page = VisibleLines(hwnd, measure.LineHeight());
  const int first = static_cast<int>(s.firstLine);
  switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollLines(hwnd, s, -1); break;
    case SB_LINEDOWN: ScrollLines(hwnd, s, 1); break;
    case SB_PAGEUP: ScrollLines(hwnd, s, -page); break;
    case SB_PAGEDOWN: ScrollLines(hwnd, s, page); break;
    case SB_TOP: ScrollLines(hwnd, s, -first); break;
    case SB_BOTTOM: {
      // The last lines fill the view.
      const int count = static_cast<int>(Lines(hwnd, TextOf(hwnd)).size());
      ScrollLines(hwnd, s, std::max(0, count - page) - first);
      break;
    }
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (GetScrollInfo(hwnd, SB_VERT, &info)) ScrollLines(hwnd, s, info.nTrackPos - first);
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT OnSetText(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  // A changed text is announced like a typed one; it cannot be undone.
  LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
  s.anchor = s.caret = 0;
  s.firstLine = 0;
  s.scrollX = 0;
  s.canUndo = s.typing = s.modified = false;
  Notify(hwnd, EN_UPDATE);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateBar(hwnd, s);
  Notify(hwnd, EN_CHANGE);
  return result;
}

LRESULT OnEnable(HWND hwnd, EditState&, UINT, WPARAM, LPARAM) {
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetDlgCode(HWND hwnd, EditState&, UINT, WPARAM, LPARAM) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  DWORD style = Style(hwnd);
  if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

// WM_SETFOCUS and WM_KILLFOCUS.
LRESULT OnFocusChanged(HWND hwnd, EditState& s, UINT message, WPARAM, LPARAM) {
  s.focused = message == WM_SETFOCUS;
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, s.focused ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

LRESULT OnLeftButtonDown(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  s.caret = IndexFromPoint(hwnd, s, PointOf(lParam));
  if (!(wParam & MK_SHIFT)) s.anchor = s.caret;
  s.typing = false;
  s.dragging = true;
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.dragging && GetCapture() == hwnd) {
    size_t caret = IndexFromPoint(hwnd, s, PointOf(lParam));
    if (caret != s.caret) {
      s.caret = caret;
      ScrollToCaret(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
    }
  }
  return 0;
}

LRESULT OnLeftButtonUp(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  if (s.dragging) {
    s.dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  return 0;
}

LRESULT OnCaptureChanged(HWND, EditState& s, UINT, WPARAM, LPARAM) {
  s.dragging = false;
  return 0;
}

// A double click selects the word under the pointer.
LRESULT OnSelectWord(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM lParam) {
  std::u16string text = TextOf(hwnd);
  size_t at = IndexFromPoint(hwnd, s, PointOf(lParam));
  size_t from = at, to = at;
  while (from > 0 && IsWordChar(text[from - 1])) --from;
  while (to < text.size() && IsWordChar(text[to])) ++to;
  s.anchor = from;
  s.caret = to;
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnMouseWheel(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Multi(hwnd)) {
    ScrollLines(hwnd, s, -3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT OnChar(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  if (Style(hwnd) & ES_READONLY) return 0;
  char16_t ch = static_cast<char16_t>(wParam);
  if (GetKeyState(VK_CONTROL) < 0 && ch < 0x20 && ch != u'\r' && ch != 0x08) return 0;  // shortcuts
  if (ch == 0x08) {  // backspace
    if (s.anchor == s.caret && s.caret > 0) {
      std::u16string text = TextOf(hwnd);
      Clamp(s, text.size());
      s.anchor = s.caret - 1;
      if (s.anchor > 0 && text[s.anchor] == u'\n' && text[s.anchor - 1] == u'\r') --s.anchor;
    }
    Replace(hwnd, s, u"");
  } else if (ch == u'\r') {
    if (Multi(hwnd)) Replace(hwnd, s, u"\r\n", true);
  } else if (Typable(hwnd, ch)) {
    DWORD style = Style(hwnd);
    if (style & ES_UPPERCASE) ch = CharToUpper16(ch);
    if (style & ES_LOWERCASE) ch = CharToLower16(ch);
    Replace(hwnd, s, std::u16string(1, ch), true);
  }
  return 0;
}

LRESULT OnKeyDown(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  bool readOnly = (Style(hwnd) & ES_READONLY) != 0;
  switch (wParam) {
    case VK_DELETE:
      if (shift) return EditProc(hwnd, WM_CUT, 0, 0);
      if (readOnly) return 0;
      if (s.anchor == s.caret) {
        std::u16string text = TextOf(hwnd);
        Clamp(s, text.size());
        if (s.caret < text.size())
          s.anchor = s.caret + ((text[s.caret] == u'\r' && s.caret + 1 < text.size() && text[s.caret + 1] == u'\n') ? 2 : 1);
      }
      Replace(hwnd, s, u"");
      return 0;
    case VK_INSERT:
      if (control) return EditProc(hwnd, WM_COPY, 0, 0);
      if (shift) return EditProc(hwnd, WM_PASTE, 0, 0);
      return 0;
    case 'A':
      if (control) EditProc(hwnd, EM_SETSEL, 0, static_cast<LPARAM>(-1));
      return 0;
    case 'C':
      if (control) EditProc(hwnd, WM_COPY, 0, 0);
      return 0;
    case 'X':
      if (control) EditProc(hwnd, WM_CUT, 0, 0);
      return 0;
    case 'V':
      if (control) EditProc(hwnd, WM_PASTE, 0, 0);
      return 0;
    case 'Z':
      if (control) EditProc(hwnd, WM_UNDO, 0, 0);
      return 0;
    default:
      break;
  }
  if (!MoveCaret(hwnd, s, static_cast<UINT>(wParam), control)) return 0;
  if (!shift) s.anchor = s.caret;
  s.typing = false;
  ScrollToCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// ---- the clipboard and undo ----

LRESULT OnCopy(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  Copy(hwnd, s);
  return 0;
}

LRESULT OnCut(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  if (!(Style(hwnd) & (ES_READONLY | ES_PASSWORD)) && s.anchor != s.caret) {
    Copy(hwnd, s);
    Replace(hwnd, s, u"");
  }
  return 0;
}

LRESULT OnClear(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  if (!(Style(hwnd) & ES_READONLY)) Replace(hwnd, s, u"");
  return 0;
}

LRESULT OnPaste(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  if (!(Style(hwnd) & ES_READONLY)) Paste(hwnd, s);
  return 0;
}

// WM_UNDO and EM_UNDO.
LRESULT OnUndo(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  if (!s.canUndo || (Style(hwnd) & ES_READONLY)) return FALSE;
  Undo(hwnd, s);
  return TRUE;
}

LRESULT OnCanUndo(HWND, EditState& s, UINT, WPARAM, LPARAM) { return s.canUndo; }

LRESULT OnEmptyUndoBuffer(HWND, EditState& s, UINT, WPARAM, LPARAM) {
  s.canUndo = s.typing = false;
  return 0;
}

LRESULT OnGetModify(HWND, EditState& s, UINT, WPARAM, LPARAM) { return s.modified; }

LRESULT OnSetModify(HWND, EditState& s, UINT, WPARAM wParam, LPARAM) {
  s.modified = wParam != 0;
  return 0;
}

// ---- the selection ----

LRESULT OnGetSel(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
  Clamp(s, length);
  DWORD from = static_cast<DWORD>(SelStart(s));
  DWORD to = static_cast<DWORD>(SelEnd(s));
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
  return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
}

LRESULT OnSetSel(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
  auto start = static_cast<LONG_PTR>(static_cast<int>(wParam));
  auto end = static_cast<LONG_PTR>(static_cast<int>(lParam));
  // -1 as the start removes the selection; -1 as the end means the end of the text.
  if (start < 0) {
    s.anchor = s.caret;
  } else {
    s.anchor = std::min(static_cast<size_t>(start), length);
    s.caret = end < 0 ? length : std::min(static_cast<size_t>(end), length);
  }
  s.typing = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnReplaceSel(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (lParam) {
    Replace(hwnd, s, reinterpret_cast<const char16_t*>(lParam));
    if (!wParam) s.canUndo = false;
  }
  return 0;
}

// ---- lines ----

LRESULT OnGetLineCount(HWND hwnd, EditState&, UINT, WPARAM, LPARAM) {
  return static_cast<LRESULT>(Lines(hwnd, TextOf(hwnd)).size());
}

LRESULT OnLineFromChar(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  if (!Multi(hwnd)) return 0;
  std::u16string text = TextOf(hwnd);
  size_t index = static_cast<size_t>(wParam);
  if (static_cast<int>(wParam) < 0) index = SelStart(s);
  return static_cast<LRESULT>(LineOf(Lines(hwnd, text), std::min(index, text.size())));
}

LRESULT OnLineIndex(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  std::u16string text = TextOf(hwnd);
  std::vector<size_t> starts = Lines(hwnd, text);
  size_t line = static_cast<int>(wParam) < 0 ? LineOf(starts, std::min(s.caret, text.size())) : static_cast<size_t>(wParam);
  return line < starts.size() ? static_cast<LRESULT>(starts[line]) : -1;
}

LRESULT OnLineLength(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  std::u16string text = TextOf(hwnd);
  std::vector<size_t> starts = Lines(hwnd, text);
  if (static_cast<int>(wParam) < 0) {
    // The characters left unselected on the lines the selection touches.
    Clamp(s, text.size());
    size_t first = LineOf(starts, SelStart(s)), last = LineOf(starts, SelEnd(s));
    return static_cast<LRESULT>((SelStart(s) - starts[first]) + (LineEnd(text, starts, last) - SelEnd(s)));
  }
  size_t index = std::min(static_cast<size_t>(wParam), text.size());
  size_t line = LineOf(starts, index);
  return static_cast<LRESULT>(LineEnd(text, starts, line) - starts[line]);
}

LRESULT OnGetLine(HWND hwnd, EditState&, UINT, WPARAM wParam, LPARAM lParam) {
  // The buffer's first word holds its size in characters; the line is copied without NUL.
  if (!lParam) return 0;
  std::u16string text = TextOf(hwnd);
  std::vector<size_t> starts = Lines(hwnd, text);
  size_t line = Multi(hwnd) ? static_cast<size_t>(wParam) : 0;
  if (line >= starts.size()) return 0;
  auto* buffer = reinterpret_cast<char16_t*>(lParam);
  size_t room = static_cast<WORD>(buffer[0]);
  size_t length = std::min(LineEnd(text, starts, line) - starts[line], room);
  std::copy_n(text.c_str() + starts[line], length, buffer);
  return static_cast<LRESULT>(length);
}

// ---- scrolling and positions ----

LRESULT OnGetFirstVisibleLine(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  return Multi(hwnd) ? static_cast<LRESULT>(s.firstLine) : 0;
}

LRESULT OnLineScroll(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!Multi(hwnd)) return FALSE;
  ScrollLines(hwnd, s, static_cast<int>(lParam));
  if (static_cast<int>(wParam)) {
    MeasureDc measure(hwnd);
    s.scrollX = std::max(0, s.scrollX + static_cast<int>(wParam) * measure.Width(u"x", 1));
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return TRUE;
}

LRESULT OnScroll(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  if (!Multi(hwnd)) return FALSE;
  MeasureDc measure(hwnd);
  int page = VisibleLines(hwnd, measure.LineHeight());
  int lines = wParam == SB_LINEUP ? -1 : wParam == SB_LINEDOWN ? 1 : wParam == SB_PAGEUP ? -page
              : wParam == SB_PAGEDOWN ? page : 0;
  size_t before = s.firstLine;
  ScrollLines(hwnd, s, lines);
  return MAKELRESULT(static_cast<WORD>(static_cast<long>(s.firstLine) - static_cast<long>(before)), TRUE);
}

LRESULT OnScrollCaret(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  ScrollToCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnPosFromChar(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  POINT p = PosFromChar(hwnd, s, static_cast<size_t>(wParam));
  return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// The character nearest the point, and its line.
LRESULT OnCharFromPos(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM lParam) {
  size_t index = IndexFromPoint(hwnd, s, PointOf(lParam));
  size_t line = LineOf(Lines(hwnd, TextOf(hwnd)), index);
  return MAKELRESULT(static_cast<WORD>(index), static_cast<WORD>(line));
}

LRESULT OnGetRect(HWND hwnd, EditState&, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *reinterpret_cast<RECT*>(lParam) = TextArea(hwnd);
  return 0;
}

// ---- options ----

LRESULT OnSetPasswordChar(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  s.passwordChar = static_cast<char16_t>(wParam);
  DWORD style = Style(hwnd);
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetPasswordChar(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  return (Style(hwnd) & ES_PASSWORD) ? s.passwordChar : 0;
}

LRESULT OnLimitText(HWND, EditState& s, UINT, WPARAM wParam, LPARAM) {
  s.limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
  return 0;
}

LRESULT OnGetLimitText(HWND, EditState& s, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(s.limit); }

LRESULT OnSetReadOnly(HWND hwnd, EditState&, UINT, WPARAM wParam, LPARAM) {
  DWORD style = Style(hwnd);
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

constexpr auto kEditMessages = MakeMessageTable<EditState>({
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseOrGetFont},
    {WM_GETFONT, OnEraseOrGetFont},
    {WM_SETFONT, OnSetFont},
    {WM_CREATE, OnLayoutChanged},
    {WM_SIZE, OnLayoutChanged},
    {WM_VSCROLL, OnVScroll},
    {WM_SETTEXT, OnSetText},
    {WM_ENABLE, OnEnable},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_SETFOCUS, OnFocusChanged},
    {WM_KILLFOCUS, OnFocusChanged},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_CAPTURECHANGED, OnCaptureChanged},
    {WM_LBUTTONDBLCLK, OnSelectWord},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_CHAR, OnChar},
    {WM_KEYDOWN, OnKeyDown},

    {WM_COPY, OnCopy},
    {WM_CUT, OnCut},
    {WM_CLEAR, OnClear},
    {WM_PASTE, OnPaste},
    {WM_UNDO, OnUndo},
    {EM_UNDO, OnUndo},
    {EM_CANUNDO, OnCanUndo},
    {EM_EMPTYUNDOBUFFER, OnEmptyUndoBuffer},
    {EM_GETMODIFY, OnGetModify},
    {EM_SETMODIFY, OnSetModify},

    {EM_GETSEL, OnGetSel},
    {EM_SETSEL, OnSetSel},
    {EM_REPLACESEL, OnReplaceSel},

    {EM_GETLINECOUNT, OnGetLineCount},
    {EM_LINEFROMCHAR, OnLineFromChar},
    {EM_LINEINDEX, OnLineIndex},
    {EM_LINELENGTH, OnLineLength},
    {EM_GETLINE, OnGetLine},

    {EM_GETFIRSTVISIBLELINE, OnGetFirstVisibleLine},
    {EM_LINESCROLL, OnLineScroll},
    {EM_SCROLL, OnScroll},
    {EM_SCROLLCARET, OnScrollCaret},
    {EM_POSFROMCHAR, OnPosFromChar},
    {EM_CHARFROMPOS, OnCharFromPos},
    {EM_GETRECT, OnGetRect},

    {EM_SETPASSWORDCHAR, OnSetPasswordChar},
    {EM_GETPASSWORDCHAR, OnGetPasswordChar},
    {EM_LIMITTEXT, OnLimitText},
    {EM_GETLIMITTEXT, OnGetLimitText},
    {EM_SETREADONLY, OnSetReadOnly},
});

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<EditState>(hwnd, message, kStateProperty)) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The state lives from WM_NCCREATE to WM_NCDESTROY: whatever comes outside them is the
  // default procedure's.
  EditState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  return kEditMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
