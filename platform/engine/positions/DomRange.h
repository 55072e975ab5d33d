/*
 * Declares the engine's DOM range, whose whole state is a pair of live boundaries that follow
 * changes of the page. Engine code reads them as plain values through start() and end(), while
 * callers of the interface use the getters and setters. A value taken before a change of the tree
 * may be out of date after it, so read the ends again.
 */
#pragma once
// A DOM range: two live boundaries with the DOM standard's range algorithms.
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupState.h"

namespace engine {

class DomRange final : public CRefCounted, public IHTMLDOMRange {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // A range collapsed at the start of the document.
  static CComPtr<DomRange> Create(Document* doc);
  // Gives the engine object behind an interface without adding a reference, or null when it is not
  // a DomRange.
  static DomRange* FromUnknown(IUnknown* unknown);

  Boundary start() const { return m_start.get(); }
  Boundary end() const { return m_end.get(); }
  // Places both ends; start must not follow end.
  void set(const Boundary& start, const Boundary& end);

  HRESULT get_startContainer(IHTMLDOMNode** p) override;
  HRESULT get_startOffset(LONG* p) override;
  HRESULT get_endContainer(IHTMLDOMNode** p) override;
  HRESULT get_endOffset(LONG* p) override;
  HRESULT get_collapsed(VARIANT_BOOL* p) override;
  HRESULT get_commonAncestorContainer(IHTMLDOMNode** p) override;
  HRESULT setStart(IDispatch* node, LONG offset) override;
  HRESULT setEnd(IDispatch* node, LONG offset) override;
  HRESULT setStartBefore(IDispatch* node) override;
  HRESULT setStartAfter(IDispatch* node) override;
  HRESULT setEndBefore(IDispatch* node) override;
  HRESULT setEndAfter(IDispatch* node) override;
  HRESULT collapse(VARIANT_BOOL toStart) override;
  HRESULT selectNode(IDispatch* node) override;
  HRESULT selectNodeContents(IDispatch* node) override;
  HRESULT compareBoundaryPoints(short how, IDispatch* sourceRange, LONG* result) override;
  HRESULT deleteContents() override;
  HRESULT extractContents(IHTMLDOMNode** fragment) override;
  HRESULT cloneContents(IHTMLDOMNode** fragment) override;
  HRESULT insertNode(IDispatch* node) override;
  HRESULT surroundContents(IDispatch* newParent) override;
  HRESULT cloneRange(IHTMLDOMRange** p) override;
  HRESULT toString(BSTR* p) override;
  HRESULT detach() override;

 private:
  // Both ends begin without a place, so whoever constructs a range must call set, as Create and
  // cloneRange do.
  DomRange() : m_start(LiveBoundary::Kind::RangeEnd), m_end(LiveBoundary::Kind::RangeEnd) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  // The standard's "set the start or end".
  HRESULT setBoundary(bool isStart, Node* node, size_t offset);
  // Shared by the four before and after setters; it goes through setBoundary, so the order of the
  // ends is kept.
  HRESULT setBeside(bool isStart, IDispatch* node, bool after);

  LiveBoundary m_start;
  LiveBoundary m_end;
};

}  // namespace engine
