#pragma once
// The one look every control draws with: flat faces, one-pixel borders, an accent for the hot,
// pressed, focused and selected states, and the Japanese UI font. Every colour is read from
// the system colours (GetSysColor) at the time of drawing, so a changed palette changes every
// control alike; no control keeps colours of its own.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

namespace look {

enum class Role {
  Face,           // buttons, bars and other raised surfaces
  Field,          // the inside of edits, lists and check boxes
  Border,         // the one-pixel outline of a control
  Hot,            // a face under the pointer
  HotBorder,      // the outline of a hot or focused control
  Pressed,        // a face held down
  Focus,          // the focus rectangle
  Selection,      // selected items and text
  SelectionText,  // text on a selection
  Text,           // text on a face
  FieldText,      // text in a field
  DisabledText,
  Mark,           // check marks, radio dots, arrows, thumbs
};

COLORREF Color(Role role);

// The font a control draws with when its parent gave it none.
HFONT UiFont();

// Fills `rect` with the role's colour.
void Fill(HDC dc, const RECT& rect, Role role);
// A one-pixel outline of `rect` in the role's colour.
void Frame(HDC dc, const RECT& rect, Role role);
// The dotted focus outline, one pixel inside `rect`.
void FocusRect(HDC dc, const RECT& rect);
// A small filled triangle pointing down, up, left or right, centred in `rect`.
enum class Arrow { Down, Up, Left, Right };
void DrawArrow(HDC dc, const RECT& rect, Arrow arrow, Role role);
// The box of a check box or the circle of a radio button with its mark (0 unchecked,
// 1 checked, 2 indeterminate), `size` pixels wide, its top left at `at`.
void DrawCheck(HDC dc, POINT at, int size, bool radio, int check, bool enabled, bool hot);

}  // namespace look
