/*
 * Takes the dialog's opening size as its minimum tracking size and turns each WM_SIZE into one
 * packed value sent to all descendant windows.
 */
#include "foundation/SizeDialog.h"

#include "foundation/AppNotify.h"

IMPLEMENT_DYNCREATE(CSizeDialog, CDialog)

BEGIN_MESSAGE_MAP(CSizeDialog, CDialog)
  ON_WM_GETMINMAXINFO()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

BOOL NotifyResized(HWND child, LPARAM size) {
  SendMessageW(child, WM_APP_NOTIFY, MakeAppNotify(APN_PARENT_RESIZED), size);
  // TRUE keeps the enumeration going; FALSE would leave the remaining children untold.
  return TRUE;
}

}  // namespace

CSizeDialog::CSizeDialog() = default;

// Until the dialog has opened, only a degenerate size is refused.
CSizeDialog::CSizeDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_minTrackWidth(10), m_minTrackHeight(10) {}

BOOL CSizeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT r{};
  // The outer size, frame included, because ptMinTrackSize limits the whole window.
  GetWindowRect(&r);
  m_minTrackWidth = r.right - r.left;
  m_minTrackHeight = r.bottom - r.top;
  return TRUE;
}

void CSizeDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = m_minTrackWidth;
  info->ptMinTrackSize.y = m_minTrackHeight;
  CDialog::OnGetMinMaxInfo(info);
}

void CSizeDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Width in the low word, height in the high word: 640 by 480 gives 0x01E00280.
  const LPARAM size = static_cast<LPARAM>(static_cast<uint32_t>((cx & 0xFFFF) | ((cy & 0xFFFF) << 16)));
  EnumChildWindows(m_hWnd, NotifyResized, size);
}
