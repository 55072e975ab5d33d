#pragma once
// CAboutDlg: the version box (dialog 324), shown modally by the Help menu's About command.
#include "platform/mfc/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = 324 };
  CAboutDlg();
};
