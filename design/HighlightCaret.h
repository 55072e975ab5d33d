#pragma once
// CHighlightCaret: the design view's caret, a one-character highlight segment (white on blue)
// after the caret position that the blinker turns on and off every 500 ms.
//
// Threads: UI thread only; the blinker's ticks come through the application's timer table on the
// same thread.
#include "design/HighLight.h"

class CCursorBlinker;

class CHighlightCaret : public CHighLight {
 public:
  CHighlightCaret();
  // Stops the blinker and cuts it loose, so that no tick reaches a destroyed caret.
  ~CHighlightCaret() override;

  // Places the caret at the start of the range (null is ignored), starts blinking and shows it
  // at once.
  void SetRange(IHTMLDOMRange* range);
  void Show();
  void Hide();
  void StartBlink();
  // Stops the blink and removes the segment.
  void StopBlink();
  void Stop() { StopBlink(); }
  int IsBlinking() const { return blinking; }
  int IsShown() const { return shown; }
  // One blink step of the blinker's tick.
  void Blink();
  void StartTimer();
  void StopTimer();

  int blinking = 0;
  int timerRunning = 0;
  CComPtr<IHTMLDOMRange> caretRange;
  int shown = 0;
  CComPtr<CCursorBlinker> blinker;
};
