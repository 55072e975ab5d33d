/*
 * Runs the style and attribute dialogs as modal editors for other windows. Each method sets up a
 * dialog on its own stack and copies the text out only on IDOK, so otherwise the caller's output
 * stays as it was.
 */
#include "windows/StyleEditors.h"

#include "platform/mfc/Array.h"
#include "platform/win/MessageBox.h"
#include "windows/AttrDialog.h"
#include "windows/StyleDialog.h"

INT_PTR CStyleEditors::EditStyleText(CWnd* owner, IBarsAndPanels* bars, const CString& initial, CString& result) {
  // Only the bars are passed, for the colour dialog: apply mode stays off, so the views and page
  // edits are not used.
  CStyleDialog dialog(owner, FrameRoles{.bars = bars});
  dialog.m_bHidePenetration = 1;
  dialog.m_strInitial = initial;
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDOK) result = dialog.m_strStyle;
  return answer;
}

INT_PTR CStyleEditors::EditStyleProperty(CWnd* owner, IBarsAndPanels* bars, const CString& domName, CString& value) {
  CStyleDialog dialog(owner, FrameRoles{.bars = bars});
  const INT_PTR answer = dialog.EditProperty(domName);
  if (answer == IDOK) value = dialog.m_strStyle;
  return answer;
}

INT_PTR CStyleEditors::EditAttributes(CWnd* owner, const CStringArray& offered, const CStringArray& names,
                                      const CStringArray& values, CString& result) {
  CAttrDialog dialog(owner);
  dialog.m_nMode = 2;
  // The dialog gets pointers to the caller's arrays, which outlive it because DoModal returns
  // first.
  dialog.m_pOffered = &offered;
  dialog.m_pGivenNames = &names;
  dialog.m_pGivenValues = &values;
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDOK) result = dialog.m_strResult;
  return answer;
}

INT_PTR CStyleEditors::EditAttributeValue(CWnd* owner, const CString& name, CString& value) {
  CAttrDialog dialog(owner);
  const INT_PTR answer = dialog.EditValue(name);
  if (answer == IDOK) value = dialog.m_strResult;
  return answer;
}
