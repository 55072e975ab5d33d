#include "design/HighlightCaret.h"

#include "design/CursorBlinker.h"
#include "design/DRange.h"
#include "document/DOMNode.h"
#include "document/MarkupPtr.h"
#include "platform/base/Time.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/win/Input.h"

CHighlightCaret::CHighlightCaret() { backgroundColor = u"blue"; }

CHighlightCaret::~CHighlightCaret() {
  if (!blinker) return;
  // The table may hold the blinker beyond this caret: it must find no target.
  blinker->SetTarget(static_cast<void*>(nullptr));
  if (blinker->IsRunning()) blinker->Stop();
}

namespace {

// Where one end of a range stands on the page (the baseline's left end); false when it is not
// laid out.
bool PixelOf(IHTMLDOMRange* range, bool start, LONG& x, LONG& y) {
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  if (!range) return false;
  if (start) {
    range->get_startContainer(&container);
    range->get_startOffset(&offset);
  } else {
    range->get_endContainer(&container);
    range->get_endOffset(&offset);
  }
  LONG type = 0;
  if (!container || FAILED(container->get_nodeType(&type)) || (type != 1 && type != 3)) return false;
  CMarkupPtr at;
  at.MoveToDomBoundary(container, offset);
  if (at.IsEmpty()) return false;
  x = y = 0;
  at.GetPixelPos(x, y, nullptr);
  return x != 0 || y != 0;
}

// Where the last character of a range that ends in a text begins; false otherwise.
bool PixelOfLastCharStart(IHTMLDOMRange* range, LONG& x, LONG& y) {
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  if (!range) return false;
  range->get_endContainer(&container);
  range->get_endOffset(&offset);
  CComQIPtr<IHTMLDOMTextNode> text(container.p);
  if (!text || offset < 1) return false;
  CComBSTR data;
  text->get_data(&data);
  const LONG length = static_cast<LONG>(data.Length());
  if (offset > length) return false;
  LONG start = offset - 1;
  // A character outside the basic plane is two units: its start is before the first.
  if (start > 0 && data[start] >= 0xDC00 && data[start] <= 0xDFFF && data[start - 1] >= 0xD800 && data[start - 1] <= 0xDBFF)
    --start;
  CMarkupPtr at;
  at.MoveToDomBoundary(container, start);
  if (at.IsEmpty()) return false;
  x = y = 0;
  at.GetPixelPos(x, y, nullptr);
  return x != 0 || y != 0;
}

}  // namespace

void CHighlightCaret::SetRange(IHTMLDOMRange* range) {
  if (!range) return;
  caretRange.Release();
  range->cloneRange(&caretRange);
  if (!caretRange) return;
  DRange caret(static_cast<IUnknown*>(caretRange.p));
  DPoint start;
  caret.GetStart(start);
  if (start.container.IsText() && start.container.HasTextBefore()) caret.MergeTextRunAtStart();
  // The bar goes out where it stood (maybe in a page no longer shown) before it moves.
  if (barShown) ShowBar(false);
  place.Release();
  caretRange->cloneRange(&place);
  caret.ExtendByChars(1);
  // The character to highlight must show, on the caret's own line: a blank the line does not
  // show (the one before a paragraph's end tag) or the first character of the next line would
  // leave the caret invisible, or show it where nothing is typed.
  LONG caretX = 0, caretY = 0, fromX = 0, fromY = 0, toX = 0, toY = 0;
  // A place the page does not lay out (none yet, or the document itself) gets no bar, nor
  // does one between elements: the engine's caret standing at an element keeps the element's
  // page from ever going (the bar is for the end of a text).
  CComPtr<IHTMLDOMNode> placeNode;
  place->get_startContainer(&placeNode);
  LONG placeType = 0;
  if (placeNode) placeNode->get_nodeType(&placeType);
  const bool laidOut = placeType == 3 && PixelOf(place, true, caretX, caretY);
  // The character must also begin where the caret stands: the next text may lie beside it on the
  // same height in another box (the next table cell), where the caret would seem to be.
  LONG charX = 0, charY = 0;
  const bool shows = !caret.IsCollapsed() && laidOut && PixelOf(caretRange, true, fromX, fromY) &&
                     PixelOf(caretRange, false, toX, toY) && fromY == caretY && toY == caretY && toX > fromX &&
                     PixelOfLastCharStart(caretRange, charX, charY) && charX - caretX <= 1 && caretX - charX <= 1;
  atLineEnd = laidOut && !shows ? 1 : 0;
  // A caret that rests after its time-out blinks again.
  placedAt = GetTickCount();
  StartBlink();
  if (atLineEnd) {
    RemoveSegment();
    ShowBar(true);
    return;
  }
  // Whatever showed the engine's caret before (typing shows it where the character goes in)
  // leaves it behind there.
  ShowBar(false);
  CHighLight::SetRange(caretRange);
}

void CHighlightCaret::Show() {
  shown = 1;
  if (!caretRange) return;
  if (atLineEnd) {
    ShowBar(true);
    return;
  }
  DRange caret(static_cast<IUnknown*>(caretRange.p));
  caret.Collapse(false);
  caret.ExtendByChars(-1);
  CHighLight::SetRange(caretRange);
}

void CHighlightCaret::Hide() {
  shown = 0;
  RemoveSegment();
  // The page has one engine caret: only the caret that shows it as its bar hides it.
  if (barShown) ShowBar(false);
}

void CHighlightCaret::ShowBar(bool show) {
  CComPtr<IHTMLDOMNode> container;
  if (!place || FAILED(place->get_startContainer(&container)) || !container) return;
  CComPtr<IDispatch> owner;
  container->get_ownerDocument(&owner);
  CComQIPtr<IDisplayServices> services(owner.p);
  CComPtr<IHTMLCaret> bar;
  if (services) services->GetCaret(&bar);
  if (!bar) return;
  barShown = show ? 1 : 0;
  if (!show) {
    bar->Hide();
    return;
  }
  LONG offset = 0;
  place->get_startOffset(&offset);
  CMarkupPtr at;
  at.MoveToDomBoundary(container, offset);
  CComPtr<IDisplayPointer> display;
  if (at.IsEmpty() || FAILED(services->CreateDisplayPointer(&display)) || !display) return;
  display->MoveToMarkupPointer(at, nullptr);
  // Shown where it stands, without scrolling: the blink must not pull the page back.
  bar->MoveCaretToPointerEx(display, TRUE, FALSE, CARET_DIRECTION_SAME);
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
  if (blinking && GetTickCount() - placedAt >= kCaretBlinkTimeout) {
    Show();
    StopTimer();
    return;
  }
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
