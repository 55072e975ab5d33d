#pragma once
// CDelayer_UpdateSToD: the frame's delayer of the source-to-design selection step. Its run
// carries the source selection to the design view (and the windows that follow it) through
// the source edit control.
//
// Threads: UI thread only, like every delayer.
#include "source/Delayer.h"

class CMainFrame;

class CDelayer_UpdateSToD final : public CDelayer {
 public:
  explicit CDelayer_UpdateSToD(CMainFrame* frame) : m_frame(frame) {}

 protected:
  void Action() override;

 private:
  CMainFrame* m_frame;
};
