#pragma once
// CSizeDialog: the base of every resizable dialog. It never lets the dialog become smaller
// than it was when it opened, and after every size change it tells every window inside it,
// children of children too, the new client size (APN_PARENT_RESIZED), so that anchored
// controls follow.
//
// Threads: UI thread.
#include "platform/mfc/Dialog.h"

class CSizeDialog : public CDialog {
  DECLARE_DYNCREATE(CSizeDialog)

 public:
  CSizeDialog();
  explicit CSizeDialog(UINT templateId, CWnd* parent = nullptr);

  // Derived dialogs call it first in their own OnInitDialog: the dialog's size now becomes
  // its smallest size.
  BOOL OnInitDialog() override;

  int m_minTrackWidth = 0;
  int m_minTrackHeight = 0;

 protected:
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
