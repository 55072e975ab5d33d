#include "design/HighlightCaret.h"

#include "design/CursorBlinker.h"
#include "design/DRange.h"
#include "document/DOMNode.h"

CHighlightCaret::CHighlightCaret() { backgroundColor = u"blue"; }

CHighlightCaret::~CHighlightCaret() {
  if (!blinker) return;
  // The table may hold the blinker beyond this caret: it must find no target.
  blinker->SetTarget(static_cast<void*>(nullptr));
  if (blinker->IsRunning()) blinker->Stop();
}

void CHighlightCaret::SetRange(IHTMLDOMRange* range) {
  if (!range) return;
  caretRange.Release();
  range->cloneRange(&caretRange);
  if (!caretRange) return;
  DRange caret(static_cast<IUnknown*>(caretRange.p));
  DPoint start;
  caret.GetStart(start);
  if (start.container.IsText() && start.container.HasTextBefore()) caret.MergeTextRunAtStart();
  caret.ExtendByChars(1);
  if (!blinking) StartBlink();
  CHighLight::SetRange(caretRange);
}

void CHighlightCaret::Show() {
  shown = 1;
  if (!caretRange) return;
  DRange caret(static_cast<IUnknown*>(caretRange.p));
  caret.Collapse(false);
  caret.ExtendByChars(-1);
  CHighLight::SetRange(caretRange);
}

void CHighlightCaret::Hide() {
  shown = 0;
  RemoveSegment();
}

void CHighlightCaret::StartBlink() {
  blinking = 1;
  StartTimer();
}

void CHighlightCaret::StopBlink() {
  blinking = 0;
  StopTimer();
  Hide();
}

void CHighlightCaret::Blink() {
  if (!blinking || shown)
    Hide();
  else
    Show();
}

void CHighlightCaret::StartTimer() {
  // A blinker that stopped itself left the flag behind; what counts is whether it runs.
  if (timerRunning && blinker && blinker->IsRunning()) return;
  if (!blinker) blinker = new CCursorBlinker;
  blinker->SetTarget(static_cast<void*>(this));
  blinker->SetInterval(500);
  blinker->Start();
  timerRunning = blinker->IsRunning() ? 1 : 0;
}

void CHighlightCaret::StopTimer() {
  if (blinker && blinker->IsRunning()) blinker->Stop();
  timerRunning = 0;
}
