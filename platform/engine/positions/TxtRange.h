#pragma once
// A text range: two markup pointers' worth of live boundaries, with the text-range
// operations. Its text is the rendered text (InnerText.h) of what it covers; its
// HTML the serialised copy of that content with the elements it cuts through.
#include <string>

#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupState.h"

namespace engine {

class TxtRange final : public CRefCounted, public IHTMLTxtRange {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  static CComPtr<TxtRange> Create(const Boundary& start, const Boundary& end);
  static TxtRange* FromUnknown(IUnknown* unknown);

  Boundary start() const { return m_start.get(); }
  Boundary end() const { return m_end.get(); }
  Document* document() const { return m_start.document(); }
  // Places both ends, in order.
  void set(const Boundary& start, const Boundary& end);
  std::u16string text() const;
  std::u16string htmlText() const;

  HRESULT get_htmlText(BSTR* p) override;
  HRESULT put_text(BSTR v) override;
  HRESULT get_text(BSTR* p) override;
  HRESULT parentElement(IHTMLElement** p) override;
  HRESULT duplicate(IHTMLTxtRange** p) override;
  HRESULT inRange(IHTMLTxtRange* other, VARIANT_BOOL* p) override;
  HRESULT isEqual(IHTMLTxtRange* other, VARIANT_BOOL* p) override;
  HRESULT collapse(VARIANT_BOOL toStart) override;
  HRESULT move(BSTR unit, LONG count, LONG* actual) override;
  HRESULT moveStart(BSTR unit, LONG count, LONG* actual) override;
  HRESULT moveEnd(BSTR unit, LONG count, LONG* actual) override;
  HRESULT select() override;
  HRESULT pasteHTML(BSTR html) override;
  HRESULT moveToElementText(IHTMLElement* element) override;
  HRESULT setEndPoint(BSTR how, IHTMLTxtRange* other) override;
  HRESULT compareEndPoints(BSTR how, IHTMLTxtRange* other, LONG* result) override;
  HRESULT findText(BSTR text, LONG count, LONG flags, VARIANT_BOOL* found) override;

 private:
  TxtRange() : m_start(LiveBoundary::Kind::Pointer), m_end(LiveBoundary::Kind::Pointer) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  // Moves b by count units; answers the units moved (signed).
  static HRESULT MoveBy(Boundary& b, BSTR unit, LONG count, LONG* moved);
  // Replaces the content by nodes; the range ends collapsed after them.
  HRESULT replaceWith(const std::vector<CComPtr<Node>>& nodes);

  LiveBoundary m_start;
  LiveBoundary m_end;
};

// The text range over the content of a BODY (created by IHTMLBodyElement).
CComPtr<TxtRange> CreateBodyTextRange(Element* body);

}  // namespace engine
