#pragma once
// CCmdTarget: an object that handles commands through its message map.
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/Object.h"

class CCmdUI;

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Looks the command up in the message map along the class chain and calls its handler.
  // nCode: CN_COMMAND (0) or a control notification, CN_UPDATE_COMMAND_UI with a CCmdUI in
  // pExtra, or MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in pExtra. With pHandlerInfo the
  // handler is only found, not called. TRUE when a handler took the command.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The application's wait cursor.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The map entry for a window message (or a reflected one), searched along the class chain.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code = 0) const;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // Calls a command-style handler with the signature recorded in the entry.
  static BOOL DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                             UINT_PTR nSig);
};
