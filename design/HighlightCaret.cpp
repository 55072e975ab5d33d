#include "design/HighlightCaret.h"

#include "design/CursorBlinker.h"
#include "design/DRange.h"
#include "document/DOMNode.h"
#include "document/MarkupPtr.h"
#include "element/EngineCom.h"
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

// Where the last character of a range that ends in a text begins, and the element whose layout
// holds its line; false otherwise.
bool PixelOfLastCharStart(IHTMLDOMRange* range, LONG& x, LONG& y, CComPtr<IHTMLElement>& flow) {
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
  flow.Release();
  at.GetPixelPos(x, y, &flow);
  return x != 0 || y != 0;
}

// The element whose layout holds the line of a range's start.
CComPtr<IHTMLElement> FlowOf(IHTMLDOMRange* range) {
  CComPtr<IHTMLElement> flow;
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  if (!range) return flow;
  range->get_startContainer(&container);
  range->get_startOffset(&offset);
  CMarkupPtr at;
  at.MoveToDomBoundary(container, offset);
  LONG x = 0, y = 0;
  if (!at.IsEmpty()) at.GetPixelPos(x, y, &flow);
  return flow;
}

// A collapsed range between an element's children moves into the text before it (to its end)
// or, without one, into the text after it (to its start).
void MoveIntoTextBeside(IHTMLDOMRange* range) {
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  range->get_collapsed(&collapsed);
  range->get_startContainer(&container);
  range->get_startOffset(&offset);
  LONG type = 0;
  if (collapsed == VARIANT_FALSE || !container || FAILED(container->get_nodeType(&type)) || type != 1) return;
  CComPtr<IHTMLDOMNode> before, after;
  container->get_firstChild(&after);
  for (LONG i = 0; after && i < offset; ++i) {
    before = after;
    after.Release();
    before->get_nextSibling(&after);
  }
  auto textLength = [](IHTMLDOMNode* node) -> LONG {
    CComQIPtr<IHTMLDOMTextNode> text(node);
    LONG length = -1;
    if (text) text->get_length(&length);
    return length;
  };
  if (const LONG length = textLength(before); length > 0) {
    range->setStart(static_cast<IDispatch*>(before.p), length);
  } else if (textLength(after) > 0) {
    range->setStart(static_cast<IDispatch*>(after.p), 0);
  } else {
    return;
  }
  range->collapse(VARIANT_TRUE);
}

}  // namespace

void CHighlightCaret::SetRange(IHTMLDOMRange* range) {
  if (!range) return;
  caretRange.Release();
  range->cloneRange(&caretRange);
  if (!caretRange) return;
  DRange caret(static_cast<IUnknown*>(caretRange.p));
  // Between an element's children beside a text (behind what was typed after a line break) the
  // caret stands in that text: the bar may stand only in a text.
  MoveIntoTextBeside(caretRange);
  DPoint start;
  caret.GetStart(start);
  if (start.container.IsText() && start.container.HasTextBefore()) caret.MergeTextRunAtStart();
  // The bar goes out where it stood (maybe in a page no longer shown) before it moves.
  if (barShown) ShowBar(false);
  place.Release();
  caretRange->cloneRange(&place);
  caret.ExtendByChars(1);
  // In a text the caret is the engine's one-pixel bar wherever it stands: a highlighted
  // character would read as a one-character selection.
  LONG caretX = 0, caretY = 0, fromX = 0, fromY = 0, toX = 0, toY = 0;
  // A place the page does not lay out (none yet, or the document itself) gets no bar, nor
  // does one between elements: the engine's caret standing at an element keeps the element's
  // page from ever going (the bar is for a text).
  CComPtr<IHTMLDOMNode> placeNode;
  place->get_startContainer(&placeNode);
  LONG placeType = 0;
  if (placeNode) placeNode->get_nodeType(&placeType);
  const bool placed = (placeType == 1 || placeType == 3) && PixelOf(place, true, caretX, caretY);
  inText = placeType == 3 && placed ? 1 : 0;
  // Between elements (before an image, behind a line break) the next character stands for the
  // caret when it begins where the caret stands, on its line; in another box or on another line
  // (behind a line break that ends a table cell) the caret shows nothing rather than a character
  // where typing would not go.
  LONG charX = 0, charY = 0;
  CComPtr<IHTMLElement> charFlow;
  const bool found = !caret.IsCollapsed() && placed && PixelOf(caretRange, true, fromX, fromY) &&
                     PixelOf(caretRange, false, toX, toY) && PixelOfLastCharStart(caretRange, charX, charY, charFlow);
  const bool elsewhere =
      !found || charY != caretY || !charFlow || !engine_com::SameObject(charFlow, FlowOf(place));
  nothingShown = placed && !inText && elsewhere ? 1 : 0;
  // A caret that rests after its time-out blinks again.
  placedAt = GetTickCount();
  StartBlink();
  if (inText || nothingShown) {
    RemoveSegment();
    if (inText) ShowBar(true);
    return;
  }
  // Whatever showed the engine's caret before (typing shows it where the character goes in)
  // leaves it behind there.
  ShowBar(false);
  CHighLight::SetRange(caretRange);
}

void CHighlightCaret::Show() {
  shown = 1;
  if (!caretRange || nothingShown) return;
  if (inText) {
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
