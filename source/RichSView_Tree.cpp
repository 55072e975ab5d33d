// The element tree's side of the source edit control's edits.
#include "source/RichSView.h"
#include "source/ETreeImpl.h"
#include "source/RichSViewHost.h"

void CRichSView::ShiftTree(int pos, int delta) {
  if (CETreeImpl* tree = m_host ? m_host->GetElementTree() : nullptr) tree->Shift(pos, delta);
}
