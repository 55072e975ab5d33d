// The element tree's side of the source edit control's edits.
#include "source/RichSView.h"
#include "source/RichSViewHost.h"

void CRichSView::ShiftTree(int pos, int delta) {
  (void)pos;
  (void)delta;
}
