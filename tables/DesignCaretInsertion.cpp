/*
 * With the design view active and HoldsNoText true, a source selection from 10 to 11 becomes an
 * insertion point at 10.
 */
#include "tables/DesignCaretInsertion.h"

#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "source/RichSView.h"

void KeepPageTextAtDesignCaret(IPageViews& views, CRichSView& edit) {
  CDesignView* view = views.GetDesignView();
  if (!views.IsDesignViewActive() || !view || !view->HoldsNoText()) return;
  LONG start = 0, end = 0;
  edit.GetSel(start, end);
  if (end != start) edit.SetSel(start, start);
}
