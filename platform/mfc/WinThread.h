#pragma once
// CWinThread: a thread with a message loop (a user-interface thread) or a worker function.
#include "platform/mfc/CmdTarget.h"
#include "platform/win/Thread.h"
#include "platform/win/WinTypes.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);

constexpr int THREAD_PRIORITY_NORMAL = 0;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();
  CWinThread(AFX_THREADPROC proc, LPVOID param);
  ~CWinThread() override;

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = TRUE;  // deleted when the thread ends
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;

  // Starts the thread (suspended with CREATE_SUSPENDED, then ResumeThread).
  BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual CWnd* GetMainWnd();

  virtual BOOL InitInstance();
  // The message loop: idle processing while the queue is empty, then each message through
  // PumpMessage, until WM_QUIT; answers ExitInstance's code.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL PumpMessage();
  // Idle work; `count` 0 updates the user-interface items of the main window and of the
  // windows it owns. TRUE asks for more.
  virtual BOOL OnIdle(LONG count);
  virtual BOOL IsIdleMessage(MSG* msg);
  virtual int ExitInstance();
  virtual void Delete();
  // A thread message (no window) offered to the message map's ON_THREAD_MESSAGE entries.
  BOOL DispatchThreadMessageEx(MSG* msg);

  // The message the loop retrieved last.
  MSG m_msgCur{};

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  friend DWORD AfxThreadEntry(LPVOID);
  // Sends the idle update to every visible window of this thread that `main` owns.
  static void UpdateOwnedWindows(HWND main);
  MSG m_lastMouseMove{};
};

// The calling thread's CWinThread (the application on the main thread), or null.
CWinThread* AfxGetThread();
void AfxSetThread(CWinThread* thread);
// A user-interface thread of class `threadClass` (made by its run-time class) that runs
// InitInstance, then Run when InitInstance succeeds.
CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);
// A worker thread running `proc(param)`.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD flags = 0, void* security = nullptr);
// Retrieves and processes one message through the thread's pre-translation; FALSE on WM_QUIT.
BOOL AfxPumpMessage();
// The message AfxPumpMessage retrieved last on this thread.
const MSG* AfxGetThreadMessage();
BOOL AfxIsIdleMessage(MSG* msg);
CWnd* AfxGetMainWnd();
