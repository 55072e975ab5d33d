/*
 * Keeps a page's highlight segments and turns them into the coloured spans its painter draws over
 * text. The services object forwards each call to the list in the document's paint state, which
 * resolves the display pointers to boundaries, stores these in the segment's own markup pointers
 * and invalidates the area affected. Painting later asks spansIn about one piece of a text node at
 * a time, and that reads the live ends and the style afresh, so nothing computed for one paint is
 * kept for the next.
 */
#include "platform/engine/paint/HighlightSegments.h"

#include <algorithm>

#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/paint/RenderStyle.h"
#include "platform/engine/positions/MarkupPointer.h"

namespace engine {

class HighlightSegment final : public CRefCounted, public IHighlightSegment {
 public:
  QV_IUNKNOWN_MEMBERS

  HighlightSegment(Document* doc, RenderStyle* style)
      : m_start(MarkupPointer::Create(doc)), m_end(MarkupPointer::Create(doc)), m_style(style) {}

  // Tells this class's own objects from foreign implementations by asking for an id private to it.
  // The reference gained is dropped at once, so the result is borrowed and lasts only while
  // someone else holds the segment.
  static HighlightSegment* FromUnknown(IUnknown* unknown) {
    if (!unknown) return nullptr;
    HighlightSegment* ours = nullptr;
    if (FAILED(unknown->QueryInterface(IID_Impl(), reinterpret_cast<void**>(&ours)))) return nullptr;
    ours->Release();
    return ours;
  }

  HRESULT GetPointers(IMarkupPointer* start, IMarkupPointer* end) override {
    MarkupPointer* s = MarkupPointer::FromUnknown(start);
    MarkupPointer* e = MarkupPointer::FromUnknown(end);
    if (!s || !e) return E_INVALIDARG;
    // Both ends are checked before either output is written, so a failure here leaves the caller's
    // pointers where they were.
    if (!m_start->positioned() || !m_end->positioned()) return E_UNEXPECTED;
    s->boundary().set(m_start->position());
    e->boundary().set(m_end->position());
    return S_OK;
  }

  MarkupPointer* start() const { return m_start; }
  MarkupPointer* end() const { return m_end; }
  RenderStyle* style() const { return m_style; }

 private:
  static const IID& IID_Impl() {
    static const IID iid = {0x51a704ff, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};
    return iid;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    // Here ppv gets the class pointer itself, not an interface pointer, because FromUnknown reads
    // it back as a HighlightSegment.
    if (riid == IID_Impl()) {
      *ppv = this;
    } else if (riid == IID_IUnknown || riid == IID_ISegment || riid == IID_IHighlightSegment) {
      *ppv = static_cast<IHighlightSegment*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  CComPtr<MarkupPointer> m_start, m_end;
  CComPtr<RenderStyle> m_style;
};

namespace {

// Where a display pointer of document stands, or false.
bool PlaceOf(Document* document, IDisplayPointer* pointer, Boundary& out) {
  if (!pointer) return false;
  CComPtr<MarkupPointer> at = MarkupPointer::Create(document);
  if (FAILED(pointer->PositionMarkupPointer(at)) || !at->positioned() || at->document() != document) return false;
  out = at->position();
  return true;
}

int Compare(const Boundary& a, const Boundary& b) {
  int r = 0;
  return CompareBoundaries(a, b, r) ? r : 0;
}

class HighlightServices final : public CRefCounted, public IHighlightRenderingServices {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit HighlightServices(Document* doc) : m_doc(doc) {}

  HRESULT AddSegment(IDisplayPointer* start, IDisplayPointer* end, IHTMLRenderStyle* style,
                     IHighlightSegment** segment) override {
    return segments().add(m_doc, start, end, style, segment);
  }
  HRESULT MoveSegmentToPointers(IHighlightSegment* segment, IDisplayPointer* start, IDisplayPointer* end) override {
    return segments().move(segment, start, end);
  }
  HRESULT RemoveSegment(IHighlightSegment* segment) override { return segments().remove(segment); }

 private:
  HighlightSegments& segments() { return PaintStateOf(m_doc).highlights; }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IHighlightRenderingServices) {
      *ppv = static_cast<IHighlightRenderingServices*>(this);
      AddRef();
      return S_OK;
    }
    return m_doc->QueryInterface(riid, ppv);  // the document's identity
  }
  CComPtr<Document> m_doc;
};

// Repaints what a segment from s to e covers: when both ends lie on one line, that line
// between them (with room for glyphs that reach past their advance), else the whole window.
// A caret drawn as a segment that blinks then repaints a few pixels, not the page.
void InvalidateSpan(Document* document, const Boundary& s, const Boundary& e) {
  PaintState& state = PaintStateOf(document);
  LayoutView& view = document->layout();
  CaretPlace a, b;
  if (view.placeOf(s, a) && view.placeOf(e, b) && a.block && a.block == b.block && a.line >= 0 && a.line == b.line &&
      static_cast<size_t>(a.line) < a.block->lines().size()) {
    const LineBox& line = a.block->lines()[static_cast<size_t>(a.line)];
    const POINT pa = view.clientPositionOfPlace(a), pb = view.clientPositionOfPlace(b);
    const int top = pa.y - a.top + line.y;
    const int slack = std::max(line.height, 8);
    const RECT r{std::min(pa.x, pb.x) - slack, top - 1, std::max(pa.x, pb.x) + slack, top + line.height + 1};
    state.invalidate(&r);
    return;
  }
  state.invalidate(nullptr);
}

}  // namespace

// Defined here because destroying the list's pointers needs the complete HighlightSegment.
HighlightSegments::HighlightSegments() = default;
HighlightSegments::~HighlightSegments() = default;

HRESULT HighlightSegments::add(Document* document, IDisplayPointer* start, IDisplayPointer* end,
                               IHTMLRenderStyle* style, IHighlightSegment** segment) {
  if (!segment) return E_POINTER;
  *segment = nullptr;
  RenderStyle* ours = RenderStyle::FromUnknown(style);
  Boundary s, e;
  if (!ours || !PlaceOf(document, start, s) || !PlaceOf(document, end, e)) return E_INVALIDARG;
  CComPtr<HighlightSegment> made(new HighlightSegment(document, ours));
  made->start()->boundary().set(s);
  made->end()->boundary().set(e);
  // The list takes a reference of its own and Detach gives the other to the caller, so a segment
  // its caller releases stays until remove.
  m_segments.push_back(made);
  InvalidateSpan(document, s, e);
  *segment = made.Detach();
  return S_OK;
}

// Compares addresses, so null, a segment already removed or one from another page's list gives
// null.
HighlightSegment* HighlightSegments::find(IHighlightSegment* segment) const {
  HighlightSegment* ours = HighlightSegment::FromUnknown(segment);
  for (const auto& s : m_segments)
    if (s == ours) return ours;
  return nullptr;
}

HRESULT HighlightSegments::move(IHighlightSegment* segment, IDisplayPointer* start, IDisplayPointer* end) {
  HighlightSegment* ours = find(segment);
  if (!ours) return E_INVALIDARG;
  Document* document = ours->start()->document();
  Boundary s, e;
  if (!document || !PlaceOf(document, start, s) || !PlaceOf(document, end, e)) return E_INVALIDARG;
  // The old area has to be invalidated before the ends are overwritten, since they are its only
  // record.
  if (ours->start()->positioned() && ours->end()->positioned())
    InvalidateSpan(document, ours->start()->position(), ours->end()->position());
  else
    PaintStateOf(document).invalidate(nullptr);
  ours->start()->boundary().set(s);
  ours->end()->boundary().set(e);
  InvalidateSpan(document, s, e);
  return S_OK;
}

HRESULT HighlightSegments::remove(IHighlightSegment* segment) {
  HighlightSegment* ours = find(segment);
  if (!ours) return E_INVALIDARG;
  // The list may hold the last reference, and the ends are still read after the erase. find has
  // shown that the segment is in the list, so erase gets a valid iterator.
  CComPtr<HighlightSegment> keep(ours);
  m_segments.erase(std::find(m_segments.begin(), m_segments.end(), keep));
  if (Document* document = ours->start()->document()) {
    if (ours->start()->positioned() && ours->end()->positioned())
      InvalidateSpan(document, ours->start()->position(), ours->end()->position());
    else
      PaintStateOf(document).invalidate(nullptr);
  }
  return S_OK;
}

std::vector<HighlightSegments::Span> HighlightSegments::spansIn(const Node* text, size_t start, size_t end) const {
  std::vector<HighlightSegment*> order;
  for (const auto& s : m_segments)
    if (s->start()->positioned() && s->end()->positioned()) order.push_back(s);
  // Stable, so segments of equal priority keep the order they were added in and the later one
  // paints on top.
  std::stable_sort(order.begin(), order.end(), [](const HighlightSegment* a, const HighlightSegment* b) {
    return a->style()->priority() < b->style()->priority();
  });
  std::vector<Span> spans;
  Node* node = const_cast<Node*>(text);
  Boundary from{node, start}, to{node, end};
  for (const HighlightSegment* s : order) {
    Boundary a = s->start()->position(), b = s->end()->position();
    if (Compare(a, b) > 0) std::swap(a, b);  // a segment may be given backwards
    size_t lo, hi;
    // A text node has no children, so a place after from in another node lies past the whole node.
    // For the piece 10 to 20, a segment from offset 14 into a later node gives 14 to 20.
    if (Compare(a, from) <= 0) lo = start;
    else if (a.node == node) lo = std::max(start, a.offset);
    else continue;  // it starts after this text
    if (Compare(b, to) >= 0) hi = end;
    else if (b.node == node) hi = std::min(end, b.offset);
    else continue;  // it ends before this text
    // Drops a collapsed segment and one that merely touches the piece: starting at 20 against 10
    // to 20 gives lo and hi both 20.
    if (lo >= hi) continue;
    Span span;
    span.start = lo;
    span.end = hi;
    span.hasText = s->style()->textColor(span.text);
    span.hasBackground = s->style()->backgroundColor(span.background);
    spans.push_back(span);
  }
  return spans;
}

// Makes a new object per query; after the return only the reference handed out through ppv keeps
// it alive.
HRESULT QueryHighlightServices(Document* document, void** ppv) {
  CComPtr<HighlightServices> services(new HighlightServices(document));
  return services->QueryInterface(IID_IHighlightRenderingServices, ppv);
}

}  // namespace engine
