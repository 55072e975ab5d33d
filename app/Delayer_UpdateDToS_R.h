#pragma once
// CDelayer_UpdateDToS_R: the frame's delayer of the design-to-source selection step. Its run
// selects in the source the text (or the whole element) of the design selection.
//
// Threads: UI thread only, like every delayer.
#include "source/Delayer.h"

class CMainFrame;

class CDelayer_UpdateDToS_R final : public CDelayer {
 public:
  explicit CDelayer_UpdateDToS_R(CMainFrame* frame) : m_frame(frame) {}

 protected:
  void Action() override;

 private:
  CMainFrame* m_frame;
};
