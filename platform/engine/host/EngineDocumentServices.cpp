// The engine's services to its pages, made at the top of the engine where every layer is
// known: the document's parts, the interfaces the layers above the DOM answer for its
// nodes, and what they are told. Every document is made here with them.
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"
#include "platform/engine/host/ElementEventPoint.h"
#include "platform/engine/host/FormControlPainter.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/DisplayServices.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/positions/InnerText.h"
#include "platform/engine/positions/MarkupServices.h"
#include "platform/engine/positions/MarkupState.h"
#include "platform/engine/positions/RangeContent.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/RulesApplied.h"

namespace engine {

namespace {

class EngineDocumentServices final : public DocumentServices {
 public:
  std::shared_ptr<MarkupState> makeMarkupState(Document& document) const override {
    return std::make_shared<MarkupState>(&document);
  }

  std::shared_ptr<Cascade> makeCascade(Document& document) const override {
    auto cascade = std::make_shared<Cascade>(&document);
    document.addObserver(cascade.get(), MutationObserver::Style);
    return cascade;
  }

  std::shared_ptr<LayoutView> makeLayout(Document& document) const override {
    auto layout = std::make_shared<LayoutView>(&document);
    document.addObserver(layout.get(), MutationObserver::Layout);
    return layout;
  }

  std::shared_ptr<PaintState> makePaintState(Document& document) const override {
    auto state = std::make_shared<PaintState>(&document);
    state->formControlPainter = &PaintFormControl;
    state->openListPainter = &PaintOpenList;
    return state;
  }

  std::shared_ptr<PageHost> makeHost(Document& document) const override {
    return std::make_shared<PageHost>(&document);
  }

  HRESULT queryNodeInterface(Node* node, REFIID riid, void** ppv) const override {
    if (riid == IID_IElementRulesApplied && node->kind() == NodeKind::Element)
      return HandOutRulesApplied(static_cast<Element*>(node), ppv);
    const HRESULT markup = QueryMarkupInterface(node, riid, ppv);
    if (markup != E_NOINTERFACE) return markup;
    if (riid == IID_IConnectionPointContainer && node->kind() == NodeKind::Element)
      return QueryElementEventPoints(static_cast<Element*>(node), ppv);
    return QueryLayoutInterface(node, riid, ppv);
  }

  HRESULT removeTagsKeepContent(Node* node) const override { return RemoveTagsKeepContent(node); }

  std::u16string renderedText(const Element* element) const override { return RenderedText(element); }

  void nodeLeaving(Document& document, Node* node) const override {
    if (PageHost* host = document.madeHost()) host->forget(node);
  }

  void selectionChanged(Document& document) const override { document.host().selectionChanged(); }
};

}  // namespace

CComPtr<Document> Document::Create() {
  // Stateless and never destroyed: the links of nodes that outlive every page still reach it.
  static const EngineDocumentServices* const services = new EngineDocumentServices();
  return CComPtr<Document>(new Document(*services));
}

}  // namespace engine
