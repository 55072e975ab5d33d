// Buttons under the mouse and the keyboard: what a click does to each kind's check, radio
// groups, owner drawing and images.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Icon.h"
#include "platform/win/Keys.h"

namespace {

// Every kind gets a fresh host and starts unchecked, so the three results trace its cycle from the
// start. The three-state kind goes checked, indeterminate, unchecked, and is back where it began
// after the third click.
TEST(Button, ClickCyclesTheCheckOfEachKindAndNotifies) {
  struct Case {
    DWORD kind;
    std::vector<LRESULT> checks;  // after each of three clicks
  } cases[] = {
      {BS_PUSHBUTTON, {0, 0, 0}},
      {BS_CHECKBOX, {0, 0, 0}},  // the parent checks it itself
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
  };
  for (const Case& c : cases) {
    ControlHost host;
    HWND button = host.Make(u"Button", c.kind | WS_TABSTOP, 10, RECT{10, 10, 110, 34}, u"&Go");
    // Empties the record after creation, so the codes compared below come from the three clicks
    // alone.
    host.Clear();
    for (LRESULT expected : c.checks) {
      host.Click(button, 20, 10);
      EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), expected) << "kind " << c.kind;
    }
    // One BN_CLICKED per click is expected even where the check does not change, as for the push
    // button and the radio button already checked.
    EXPECT_EQ(host.Codes(10), (std::vector<WORD>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << "kind " << c.kind;
    EXPECT_EQ(GetFocus(), button);
  }
}

TEST(Button, PressReleasedOutsideIsNoClickAndSpaceClicks) {
  ControlHost host;
  HWND box = host.Make(u"Button", BS_AUTOCHECKBOX, 11, RECT{10, 10, 110, 34}, u"Box");
  host.Clear();
  host.Press(box, 5, 5);
  EXPECT_TRUE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // The button is 100 wide, so x = 150 lies outside it. Coordinates stay relative to the button
  // though the mouse has left it.
  host.Move(box, 150, 5);  // dragged off: no longer pushed
  EXPECT_FALSE(SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
  host.Release(box, 150, 5);
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(host.Codes(11).empty());

  // No window is named here: the key relies on the focus the box took when it was pressed above.
  host.Key(VK_SPACE, u' ');
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(host.Codes(11), std::vector<WORD>{BN_CLICKED});
  // Setting the check by message tells nobody.
  SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
  // Still the one code from the space key.
  EXPECT_EQ(host.Codes(11).size(), 1u);
}

// WS_GROUP starts a group that runs until the next control with that style, so A and B form one
// group and C begins another.
TEST(Button, AutomaticRadioButtonsUncheckTheRestOfTheirGroupOnly) {
  ControlHost host;
  HWND a = host.Make(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 1, RECT{10, 10, 100, 30}, u"A");
  HWND b = host.Make(u"Button", BS_AUTORADIOBUTTON, 2, RECT{10, 40, 100, 60}, u"B");
  HWND c = host.Make(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, 3, RECT{10, 70, 100, 90}, u"C");
  // C is checked first, so the later clicks on A and B would show it if they reached beyond their
  // own group. A is clicked before B so that it has a check to lose.
  host.Click(c, 5, 5);
  host.Click(a, 5, 5);
  host.Click(b, 5, 5);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
}

TEST(Button, OwnerDrawnButtonAsksItsParentToDrawEachState) {
  ControlHost host;
  std::vector<DRAWITEMSTRUCT> draws;
  // Set before the button is made, so that its first drawing is recorded too. The structure is
  // copied because the pointer in lParam holds only while the message is handled.
  host.windows.On(WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM lParam, LRESULT& result) {
    draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
  });
  HWND button = host.Make(u"Button", BS_OWNERDRAW, 12, RECT{10, 10, 90, 40}, u"Own");
  UpdateWindow(button);
  // Guards the calls to back() below, which need at least one element.
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(draws.back().CtlID, 12u);
  EXPECT_EQ(draws.back().hwndItem, button);
  // The rectangle is in the button's own coordinates: 90 - 10 = 80 wide, not the 90 of its place
  // in the parent.
  EXPECT_EQ(draws.back().rcItem.right, 80);
  EXPECT_EQ(draws.back().itemState & ODS_SELECTED, 0u);
  host.Press(button, 5, 5);
  // Paints at once, so that back() is the drawing of the pressed state.
  UpdateWindow(button);
  EXPECT_EQ(draws.back().itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  host.Release(button, 5, 5);
  EXPECT_EQ(host.Codes(12), std::vector<WORD>{BN_CLICKED});
}

TEST(Button, ImagesAreKeptPerTypeAndDrawnInsteadOfTheText) {
  ControlHost host;
  HWND button = host.Make(u"Button", BS_PUSHBUTTON | BS_BITMAP, 13, RECT{10, 10, 50, 50}, u"");
  HDC screen = GetDC(nullptr);
  // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
  // compatible with it would have no red.
  HBITMAP red = CreateCompatibleBitmap(screen, 8, 8);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, red);
  RECT all{0, 0, 8, 8};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(memory, &all, brush);
  // The bitmap is deselected before it goes to the button, since a bitmap can be selected into
  // only one device context at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(brush);
  ReleaseDC(nullptr, screen);

  // BM_SETIMAGE answers with the image it replaces, here none.
  EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(red)), 0);
  EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(red));
  EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
  UpdateWindow(button);
  HDC dc = GetDC(button);
  // In a 40 x 40 button the centred picture covers 16 to 23 both ways, so (20, 20) falls inside
  // it.
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 0, 0));  // the centred 8 x 8 picture
  ReleaseDC(button, dc);
  // Taking the image away returns the handle, which the test still owns and deletes once the
  // button no longer uses it.
  EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(red));
  DeleteObject(red);
}

// A group box only frames what lies inside it: a click on a control within reaches the control
// (the box comes first in the dialog's order, above its controls), and one on the box's empty
// part reaches the dialog.
TEST(Button, AGroupBoxLetsTheMouseThroughToTheControlsInsideIt) {
  ControlHost host;
  HWND group = host.Make(u"Button", BS_GROUPBOX, 20, RECT{10, 10, 210, 110}, u"枠");
  HWND check = host.Make(u"Button", BS_AUTOCHECKBOX, 21, RECT{30, 40, 130, 60}, u"中");
  RECT box{};
  GetWindowRect(group, &box);
  // The box starts at (10, 10) in the parent, so this point is (40, 50) there, inside the check
  // box's 30 to 130 by 40 to 60.
  EXPECT_EQ(WindowFromPoint(POINT{box.left + 30, box.top + 40}), check);
  // This one is (160, 90) in the parent: within the box, but to the right of and below the check
  // box.
  EXPECT_EQ(WindowFromPoint(POINT{box.left + 150, box.top + 80}), host.top);
  host.Click(check, 5, 5);
  EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(host.Codes(21), std::vector<WORD>{BN_CLICKED});
}

}  // namespace
