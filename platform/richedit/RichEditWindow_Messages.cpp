// The "RICHEDIT50W" window procedure: a table from each message, or small family of messages,
// to its handler. The window's state lives from WM_NCCREATE to WM_NCDESTROY.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/imm/Imm.h"
#include "platform/richedit/RichEditWindow.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Window.h"

namespace richedit {

namespace {

// The key of the window property that holds the state pointer. Proc sets it at WM_NCCREATE and
// OnNcDestroy removes it.
constexpr char16_t kStateProperty[] = u"QvRichEditState";

// Does no checking: a null lParam comes out as a null pointer, so a handler that dereferences the
// result itself has to test it first.
template <class T>
T* Ptr(LPARAM lParam) {
  return reinterpret_cast<T*>(lParam);
}

}  // namespace

// Null for a window that carries no state, such as one that has not yet had WM_NCCREATE.
Window* WindowOf(HWND hwnd) { return static_cast<Window*>(GetPropW(hwnd, kStateProperty)); }

namespace {

// The window whose state this thread looked up last, and that state: a control gets its
// messages in runs (colouring sends one for every tag and run of a page), and looking the
// property up locks the window system each time. Threads: each thread its own; a window's
// messages are handled on its own thread, which takes the window's state there when it is made
// and forgets it when it goes.
thread_local HWND t_lastWindow = nullptr;
// Means something only together with t_lastWindow; the two are set and cleared as a pair.
thread_local Window* t_lastState = nullptr;

// Answers from the cached pair when the window is the one asked for last, otherwise from the
// property. A failed lookup is not cached, so the earlier window's pair stays usable and a window
// still without state is looked up again next time.
Window* StateOf(HWND hwnd) {
  // The test of hwnd keeps a null handle from matching the cache while that is still empty.
  if (hwnd && hwnd == t_lastWindow) return t_lastState;
  Window* state = WindowOf(hwnd);
  if (state) {
    t_lastWindow = hwnd;
    t_lastState = state;
  }
  return state;
}

// The end of the state's life: `w` must not be touched after the delete, so the default procedure
// gets only the handle and the message's own arguments.
LRESULT OnNcDestroy(HWND hwnd, Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows can give the same handle value to a later window, and StateOf would then answer with
  // the freed state if the pair were left in place.
  if (t_lastWindow == hwnd) {
    t_lastWindow = nullptr;
    t_lastState = nullptr;
  }
  delete &w;
  RemovePropW(hwnd, kStateProperty);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT OnCreate(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  // The window's name becomes the first text, written straight into `text` and so without
  // EN_CHANGE. A name that is a resource ordinal is a number in a pointer's clothing and must not
  // be read as a string.
  if (auto* cs = Ptr<CREATESTRUCTW>(lParam); cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
    w.text.Replace(0, 0, cs->lpszName, w.text.DefaultFormat());
  w.UpdateScrollBar();  // the bar takes its room before the text is first laid out
  return 0;
}

// Only the scroll code in the low word goes on; the thumb position in the high word is dropped.
LRESULT OnVScroll(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  w.VScroll(LOWORD(wParam));
  return 0;
}

LRESULT OnSize(HWND, Window& w, UINT, WPARAM, LPARAM) {
  // The order matters: ScrollTo clamps against the text's layout, so the text is wrapped at the
  // new width first. Handing scrollY back to it pulls in a position that the new size no longer
  // allows, without reporting it as the user's scrolling.
  w.UpdateLayout();
  w.ScrollTo(w.scrollY, false);
  w.Invalidate();
  return 0;
}

LRESULT OnPaint(HWND, Window& w, UINT, WPARAM, LPARAM) { return Paint(w); }

// Nonzero tells Windows that the background is dealt with, so nothing is erased before WM_PAINT
// and Paint has to cover the background itself.
LRESULT OnEraseBackground(HWND, Window&, UINT, WPARAM, LPARAM) { return 1; }

LRESULT OnSetRedraw(HWND hwnd, Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  // The default procedure goes first: while it has redrawing off, Windows records no invalid area,
  // and the Invalidate below would be lost.
  DefWindowProcW(hwnd, message, wParam, lParam);
  w.frozen = wParam == 0;
  if (wParam) {
    w.Invalidate();
    w.PlaceCaret();
  }
  return 0;
}

LRESULT OnSetFont(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  SetFontAsDefault(w, reinterpret_cast<HFONT>(wParam));
  return 0;
}

// Inside a dialog this brings the arrows, Tab, Enter and Escape to the control instead of letting
// them move the focus or press a button. DLGC_HASSETSEL tells the dialog that the control
// understands EM_SETSEL.
LRESULT OnGetDlgCode(HWND, Window&, UINT, WPARAM, LPARAM) {
  return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

// A thread's windows share one system caret, so it is made when the focus arrives and destroyed
// when it leaves. It takes the height of the line it stands on and starts hidden, hence ShowCaret.
LRESULT OnSetFocus(HWND hwnd, Window& w, UINT, WPARAM, LPARAM) {
  w.focused = true;
  int height = 0;
  POINT p = w.PosFromChar(w.caret, &height);
  CreateCaret(hwnd, nullptr, 1, height);
  SetCaretPos(p.x, p.y);
  ShowCaret(hwnd);
  w.Invalidate();
  return 0;
}

LRESULT OnKillFocus(HWND, Window& w, UINT, WPARAM, LPARAM) {
  w.focused = false;
  DestroyCaret();
  w.Invalidate();
  return 0;
}

// ---- the text as a whole ----

LRESULT OnSetText(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  // A null pointer means empty text; building the view from it directly would read through null.
  w.SetAll(lParam ? std::u16string_view(Ptr<const char16_t>(lParam)) : std::u16string_view());
  return TRUE;
}

LRESULT OnGetTextLength(HWND, Window& w, UINT, WPARAM, LPARAM) {
  // The text keeps each break as one CR, while WM_GETTEXT gives CR LF, so every paragraph but the
  // last adds one. "a\rb" has length 3 and two paragraphs: 3 + 2 - 1 = 4, the length of "a\r\nb".
  return w.text.Length() + static_cast<LONG>(w.text.ParagraphCount()) - 1;
}

// Without GTL_USECRLF a break counts as one character, which matches the positions used by the
// selection messages: "a\rb" answers 3, and 4 with the flag. A count in bytes is refused with an
// error code in place of a length.
LRESULT OnGetTextLengthEx(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  const auto* how = Ptr<const GETTEXTLENGTHEX>(static_cast<LPARAM>(wParam));
  const DWORD flags = how ? how->flags : GTL_DEFAULT;
  if (flags & GTL_NUMBYTES) return E_INVALIDARG;
  return (flags & GTL_USECRLF) ? OnGetTextLength(nullptr, w, 0, 0, 0) : w.text.Length();
}

LRESULT OnGetText(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  // A room of 0 has to leave here, or wParam - 1 below would wrap round to a huge count.
  if (!lParam || wParam == 0) return 0;
  std::u16string all = WithCrLf(w.text);
  // wParam counts the terminating zero too. With room for 4, "abcde" gives "abc" and the zero, and
  // the answer is 3.
  size_t n = std::min<size_t>(all.size(), wParam - 1);
  std::memcpy(Ptr<char16_t>(lParam), all.data(), n * sizeof(char16_t));
  Ptr<char16_t>(lParam)[n] = 0;
  return static_cast<LRESULT>(n);
}

// ---- typing and the input method ----

LRESULT OnChar(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  if (w.ReadOnly()) return 0;
  if (wParam == 0x08) {  // backspace
    // With nothing selected, the selection is stretched back over one character for
    // ReplaceSelection to remove: a caret at 5 puts the anchor at 4 and [4, 5) goes.
    if (w.anchor == w.caret && w.caret > 0) w.anchor = w.caret - 1;
    w.ReplaceSelection(u"");
  } else if (wParam >= 0x20 || wParam == u'\t' || wParam == u'\r') {
    // Enter arrives as CR, which is the text's own break. The remaining codes below 0x20 are
    // dropped, so Ctrl+C, which arrives as 3, types nothing.
    char16_t c = static_cast<char16_t>(wParam);
    w.ReplaceSelection(std::u16string_view(&c, 1));
  }
  return 0;
}

// WM_IME_STARTCOMPOSITION and WM_IME_COMPOSITION: the composition shows where the text would
// go, at the control's own caret ...
LRESULT OnPlaceComposition(HWND hwnd, Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  int height = 0;
  const POINT p = w.PosFromChar(w.caret, &height);
  // Null when the window has no input context; one that was obtained must be released again, as
  // below.
  if (HIMC context = ImmGetContext(hwnd)) {
    COMPOSITIONFORM form{CFS_POINT, p, {0, 0, 0, 0}};
    ImmSetCompositionWindow(context, &form);
    // ... in the face and size of what is typed there, so it looks like what it becomes.
    const RichCharFormat& typed = w.text.Format(w.text.InsertionFormat(w.caret));
    LOGFONTW font{};
    // A negative height asks for the size of the characters rather than of the line cell. The
    // floor of 1 avoids 0, which would let Windows choose a default size.
    font.lfHeight = -std::max(1, w.measure->FromTwips(typed.height));
    font.lfWeight = typed.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = typed.italic ? 1 : 0;
    // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the terminator.
    std::copy_n(typed.face.begin(), std::min<size_t>(typed.face.size(), LF_FACESIZE - 1), font.lfFaceName);
    ImmSetCompositionFontW(context, &font);
    ImmReleaseContext(hwnd, context);
  }
  // The default procedure still has to see the message: it runs the composition and turns the
  // finished text into the WM_IME_CHAR messages that OnImeChar takes.
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A committed character of the input method, inserted by the control itself.
LRESULT OnImeChar(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  // The message ends here on purpose: the default procedure would make a WM_CHAR of it, and OnChar
  // would insert the character a second time.
  if (!w.ReadOnly()) {
    char16_t c = static_cast<char16_t>(wParam);
    w.ReplaceSelection(std::u16string_view(&c, 1));
  }
  return 0;
}

// Handles the keys that make no character, Delete among them; Backspace, Tab and Enter reach
// OnChar as WM_CHAR.
LRESULT OnKeyDown(HWND, Window& w, UINT, WPARAM wParam, LPARAM) { return KeyDown(w, wParam); }

// The buttons, moves, the wheel and the loss of the capture.
LRESULT OnMouse(HWND, Window& w, UINT message, WPARAM wParam, LPARAM lParam) { return Mouse(w, message, wParam, lParam); }

// ---- the clipboard ----

LRESULT OnCopy(HWND, Window& w, UINT, WPARAM, LPARAM) { return CopySelection(w); }

// A read-only control still copies and merely skips the removal. The test for an empty selection
// avoids an EN_CHANGE when nothing would be removed.
LRESULT OnCut(HWND, Window& w, UINT, WPARAM, LPARAM) {
  CopySelection(w);
  if (!w.ReadOnly() && w.anchor != w.caret) w.ReplaceSelection(u"");
  return 0;
}

LRESULT OnClear(HWND, Window& w, UINT, WPARAM, LPARAM) {
  if (!w.ReadOnly() && w.anchor != w.caret) w.ReplaceSelection(u"");
  return 0;
}

// ---- the selection ----

LRESULT OnGetSel(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  // Both pointers are optional, and the ends come in ascending order whichever way the selection
  // was made.
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w.SelMin());
  if (lParam) *Ptr<DWORD>(lParam) = static_cast<DWORD>(w.SelMax());
  // The packed answer has 16 bits for each end, so larger values are capped: a selection from
  // 70000 to 70010 returns 0xFFFF twice, while the pointers above receive the real numbers.
  return MAKELRESULT(std::min<LONG>(w.SelMin(), 0xFFFF), std::min<LONG>(w.SelMax(), 0xFFFF));
}

// EM_SETSEL (the ends in wParam and lParam) and EM_EXSETSEL (a CHARRANGE).
LRESULT OnSetSel(HWND, Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  LONG from, to;
  if (message == EM_SETSEL) {
    // Going through int keeps the low 32 bits with their sign, so -1 stays -1 whether or not the
    // sender extended it to 64 bits.
    from = static_cast<LONG>(static_cast<int>(wParam));
    to = static_cast<LONG>(static_cast<int>(lParam));
  } else {
    if (!lParam) return 0;
    from = Ptr<CHARRANGE>(lParam)->cpMin;
    to = Ptr<CHARRANGE>(lParam)->cpMax;
  }
  ReadSelectionEnds(w, from, to);
  // The next up or down key must start from the new caret's column, not from the one kept before.
  w.preferredX = -1;
  w.Select(from, to, true);
  // Read after Select, so it is the end as clamped to the text, not the one asked for.
  return w.SelMax();
}

LRESULT OnExGetSel(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *Ptr<CHARRANGE>(lParam) = CHARRANGE{w.SelMin(), w.SelMax()};
  return 0;
}

LRESULT OnGetTextRange(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  auto* tr = Ptr<TEXTRANGEW>(lParam);
  if (!tr || !tr->lpstrText) return 0;
  // A negative cpMax stands for the end of the text. The structure carries no buffer size: the
  // caller must have room for the range and a terminating zero.
  LONG to = tr->chrg.cpMax < 0 ? w.text.Length() : tr->chrg.cpMax;
  // Written straight into the caller's room: colouring reads a tag or a run this way for
  // every job.
  const LONG n = w.text.CopyText(tr->chrg.cpMin, to, tr->lpstrText);
  tr->lpstrText[n] = 0;
  return static_cast<LRESULT>(n);
}

// A null lParam asks for the length alone. Otherwise the caller's buffer must hold the selection
// plus a zero. Breaks stay a single CR here, unlike in WM_GETTEXT.
LRESULT OnGetSelText(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  std::u16string s = w.text.Text(w.SelMin(), w.SelMax());
  if (lParam) {
    std::memcpy(Ptr<char16_t>(lParam), s.data(), s.size() * sizeof(char16_t));
    Ptr<char16_t>(lParam)[s.size()] = 0;
  }
  return static_cast<LRESULT>(s.size());
}

LRESULT OnSelectionType(HWND, Window& w, UINT, WPARAM, LPARAM) {
  // From 3 to 3 is SEL_EMPTY, 3 to 4 is SEL_TEXT, and 3 to 5 adds SEL_MULTICHAR.
  return w.anchor == w.caret ? SEL_EMPTY : (w.SelMax() - w.SelMin() > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT);
}

// Null removes the selection. ReadOnly is not asked here, unlike in the handlers for typing, cut
// and clear.
LRESULT OnReplaceSel(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  w.ReplaceSelection(lParam ? std::u16string_view(Ptr<const char16_t>(lParam)) : std::u16string_view());
  return 0;
}

// ---- formats ----

LRESULT OnSetCharFormat(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return SetCharFormat(w, wParam, Ptr<const CHARFORMAT2W>(lParam));
}

LRESULT OnGetCharFormat(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return GetCharFormat(w, wParam, Ptr<CHARFORMAT2W>(lParam));
}

// wParam is the number of steps in the array at lParam.
LRESULT OnSetRangeFormats(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return SetRangeFormats(w, static_cast<size_t>(wParam), Ptr<const RICHFORMATSTEP>(lParam));
}

LRESULT OnSetRangeFormatsAtCaret(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  return SetRangeFormatsAtCaret(w, Ptr<const RICHFORMATSATCARET>(lParam));
}

LRESULT OnWriteSteps(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return WriteSteps(w, static_cast<size_t>(wParam), Ptr<const RICHWRITESTEP>(lParam));
}

LRESULT OnReserveParagraphs(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  w.text.ReserveParagraphs(static_cast<size_t>(wParam));
  return TRUE;
}

LRESULT OnSetParaFormat(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  return SetParaFormat(w, Ptr<const PARAFORMAT2>(lParam));
}

LRESULT OnGetParaFormat(HWND, Window& w, UINT, WPARAM, LPARAM lParam) { return GetParaFormat(w, Ptr<PARAFORMAT2>(lParam)); }

// ---- positions and lines ----

LRESULT OnPosFromChar(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  auto* point = reinterpret_cast<POINTL*>(wParam);
  LONG cp = static_cast<LONG>(lParam);
  // A position equal to the length is valid, since the caret can stand after the last character.
  // Anything beyond leaves the caller's point as it was.
  if (!point || cp < 0 || cp > w.text.Length()) return 0;
  POINT p = w.PosFromChar(cp);
  point->x = p.x;
  point->y = p.y;
  return 0;
}

LRESULT OnCharFromPos(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  auto* point = Ptr<POINTL>(lParam);
  if (!point) return 0;
  return w.CharFromPos(POINT{point->x, point->y});
}

// EM_LINEFROMCHAR (the position in wParam) and EM_EXLINEFROMCHAR (in lParam).
LRESULT OnLineFromChar(HWND, Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast to int comes first so that a -1 is still negative on 64-bit; a negative position
  // means the start of the selection.
  LONG cp = static_cast<LONG>(message == EM_LINEFROMCHAR ? static_cast<int>(wParam) : static_cast<int>(lParam));
  if (cp < 0) cp = w.SelMin();
  return w.LineFromChar(cp);
}

LRESULT OnLineIndex(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  // A negative line asks for the line the caret is on.
  LONG line = static_cast<LONG>(static_cast<int>(wParam));
  return w.LineIndex(line < 0 ? w.LineFromChar(w.caret) : line);
}

// wParam is a character position, not a line number; the answer is the length of the line that
// contains it.
LRESULT OnLineLength(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  LONG cp = static_cast<LONG>(static_cast<int>(wParam));
  if (cp < 0) cp = w.SelMin();
  LONG line = w.LineFromChar(cp);
  LONG start = w.LineIndex(line);
  LONG next = w.LineIndex(line + 1);
  // For "ab\rcd" unwrapped and position 1, the next line starts at 3, and dropping the CR at 2
  // gives a length of 2. On the last line there is no next start, so the text's length 5 ends it:
  // 5 - 3 = 2. A line ended by wrapping has no CR to drop.
  LONG end = next < 0 ? w.text.Length() : next;
  // The break ending a paragraph is not part of the line's length.
  if (next >= 0 && end > start && w.text.Text(end - 1, end) == u"\r") --end;
  return end - start;
}

LRESULT OnGetLineCount(HWND, Window& w, UINT, WPARAM, LPARAM) { return w.text.LineCount(); }

// ---- scrolling ----

LRESULT OnGetFirstVisibleLine(HWND, Window& w, UINT, WPARAM, LPARAM) { return w.FirstVisibleLine(); }

LRESULT OnLineScroll(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  w.ScrollTo(w.LineTop(w.FirstVisibleLine() + static_cast<LONG>(lParam)), false);
  return TRUE;
}

LRESULT OnScrollCaret(HWND, Window& w, UINT, WPARAM, LPARAM) {
  w.ScrollCaretIntoView();
  return 0;
}

// In pixels; x is reported as 0 because only a vertical position is kept.
LRESULT OnGetScrollPos(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *Ptr<POINT>(lParam) = POINT{0, w.scrollY};
  return 1;
}

LRESULT OnSetScrollPos(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  if (lParam) w.ScrollTo(Ptr<POINT>(lParam)->y, false);
  return 1;
}

// ---- notifications and options ----

LRESULT OnSetEventMask(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  // The old mask is returned so that a sender can silence the notifications for a while and then
  // put them back.
  DWORD old = w.eventMask;
  w.eventMask = static_cast<DWORD>(lParam);
  return old;
}

LRESULT OnGetEventMask(HWND, Window& w, UINT, WPARAM, LPARAM) { return w.eventMask; }

LRESULT OnSetOptions(HWND hwnd, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  DWORD value = static_cast<DWORD>(lParam);
  switch (wParam) {
    case ECOOP_SET: w.options = value; break;
    case ECOOP_OR: w.options |= value; break;
    case ECOOP_AND: w.options &= value; break;
    case ECOOP_XOR: w.options ^= value; break;
    default: break;
  }
  // The read-only state is held both in the options and in the window style, and the two must
  // agree, so the style bit is rewritten from the options after each operation. OnSetReadOnly
  // keeps the same pair in step.
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  style = (w.options & ECO_READONLY) ? (style | ES_READONLY) : (style & ~ES_READONLY);
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
  w.Invalidate();
  return w.options;
}

LRESULT OnGetOptions(HWND, Window& w, UINT, WPARAM, LPARAM) { return w.options; }

LRESULT OnSetReadOnly(HWND hwnd, Window& w, UINT, WPARAM wParam, LPARAM) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
  w.options = wParam ? (w.options | ECO_READONLY) : (w.options & ~ECO_READONLY);
  return TRUE;
}

LRESULT OnHideSelection(HWND, Window& w, UINT, WPARAM wParam, LPARAM) {
  w.hideSelection = wParam != 0;
  w.Invalidate();
  return 0;
}

LRESULT OnSetBkgndColor(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  // The answer is the colour that was in effect, so while the system colour is in use it is looked
  // up rather than taken from `background`.
  COLORREF old = w.systemBackground ? GetSysColor(COLOR_WINDOW) : w.background;
  w.systemBackground = wParam != 0;
  w.background = static_cast<COLORREF>(lParam);
  w.Invalidate();
  return static_cast<LRESULT>(old);
}

LRESULT OnSetOleCallback(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  auto* callback = Ptr<IRichEditOleCallback>(lParam);
  // The new reference is taken before the old one is released: if both are the same object,
  // releasing first could destroy it. A null pointer just drops the callback.
  if (callback) callback->AddRef();
  if (w.callback) w.callback->Release();
  w.callback = callback;
  return TRUE;
}

// The text has no limit of its own.
LRESULT OnExLimitText(HWND, Window&, UINT, WPARAM, LPARAM) { return 0; }

// The device in wParam is only compared with null and not kept. Without one, lParam 1 stores -1, 0
// stores 0, and 9000 stores 9000 twips, which is 6.25 inches.
LRESULT OnSetTargetDevice(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  // A width of 1 without a device stops wrapping; 0 wraps at the window; others wrap at the
  // given line width in twips.
  w.targetWidth = (!wParam && lParam == 1) ? -1 : static_cast<LONG>(lParam);
  w.UpdateLayout();
  w.Invalidate();
  return TRUE;
}

// ---- streams and printing ----

LRESULT OnStreamOut(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return StreamOut(w, wParam, Ptr<EDITSTREAM>(lParam));
}

// lParam is the address of the sender's own unique_ptr, so the message makes sense only within one
// process.
LRESULT OnCopyContent(HWND, Window& w, UINT, WPARAM, LPARAM lParam) {
  return CopyContent(w, Ptr<std::unique_ptr<CRichText>>(lParam));
}

LRESULT OnStreamIn(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return StreamIn(w, wParam, Ptr<EDITSTREAM>(lParam));
}

LRESULT OnFormatRange(HWND, Window& w, UINT, WPARAM wParam, LPARAM lParam) {
  return FormatRange(w, static_cast<BOOL>(wParam), Ptr<const FORMATRANGE>(lParam));
}

// A new message needs a handler with the common signature and a row here. Messages that differ
// only in where their arguments sit share a handler, which tells them apart by `message`.
// WM_NCCREATE has no row because Proc must deal with it before there is a Window to pass.
constexpr auto kRichEditMessages = controls::MakeMessageTable<Window>({
    {WM_NCDESTROY, OnNcDestroy},
    {WM_CREATE, OnCreate},
    {WM_VSCROLL, OnVScroll},
    {WM_SIZE, OnSize},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETREDRAW, OnSetRedraw},
    {WM_SETFONT, OnSetFont},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},

    {WM_SETTEXT, OnSetText},
    {WM_GETTEXTLENGTH, OnGetTextLength},
    {EM_GETTEXTLENGTHEX, OnGetTextLengthEx},
    {WM_GETTEXT, OnGetText},

    {WM_CHAR, OnChar},
    {WM_IME_STARTCOMPOSITION, OnPlaceComposition},
    {WM_IME_COMPOSITION, OnPlaceComposition},
    {WM_IME_CHAR, OnImeChar},
    {WM_KEYDOWN, OnKeyDown},
    {WM_LBUTTONDOWN, OnMouse},
    {WM_LBUTTONUP, OnMouse},
    {WM_LBUTTONDBLCLK, OnMouse},
    {WM_MOUSEMOVE, OnMouse},
    {WM_MOUSEWHEEL, OnMouse},
    {WM_CAPTURECHANGED, OnMouse},

    {WM_COPY, OnCopy},
    {WM_CUT, OnCut},
    {WM_CLEAR, OnClear},

    {EM_GETSEL, OnGetSel},
    {EM_SETSEL, OnSetSel},
    {EM_EXSETSEL, OnSetSel},
    {EM_EXGETSEL, OnExGetSel},
    {EM_GETTEXTRANGE, OnGetTextRange},
    {EM_GETSELTEXT, OnGetSelText},
    {EM_SELECTIONTYPE, OnSelectionType},
    {EM_REPLACESEL, OnReplaceSel},

    {EM_SETCHARFORMAT, OnSetCharFormat},
    {EM_GETCHARFORMAT, OnGetCharFormat},
    {EM_SETRANGEFORMATS, OnSetRangeFormats},
    {EM_SETRANGEFORMATSATCARET, OnSetRangeFormatsAtCaret},
    {EM_WRITESTEPS, OnWriteSteps},
    {EM_RESERVEPARAGRAPHS, OnReserveParagraphs},
    {EM_SETPARAFORMAT, OnSetParaFormat},
    {EM_GETPARAFORMAT, OnGetParaFormat},

    {EM_POSFROMCHAR, OnPosFromChar},
    {EM_CHARFROMPOS, OnCharFromPos},
    {EM_LINEFROMCHAR, OnLineFromChar},
    {EM_EXLINEFROMCHAR, OnLineFromChar},
    {EM_LINEINDEX, OnLineIndex},
    {EM_LINELENGTH, OnLineLength},
    {EM_GETLINECOUNT, OnGetLineCount},

    {EM_GETFIRSTVISIBLELINE, OnGetFirstVisibleLine},
    {EM_LINESCROLL, OnLineScroll},
    {EM_SCROLLCARET, OnScrollCaret},
    {EM_GETSCROLLPOS, OnGetScrollPos},
    {EM_SETSCROLLPOS, OnSetScrollPos},

    {EM_SETEVENTMASK, OnSetEventMask},
    {EM_GETEVENTMASK, OnGetEventMask},
    {EM_SETOPTIONS, OnSetOptions},
    {EM_GETOPTIONS, OnGetOptions},
    {EM_SETREADONLY, OnSetReadOnly},
    {EM_HIDESELECTION, OnHideSelection},
    {EM_SETBKGNDCOLOR, OnSetBkgndColor},
    {EM_SETOLECALLBACK, OnSetOleCallback},
    {EM_EXLIMITTEXT, OnExLimitText},
    {EM_SETTARGETDEVICE, OnSetTargetDevice},

    {EM_STREAMOUT, OnStreamOut},
    {EM_COPYCONTENT, OnCopyContent},
    {EM_STREAMIN, OnStreamIn},
    {EM_FORMATRANGE, OnFormatRange},
});

}  // namespace

// Every message passes through here: find the state, offer the message to the parent through
// Filtered, then dispatch it by the table.
LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = StateOf(hwnd);
  if (message == WM_NCCREATE) {
    // Filling the cache along with the property lets the messages that follow creation find the
    // state at once. This branch returns by itself because `w` was looked up before the state
    // existed and is still null.
    t_lastState = new Window(hwnd);
    t_lastWindow = hwnd;
    SetPropW(hwnd, kStateProperty, t_lastState);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // Windows may send messages such as WM_GETMINMAXINFO before WM_NCCREATE, when there is no state
  // to hand to a handler.
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Comes before the dispatch, so a key or mouse message that the parent eats reaches neither its
  // handler nor the default procedure.
  if (w->Filtered(message, wParam, lParam)) return 0;
  return kRichEditMessages.Dispatch(hwnd, *w, message, wParam, lParam);
}

}  // namespace richedit
