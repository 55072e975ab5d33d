/*
 * Placement is always worked out from the snapshot SetAnchor takes, not from where the window
 * stands now, so repeated resizes add up no rounding or drift. Follow unpacks the new client size,
 * lets AnchoredRect derive the rectangle from the snapshot, and moves the window there. SetAnchor
 * therefore has to run before the first Follow.
 */
#include "foundation/MoveAnchor.h"

#include <algorithm>

#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

void CMoveAnchor::SetAnchor(HWND window, int anchorFlags) {
  anchors = anchorFlags;
  RECT r{};
  GetWindowRect(window, &r);
  HWND parent = GetParent(window);
  POINT topLeft{r.left, r.top};
  POINT bottomRight{r.right, r.bottom};
  ScreenToClient(parent, &topLeft);
  ScreenToClient(parent, &bottomRight);
  start = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  parentStart = RECT{};
  GetClientRect(parent, &parentStart);
}

RECT CMoveAnchor::AnchoredRect(int width, int height) const {
  RECT r = start;
  // With start.right 390 in a parent 400 wide, a width of 500 gives 490, while 300 gives 290 and
  // the maximum holds it at 390.
  const int grownRight = std::max(start.right, start.right + width - parentStart.right);
  switch (anchors & (ANCHOR_LEFT | ANCHOR_RIGHT)) {
    case ANCHOR_RIGHT:
      r.right = grownRight;
      r.left = r.right - (start.right - start.left);
      break;
    case ANCHOR_LEFT | ANCHOR_RIGHT: r.right = grownRight; break;
    default: break;
  }
  const int grownBottom = std::max(start.bottom, start.bottom + height - parentStart.bottom);
  switch (anchors & (ANCHOR_TOP | ANCHOR_BOTTOM)) {
    case ANCHOR_BOTTOM:
      r.bottom = grownBottom;
      r.top = r.bottom - (start.bottom - start.top);
      break;
    case ANCHOR_TOP | ANCHOR_BOTTOM: r.bottom = grownBottom; break;
    default: break;
  }
  return r;
}

void CMoveAnchor::Follow(HWND window, LPARAM newClientSize) const {
  // The signed type makes the height's shift keep its sign, while the mask reads the width as
  // unsigned.
  const auto packed = static_cast<int32_t>(static_cast<uint32_t>(newClientSize));
  const RECT r = AnchoredRect(packed & 0xFFFF, packed >> 16);
  MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
