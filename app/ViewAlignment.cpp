/*
 * Shows the stored view alignment as two buttons, of which Mark keeps exactly one checked, and
 * writes the choice back on OK. Clicks change only the buttons, so Cancel leaves the setting as it
 * was.
 */
#include "app/ViewAlignment.h"

#include "foundation/Settings.h"
#include "platform/win/Controls.h"

BEGIN_MESSAGE_MAP(CViewAlignment, CDialogEx)
  ON_BN_CLICKED(kViewAlignmentVertical, OnVertical)
  ON_BN_CLICKED(kViewAlignmentHorizontal, OnHorizontal)
END_MESSAGE_MAP()

CViewAlignment::CViewAlignment(CWnd* parent) : CDialogEx(kViewAlignmentDialog, parent) {}

bool CViewAlignment::IsSideBySide(LPCWSTR value) {
  // A null value counts as stacked, and "Horizontal" matches as well as "horizontal".
  return value && CString(value).CompareNoCase(u"horizontal") == 0;
}

BOOL CViewAlignment::OnInitDialog() {
  CDialogEx::OnInitDialog();
  Mark(!IsSideBySide(GetSettings().GetViewAlignment()));
  return TRUE;
}

void CViewAlignment::Mark(bool vertical) {
  CheckDlgButton(kViewAlignmentVertical, vertical ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kViewAlignmentHorizontal, vertical ? BST_UNCHECKED : BST_CHECKED);
}

void CViewAlignment::OnVertical() { Mark(true); }

void CViewAlignment::OnHorizontal() { Mark(false); }

void CViewAlignment::OnOK() {
  const bool vertical = IsDlgButtonChecked(kViewAlignmentVertical) == BST_CHECKED;
  // Stored before the base class closes the dialog, while the buttons can still be read.
  GetSettings().SetString(u"ViewAlignment", vertical ? u"vertical" : u"horizontal");
  CDialogEx::OnOK();
}
