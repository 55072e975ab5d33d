#include "foundation/WaitHandlerBase.h"

#include "foundation/QuorvaneApp.h"
#include "foundation/AsyncProc.h"
#include "platform/mfc/HtmlView.h"
#include "platform/win/Timer.h"

CWaitHandlerBase::CWaitHandlerBase() = default;

CWaitHandlerBase::~CWaitHandlerBase() {
  if (m_running) StopTimer();
}

HRESULT CWaitHandlerBase::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IMyTimer) return E_NOINTERFACE;
  *ppv = static_cast<IMyTimer*>(this);
  AddRef();
  return S_OK;
}

HRESULT CWaitHandlerBase::Start() {
  // A second entry would leave the first one's timer and reference behind.
  if (m_running) return S_OK;
  m_schedule = CPollSchedule();
  return ArmTimer(GetTargetWnd() ? m_schedule.Begin(m_interval) : m_interval);
}

HRESULT CWaitHandlerBase::StartAfterInterval() {
  if (m_running) return S_OK;
  m_schedule = CPollSchedule();
  return ArmTimer(m_interval);
}

HRESULT CWaitHandlerBase::ArmTimer(UINT elapse) {
  CQuorvaneApp* app = GetQuorvaneApp();
  m_timerId = app ? app->SetAppTimer(this, elapse) : 0;
  if (m_timerId == 0) return S_FALSE;
  m_running = TRUE;
  return S_OK;
}

void CWaitHandlerBase::PollMissed() {
  if (!m_running) return;
  if (const UINT elapse = m_schedule.AfterMiss()) ::SetTimer(nullptr, m_timerId, elapse, nullptr);
}

HRESULT CWaitHandlerBase::SetTarget(void* target) {
  m_target = target;
  m_targetWnd = nullptr;
  m_targetHwnd = nullptr;
  return S_OK;
}

HRESULT CWaitHandlerBase::SetTarget(CWnd* window) {
  m_target = window;
  m_targetWnd = window;
  m_targetHwnd = window ? window->GetSafeHwnd() : nullptr;
  return S_OK;
}

HRESULT CWaitHandlerBase::Stop() {
  m_running = FALSE;
  // The table's reference may be the last one: nothing of this object is touched after it.
  const UINT id = m_timerId;
  if (CQuorvaneApp* app = GetQuorvaneApp()) app->KillAppTimer(id);
  return S_OK;
}

void CWaitHandlerBase::StopTimer() {
  ::KillTimer(nullptr, m_timerId);
  m_running = FALSE;
}

HRESULT CWaitHandlerBase::Rearm() {
  // A stopped handler's id is free: arming it would make a timer nobody owns.
  if (!m_running) return S_FALSE;
  m_schedule = CPollSchedule();
  ::SetTimer(nullptr, m_timerId, m_interval, nullptr);
  return S_OK;
}

CWnd* CWaitHandlerBase::GetTargetWnd() const {
  // The window map answers the object only while the window lives; a destroyed window's object
  // may be gone already.
  if (!m_targetWnd || !m_targetHwnd) return nullptr;
  return CWnd::FromHandlePermanent(m_targetHwnd) == m_targetWnd ? m_targetWnd : nullptr;
}

CHtmlView* CWaitHandlerBase::GetDesignHtmlView() const {
  CWnd* target = GetTargetWnd();
  return target && target->IsKindOf(RUNTIME_CLASS(CHtmlView)) ? static_cast<CHtmlView*>(target)
                                                              : nullptr;
}

HRESULT CWaitHandlerBase::GetTargetHwnd(HWND* hwnd) {
  if (!hwnd) return E_POINTER;
  *hwnd = nullptr;
  CWnd* target = GetTargetWnd();
  if (!target) return S_FALSE;
  *hwnd = target->GetSafeHwnd();
  return ::IsWindow(*hwnd) ? S_OK : S_FALSE;
}

HRESULT CWaitHandlerBase::IsPageReady(BOOL* ready) {
  if (!ready) return E_POINTER;
  *ready = FALSE;
  HWND hwnd = nullptr;
  GetTargetHwnd(&hwnd);
  if (!hwnd) return S_FALSE;
  CHtmlView* view = GetDesignHtmlView();
  if (!view) return S_FALSE;
  if (!CAsyncProc::IsPageComplete(view)) return S_FALSE;
  *ready = TRUE;
  return S_OK;
}
