/*
 * Runs the dialog that asks for a new value for a style property or an attribute. The caller fills
 * in m_name, m_element and m_attributeMode before the dialog opens, since OnInitDialog reads them
 * to label the controls and fill the value list from the page. OnOK copies the box's text to
 * m_value, and ChooseColourText lets the colour button put a colour into that box.
 */
#include "panels/Dialog_ApplyStyle.h"

#include "foundation/IBarsAndPanels.h"
#include "document/DocHelper.h"
#include "panels/ColDlg2.h"
#include "panels/DlgCombo.h"
#include "platform/win/MessageBox.h"
#include "text/StrArray.h"

IMPLEMENT_DYNAMIC(CDialog_ApplyStyle, CDialog)

BEGIN_MESSAGE_MAP(CDialog_ApplyStyle, CDialog)
  ON_BN_CLICKED(CDialog_ApplyStyle::IDC_COLOUR, OnColorButton)
END_MESSAGE_MAP()

BOOL ChooseColourText(IBarsAndPanels* bars, CWnd* owner, CString& text) {
  CColDlg2* dialog = bars ? bars->GetColorDialog() : nullptr;
  if (!dialog) return FALSE;
  // The caller writes the text where it belongs: the dialog must not put it into the source.
  dialog->m_format = CColDlg2::kHex;
  dialog->m_prefixMode = 1;
  dialog->m_insertMode = 2;
  // On a cancel or an empty result the caller's text stays as it was.
  if (!dialog->RunModal(owner) || dialog->m_result.IsEmpty()) return FALSE;
  text = dialog->m_result;
  return TRUE;
}

CDialog_ApplyStyle::~CDialog_ApplyStyle() = default;

BOOL CDialog_ApplyStyle::OnInitDialog() {
  CDialog::OnInitDialog();
  CDocHelper page;
  // Without an element the helper stays unattached, both collecting branches are skipped and the
  // list receives no values.
  if (!m_element.IsEmpty()) page.AttachFromElement(m_element);
  SetDlgItemText(IDC_NAME, m_name);
  CStrArray values;
  if (m_attributeMode) {
    SetAttributeMode();
    if (page.IsAttached()) page.CollectAttributeValues(m_name, values);
  } else if (page.IsAttached()) {
    // The inline values first, then the cascaded ones, each value once.
    page.CollectInlineStyleValuesByDomName(m_name, values);
    CStrArray current;
    page.CollectCurrentStyleValues(m_name, current);
    for (int i = 0; i < current.GetSize(); ++i)
      if (!current[i].IsEmpty()) values.AddUnique(current[i]);
  }
  if (CDlgCombo list(*this, IDC_VALUE); list) values.FillComboBox(list.operator->());
  return TRUE;
}

void CDialog_ApplyStyle::SetAttributeMode() {
  SetWindowText(u"属性値の変更");
  SetDlgItemText(IDC_NAME_LABEL, u"属性名：");
  SetDlgItemText(IDC_VALUE_LABEL, u"属性値：");
}

void CDialog_ApplyStyle::OnColorButton() {
  CString colour;
  if (ChooseColourText(m_bars, this, colour)) SetDlgItemText(IDC_VALUE, colour);
}

void CDialog_ApplyStyle::OnOK() {
  // Read before the base class ends the dialog, while the box still exists.
  GetDlgItemText(IDC_VALUE, m_value);
  CDialog::OnOK();
}
