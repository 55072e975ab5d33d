#pragma once
// CHelpViewer: shows the help pages (QV_Help/index.html beside the program) in the user's
// browser through the desktop's opener. The opener starts whether or not a browser can be
// found, and says which by its exit: the viewer waits a moment for it, so that a user without
// a browser hears why nothing appears instead of waiting for a window that never comes.
//
// Threads: UI thread only; the wait for an opener still running after the moment is handed to
// a helper thread that only collects its exit.
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CHelpViewer {
 public:
  // How long the opener is given to fail before it is taken to have started a browser.
  static constexpr DWORD kOpenerVerdictMs = 2000;

  // Opens the help pages of the program in `folder` (no trailing separator), telling the user
  // in a message over `owner` when they are missing or no browser could be started; true when
  // the opener did not report a failure.
  static bool Show(HWND owner, const CString& folder);
};
