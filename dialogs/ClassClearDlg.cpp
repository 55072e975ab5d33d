#include "dialogs/ClassClearDlg.h"

#include "design/Paste.h"
#include "dialogs/ClassCollectors.h"
#include "dialogs/SelectionNameList.h"
#include "document/MarkupPtr.h"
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
  CMarkupPtr start, end;
  if (m_classes.GetSize() > 0 && PlaceAroundDesignSelection(m_views, start, end)) {
    CPaste paste;
    for (INT_PTR i = 0; i < m_classes.GetSize(); ++i) paste.RemoveClassBetween(start, end, m_classes[i].GetString());
    if (m_sync)
      m_sync->CommitEdit(CEditCommit{true, CEditCommit::Follow::WholeNow, nullptr, u"Class Clear"});
  }
  CBitDialog::OnOK();
}
