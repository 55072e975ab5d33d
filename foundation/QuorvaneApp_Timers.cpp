// The application's timer table: thread timers and the timer objects they tick.
#include "foundation/MyTimer.h"
#include "foundation/QuorvaneApp.h"
#include "platform/com/ComPtr.h"
#include "platform/win/Timer.h"

UINT CQuorvaneApp::SetAppTimer(IMyTimer* timer, UINT elapse) {
  if (!timer) return 0;
  const UINT id = static_cast<UINT>(::SetTimer(nullptr, 0, elapse, nullptr));
  if (id == 0) return 0;
  timer->AddRef();
  m_timers.Add(timer_and_id{timer, id});
  return id;
}

void CQuorvaneApp::KillAppTimer(UINT id) {
  for (INT_PTR i = 0; i < m_timers.GetSize(); ++i) {
    if (m_timers[i].id != id) continue;
    IMyTimer* timer = m_timers[i].timer;
    ::KillTimer(nullptr, id);
    m_timers.RemoveAt(i);
    // Released after the entry is gone: the object's destructor may look at the table.
    timer->Release();
    return;
  }
}

void CQuorvaneApp::DispatchAppTimer(UINT id) {
  for (INT_PTR i = 0; i < m_timers.GetSize(); ++i) {
    if (m_timers[i].id != id) continue;
    // Held for the tick: the object's action may stop it and so drop the table's reference.
    CComPtr<IMyTimer> timer(m_timers[i].timer);
    timer->OnTimer();
    return;
  }
}
