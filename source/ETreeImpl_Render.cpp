// The whole source text written from the tree: the prolog, then every node with its line
// breaks and indents, each node recording where its parts landed.
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"

int CETreeImpl::BreakKindOf(const CString& tag) const {
  if (tag.IsEmpty() || !m_services.breakKind) return 1;
  return m_services.breakKind(tag);
}

CString CETreeImpl::PrologText() const {
  CString prolog = m_services.keptProlog ? m_services.keptProlog() : CString();
  prolog.Trim();
  if (prolog.IsEmpty() && m_services.defaultDoctype) prolog = m_services.defaultDoctype();
  return prolog;
}

void CETreeImpl::WriteSource(CETreeNodeView& view) {
  view.ClearAll();
  view.MoveWritePosToEnd();
  if (m_services.applyBaseStyle) m_services.applyBaseStyle(view);
  view.AppendText(PrologText());
  view.AppendText(u"\n");
  m_root.ComputeLayout();
  m_root.Write(view);
}
