#pragma once
// CAsyncProc: a hidden modeless dialog (137) that waits for the design view's page to be
// complete without blocking the loop: it polls every 500 ms, runs OnDone once, then destroys
// and deletes itself. Its first poll comes as soon as the thread is idle (CPollSchedule), so a
// page that completes with the work already queued is answered at once; a view that tells the
// waits its page completed (PollWaitsOn) has them poll as soon as the thread is idle again, so
// a page that takes seconds to load is not left waiting up to an interval more. The
// application's wait cursor stays on from Run until the window goes.
//
// Threads: UI thread only.
#include <functional>
#include <utility>

#include "foundation/PollSchedule.h"
#include "platform/mfc/Dialog.h"

class CHtmlView;

class CAsyncProc : public CDialog {
 public:
  enum { IDD = 137 };
  CAsyncProc();
  ~CAsyncProc() override;

  // Starts the wait on the design view and returns at once; false when the dialog cannot be
  // made (the object is then the caller's to delete).
  BOOL Run(CHtmlView* designView);

  // Whether the design document's body reports readyState "complete".
  virtual BOOL IsDone();
  // The same test for any view: its document, the body and the body's readyState.
  static BOOL IsPageComplete(CHtmlView* view);
  // The view's page completed: every wait on it polls at its next tick, after what is queued,
  // instead of at its next interval.
  static void PollWaitsOn(CHtmlView* view);
  // What the wait is for; runs once.
  virtual void OnDone() {}
  // Whether the page the wait is for was replaced by another one since it began: the wait
  // then ends without OnDone (the newer page's own wait answers for it).
  virtual BOOL IsOvertaken() { return FALSE; }

  BOOL OnInitDialog() override;
  // Enter and Esc leave the dialog alone.
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override;
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnCancelButton();
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);

  CHtmlView* m_target = nullptr;
  UINT m_interval = 500;
  BOOL m_showCancel = FALSE;
  BOOL m_cancel = FALSE;
  UINT_PTR m_timerId = 1;
  BOOL m_done = FALSE;

 private:
  // The wait cursor is turned off once, whichever way the wait ends.
  BOOL m_waitCursorOn = FALSE;
  CPollSchedule m_schedule;
};

// After the start-up document or a new document was loaded: the main frame runs the full
// design-to-source update. `overtaken` (none: never) answers whether another load has replaced
// the one waited for since.
class WaitDesignLoad : public CAsyncProc {
 public:
  explicit WaitDesignLoad(std::function<bool()> overtaken = {}) : m_overtaken(std::move(overtaken)) {}
  void OnDone() override;
  BOOL IsOvertaken() override { return m_overtaken && m_overtaken(); }

 private:
  std::function<bool()> m_overtaken;
};
