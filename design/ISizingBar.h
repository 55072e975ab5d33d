#pragma once
// ISizingBar: what the design view asks of its sizing bar, the small button panel that shows
// at the nearest edge of the selected element when the mouse rests on that element's border,
// with sliders for its width or height, padding, margin and border of that side. The bar is
// built on the style panels' framework, above this library: the program's start-up registers the
// panels' maker; without one the design view has no bar.
//
// Threads: UI thread only. The maker slot is filled at start-up (or by a test before it makes a
// design view) and read when a design view is handed its roles.
#include <memory>

#include "foundation/FrameRoles.h"
#include "platform/base/ServiceSlot.h"

class CDesignView;
struct IHTMLElement;

class ISizingBar {
 public:
  virtual ~ISizingBar() = default;
  // The element the bar sizes from now on (a reference is kept); the bar stays hidden until
  // the mouse rests on its border.
  virtual void SetTarget(IHTMLElement* element) = 0;
  // Lets the element go and hides the bar.
  virtual void Detach() = 0;
  // While 0 the bar never shows.
  virtual void SetEnabled(int enabled) = 0;
  virtual int IsEnabled() const = 0;
};

// A new bar whose window is made hidden as a child of the view's; null when it cannot be made.
using SizingBarMaker = std::unique_ptr<ISizingBar> (*)(CDesignView* view, const FrameRoles& roles);
inline constinit ServiceSlot<SizingBarMaker> g_sizingBarMaker{"sizing bar maker"};
