/*
 * Turns a selection into two text lengths and later finds it again by counting. Save measures from
 * the node before the common ancestor to both ends of the range, and Restore counts forward from
 * that same node. Because only lengths are kept, a rewrite in between may change elements but must
 * leave the anchor in the page and the text up to the selection's end unchanged.
 */
#include "design/RangeMark.h"

#include "design/DRange.h"
#include "design/DesignView.h"
#include "foundation/IPageViews.h"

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
  // With "abcdef" after the anchor and "cd" selected, toStart holds "ab" and toEnd holds "abcd",
  // so the counts become 2 and 4.
  m_startCount = toStart.GetText().GetLength();
  m_endCount = toEnd.GetText().GetLength();
}

void CRangeMark::Restore(IHTMLDOMRange* range) const {
  DRange target(static_cast<IUnknown*>(range));
  if (target.IsEmpty() || m_anchor.IsEmpty()) return;
  target.SetByCharOffsetsAfter(m_anchor, m_startCount, m_endCount, 0);
}

void CRangeMark::SaveDesignSelection(IPageViews* views) {
  DRange selection;
  selection.CopyDesignSelection(views);
  if (!selection.IsEmpty()) Save(selection);
}

void CRangeMark::RestoreDesignSelection(IPageViews* views) const {
  CComPtr<IHTMLDocument2> document;
  if (views) views->GetDesignDocument(&document);
  CDesignView* view = views ? views->GetDesignView() : nullptr;
  // A chosen element stays chosen: the command acted on it, not on the text selection.
  if (!document || !view || view->GetSelectedElement(nullptr)) return;
  DRange restored;
  restored.CreateForDocument(document);
  if (restored.IsEmpty()) return;
  Restore(restored);
  view->SetSelectionRange(restored, 0);
}
