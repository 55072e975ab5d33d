/*
 * Runs the choice of a list entry from the selected element through the value dialog to the page.
 * A derived panel fills m_names and m_list in step and supplies WriteValue.
 */
#include "panels/TB_ApplyList.h"

#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "panels/Dialog_ApplyStyle.h"
#include "platform/com/ComPtr.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_ApplyList, CTB_Base)

CTB_ApplyList::~CTB_ApplyList() = default;

BOOL CTB_ApplyList::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_list.SubclassDlgItem(m_listId, this);
  return TRUE;
}

CElementPtr CTB_ApplyList::SelectedElement() const {
  CDesignView* view = m_roles.views ? m_roles.views->GetDesignView() : nullptr;
  CComPtr<IHTMLElement> selected;
  if (view) view->GetSelectedElement(&selected);
  return CElementPtr(selected.p);
}

void CTB_ApplyList::ChooseEntry(BOOL attributeMode) {
  // The element is taken before the dialog opens, so the value goes to the one the user chose the
  // entry for.
  const CElementPtr element = SelectedElement();
  const int index = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
  // The upper bound protects the lookup when the list has more rows than there are names.
  if (element.IsEmpty() || index < 0 || index >= m_names.GetSize()) return;
  CDialog_ApplyStyle dialog(m_roles.bars);
  dialog.m_element = element;
  dialog.m_name = m_names[index];
  dialog.m_attributeMode = attributeMode;
  if (dialog.DoModal() != IDOK) return;
  WriteValue(element, m_names[index], dialog.m_value);
  // The page changed: its mark, its source and, when the panel hides, one undo step.
  SetDirty();
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, element, u"スタイル"});
  // Rebuilt after the write, so the list shows the value the element now has.
  RefreshBeforeShow();
}

void CTB_ApplyList::RepaintNow() { RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE); }
