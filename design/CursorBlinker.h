#pragma once
// CCursorBlinker: the timer object that blinks the design caret. Every 500 ms it gives its target
// one blink step while the target blinks; a target that stopped blinking is hidden and the timer
// stops itself, and so does a blinker without a target.
//
// Threads: UI thread only (its ticks come through the application's timer table).
#include "foundation/WaitHandlerBase.h"

class CHighlightCaret;

class CCursorBlinker : public CWaitHandlerBase {
 public:
  CCursorBlinker() { SetInterval(500); }
  HRESULT OnTimer() override;
  CHighlightCaret* Target() const { return static_cast<CHighlightCaret*>(m_target); }
};
