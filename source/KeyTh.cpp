/*
 * Handles the thread's queue one message at a time: a job runs to its end inside
 * PreTranslateMessage, so key messages queued behind it reach the frame later than anything the
 * job posted. Records travel as raw pointers in lParam, and each has one owner at a time. What is
 * still queued at the end is freed by ExitInstance.
 */
#include "source/KeyTh.h"

#include <memory>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"
#include "source/BinderArray2.h"
#include "source/KeyJob.h"
#include "source/KeyStroke.h"

CKeyTh::CKeyTh(CBinderArray2& owner, HWND frame) : m_owner(owner), m_frame(frame) { m_bAutoDelete = FALSE; }

BOOL CKeyTh::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd || msg->message != WM_APP_NOTIFY) return FALSE;
  const UINT code = AppNotifyCode(msg->wParam);
  switch (code) {
    case APN_KEY_JOB: {
      std::unique_ptr<key_job> job(reinterpret_cast<key_job*>(msg->lParam));
      // The pop-up starts following the typed prefix before the candidates arrive.
      ::PostMessageW(m_frame, WM_APP_NOTIFY, MakeAppNotify(APN_KEY_RESET), 0);
      if (job) m_owner.ProcessJob(*job, m_frame);
      return TRUE;
    }
    case APN_KEY_DOWN: {
      std::unique_ptr<key_stroke> record(reinterpret_cast<key_stroke*>(msg->lParam));
      // Ownership passes to the frame only when the post succeeds; otherwise the unique_ptr still
      // frees the record.
      if (::PostMessageW(m_frame, WM_APP_NOTIFY, MakeAppNotify(APN_KEY_DOWN), msg->lParam)) record.release();
      return TRUE;
    }
    case APN_KEY_CHAR:
    case APN_KEY_NAMED_CHARS:
      ::PostMessageW(m_frame, WM_APP_NOTIFY, MakeAppNotify(code), code == APN_KEY_CHAR ? msg->lParam : 0);
      return TRUE;
    default:
      return FALSE;
  }
}

int CKeyTh::ExitInstance() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
    // A null window in PeekMessage also fetches messages of the thread's windows, whose lParam
    // must not be deleted as a record.
    if (msg.hwnd) continue;
    if (AppNotifyCode(msg.wParam) == APN_KEY_JOB) delete reinterpret_cast<key_job*>(msg.lParam);
    if (AppNotifyCode(msg.wParam) == APN_KEY_DOWN) delete reinterpret_cast<key_stroke*>(msg.lParam);
  }
  return CWinThread::ExitInstance();
}
