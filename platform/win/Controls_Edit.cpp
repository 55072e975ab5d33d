// The "Edit" class: a field of text with a selection, typed into and changed by messages.
#include <algorithm>
#include <memory>

#include "platform/base/CharClass.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

constexpr char16_t kStateProperty[] = u"QvEditState";

struct EditState {
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t caret = 0;
  size_t limit = 30000;
  bool focused = false;
};

EditState* StateOf(HWND hwnd) { return static_cast<EditState*>(GetPropW(hwnd, kStateProperty)); }

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

void Clamp(EditState& s, size_t length) {
  s.anchor = std::min(s.anchor, length);
  s.caret = std::min(s.caret, length);
}

// Replaces the selection with `insert` (cut to the limit) and tells the parent.
void Replace(HWND hwnd, EditState& s, std::u16string insert) {
  std::u16string text = TextOf(hwnd);
  Clamp(s, text.size());
  size_t from = std::min(s.anchor, s.caret), to = std::max(s.anchor, s.caret);
  size_t room = s.limit > text.size() - (to - from) ? s.limit - (text.size() - (to - from)) : 0;
  bool cut = insert.size() > room;
  if (cut) insert.resize(room);
  if (insert.empty() && from == to) {
    if (cut) Notify(hwnd, EN_MAXTEXT);
    return;
  }
  text.replace(from, to - from, insert);
  s.anchor = s.caret = from + insert.size();
  DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, EN_CHANGE);
  if (cut) Notify(hwnd, EN_MAXTEXT);
}

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  const DWORD style = paint.style;
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool readOnly = (style & ES_READONLY) != 0;
  HBRUSH background =
      ParentBrush(hwnd, dc, (readOnly || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, background);
  std::u16string text = TextOf(hwnd);
  if (style & ES_PASSWORD) text.assign(text.size(), u'*');
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT area{client.left + 2, client.top + 1, client.right - 2, client.bottom - 1};
  EditState* s = StateOf(hwnd);
  size_t from = s ? std::min({s->anchor, s->caret, text.size()}) : 0;
  size_t to = s ? std::min(std::max(s->anchor, s->caret), text.size()) : 0;
  if (!(style & ES_MULTILINE) && s && s->focused && from < to) {
    SIZE before{0, 0}, selected{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(from), &before);
    GetTextExtentPoint32W(dc, text.c_str() + from, static_cast<int>(to - from), &selected);
    RECT mark{area.left + before.cx, area.top, area.left + before.cx + selected.cx, area.bottom};
    FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  UINT format = (style & ES_MULTILINE) ? DT_LEFT | DT_WORDBREAK | DT_NOPREFIX
                                        : DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
  if (!(style & ES_MULTILINE)) {
    if ((style & 3) == ES_CENTER) format |= DT_CENTER;
    if ((style & 3) == ES_RIGHT) format |= DT_RIGHT;
  }
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

bool Typable(HWND hwnd, char16_t ch) {
  DWORD style = Style(hwnd);
  if (style & ES_NUMBER) return ch >= u'0' && ch <= u'9';
  return ch >= 0x20 || ch == u'\t';
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* s = StateOf(hwnd);
  switch (message) {
    case WM_NCCREATE:
      SetPropW(hwnd, kStateProperty, new EditState());
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      delete s;
      RemovePropW(hwnd, kStateProperty);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
    case WM_GETFONT:
      return FontMessage(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      // A changed text is announced like a typed one.
      LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      if (s) s->anchor = s->caret = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_CHANGE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      DWORD style = Style(hwnd);
      if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      if (s) s->focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (s) s->focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      return 0;
    case WM_CHAR: {
      if (!s || (Style(hwnd) & ES_READONLY)) return 0;
      char16_t ch = static_cast<char16_t>(wParam);
      if (ch == 0x08) {  // backspace
        if (s->anchor == s->caret && s->caret > 0) s->anchor = s->caret - 1;
        Replace(hwnd, *s, u"");
      } else if (ch == u'\r') {
        if (Style(hwnd) & ES_MULTILINE) Replace(hwnd, *s, u"\r\n");
      } else if (Typable(hwnd, ch)) {
        DWORD style = Style(hwnd);
        if (style & ES_UPPERCASE) ch = CharToUpper16(ch);
        if (style & ES_LOWERCASE) ch = CharToLower16(ch);
        Replace(hwnd, *s, std::u16string(1, ch));
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (!s) return 0;
      size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
      Clamp(*s, length);
      bool extend = GetKeyState(VK_SHIFT) < 0;
      size_t caret = s->caret;
      switch (wParam) {
        case VK_LEFT: caret = caret > 0 ? caret - 1 : 0; break;
        case VK_RIGHT: caret = std::min(caret + 1, length); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = length; break;
        case VK_DELETE:
          if (Style(hwnd) & ES_READONLY) return 0;
          if (s->anchor == s->caret && s->caret < length) s->anchor = s->caret + 1;
          Replace(hwnd, *s, u"");
          return 0;
        default: return 0;
      }
      s->caret = caret;
      if (!extend) s->anchor = caret;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case EM_GETSEL: {
      size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
      DWORD from = 0, to = 0;
      if (s) {
        Clamp(*s, length);
        from = static_cast<DWORD>(std::min(s->anchor, s->caret));
        to = static_cast<DWORD>(std::max(s->anchor, s->caret));
      }
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
      return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL: {
      if (!s) return 0;
      size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
      auto start = static_cast<LONG_PTR>(static_cast<int>(wParam));
      auto end = static_cast<LONG_PTR>(static_cast<int>(lParam));
      // -1 as the start removes the selection; -1 as the end means the end of the text.
      if (start < 0) {
        s->anchor = s->caret;
      } else {
        s->anchor = std::min(static_cast<size_t>(start), length);
        s->caret = end < 0 ? length : std::min(static_cast<size_t>(end), length);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case EM_REPLACESEL:
      if (s && lParam) Replace(hwnd, *s, reinterpret_cast<const char16_t*>(lParam));
      return 0;
    case EM_LIMITTEXT:
      if (s) s->limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return s ? static_cast<LRESULT>(s->limit) : 0;
    case EM_SETREADONLY: {
      DWORD style = Style(hwnd);
      SetWindowLongW(hwnd, GWL_STYLE,
                     static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
