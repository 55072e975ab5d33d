#include "design/CursorBlinker.h"

#include "design/HighlightCaret.h"

HRESULT CCursorBlinker::OnTimer() {
  CHighlightCaret* caret = Target();
  if (caret && caret->IsBlinking()) {
    caret->Blink();
    return S_OK;
  }
  // Held for the tick: Stop drops the table's reference, which may be the last.
  CComPtr<CCursorBlinker> self(this);
  Stop();
  if (caret) {
    caret->timerRunning = 0;
    caret->Hide();
  }
  return S_OK;
}
