#include "dialogs/ClassClearDlg.h"

#include "design/Paste.h"
#include "dialogs/ClassCollectors.h"
#include "dialogs/ElementEditRun.h"
#include "dialogs/SelectionNameList.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtrA.h"
#include "foundation/IViewSync.h"

namespace {

constexpr int kClassList = 1020;

}  // namespace

void CClassClearDlg::FillClassList() {
  if (CWnd* list = GetDlgItem(kClassList)) FillSelectionNameList(m_views, *list, CollectClassNames);
}

void CClassClearDlg::OnOK() {
  m_classes.RemoveAll();
  if (CWnd* list = GetDlgItem(kClassList)) ReadChosenRows(*list, m_classes);
  // With no name chosen nothing changes, so the page is neither rewritten nor marked.
  CMarkupPtr start, end, watchStart, watchEnd;
  if (m_classes.GetSize() > 0 && PlaceAroundDesignSelection(m_views, start, end) &&
      PlaceAroundDesignSelection(m_views, watchStart, watchEnd)) {
    CPaste paste;
    // The elements the clearing may reach, SPANs cut at the selection's edges among them: those
    // that changed, and the parents of SPANs split or unwrapped, carry it to the source.
    CElementPtrA reached;
    paste.CollectElementsBetween(watchStart, watchEnd, reached);
    CElementEditRun run;
    for (INT_PTR i = 0; i < reached.GetSize(); ++i) run.Watch(reached[i]);
    for (INT_PTR i = 0; i < m_classes.GetSize(); ++i) paste.RemoveClassBetween(start, end, m_classes[i].GetString());
    if (m_sync) run.Commit([this](const CEditCommit& edit) { m_sync->CommitEdit(edit); }, u"Class Clear");
  }
  CBitDialog::OnOK();
}
