#pragma once
// CWait_H_For_ConfirmEditPane_sub: the wait that confirms both panes after a full update. It
// polls the main frame's design view; on the first ready tick it runs the frame's first stage
// and starts a new timer, on the next ready tick (at least one interval later) the second
// stage, and then it is done. A wait whose page a later load of the frame replaced ends at its
// next tick without acting: the page it was for is gone, and the newer one's own waits confirm
// that one (its first stage would write into the newer page's source, its second end its open
// before that page's text was shown).
//
// Threads: UI thread only.
#include "foundation/WaitHandlerBase.h"

class CMainFrame;

class CWait_H_For_ConfirmEditPane_sub : public CWaitHandlerBase {
 public:
  // Starts on the frame's newest load.
  HRESULT Start() override;
  HRESULT OnTimer() override;
  int GetStage() const { return m_stage; }

 protected:
  // True when a load of the frame began after this wait started; the wait then leaves the
  // table.
  bool EndIfOvertaken();
  CWnd* GetTargetWnd() const override;
  // The frame while its window lives, else null.
  // The design view of the target frame.
  CHtmlView* GetDesignHtmlView() const override;
  CMainFrame* Frame() const;
  virtual void RunStage1();
  virtual void RunStage2();

  int m_stage = 0;
  unsigned m_load = 0;  // the frame's load when the wait started
};

// The wait after the Open command told the design view to load the working copy: on the first
// ready tick the frame runs the full design-to-source update.
class CWait_H_For_OnFileOpen_sub_CalledBy_Timer : public CWait_H_For_ConfirmEditPane_sub {
 public:
  HRESULT OnTimer() override;
};
