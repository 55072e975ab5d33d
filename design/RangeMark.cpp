#include "design/RangeMark.h"

#include "foundation/IMainFrameHost.h"
#include "design/DRange.h"
#include "document/IMainDesignView.h"

void CRangeMark::Save(IHTMLDOMRange* range) {
  if (!range) return;
  DRange saved(static_cast<IUnknown*>(range));
  CComPtr<IHTMLDOMNode> common;
  saved.GetCommonAncestorContainer(&common);
  if (!common) return;
  CComPtr<IHTMLDOMNode> before;
  CDOMNode(static_cast<IUnknown*>(common.p)).GetPrevInDocument(&before);
  m_anchor = CDOMNode(static_cast<IUnknown*>(before.p));
  m_startCount = 0;
  m_endCount = 0;
  if (m_anchor.IsEmpty()) return;
  DRange toStart = saved.Clone();
  DRange toEnd = saved.Clone();
  if (toStart.IsEmpty() || toEnd.IsEmpty()) return;
  toStart->setStartAfter(m_anchor);
  toEnd->setStartAfter(m_anchor);
  toStart.SetEndToStartOf(range);
  toEnd.SetEndToEndOf(range);
  m_startCount = toStart.GetText().GetLength();
  m_endCount = toEnd.GetText().GetLength();
}

void CRangeMark::Restore(IHTMLDOMRange* range) const {
  DRange target(static_cast<IUnknown*>(range));
  if (target.IsEmpty() || m_anchor.IsEmpty()) return;
  target.SetByCharOffsetsAfter(m_anchor, m_startCount, m_endCount, 0);
}

void CRangeMark::SaveDesignSelection() {
  DRange selection;
  selection.CopyDesignSelection();
  if (!selection.IsEmpty()) Save(selection);
}

void CRangeMark::RestoreDesignSelection() const {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  CComPtr<IHTMLDocument2> document;
  if (frame) frame->GetDesignDocument(&document);
  if (!document) return;
  DRange restored;
  restored.CreateForDocument(document);
  if (restored.IsEmpty()) return;
  Restore(restored);
  if (IMainDesignView* view = g_mainDesignView.Get()) view->SetSelectionRange(restored, 0);
}
