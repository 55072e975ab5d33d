// Always-on-top windows stay above the others among the top-level windows, and owned windows
// above their owners, whatever order they were created or raised in.
#include <algorithm>
#include <vector>

#include "platform/win/Styles.h"
#include "platform/win/WindowSystem.h"

namespace winsys {

void KeepTopmostFirstLocked() {
  auto& tops = FindLocked(DesktopLocked(), true)->children;
  auto topmost = [](HWND h) {
    const Window* w = FindLocked(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
  };
  // Every window made, moved or shown runs this, with dozens of panels on the desktop, and
  // nearly always finds the order kept: the list is only rearranged when it needs to be.
  if (!std::is_partitioned(tops.begin(), tops.end(), topmost)) std::stable_partition(tops.begin(), tops.end(), topmost);
  // An owned window stays above its owner: raising the owner (activating it by a click, say)
  // must not bury the pop-ups it owns. Each pass lifts one owned window found below its owner
  // to just above it; owners form chains without loops, so the passes end. A pass looks each
  // window up once and searches the windows above an owned one for its owner in place, which
  // costs less than keeping a set of them.
  std::vector<HWND> owners;
  for (size_t pass = 0; pass <= tops.size() * tops.size(); ++pass) {
    owners.resize(tops.size());
    for (size_t i = 0; i < tops.size(); ++i) {
      const Window* w = FindLocked(tops[i]);
      owners[i] = w ? w->owner : nullptr;
    }
    const HWND* order = tops.data();
    bool moved = false;
    for (size_t i = 0; i < tops.size() && !moved; ++i) {
      const HWND wanted = owners[i];
      if (!wanted) continue;
      size_t owner = 0;
      while (owner < i && order[owner] != wanted) ++owner;
      if (owner == i) continue;  // above it already, or not a sibling
      const HWND lifted = tops[i];
      tops.erase(tops.begin() + static_cast<std::ptrdiff_t>(i));
      tops.insert(tops.begin() + static_cast<std::ptrdiff_t>(owner), lifted);
      moved = true;
    }
    if (!moved) break;
  }
}

}  // namespace winsys
