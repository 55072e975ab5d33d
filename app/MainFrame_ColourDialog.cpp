// The colour dialog the frame lends to every window that asks the user for a colour: made
// hidden, owned by the frame, on first use, and destroyed with the frame.
#include "app/MainFrame.h"
#include "panels/ColDlg2.h"

void CMainFrame::CColourDialogDeleter::operator()(CColDlg2* dialog) const {
  if (!dialog) return;
  if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
  delete dialog;
}

CColDlg2* CMainFrame::GetColorDialog() {
  if (!m_colourDialog) {
    std::unique_ptr<CColDlg2, CColourDialogDeleter> dialog(new CColDlg2);
    dialog->GiveRoles(Roles());
    // Without its window there is no dialog to lend: the caller gets none and says so.
    if (!m_hWnd || !dialog->Create(CColDlg2::IDD, this)) return nullptr;
    // Its template places it at the frame's client corner, over the tool bars: it first shows
    // over the middle of the frame, and stays where the user then moves it.
    dialog->CenterWindow(this);
    m_colourDialog = std::move(dialog);
  }
  return m_colourDialog.get();
}
