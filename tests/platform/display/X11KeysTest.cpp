// X keysyms name the keys the window system knows by their virtual-key codes.
#include <gtest/gtest.h>

#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include "platform/display/X11Keys.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

// Checks two lookup functions against fixed expectations: keysyms run through a table to
// virtual-key codes, and standard cursors go from handle to id to X cursor-font shape.
TEST(X11Keys, KeysymsNameTheirVirtualKeys) {
  struct Case {
    unsigned long keysym;
    // The key, not the character typed: XK_a (0x61) and a capital both give the upper-case
    // letter's code, and XK_exclam gives '1', the key it shares on a US layout. 0 means no virtual
    // key.
    UINT vk;
  } cases[] = {
      {XK_a, 'A'}, {XK_Z, 'Z'}, {XK_0, '0'}, {XK_9, '9'}, {XK_exclam, '1'},
      {XK_KP_5, VK_NUMPAD0 + 5}, {XK_F1, VK_F1}, {XK_F12, VK_F12},
      {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB},
      {XK_ISO_Left_Tab, VK_TAB}, {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_Delete, VK_DELETE},
      {XK_Left, VK_LEFT}, {XK_KP_Down, VK_DOWN}, {XK_Prior, VK_PRIOR}, {XK_Home, VK_HOME},
      {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Alt_L, VK_MENU},
      {XK_semicolon, VK_OEM_1}, {XK_minus, VK_OEM_MINUS}, {XK_bracketleft, VK_OEM_4},
      {XK_Henkan, VK_CONVERT}, {XK_Muhenkan, VK_NONCONVERT}, {XK_Zenkaku_Hankaku, 0xF3},
      // Keys the window system has no name for.
      {XK_dead_acute, 0}, {XK_VoidSymbol, 0},
  };
  // EXPECT lets the remaining cases run after a mismatch; the keysym is printed in hex to tell
  // which one failed.
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(X11Keys, StandardCursorsHaveTheirShapes) {
  EXPECT_EQ(CursorShapeForStandardCursor(GetStandardCursorId(LoadCursorW(nullptr, IDC_IBEAM))), XC_xterm);
  EXPECT_EQ(CursorShapeForStandardCursor(GetStandardCursorId(LoadCursorW(nullptr, IDC_SIZEWE))),
            XC_sb_h_double_arrow);
  EXPECT_EQ(CursorShapeForStandardCursor(GetStandardCursorId(LoadCursorW(nullptr, IDC_HAND))), XC_hand2);
  // Id 0 stands for no standard cursor and falls back to the plain arrow.
  EXPECT_EQ(CursorShapeForStandardCursor(0), XC_left_ptr);
}
