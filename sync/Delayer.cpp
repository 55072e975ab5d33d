// The adaptive delayer: run at once while quick, else defer on a timer object and combine.
#include "sync/Delayer.h"

#include "foundation/WaitHandlerBase.h"
#include "platform/base/Time.h"
#include "platform/com/ComPtr.h"

namespace {

// The timer object of a deferred run: every tick is the delayer's deferred run, which stops
// this object itself; there is no readiness test.
class CWaitHForDelayer : public CWaitHandlerBase {
 public:
  HRESULT OnTimer() override {
    if (auto* delayer = static_cast<CDelayer*>(m_target)) delayer->OnTimer();
    return S_OK;
  }
};

}  // namespace

CDelayer::~CDelayer() {
  // A tick after the delayer is gone would reach a destroyed object.
  if (m_timer) m_timer->Stop();
}

void CDelayer::Request() {
  if (!m_delayed) {
    RunNow();
    return;
  }
  if (m_timer) {
    // A pending run waits a whole interval again: a burst becomes one run after its end.
    m_timer->Rearm();
    return;
  }
  CComPtr<CWaitHForDelayer> timer(new CWaitHForDelayer);
  timer->SetTarget(this);
  timer->SetInterval(static_cast<UINT>(m_delay * 1000.0));
  if (timer->Start() == S_OK) m_timer = timer;  // the application's timer table holds it now
  // Without a timer table the request would be lost: run it now instead.
  if (!m_timer) RunNow();
}

void CDelayer::OnTimer() {
  if (m_timer) {
    m_timer->Stop();
    m_timer = nullptr;
  }
  RunNow();
}

void CDelayer::RequestInstead(const std::function<void()>& step) {
  if (m_delayed)
    Request();
  else
    RunNow(step);
}

void CDelayer::RunNow() {
  RunNow([this] { Action(); });
}

void CDelayer::RunNow(const std::function<void()>& step) {
  m_startTime = timeGetTime();
  step();
  // Modulo the clock's 32 bits, so a run across its wrap-around measures what it took.
  const DWORD elapsed = timeGetTime() - m_startTime;
  m_lastDuration = elapsed / 1000.0;
  if (m_lastDuration > m_threshold) {
    m_delayed = TRUE;
    m_delay = m_lastDuration;
  } else {
    m_delayed = FALSE;
  }
}
