#pragma once
// The edit services of a document: the chain of edit designers and the making of
// the document's selection.
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupInterfaces.h"

namespace engine {

class Document;

class EditServices final : public CRefCounted, public IHTMLEditServices {
 public:
  QV_IUNKNOWN_MEMBERS

  explicit EditServices(Document* doc);

  // Offers an event to the designers, the latest added first, until one handles
  // it: S_OK when one did, S_FALSE when the event should have its default handling.
  static HRESULT PreHandleEvent(Document* doc, DISPID event, IHTMLEventObj* object);

  // Adding a designer already in the chain moves it to the front.
  HRESULT AddDesigner(IHTMLEditDesigner* designer) override;
  // E_INVALIDARG for a designer not in the chain.
  HRESULT RemoveDesigner(IHTMLEditDesigner* designer) override;
  // Text: the range between the pointers; Caret: a collapsed range at start (the
  // selection's type then reads "None"); Control: the element right after start;
  // None: no selection.
  HRESULT SelectRange(IMarkupPointer* start, IMarkupPointer* end, SELECTION_TYPE type) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_doc;
};

}  // namespace engine
