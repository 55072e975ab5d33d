#pragma once
// What the document toolkit needs of the program's data object to drag the design
// selection: the data set it collected goes into a new data object, which runs the drag
// as its own drop source. The application registers the runner; without one there is no
// drag and nothing changes.
#include <vector>

#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct DesignDragData {
  // "HTML Format" goes on the drag only when the engine gave bytes for it: an empty entry
  // would make targets that prefer HTML take nothing.
  std::vector<BYTE> htmlFormat;
  // CF_UNICODETEXT, and CF_TEXT with CF_LOCALE, when not empty.
  CString text;
  // "HWnd_Information" and "View_Info" of this window, "QuorvanePidData" of this process.
  HWND source = nullptr;
};

class IDesignDragRunner {
 public:
  virtual ~IDesignDragRunner() = default;
  // Fills a new data object from the data and runs DoDragDrop with copy and move allowed;
  // DoDragDrop's result, with the effect the target chose.
  virtual HRESULT RunDrag(const DesignDragData& data, DWORD* effect) = 0;
};

// Filled and emptied by the application as it starts and ends: UI thread only.
inline constinit ServiceSlot<IDesignDragRunner*> g_designDragRunner{"drag of the design selection"};
