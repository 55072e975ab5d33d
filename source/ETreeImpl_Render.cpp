// The whole source text written from the tree: the prolog, then every node with its line
// breaks and indents, each node recording where its parts landed.
#include "app/foundation/Settings.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"

int CETreeImpl::BreakKindOf(const CString& tag) {
  return tag.IsEmpty() ? 1 : GetSettings().GetTagBreakKind(tag);
}

CString CETreeImpl::PrologText() const {
  CString prolog = m_services.keptProlog ? m_services.keptProlog() : CString();
  prolog.Trim();
  if (prolog.IsEmpty()) prolog = GetSettings().GetDefaultDoctype();
  return prolog;
}

void CETreeImpl::WriteSource(CETreeNodeView& view) {
  view.ClearAll();
  view.MoveWritePosToEnd();
  view.ApplyBaseStyle();
  // A page is written in tens of thousands of pieces: they reach the control in runs.
  view.BeginBatch();
  view.AppendText(PrologText());
  view.AppendText(u"\n");
  m_root.ComputeLayout();
  m_root.Write(view);
  view.EndBatch();
}
