#pragma once
// IGridOverlay: what the design view asks of its grid overlay, the floating buttons that edit
// a grid container prepared with guide cells directly on the page: a track button over a
// selected guide cell (with a slider for that column's width or row's height) and two handles
// at the corners of a selected grid item that move it or make it span cells. The overlay is
// built in the table and grid library, above this one: that library registers its maker at
// start-up (RegisterGridOverlay); without one the design view has no overlay.
//
// Threads: UI thread only. The maker slot is filled at start-up (or by a test before it makes a
// design view) and read when a design view is handed its roles.
#include <memory>

#include "foundation/FrameRoles.h"
#include "platform/base/ServiceSlot.h"

class CDesignView;
struct IHTMLElement;

class IGridOverlay {
 public:
  virtual ~IGridOverlay() = default;
  // The element the view reports after a mouse or key message it handled (null for none):
  // the buttons that fit it show, the others hide.
  virtual void OnElementSelected(IHTMLElement* element) = 0;
};

// A new overlay whose windows are made hidden, owned by the view's window; null when they
// cannot be made.
using GridOverlayMaker = std::unique_ptr<IGridOverlay> (*)(CDesignView* view, const FrameRoles& roles);
inline constinit ServiceSlot<GridOverlayMaker> g_gridOverlayMaker{"grid overlay maker"};
