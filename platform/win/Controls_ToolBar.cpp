// The tool bar: a row of buttons whose pictures come from bitmap strips (the classic face grey
// of a strip is see-through), each with a command, state and style: push, check and check-group
// buttons, drop-down buttons with their arrow, separators. It keeps a hot button, an insertion
// mark and a list of strings, tells its parent of commands with WM_COMMAND and of the rest with
// TBN_* notifications, and keeps itself along the top of its parent when sized. With
// TBSTYLE_TOOLTIPS it makes a tool tip with one tool per button, whose text it asks of its
// parent when shown (TBN_GETINFOTIP first, then TTN_GETDISPINFO with the button's command).
#include "platform/win/Controls_ToolBar.h"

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
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

namespace controls::toolbar {

// Fills in the header and sends it to the target. The header must be the first member of its
// notification structure, because the receiver gets its address and reads the rest behind it.
// Without a target the answer is 0, which SetHot takes as consent.
LRESULT SendNotify(HWND hwnd, const BarState& s, NMHDR& header, UINT code) {
  header.hwndFrom = hwnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header.code = code;
  HWND target = NotifyTarget(hwnd, s);
  return target ? SendMessageW(target, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

// The button's own text goes before the string list. An iString that is no index into the list,
// such as -1, gives an empty text.
std::u16string TextOf(const BarState& s, const Button& b) {
  if (!b.text.empty()) return b.text;
  INT_PTR index = b.data.iString;
  if (index >= 0 && index < static_cast<INT_PTR>(s.strings.size())) return s.strings[static_cast<size_t>(index)];
  return u"";
}

namespace {

int TextHeight(HWND hwnd) {
  const int fontHeight = FontHeight(hwnd);
  return fontHeight > 0 ? fontHeight : 16;
}

// Whether the button shows a text, without copying it: every layout asks this of every button.
bool HasText(const BarState& s, const Button& b) {
  // Has to follow the same order and limits as TextOf: if the two disagreed, buttons would be
  // sized for a label they lack, or the other way round.
  if (!b.text.empty()) return true;
  INT_PTR index = b.data.iString;
  return index >= 0 && index < static_cast<INT_PTR>(s.strings.size()) && !s.strings[static_cast<size_t>(index)].empty();
}

// Separators are left out, but hidden buttons count, so hiding the last labelled button does not
// change the height of the bar.
bool AnyText(const BarState& s) {
  return std::any_of(s.buttons.begin(), s.buttons.end(),
                     [&](const Button& b) { return !IsSeparator(b) && HasText(s, b); });
}

}  // namespace

// One size for all plain buttons: the picture plus padding, a line of text as soon as one button
// has a label, and at least the size in s.button. Layout, ButtonRect and BarHeight build on it.
SIZE ButtonSize(HWND hwnd, const BarState& s) {
  SIZE size{s.bitmap.cx + kPadding, s.bitmap.cy + kPadding};
  if (AnyText(s)) size.cy += TextHeight(hwnd);
  if (s.button.cx > size.cx) size.cx = s.button.cx;
  if (s.button.cy > size.cy) size.cy = s.button.cy;
  return size;
}

namespace {

// A whole-dropdown button has its arrow regardless of extended styles; a plain drop-down gets one
// when TBSTYLE_EX_DRAWDDARROWS is set.
bool HasArrow(const BarState& s, const Button& b) {
  return (b.data.fsStyle & BTNS_WHOLEDROPDOWN) ||
         ((b.data.fsStyle & BTNS_DROPDOWN) && (s.extended & TBSTYLE_EX_DRAWDDARROWS));
}

}  // namespace

namespace {

// How wide a shown button is in the row, given the size of a plain one.
int WidthOf(const BarState& s, const Button& b, SIZE size) {
  // A separator's iBitmap is its width in pixels, not a picture: 12 makes it 12 wide, 0 gives
  // kSeparatorWidth.
  if (IsSeparator(b)) return b.data.iBitmap > 0 ? b.data.iBitmap : kSeparatorWidth;
  return size.cx + (HasArrow(s, b) ? kArrowWidth : 0);
}

}  // namespace

// Places the buttons from left to right in a single row, without wrapping, 2 pixels below the top
// edge.
std::vector<RECT> Layout(HWND hwnd, const BarState& s) {
  SIZE size = ButtonSize(hwnd, s);
  std::vector<RECT> rects;
  rects.reserve(s.buttons.size());
  int x = 0;
  for (const Button& b : s.buttons) {
    if (!Visible(b)) {
      // A hidden button still gets an entry, an empty one, because callers use the same index for
      // rects and s.buttons.
      rects.push_back(RECT{x, 2, x, 2});
      continue;
    }
    int width = WidthOf(s, b, size);
    rects.push_back(RECT{x, 2, x + width, 2 + size.cy});
    x += width;
  }
  return rects;
}

// The same sums as Layout for one button, without building the vector; a change to either must be
// made in both. The index must be in range.
RECT ButtonRect(HWND hwnd, const BarState& s, int index) {
  SIZE size = ButtonSize(hwnd, s);
  int x = 0;
  for (int i = 0; i < index; ++i)
    if (Visible(s.buttons[i])) x += WidthOf(s, s.buttons[i], size);
  const Button& b = s.buttons[index];
  if (!Visible(b)) return RECT{x, 2, x, 2};
  return RECT{x, 2, x + WidthOf(s, b, size), 2 + size.cy};
}

namespace {

// Two pixels above the buttons, as in Layout, and two below.
int BarHeight(HWND hwnd, const BarState& s) { return ButtonSize(hwnd, s).cy + 4; }

}  // namespace

void Place(HWND hwnd, BarState& s) {
  DWORD style = Style(hwnd);
  HWND parent = GetParent(hwnd);
  // The bar's own SetWindowPos brings WM_SIZE back while it is still running; the placing flag
  // keeps that from leading into a second placement.
  if (!parent || (style & CCS_NORESIZE) || s.placing) return;
  RECT area;
  GetClientRect(parent, &area);
  int height = BarHeight(hwnd, s);
  RECT now;
  GetWindowRect(hwnd, &now);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
  bool bottom = (style & 3) == CCS_BOTTOM;
  // The bar goes to the top unless CCS_BOTTOM is set; with CCS_NOPARENTALIGN it keeps its present
  // top. Left edge and width follow the parent either way.
  int y = (style & CCS_NOPARENTALIGN) ? now.top : bottom ? area.bottom - height : 0;
  if (now.left == 0 && now.top == y && now.right == area.right && now.bottom - now.top == height) return;
  s.placing = true;
  SetWindowPos(hwnd, nullptr, 0, y, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
  s.placing = false;
}

// If several buttons share a command, the first one is found, and so is the one that ChangeState
// and TestState work on.
int IndexOfCommand(const BarState& s, int command) {
  for (int i = 0; i < Count(s); ++i)
    if (s.buttons[i].data.idCommand == command) return i;
  return -1;
}

namespace {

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
  // A DIB pixel holds red in bits 16-23, a COLORREF holds it in the low byte, so the channels are
  // swapped before comparing.
  auto rgb = [](DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); };
  auto* out = static_cast<DWORD*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i) {
    COLORREF c = rgb(pixels[i]);
    bool clear = c == RGB(192, 192, 192) || c == face;
    // AlphaBlend expects colours already multiplied by alpha, hence 0 for a clear pixel and not
    // just a zero alpha. Others become opaque: 0x00FF0000 turns into 0xFFFF0000.
    out[i] = clear ? 0 : (pixels[i] | 0xFF000000u);
  }
  return strip;
}

void DrawImage(HDC dc, const BarState& s, int image, int x, int y, bool enabled) {
  // Negative and unknown image numbers draw nothing. The test also guards the search below, which
  // needs a strip that starts at or before the image.
  if (image < 0 || image >= s.imageCount) return;
  // Finds the last strip starting at or before the image. With starts 0 and 15, image 17 lies in
  // strip 1, and its picture begins at (17 - 15) times the picture width.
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

}  // namespace

void Paint(HWND hwnd, BarState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  const DWORD style = paint.style;
  look::Fill(dc, paint.client, look::Role::Face);
  // Worked out once and used for the buttons as well as for the insertion mark.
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
    // Checked buttons look like pressed ones. A press on the arrow part does not push the button
    // itself in.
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
      // Picture and label are centred in what is left beside the arrow.
      body.right -= kArrowWidth;
      RECT arrow{body.right, face.top, face.right, face.bottom};
      if (hot || down) look::Fill(dc, RECT{body.right, face.top + 2, body.right + 1, face.bottom - 2}, look::Role::Border);
      look::DrawArrow(dc, arrow, look::Arrow::Down, enabled ? look::Role::Mark : look::Role::DisabledText);
    }
    int shift = down ? 1 : 0;
    std::u16string text = TextOf(s, b);
    // Without a label the picture is centred vertically; with one it sits 3 pixels below the top
    // to leave room for the text. A pushed button shifts both by a pixel.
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

int ButtonAt(HWND hwnd, const BarState& s, POINT p) {
  std::vector<RECT> rects = Layout(hwnd, s);
  for (int i = 0; i < Count(s); ++i) {
    const RECT& r = rects[i];
    // Separators are found as well, so a caller that wants a real button must check for them.
    if (Visible(s.buttons[i]) && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

// Makes another button hot, or none with index -1, unless the target refuses. It returns the
// earlier index in either case, so a refusal shows in s.hot alone.
int SetHot(HWND hwnd, BarState& s, int index, DWORD why) {
  int previous = s.hot;
  if (index == s.hot) return previous;
  NMTBHOTITEM nm{};
  nm.idOld = s.hot >= 0 ? s.buttons[s.hot].data.idCommand : 0;
  nm.idNew = index >= 0 ? s.buttons[index].data.idCommand : 0;
  // Entering means no button was hot before, leaving means none will be after; the matching
  // command is then sent as 0.
  nm.dwFlags = why | (s.hot < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
  if (SendNotify(hwnd, s, nm.hdr, TBN_HOTITEMCHANGE)) return previous;
  s.hot = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

// Prepares a notification about one button, which must exist. The header stays zero until
// SendNotify fills it in.
NMTOOLBARW ButtonNotice(HWND hwnd, const BarState& s, int index) {
  NMTOOLBARW nm{};
  nm.iItem = s.buttons[index].data.idCommand;
  nm.tbButton = s.buttons[index].data;
  nm.rcButton = ButtonRect(hwnd, s, index);
  return nm;
}

void Press(HWND hwnd, BarState& s, int index) {
  TBBUTTON& b = s.buttons[index].data;
  // BTNS_CHECKGROUP consists of more than one bit and shares one with BTNS_CHECK, so the whole
  // mask is compared; a plain test would take simple check buttons for group members.
  if ((b.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) {
    // A group is the unbroken run of check-group buttons around this one, ended by a button of
    // another kind such as a separator. If buttons 1 to 3 form the run and 3 is pressed, 1 to 3
    // are cleared and then 3 is set, so pressing a checked one leaves it checked.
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
  // Sent last, so the target finds the new check state. It may add or remove buttons while
  // handling this, so b must not be used after the call.
  if (HWND target = NotifyTarget(hwnd, s))
    SendMessageW(target, WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

bool InsertButton(HWND hwnd, BarState& s, int index, const TBBUTTON& data) {
  // A negative index or one past the end appends.
  if (index < 0 || index > Count(s)) index = Count(s);
  Button button;
  button.data = data;
  // iString beyond the string indexes is the text itself.
  if (data.iString > 0xFFFF) button.text = reinterpret_cast<const char16_t*>(data.iString);
  s.buttons.insert(s.buttons.begin() + index, button);
  // Hot and pressed are indexes and have to follow their buttons: with button 2 hot, an insert at
  // 1 makes it 3. The value -1 stays, since index is at least 0 here.
  for (int* mark : {&s.hot, &s.pressed})
    if (*mark >= index) ++*mark;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Appends to the string list and returns the index of the first new string, which buttons then use
// as iString; -1 means failure. Strings already in the list keep their index.
int AddStrings(BarState& s, WPARAM wParam, LPARAM lParam) {
  int first = static_cast<int>(s.strings.size());
  if (wParam) {
    // A string resource: its text holds the strings, each ended by its first character.
    char16_t buffer[1024] = {};
    int length = LoadStringW(reinterpret_cast<HINSTANCE>(wParam), static_cast<UINT>(lParam), buffer, 1024);
    if (length <= 0) return -1;
    // For the resource "/New/Open/" the separator is a slash and the strings are "New" and "Open".
    // The closing slash adds no empty string, because the loop ends where the text does.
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
    // Steps over the text and its NUL to the next one; the list must end with an extra NUL, or the
    // loop would read on past it.
    text += entry.size() + 1;
    s.strings.push_back(std::move(entry));
  }
  return first;
}

int AddBitmap(HWND hwnd, BarState& s, int images, const TBADDBITMAP* add) {
  if (!add || images <= 0) return -1;
  // With an hInst, nID is a resource number; without one it is a bitmap handle.
  HBITMAP source = add->hInst ? LoadBitmapW(add->hInst, MAKEINTRESOURCEW(add->nID))
                              : reinterpret_cast<HBITMAP>(add->nID);
  int width = 0, height = 0;
  HBITMAP strip = MakeStrip(source, &width, &height);
  // Just the bitmap loaded here is deleted; one passed in as a handle still belongs to the caller.
  // MakeStrip has made its own copy by now.
  if (add->hInst && source) DeleteObject(source);
  if (!strip) return -1;
  int first = s.imageCount;
  s.strips.push_back(strip);
  // The two vectors run in parallel, and the starts rise because images is above 0; DrawImage's
  // search depends on both.
  s.stripStarts.push_back(first);
  s.imageCount += images;
  InvalidateRect(hwnd, nullptr, TRUE);
  return first;
}

// Fills in the fields the mask asks for and leaves the rest untouched. Text is cut to fit: cchText
// counts the NUL, so room for 4 takes three characters.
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

// Sets or clears one state bit on the button with this command; FALSE means there is no such
// button. The parent is not told.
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
  // -1 tells an unknown command apart from a flag that is not set.
  if (index < 0) return -1;
  return (s.buttons[index].data.fsState & flag) ? TRUE : FALSE;
}

namespace {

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
  // The old tools are removed by the commands they were added with, which may no longer exist
  // among the buttons, so this loop goes by tipTools.
  for (const auto& [command, rect] : s.tipTools) {
    tool.uId = static_cast<UINT_PTR>(command);
    SendMessageW(s.tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // No text is stored in the tip; it asks for one when it shows, naming the tool by its command,
  // and TipText answers.
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  for (const auto& [command, rect] : wanted) {
    tool.uId = static_cast<UINT_PTR>(command);
    tool.rect = rect;
    SendMessageW(s.tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // Must match what the tip now holds, as the next comparison and removal start from it.
  s.tipTools = std::move(wanted);
}

}  // namespace

void RelayToTips(HWND hwnd, BarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) {
    // The tools are brought up to date before the move is passed on, so the tip looks for the
    // pointer among the present rectangles.
    SyncTips(hwnd, s);
    TrackLeave(hwnd);
  } else if (message == WM_MOUSELEAVE) {
    // The tip learns of the pointer leaving as a move to where no button is.
    message = WM_MOUSEMOVE;
    // Layout starts at x = 0 and y = 2, so no tool contains (-1, -1).
    lParam = MAKELPARAM(-1, -1);
  }
  MSG msg{hwnd, message, wParam, lParam, 0, {}};
  SendMessageW(s.tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// Asks the parent for a button's tip text, with a buffer of 256 characters including the NUL. If
// that stays empty, the tip's own request is passed on for the parent to fill in, and its answer
// returned.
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
    // The tip reads the text after this function has returned, when buffer is gone, so the text is
    // kept in the bar's state until the next request replaces it.
    s.tipText = buffer;
    info.lpszText = s.tipText.data();
    return 0;
  }
  return SendMessageW(NotifyTarget(hwnd, s), WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

// Releases the strips made by MakeStrip and the tool tip. The handles remain in s, so nothing may
// draw with it afterwards.
void FreeHeld(BarState& s) {
  for (HBITMAP strip : s.strips) DeleteObject(strip);
  // The tip may already have been destroyed along with its owner window, hence the IsWindow test.
  if (s.tips && IsWindow(s.tips)) DestroyWindow(s.tips);
}

}  // namespace controls::toolbar
