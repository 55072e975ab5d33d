/*
 * Shows popup menus and runs the modal loop in which the user picks an item. TrackPopupWindow
 * makes a Tracker per call, whose Run opens the first window, captures the mouse and reads the
 * thread's messages itself. Mouse and key input moves a highlight and grows or shrinks a stack of
 * levels, one window for each open menu. Layout turns a menu's items into rows, which painting,
 * hit-testing and the keyboard then share. A choice or a cancel sets a flag that ends the loop,
 * and the levels are closed from the deepest up before the result is returned.
 */
#include "platform/win/PopupMenuWindow.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

constexpr int kBorder = 2;        // outline and inner margin
constexpr int kMarkColumn = 24;   // check mark or item picture
constexpr int kArrowColumn = 18;  // sub-menu arrow
constexpr int kAccelGap = 24;     // between the label and the accelerator text
constexpr int kSeparatorHeight = 7;

// A copy of one menu item, taken by Layout when its menu opens. Later changes to the menu do not
// show in a window that is already open.
struct Row {
  RECT rect{};  // client coordinates
  UINT type = 0;
  UINT state = 0;
  UINT id = 0;
  HMENU sub = nullptr;
  HBITMAP bitmap = nullptr;
  SIZE bitmapSize{};
  std::u16string label;
  std::u16string accel;

  bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
  bool Enabled() const { return !Separator() && !(state & MFS_GRAYED); }
};

// One open menu and its window. The window keeps a raw pointer to its Level, so a Level must not
// move in memory while the window exists. `screen` has to match the window's real position, as
// hit-testing relies on it, and `hot` is -1 when no row is highlighted.
struct Level {
  HMENU menu = nullptr;
  HWND hwnd = nullptr;
  std::vector<Row> rows;
  RECT screen{};
  int hot = -1;
  int labelWidth = 0;
  int accelWidth = 0;
};

constexpr const char16_t* kClassName = u"QvPopupMenu";

// The right and bottom edges are outside, so a point on the border of two adjoining rows belongs
// to just one of them.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return SIZE{};
  return SIZE{info.bmWidth, info.bmHeight};
}

// DT_CALCRECT measures without drawing. Prefix handling stays on, so the '&' of a mnemonic adds no
// width. Empty text is zero, which Layout uses to tell that a menu has no accelerators.
SIZE TextSize(HDC dc, const std::u16string& text, UINT format) {
  if (text.empty()) return SIZE{};
  RECT r{0, 0, 10000, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_SINGLELINE);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void PaintLevel(HWND hwnd, HDC dc, const Level& level) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // Fills everything, because the window procedure claims WM_ERASEBKGND without drawing a
  // background.
  look::Fill(dc, client, look::Role::Field);
  look::Frame(dc, client, look::Role::Border);
  HGDIOBJ oldFont = SelectObject(dc, look::UiFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < level.rows.size(); ++i) {
    const Row& row = level.rows[i];
    if (row.Separator()) {
      // A line one pixel high in the middle: a row from 30 to 37 draws it at 33. It starts after
      // the mark column.
      int y = (row.rect.top + row.rect.bottom) / 2;
      RECT line{row.rect.left + kMarkColumn, y, row.rect.right - 4, y + 1};
      look::Fill(dc, line, look::Role::Border);
      continue;
    }
    bool hot = static_cast<int>(i) == level.hot;
    // A grayed row can be highlighted too, for instance by the arrow keys, but in another colour
    // than one that can be chosen.
    if (hot) look::Fill(dc, row.rect, row.Enabled() ? look::Role::Selection : look::Role::Hot);
    look::Role textRole = !row.Enabled() ? look::Role::DisabledText
                          : hot         ? look::Role::SelectionText
                                        : look::Role::FieldText;
    SetTextColor(dc, look::Color(textRole));
    // The picture and the check mark share the first column; a checked item with a picture
    // shows the picture framed.
    RECT mark{row.rect.left, row.rect.top, row.rect.left + kMarkColumn, row.rect.bottom};
    if (row.bitmap && row.bitmapSize.cx > 0) {
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, row.bitmap);
      // A picture too large for its place is cropped, not scaled: the column of 24 leaves at most
      // 22 pixels of width. One 16 wide is centred 4 pixels in.
      int w = std::min<int>(row.bitmapSize.cx, kMarkColumn - 2);
      int h = std::min<int>(row.bitmapSize.cy, row.rect.bottom - row.rect.top - 2);
      int x = mark.left + (kMarkColumn - w) / 2;
      int y = mark.top + (mark.bottom - mark.top - h) / 2;
      BitBlt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
      // The bitmap must leave the memory DC before that is deleted, which also frees it to be
      // selected elsewhere.
      SelectObject(memory, old);
      DeleteDC(memory);
      if (row.state & MFS_CHECKED) {
        RECT box{x - 1, y - 1, x + w + 1, y + h + 1};
        look::Frame(dc, box, look::Role::HotBorder);
      }
    } else if (row.state & MFS_CHECKED) {
      int size = 11;
      POINT at{mark.left + (kMarkColumn - size) / 2, mark.top + (mark.bottom - mark.top - size) / 2};
      look::DrawCheck(dc, at, size, (row.type & MFT_RADIOCHECK) != 0, 1, row.Enabled(), false);
    }
    RECT text{mark.right, row.rect.top, mark.right + level.labelWidth, row.rect.bottom};
    DrawTextW(dc, row.label.c_str(), static_cast<int>(row.label.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!row.accel.empty()) {
      // Right-aligned against the arrow column, so accelerators line up whatever the length of the
      // labels.
      RECT accel{text.right, row.rect.top, row.rect.right - kArrowColumn, row.rect.bottom};
      DrawTextW(dc, row.accel.c_str(), static_cast<int>(row.accel.size()), &accel,
                DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    if (row.sub) {
      RECT arrow{row.rect.right - kArrowColumn, row.rect.top, row.rect.right, row.rect.bottom};
      look::DrawArrow(dc, arrow, look::Arrow::Right, textRole);
    }
  }
  SelectObject(dc, oldFont);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // A click in the menu must not take activation away from the window the user works in.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // The pointer is null before Open sets it and after CloseFrom clears it. BeginPaint and
      // EndPaint run regardless, which validates the window.
      if (auto* level = reinterpret_cast<const Level*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        PaintLevel(hwnd, dc, *level);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  // The class is registered once for the process, even when several threads open menus.
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DROPSHADOW;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
  });
}

// The items of `menu` as they stand now, laid out in rows; answers the window's size.
SIZE Layout(Level& level) {
  level.rows.clear();
  // The screen DC serves only to measure text here, as the menu's window does not exist yet.
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, look::UiFont());
  int lineHeight = std::max(20, TextSize(dc, u"Ag", 0).cy + 6);
  int count = std::max(0, GetMenuItemCount(level.menu));
  level.labelWidth = level.accelWidth = 0;
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP;
    if (!GetMenuItemInfoW(level.menu, static_cast<UINT>(i), TRUE, &info)) continue;
    Row row;
    row.type = info.fType;
    row.state = info.fState;
    row.id = info.wID;
    row.sub = info.hSubMenu;
    row.bitmap = info.hbmpItem;
    row.bitmapSize = BitmapSize(row.bitmap);
    if (!row.Separator()) {
      // Asks for the length first, then reads into a buffer with room for the terminator. The
      // resize to the number of characters copied drops the terminator again.
      int length = GetMenuStringW(level.menu, static_cast<UINT>(i), nullptr, 0, MF_BYPOSITION);
      std::u16string text(static_cast<size_t>(std::max(0, length)) + 1, u'\0');
      text.resize(static_cast<size_t>(std::max(0, GetMenuStringW(level.menu, static_cast<UINT>(i), text.data(),
                                                                 static_cast<int>(text.size()), MF_BYPOSITION))));
      // Text before the tab is the label, text after it the accelerator: "Copy\tCtrl+C" splits
      // into "Copy" and "Ctrl+C". Without a tab the whole text is the label.
      size_t tab = text.find(u'\t');
      row.label = text.substr(0, tab);
      if (tab != std::u16string::npos) row.accel = text.substr(tab + 1);
      level.labelWidth = std::max<int>(level.labelWidth, TextSize(dc, row.label, 0).cx);
      level.accelWidth = std::max<int>(level.accelWidth, TextSize(dc, row.accel, 0).cx);
    }
    level.rows.push_back(std::move(row));
  }
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  // A label width of 90 and an accelerator width of 40 give 24 + 90 + 24 + 40 + 18 = 196, and 200
  // with the borders. Without accelerators their gap goes too.
  int width = kMarkColumn + level.labelWidth + (level.accelWidth ? kAccelGap + level.accelWidth : 0) +
              kArrowColumn;
  width = std::max(width, 80);
  int y = kBorder;
  for (Row& row : level.rows) {
    // A picture may make its row taller: one 32 pixels high needs 36, even where the text would
    // fit in 20.
    int height = row.Separator() ? kSeparatorHeight
                                 : std::max<int>(lineHeight, row.bitmapSize.cy + 4);
    row.rect = RECT{kBorder, y, kBorder + width, y + height};
    y += height;
  }
  if (level.rows.empty()) y += lineHeight;  // an empty menu still shows as a small box
  return SIZE{width + 2 * kBorder, y + kBorder};
}

// Where a window of `size` goes so that it stays on the screen: the preferred corner first,
// flipped to the other side of `flipX`/`flipY` when it would run off an edge.
POINT Place(SIZE size, POINT preferred, int flipX, int flipY) {
  int screenW = GetSystemMetrics(SM_CXSCREEN);
  int screenH = GetSystemMetrics(SM_CYSCREEN);
  POINT at = preferred;
  // On a screen 1920 wide, a menu 200 wide preferred at 1800 with flipX 1800 goes to 1600, ending
  // where it would have begun.
  if (at.x + size.cx > screenW) at.x = flipX - size.cx;
  if (at.y + size.cy > screenH) at.y = flipY - size.cy;
  // If neither side fits, the window is pushed back onto the screen. The outer maximum wins for
  // one larger than the screen, so its top left corner stays visible.
  at.x = std::max(0, std::min<int>(at.x, screenW - size.cx));
  at.y = std::max(0, std::min<int>(at.y, screenH - size.cy));
  return at;
}

class Tracker {
 public:
  explicit Tracker(const PopupTrackRequest& request)
      : m_request(request), m_notify(!(request.flags & TPM_NONOTIFY)) {}
  // Closes whatever is still open, however Run was left.
  ~Tracker() { CloseFrom(0); }

  PopupTrackResult Run();

 private:
  void Open(HMENU menu, POINT preferred, int flipX, int flipY);
  void CloseFrom(size_t level);
  void SetHot(size_t level, int row);
  void OpenSub(size_t level);
  void Choose(size_t level, int row);
  // Only marks the end: the windows close once the loop in Run notices, so the handlers may still
  // use their levels after this.
  void Cancel() { m_done = true; }
  void OnMouse(const MSG& msg);
  void OnKey(UINT key);
  void OnChar(WCHAR c);
  void Move(int step);
  // The owner may be destroyed while the menu is open, so it is checked at each notification.
  // TPM_NONOTIFY silences them all.
  void Notify(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_notify && IsWindow(m_request.owner)) SendMessageW(m_request.owner, message, wParam, lParam);
  }
  // The deepest level under the screen point, with the row under it (-1 between rows).
  bool HitTest(POINT screen, size_t& level, int& row) const;

  PopupTrackRequest m_request;
  bool m_notify;
  // The first entry is the menu asked for and the last the deepest open sub-menu, which receives
  // the keys. Pointers keep each Level at its address when the vector grows.
  std::vector<std::unique_ptr<Level>> m_levels;
  PopupTrackResult m_result;
  bool m_done = false;
};

void Tracker::Open(HMENU menu, POINT preferred, int flipX, int flipY) {
  auto level = std::make_unique<Level>();
  level->menu = menu;
  SIZE size = Layout(*level);
  POINT at = Place(size, preferred, flipX, flipY);
  level->screen = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
  level->hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, u"",
                                WS_POPUP, at.x, at.y, size.cx, size.cy, m_request.owner, nullptr,
                                nullptr, nullptr);
  // Without a window the stack stays as it was. Callers see the failure by comparing its size.
  if (!level->hwnd) return;
  // Set before the window is shown, so that the first paint already finds its rows.
  SetWindowLongPtrW(level->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(level.get()));
  SetWindowPos(level->hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(level->hwnd);
  m_levels.push_back(std::move(level));
}

// Closes the levels from index `first` up, deepest first; 0 closes all of them.
void Tracker::CloseFrom(size_t first) {
  while (m_levels.size() > first) {
    std::unique_ptr<Level> level = std::move(m_levels.back());
    m_levels.pop_back();
    // The window may be gone already, for example along with its owner. Its pointer is cleared
    // before the destruction, so no message handled meanwhile reaches a Level about to be freed.
    if (IsWindow(level->hwnd)) {
      SetWindowLongPtrW(level->hwnd, GWLP_USERDATA, 0);
      DestroyWindow(level->hwnd);
    }
  }
}

void Tracker::SetHot(size_t index, int row) {
  Level& level = *m_levels[index];
  // A separator counts as no row at all.
  if (row >= 0 && level.rows[static_cast<size_t>(row)].Separator()) row = -1;
  // Returning early for the same row matters: the pointer moving within a parent item must not
  // close the sub-menu that item has open.
  if (level.hot == row) return;
  // Deeper levels belong to the row highlighted until now, so they close when the highlight moves.
  CloseFrom(index + 1);
  level.hot = row;
  InvalidateRect(level.hwnd, nullptr, FALSE);
  UpdateWindow(level.hwnd);
  if (row < 0) return;
  const Row& r = level.rows[static_cast<size_t>(row)];
  UINT flags = MF_HILITE | (r.state & MFS_GRAYED) | (r.state & MFS_CHECKED) | (r.sub ? MF_POPUP : 0) |
               (r.bitmap ? MF_BITMAP : 0);
  // WM_MENUSELECT identifies an item with a sub-menu by its position and any other by its id.
  // MF_POPUP in the flags tells the owner which it is.
  WPARAM item = r.sub ? static_cast<WPARAM>(row) : r.id;
  Notify(WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(level.menu));
}

void Tracker::OpenSub(size_t index) {
  Level& level = *m_levels[index];
  // Does nothing without a highlight or when a deeper level is already open, so it can be called
  // at every mouse move.
  if (level.hot < 0 || m_levels.size() > index + 1) return;
  const Row& row = level.rows[static_cast<size_t>(level.hot)];
  if (!row.sub || !row.Enabled() || !IsMenu(row.sub)) return;
  // Sent before Open lays out the items, so changes the owner makes in reply are shown.
  Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(row.sub), MAKELPARAM(level.hot, FALSE));
  // The owner may have changed the menu while answering.
  if (!IsMenu(row.sub)) return;
  HMENU sub = row.sub;
  // To the right of the parent window. Taking off the border puts the sub-menu's first row level
  // with the row that opened it.
  POINT preferred{level.screen.left + row.rect.right + kBorder, level.screen.top + row.rect.top - kBorder};
  // When there is no room, the sub-menu flips to the left of the parent window, or upwards so that
  // its last row ends level with the parent row.
  Open(sub, preferred, level.screen.left, level.screen.top + row.rect.bottom + kBorder);
}

void Tracker::Choose(size_t index, int row) {
  Level& level = *m_levels[index];
  if (row < 0) return;
  const Row& r = level.rows[static_cast<size_t>(row)];
  if (!r.Enabled()) return;
  // An item with a sub-menu is never a result: choosing it opens the sub-menu and the menu goes
  // on.
  if (r.sub) {
    SetHot(index, row);
    OpenSub(index);
    return;
  }
  m_result.chosen = r.id;
  m_done = true;
}

bool Tracker::HitTest(POINT screen, size_t& index, int& row) const {
  // Deepest first, because a sub-menu may lie over its parents. `index` and `row` are left
  // untouched when no level is hit.
  for (size_t i = m_levels.size(); i-- > 0;) {
    const Level& level = *m_levels[i];
    if (!Inside(level.screen, screen)) continue;
    index = i;
    row = -1;
    POINT local{screen.x - level.screen.left, screen.y - level.screen.top};
    for (size_t r = 0; r < level.rows.size(); ++r)
      if (Inside(level.rows[r].rect, local)) row = static_cast<int>(r);
    return true;
  }
  return false;
}

void Tracker::OnMouse(const MSG& msg) {
  // The casts keep the sign: 0xFFF6 is -10, a point left of or above the origin.
  POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  // Captured mouse messages are relative to the window that receives them, while the wheel message
  // already carries screen coordinates.
  if (msg.message != WM_MOUSEWHEEL) ClientToScreen(msg.hwnd, &screen);
  size_t index = 0;
  int row = -1;
  bool over = HitTest(screen, index, row);
  bool rightChooses = (m_request.flags & TPM_RIGHTBUTTON) != 0;
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (!over) {
        // Along the bar the pointer opens the menu of whichever item it reaches.
        if (m_request.fromBar && Inside(m_request.bar, screen)) {
          int item = MenuBarItemAt(m_request.owner, screen);
          // Only an item other than the one whose menu is open ends this menu. It is reported as a
          // click at that point, which lets the caller carry on from there.
          if (item >= 0 && item != m_request.barItem) {
            m_result.barClick = true;
            m_result.clickAt = screen;
            Cancel();
          }
        }
        return;
      }
      // Moving off the items keeps an open sub-menu's parent item highlighted.
      if (row < 0 && m_levels.size() > index + 1) return;
      SetHot(index, row);
      OpenSub(index);
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // A press only highlights and opens sub-menus; the choice is made on release.
      if (over) {
        SetHot(index, row);
        OpenSub(index);
        return;
      }
      // A press outside closes the menu, and one on the bar is also passed back with its position.
      if (m_request.fromBar && Inside(m_request.bar, screen)) {
        m_result.barClick = true;
        m_result.clickAt = screen;
      }
      Cancel();
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // The right button chooses only if the caller asked for it with TPM_RIGHTBUTTON.
      if (msg.message == WM_RBUTTONUP && !rightChooses) return;
      // A release outside the menu is ignored, so letting go of the button that opened the menu
      // does not close it. Items with a sub-menu were handled on the move or the press.
      if (over && row >= 0 && !m_levels[index]->rows[static_cast<size_t>(row)].sub) Choose(index, row);
      return;
    default: return;
  }
}

// Moves the highlight in the deepest level, wrapping at the ends: of 5 rows, 4 goes down to 0 and
// 0 goes up to 4. Without a highlight it starts at the first or last row. Separators are skipped,
// grayed rows are not, and the count of tries ends the search in a menu of separators.
void Tracker::Move(int step) {
  size_t index = m_levels.size() - 1;
  Level& level = *m_levels[index];
  int n = static_cast<int>(level.rows.size());
  if (n == 0) return;
  int row = level.hot;
  for (int tries = 0; tries < n; ++tries) {
    row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
    if (!level.rows[static_cast<size_t>(row)].Separator()) {
      SetHot(index, row);
      return;
    }
  }
}

void Tracker::OnKey(UINT key) {
  size_t index = m_levels.size() - 1;
  Level& level = *m_levels[index];
  switch (key) {
    case VK_UP: Move(-1); return;
    case VK_DOWN: Move(+1); return;
    case VK_HOME:
      level.hot = -1;
      SetHot(index, -1);
      Move(+1);
      return;
    case VK_END:
      // With no row highlighted, Move(-1) begins at the last row.
      SetHot(index, -1);
      Move(-1);
      return;
    case VK_RIGHT:
      if (level.hot >= 0 && level.rows[static_cast<size_t>(level.hot)].sub &&
          level.rows[static_cast<size_t>(level.hot)].Enabled()) {
        OpenSub(index);
        // The sub-menu may have failed to open, in which case the highlight stays on the parent
        // item.
        if (m_levels.size() > index + 1) Move(+1);
        return;
      }
      // An item without a usable sub-menu, or no highlight, sends Right on to the next menu of the
      // bar.
      if (m_request.fromBar) {
        m_result.barMove = +1;
        Cancel();
      }
      return;
    case VK_LEFT:
      // Left goes back one level, and only from the first one does it move along the bar.
      if (index > 0) {
        CloseFrom(index);
        return;
      }
      if (m_request.fromBar) {
        m_result.barMove = -1;
        Cancel();
      }
      return;
    case VK_ESCAPE:
      if (index > 0) CloseFrom(index);
      else Cancel();
      return;
    case VK_RETURN:
      if (level.hot >= 0) {
        // For an item with a sub-menu this opens a level, whose first row is then highlighted. For
        // any other the count stays the same.
        Choose(index, level.hot);
        if (m_levels.size() > index + 1) Move(+1);
      }
      return;
    case VK_MENU:
    // Closes the whole menu at any depth, where Escape goes back one level at a time.
    case VK_F10: Cancel(); return;
    default: return;
  }
}

// The mnemonic of an item: the character after a single '&', folded to upper case. It may stand
// in the accelerator part after the tab ("New\tCtrl+N(&N)"), as many of the editor's items have it.
WCHAR Mnemonic(const std::u16string& label) {
  // Stops one short of the end, so a final '&' with nothing after it is no mnemonic.
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != u'&') continue;
    // A doubled '&' is a literal one and both are skipped: "Cut && &Paste" answers P.
    if (label[i + 1] == u'&') {
      ++i;
      continue;
    }
    WCHAR c = label[i + 1];
    return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c;
  }
  return 0;
}

void Tracker::OnChar(WCHAR c) {
  if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - u'a' + u'A');
  size_t index = m_levels.size() - 1;
  Level& level = *m_levels[index];
  std::vector<int> matches;
  for (size_t r = 0; r < level.rows.size(); ++r) {
    const Row& row = level.rows[r];
    // The tab was dropped by Layout, so label and accelerator are joined again to find a mnemonic
    // in either.
    if (!row.Separator() && Mnemonic(row.label + row.accel) == c) matches.push_back(static_cast<int>(r));
  }
  if (matches.empty()) return;
  if (matches.size() > 1) {
    // Several items share the letter: each press moves to the next one.
    auto next = std::find_if(matches.begin(), matches.end(), [&](int r) { return r > level.hot; });
    // With matches at 1, 4 and 6, a highlight on 4 moves to 6 and one on 6 wraps to 1. The item is
    // only highlighted; Enter chooses it.
    SetHot(index, next == matches.end() ? matches.front() : *next);
    return;
  }
  // A letter with one match acts at once, except that Choose refuses a grayed item, which is then
  // just highlighted.
  SetHot(index, matches.front());
  Choose(index, matches.front());
  if (m_levels.size() > index + 1) Move(+1);
}

PopupTrackResult Tracker::Run() {
  RegisterPopupClass();
  int width = 0;
  {
    // Laid out once only for its width, which right and centre alignment need before the window is
    // placed.
    Level probe;
    probe.menu = m_request.menu;
    width = Layout(probe).cx;
  }
  POINT at = m_request.at;
  if (m_request.flags & TPM_RIGHTALIGN) at.x -= width;
  else if (m_request.flags & TPM_CENTERALIGN) at.x -= width / 2;
  Open(m_request.menu, at, m_request.at.x, m_request.at.y);
  if (m_levels.empty()) return m_result;
  // Moved after opening, when the height is known: at 500 with a height of 120 the top becomes
  // 380. The stored rectangle changes together with the window, or clicks would hit the wrong
  // rows.
  if (m_request.flags & TPM_BOTTOMALIGN) {
    Level& first = *m_levels.front();
    int height = first.screen.bottom - first.screen.top;
    first.screen.top = std::max(0, static_cast<int>(m_request.at.y) - height);
    first.screen.bottom = first.screen.top + height;
    SetWindowPos(first.hwnd, nullptr, first.screen.left, first.screen.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_request.selectFirst) Move(+1);
  // The first window holds the capture for the whole run, as it outlives the sub-menus. Mouse
  // input then arrives here even outside the menu.
  HWND capture = m_levels.front()->hwnd;
  SetCapture(capture);
  // A test's bound is real time: the manual clock of a test may never move.
  using Clock = std::chrono::steady_clock;
  const bool bounded = m_request.limitMs != 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_request.limitMs);
  MSG msg{};
  // The owner gone, the capture taken by someone else, or a test's time up.
  auto ended = [&] {
    return m_done || !IsWindow(m_request.owner) || GetCapture() != capture ||
           (bounded && Clock::now() >= deadline);
  };
  while (!ended()) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Notify(WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(m_levels.back()->hwnd));
      // What the owner did while told of the idle turn may have ended the menu: nothing would
      // wake the wait below then.
      if (ended()) break;
      if (!bounded) {
        // The owner may have caused new messages while handling the idle notice, so the queue is
        // checked before the thread sleeps.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
        continue;
      }
      // WaitMessage has no time-out: a bounded loop looks again shortly instead.
      while (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit message is posted again so that the loop outside this one ends as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      OnMouse(msg);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Queues the character that OnChar later matches against the mnemonics.
      TranslateMessage(&msg);
      OnKey(static_cast<UINT>(msg.wParam));
      // The key that closed the menu (Enter, Esc) was the menu's: the character its
      // translation queued would otherwise be typed into the window with the focus.
      if (m_done) {
        MSG typed{};
        PeekMessageW(&typed, msg.hwnd, msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR,
                     msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, PM_REMOVE);
      }
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      OnChar(static_cast<WCHAR>(msg.wParam));
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
      // Key releases belong to the menu while it is open.
    } else {
      // Everything else, such as painting and timers, goes to its window, which keeps the
      // program's other windows alive.
      DispatchMessageW(&msg);
    }
  }
  // A capture that has passed to another window is left alone.
  if (GetCapture() == capture) ReleaseCapture();
  CloseFrom(0);
  // Flags of 0xFFFF with no menu tell the owner that the menu has closed.
  Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  return m_result;
}

}  // namespace

PopupTrackResult TrackPopupWindow(const PopupTrackRequest& request) {
  // An invalid menu gives the default result, without any window or notification.
  if (!IsMenu(request.menu)) return PopupTrackResult{};
  Tracker tracker(request);
  return tracker.Run();
}
