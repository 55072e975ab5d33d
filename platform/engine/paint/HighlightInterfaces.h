#pragma once
// Highlight segments: spans of a page's text drawn in colours of their own (a
// program's own selection, its carets), over the text they cover, without touching
// the page. Only the members the program calls are declared.
#include "platform/engine/layout/LayoutInterfaces.h"

// How a highlight segment shows. Colours are CSS colours in VT_BSTR variants;
// "transparent" (the default) keeps the text's own colour or background.
struct IHTMLRenderStyle : IDispatch {
  virtual HRESULT put_textColor(VARIANT v) = 0;
  virtual HRESULT get_textColor(VARIANT* p) = 0;
  virtual HRESULT put_textBackgroundColor(VARIANT v) = 0;
  virtual HRESULT get_textBackgroundColor(VARIANT* p) = 0;
  // "true": the segment shows as the system's text selection, whatever its colours; "false" (the default): in its colours.
  virtual HRESULT put_defaultTextSelection(BSTR v) = 0;
  virtual HRESULT get_defaultTextSelection(BSTR* p) = 0;
  // Segments of higher priority paint over those of lower; equal ones in the order they were added.
  virtual HRESULT put_renderingPriority(LONG v) = 0;
  virtual HRESULT get_renderingPriority(LONG* p) = 0;

 protected:
  ~IHTMLRenderStyle() = default;
};

// GetPointers places two markup pointers at the segment's ends.
struct IHighlightSegment : ISegment {
 protected:
  ~IHighlightSegment() = default;
};

// Answered by a document.
struct IHighlightRenderingServices : IUnknown {
  // The segment keeps the places the display pointers stand at (live with the page,
  // not with the pointers) and the render style object (changes to it show).
  virtual HRESULT AddSegment(IDisplayPointer* start, IDisplayPointer* end, IHTMLRenderStyle* style,
                             IHighlightSegment** segment) = 0;
  virtual HRESULT MoveSegmentToPointers(IHighlightSegment* segment, IDisplayPointer* start, IDisplayPointer* end) = 0;
  virtual HRESULT RemoveSegment(IHighlightSegment* segment) = 0;

 protected:
  ~IHighlightRenderingServices() = default;
};

extern const IID IID_IHTMLRenderStyle;
extern const IID IID_IHighlightSegment;
extern const IID IID_IHighlightRenderingServices;

QV_INTERFACE_ID(IHTMLRenderStyle, IID_IHTMLRenderStyle);
QV_INTERFACE_ID(IHighlightSegment, IID_IHighlightSegment);
QV_INTERFACE_ID(IHighlightRenderingServices, IID_IHighlightRenderingServices);
