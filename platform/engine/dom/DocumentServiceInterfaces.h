#pragma once
// What the DOM asks of the engine's layers above it, which it includes none of: the parts
// of a page made on first use (the markup layer's state, the cascade, the layout, the
// painting state, the page's host), the interfaces of a node those layers answer, the
// text of an element as rendered, and what they are told of changes. The top of the
// engine fills it (host/EngineDocumentServices.cpp) when it makes a document; the
// document's nodes reach it through their document link, also after the document has gone.
// One object serves every page and holds no state: any thread may call it for a page it owns.
#include <memory>
#include <string>

#include "platform/base/Types.h"
#include "platform/base/Guid.h"

namespace engine {

class Cascade;
class Document;
class Element;
class LayoutView;
class MarkupState;
class Node;
class PageHost;
class PaintState;

class DocumentServices {
 public:
  // The document's parts, each made once, on its first use, and held by the document.
  virtual std::shared_ptr<MarkupState> makeMarkupState(Document& document) const = 0;
  virtual std::shared_ptr<Cascade> makeCascade(Document& document) const = 0;
  virtual std::shared_ptr<LayoutView> makeLayout(Document& document) const = 0;
  virtual std::shared_ptr<PaintState> makePaintState(Document& document) const = 0;
  virtual std::shared_ptr<PageHost> makeHost(Document& document) const = 0;

  // The interfaces of a node that the layers above the DOM answer with objects sharing
  // its identity (the markup and display services, BODY's, an element's connection
  // points and its applied-rules trace); E_NOINTERFACE for any other.
  virtual HRESULT queryNodeInterface(Node* node, REFIID riid, void** ppv) const = 0;
  // Takes the node's tags out of its page, its content staying where they were and the
  // markup layer's live positions inside it with the content (removeNode without deep).
  virtual HRESULT removeTagsKeepContent(Node* node) const = 0;
  // The element's text as rendered (innerText).
  virtual std::u16string renderedText(const Element* element) const = 0;
  // The node leaves its document, which still stands: the page's host lets go of it.
  virtual void nodeLeaving(Document& document, Node* node) const = 0;
  // The page's selection changed: its host tells whoever listens.
  virtual void selectionChanged(Document& document) const = 0;

 protected:
  ~DocumentServices() = default;
};

}  // namespace engine
