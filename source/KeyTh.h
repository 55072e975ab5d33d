#pragma once
// CKeyTh: the completion thread. It runs the completion jobs of its CBinderArray2 and relays
// key strokes and typed characters to the main frame through the same queue, so that the
// pop-up always sees them after the candidates of every job typed before them.
//
// Threads: made and destroyed on the UI thread (CRichSView::StartCompletionThread and
// StopCompletionThread); PreTranslateMessage and ExitInstance run on the thread itself.
#include "platform/mfc/WinThread.h"

class CBinderArray2;

class CKeyTh : public CWinThread {
 public:
  // The thread posts to `frame`; its jobs run on `owner`.
  CKeyTh(CBinderArray2& owner, HWND frame);

  BOOL InitInstance() override { return TRUE; }
  // Codes 14, 16, 17 and 53; TRUE for those, every other message passes.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Frees the jobs and key records still queued when the thread is told to end.
  int ExitInstance() override;

  HWND GetFrame() const { return m_frame; }

 private:
  CBinderArray2& m_owner;
  HWND m_frame;
};
