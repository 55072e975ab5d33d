// The source edit control's tip thread and its tip analysis cache.
#include <memory>
#include <mutex>

#include "app/AppNotify.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "source/FrameQueue.h"
#include "source/RichSView.h"
#include "source/TipCache.h"
#include "source/TipWinThread2.h"

BOOL CRichSView::StartTipThread(HWND frame) {
  if (m_tipWorker || !frame) return FALSE;
  // The explanations read the vocabularies; they are loaded before the thread exists.
  CTagAnal::GetTagsInfo().Load();
  attrsinfo::GetGlobal().Load();
  if (!m_tipCache) m_tipCache = std::make_unique<CTipCache>();
  auto worker = std::make_unique<CTipWinThread2>(frame);
  if (!worker->CreateThread()) return FALSE;
  m_tipWorker = std::move(worker);
  m_tipThread = m_tipWorker->m_nThreadID;
  return TRUE;
}

void CRichSView::StopTipThread() {
  if (!m_tipWorker) return;
  m_tipThread = 0;
  ::PostThreadMessageW(m_tipWorker->m_nThreadID, WM_QUIT, 0, 0);
  ::WaitForSingleObject(m_tipWorker->m_hThread, INFINITE);
  m_tipWorker.reset();
  FreeQueuedNotifications(m_workerFrame ? m_workerFrame : nullptr, [](UINT code, LPARAM lParam) {
    if (code != APN_TIP) return false;
    delete reinterpret_cast<CTipWinThread2::tip_packet*>(lParam);
    return true;
  });
}

void CRichSView::PostClearTipCache() {
  if (m_tipThread) ::PostThreadMessageW(m_tipThread, WM_APP_NOTIFY, MakeAppNotify(APN_CLEAR_TIP_CACHE),
                                        reinterpret_cast<LPARAM>(this));
}

int CRichSView::TipContextAt(int key, const CString& text, int offset, CString& token, CString& name,
                             CString& value, CString& tagName, const CTextEditRun& edits, int start) {
  if (!m_tipCache) return 0;
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  if (start >= 0 && edits.IsFollowed())
    return m_tipCache->binders.GetContextAt(key, edits, start, text, offset, token, nullptr, name, value, tagName);
  return m_tipCache->binders.GetContextAt(key, text.GetString(), &offset, token, nullptr, name, value, tagName);
}

void CRichSView::ReceiveTipEdits(const CTextEditRun& edits) {
  if (!m_tipCache || !edits.IsFollowed()) return;
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  m_tipCache->binders.ReceiveEdits(edits);
}

void CRichSView::ClearTipCache() {
  if (!m_tipCache) return;
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  m_tipCache->binders.RemoveAll();
}
