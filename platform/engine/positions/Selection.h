#pragma once
// The document's selection object: a view of the selection the document keeps
// (MarkupState), so that every object handed out reads the current selection.
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupInterfaces.h"

namespace engine {

class Document;

class Selection final : public CRefCounted, public IHTMLSelectionObject {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit Selection(Document* doc);

  // A copy of the selected text range; for a control selection the control range
  // of the element (ControlRange.h); with nothing selected a collapsed text range
  // at the start of BODY.
  HRESULT createRange(IDispatch** p) override;
  HRESULT empty() override;
  // "Text", "Control", or "None" (also for a caret).
  HRESULT get_type(BSTR* p) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_doc;
};

// The same selection through the W3C selection API.
class DocumentSelection final : public CRefCounted, public IHTMLSelection {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit DocumentSelection(Document* doc);

  // As the selection API has it, a selection that holds a range (a caret too)
  // keeps it, and a range of another document is not taken.
  HRESULT addRange(IDispatch* range) override;
  HRESULT removeAllRanges() override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_doc;
};

}  // namespace engine
