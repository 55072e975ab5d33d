/*
 * Runs threads as objects. AfxThreadEntry records the object as the thread's current one, then
 * either calls a plain worker function or goes through InitInstance and Run, and finally clears
 * temporary objects and lets the object delete itself. Run alternates between OnIdle, while the
 * queue is empty, and PumpMessage, which offers a message to PreTranslateMessage before
 * dispatching it. The current thread object and the last pumped message are kept per thread, so
 * the free functions at the end also work in nested loops and on threads without an object.
 */
#include "platform/mfc/WinThread.h"

#include <vector>

#include "platform/mfc/Dc.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_thread = nullptr;
// Kept apart from m_msgCur so that AfxGetThreadMessage has an answer even on a thread without a
// CWinThread.
thread_local MSG t_lastPumped{};

}  // namespace

const AFX_MSGMAP* CWinThread::GetThisMessageMap() {
  // The AfxSig_end entry ends the table; the search then goes on in the CCmdTarget map named
  // below.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
  return &map;
}
const AFX_MSGMAP* CWinThread::GetMessageMap() const { return GetThisMessageMap(); }

CWinThread* AfxGetThread() { return t_thread; }
void AfxSetThread(CWinThread* thread) { t_thread = thread; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param)
    : m_pfnThreadProc(proc), m_pThreadParams(param) {}

CWinThread::~CWinThread() {
  // Closing the handle does not stop the thread; it only gives up this object's reference to it.
  if (m_hThread) CloseHandle(m_hThread);
  if (t_thread == this) t_thread = nullptr;
}

// The exit code is held in a local because Delete may free the object before the return. The
// temporary objects belong to this thread, so they have to be cleared here, while it still runs.
DWORD AfxThreadEntry(LPVOID param) {
  auto* thread = static_cast<CWinThread*>(param);
  AfxSetThread(thread);
  DWORD code = 0;
  if (thread->m_pfnThreadProc) {
    code = thread->m_pfnThreadProc(thread->m_pThreadParams);
  } else if (thread->InitInstance()) {
    code = static_cast<DWORD>(thread->Run());
  } else {
    code = static_cast<DWORD>(thread->ExitInstance());
  }
  AfxDeleteTempWindows();
  AfxDeleteTempDCs();
  AfxDeleteTempGdiObjects();
  AfxDeleteTempMenus();
  AfxSetThread(nullptr);
  thread->Delete();
  return code;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stackSize) {
  // An object starts one thread at most: the handle stays set until the destructor, even after the
  // thread has ended.
  if (m_hThread) return FALSE;
  DWORD id = 0;
  m_hThread = ::CreateThread(nullptr, stackSize, &AfxThreadEntry, this, flags, &id);
  if (!m_hThread) return FALSE;
  m_nThreadID = id;
  return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

// The base answer is FALSE, so a thread class that does not override this skips Run and goes
// straight to ExitInstance.
BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() {
  // The code given to PostQuitMessage arrives as the wParam of WM_QUIT: PostQuitMessage(3) makes
  // this 3. When InitInstance failed before any message was read, m_msgCur is still zeroed and the
  // answer is 0.
  return static_cast<int>(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

void CWinThread::Delete() {
  if (m_bAutoDelete) delete this;
}

// With an empty queue OnIdle gets 0, 1, 2 and so on until it answers FALSE; PumpMessage then
// blocks in GetMessageW. The base OnIdle stops after two calls, 0 and 1. Only a message that
// IsIdleMessage accepts starts the count again at 0.
int CWinThread::Run() {
  bool idle = true;
  LONG count = 0;
  MSG peek{};
  for (;;) {
    while (idle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE))
      if (!OnIdle(count++)) idle = false;
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        count = 0;
      }
    } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  BOOL got = ::GetMessageW(&m_msgCur, nullptr, 0, 0);
  if (got == 0) return FALSE;
  // An error is not WM_QUIT: answering FALSE here would make Run end the thread.
  if (got < 0) return TRUE;
  t_lastPumped = m_msgCur;
  // WM_KICKIDLE is the class library's own and never dispatched from the queue.
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  // Thread messages have no window, so DispatchMessageW could not deliver them; the message map is
  // their only way to a handler.
  if (!msg->hwnd && DispatchThreadMessageEx(msg)) return TRUE;
  CWnd* main = GetMainWnd();
  if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg)) return TRUE;
  // A window outside the main window (a modeless tool window) still gets the main window's
  // accelerators.
  if (main && main->m_hWnd && msg->hwnd) {
    HWND top = ::GetAncestor(msg->hwnd, GA_ROOT);
    if (top != main->m_hWnd) return main->PreTranslateMessage(msg);
  }
  return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* msg) {
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(msg->message, 0);
  if (!entry || (entry->nSig != AfxSig_v_w_l && entry->nMessage != 0xC000)) return FALSE;
  (this->*AfxPmsgCast<void (CWinThread::*)(WPARAM, LPARAM)>(entry->pfn))(msg->wParam,
                                                                           msg->lParam);
  return TRUE;
}

BOOL CWinThread::OnIdle(LONG count) {
  if (count <= 0) {
    CWnd* main = m_pMainWnd;
    if (main && main->m_hWnd && main->IsWindowVisible()) {
      main->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
      UpdateOwnedWindows(main->m_hWnd);
    }
    // TRUE asks for the call with count 1, which does the clean-up below.
    return TRUE;
  }
  // Pointers from CWnd::FromHandle to temporary objects die here, so they must not be kept after
  // the handler that got them returns to the loop.
  AfxDeleteTempWindows();
  AfxDeleteTempDCs();
  AfxDeleteTempGdiObjects();
  AfxDeleteTempMenus();
  return FALSE;
}

void CWinThread::UpdateOwnedWindows(HWND main) {
  // The pop-up windows the main window owns (the CSS window, the analysis window) keep their
  // own tool bars, which are no descendants of the main window. They are gathered first, as an
  // update may make or destroy a window.
  std::vector<HWND> owned;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&owned));
  for (HWND hwnd : owned) {
    if (hwnd == main || !::IsWindow(hwnd) || !::IsWindowVisible(hwnd)) continue;
    // GA_ROOTOWNER follows the whole chain of owners, so a pop-up owned by another pop-up of the
    // main window is updated too.
    if (::GetAncestor(hwnd, GA_ROOTOWNER) != main) continue;
    CWnd* window = CWnd::FromHandlePermanent(hwnd);
    if (!window) continue;
    window->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    window->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
}

// Two WM_MOUSEMOVE messages at (5, 5) in the same window: the first is stored and answers TRUE,
// the second matches it and answers FALSE.
BOOL CWinThread::IsIdleMessage(MSG* msg) {
  // A mouse move that did not move and the paint and timer ticks do not restart idle work.
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    if (m_lastMouseMove.message == msg->message && m_lastMouseMove.pt.x == msg->pt.x &&
        m_lastMouseMove.pt.y == msg->pt.y && m_lastMouseMove.hwnd == msg->hwnd)
      return FALSE;
    m_lastMouseMove = *msg;
    return TRUE;
  }
  return msg->message != WM_PAINT && msg->message != WM_TIMER;
}

CWinThread* AfxBeginThread(const CRuntimeClass* threadClass, int, UINT stackSize, DWORD flags,
                           void*) {
  // The class check makes the static_cast below valid.
  if (!threadClass || !threadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
  auto* thread = static_cast<CWinThread*>(threadClass->CreateObject());
  if (!thread) return nullptr;
  if (!thread->CreateThread(flags, stackSize)) {
    // The thread never started, so AfxThreadEntry will not call Delete and the object has to be
    // freed here.
    delete thread;
    return nullptr;
  }
  return thread;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT stackSize, DWORD flags,
                           void*) {
  if (!proc) return nullptr;
  auto* thread = new CWinThread(proc, param);
  if (!thread->CreateThread(flags, stackSize)) {
    delete thread;
    return nullptr;
  }
  // With m_bAutoDelete left TRUE the object goes away when the thread ends. A caller that needs it
  // longer starts it with CREATE_SUSPENDED, clears m_bAutoDelete and then calls ResumeThread.
  return thread;
}

BOOL AfxPumpMessage() {
  if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
  MSG msg{};
  BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
  if (got == 0) return FALSE;
  if (got < 0) return TRUE;
  t_lastPumped = msg;
  if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return TRUE;
}

// The pointer is never null, but the next pump on this thread overwrites what it points to, so
// callers copy the message if they need it longer.
const MSG* AfxGetThreadMessage() { return &t_lastPumped; }

BOOL AfxIsIdleMessage(MSG* msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->IsIdleMessage(msg);
  // Without a thread object there is no stored mouse position to compare with, so no client-area
  // mouse move counts as idle-starting.
  return msg->message != WM_PAINT && msg->message != WM_TIMER && msg->message != WM_MOUSEMOVE;
}
