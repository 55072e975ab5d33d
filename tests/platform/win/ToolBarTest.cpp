// The tool bar: buttons added, moved and deleted, clicks on push, check, check-group and
// drop-down buttons, the hot button, insertion marks, hit tests, strings and pictures.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsCommon.h"

namespace {

// Drives a tool bar control through window messages and the host's mouse helpers, and checks both
// its answers and what its parent receives. MakeBar builds the ten-item bar that most tests start
// from, so an index such as 4 (bold) means the same button until a test inserts, moves or deletes
// one. ItemRect asks the bar where an item lies, ClickButton clicks there, and Commands picks the
// resulting WM_COMMANDs out of the host's log. Tests that watch notifications install their
// WM_NOTIFY handler before making the bar.
constexpr int kToolBarBar = 80;
// The values count up from 201, so kColor is 208. None is 0, which separators carry and which
// stands for "no button" in hot item changes.
enum : int { kToolBarCut = 201, kToolBarCopy, kToolBarPaste, kBold, kItalic, kLeft, kRight, kColor };

// text is an index into the bar's strings, and -1 gives no label. For a separator iBitmap is a
// width, not a picture; 0 asks for the default, which the layout test expects to be 8 pixels.
TBBUTTON Btn(int image, int command, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED, INT_PTR text = -1) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = command;
  b.fsState = state;
  b.fsStyle = style;
  b.iString = text;
  return b;
}

// A flat bar of: cut copy paste | bold italic | left right | colour (drop-down).
HWND MakeBar(ControlHost& host) {
  HWND bar = host.Make(TOOLBARCLASSNAMEW, TBSTYLE_FLAT, kToolBarBar, RECT{0, 0, 10, 10});
  // The bar must know the size of TBBUTTON before any button is added, as it reads the array by
  // that size.
  SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // This splits the drop-down button in two: its main part sends a command and its arrow
  // TBN_DROPDOWN. Without the style a click anywhere on it would only ask for the drop-down.
  SendMessageW(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  // The separators take indexes too: cut 0, copy 1, paste 2, bold 4, italic 5, left 7, right 8,
  // colour 9, with separators at 3 and 6. Italic starts with state 0, so it is disabled.
  TBBUTTON buttons[] = {
      Btn(0, kToolBarCut), Btn(1, kToolBarCopy), Btn(2, kToolBarPaste), Btn(0, 0, BTNS_SEP),
      Btn(3, kBold, BTNS_CHECK), Btn(4, kItalic, BTNS_CHECK, 0), Btn(0, 0, BTNS_SEP),
      Btn(5, kLeft, BTNS_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED), Btn(6, kRight, BTNS_CHECKGROUP),
      Btn(7, kColor, BTNS_DROPDOWN),
  };
  SendMessageW(bar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  return bar;
}

// Takes an index, not a command, and gives client coordinates of the bar, which the host's Click,
// Move and Press are given along with the bar.
RECT ItemRect(HWND bar, int index) {
  RECT r{};
  SendMessageW(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return r;
}

// dx shifts the click sideways from the middle of the button, to reach one part of a split button.
void ClickButton(ControlHost& host, HWND bar, int index, int dx = 0) {
  RECT r = ItemRect(bar, index);
  host.Click(bar, (r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2);
}

// WM_COMMAND carries the control's handle in lParam, so commands from other sources are left out.
// The log's order is kept, so comparing the result checks the order of the clicks as well.
std::vector<int> Commands(const ControlHost& host, HWND bar) {
  std::vector<int> out;
  for (const Received& r : host.windows.Log())
    if (r.hwnd == host.top && r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == bar)
      out.push_back(LOWORD(r.wParam));
  return out;
}

TEST(ToolBar, ClicksGiveCommandsAndCheckButtonsTheirState) {
  ControlHost host;
  std::vector<int> dropped;
  host.windows.On(WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // For this notification iItem is the button's command, not its index, hence the kColor
    // expected below.
    if (header->code == TBN_DROPDOWN) dropped.push_back(reinterpret_cast<NMTOOLBARW*>(lParam)->iItem);
    result = 0;
    return true;
  });
  HWND bar = MakeBar(host);
  // Along the top of the parent, as wide as it.
  RECT placed{};
  GetWindowRect(bar, &placed);
  EXPECT_EQ(placed.top, 100);
  EXPECT_EQ(placed.right - placed.left, 400);
  // Drops whatever making the bar logged, so only the clicks below count.
  host.Clear();
  ClickButton(host, bar, 1);
  ClickButton(host, bar, 4);                            // bold: checked
  ClickButton(host, bar, 5);                            // italic is disabled
  ClickButton(host, bar, 8);                            // right: the group's one checked
  // The arrow adds 14 pixels on the right, so the middle of the whole rectangle is 7 pixels right
  // of the main part's middle; going 10 left lands well inside the main part.
  ClickButton(host, bar, 9, -10);                       // the colour button itself
  RECT color = ItemRect(bar, 9);
  host.Click(bar, color.right - 4, (color.top + color.bottom) / 2);  // its arrow
  // Six clicks give four commands: disabled italic sends none, and the arrow sends only its
  // notification, so kColor appears once.
  EXPECT_EQ(Commands(host, bar), (std::vector<int>{kToolBarCopy, kBold, kRight, kColor}));
  EXPECT_EQ(dropped, std::vector<int>{kColor});
  EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, kBold, 0), TRUE);
  EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, kLeft, 0), FALSE);
  EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, kRight, 0), TRUE);
  ClickButton(host, bar, 4);
  // The second click unchecks bold. The comparison is exact, so neither a checked nor a pressed
  // bit may remain.
  EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, kBold, 0), TBSTATE_ENABLED);
  // A press dragged off the button is no click.
  host.Clear();
  RECT cut = ItemRect(bar, 0);
  host.Press(bar, cut.left + 3, cut.top + 3);
  host.Release(bar, 380, cut.top + 3);
  EXPECT_TRUE(Commands(host, bar).empty());
  // An unknown command gives -1 rather than 0, so testing this result for mere truth would take a
  // missing button for an enabled one.
  EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 999, 0), -1);
}

TEST(ToolBar, ButtonsAreInsertedMovedAndDeletedWithNotice) {
  ControlHost host;
  std::vector<int> deleting;
  host.windows.On(WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    auto* nm = reinterpret_cast<NMTOOLBARW*>(lParam);
    // iItem holds the command of the button going away: the list below ends up with 300, not index
    // 3.
    if (nm->hdr.code == TBN_DELETINGBUTTON) deleting.push_back(nm->iItem);
    result = 0;
    return true;
  });
  HWND bar = MakeBar(host);
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 10);
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, kBold, 0), 4);
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 999, 0), -1);
  TBBUTTON undo = Btn(8, 300);
  // Inserting at 0 pushes every button one place on, so bold goes from 4 to 5.
  EXPECT_TRUE(SendMessageW(bar, TB_INSERTBUTTONW, 0, reinterpret_cast<LPARAM>(&undo)));
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, kBold, 0), 5);
  // The 3 is the index the button ends at: undo, cut, copy, paste becomes cut, copy, paste, undo.
  EXPECT_TRUE(SendMessageW(bar, TB_MOVEBUTTON, 0, 3));  // undo after paste
  TBBUTTON read{};
  SendMessageW(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read.idCommand, 300);
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, kToolBarCut, 0), 0);
  EXPECT_TRUE(SendMessageW(bar, TB_DELETEBUTTON, 3, 0));
  EXPECT_EQ(deleting, std::vector<int>{300});
  EXPECT_FALSE(SendMessageW(bar, TB_DELETEBUTTON, 40, 0));
  // A button's command replaced by index, as a changeable button does.
  TBBUTTONINFOW info{sizeof info, TBIF_COMMAND | TBIF_BYINDEX, 400, 0, 0, 0, 0, 0, nullptr, 0};
  // TBIF_BYINDEX makes the 2 an index; without it the bar would look for a button with command 2.
  EXPECT_TRUE(SendMessageW(bar, TB_SETBUTTONINFOW, 2, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 400, 0), 2);
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, kToolBarPaste, 0), -1);
  // The mask named only the command, so the button keeps picture 2 under its new command.
  EXPECT_EQ(SendMessageW(bar, TB_GETBITMAP, 400, 0), 2);
}

TEST(ToolBar, HotButtonFollowsThePointerAndTheParentMayKeepTheOldOne) {
  ControlHost host;
  std::vector<std::pair<int, int>> changes;
  bool refuse = false;
  host.windows.On(WM_NOTIFY, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    auto* nm = reinterpret_cast<NMTBHOTITEM*>(lParam);
    if (nm->hdr.code != TBN_HOTITEMCHANGE) return false;
    changes.emplace_back(nm->idOld, nm->idNew);
    // A non-zero answer refuses the change. refuse is captured by reference, so setting it later
    // changes this handler's answer.
    result = refuse ? 1 : 0;
    return true;
  });
  HWND bar = MakeBar(host);
  RECT copy = ItemRect(bar, 1), sep = ItemRect(bar, 3);
  host.Move(bar, copy.left + 3, copy.top + 3);
  EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), 1);
  host.Move(bar, sep.left + 2, sep.top + 3);  // a separator is never hot
  EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), -1);
  // The notification gives commands, with 0 for none, while TB_GETHOTITEM gives indexes, with -1
  // for none.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, kToolBarCopy}, {kToolBarCopy, 0}}));
  // The result is the index that was hot before: -1 here, then 4 in the refused call below.
  EXPECT_EQ(SendMessageW(bar, TB_SETHOTITEM, 4, 0), -1);
  refuse = true;
  EXPECT_EQ(SendMessageW(bar, TB_SETHOTITEM, 0, 0), 4);
  EXPECT_EQ(SendMessageW(bar, TB_GETHOTITEM, 0, 0), 4);  // kept
}

TEST(ToolBar, InsertionMarksAndHitTests) {
  ControlHost host;
  HWND bar = MakeBar(host);
  RECT copy = ItemRect(bar, 1), sep = ItemRect(bar, 3);
  int y = (copy.top + copy.bottom) / 2;
  struct Case {
    int x;
    // A negative hit means no button lies under the point; its size is the index of the separator
    // there or of the nearest button, so -3 is the separator at 3 and -9 the last button.
    LRESULT hit;
    int markButton;
    DWORD markFlags;
  } cases[] = {
      {copy.left + 2, 1, 1, 0},             // the leading half: before
      {copy.right - 2, 1, 1, TBIMHT_AFTER},  // the trailing half: after
      {sep.left + 1, -3, 3, 0},              // a separator
      {395, -9, 9, TBIMHT_AFTER | TBIMHT_BACKGROUND},  // beside them all: after the last
  };
  for (const Case& c : cases) {
    POINT p{c.x, y};
    EXPECT_EQ(SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)), c.hit) << c.x;
    TBINSERTMARK mark{};
    SendMessageW(bar, TB_INSERTMARKHITTEST, reinterpret_cast<WPARAM>(&p), reinterpret_cast<LPARAM>(&mark));
    EXPECT_EQ(mark.iButton, c.markButton) << c.x;
    EXPECT_EQ(mark.dwFlags, c.markFlags) << c.x;
  }
  TBINSERTMARK mark{2, TBIMHT_AFTER};
  SendMessageW(bar, TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
  TBINSERTMARK read{};
  SendMessageW(bar, TB_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read.iButton, 2);
  // Paints at once, so the mark is on the screen before its pixel is read.
  UpdateWindow(bar);
  RECT paste = ItemRect(bar, 2);
  HDC dc = GetDC(bar);
  // A rectangle's right edge is exclusive, so the mark after paste is looked for in the first
  // column past that button.
  EXPECT_EQ(GetPixel(dc, paste.right, paste.top + 4), look::Color(look::Role::HotBorder));
  ReleaseDC(bar, dc);
}

TEST(ToolBar, EachButtonStartsWhereTheButtonsBeforeItEnd) {
  ControlHost host;
  HWND bar = MakeBar(host);
  // Hidden before anything is measured, so italic must take no room in the layout below.
  SendMessageW(bar, TB_HIDEBUTTON, kItalic, TRUE);
  const RECT cut = ItemRect(bar, 0);
  // Cut's width serves as the unit, so the test does not depend on the actual button size.
  const int plain = cut.right - cut.left;
  ASSERT_GT(plain, 0);
  // Separators take their own width, the drop-down its arrow beside it, a hidden button none.
  const int widths[] = {plain, plain, plain, 8, plain, 0, 8, plain, plain, plain + 14};
  // x is where the next button must start. If plain were 23, the lefts would run 0, 23, 46, 69,
  // 77, 100, 100, 108, 131, 154: hidden italic and the separator after it both start at 100.
  int x = 0;
  for (int index = 0; index < static_cast<int>(std::size(widths)); ++index) {
    const RECT r = ItemRect(bar, index);
    EXPECT_EQ(r.left, x) << index;
    EXPECT_EQ(r.right - r.left, widths[index]) << index;
    EXPECT_EQ(r.top, cut.top) << index;
    x = r.right;
  }
  RECT byCommand{};
  // TB_GETRECT finds the button by command and TB_GETITEMRECT by index; both must give the same
  // place. Index 10 is one past the last.
  EXPECT_TRUE(SendMessageW(bar, TB_GETRECT, kColor, reinterpret_cast<LPARAM>(&byCommand)));
  const RECT color = ItemRect(bar, 9);
  EXPECT_EQ(byCommand.left, color.left);
  EXPECT_EQ(byCommand.right, color.right);
  EXPECT_FALSE(SendMessageW(bar, TB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&byCommand)));
}

TEST(ToolBar, StringsNameButtonsAndPicturesComeFromStrips) {
  ControlHost host;
  HWND bar = host.Make(TOOLBARCLASSNAMEW, TBSTYLE_FLAT, kToolBarBar, RECT{0, 0, 10, 10});
  // The list ends with an empty string: the written \0 and the literal's own terminator make the
  // two nulls. The result is the index of the first string added, so two strings take 0 and 1 and
  // the next call gives 2.
  EXPECT_EQ(SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"切り取り\0コピー\0")), 0);
  EXPECT_EQ(SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"貼り付け\0")), 2);
  char16_t text[16] = {};
  // The low word is the buffer's size and the high word the string's index; the result is the
  // length without the null.
  EXPECT_EQ(SendMessageW(bar, TB_GETSTRINGW, MAKEWPARAM(16, 1), reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"コピー");
  EXPECT_EQ(SendMessageW(bar, TB_GETSTRINGW, MAKEWPARAM(16, 3), reinterpret_cast<LPARAM>(text)), -1);

  // A strip of two 16 x 15 pictures: red, and green with a classic grey border.
  HDC screen = GetDC(nullptr);
  // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would give a
  // strip without colours.
  HBITMAP strip = CreateCompatibleBitmap(screen, 32, 15);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, strip);
  // The second picture spans x 16 to 32, so green leaves a border of 4 pixels on each side. The
  // grey must be filled first, since it covers the whole strip.
  RECT all{0, 0, 32, 15}, red{0, 0, 16, 15}, green{20, 4, 28, 11};
  for (auto [rect, color] : {std::pair{all, RGB(192, 192, 192)}, {red, RGB(255, 0, 0)}, {green, RGB(0, 160, 0)}}) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(memory, &rect, brush);
    DeleteObject(brush);
  }
  // A bitmap can be selected into only one DC at a time, so the strip is released before the bar
  // gets it.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
  EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add)), 0);
  // Adding the strip again gives pictures 2 and 3, so picture 3 is the green one of the second
  // copy.
  EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add)), 2);
  // The pixel checks come after this, so they pass only if the bar no longer needs the strip.
  DeleteObject(strip);

  LRESULT plain = SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0);
  // A 16 x 15 picture with 7 pixels of padding each way: 16 + 7 = 23 and 15 + 7 = 22.
  EXPECT_EQ(plain, MAKELRESULT(23, 22));  // the picture and padding
  TBBUTTON buttons[] = {Btn(0, kToolBarCut, BTNS_BUTTON, TBSTATE_ENABLED, 0), Btn(3, kToolBarCopy, BTNS_BUTTON, TBSTATE_ENABLED, 1)};
  SendMessageW(bar, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
  EXPECT_GT(HIWORD(SendMessageW(bar, TB_GETBUTTONSIZE, 0, 0)), 22);  // room for the labels
  EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONTEXTW, kToolBarCopy, reinterpret_cast<LPARAM>(text)), 3);
  UpdateWindow(bar);
  RECT first = ItemRect(bar, 0), second = ItemRect(bar, 1);
  int cx = (first.left + first.right) / 2;
  HDC dc = GetDC(bar);
  EXPECT_EQ(GetPixel(dc, cx, first.top + 10), RGB(255, 0, 0));
  int gx = (second.left + second.right) / 2;
  EXPECT_EQ(GetPixel(dc, gx, second.top + 10), RGB(0, 160, 0));
  EXPECT_EQ(GetPixel(dc, second.left + 5, second.top + 4), look::Color(look::Role::Face));  // grey is see-through
  ReleaseDC(bar, dc);
}

}  // namespace
