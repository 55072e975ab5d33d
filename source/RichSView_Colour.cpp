// The source edit control's colouring thread: starting and ending it, and applying what it
// sends back to the result window.
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/imm/Imm.h"
#include "platform/win/ImeDefaults.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "source/ColJob.h"
#include "source/ColThread.h"
#include "source/ETreeImpl.h"
#include "source/PasteAttr.h"
#include "source/RichAttr.h"
#include "source/RichSView.h"
#include "text/TagAnal.h"

BOOL CRichSView::StartColourThread(HWND resultWnd) {
  if (m_colourWorker || !resultWnd) return FALSE;
  // The vocabularies load lazily; loaded here, before the thread exists, the thread only
  // ever reads them.
  CTagAnal::GetTagsInfo().Load();
  attrsinfo::GetGlobal().Load();
  auto worker = std::make_unique<CColThread>(resultWnd);
  if (!worker->CreateThread()) return FALSE;
  m_colourWorker = std::move(worker);
  m_colourResultWnd = resultWnd;
  m_colourThread = m_colourWorker->m_nThreadID;
  return TRUE;
}

void CRichSView::StopColourThread() {
  if (!m_colourWorker) return;
  // No job is sent from here on; the thread frees what is still queued for it.
  m_colourThread = 0;
  ::PostThreadMessageW(m_colourWorker->m_nThreadID, WM_QUIT, 0, 0);
  ::WaitForSingleObject(m_colourWorker->m_hThread, INFINITE);
  m_colourWorker.reset();
  // Results already posted and not yet handled would be lost with their jobs; the result
  // window's other notifications keep their order.
  std::vector<MSG> others;
  MSG msg{};
  while (m_colourResultWnd &&
         ::PeekMessageW(&msg, m_colourResultWnd, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
    if (AppNotifyCode(msg.wParam) == APN_COLOR_DONE)
      delete reinterpret_cast<CColJob*>(msg.lParam);
    else
      others.push_back(msg);
  }
  for (const MSG& m : others) ::PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
  m_colourResultWnd = nullptr;
}

BOOL CRichSView::IsComposing() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return FALSE;
  HIMC context = ::ImmGetContext(hwnd);
  if (!context) return FALSE;
  const LONG bytes = ::ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
  ::ImmReleaseContext(hwnd, context);
  return bytes > 0 ? TRUE : FALSE;
}

int CRichSView::ApplyColourResult(CColJob* raw) {
  std::unique_ptr<CColJob> job(raw);
  if (!job || !job->styled || !GetSafeHwnd() || IsComposing()) return 0;
  CETreeImpl* tree = Tree();
  CETreeNode* node = tree ? tree->GetNode(job->node) : nullptr;
  if (!node) return 0;
  int base = -1;
  switch (job->kind) {
    case 1:
      base = node->m_start;
      break;
    case 2:
      if (job->child < 0) {
        base = node->m_contStart;
      } else if (const CETreeNode* child = tree->GetNode(job->child)) {
        base = child->m_end + 1;
      }
      break;
    case 3:
      base = node->m_contEnd + 1;
      break;
    default:
      break;
  }
  if (base < 0) return 0;
  // The place was edited again after the job was made: its text moved or changed, and the
  // job of that edit brings the right colours. The control compares the text as it sets the
  // formats; a text with a NUL in it is compared as far as the NUL, beforehand.
  const std::u16string_view expected(job->text.GetString());
  const bool plain = expected.size() == static_cast<size_t>(job->text.GetLength());
  if (!plain && GetRangeText(base, base + job->text.GetLength()).Compare(job->text) != 0) return 0;
  CPasteAttrA& styled = *job->styled;
  styled.baseOffset = base;
  styled.CountBreaksAsTheControl();
  // One message puts the caret at the job's text, sets every format there (first bold taken
  // off what is typed at the caret, then each range's attributes) and puts the selection back.
  CRichFormatBatch batch;
  batch.Reserve(static_cast<size_t>(styled.entries.GetSize()) + 1);
  CHARFORMAT2 notBold{};
  notBold.cbSize = sizeof notBold;
  notBold.dwMask = CFM_BOLD;
  batch.AddChar(base, base, notBold);
  for (INT_PTR i = 0; i < styled.entries.GetSize(); ++i)
    if (const CPasteAttr* entry = styled.entries[i].Get()) entry->AddTo(batch, base, 0, styled.text.GetLength());
  return batch.SendAtCaret(this, base, plain ? expected : std::u16string_view()) ? 1 : 0;
}
