#pragma once
// CWaitHandlerForDesignView: the design view's page-ready wait, started at its initial update.
// On the first tick that finds the page complete, the view tells its parent frame
// (APN_DESIGN_PAGE_READY).
//
// Threads: UI thread only.
#include "foundation/WaitHandlerBase.h"

class CWaitHandlerForDesignView : public CWaitHandlerBase {
 public:
  HRESULT OnTimer() override;
};
