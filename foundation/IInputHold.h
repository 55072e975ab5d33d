#pragma once
// IInputHold: where the loop's pre-translation offers every message before anything else sees
// it while the main frame holds input (a page opens), to be handed on once the page is shown.
// The loop reads whether a hold is on from the hold itself, so that while none is (nearly
// always) a message costs no call into the frame.
//
// Threads: UI thread only, like the loop and the frame that keeps the flag.
#include "platform/win/WinTypes.h"

class IInputHold {
 public:
  // Input may be held now: the loop then offers each message to HoldInputWhileBusy.
  bool MayHoldInput() const { return m_mayHoldInput; }
  // True when the frame took the message (input for the editor's windows while a page opens);
  // the message is then not handled now.
  virtual bool HoldInputWhileBusy(MSG* msg) = 0;

 protected:
  ~IInputHold() = default;
  // Set by the frame from a hold's start until the hold ended with nothing left to hand on.
  bool m_mayHoldInput = false;
};
