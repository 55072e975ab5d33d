#pragma once
// The internal debug output window and the program's folder for the help file.
//
// Every subsystem hands its trace and dump texts to the debug window; it shows, stores and
// needs none of them, so Print and Trace do nothing and take no lock: any thread may call
// them. The window itself is never opened.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"

class CDebugWnd : public CDialog {
 public:
  CDebugWnd() : CDialog(132, nullptr) {}
  ~CDebugWnd() override;

  void Print(LPCWSTR) {}
  void Trace(LPCWSTR) {}
  void NewLine() { Print(u"\n"); }
  // Integers as hexadecimal lines, `perLine` to a line, handed to Trace.
  void HexDump(const int* values, int count, int perLine);
  // Empties the output control (1001).
  void Clear() { SetDlgItemText(1001, u""); }
  // Asks the window's own thread to clear it.
  void PostClear();

  HBITMAP bitmap = nullptr;  // deleted with the window object

 protected:
  // Code 12: lParam is a heap CString the receiver prints and frees; code 43: Clear.
  LRESULT OnAppMessage(WPARAM code, LPARAM lParam);
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// The one debug window of the program, made on first use.
CDebugWnd& TheDebugWnd();

// The folder of the program file, without a trailing separator; a name without one is
// returned whole. The help command appends the help file's name to it.
void GetHelpFilePath(CString& path);
