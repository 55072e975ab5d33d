#include "panels/TB_ApplyAttr.h"

#include "app/foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "panels/Dialog_ApplyStyle.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_ApplyAttr, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_ApplyAttr, CTB_Base)
  ON_CONTROL(CBN_SELENDOK, CTB_ApplyAttr::IDC_LIST, OnChoose)
END_MESSAGE_MAP()

namespace {

CElementPtr SelectedElement() {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  CDesignView* view = frame ? frame->GetDesignView() : nullptr;
  CComPtr<IHTMLElement> selected;
  if (view) view->GetSelectedElement(&selected);
  return CElementPtr(selected.p);
}

// The attribute's value as text; the class attribute is read under its property name.
CString AttributeText(const CElementPtr& element, const CString& name) {
  CComBSTR key(name.CompareNoCase(u"class") == 0 ? u"className" : static_cast<LPCWSTR>(name));
  CComVariant value;
  if (FAILED(element->getAttribute(key, 0, &value))) return CString();
  return engine_com::VariantToText(value);
}

}  // namespace

CTB_ApplyAttr::~CTB_ApplyAttr() = default;

BOOL CTB_ApplyAttr::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_list.SubclassDlgItem(IDC_LIST, this);
  return TRUE;
}

void CTB_ApplyAttr::RefreshBeforeShow() {
  const CElementPtr element = SelectedElement();
  if (element.IsEmpty() || !m_list.GetSafeHwnd()) return;
  m_names.RemoveAll();
  element.GetAttributeNames(m_names, TRUE);
  m_list.ResetContent();
  for (int i = 0; i < m_names.GetSize(); ++i)
    m_list.AddString(m_names[i] + u": \"" + AttributeText(element, m_names[i]) + u"\"");
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CTB_ApplyAttr::OnChoose() {
  const CElementPtr element = SelectedElement();
  const int index = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
  if (element.IsEmpty() || index < 0 || index >= m_names.GetSize()) return;
  CDialog_ApplyStyle dialog;
  dialog.m_element = element;
  dialog.m_name = m_names[index];
  dialog.m_attributeMode = 1;
  if (dialog.DoModal() != IDOK) return;
  element.SetAttribute(m_names[index], dialog.m_value);
  SetDirty();
  if (IMainFrameHost* frame = g_mainFrameHost.Get()) frame->SetModifiedAndRefresh(element);
  RefreshBeforeShow();
}
