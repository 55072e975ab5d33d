#include "source/TipWinThread2.h"

#include <memory>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"
#include "source/RichSView.h"
#include "text/BinderArray.h"

CTipWinThread2::CTipWinThread2(HWND frame) : m_frame(frame) { m_bAutoDelete = FALSE; }

BOOL CTipWinThread2::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd || msg->message != WM_APP_NOTIFY) return FALSE;
  switch (AppNotifyCode(msg->wParam)) {
    case APN_TIP:
      TipStep(reinterpret_cast<cursor_packet*>(msg->lParam));
      return TRUE;
    case APN_CLEAR_TIP_CACHE:
      // Node indexes change when the element tree is rebuilt.
      if (auto* view = reinterpret_cast<CRichSView*>(msg->lParam)) view->ClearTipCache();
      return TRUE;
    default:
      return FALSE;
  }
}

int CTipWinThread2::ExitInstance() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE))
    if (!msg.hwnd && AppNotifyCode(msg.wParam) == APN_TIP) delete reinterpret_cast<cursor_packet*>(msg.lParam);
  return CWinThread::ExitInstance();
}

void CTipWinThread2::MakeTip(const cursor_packet& packet, tip_packet& tip) {
  if (!packet.view) return;
  const int code = packet.view->TipContextAt(packet.key, packet.text, packet.offset, tip.title, tip.attrName,
                                             tip.attrValue, tip.tagName, packet.edits, packet.start, packet.piece);
  if (code <= 0) {
    tip.title.Empty();
    tip.content.Empty();
    return;
  }
  CBinderArray::BuildContextTipText(code, tip.title, tip.content, tip.attrName.GetString(),
                                    tip.attrValue.GetString(), tip.tagName.GetString());
}

void CTipWinThread2::TipStep(cursor_packet* raw) {
  std::unique_ptr<cursor_packet> packet(raw);
  if (!packet) return;
  // The edits and a text handed over go to the cache at once, in the order they were posted,
  // even when this packet waits again or makes no tip.
  const long long stamp =
      packet->view ? packet->view->ReceiveTipRecord(packet->edits, packet->start, packet->text, packet->piece) : 0;
  // A held text this packet can no longer have: newer packets stand for the pointer, or the
  // view sends the text again with the next one.
  if (stamp < 0) return;
  // A held text is the same text while its stamp is; a text of its own is compared.
  const bool sameText =
      stamp > 0 ? stamp == m_lastStamp : m_lastStamp == 0 && packet->text.Compare(m_last.text) == 0;
  if (!sameText) {
    if (m_tipMade) {
      // The pointer reached another text: its tip waits behind the moves already queued, so
      // that a run of moves across texts makes one tip, for where the pointer came to rest.
      m_tipMade = 0;
      if (::PostThreadMessageW(m_nThreadID, WM_APP_NOTIFY, MakeAppNotify(APN_TIP),
                               reinterpret_cast<LPARAM>(packet.get())))
        packet.release();
      return;
    }
  } else if (packet->offset != m_last.offset) {
    m_last.offset = packet->offset;
    if (m_tipMade) return;
  }
  m_last.text = stamp > 0 ? CString() : packet->text;
  m_lastStamp = stamp;
  m_last.key = packet->key;
  m_last.offset = packet->offset;
  m_last.view = packet->view;
  auto tip = std::make_unique<tip_packet>();
  m_tipMade = 1;
  MakeTip(*packet, *tip);
  if (::PostMessageW(m_frame, WM_APP_NOTIFY, MakeAppNotify(APN_TIP), reinterpret_cast<LPARAM>(tip.get())))
    tip.release();
}
