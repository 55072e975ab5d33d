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
  if (prolog.IsEmpty()) {
    // A page without a DOCTYPE gets the default one, unless that would lay the page out in
    // another mode than the one shown: the same markup would then mean another page (in
    // standards mode a TABLE closes an open P, in quirks mode it does not), and the source
    // would no longer be the page the user sees.
    const CString doctype = GetSettings().GetDefaultDoctype();
    if (!m_services.readsInPageMode || m_services.readsInPageMode(doctype)) prolog = doctype;
  }
  return prolog;
}

void CETreeImpl::WriteSource(CETreeNodeView& view) { CETreeWriter(*this, view).Write(); }
