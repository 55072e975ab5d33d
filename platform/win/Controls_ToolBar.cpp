// The tool bar: a row of buttons whose pictures come from bitmap strips (the classic face grey
// of a strip is see-through), each with a command, state and style: push, check and check-group
// buttons, drop-down buttons with their arrow, separators. It keeps a hot button, an insertion
// mark and a list of strings, tells its parent of commands with WM_COMMAND and of the rest with
// TBN_* notifications, and keeps itself along the top of its parent when sized. With
// TBSTYLE_TOOLTIPS it makes a tool tip with one tool per button, whose text it asks of its
// parent when shown (TBN_GETINFOTIP first, then TTN_GETDISPINFO with the button's command).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

constexpr char16_t kStateProperty[] = u"QvToolBarState";
constexpr int kArrowWidth = 14;       // the drop-down arrow beside a button
constexpr int kSeparatorWidth = 8;
constexpr int kPadding = 7;           // a button is its picture and this much

struct Button {
  TBBUTTON data{};
  std::u16string text;  // a text given by pointer (not a string index)
};

struct BarState {
  std::vector<Button> buttons;
  std::vector<HBITMAP> strips;  // 32-bit pictures with alpha, one per TB_ADDBITMAP
  std::vector<int> stripStarts;  // the first image index of each strip
  int imageCount = 0;
  SIZE bitmap{16, 15};
  SIZE button{0, 0};  // 0: the picture and padding
  std::vector<std::u16string> strings;
  DWORD extended = 0;
  HWND notify = nullptr;  // TB_SETPARENT
  int hot = -1;
  TBINSERTMARK mark{-1, 0};
  int pressed = -1;      // the button the mouse holds down
  bool pressedArrow = false;
  bool placing = false;
  HWND tips = nullptr;                 // the tool tip made for TBSTYLE_TOOLTIPS
  std::vector<std::pair<int, RECT>> tipTools;  // its tools now: command and rectangle
  std::u16string tipText;              // the last tip the parent gave by TBN_GETINFOTIP
};

BarState* StateOf(HWND hwnd) { return static_cast<BarState*>(GetPropW(hwnd, kStateProperty)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
int Count(const BarState& s) { return static_cast<int>(s.buttons.size()); }
bool IsSeparator(const Button& b) { return (b.data.fsStyle & BTNS_SEP) != 0; }
bool Visible(const Button& b) { return !(b.data.fsState & TBSTATE_HIDDEN); }

HWND NotifyTarget(HWND hwnd, const BarState& s) { return s.notify ? s.notify : GetParent(hwnd); }

LRESULT SendNotify(HWND hwnd, const BarState& s, NMHDR& header, UINT code) {
  header.hwndFrom = hwnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header.code = code;
  HWND target = NotifyTarget(hwnd, s);
  return target ? SendMessageW(target, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// The text a button shows: its own, or the string its index names.
std::u16string TextOf(const BarState& s, const Button& b) {
  if (!b.text.empty()) return b.text;
  INT_PTR index = b.data.iString;
  if (index >= 0 && index < static_cast<INT_PTR>(s.strings.size())) return s.strings[static_cast<size_t>(index)];
  return u"";
}

int TextHeight(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

// Whether the button shows a text, without copying it: every layout asks this of every button.
bool HasText(const BarState& s, const Button& b) {
  if (!b.text.empty()) return true;
  INT_PTR index = b.data.iString;
  return index >= 0 && index < static_cast<INT_PTR>(s.strings.size()) && !s.strings[static_cast<size_t>(index)].empty();
}

bool AnyText(const BarState& s) {
  return std::any_of(s.buttons.begin(), s.buttons.end(),
                     [&](const Button& b) { return !IsSeparator(b) && HasText(s, b); });
}

SIZE ButtonSize(HWND hwnd, const BarState& s) {
  SIZE size{s.bitmap.cx + kPadding, s.bitmap.cy + kPadding};
  if (AnyText(s)) size.cy += TextHeight(hwnd);
  if (s.button.cx > size.cx) size.cx = s.button.cx;
  if (s.button.cy > size.cy) size.cy = s.button.cy;
  return size;
}

bool HasArrow(const BarState& s, const Button& b) {
  return (b.data.fsStyle & BTNS_WHOLEDROPDOWN) ||
         ((b.data.fsStyle & BTNS_DROPDOWN) && (s.extended & TBSTYLE_EX_DRAWDDARROWS));
}

// Every button's rectangle in one row; hidden buttons are empty.
std::vector<RECT> Layout(HWND hwnd, const BarState& s) {
  SIZE size = ButtonSize(hwnd, s);
  std::vector<RECT> rects;
  int x = 0;
  for (const Button& b : s.buttons) {
    if (!Visible(b)) {
      rects.push_back(RECT{x, 2, x, 2});
      continue;
    }
    int width = IsSeparator(b) ? (b.data.iBitmap > 0 ? b.data.iBitmap : kSeparatorWidth)
                               : size.cx + (HasArrow(s, b) ? kArrowWidth : 0);
    rects.push_back(RECT{x, 2, x + width, 2 + size.cy});
    x += width;
  }
  return rects;
}

int BarHeight(HWND hwnd, const BarState& s) { return ButtonSize(hwnd, s).cy + 4; }

// Along the top of the parent, as wide as it, unless the styles keep the bar where it is.
void Place(HWND hwnd, BarState& s) {
  DWORD style = Style(hwnd);
  HWND parent = GetParent(hwnd);
  if (!parent || (style & CCS_NORESIZE) || s.placing) return;
  RECT area;
  GetClientRect(parent, &area);
  int height = BarHeight(hwnd, s);
  RECT now;
  GetWindowRect(hwnd, &now);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
  bool bottom = (style & 3) == CCS_BOTTOM;
  int y = (style & CCS_NOPARENTALIGN) ? now.top : bottom ? area.bottom - height : 0;
  if (now.left == 0 && now.top == y && now.right == area.right && now.bottom - now.top == height) return;
  s.placing = true;
  SetWindowPos(hwnd, nullptr, 0, y, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
  s.placing = false;
}

int IndexOfCommand(const BarState& s, int command) {
  for (int i = 0; i < Count(s); ++i)
    if (s.buttons[i].data.idCommand == command) return i;
  return -1;
}

// A bitmap strip turned into a 32-bit picture whose classic face grey (and the present face
// colour, for strips already mapped to it) is transparent.
HBITMAP MakeStrip(HBITMAP source, int* width, int* height) {
  BITMAP info{};
  if (!source || !GetObjectW(source, sizeof info, &info)) return nullptr;
  *width = info.bmWidth;
  *height = std::abs(info.bmHeight);
  BITMAPINFO format = TopDownDibInfo(*width, *height);
  std::vector<DWORD> pixels(static_cast<size_t>(*width) * static_cast<size_t>(*height));
  HDC screen = GetDC(nullptr);
  int lines = GetDIBits(screen, source, 0, static_cast<UINT>(*height), pixels.data(), &format, DIB_RGB_COLORS);
  void* bits = nullptr;
  HBITMAP strip = lines > 0 ? CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  ReleaseDC(nullptr, screen);
  if (!strip || !bits) return strip;
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  auto rgb = [](DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); };
  auto* out = static_cast<DWORD*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i) {
    COLORREF c = rgb(pixels[i]);
    bool clear = c == RGB(192, 192, 192) || c == face;
    out[i] = clear ? 0 : (pixels[i] | 0xFF000000u);
  }
  return strip;
}

void DrawImage(HDC dc, const BarState& s, int image, int x, int y, bool enabled) {
  if (image < 0 || image >= s.imageCount) return;
  size_t strip = static_cast<size_t>(std::upper_bound(s.stripStarts.begin(), s.stripStarts.end(), image) - s.stripStarts.begin()) - 1;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, s.strips[strip]);
  // A disabled button's picture is faded into the face.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(enabled ? 255 : 90), AC_SRC_ALPHA};
  int sx = (image - s.stripStarts[strip]) * s.bitmap.cx;
  AlphaBlend(dc, x, y, s.bitmap.cx, s.bitmap.cy, memory, sx, 0, s.bitmap.cx, s.bitmap.cy, blend);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void Paint(HWND hwnd, BarState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  const DWORD style = paint.style;
  look::Fill(dc, paint.client, look::Role::Face);
  std::vector<RECT> rects = Layout(hwnd, s);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < Count(s); ++i) {
    const Button& b = s.buttons[i];
    RECT r = rects[i];
    if (!Visible(b)) continue;
    if (IsSeparator(b)) {
      int x = (r.left + r.right) / 2;
      look::Fill(dc, RECT{x, r.top + 3, x + 1, r.bottom - 3}, look::Role::Border);
      continue;
    }
    bool enabled = (b.data.fsState & TBSTATE_ENABLED) != 0;
    bool down = (b.data.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) || (i == s.pressed && !s.pressedArrow);
    bool hot = enabled && i == s.hot;
    RECT face = r;
    if (down) {
      look::Fill(dc, face, look::Role::Pressed);
      look::Frame(dc, face, look::Role::HotBorder);
    } else if (hot) {
      look::Fill(dc, face, look::Role::Hot);
      look::Frame(dc, face, look::Role::HotBorder);
    } else if (!(style & TBSTYLE_FLAT)) {
      look::Frame(dc, face, look::Role::Border);
    }
    RECT body = face;
    if (HasArrow(s, b)) {
      body.right -= kArrowWidth;
      RECT arrow{body.right, face.top, face.right, face.bottom};
      if (hot || down) look::Fill(dc, RECT{body.right, face.top + 2, body.right + 1, face.bottom - 2}, look::Role::Border);
      look::DrawArrow(dc, arrow, look::Arrow::Down, enabled ? look::Role::Mark : look::Role::DisabledText);
    }
    int shift = down ? 1 : 0;
    std::u16string text = TextOf(s, b);
    int imageY = body.top + (text.empty() ? (body.bottom - body.top - s.bitmap.cy) / 2 : 3) + shift;
    DrawImage(dc, s, b.data.iBitmap, (body.left + body.right - s.bitmap.cx) / 2 + shift, imageY, enabled);
    if (!text.empty()) {
      RECT label{body.left + 2 + shift, imageY + s.bitmap.cy + 1, body.right - 2 + shift, body.bottom};
      UINT format = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | ((b.data.fsStyle & BTNS_NOPREFIX) ? DT_NOPREFIX : 0);
      DrawLabel(dc, text, label, format, enabled);
    }
  }
  // The insertion mark: a bar in the accent at the button's leading (or trailing) edge.
  if (s.mark.iButton >= 0 && s.mark.iButton < Count(s)) {
    RECT r = rects[static_cast<size_t>(s.mark.iButton)];
    int x = (s.mark.dwFlags & TBIMHT_AFTER) ? r.right : r.left;
    look::Fill(dc, RECT{x - 1, r.top, x + 1, r.bottom}, look::Role::HotBorder);
  }
}

// The button index under a point, or -1.
int ButtonAt(HWND hwnd, const BarState& s, POINT p) {
  std::vector<RECT> rects = Layout(hwnd, s);
  for (int i = 0; i < Count(s); ++i) {
    const RECT& r = rects[i];
    if (Visible(s.buttons[i]) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

// Makes `index` the hot button unless the parent declines; answers the previous hot button.
int SetHot(HWND hwnd, BarState& s, int index, DWORD why) {
  int previous = s.hot;
  if (index == s.hot) return previous;
  NMTBHOTITEM nm{};
  nm.idOld = s.hot >= 0 ? s.buttons[s.hot].data.idCommand : 0;
  nm.idNew = index >= 0 ? s.buttons[index].data.idCommand : 0;
  nm.dwFlags = why | (s.hot < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
  if (SendNotify(hwnd, s, nm.hdr, TBN_HOTITEMCHANGE)) return previous;
  s.hot = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

NMTOOLBARW ButtonNotice(HWND hwnd, const BarState& s, int index) {
  NMTOOLBARW nm{};
  nm.iItem = s.buttons[index].data.idCommand;
  nm.tbButton = s.buttons[index].data;
  nm.rcButton = Layout(hwnd, s)[static_cast<size_t>(index)];
  return nm;
}

// What a click on a button does: a check button toggles, a check-group button checks itself and
// unchecks its neighbours of the group; then the parent hears the command.
void Press(HWND hwnd, BarState& s, int index) {
  TBBUTTON& b = s.buttons[index].data;
  if ((b.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
    int first = index, last = index;
    auto inGroup = [&](int i) { return (s.buttons[i].data.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP; };
    while (first > 0 && inGroup(first - 1)) --first;
    while (last + 1 < Count(s) && inGroup(last + 1)) ++last;
    for (int i = first; i <= last; ++i) s.buttons[i].data.fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    b.fsState |= TBSTATE_CHECKED;
  } else if (b.fsStyle & BTNS_CHECK) {
    b.fsState ^= TBSTATE_CHECKED;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  if (HWND target = NotifyTarget(hwnd, s))
    SendMessageW(target, WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

bool InsertButton(HWND hwnd, BarState& s, int index, const TBBUTTON& data) {
  if (index < 0 || index > Count(s)) index = Count(s);
  Button button;
  button.data = data;
  // iString beyond the string indexes is the text itself.
  if (data.iString > 0xFFFF) button.text = reinterpret_cast<const char16_t*>(data.iString);
  s.buttons.insert(s.buttons.begin() + index, button);
  for (int* mark : {&s.hot, &s.pressed})
    if (*mark >= index) ++*mark;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

int AddStrings(BarState& s, WPARAM wParam, LPARAM lParam) {
  int first = static_cast<int>(s.strings.size());
  if (wParam) {
    // A string resource: its text holds the strings, each ended by its first character.
    char16_t buffer[1024] = {};
    int length = LoadStringW(reinterpret_cast<HINSTANCE>(wParam), static_cast<UINT>(lParam), buffer, 1024);
    if (length <= 0) return -1;
    char16_t separator = buffer[0];
    std::u16string text(buffer + 1, static_cast<size_t>(length - 1));
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find(separator, at);
      s.strings.push_back(text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at));
      if (end == std::u16string::npos) break;
      at = end + 1;
    }
    return first;
  }
  // Texts one after another, each ended by NUL, the list by an empty text.
  auto* text = reinterpret_cast<const char16_t*>(lParam);
  if (!text) return -1;
  while (*text) {
    std::u16string entry(text);
    text += entry.size() + 1;
    s.strings.push_back(std::move(entry));
  }
  return first;
}

int AddBitmap(HWND hwnd, BarState& s, int images, const TBADDBITMAP* add) {
  if (!add || images <= 0) return -1;
  HBITMAP source = add->hInst ? LoadBitmapW(add->hInst, MAKEINTRESOURCEW(add->nID))
                              : reinterpret_cast<HBITMAP>(add->nID);
  int width = 0, height = 0;
  HBITMAP strip = MakeStrip(source, &width, &height);
  if (add->hInst && source) DeleteObject(source);
  if (!strip) return -1;
  int first = s.imageCount;
  s.strips.push_back(strip);
  s.stripStarts.push_back(first);
  s.imageCount += images;
  InvalidateRect(hwnd, nullptr, TRUE);
  return first;
}

void FillInfo(const BarState& s, const Button& b, TBBUTTONINFOW& info) {
  if (info.dwMask & TBIF_COMMAND) info.idCommand = b.data.idCommand;
  if (info.dwMask & TBIF_IMAGE) info.iImage = b.data.iBitmap;
  if (info.dwMask & TBIF_STATE) info.fsState = b.data.fsState;
  if (info.dwMask & TBIF_STYLE) info.fsStyle = b.data.fsStyle;
  if (info.dwMask & TBIF_LPARAM) info.lParam = b.data.dwData;
  if ((info.dwMask & TBIF_TEXT) && info.pszText && info.cchText > 0) {
    std::u16string text = TextOf(s, b);
    size_t n = std::min(text.size(), static_cast<size_t>(info.cchText - 1));
    std::copy_n(text.c_str(), n, info.pszText);
    info.pszText[n] = u'\0';
  }
}

// Changes one state flag of the button with `command`; FALSE when there is none.
LRESULT ChangeState(HWND hwnd, BarState& s, int command, BYTE flag, bool on) {
  int index = IndexOfCommand(s, command);
  if (index < 0) return FALSE;
  BYTE& state = s.buttons[index].data.fsState;
  state = on ? static_cast<BYTE>(state | flag) : static_cast<BYTE>(state & ~flag);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT TestState(const BarState& s, int command, BYTE flag) {
  int index = IndexOfCommand(s, command);
  if (index < 0) return -1;
  return (s.buttons[index].data.fsState & flag) ? TRUE : FALSE;
}

// One tool per button (separators have none), matched again whenever the buttons moved.
void SyncTips(HWND hwnd, BarState& s) {
  std::vector<std::pair<int, RECT>> wanted;
  std::vector<RECT> rects = Layout(hwnd, s);
  for (size_t i = 0; i < s.buttons.size(); ++i)
    if (!IsSeparator(s.buttons[i]) && Visible(s.buttons[i])) wanted.emplace_back(s.buttons[i].data.idCommand, rects[i]);
  auto same = [](const std::pair<int, RECT>& a, const std::pair<int, RECT>& b) {
    return a.first == b.first && std::memcmp(&a.second, &b.second, sizeof(RECT)) == 0;
  };
  if (std::equal(wanted.begin(), wanted.end(), s.tipTools.begin(), s.tipTools.end(), same)) return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hwnd;
  for (const auto& [command, rect] : s.tipTools) {
    tool.uId = static_cast<UINT_PTR>(command);
    SendMessageW(s.tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  for (const auto& [command, rect] : wanted) {
    tool.uId = static_cast<UINT_PTR>(command);
    tool.rect = rect;
    SendMessageW(s.tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  s.tipTools = std::move(wanted);
}

void RelayToTips(HWND hwnd, BarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) {
    SyncTips(hwnd, s);
    TrackLeave(hwnd);
  } else if (message == WM_MOUSELEAVE) {
    // The tip learns of the pointer leaving as a move to where no button is.
    message = WM_MOUSEMOVE;
    lParam = MAKELPARAM(-1, -1);
  }
  MSG msg{hwnd, message, wParam, lParam, 0, {}};
  SendMessageW(s.tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The tip asks for a button's text: the parent's TBN_GETINFOTIP answer, or else the parent's
// answer to the tip's own question (which carries the button's command as its id).
LRESULT TipText(HWND hwnd, BarState& s, NMTTDISPINFOW& info) {
  char16_t buffer[256] = {};
  NMTBGETINFOTIPW ask{};
  ask.pszText = buffer;
  ask.cchTextMax = 256;
  ask.iItem = static_cast<int>(info.hdr.idFrom);
  int index = IndexOfCommand(s, ask.iItem);
  if (index >= 0) ask.lParam = s.buttons[static_cast<size_t>(index)].data.dwData;
  SendNotify(hwnd, s, ask.hdr, TBN_GETINFOTIPW);
  if (buffer[0]) {
    s.tipText = buffer;
    info.lpszText = s.tipText.data();
    return 0;
  }
  return SendMessageW(NotifyTarget(hwnd, s), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

// What the state holds beyond itself, freed with the window.
void FreeHeld(BarState& s) {
  for (HBITMAP strip : s.strips) DeleteObject(strip);
  if (s.tips && IsWindow(s.tips)) DestroyWindow(s.tips);
}

// ---- the window procedure: one handler per message or small family ----

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnCreate(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  if (Style(hwnd) & TBSTYLE_TOOLTIPS) {
    InitCommonControls();
    s.tips = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd,
                             nullptr, nullptr, nullptr);
  }
  Place(hwnd, s);
  return 0;
}

LRESULT OnNotify(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && s.tips && header->hwndFrom == s.tips && header->code == TTN_GETDISPINFOW)
    return TipText(hwnd, s, *reinterpret_cast<NMTTDISPINFOW*>(lParam));
  return 0;
}

LRESULT OnSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  Place(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnPaint(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  Paint(hwnd, s);
  return 0;
}

// WM_ERASEBKGND, WM_SETFONT and WM_GETFONT.
LRESULT OnEraseOrFont(HWND hwnd, BarState&, UINT message, WPARAM wParam, LPARAM lParam) {
  return PaintedControlMessage(hwnd, message, wParam, lParam);
}

LRESULT OnMouseMove(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  int at = ButtonAt(hwnd, s, PointOf(lParam));
  if (at >= 0 && IsSeparator(s.buttons[at])) at = -1;
  if (s.pressed < 0 && (Style(hwnd) & TBSTYLE_FLAT)) {
    if (at >= 0) TrackLeave(hwnd);
    SetHot(hwnd, s, at, HICF_MOUSE);
  }
  return 0;
}

LRESULT OnMouseLeave(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  if (s.pressed < 0) SetHot(hwnd, s, -1, HICF_MOUSE);
  return 0;
}

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
LRESULT OnLeftButtonDown(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  POINT p = PointOf(lParam);
  int at = ButtonAt(hwnd, s, p);
  if (at < 0 || IsSeparator(s.buttons[at]) || !(s.buttons[at].data.fsState & TBSTATE_ENABLED)) return 0;
  const Button& b = s.buttons[at];
  RECT r = Layout(hwnd, s)[static_cast<size_t>(at)];
  bool onArrow = (b.data.fsStyle & BTNS_WHOLEDROPDOWN) ||
                 ((b.data.fsStyle & BTNS_DROPDOWN) && (!(s.extended & TBSTYLE_EX_DRAWDDARROWS) || p.x >= r.right - kArrowWidth));
  if (onArrow) {
    // The drop-down is the parent's to show; the button looks pressed meanwhile.
    s.pressed = at;
    s.pressedArrow = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    NMTOOLBARW nm = ButtonNotice(hwnd, s, at);
    SendNotify(hwnd, s, nm.hdr, TBN_DROPDOWN);
    s.pressed = -1;
    s.pressedArrow = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  }
  // The parent hears that a button is taken up first; it may start a drag of it (and take the
  // button away), in which case there is no press to follow. It may even destroy the bar, so
  // the state is found again after it.
  const int command = b.data.idCommand;
  NMTOOLBARW drag = ButtonNotice(hwnd, s, at);
  SendNotify(hwnd, s, drag.hdr, TBN_BEGINDRAG);
  BarState* after = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!after) return 0;
  // A drag that ran took the button's release with it.
  if (at >= Count(*after) || after->buttons[at].data.idCommand != command || !(GetKeyState(VK_LBUTTON) & 0x8000))
    return 0;
  after->pressed = at;
  after->pressedArrow = false;
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnLeftButtonUp(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.pressed < 0) return 0;
  int pressed = s.pressed;
  s.pressed = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (ButtonAt(hwnd, s, PointOf(lParam)) == pressed) Press(hwnd, s, pressed);
  return 0;
}

LRESULT OnCaptureChanged(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
    s.pressed = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return 0;
}

// ---- buttons ----

LRESULT OnButtonStructSize(HWND, BarState&, UINT, WPARAM, LPARAM) { return 0; }

LRESULT OnAddButtons(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!lParam) return FALSE;
  auto* data = reinterpret_cast<const TBBUTTON*>(lParam);
  for (UINT i = 0; i < static_cast<UINT>(wParam); ++i) InsertButton(hwnd, s, Count(s), data[i]);
  Place(hwnd, s);
  return TRUE;
}

LRESULT OnInsertButton(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!lParam) return FALSE;
  return InsertButton(hwnd, s, static_cast<int>(wParam), *reinterpret_cast<const TBBUTTON*>(lParam));
}

LRESULT OnDeleteButton(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return FALSE;
  NMTOOLBARW nm = ButtonNotice(hwnd, s, index);
  SendNotify(hwnd, s, nm.hdr, TBN_DELETINGBUTTON);
  s.buttons.erase(s.buttons.begin() + index);
  for (int* mark : {&s.hot, &s.pressed}) {
    if (*mark == index) *mark = -1;
    else if (*mark > index) --*mark;
  }
  if (s.mark.iButton >= Count(s)) s.mark.iButton = -1;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnMoveButton(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
  if (from < 0 || from >= Count(s) || to < 0 || to >= Count(s)) return FALSE;
  Button moved = s.buttons[from];
  s.buttons.erase(s.buttons.begin() + from);
  s.buttons.insert(s.buttons.begin() + to, moved);
  if (s.hot == from) s.hot = to;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnButtonCount(HWND, BarState& s, UINT, WPARAM, LPARAM) { return Count(s); }

LRESULT OnGetButton(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s) || !lParam) return FALSE;
  *reinterpret_cast<TBBUTTON*>(lParam) = s.buttons[index].data;
  return TRUE;
}

LRESULT OnCommandToIndex(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  return IndexOfCommand(s, static_cast<int>(wParam));
}

// The button TB_GETBUTTONINFO and TB_SETBUTTONINFO name, by index or by command; -1 when none.
int InfoButton(const BarState& s, WPARAM wParam, const TBBUTTONINFOW& info) {
  int index = (info.dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOfCommand(s, static_cast<int>(wParam));
  return index < 0 || index >= Count(s) ? -1 : index;
}

LRESULT OnGetButtonInfo(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<TBBUTTONINFOW*>(lParam);
  if (!info) return -1;
  int index = InfoButton(s, wParam, *info);
  if (index < 0) return -1;
  FillInfo(s, s.buttons[index], *info);
  return index;
}

LRESULT OnSetButtonInfo(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<const TBBUTTONINFOW*>(lParam);
  if (!info) return -1;
  int index = InfoButton(s, wParam, *info);
  if (index < 0) return -1;
  Button& b = s.buttons[index];
  if (info->dwMask & TBIF_COMMAND) b.data.idCommand = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.data.iBitmap = info->iImage;
  if (info->dwMask & TBIF_STATE) b.data.fsState = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.data.fsStyle = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.data.dwData = info->lParam;
  if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : u"";
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetButtonText(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  if (index < 0) return -1;
  std::u16string text = TextOf(s, s.buttons[index]);
  if (lParam) {
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// ---- states ----

// TB_ENABLEBUTTON, TB_CHECKBUTTON and the others that set or clear one state of a button.
template <BYTE flag>
LRESULT OnChangeState(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return ChangeState(hwnd, s, static_cast<int>(wParam), flag, LOWORD(lParam) != 0);
}

// TB_ISBUTTONENABLED and the others that test one state of a button.
template <BYTE flag>
LRESULT OnTestState(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  return TestState(s, static_cast<int>(wParam), flag);
}

LRESULT OnSetState(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  if (index < 0) return FALSE;
  s.buttons[index].data.fsState = static_cast<BYTE>(LOWORD(lParam));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetState(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  return index < 0 ? -1 : s.buttons[index].data.fsState;
}

// ---- pictures and strings ----

LRESULT OnAddBitmap(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return AddBitmap(hwnd, s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
}

LRESULT OnGetBitmap(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  return index < 0 ? -1 : s.buttons[index].data.iBitmap;
}

LRESULT OnChangeBitmap(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  if (index < 0) return FALSE;
  s.buttons[index].data.iBitmap = LOWORD(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnSetBitmapSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
  s.bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)};
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnSetButtonSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  s.button = SIZE{LOWORD(lParam), HIWORD(lParam)};
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetButtonSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  SIZE size = ButtonSize(hwnd, s);
  return MAKELRESULT(size.cx, size.cy);
}

LRESULT OnAddString(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) { return AddStrings(s, wParam, lParam); }

LRESULT OnGetString(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // The buffer's size in the low word of wParam, the string's index in the high word.
  int index = HIWORD(wParam), room = LOWORD(wParam);
  if (index < 0 || index >= static_cast<int>(s.strings.size())) return -1;
  const std::u16string& text = s.strings[static_cast<size_t>(index)];
  if (lParam && room > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(room - 1));
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::copy_n(text.c_str(), n, out);
    out[n] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// ---- geometry, hot button and insertion mark ----

LRESULT OnAutoSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  Place(hwnd, s);
  return 0;
}

// TB_GETITEMRECT (by index) and TB_GETRECT (by command).
LRESULT OnGetButtonRect(HWND hwnd, BarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = message == TB_GETRECT ? IndexOfCommand(s, static_cast<int>(wParam)) : static_cast<int>(wParam);
  if (index < 0 || index >= Count(s) || !lParam) return FALSE;
  *reinterpret_cast<RECT*>(lParam) = Layout(hwnd, s)[static_cast<size_t>(index)];
  return TRUE;
}

LRESULT OnGetMaxSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (!lParam) return FALSE;
  std::vector<RECT> rects = Layout(hwnd, s);
  SIZE size{rects.empty() ? 0 : rects.back().right, ButtonSize(hwnd, s).cy};
  *reinterpret_cast<SIZE*>(lParam) = size;
  return TRUE;
}

LRESULT OnHitTest(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  // A button's index; for a separator, or beside every button, the negative of the index of
  // the separator or of the nearest button (-1 when that is the first).
  if (!lParam) return -1;
  POINT p = *reinterpret_cast<const POINT*>(lParam);
  std::vector<RECT> rects = Layout(hwnd, s);
  int nearest = -1, best = 0x7FFFFFFF;
  for (int i = 0; i < Count(s); ++i) {
    if (!Visible(s.buttons[i])) continue;
    const RECT& r = rects[i];
    bool inside = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    if (inside) return IsSeparator(s.buttons[i]) ? -i : i;
    if (IsSeparator(s.buttons[i])) continue;
    int distance = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest > 0 ? -nearest : -1;
}

LRESULT OnGetHotItem(HWND, BarState& s, UINT, WPARAM, LPARAM) { return s.hot; }

LRESULT OnSetHotItem(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index >= Count(s) || (index >= 0 && IsSeparator(s.buttons[index]))) index = -1;
  return SetHot(hwnd, s, index, HICF_OTHER);
}

LRESULT OnSetInsertMark(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (lParam) s.mark = *reinterpret_cast<const TBINSERTMARK*>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetInsertMark(HWND, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *reinterpret_cast<TBINSERTMARK*>(lParam) = s.mark;
  return TRUE;
}

LRESULT OnInsertMarkHitTest(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // Where a button dropped at the point would go: before or after the button under it, or
  // after the last button when the point is beside them all.
  if (!wParam || !lParam) return FALSE;
  POINT p = *reinterpret_cast<const POINT*>(wParam);
  auto* mark = reinterpret_cast<TBINSERTMARK*>(lParam);
  std::vector<RECT> rects = Layout(hwnd, s);
  for (int i = 0; i < Count(s); ++i) {
    const RECT& r = rects[i];
    if (!Visible(s.buttons[i]) || p.x < r.left || p.x >= r.right) continue;
    mark->iButton = i;
    mark->dwFlags = p.x >= (r.left + r.right) / 2 ? TBIMHT_AFTER : 0;
    return TRUE;
  }
  mark->iButton = Count(s) - 1;
  mark->dwFlags = TBIMHT_AFTER | TBIMHT_BACKGROUND;
  return FALSE;
}

// ---- styles and parent ----

LRESULT OnSetExtendedStyle(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  DWORD previous = s.extended;
  s.extended = static_cast<DWORD>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(previous);
}

LRESULT OnGetExtendedStyle(HWND, BarState& s, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(s.extended); }

LRESULT OnSetStyle(HWND hwnd, BarState&, UINT, WPARAM, LPARAM lParam) {
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(lParam));
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetStyle(HWND hwnd, BarState&, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(Style(hwnd)); }

LRESULT OnSetParent(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM) {
  HWND previous = NotifyTarget(hwnd, s);
  s.notify = reinterpret_cast<HWND>(wParam);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetToolTips(HWND, BarState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.tips); }

constexpr auto kToolBarMessages = MakeMessageTable<BarState>({
    {WM_CREATE, OnCreate},
    {WM_NOTIFY, OnNotify},
    {WM_SIZE, OnSize},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseOrFont},
    {WM_SETFONT, OnEraseOrFont},
    {WM_GETFONT, OnEraseOrFont},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_MOUSELEAVE, OnMouseLeave},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_LBUTTONDBLCLK, OnLeftButtonDown},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_CAPTURECHANGED, OnCaptureChanged},

    {TB_BUTTONSTRUCTSIZE, OnButtonStructSize},
    {TB_ADDBUTTONSW, OnAddButtons},
    {TB_INSERTBUTTONW, OnInsertButton},
    {TB_DELETEBUTTON, OnDeleteButton},
    {TB_MOVEBUTTON, OnMoveButton},
    {TB_BUTTONCOUNT, OnButtonCount},
    {TB_GETBUTTON, OnGetButton},
    {TB_COMMANDTOINDEX, OnCommandToIndex},
    {TB_GETBUTTONINFOW, OnGetButtonInfo},
    {TB_SETBUTTONINFOW, OnSetButtonInfo},
    {TB_GETBUTTONTEXTW, OnGetButtonText},

    {TB_ENABLEBUTTON, OnChangeState<TBSTATE_ENABLED>},
    {TB_CHECKBUTTON, OnChangeState<TBSTATE_CHECKED>},
    {TB_PRESSBUTTON, OnChangeState<TBSTATE_PRESSED>},
    {TB_HIDEBUTTON, OnChangeState<TBSTATE_HIDDEN>},
    {TB_INDETERMINATE, OnChangeState<TBSTATE_INDETERMINATE>},
    {TB_ISBUTTONENABLED, OnTestState<TBSTATE_ENABLED>},
    {TB_ISBUTTONCHECKED, OnTestState<TBSTATE_CHECKED>},
    {TB_ISBUTTONPRESSED, OnTestState<TBSTATE_PRESSED>},
    {TB_ISBUTTONHIDDEN, OnTestState<TBSTATE_HIDDEN>},
    {TB_SETSTATE, OnSetState},
    {TB_GETSTATE, OnGetState},

    {TB_ADDBITMAP, OnAddBitmap},
    {TB_GETBITMAP, OnGetBitmap},
    {TB_CHANGEBITMAP, OnChangeBitmap},
    {TB_SETBITMAPSIZE, OnSetBitmapSize},
    {TB_SETBUTTONSIZE, OnSetButtonSize},
    {TB_GETBUTTONSIZE, OnGetButtonSize},
    {TB_ADDSTRINGW, OnAddString},
    {TB_GETSTRINGW, OnGetString},

    {TB_AUTOSIZE, OnAutoSize},
    {TB_GETITEMRECT, OnGetButtonRect},
    {TB_GETRECT, OnGetButtonRect},
    {TB_GETMAXSIZE, OnGetMaxSize},
    {TB_HITTEST, OnHitTest},
    {TB_GETHOTITEM, OnGetHotItem},
    {TB_SETHOTITEM, OnSetHotItem},
    {TB_SETINSERTMARK, OnSetInsertMark},
    {TB_GETINSERTMARK, OnGetInsertMark},
    {TB_INSERTMARKHITTEST, OnInsertMarkHitTest},

    {TB_SETEXTENDEDSTYLE, OnSetExtendedStyle},
    {TB_GETEXTENDEDSTYLE, OnGetExtendedStyle},
    {TB_SETSTYLE, OnSetStyle},
    {TB_GETSTYLE, OnGetStyle},
    {TB_SETPARENT, OnSetParent},
    {TB_GETTOOLTIPS, OnGetToolTips},
});

}  // namespace

LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<BarState>(hwnd, message, kStateProperty, FreeHeld)) return DefWindowProcW(hwnd, message, wParam, lParam);
  BarState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The tool tip sees the mouse before the bar does.
  if (s->tips && (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE || message == WM_LBUTTONDOWN ||
                  message == WM_LBUTTONUP))
    RelayToTips(hwnd, *s, message, wParam, lParam);
  return kToolBarMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
