// The string list operations that read and fill combo boxes.
#include "platform/mfc/ControlWnds.h"
#include "text/StrArray.h"

// Appends behind the existing entries; a null combo or one without a window adds nothing.
void CStrArray::AddComboBoxItems(CComboBox* combo) {
  if (!combo || !combo->m_hWnd) return;
  int count = combo->GetCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    combo->GetLBText(i, text);
    AddStr(text);
  }
}

void CStrArray::FillComboBox(CComboBox* combo) const {
  if (!combo || !combo->m_hWnd) return;
  for (const CString& entry : *this) combo->AddString(entry);
}

// Tests the window itself because ResetContent runs before FillComboBox makes its own test.
void CStrArray::ResetComboBox(CComboBox* combo) const {
  if (!combo || !combo->m_hWnd) return;
  combo->ResetContent();
  FillComboBox(combo);
}
