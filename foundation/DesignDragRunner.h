#pragma once
// CDesignDragRunner: runs the drag of the design selection that the document toolkit starts
// when the engine reports a drag in the page: the collected data goes into the program's data
// object, which is both data and drop source of the drag. The application registers the one
// runner in g_designDragRunner as it starts and takes it out as it ends.
//
// UI thread only.
#include "document/DesignDrag.h"

class CDesignDragRunner final : public IDesignDragRunner {
 public:
  HRESULT RunDrag(const DesignDragData& data, DWORD* effect) override;
  // The application's runner.
  static CDesignDragRunner& Instance();
};
