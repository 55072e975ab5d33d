#pragma once
// CDialog: a dialog from a template, modal (DoModal runs its own loop) or modeless (Create).
#include "platform/mfc/Wnd.h"
#include "platform/win/DialogManager.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  UINT m_nIDHelp = 0;
  UINT m_lpszTemplateName = 0;  // the template's resource id
  const DialogTemplate* m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

  // Modeless, from the template resource (hidden unless the template is visible).
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Modeless, from a template in memory (an edited copy, for example).
  virtual BOOL CreateIndirect(const DialogTemplate* dialog, CWnd* parent = nullptr);
  // For a later DoModal from a template in memory.
  BOOL InitModalIndirect(const DialogTemplate* dialog, CWnd* parent = nullptr);
  // Shows the dialog and runs its loop until EndDialog; the owner is disabled meanwhile.
  // Answers EndDialog's result, or -1 when the dialog cannot be made.
  virtual INT_PTR DoModal();
  // Modal: ends the loop with `result`. Modeless: hides the dialog.
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* msg) override;
  void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
  DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  void OnOkCommand() { OnOK(); }
  void OnCancelCommand() { OnCancel(); }

 private:
  bool m_bModal = false;
};

// CDialogEx adds nothing the program relies on beyond CDialog.
class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)

 public:
  using CDialog::CDialog;
};
