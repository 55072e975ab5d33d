#include "platform/mfc/Dialog.h"

#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOkCommand)
  ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_lpszTemplateName(templateId), m_pParentWnd(parent) {
  m_nIDHelp = templateId;
}

CDialog::~CDialog() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_lpszTemplateName = templateId;
  if (!m_nIDHelp) m_nIDHelp = templateId;
  const DialogTemplate* t = AfxFindDialogTemplate(templateId);
  if (!t) return FALSE;
  return CreateIndirect(t, parent);
}

BOOL CDialog::CreateIndirect(const DialogTemplate* dialog, CWnd* parent) {
  if (!dialog || m_hWnd) return FALSE;
  if (parent) m_pParentWnd = parent;
  // A modeless dialog made without a parent belongs to the main window, as a class-library
  // dialog does: owned, it stays above the main window and takes the mouse where it lies over it.
  CWnd* main = m_pParentWnd ? nullptr : AfxGetMainWnd();
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : main && main != this ? main->m_hWnd : nullptr;
  AfxHookWindowCreate(this);
  HWND hwnd = CreateDialogIndirectParamW(AfxGetInstanceHandle(), dialog, owner, nullptr, 0);
  bool attached = AfxUnhookWindowCreate();
  if (!hwnd) return FALSE;
  if (!attached && !m_hWnd) SubclassWindow(hwnd);
  return TRUE;
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* dialog, CWnd* parent) {
  if (!dialog) return FALSE;
  m_lpDialogTemplate = dialog;
  if (parent) m_pParentWnd = parent;
  return TRUE;
}

// A modal dialog comes up centred over the window it holds disabled, unless its own
// initialisation placed it: the template's position is relative to the owner's client area,
// where most templates say 0,0, and a dialog there covers the owner's tool bars.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  CRect before;
  GetWindowRect(&before);
  const LRESULT result = OnInitDialog();
  if (!m_hWnd || !m_bModal || (GetStyle() & (WS_CHILD | WS_VISIBLE))) return result;
  CRect after;
  GetWindowRect(&after);
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (after.TopLeft() == before.TopLeft() && owner && !::IsWindowEnabled(owner)) CenterWindow();
  return result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(result);
  ::EndDialog(m_hWnd, result);
}

INT_PTR CDialog::DoModal() {
  const DialogTemplate* t = m_lpDialogTemplate ? m_lpDialogTemplate : AfxFindDialogTemplate(m_lpszTemplateName);
  if (!t || m_hWnd) return -1;
  // The owner: the given parent's top-level window, else the main window.
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr;
  if (owner == m_hWnd) owner = nullptr;
  bool enableOwner = owner && ::IsWindowEnabled(owner);
  if (enableOwner) ::EnableWindow(owner, FALSE);
  CWinApp* app = AfxGetApp();
  if (app) app->EnableModeless(FALSE);

  // The template is shown from the loop's first idle moment, so a hidden one is shown too.
  DialogTemplate hidden = *t;
  hidden.style &= ~WS_VISIBLE;
  m_bModal = true;
  m_nModalResult = -1;
  CWnd* savedParent = m_pParentWnd;
  m_pParentWnd = owner ? FromHandle(owner) : nullptr;
  // Set before creation, so that an EndDialog from OnInitDialog ends the dialog at once.
  m_nFlags |= WF_CONTINUEMODAL;
  BOOL created = CreateIndirect(&hidden, m_pParentWnd);
  m_pParentWnd = savedParent;
  if (created && m_hWnd && (m_nFlags & WF_CONTINUEMODAL)) RunModalLoop(MLF_SHOWONIDLE);
  if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (owner && ::IsWindow(owner) && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd) DestroyWindow();
  if (app) app->EnableModeless(TRUE);
  m_bModal = false;
  return created ? m_nModalResult : -1;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd) return FALSE;
  // Keyboard navigation for the dialog and its controls, and the wheel for the control under
  // the pointer.
  if ((msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) || msg->message == WM_MOUSEWHEEL)
    return ::IsDialogMessageW(m_hWnd, msg);
  return FALSE;
}

// The focus moves as the keyboard moves it, so that the default-button look follows.
void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control && control->m_hWnd)
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
