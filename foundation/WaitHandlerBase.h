#pragma once
// CWaitHandlerBase: the reference-counted base of the timer objects. It keeps the target, the
// interval, the thread-timer id from the application's timer table, the running flag and the
// count of ticks that found the page ready.
//
// A handler whose target is a window polls that window's page: its first poll comes as soon as
// the thread is idle (CPollSchedule), so a page already complete is answered at once. A handler
// with any other target (the caret's blinker, a delayer) ticks for the tick's own sake and keeps
// its interval from the start.
//
// The target travels as a plain pointer, so a creator hands it over as the type the class reads
// it back as: a view as CWnd*, the main frame as CMainFrame*. A window target is read only while
// its window still belongs to it, so a wait that outlives its window never touches the object.
//
// Threads: UI thread only (thread timers arrive in the UI thread's queue).
#include "foundation/MyTimer.h"
#include "foundation/PollSchedule.h"
#include "platform/com/RefCounted.h"

class CHtmlView;
class CWnd;

class CWaitHandlerBase : public IMyTimer, public CRefCounted {
 public:
  CWaitHandlerBase();
  QV_IUNKNOWN_MEMBERS

  HRESULT Start() override;
  HRESULT OnTimer() override { return S_OK; }
  // A target that is not a window (a delayer, say): it has no window to test for life.
  HRESULT SetTarget(void* target) override;
  // A window target: it counts only while its window lives.
  HRESULT SetTarget(CWnd* window);
  HRESULT Stop() override;
  HRESULT GetTargetHwnd(HWND* hwnd) override;
  HRESULT IsPageReady(BOOL* ready) override;
  HRESULT Rearm() override;

  // The polling interval in milliseconds (300 unless a class or its creator sets another).
  void SetInterval(UINT milliseconds) { m_interval = milliseconds; }
  UINT GetInterval() const { return m_interval; }
  UINT GetTimerId() const { return m_timerId; }
  BOOL IsRunning() const { return m_running; }
  int GetFireCount() const { return m_fireCount; }

 protected:
  ~CWaitHandlerBase() override;
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  // The window object of the target while its window lives, else null.
  virtual CWnd* GetTargetWnd() const;
  // The view whose document the readiness test reads: the target itself by default.
  virtual CHtmlView* GetDesignHtmlView() const;
  // Kills the thread timer without touching the table (destruction of a running handler).
  void StopTimer();
  // Starts with the first tick a whole interval away, whatever the target: for a step that
  // waits for a later tick by design.
  HRESULT StartAfterInterval();
  // A tick found the page not ready: the following polls keep the interval's times.
  void PollMissed();
  // The shared tick of the handlers that act once: polls until the page is ready, then stops
  // and runs `action` on the first ready tick only. S_FALSE for a second ready tick.
  template <class Action>
  HRESULT TickOnce(Action action);

  void* m_target = nullptr;
  CWnd* m_targetWnd = nullptr;  // the target, when it is a window
  HWND m_targetHwnd = nullptr;  // that window when it was set
  UINT m_interval = 300;
  UINT m_timerId = 0;
  BOOL m_running = FALSE;
  int m_fireCount = 0;

 private:
  HRESULT ArmTimer(UINT elapse);

  CPollSchedule m_schedule;
};

template <class Action>
HRESULT CWaitHandlerBase::TickOnce(Action action) {
  BOOL ready = FALSE;
  IsPageReady(&ready);
  if (!ready) {
    PollMissed();
    return S_OK;
  }
  AddRef();  // Stop drops the table's reference; this one keeps us alive to the end
  Stop();
  ++m_fireCount;
  if (m_fireCount > 1) {
    Release();
    return S_FALSE;
  }
  action();
  Release();
  return S_OK;
}
