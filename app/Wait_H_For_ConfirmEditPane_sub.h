#pragma once
// CWait_H_For_ConfirmEditPane_sub: the wait that confirms both panes after a full update. It
// polls the main frame's design view; on the first ready tick it runs the frame's first stage
// and starts a new timer, on the next ready tick (at least one interval later) the second
// stage, and then it is done.
//
// Threads: UI thread only.
#include "foundation/WaitHandlerBase.h"

class CMainFrame;

class CWait_H_For_ConfirmEditPane_sub : public CWaitHandlerBase {
 public:
  HRESULT OnTimer() override;
  int GetStage() const { return m_stage; }

 protected:
  CWnd* GetTargetWnd() const override;
  // The frame while its window lives, else null.
  // The design view of the target frame.
  CHtmlView* GetDesignHtmlView() const override;
  CMainFrame* Frame() const;
  virtual void RunStage1();
  virtual void RunStage2();

  int m_stage = 0;
};

// The wait after the Open command told the design view to load the working copy: on the first
// ready tick the frame runs the full design-to-source update.
class CWait_H_For_OnFileOpen_sub_CalledBy_Timer : public CWait_H_For_ConfirmEditPane_sub {
 public:
  HRESULT OnTimer() override;
};
