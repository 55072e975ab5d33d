// The main frame's Tools commands: keeping the open page as the new-document template and
// opening the source display style dialog.
#include "app/MainFrame.h"
#include "foundation/Reg.h"
#include "source/SStyleConf.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"

void CMainFrame::OnStoreAsTemplate() {
  if (AfxMessageBox(u"現在の文章を初期画面にしますか？", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  CString text;
  GetTemplateText(text);
  // Without a source there is nothing to keep; the template stored before stays.
  if (text.IsEmpty()) return;
  CReg().WriteString(u"DefaultHTML", text);
}

void CMainFrame::OnSourceStyleDialog() {
  if (CSStyleConf* dialog = GetSourceStyleDialog()) dialog->Open();
}

CSStyleConf* CMainFrame::GetSourceStyleDialog() {
  if (!m_sStyleConf) {
    auto dialog = std::make_unique<CSStyleConf>();
    if (dialog->CreateHidden(this)) m_sStyleConf = std::move(dialog);
  }
  return m_sStyleConf.get();
}
