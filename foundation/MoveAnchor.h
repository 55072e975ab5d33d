#pragma once
// The anchor rule shared by the windows that follow their resizable dialog: where a child
// stood and how large its parent's client area was when it was anchored, and where it goes
// when the parent's client area takes a new size.
//
// Threads: each object belongs to its window's thread (the UI thread).
#include "platform/win/WinTypes.h"

// Anchor flags: which edges of the parent the window keeps its distance to.
constexpr int ANCHOR_LEFT = 1;
constexpr int ANCHOR_TOP = 2;
constexpr int ANCHOR_RIGHT = 4;
constexpr int ANCHOR_BOTTOM = 8;

struct CMoveAnchor {
  int anchors = ANCHOR_LEFT | ANCHOR_TOP;
  RECT start{};        // the window in its parent's client coordinates
  RECT parentStart{};  // the parent's client rectangle at the same moment

  // Records the window's place and its parent's client size now.
  void SetAnchor(HWND window, int anchorFlags);
  // Moves and repaints the window for the parent's new client size (lParam of the resize
  // notification: width in the low word, height in the high word).
  void Follow(HWND window, LPARAM newClientSize) const;
  // Where the window goes for a client size of width x height: an edge anchored to the right
  // or bottom keeps its distance to that side, one anchored on both sides stretches, and the
  // window never moves left of or above its start nor becomes smaller than its start size.
  RECT AnchoredRect(int width, int height) const;
};
