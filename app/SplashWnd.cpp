#include "app/SplashWnd.h"

#include "foundation/AsyncProc.h"
#include "platform/mfc/HtmlView.h"

namespace {

constexpr UINT kIdcSecondLine = 1157;

}  // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() : CDialog(IDD) {}

CSplashWnd::~CSplashWnd() = default;

BOOL CSplashWnd::OnInitDialog() {
  if (m_font.CreatePointFont(90, u"Meiryo UI"))
    if (CWnd* line = GetDlgItem(kIdcSecondLine)) line->SetFont(&m_font);
  return TRUE;
}

void CSplashWnd::Show() {
  if (!m_target || !GetSafeHwnd()) return;
  m_timerId = SetTimer(1, m_interval);
  CenterWindow(GetParent());
  ShowWindow(SW_SHOW);
}

void CSplashWnd::OnTimer(UINT_PTR) {
  if (!CAsyncProc::IsPageComplete(m_target)) return;
  KillTimer(m_timerId);
  ShowWindow(SW_HIDE);
}
