// The whole source text written from the tree: the prolog, then every node with its line
// breaks and indents, each node recording where its parts landed.
#include "foundation/Settings.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeWriter.h"

int CETreeImpl::BreakKindOf(const CString& tag) {
  return tag.IsEmpty() ? 1 : GetSettings().GetTagBreakKind(tag);
}

CString CETreeImpl::PrologText() const {
  CString prolog = m_services.keptProlog ? m_services.keptProlog() : CString();
  prolog.Trim();
  if (prolog.IsEmpty()) prolog = GetSettings().GetDefaultDoctype();
  return prolog;
}

void CETreeImpl::WriteSource(CETreeNodeView& view) { CETreeWriter(*this, view).Write(); }
