#include <array>

#include "platform/gdi/Gdi.h"

namespace {

// A fixed flat scheme: light faces with mid-grey outlines, white fields, one blue accent for
// captions, selection, focus and hot items. Tool-bar pictures keep their look when the classic
// greys they were drawn in are mapped to these faces and shadows.
constexpr std::array<COLORREF, COLOR_MENUBAR + 1> kColors = {
    RGB(240, 240, 240),  // COLOR_SCROLLBAR
    RGB(0, 99, 177),     // COLOR_BACKGROUND
    RGB(0, 120, 215),    // COLOR_ACTIVECAPTION
    RGB(238, 238, 238),  // COLOR_INACTIVECAPTION
    RGB(249, 249, 249),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(218, 218, 218),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(173, 173, 173),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(96, 96, 96),     // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 255),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25: no name
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(153, 180, 209),  // COLOR_GRADIENTACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

}  // namespace

DWORD GetSysColor(int index) {
  if (index < 0 || index >= static_cast<int>(kColors.size())) return 0;
  return kColors[index];
}
