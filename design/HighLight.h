#pragma once
// CHighLight: one highlight segment of the design page between two markup positions, drawn in a
// fixed pair of colours (white on green for the own selection). The design page is never in the
// engine's editing mode, so the engine draws no selection of its own; this draws the program's.
// Every placement removes the old segment and adds a new one with a fresh render style; segments
// are never moved in place. A step that lacks its input (no document, an interface the page does
// not answer, no render style) ends silently and leaves the previous state.
//
// Threads: UI thread only, like every access to the page.
#include "platform/com/ComPtr.h"
#include "platform/engine/paint/HighlightInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

class CHighLight {
 public:
  CHighLight() = default;
  CHighLight(const CHighLight&) = delete;
  CHighLight& operator=(const CHighLight&) = delete;
  // Releases the segment without removing it from the page: owners call RemoveSegment first.
  virtual ~CHighLight() = default;

  // Over the range's span; the pointers are made in the document of its start container.
  void SetRange(IHTMLDOMRange* range);
  // Nothing when either pointer is null; else a new segment between them replaces the old one.
  void SetPointers(IMarkupPointer* start, IMarkupPointer* end);
  void RemoveSegment();
  void CreateRenderStyle();
  void AddSegment(IMarkupPointer* start, IMarkupPointer* end);
  // Puts the colours on the render style.
  virtual void ApplyRenderStyle();

  bool HasSegment() const { return segment != nullptr; }

  CComPtr<IHighlightSegment> segment;
  CComPtr<IHTMLRenderStyle> renderStyle;
  CComPtr<IHTMLDocument2> document;
  CString textColor{u"white"};
  CString backgroundColor{u"green"};
};

// Makes the variant a VT_BSTR copy of the text after clearing it. Throws the HRESULT when the
// clearing fails, and E_OUTOFMEMORY (leaving the variant VT_ERROR) when the copy cannot be made.
void SetVariantBstr(VARIANT& variant, LPCWSTR text);
