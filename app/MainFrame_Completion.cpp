// The main frame's side of completion and tips: the tip window and the completion pop-up it
// owns, the source view's worker threads it starts and ends, and their results.
#include <memory>

#include "foundation/AppNotify.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "design/TipWnd.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "source/KeyPop.h"
#include "source/KeyResult.h"
#include "source/KeyStroke.h"
#include "source/RichSView.h"
#include "source/TipWinThread2.h"
#include "text/StrArray.h"

// Creates the tip window and completion pop-up, starts the source view's two worker threads with
// this frame's window as their target, and handles what comes back. Results arrive as heap
// pointers inside lParam, so the handler that receives one must free it or pass it on.
// StopCompletionAndTips undoes the start: threads first, then the pop-up, then the tip window.
void CMainFrame::StartCompletionAndTips() {
  if (!m_tipWnd) {
    auto tip = std::make_unique<CTipWnd>();
    // Ownership passes to the raw member only once the window exists; on failure the object is
    // freed, the member stays null and a later call tries again.
    if (tip->CreateTip(this)) m_tipWnd = tip.release();
  }
  if (!m_keyPop) {
    auto pop = std::make_unique<CKeyPop>();
    // The pop-up receives the tip window's pointer, which is null if that window could not be
    // made.
    pop->Attach(GetSourceEdit(), GetDesignView(), m_tipWnd);
    if (pop->CreatePopup(this)) m_keyPop = pop.release();
  }
  if (CRichSView* edit = GetSourceEdit(); edit && edit->GetSafeHwnd()) {
    edit->SetCompletionPopup(m_keyPop);
    edit->StartCompletionThread(GetSafeHwnd());
    edit->StartTipThread(GetSafeHwnd());
  }
}

void CMainFrame::StopCompletionAndTips() {
  // The threads are stopped and the edit's pop-up pointer cleared before the pop-up is deleted, so
  // the edit is not left with a dangling pointer.
  if (CRichSView* edit = GetSourceEdit()) {
    edit->StopCompletionThread();
    edit->StopTipThread();
    edit->SetCompletionPopup(nullptr);
  }
  if (m_keyPop) {
    m_keyPop->DestroyWindow();
    delete m_keyPop;
    m_keyPop = nullptr;
  }
  if (m_tipWnd) {
    m_tipWnd->DestroyWindow();
    delete m_tipWnd;
    m_tipWnd = nullptr;
  }
}

void CMainFrame::OnTipPacket(LPARAM lParam) {
  // Takes ownership at once, so the packet is freed on every return below, even without a tip
  // window.
  std::unique_ptr<CTipWinThread2::tip_packet> packet(reinterpret_cast<CTipWinThread2::tip_packet*>(lParam));
  if (!packet) return;
  if (m_statusBar && m_statusBar->GetSafeHwnd()) m_statusBar->SetText(packet->content.GetString(), 0);
  if (!m_tipWnd) return;
  POINT at{};
  ::GetCursorPos(&at);
  m_tipWnd->ShowTip(at.x, at.y, packet->title.GetString(), packet->content.GetString(),
                    packet->attrName.GetString());
}

void CMainFrame::OnCompletionMessage(UINT code, LPARAM lParam) {
  // Without a pop-up window nobody else will take the payload, so it is deleted here as the type
  // its code implies: key_result for list and close, key_stroke for key down.
  if (!m_keyPop || !m_keyPop->GetSafeHwnd()) {
    if (code == APN_KEY_LIST || code == APN_KEY_CLOSE) delete reinterpret_cast<key_result*>(lParam);
    if (code == APN_KEY_DOWN) delete reinterpret_cast<key_stroke*>(lParam);
    return;
  }
  if (code == APN_KEY_LIST) {
    m_keyPop->OnCandidates(reinterpret_cast<key_result*>(lParam));
    return;
  }
  ::SendMessageW(m_keyPop->GetSafeHwnd(), WM_APP_NOTIFY, MakeAppNotify(code),
                 code == APN_KEY_NAMED_CHARS ? 0 : lParam);
}

void CMainFrame::CollectCssValues(LPCWSTR property, CStrArray& list) {
  CComPtr<IHTMLDocument2> document;
  // Without a design document the list is left as the caller passed it.
  if (GetDesignDocument(&document) != 0 || !document) return;
  CWaitCursor wait;
  CDocHelper helper;
  helper.m_document = document;
  helper.CollectCssValues(property, list);
}


CWnd* CMainFrame::GetCompletionPopup() const { return m_keyPop; }
