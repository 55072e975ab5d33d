// Always-on-top windows stay above the others among the top-level windows, and owned windows
// above their owners, whatever order they were created or raised in.
#include <algorithm>
#include <unordered_set>

#include "platform/win/Styles.h"
#include "platform/win/WindowSystem.h"

namespace winsys {

void KeepTopmostFirstLocked() {
  auto& tops = FindLocked(DesktopLocked(), true)->children;
  std::stable_partition(tops.begin(), tops.end(), [](HWND h) {
    const Window* w = FindLocked(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
  });
  // An owned window stays above its owner: raising the owner (activating it by a click, say)
  // must not bury the pop-ups it owns. Each pass lifts one owned window found below its owner
  // to just above it; owners form chains without loops, so the passes end.
  // Every window made, moved or shown runs this, with dozens of panels on the desktop: the
  // windows above the one looked at are kept in a set, so a pass that moves nothing (the usual
  // case) is linear instead of searching the list again for every owned window.
  std::unordered_set<HWND> above;
  for (size_t pass = 0; pass <= tops.size() * tops.size(); ++pass) {
    bool moved = false;
    above.clear();
    for (size_t i = 0; i < tops.size() && !moved; ++i) {
      const Window* w = FindLocked(tops[i]);
      above.insert(tops[i]);
      if (!w || !w->owner || !above.count(w->owner)) continue;  // above it already, or not a sibling
      auto owner = std::find(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(i), w->owner);
      const HWND lifted = tops[i];
      tops.erase(tops.begin() + static_cast<std::ptrdiff_t>(i));
      tops.insert(owner, lifted);
      moved = true;
    }
    if (!moved) break;
  }
}

}  // namespace winsys
