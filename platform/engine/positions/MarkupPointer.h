#pragma once
// A markup pointer: a live boundary of a document's markup (see MarkupState.h)
// with the stepping of Boundary.h. A new pointer belongs to the document whose
// services made it and is unpositioned until it is placed.
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupState.h"

namespace engine {

class MarkupPointer final : public CRefCounted, public IMarkupPointer {
 public:
  QV_IUNKNOWN_MEMBERS

  static CComPtr<MarkupPointer> Create(Document* doc);
  // Our pointer behind an interface, or null.
  static MarkupPointer* FromUnknown(IUnknown* unknown);

  LiveBoundary& boundary() { return m_boundary; }
  Boundary position() const { return m_boundary.get(); }
  bool positioned() const { return m_boundary.positioned(); }
  Document* document() const { return m_boundary.document(); }
  // -1 when unpositioned or outside the document's tree.
  long markupPosition() const;

  HRESULT OwningDoc(IHTMLDocument2** doc) override;
  HRESULT Gravity(POINTER_GRAVITY* gravity) override;
  HRESULT SetGravity(POINTER_GRAVITY gravity) override;
  HRESULT IsPositioned(BOOL* positioned) override;
  HRESULT Unposition() override;
  HRESULT IsEqualTo(IMarkupPointer* other, BOOL* result) override;
  HRESULT IsLeftOf(IMarkupPointer* other, BOOL* result) override;
  HRESULT IsLeftOfOrEqualTo(IMarkupPointer* other, BOOL* result) override;
  HRESULT IsRightOf(IMarkupPointer* other, BOOL* result) override;
  HRESULT IsRightOfOrEqualTo(IMarkupPointer* other, BOOL* result) override;
  HRESULT MoveAdjacentToElement(IHTMLElement* element, ELEMENT_ADJACENCY adjacency) override;
  HRESULT MoveToPointer(IMarkupPointer* other) override;
  HRESULT MoveToContainer(IMarkupContainer* container, BOOL atStart) override;
  HRESULT Left(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch, OLECHAR* text) override;
  HRESULT Right(BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch, OLECHAR* text) override;
  HRESULT CurrentScope(IHTMLElement** scope) override;
  HRESULT GetContainer(IMarkupContainer** container) override;
  HRESULT MoveUnit(MOVEUNIT_ACTION unit) override;
  HRESULT GetMarkupPosition(LONG* position) override;
  HRESULT MoveToMarkupPosition(IMarkupContainer* container, LONG position) override;

 private:
  MarkupPointer() : m_boundary(LiveBoundary::Kind::Pointer) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  // -1, 0, 1 against other; fails for unpositioned pointers or different documents.
  HRESULT compare(IMarkupPointer* other, int& result) const;
  HRESULT step(bool right, BOOL move, MARKUP_CONTEXT_TYPE* context, IHTMLElement** element, LONG* cch,
               OLECHAR* text);

  LiveBoundary m_boundary;
};

// Where an element's adjacency lies: false for an element outside any document
// tree, or inside/at the content of an element without scope.
bool AdjacentBoundary(Element* element, ELEMENT_ADJACENCY adjacency, Boundary& b);

}  // namespace engine
