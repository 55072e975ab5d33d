#pragma once
// IMyTimer: a timer object of the application's timer table. Every wait for the rendering
// engine is one of these: a thread timer ticks, the object tests a condition and acts when it
// holds, without ever blocking the message loop. Operations answer S_OK or S_FALSE.
//
// A running timer object lives as long as its table entry (the table holds a reference); its
// Stop removes the entry. A creator makes the object, sets the target, calls Start and drops
// its own reference.
#include "platform/base/Unknown.h"
#include "platform/win/WinTypes.h"

extern const IID IID_IMyTimer;

struct IMyTimer : public IUnknown {
  virtual HRESULT Start() = 0;
  // One tick: the class's action.
  virtual HRESULT OnTimer() = 0;
  // The object the handler works on (a design view, the main frame, a delayer…, by class).
  virtual HRESULT SetTarget(void* target) = 0;
  virtual HRESULT Stop() = 0;
  // The target's window handle (null without a target); S_OK when it is a live window.
  virtual HRESULT GetTargetHwnd(HWND* hwnd) = 0;
  // Whether the body of the design document reports readyState "complete".
  virtual HRESULT IsPageReady(BOOL* ready) = 0;
  // Arms the running timer again with the same id: the next tick comes a full interval later.
  virtual HRESULT Rearm() = 0;

 protected:
  ~IMyTimer() = default;
};
