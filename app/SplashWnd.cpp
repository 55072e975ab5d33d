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
  // Over the middle of the main window, which is shown right after the splash: not yet
  // visible, it would have CenterWindow take the middle of the screen instead.
  if (CWnd* owner = GetParent()) {
    CRect over, mine;
    owner->GetWindowRect(&over);
    GetWindowRect(&mine);
    const CPoint middle = over.CenterPoint();
    SetWindowPos(nullptr, middle.x - mine.Width() / 2, middle.y - mine.Height() / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(SW_SHOW);
}

void CSplashWnd::OnTimer(UINT_PTR) {
  if (!CAsyncProc::IsPageComplete(m_target)) return;
  KillTimer(m_timerId);
  ShowWindow(SW_HIDE);
}
