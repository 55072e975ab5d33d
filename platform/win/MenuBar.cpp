/*
 * Lays out, paints and hit-tests the line of menu titles above a window's client area, and runs
 * the loop that opens their popups. The layout is not cached: painting, hit tests and tracking
 * measure the titles afresh through Items, so they agree. The one stored state is the highlighted
 * index, a window property that SetHotItem changes before asking for a repaint. TrackMenuBar goes
 * from title to title as AnswerPopup reports, and posts the chosen command to the owner.
 */
#include "platform/win/MenuBar.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/PopupMenuWindow.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

constexpr const char16_t* kHotProperty = u"QvMenuBarHot";  // highlighted item + 1
constexpr int kItemPadding = 8;

struct BarItem {
  RECT screen{};
  std::u16string text;
  UINT state = 0;
};

// The bar's screen rectangle: the line just above the client area.
RECT BarScreenRect(HWND hwnd) {
  int height = MenuBarHeight(hwnd);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The client rectangle starts at 0, so its right is the width: origin 100,80, width 400 and
  // height 20 give 100,60 to 500,80.
  return RECT{origin.x, origin.y - height, origin.x + client.right, origin.y};
}

// One entry per menu position, empty titles included, so an index here is also a menu position.
// Titles lie side by side: in a bar starting at 100, a first text 30 wide covers 102 to 148,
// padding included.
std::vector<BarItem> Items(HWND hwnd) {
  std::vector<BarItem> items;
  HMENU menu = GetMenu(hwnd);
  if (!menu) return items;
  RECT bar = BarScreenRect(hwnd);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, look::UiFont());
  int x = bar.left + 2;
  int count = std::max(0, GetMenuItemCount(menu));
  for (int i = 0; i < count; ++i) {
    BarItem item;
    int length = GetMenuStringW(menu, static_cast<UINT>(i), nullptr, 0, MF_BYPOSITION);
    item.text.assign(static_cast<size_t>(std::max(0, length)) + 1, u'\0');
    item.text.resize(static_cast<size_t>(std::max(0, GetMenuStringW(menu, static_cast<UINT>(i), item.text.data(),
                                                                    static_cast<int>(item.text.size()), MF_BYPOSITION))));
    item.state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    RECT r{0, 0, 10000, 0};
    if (!item.text.empty())
      DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    int width = (r.right - r.left) + 2 * kItemPadding;
    item.screen = RECT{x, bar.top, x + width, bar.bottom};
    x += width;
    items.push_back(std::move(item));
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return items;
}

// The property has the index plus one, so a missing property (null) reads as -1, no highlight.
int HotItem(HWND hwnd) { return static_cast<int>(reinterpret_cast<intptr_t>(GetPropW(hwnd, kHotProperty))) - 1; }

void SetHotItem(HWND hwnd, int index) {
  if (index < 0) RemovePropW(hwnd, kHotProperty);
  else SetPropW(hwnd, kHotProperty, reinterpret_cast<HANDLE>(static_cast<intptr_t>(index + 1)));
  DrawMenuBar(hwnd);
}

WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

}  // namespace

int MenuBarHeight(HWND hwnd) {
  if (!IsWindow(hwnd) || (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) || !GetMenu(hwnd)) return 0;
  return GetSystemMetrics(SM_CYMENU);
}

void PaintMenuBar(HWND hwnd, HDC dc, const RECT& bar) {
  look::Fill(dc, bar, look::Role::Face);
  RECT barScreen = BarScreenRect(hwnd);
  int hot = HotItem(hwnd);
  HGDIOBJ old = SelectObject(dc, look::UiFont());
  SetBkMode(dc, TRANSPARENT);
  std::vector<BarItem> items = Items(hwnd);
  for (size_t i = 0; i < items.size(); ++i) {
    const BarItem& item = items[i];
    // From screen to dc coordinates: with the bar at 100 on screen and at 4 in the dc, a title at
    // 102 is drawn at 6.
    RECT r{item.screen.left - barScreen.left + bar.left, bar.top, item.screen.right - barScreen.left + bar.left,
           bar.bottom};
    if (r.left >= bar.right) break;
    r.right = std::min(r.right, bar.right);
    bool grey = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (static_cast<int>(i) == hot) look::Fill(dc, r, look::Role::Selection);
    SetTextColor(dc, look::Color(grey ? look::Role::DisabledText
                                      : static_cast<int>(i) == hot ? look::Role::SelectionText : look::Role::Text));
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  SelectObject(dc, old);
}

bool OnMenuBar(HWND hwnd, POINT screen) {
  if (!MenuBarHeight(hwnd)) return false;
  RECT bar = BarScreenRect(hwnd);
  return screen.x >= bar.left && screen.x < bar.right && screen.y >= bar.top && screen.y < bar.bottom;
}

int MenuBarItemAt(HWND hwnd, POINT screen) {
  if (!OnMenuBar(hwnd, screen)) return -1;
  std::vector<BarItem> items = Items(hwnd);
  for (size_t i = 0; i < items.size(); ++i)
    if (screen.x >= items[i].screen.left && screen.x < items[i].screen.right) return static_cast<int>(i);
  return -1;
}

// The first single ampersand of a title marks its letter; a doubled one is literal text and
// skipped, so "R&&D &Tools" answers to T. The first matching title wins, and case is ignored for a
// to z alone.
int MenuBarMnemonic(HWND hwnd, WCHAR c) {
  if (!MenuBarHeight(hwnd)) return -1;
  std::vector<BarItem> items = Items(hwnd);
  for (size_t i = 0; i < items.size(); ++i) {
    const std::u16string& text = items[i].text;
    for (size_t k = 0; k + 1 < text.size(); ++k) {
      if (text[k] != u'&') continue;
      if (text[k + 1] == u'&') {
        ++k;
        continue;
      }
      if (Upper(text[k + 1]) == Upper(c)) return static_cast<int>(i);
      break;
    }
  }
  return -1;
}

// With keyboard set, a popup opens with its first entry selected.
void TrackMenuBar(HWND hwnd, int index, bool keyboard) {
  HMENU bar = GetMenu(hwnd);
  if (!bar) return;
  int count = GetMenuItemCount(bar);
  if (index < 0 || index >= count) return;
  SendMessageW(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // The owner may take the menu away while answering any of these.
  while (IsWindow(hwnd) && GetMenu(hwnd) == bar) {
    // Measured again on each pass, as the owner may have changed the titles while handling a
    // message.
    std::vector<BarItem> items = Items(hwnd);
    if (index < 0 || index >= static_cast<int>(items.size())) break;
    SetHotItem(hwnd, index);
    HMENU sub = GetSubMenu(bar, index);
    UINT state = GetMenuState(bar, static_cast<UINT>(index), MF_BYPOSITION);
    if (state & (MF_GRAYED | MF_DISABLED)) break;
    if (!sub) {
      // A plain item on the bar is a command of its own.
      UINT id = GetMenuItemID(bar, index);
      if (id != static_cast<UINT>(-1)) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
      break;
    }
    // Sent rather than posted, so the owner can still change the popup before it shows; it may
    // even destroy it, hence the check after.
    SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, FALSE));
    if (!IsMenu(sub)) break;
    PopupTrackRequest request;
    request.menu = sub;
    request.at = POINT{items[static_cast<size_t>(index)].screen.left, items[static_cast<size_t>(index)].screen.bottom};
    request.owner = hwnd;
    request.fromBar = true;
    request.barItem = index;
    request.selectFirst = keyboard;
    request.bar = BarScreenRect(hwnd);
    PopupTrackResult result = AnswerPopup(request);
    if (result.chosen) {
      // Posted, so the command is handled after the loop has been left and WM_EXITMENULOOP sent.
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(result.chosen, 0), 0);
      break;
    }
    if (result.barMove) {
      // Adding the count keeps a step left from going negative: with 3 titles, 0 - 1 + 3 gives 2,
      // and 2 + 1 + 3 wraps to 0.
      index = (index + result.barMove + static_cast<int>(items.size())) % static_cast<int>(items.size());
      keyboard = true;
      continue;
    }
    if (result.barClick) {
      int other = MenuBarItemAt(hwnd, result.clickAt);
      if (other >= 0 && other != index) {
        index = other;
        keyboard = false;
        continue;
      }
    }
    break;
  }
  if (IsWindow(hwnd)) {
    SetHotItem(hwnd, -1);
    SendMessageW(hwnd, WM_EXITMENULOOP, FALSE, 0);
  }
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  // A wParam of 1 stands for the whole frame; being sent, the message is handled before this
  // returns.
  SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  return TRUE;
}
