#pragma once
// What a scroll bar is, apart from where it lives: its numbers, the layout of its arrows, track
// and thumb along a rectangle, hit testing, dragging the thumb and painting. The "ScrollBar"
// control and the bars a window draws in its frame (WS_HSCROLL / WS_VSCROLL) share it.
#include "platform/win/Controls.h"
#include "platform/win/WinTypes.h"

namespace scrollbar {

enum class Hit { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct State {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  Hit pressed = Hit::None;  // what the held mouse button pressed
  int grab = 0;             // where in the thumb it was grabbed
  POINT last{};             // the pointer, for the repeat timer
};

// The bar's parts along its length: arrows at both ends and the thumb between them (a thumb
// length of 0 when the whole range fits the page).
struct Layout {
  int length;
  int arrow;
  int thumbStart, thumbLength;
};

// The greatest position: the last page ends at max.
int MaxPos(const State& s);
Layout LayoutOf(const RECT& bar, bool vertical, const State& s, int pos);
// `p` in the coordinates of `bar`.
Hit HitAt(const RECT& bar, bool vertical, const State& s, POINT p);
// Where the thumb puts the position with the pointer at `at` along the bar (same coordinates).
int PosForPointer(const RECT& bar, bool vertical, const State& s, int at);
// Applies the fields `info.fMask` names and keeps the position inside the range; answers the
// position.
int SetInfo(State& s, const SCROLLINFO& info);
BOOL GetInfo(const State& s, SCROLLINFO& info);
// The notification code a press on `hit` asks for (SB_LINEUP…), or -1 for none.
int CodeFor(Hit hit);
void Paint(HDC dc, const RECT& bar, bool vertical, const State& s, bool enabled);

}  // namespace scrollbar
