/*
 * Turns X11 numbers into the window system's through two lookups that keep no state, make no X
 * calls and can run in either order. A keysym is first tested against the runs that are
 * consecutive in both numberings (letters, digits, keypad digits, function keys) and then searched
 * for in a constant table of single keys. A standard cursor id goes through a switch to a
 * cursor-font shape. The two fall back differently: an unmatched keysym gives 0, an unmatched
 * cursor id still gives a usable shape.
 */
#include "platform/display/X11Keys.h"

#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include "platform/win/Keys.h"

namespace {

// One table row; several rows may share a virtual key, so the mapping can't be reversed: Return
// and keypad Enter both give VK_RETURN.
struct KeyName {
  unsigned long keysym;
  UINT vk;
};

// Keys whose virtual-key code cannot be computed from a range.
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},     {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},        {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
    {XK_Pause, VK_PAUSE},        {XK_Caps_Lock, VK_CAPITAL}, {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},        {XK_KP_Space, VK_SPACE},    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},          {XK_End, VK_END},           {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},          {XK_Up, VK_UP},             {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},          {XK_Print, VK_SNAPSHOT},    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},      {XK_Help, VK_HELP},         {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},       {XK_KP_End, VK_END},        {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},       {XK_KP_Up, VK_UP},          {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},       {XK_KP_Insert, VK_INSERT},  {XK_KP_Delete, VK_DELETE},
    {XK_Super_L, VK_LWIN},       {XK_Super_R, VK_RWIN},      {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},      {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK},   {XK_Scroll_Lock, VK_SCROLL}, {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},      {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},         {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},        {XK_ISO_Level3_Shift, VK_MENU},
    {XK_semicolon, VK_OEM_1},    {XK_colon, VK_OEM_1},       {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},      {XK_comma, VK_OEM_COMMA},   {XK_less, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},    {XK_underscore, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},       {XK_question, VK_OEM_2},
    {XK_grave, VK_OEM_3},        {XK_asciitilde, VK_OEM_3},  {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},    {XK_backslash, VK_OEM_5},   {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6}, {XK_braceright, VK_OEM_6},  {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
    // Japanese keyboards: the conversion keys, and half/full width as the platform reports it.
    {XK_Henkan, VK_CONVERT},     {XK_Muhenkan, VK_NONCONVERT}, {XK_Kanji, VK_KANJI},
    {XK_Hiragana_Katakana, VK_KANA}, {XK_Zenkaku_Hankaku, 0xF3},
    // Shifted digits on a US layout name the digit key.
    {XK_exclam, '1'}, {XK_at, '2'}, {XK_numbersign, '3'}, {XK_dollar, '4'}, {XK_percent, '5'},
    {XK_asciicircum, '6'}, {XK_ampersand, '7'}, {XK_asterisk, '8'}, {XK_parenleft, '9'},
    {XK_parenright, '0'},
};

}  // namespace

UINT VirtualKeyFromKeysym(unsigned long keysym) {
  // Both cases of a letter give the capital's code, so Shift leaves no trace in the result: XK_c
  // is XK_a + 2 and gives 'A' + 2 = 'C', as XK_C does.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  // Only the digit keysyms of the keypad land here; its navigation keysyms, such as XK_KP_Home,
  // are found in the table and give the same code as the main Home key.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (keysym - XK_KP_0));
  // Offsets count from F1: XK_F5 is four past XK_F1 and gives VK_F1 + 4, which is VK_F5.
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  // Left and right Shift, Control and Alt come out of the table alike; a caller that needs the
  // side must look at the keysym.
  for (const KeyName& key : kKeys)
    if (key.keysym == keysym) return key.vk;
  // An accented letter such as XK_eacute lies outside the ranges and the table, so it ends here.
  return 0;
}

unsigned int CursorShapeForStandardCursor(WORD standardId) {
  switch (standardId) {
    case 32513: return XC_xterm;               // IDC_IBEAM
    case 32514: return XC_watch;               // IDC_WAIT
    case 32515: return XC_crosshair;           // IDC_CROSS
    case 32516: return XC_sb_up_arrow;         // IDC_UPARROW
    // The cursor font has no diagonal double arrow, so a corner shape stands for each diagonal.
    case 32642: return XC_bottom_right_corner; // IDC_SIZENWSE
    case 32643: return XC_bottom_left_corner;  // IDC_SIZENESW
    case 32644: return XC_sb_h_double_arrow;   // IDC_SIZEWE
    case 32645: return XC_sb_v_double_arrow;   // IDC_SIZENS
    case 32646: return XC_fleur;               // IDC_SIZEALL
    case 32648: return XC_X_cursor;            // IDC_NO
    case 32649: return XC_hand2;               // IDC_HAND
    case 32650: return XC_watch;               // IDC_APPSTARTING
    case 32651: return XC_question_arrow;      // IDC_HELP
    // The plain arrow, 32512, has no case of its own and is answered here too.
    default: return XC_left_ptr;
  }
}
