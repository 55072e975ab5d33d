#pragma once
// IQuickStylePanel: what the design view and its billboards ask of the quick-style panel, the
// button panel that opens over a billboard (CBillWnd). The panel is built on the style panels'
// framework, which lies above this library: the program's start-up registers the panels'
// maker; without one the design view has no panel and the billboards open
// nothing.
//
// Threads: UI thread only. The maker slot is filled at start-up (or by a test before it makes a
// design view) and read when a design view is handed its roles.
#include <memory>

#include "foundation/FrameRoles.h"
#include "platform/base/ServiceSlot.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CBillboards;
class CDesignView;

class IQuickStylePanel {
 public:
  virtual ~IQuickStylePanel() = default;
  // Opens the panel over a billboard: `rect` is its hit rectangle in the client coordinates of
  // the page window `page`; the list and index name the billboard the commands act on.
  virtual void ShowForBillboard(HWND page, const RECT& rect, COLORREF colour, const CString& label,
                                CBillboards* list, int index) = 0;
  // Hides the panel, and its assist panels.
  virtual void HideBar() = 0;
  virtual void HideAssists() = 0;
};

// A new panel whose window is made hidden as a child of the view's; null when it cannot be made.
using QuickStylePanelMaker = std::unique_ptr<IQuickStylePanel> (*)(CDesignView* view, const FrameRoles& roles);
inline constinit ServiceSlot<QuickStylePanelMaker> g_quickStylePanelMaker{"quick-style panel maker"};
