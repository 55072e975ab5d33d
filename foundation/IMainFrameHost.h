#pragma once
// IMainFrameHost: every role of the main frame in one (IFrameWindow, IPageViews, IPageEdits,
// IFullUpdates, IPageFiles, IBarsAndPanels). The frame implements it; a window below the frame
// is handed the roles it needs when it is made (FrameRoles, or one role alone) and names only
// those.
//
// The synchronisation between the two views is not here but in IViewSync, which the
// synchronisation unit the frame makes fills; the roles carry it beside the frame's own, and
// with it the sink of the panels' style changes, which the unit is too.
//
// Threads: the frame and every caller run on the UI thread.
#include "foundation/FrameRoles.h"
#include "foundation/IBarsAndPanels.h"
#include "foundation/IFrameWindow.h"
#include "foundation/IFullUpdates.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageFiles.h"
#include "foundation/IPageViews.h"
#include "foundation/StyleChange.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/win/WinTypes.h"

class CFrameWnd;
class IInputHold;

class IMainFrameHost : public IFrameWindow,
                       public IPageViews,
                       public IPageEdits,
                       public IFullUpdates,
                       public IPageFiles,
                       public IBarsAndPanels {
 public:
  ~IMainFrameHost() override = default;

  // The frame's roles, to hand to a window it makes.
  FrameRoles Roles() { return FrameRoles{this, this, this, this, this, this, StyleSink(), Sync()}; }
  // The frame's synchronisation unit, which holds the edit road; null when the frame has none.
  virtual IViewSync* Sync() = 0;
  // Where the panels hand their style changes; null when the frame has none.
  virtual IStyleChangeSink* StyleSink() = 0;
  // Where the application hands the keys and button presses it sees (the frame's
  // synchronisation unit); null when the frame has none.
  virtual IInputRoute* InputRoute() = 0;
  // Where the application offers every message while a page opens; null when the frame holds
  // no input.
  virtual IInputHold* InputHold() = 0;
};

// The maker of the main frame the application object loads at start-up (a new frame, not yet
// created); the program's start-up registers it.
using MainFrameMaker = CFrameWnd* (*)();
inline constinit ServiceSlot<MainFrameMaker> g_mainFrameMaker{"main frame maker"};
