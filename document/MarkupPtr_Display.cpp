// The markup pointer against the page as laid out: the position under a point, the
// previous and next display line, and the computed style at the pointer. Each reaches
// the display services through the pointer's container and that container's document.
#include "document/MarkupPtr.h"
#include "platform/engine/layout/LayoutInterfaces.h"

namespace {

// A new display pointer of the document that holds the pointer's container.
CComPtr<IDisplayPointer> CreateDisplayPointerFor(IMarkupPointer* pointer) {
  CComPtr<IDisplayPointer> display;
  if (!pointer) return display;
  CComPtr<IMarkupContainer> container;
  pointer->GetContainer(&container);
  if (!container) return display;
  CComPtr<IHTMLDocument2> document;
  container->OwningDoc(&document);
  CComQIPtr<IDisplayServices> services(document);
  if (services) services->CreateDisplayPointer(&display);
  return display;
}

}  // namespace

void CMarkupPtr::MoveToPoint(LONG x, LONG y) {
  CComPtr<IDisplayPointer> display = CreateDisplayPointerFor(m_pointer);
  if (!display) return;
  DWORD results = 0;
  display->MoveToPoint(POINT{x, y}, COORD_SYSTEM_GLOBAL, nullptr, HT_OPT_AllowAfterEOL, &results);
  display->PositionMarkupPointer(m_pointer);
}

void CMarkupPtr::GetComputedStyle(IHTMLComputedStyle** style) const {
  if (!style || !m_pointer) return;
  CComQIPtr<IDisplayServices> services(OwningDocument());
  if (services) services->GetComputedStyle(m_pointer, style);
}

int CMarkupPtr::GetFontSizePt() const {
  CComPtr<IHTMLComputedStyle> computed;
  GetComputedStyle(&computed);
  if (!computed) return 0;
  LONG twips = 0;
  if (FAILED(computed->get_fontSize(&twips))) return 0;
  return twips / 20;
}

void CMarkupPtr::MoveLine(bool down) {
  CComPtr<IDisplayPointer> display = CreateDisplayPointerFor(m_pointer);
  if (!display || FAILED(display->MoveToMarkupPointer(m_pointer, nullptr))) return;
  CComPtr<ILineInfo> line;
  display->GetLineInfo(&line);
  if (!line) return;
  LONG x = 0;
  line->get_x(&x);
  display->MoveUnit(down ? DISPLAY_MOVEUNIT_NextLine : DISPLAY_MOVEUNIT_PreviousLine, x);
  display->PositionMarkupPointer(m_pointer);
  if (!IsBetweenTags()) return;
  if (down)
    StepCharRight();
  else
    StepCharLeft();
}

void CMarkupPtr::MoveLineUp() { MoveLine(false); }
void CMarkupPtr::MoveLineDown() { MoveLine(true); }
