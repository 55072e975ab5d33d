// The edit field's window procedure: a table from each message, or small family of messages,
// to its handler.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/win/Controls.h"
#include "platform/win/Controls_Edit.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Paint.h"

namespace controls {
namespace edit {
namespace {

// The macros keep the sign, which a drag needs: with the mouse captured, a pointer left of or
// above the client area has negative coordinates. LOWORD would turn -5 into 65531.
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
  // Done after the message is handled, because measuring selects the font stored for the window.
  UpdateBar(hwnd, s);
  return result;
}

// WM_CREATE and WM_SIZE.
LRESULT OnLayoutChanged(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  UpdateBar(hwnd, s);
  // A new width can move every wrap, so the whole field is drawn again.
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// Turns each scroll bar request into a count of lines relative to the first line shown, which is
// what ScrollLines takes.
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
      // The message carries the thumb's position in 16 bits only; SIF_TRACKPOS asks the bar for
      // the full 32-bit one.
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (GetScrollInfo(hwnd, SB_VERT, &info)) ScrollLines(hwnd, s, info.nTrackPos - first);
      break;
    }
    default: break;
  }
  return 0;
}

// The default procedure stores the text first. The selection and scroll offsets are then reset, as
// they were indexes and pixels of the old text, before anything measures or paints the new one.
// EN_UPDATE goes out before the repaint is asked for and EN_CHANGE at the end.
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
  // Keeps characters and arrows from being taken by a dialog's own navigation, and tells the
  // dialog that the field understands EM_SETSEL, so it can select the text when the user tabs in.
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  DWORD style = Style(hwnd);
  // Without this, Enter in a dialog would press the default button instead of breaking the line.
  if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

// WM_SETFOCUS and WM_KILLFOCUS.
LRESULT OnFocusChanged(HWND hwnd, EditState& s, UINT message, WPARAM, LPARAM) {
  s.focused = message == WM_SETFOCUS;
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

// Starts a selection: the caret goes to the character nearest the pointer and the anchor follows
// it, unless Shift is down, when the anchor stays and the selection is extended. OnMouseMove then
// moves only the caret.
LRESULT OnLeftButtonDown(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // SetFocus sends WM_SETFOCUS before it returns, so OnFocusChanged has already run on this same
  // state when the caret is placed.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  s.caret = IndexFromPoint(hwnd, s, PointOf(lParam));
  if (!(wParam & MK_SHIFT)) s.anchor = s.caret;
  // Ends the run of typing, so the next keystroke starts an undo step of its own.
  s.typing = false;
  s.dragging = true;
  // With the capture, moves and the button's release still arrive when the pointer leaves the
  // window.
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.dragging && GetCapture() == hwnd) {
    size_t caret = IndexFromPoint(hwnd, s, PointOf(lParam));
    // Moves within the same character change nothing and cost no repaint.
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
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this procedure while
    // the handler is still running.
    s.dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  return 0;
}

// Another window can take the capture in the middle of a drag, and then no button release comes
// here; this ends the drag in its place.
LRESULT OnCaptureChanged(HWND, EditState& s, UINT, WPARAM, LPARAM) {
  s.dragging = false;
  return 0;
}

// A double click selects the word under the pointer.
LRESULT OnSelectWord(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM lParam) {
  std::u16string text = TextOf(hwnd);
  size_t at = IndexFromPoint(hwnd, s, PointOf(lParam));
  // Both ends start at the pointer and grow outwards over word characters. In "one two" with index
  // 5, from stops at 4 and to at 7, which selects "two". Between two characters that belong to no
  // word the selection is empty.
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
    // One notch is a delta of 120 and gives -3, three lines up. Multiplying before dividing lets a
    // finer wheel's delta of 40 still move one line.
    ScrollLines(hwnd, s, -3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
    return 0;
  }
  // A single-line field has nothing to scroll; the default procedure passes the wheel on to the
  // parent.
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT OnChar(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  if (Style(hwnd) & ES_READONLY) return 0;
  char16_t ch = static_cast<char16_t>(wParam);
  // Ctrl with a letter also arrives here as a control character, Ctrl+C as 3. OnKeyDown has
  // already acted on the shortcuts, so these are dropped; Enter and backspace go through.
  if (GetKeyState(VK_CONTROL) < 0 && ch < 0x20 && ch != u'\r' && ch != 0x08) return 0;  // shortcuts
  if (ch == 0x08) {  // backspace
    // With no selection, the character before the caret is selected first, so that Replace has one
    // way to delete. An existing selection is deleted as it is.
    if (s.anchor == s.caret && s.caret > 0) {
      std::u16string text = TextOf(hwnd);
      Clamp(s, text.size());
      s.anchor = s.caret - 1;
      // A CR LF pair goes as one character. In "ab\r\n" with the caret at 4, the anchor moves to
      // 3, finds the line feed, and steps back to 2.
      if (s.anchor > 0 && text[s.anchor] == u'\n' && text[s.anchor - 1] == u'\r') --s.anchor;
    }
    Replace(hwnd, s, u"");
  } else if (ch == u'\r') {
    // Enter arrives as a lone CR but is stored as CR LF, the pair that backspace and Delete remove
    // together. A single-line field ignores it.
    if (Multi(hwnd)) Replace(hwnd, s, u"\r\n", true);
  } else if (Typable(hwnd, ch)) {
    DWORD style = Style(hwnd);
    if (style & ES_UPPERCASE) ch = CharToUpper16(ch);
    if (style & ES_LOWERCASE) ch = CharToLower16(ch);
    Replace(hwnd, s, std::u16string(1, ch), true);
  }
  return 0;
}

// Shortcuts are sent through EditProc as messages, so a key and a program's message meet the same
// checks in the same handler. Keys not handled in the switch go to MoveCaret.
LRESULT OnKeyDown(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  bool readOnly = (Style(hwnd) & ES_READONLY) != 0;
  switch (wParam) {
    case VK_DELETE:
      // OnCut makes its own read-only check. The plain deletion below calls Replace directly, so
      // it is checked here.
      if (shift) return EditProc(hwnd, WM_CUT, 0, 0);
      if (readOnly) return 0;
      if (s.anchor == s.caret) {
        std::u16string text = TextOf(hwnd);
        Clamp(s, text.size());
        // Selects the character after the caret, or both halves of a CR LF: in "a\r\nb" with the
        // caret at 1 the anchor becomes 3. At the end of the text the selection stays empty.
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
      // From 0 to -1 is the whole text: OnSetSel reads -1 as the end, and the caret lands there.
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
  // With Shift down the anchor stays behind and the selection stretches to the new caret.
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
  // A read-only or password field refuses the whole cut, so the text is neither copied nor
  // removed.
  if (!(Style(hwnd) & (ES_READONLY | ES_PASSWORD)) && s.anchor != s.caret) {
    // Copy must come first, as Replace removes the selection it reads.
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
  // The typing run ends too; otherwise the next keystroke would join a run whose undo record has
  // just been dropped.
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
  // The stored indexes are brought within the present text before they are reported.
  Clamp(s, length);
  DWORD from = static_cast<DWORD>(SelStart(s));
  DWORD to = static_cast<DWORD>(SelEnd(s));
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
  // The result has only 16 bits for each end, so a selection from 10 to 70000 returns 10 and
  // 65535. The caller's DWORDs above get the full values.
  return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
}

LRESULT OnSetSel(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM lParam) {
  size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
  // Narrowing to int first makes -1 come out negative even when the caller passed it as a 32-bit
  // unsigned value, 0xFFFFFFFF.
  auto start = static_cast<LONG_PTR>(static_cast<int>(wParam));
  auto end = static_cast<LONG_PTR>(static_cast<int>(lParam));
  // -1 as the start removes the selection; -1 as the end means the end of the text.
  if (start < 0) {
    s.anchor = s.caret;
  } else {
    // The order given is kept: 5 and 2 put the anchor at 5 and the caret at 2. SelStart and SelEnd
    // sort them where order matters. Values beyond the text are cut to its length.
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
    // wParam says whether the change may be undone. The flag is cleared after Replace, so that it
    // also covers the change just made.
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
  // -1 asks for the line where the selection starts.
  if (static_cast<int>(wParam) < 0) index = SelStart(s);
  return static_cast<LRESULT>(LineOf(Lines(hwnd, text), std::min(index, text.size())));
}

LRESULT OnLineIndex(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  std::u16string text = TextOf(hwnd);
  std::vector<size_t> starts = Lines(hwnd, text);
  size_t line = static_cast<int>(wParam) < 0 ? LineOf(starts, std::min(s.caret, text.size())) : static_cast<size_t>(wParam);
  return line < starts.size() ? static_cast<LRESULT>(starts[line]) : -1;
}

// wParam is the index of a character on the line, not a line number.
LRESULT OnLineLength(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  std::u16string text = TextOf(hwnd);
  std::vector<size_t> starts = Lines(hwnd, text);
  if (static_cast<int>(wParam) < 0) {
    // The characters left unselected on the lines the selection touches.
    Clamp(s, text.size());
    size_t first = LineOf(starts, SelStart(s)), last = LineOf(starts, SelEnd(s));
    // For "hello\r\nworld" with 2 to 9 selected, the lines start at 0 and 7: 2 characters stand
    // before the selection and 12 - 9 = 3 after it, so the result is 5.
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
  // Must be read before the copy, which overwrites this word with the line's first character.
  size_t room = static_cast<WORD>(buffer[0]);
  // A line of 10 characters with room for 4 is cut, and 4 is returned; the caller relies on this
  // count, as nothing marks the end.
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
    // wParam counts characters, each taken as wide as an "x". With an "x" of 7 pixels, 3 adds 21
    // pixels; from an offset of 10, -2 would give -4 and is held at 0.
    s.scrollX = std::max(0, s.scrollX + static_cast<int>(wParam) * measure.Width(u"x", 1));
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return TRUE;
}

LRESULT OnScroll(HWND hwnd, EditState& s, UINT, WPARAM wParam, LPARAM) {
  if (!Multi(hwnd)) return FALSE;
  MeasureDc measure(hwnd);
  int page = VisibleLines(hwnd, measure.LineHeight());
  // Scroll codes other than these four move nothing.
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
  // Each half is a signed 16-bit coordinate. A character scrolled out to the left can have x =
  // -12, stored as 0xFFF4, so the caller must read the halves as signed.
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
  // SetWindowLongW replaces the whole style, so the other bits are carried over. A zero character
  // takes ES_PASSWORD off.
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetPasswordChar(HWND hwnd, EditState& s, UINT, WPARAM, LPARAM) {
  // The state holds a character even for an ordinary field, so the style decides whether there is
  // one to report.
  return (Style(hwnd) & ES_PASSWORD) ? s.passwordChar : 0;
}

LRESULT OnLimitText(HWND, EditState& s, UINT, WPARAM wParam, LPARAM) {
  // Zero lifts the limit to the largest value used here. The limit is only stored, so text already
  // longer is not cut.
  s.limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
  return 0;
}

LRESULT OnGetLimitText(HWND, EditState& s, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(s.limit); }

LRESULT OnSetReadOnly(HWND hwnd, EditState&, UINT, WPARAM wParam, LPARAM) {
  DWORD style = Style(hwnd);
  // The style bit is the only record of being read-only. The editing handlers read it afresh for
  // each message, so a change counts from the next one.
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// All handlers share one signature, so messages that differ little can share a handler, which
// tells them apart by its message argument where it must. A new message needs a handler and a row
// here.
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
}  // namespace edit

// This procedure is entered again while a handler runs: OnKeyDown calls it directly, and SetFocus
// and ReleaseCapture send messages to it. A handler must therefore expect the state to change
// across such calls.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<edit::EditState>(hwnd, message, edit::kStateProperty)) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The state lives from WM_NCCREATE to WM_NCDESTROY: whatever comes outside them is the
  // default procedure's.
  edit::EditState* s = edit::StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  return edit::kEditMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
