// The scrapbook: a page of the user's own beside the settings, opened in a second editor so
// that the page being edited stays as it is.
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Styles.h"

namespace {

// The page as a file: URL, which the second editor's command line decodes; a '%' or a blank in
// the path is escaped so that it comes back as the same character.
CString FileUrlOf(const CString& path) {
  CString escaped = path;
  escaped.Replace(u"%", u"%25");
  escaped.Replace(u" ", u"%20");
  return CString(u"file://") + escaped;
}

}  // namespace

void CMainFrame::OnOpenScrapbook() {
  const CString parameter = FileUrlOf(A_settings::GetScrapBookPath());
  CString program;
  if (const char16_t* given = g_editorProgramFile.Get(); given && *given) {
    program = given;
  } else {
    WCHAR own[260] = {};
    GetModuleFileNameW(nullptr, own, 260);
    program = own;
  }
  const auto started = reinterpret_cast<INT_PTR>(
      ShellExecuteW(GetSafeHwnd(), u"open", program, parameter, nullptr, SW_SHOWNORMAL));
  if (started <= 32)
    AfxMessageBox(CString(u"スクラップブックを開くための Quorvane を起動できませんでした。\n") + program,
                  MB_OK | MB_ICONEXCLAMATION);
}
