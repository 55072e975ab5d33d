#pragma once
// The range of a control selection: the selected element, also offered as a list
// of one element segment running from before its start tag to after its end tag.
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupInterfaces.h"

namespace engine {

class Element;

class ControlRange final : public CRefCounted, public IHTMLControlRange, public ISegmentList {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  static CComPtr<ControlRange> Create(Element* element);

  // IHTMLControlRange
  HRESULT get_length(LONG* p) override;
  HRESULT item(LONG index, IHTMLElement** p) override;
  // ISegmentList
  HRESULT CreateIterator(ISegmentListIterator** iterator) override;

 private:
  explicit ControlRange(Element* element);
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Element> m_element;
};

}  // namespace engine
