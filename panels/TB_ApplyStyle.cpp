#include "panels/TB_ApplyStyle.h"

#include "app/foundation/IMainFrameHost.h"
#include "css/TypeLibRef.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Dialog_ApplyStyle.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_ApplyStyle, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_ApplyStyle, CTB_Base)
  ON_CONTROL(CBN_SELENDOK, CTB_ApplyStyle::IDC_LIST, OnChoose)
  ON_CONTROL(CBN_SELCHANGE, CTB_ApplyStyle::IDC_LIST, OnSelChange)
END_MESSAGE_MAP()

namespace {

CElementPtr SelectedElement() {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  CDesignView* view = frame ? frame->GetDesignView() : nullptr;
  CComPtr<IHTMLElement> selected;
  if (view) view->GetSelectedElement(&selected);
  return CElementPtr(selected.p);
}

}  // namespace

CTB_ApplyStyle::~CTB_ApplyStyle() = default;

CString CTB_ApplyStyle::FormatEntry(const CString& name, const CString& inlineValue, const CString& currentValue) {
  return name + u": \"" + inlineValue + u"\" \"" + currentValue + u"\"";
}

BOOL CTB_ApplyStyle::OnInitDialog() {
  CTB_Base::OnInitDialog();
  // The engine's own names of its style properties; none when it cannot tell them.
  CTypeLibRef library;
  if (SUCCEEDED(library.LoadMshtmlTypeLib())) library.ListStylePropertyNames(m_names);
  m_list.SubclassDlgItem(IDC_LIST, this);
  return TRUE;
}

void CTB_ApplyStyle::RefreshBeforeShow() {
  if (!m_list.GetSafeHwnd()) return;
  const CElementPtr element = SelectedElement();
  m_list.ResetContent();
  // Without a selected element every property is listed with empty values.
  for (int i = 0; i < m_names.GetSize(); ++i) {
    CString inlineValue, currentValue;
    if (!element.IsEmpty()) {
      element.GetInlineStyleValue2(m_names[i], inlineValue);
      element.GetCurrentStyleValue(m_names[i], currentValue);
    }
    m_list.AddString(FormatEntry(m_names[i], inlineValue, currentValue));
  }
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CTB_ApplyStyle::OnChoose() {
  const CElementPtr element = SelectedElement();
  const int index = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
  if (element.IsEmpty() || index < 0 || index >= m_names.GetSize()) return;
  CDialog_ApplyStyle dialog;
  dialog.m_element = element;
  dialog.m_name = m_names[index];
  if (dialog.DoModal() != IDOK) return;
  element.SetStyleValue(m_names[index], dialog.m_value);
  // The page changed: its mark, its source and, when the panel hides, one undo step.
  SetDirty();
  if (IMainFrameHost* frame = g_mainFrameHost.Get()) frame->SetModifiedAndRefresh(element);
  RefreshBeforeShow();
}
