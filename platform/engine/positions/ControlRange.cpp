/*
 * Presents a single element both as a control collection of length one and as a segment list.
 * CreateIterator hands out an iterator over one segment, and that segment can place two markup
 * pointers around the element. Range, iterator and segment each hold their own reference to the
 * element, so none depends on another staying alive.
 */
#include "platform/engine/positions/ControlRange.h"

#include "platform/engine/dom/Element.h"
#include "platform/engine/positions/MarkupPointer.h"

namespace engine {

namespace {

class ElementSegment final : public CRefCounted, public IElementSegment {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit ElementSegment(Element* element) : m_element(element) {}

  HRESULT GetPointers(IMarkupPointer* start, IMarkupPointer* end) override {
    MarkupPointer* s = MarkupPointer::FromUnknown(start);
    MarkupPointer* e = MarkupPointer::FromUnknown(end);
    if (!s || !e) return E_INVALIDARG;
    // Both boundaries are worked out before either pointer is set, so a failure moves neither.
    Boundary before, after;
    if (!AdjacentBoundary(m_element, ELEM_ADJ_BeforeBegin, before) ||
        !AdjacentBoundary(m_element, ELEM_ADJ_AfterEnd, after))
      return E_UNEXPECTED;  // the element has left the page
    s->boundary().set(before);
    e->boundary().set(after);
    return S_OK;
  }

  HRESULT GetElement(IHTMLElement** element) override {
    if (!element) return E_POINTER;
    *element = static_cast<IHTMLElement*>(m_element.p);
    m_element->AddRef();
    return S_OK;
  }

 private:
  // The one IElementSegment pointer also answers for ISegment, its base interface.
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_ISegment && riid != IID_IElementSegment) return E_NOINTERFACE;
    *ppv = static_cast<IElementSegment*>(this);
    AddRef();
    return S_OK;
  }

  CComPtr<Element> m_element;
};

class SegmentIterator final : public CRefCounted, public ISegmentListIterator {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit SegmentIterator(Element* element) : m_element(element) {}

  HRESULT Current(ISegment** segment) override {
    if (!segment) return E_POINTER;
    *segment = nullptr;
    // Current does not advance: until Advance is called, each call makes a new segment for the
    // same element, with one reference for the caller.
    if (m_done) return E_FAIL;
    *segment = new ElementSegment(m_element);
    (*segment)->AddRef();
    return S_OK;
  }
  HRESULT First() override {
    m_done = false;
    return S_OK;
  }
  // Both answers are success codes, so callers must compare with S_OK; SUCCEEDED would be true
  // either way.
  HRESULT IsDone() override { return m_done ? S_OK : S_FALSE; }
  HRESULT Advance() override {
    m_done = true;
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_ISegmentListIterator) return E_NOINTERFACE;
    *ppv = static_cast<ISegmentListIterator*>(this);
    AddRef();
    return S_OK;
  }

  CComPtr<Element> m_element;
  bool m_done = false;
};

}  // namespace

CComPtr<ControlRange> ControlRange::Create(Element* element) { return CComPtr<ControlRange>(new ControlRange(element)); }

ControlRange::ControlRange(Element* element) : m_element(element) {}

// The casts matter because ppv is untyped and the two interfaces are separate bases. IUnknown
// always goes through IHTMLControlRange, which keeps the object's COM identity stable.
HRESULT ControlRange::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLControlRange)
    *ppv = static_cast<IHTMLControlRange*>(this);
  else if (riid == IID_ISegmentList)
    *ppv = static_cast<ISegmentList*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HRESULT ControlRange::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = 1;
  return S_OK;
}

HRESULT ControlRange::item(LONG index, IHTMLElement** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  // Zero is the only valid index; any other fails with the out pointer already null.
  if (index != 0) return E_INVALIDARG;
  *p = static_cast<IHTMLElement*>(m_element.p);
  m_element->AddRef();
  return S_OK;
}

// Each iterator has its own position, so several callers can walk the list independently.
HRESULT ControlRange::CreateIterator(ISegmentListIterator** iterator) {
  if (!iterator) return E_POINTER;
  *iterator = new SegmentIterator(m_element);
  (*iterator)->AddRef();
  return S_OK;
}

}  // namespace engine
