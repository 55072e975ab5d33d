#include "panels/TB_Transit.h"

#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "panels/DlgCombo.h"
#include "platform/com/ComPtr.h"
#include "text/StrArray.h"

IMPLEMENT_DYNAMIC(CTB_Transit, CTB_Base)

CTB_Transit::~CTB_Transit() = default;

BOOL CTB_Transit::InitWithCaption(const char16_t* caption) {
  CTB_Base::OnInitDialog();
  SetDlgItemText(IDC_CAPTION, caption);
  return TRUE;
}

void CTB_Transit::FillList(const CStrArray& texts, int index) {
  CDlgCombo list(*this, IDC_LIST);
  if (!list) return;
  list->ResetContent();
  for (int i = 0; i < texts.GetSize(); ++i) list->AddString(texts[i]);
  list->SetCurSel(index);
}

void CTB_Transit::GetChosenElement(CElementPtr& element) const {
  element = static_cast<IHTMLElement*>(nullptr);
  CDlgCombo list(*this, IDC_LIST);
  const int index = list ? list->GetCurSel() : -1;
  if (index >= 0 && index < m_candidates.GetSize()) element = m_candidates[index];
}

void CTB_Transit::Refresh(Kind kind) {
  CDesignView* view = m_roles.views ? m_roles.views->GetDesignView() : nullptr;
  if (!view) return;
  CComPtr<IHTMLElement> selected;
  view->GetSelectedElement(&selected);
  if (!selected) return;
  // The same element again: the list and the user's choice in it stay.
  if (!m_element.IsEmpty() && m_element.IsSameObject(selected)) return;
  m_element = selected.p;
  m_candidates.RemoveAll();
  switch (kind) {
    case Kind::NextSibling:
    case Kind::PrevSibling:
      m_element.GetSiblingsAndSelf(m_candidates);
      break;
    case Kind::Parent:
      m_element.GetAncestors(m_candidates);
      break;
    case Kind::Child:
      m_element.GetChildren(m_candidates);
      break;
  }
  m_candidates.RemoveNonVisual();
  CStrArray names;
  for (int i = 0; i < m_candidates.GetSize(); ++i) names.AddStr(m_candidates[i].GetTagName());
  int index = 0;
  if (kind == Kind::NextSibling || kind == Kind::PrevSibling) {
    const int position = m_element.IndexIn(m_candidates);
    if (position < 0) {
      // The selected element is no visual element itself (BODY): it has no place among the
      // siblings, so nothing is offered rather than a list that names other elements than
      // the button would select.
      m_candidates.RemoveAll();
      names.RemoveAll();
      index = -1;
    } else if (kind == Kind::NextSibling) {
      index = position + 1 < m_candidates.GetSize() ? position + 1 : -1;
    } else {
      index = position - 1;
    }
  } else if (m_candidates.GetSize() == 0) {
    index = -1;
  }
  FillList(names, index);
}
