#pragma once
// Drags that come from other programs' windows, as a display backend sees them: the data on
// offer as clipboard formats with their bytes (already read from the other program), and the
// pointer's place on the screen. The sink finds the drop target under the pointer as drags
// inside the program do, and answers the effect that target chose.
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

// Filled at start-up by the drag-and-drop library (InstallForeignDropSink); its calls run on
// the UI thread only (a display reaches it through RunOnWindowThread).
inline constinit ServiceSlot<IForeignDropSink*> g_foreignDropSink{"foreign drop sink"};
