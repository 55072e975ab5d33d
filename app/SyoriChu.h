#pragma once
// CSyoriChu: the "processing" window (dialog 325) the main frame shows while it runs a round
// trip of full updates. Shown in mode 0 it runs the full design-to-source update one second
// later and the full source-to-design update five seconds after that; in mode 1 only the
// second update, one second after showing. Its window is made on first use and hidden when the
// wait ends.
//
// Threads: UI thread only.
#include "platform/mfc/Dialog.h"

class CSyoriChu : public CDialog {
 public:
  enum { IDD = 325 };
  CSyoriChu();

  // Starts the wait over (count 0) in `mode`, centred over the main window. Showing it again
  // while it runs takes the new mode.
  void Show(int mode);
  // Ends the wait without running what was left of it.
  void Cancel();
  int GetMode() const { return m_mode; }

  BOOL OnInitDialog() override;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnTimer(UINT_PTR id);

 private:
  void RunCommand(UINT id);

  UINT m_interval = 1000;
  UINT_PTR m_timerId = 1;
  int m_tickCount = 0;
  int m_mode = 0;
};
