#pragma once
// IFrameWindow: the main frame as a window: the owner of dialogs and message boxes, the target
// of the commands a window below it forwards, its rectangle for placing pop-ups.
//
// Threads: UI thread only.
class CFrameWnd;

class IFrameWindow {
 public:
  virtual ~IFrameWindow() = default;
  virtual CFrameWnd* GetFrameWnd() = 0;
};
