#include "tables/DesignCaretInsertion.h"

#include "foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "source/RichSView.h"

void KeepPageTextAtDesignCaret(IMainFrameHost& host, CRichSView& edit) {
  CDesignView* view = host.GetDesignView();
  if (!host.IsDesignViewActive() || !view || !view->HoldsNoText()) return;
  LONG start = 0, end = 0;
  edit.GetSel(start, end);
  if (end != start) edit.SetSel(start, start);
}
