#pragma once
// Drags that come from other programs' windows, as a display backend sees them: the data on
// offer as clipboard formats with their bytes (already read from the other program), and the
// pointer's place on the screen. The sink finds the drop target under the pointer as drags
// inside the program do, and answers the effect that target chose. Drags of the program's own
// go out to other programs' windows the other way (IForeignDragSource).
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ServiceSlot.h"
#include "platform/win/WinTypes.h"

struct ForeignDragData {
  std::vector<std::pair<UINT, std::string>> formats;
};

class IForeignDropSink {
 public:
  // Each answers the effect (DROPEFFECT_*) within okEffects; none when no target takes it.
  virtual DWORD Enter(const ForeignDragData& data, POINT screen, DWORD keyState, DWORD okEffects) = 0;
  virtual DWORD Over(POINT screen, DWORD keyState, DWORD okEffects) = 0;
  virtual void Leave() = 0;
  virtual DWORD Drop(POINT screen, DWORD keyState, DWORD okEffects) = 0;

 protected:
  ~IForeignDropSink() = default;
};

// A drag of the program's own carried on to other programs' windows while the pointer is off
// the program's windows. Begin offers the data once per drag, Over follows the pointer, and
// the drag ends with Drop or Leave, then End. Called on the thread running the drag.
class IForeignDragSource {
 public:
  // Offers `data` (formats with their bytes) to other programs; false when none of its
  // formats can be offered. `answers`, a window of the dragging thread, is posted WM_NULL
  // whenever the window under the pointer answers, so that the drag shows what it would now
  // do with the pointer at rest (Over at the same place asks the window nothing new).
  virtual bool Begin(const ForeignDragData& data, DWORD okEffects, HWND answers) = 0;
  // The pointer at `screen`, off the program's windows, with the keys (MK_*) held: the effect
  // the window there last said it would take, none when it takes nothing or no window does.
  virtual DWORD Over(POINT screen, DWORD keyState) = 0;
  // The pointer came back to the program, or the drag was cancelled: the window is left.
  virtual void Leave() = 0;
  // Drops on the window under the pointer and waits (for a bounded time) until it has taken
  // the data: the effect it performed, none when it refused or did not answer.
  virtual DWORD Drop() = 0;
  // The drag is over: the data is no longer offered.
  virtual void End() = 0;

 protected:
  ~IForeignDragSource() = default;
};

// Filled at start-up by the drag-and-drop library (InstallForeignDropSink); its calls run on
// the UI thread only (a display reaches it through RunOnWindowThread).
inline constinit ServiceSlot<IForeignDropSink*> g_foreignDropSink{"foreign drop sink"};
