#pragma once
// The design view's page, for the windows and panels that read or write it beside the views.
//
// Threads: UI thread only, like the frame it asks.
#include "platform/mfc/String.h"

class CDocHelper;

// Points the helper at the design view's page; false while the frame has none.
bool GetDesignPage(CDocHelper& page);
// The address the page the helper holds was loaded from; empty without a page.
CString GetPageUrl(const CDocHelper& page);
