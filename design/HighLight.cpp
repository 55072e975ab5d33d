/*
 * Colours a span of the page through the engine's highlight rendering services. A range is first
 * turned into two markup pointers; from these SetPointers takes the document, removes the old
 * segment, builds a render style and adds the new segment. That order matters, because
 * RemoveSegment drops the style along with the segment and AddSegment does nothing without a
 * style.
 */
#include "design/HighLight.h"

#include "design/DRange.h"
#include "document/MarkupPtr.h"
#include "platform/base/Bstr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/layout/LayoutInterfaces.h"

void SetVariantBstr(VARIANT& variant, LPCWSTR text) {
  // Clearing frees the previous value, which lets ApplyRenderStyle reuse one variant for both
  // colours.
  const HRESULT cleared = VariantClear(&variant);
  if (FAILED(cleared)) throw cleared;
  variant.vt = VT_BSTR;
  // Null text becomes an empty string, so a null result here can only mean a failed allocation.
  variant.bstrVal = SysAllocString(text ? text : u"");
  if (!variant.bstrVal) {
    variant.vt = VT_ERROR;
    variant.scode = E_OUTOFMEMORY;
    throw E_OUTOFMEMORY;
  }
}

void CHighLight::SetRange(IHTMLDOMRange* range) {
  if (!range) return;
  CMarkupPtr start, end;
  start.CreateForRangeStart(range);
  end.CreateForRangeStart(range);
  if (start.IsEmpty() || end.IsEmpty()) return;
  DRange(static_cast<IUnknown*>(range)).ToMarkupPointers(start, end);
  SetPointers(start, end);
}

void CHighLight::SetPointers(IMarkupPointer* start, IMarkupPointer* end) {
  if (!start || !end) return;
  CComPtr<IHTMLDocument2> owner;
  start->OwningDoc(&owner);
  if (!owner) return;
  document = owner;
  RemoveSegment();
  CreateRenderStyle();
  AddSegment(start, end);
}

// The references are dropped even when the document gives no rendering services.
void CHighLight::RemoveSegment() {
  if (!segment) return;
  CComQIPtr<IHighlightRenderingServices> services(document.p);
  if (services) services->RemoveSegment(segment);
  segment.Release();
  renderStyle.Release();
}

void CHighLight::CreateRenderStyle() {
  CComQIPtr<IHTMLDocument4> document4(document.p);
  CComQIPtr<IHighlightRenderingServices> services(document.p);
  if (!document4 || !services) return;
  // Emptied first, so that a failed creation leaves no earlier style for AddSegment to use.
  renderStyle.Release();
  document4->createRenderStyle(nullptr, &renderStyle);
  if (renderStyle) ApplyRenderStyle();
}

void CHighLight::AddSegment(IMarkupPointer* start, IMarkupPointer* end) {
  CComQIPtr<IHTMLDocument4> document4(document.p);
  CComQIPtr<IDisplayServices> display(document.p);
  CComQIPtr<IHighlightRenderingServices> services(document.p);
  if (!document4 || !display || !services || !renderStyle) return;
  CComPtr<IDisplayPointer> displayStart, displayEnd;
  display->CreateDisplayPointer(&displayStart);
  display->CreateDisplayPointer(&displayEnd);
  if (!displayStart || !displayEnd) return;
  // Segments are placed by display pointers, so each markup position is converted first.
  displayStart->MoveToMarkupPointer(start, nullptr);
  displayEnd->MoveToMarkupPointer(end, nullptr);
  CComPtr<IHighlightSegment> added;
  services->AddSegment(displayStart, displayEnd, renderStyle, &added);
  // Stays null when the engine adds nothing, and HasSegment then reports false.
  segment = added;
}

void CHighLight::ApplyRenderStyle() {
  if (!renderStyle) return;
  // Turns off the default selection look, so that the two colours below apply.
  renderStyle->put_defaultTextSelection(CComBSTR(u"false"));
  CComVariant colour;
  SetVariantBstr(colour, textColor);
  renderStyle->put_textColor(colour);
  SetVariantBstr(colour, backgroundColor);
  renderStyle->put_textBackgroundColor(colour);
}
