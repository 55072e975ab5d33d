#pragma once
// CHighlightCaret: the design view's caret. In a text it is the engine's one-pixel bar at the
// caret's place, which the blinker turns on and off every 500 ms. Placed and then left alone for
// the desktop's caret time-out, it rests shown and its timer stops, so an idle editor repaints
// nothing; the next placing blinks it again. The bar stands only in a text (at an element it
// would keep the page alive): a caret between an element's children is taken into the text
// beside it; where there is none, the next character on the caret's line is highlighted (white
// on blue) in its stead, and where that lies in another box or on another line (behind a line
// break that ends a table cell) the caret shows nothing. Either way the engine's caret shows
// nowhere else, so no second caret stays behind where typing began.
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
  // The engine's bar at the caret's place, shown or hidden.
  void ShowBar(bool show);

  int blinking = 0;
  int timerRunning = 0;
  CComPtr<IHTMLDOMRange> caretRange;
  // The caret's own place (collapsed) and whether it stands in a text, shown as the bar.
  CComPtr<IHTMLDOMRange> place;
  int inText = 0;
  int nothingShown = 0;  // the place shows no character to highlight and may hold no bar
  int barShown = 0;  // this caret lit the engine's bar and has not put it out
  int shown = 0;
  DWORD placedAt = 0;  // the clock when the caret was last placed
  CComPtr<CCursorBlinker> blinker;
};
