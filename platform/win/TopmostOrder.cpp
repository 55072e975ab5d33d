// Always-on-top windows stay above the others among the top-level windows, whatever order
// they were created or raised in.
#include <algorithm>

#include "platform/win/Styles.h"
#include "platform/win/WindowSystem.h"

namespace winsys {

void KeepTopmostFirstLocked() {
  auto& tops = FindLocked(DesktopLocked(), true)->children;
  std::stable_partition(tops.begin(), tops.end(), [](HWND h) {
    const Window* w = FindLocked(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
  });
}

}  // namespace winsys
