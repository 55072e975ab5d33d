// The source edit control's completion thread: starting and ending it, and telling the
// completion pop-up about mouse presses and the wheel.
#include <memory>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "source/BinderArray2.h"
#include "source/FrameQueue.h"
#include "source/KeyPop.h"
#include "source/KeyResult.h"
#include "source/KeyStroke.h"
#include "source/KeyTh.h"
#include "source/RichSView.h"

BOOL CRichSView::StartCompletionThread(HWND frame) {
  if (m_keyWorker || !frame) return FALSE;
  // The vocabularies and candidate lists are filled here, before the thread exists; the
  // thread only reads them.
  attrsinfo::GetGlobal().Load();
  auto analysis = std::make_unique<CBinderArray2>();
  auto worker = std::make_unique<CKeyTh>(*analysis, frame);
  if (!worker->CreateThread()) return FALSE;
  m_completion = std::move(analysis);
  m_heldBy[CSourceEdits::kCompletion].Clear();
  m_heldFor[CSourceEdits::kCompletion] = worker->m_nThreadID;
  m_keyWorker = std::move(worker);
  m_workerFrame = frame;
  m_completionThread = m_keyWorker->m_nThreadID;
  return TRUE;
}

void CRichSView::StopCompletionThread() {
  if (!m_keyWorker) return;
  // Nothing is posted from here on; the thread frees what is still queued for it.
  m_completionThread = 0;
  ::PostThreadMessageW(m_keyWorker->m_nThreadID, WM_QUIT, 0, 0);
  ::WaitForSingleObject(m_keyWorker->m_hThread, INFINITE);
  const HWND frame = m_keyWorker->GetFrame();
  m_keyWorker.reset();
  m_completion.reset();
  // The analysis that held the texts is gone.
  m_heldBy[CSourceEdits::kCompletion].Clear();
  FreeQueuedNotifications(frame, [](UINT code, LPARAM lParam) {
    switch (code) {
      case APN_KEY_LIST:
      case APN_KEY_CLOSE:
        delete reinterpret_cast<key_result*>(lParam);
        return true;
      case APN_KEY_DOWN:
        delete reinterpret_cast<key_stroke*>(lParam);
        return true;
      case APN_KEY_RESET:
      case APN_KEY_CHAR:
      case APN_KEY_NAMED_CHARS:
        return true;
      default:
        return false;
    }
  });
}

BOOL CRichSView::ReportMouseToCompletion(const MSG* msg) {
  if (!m_completionPopup || !m_completionPopup->GetSafeHwnd()) return FALSE;
  ::SendMessageW(m_completionPopup->GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(APN_KEY_MOUSE),
                 reinterpret_cast<LPARAM>(msg));
  return msg->message == WM_MOUSEWHEEL && m_completionPopup->IsShown() ? TRUE : FALSE;
}
