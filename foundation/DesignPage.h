#pragma once
// The design view's page, for the windows and panels that read or write it beside the views.
//
// Threads: UI thread only, like the frame it asks.
#include "platform/mfc/String.h"

class CDocHelper;
class IPageViews;

// Points the helper at the page of the design view the views show; false without views or
// while they show none.
bool GetDesignPage(IPageViews* views, CDocHelper& page);
// The address the page the helper holds was loaded from; empty without a page.
CString GetPageUrl(const CDocHelper& page);
