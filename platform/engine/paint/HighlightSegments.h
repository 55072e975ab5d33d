#pragma once
// The highlight segments of one page: each a span between two live places with a
// render style, drawn over the text it covers by the page painter.
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/paint/HighlightInterfaces.h"
#include "platform/gdi/GdiTypes.h"

namespace engine {

class Document;
class Node;
class HighlightSegment;

class HighlightSegments {
 public:
  HighlightSegments();
  ~HighlightSegments();
  HighlightSegments(const HighlightSegments&) = delete;
  HighlightSegments& operator=(const HighlightSegments&) = delete;

  HRESULT add(Document* document, IDisplayPointer* start, IDisplayPointer* end, IHTMLRenderStyle* style,
              IHighlightSegment** segment);
  HRESULT move(IHighlightSegment* segment, IDisplayPointer* start, IDisplayPointer* end);
  HRESULT remove(IHighlightSegment* segment);
  bool empty() const { return m_segments.empty(); }

  // A run of a text node's units [start, end) covered by a segment, with the
  // colours it shows (has… false: the text's own stays). In painting order: lower
  // priority first, then in the order the segments were added.
  struct Span {
    size_t start = 0, end = 0;
    bool hasText = false, hasBackground = false;
    COLORREF text = 0, background = 0;
  };
  std::vector<Span> spansIn(const Node* text, size_t start, size_t end) const;

 private:
  HighlightSegment* find(IHighlightSegment* segment) const;
  std::vector<CComPtr<HighlightSegment>> m_segments;  // in the order they were added
};

// The document's IHighlightRenderingServices.
HRESULT QueryHighlightServices(Document* document, void** ppv);

}  // namespace engine
