/*
 * Routes commands and notifications to member functions found through message maps. OnCmdMsg turns
 * nCode into a message and a code, searches the map chain, and then either reports the entry or
 * hands it to DispatchCmdMsg, which restores the member pointer's real type from the recorded
 * signature. The wait-cursor calls go to the application object as a step of 1, -1 or 0.
 */
#include "platform/mfc/CmdTarget.h"

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/MessageMapIndex.h"
#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  // The null base map ends the class chain here, and the single AfxSig_end entry ends the table.
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code) const {
  return AfxFindWindowMessageEntry(GetMessageMap(), message, code);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = WM_COMMAND;
  UINT code = static_cast<UINT>(nCode);
  // MAKELONG(5, WM_NOTIFY) becomes message WM_NOTIFY with code 5, while a plain 5 has a zero high
  // word and stays WM_COMMAND. CN_UPDATE_COMMAND_UI must skip the split, since it is matched by
  // its whole value.
  if (nCode != CN_UPDATE_COMMAND_UI) {
    UINT high = HIWORD(static_cast<UINT>(nCode));
    if (high) message = high;
    code = LOWORD(static_cast<UINT>(nCode));
  }
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageMapEntry(GetMessageMap(), message, code, nID);
  if (!e) return FALSE;
  // CCmdUI::DoUpdate uses this path to learn whether a command has a handler without running it.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = e->pfn;
    return TRUE;
  }
  return DispatchCmdMsg(this, nID, nCode, e->pfn, pExtra, e->nSig);
}

BOOL CCmdTarget::DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn,
                                void* pExtra, UINT_PTR nSig) {
  switch (nSig) {
    case AfxSig_v_v:
      (target->*pfn)();
      return TRUE;
    case AfxSig_b_v:
      return (target->*AfxPmsgCast<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSig_v_u:
      (target->*AfxPmsgCast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
      return TRUE;
    case AfxSig_b_u:
      return (target->*AfxPmsgCast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSig_cmdui:
    case AfxSig_cmdui_range: {
      if (nCode != CN_UPDATE_COMMAND_UI || !pExtra) return FALSE;
      CCmdUI* ui = static_cast<CCmdUI*>(pExtra);
      // Cleared before the call so that a request left by an earlier handler does not count. A
      // handler that calls ContinueRouting makes the result FALSE, as if no handler had taken the
      // command.
      ui->m_bContinueRouting = FALSE;
      (target->*AfxPmsgCast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(ui);
      return !ui->m_bContinueRouting;
    }
    case AfxSig_notify:
    case AfxSig_b_id_notify:
    case AfxSig_notify_range: {
      auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
      if (!notify) return FALSE;
      if (nSig == AfxSig_notify) {
        (target->*AfxPmsgCast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                               notify->pResult);
        return TRUE;
      }
      if (nSig == AfxSig_notify_range) {
        (target->*AfxPmsgCast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
        return TRUE;
      }
      return (target->*AfxPmsgCast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
          nID, notify->pNMHDR, notify->pResult);
    }
    default:
      return FALSE;
  }
}

// Without an application object the three cursor calls do nothing.
void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}
