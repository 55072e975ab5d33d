#pragma once
// CDataExchange and the DDX_ functions: moving values between a dialog's members and its
// controls (into the controls when the dialog starts, back out on OK).
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  // The control `id` of the dialog, or null.
  HWND PrepareCtrl(int id);
};

// A control's text and a string member.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box's state (0, 1 or 2) and an int member.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A group of radio buttons starting at `id`: the index of the checked one (-1 for none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Attaches (subclasses) the control `id` to `control` the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
