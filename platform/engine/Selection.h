#pragma once
// The document's selection object: a view of the selection the document keeps
// (MarkupState), so that every object handed out reads the current selection.
#include "platform/com/RefCounted.h"
#include "platform/engine/MarkupInterfaces.h"

namespace engine {

class Document;

class Selection final : public CRefCounted, public IHTMLSelectionObject {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit Selection(Document* doc);

  // A copy of the selected text range; for a control selection a range around the
  // element; with nothing selected a collapsed range at the start of BODY.
  HRESULT createRange(IDispatch** p) override;
  HRESULT empty() override;
  // "Text", "Control", or "None" (also for a caret).
  HRESULT get_type(BSTR* p) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_doc;
};

}  // namespace engine
