// The source edit control's tip thread and its tip analysis cache.
#include <algorithm>
#include <memory>
#include <mutex>

#include "foundation/AppNotify.h"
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
  m_heldBy[CSourceEdits::kTips].Clear();
  auto worker = std::make_unique<CTipWinThread2>(frame);
  if (!worker->CreateThread()) return FALSE;
  m_tipWorker = std::move(worker);
  m_tipThread = m_tipWorker->m_nThreadID;
  m_heldFor[CSourceEdits::kTips] = m_tipThread;
  return TRUE;
}

void CRichSView::StopTipThread() {
  if (!m_tipWorker) return;
  m_tipThread = 0;
  ::PostThreadMessageW(m_tipWorker->m_nThreadID, WM_QUIT, 0, 0);
  ::WaitForSingleObject(m_tipWorker->m_hThread, INFINITE);
  m_tipWorker.reset();
  // The packets still queued were freed with the thread: what they handed over never arrived.
  m_heldBy[CSourceEdits::kTips].Clear();
  if (m_tipCache) {
    std::lock_guard<std::mutex> hold(m_tipCache->lock);
    m_tipCache->pieces.Clear();
  }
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
                             CString& value, CString& tagName, const CTextEditRun& edits, int start,
                             const piece_ref& piece) {
  if (!m_tipCache) return 0;
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  const CString* own = &text;
  if (start >= 0) {
    long long stamp = 0;
    int missing = CSourcePieces::kNotMissing;
    if (const CString* held = m_tipCache->pieces.Resolve(edits, start, text, piece, stamp, missing)) own = held;
    if (missing == CSourcePieces::kLost) m_tipCache->lost = 1;
    if (missing != CSourcePieces::kNotMissing) return 0;
  }
  if (start >= 0 && edits.IsFollowed()) {
    // The analysis reads the text only as far as the answer at the offset needs: a first
    // part, grown until the answer there is one no later text can change (a tip near the
    // top of a large body costs that part, not the page). What was analysed already stays.
    CBinderArray& binders = m_tipCache->binders;
    const int length = own->GetLength();
    int reach = std::min(length, std::max(offset, 0) + kTipReach);
    if (const int i = binders.FindKey(key); i >= 0 && binders[i]->version >= 0)
      reach = std::max(reach, std::min(length, binders[i]->prefix));
    for (;;) {
      CTagAnal* analysis = binders.Follow(key, edits, start, *own, reach, u"");
      if (reach >= length || (analysis && analysis->text.GetLength() == reach && analysis->IsSettledAt(offset)))
        return CBinderArray::ContextOf(analysis, offset, token, nullptr, name, value, tagName);
      reach = length - reach <= 3 * reach ? length : 4 * reach;
    }
  }
  return m_tipCache->binders.GetContextAt(key, own->GetString(), &offset, token, nullptr, name, value, tagName);
}

long long CRichSView::ReceiveTipRecord(const CTextEditRun& edits, int start, const CString& text,
                                       const piece_ref& piece) {
  if (!m_tipCache || start < 0) return 0;
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  if (edits.IsFollowed()) m_tipCache->binders.ReceiveEdits(edits);
  long long stamp = 0;
  int missing = CSourcePieces::kNotMissing;
  m_tipCache->pieces.Resolve(edits, start, text, piece, stamp, missing);
  if (missing == CSourcePieces::kLost) m_tipCache->lost = 1;
  return missing != CSourcePieces::kNotMissing ? -1 : stamp;
}

void CRichSView::ClearTipCache() {
  if (!m_tipCache) return;
  std::lock_guard<std::mutex> hold(m_tipCache->lock);
  m_tipCache->binders.RemoveAll();
}
